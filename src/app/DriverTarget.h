#pragma once
// What the test driver plays on: the real game, stepped in virtual frames. The game host implements it; the
// driver in tools/drive speaks the command language over it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace app {

struct DriverButton {
  std::string id;      // stable: the path of object names below the canvas
  std::string label;   // the visible text on it, if any
  engine::Vec2 point;  // screen pixels from the top left
};

struct DriverBox {
  uint32_t uid = 0;
  std::string shape;                 // the shape's name, e.g. "L"
  int color = 0;                     // colour id 0..16
  std::vector<engine::IVec2> cells;  // grid coordinates, frame included
  engine::Vec2 point;                // screen point of the first cell
  int filled = 0;
  int slots = 0;
  bool touched = false;  // dragged at least once since the level began: gates hand cups only to such a box
  // What the box's mechanics hold now. Counters are 0 once their cover has come off.
  std::string axis = "Free";  // Free | Horizontal | Vertical: how it may slide, in board axes
  bool fixed = false;         // its movement is blocked for good
  bool layer = false;         // an outer layer still covers it (color is then the layer's)
  bool lid = true;            // its lid is open
  int ice = 0;                // ice layers left
  int locked = 0;             // keys still needed by a locked box
  int screws = 0;             // screw sets still holding a screw-locked box
  bool key = false;           // it still carries a key for the locks
  bool screwdriver = false;   // it still carries a screwdriver
  bool gateKey = false;       // it carries the key of a locked gate
  std::optional<float> bomb;  // seconds left on a timed bomb that has not gone off, been cleared or defused
  std::optional<int> moves;   // boxes still to leave before its move-count bomb goes off
  std::optional<int> group;   // its joined group's id while it is in one
  struct Segment {
    int color = 0;
    int filled = 0;
    int slots = 0;
  };
  std::vector<Segment> segments;  // a multi-colour box's two colour segments
};

struct DriverGate {
  engine::IVec2 cell;
  std::string side;       // Top | Down | Left | Right
  std::vector<int> cups;  // colour ids, front first
  engine::Vec2 point;     // screen point of the gate
  bool open = true;       // false while an open-close gate is closed
  int ice = 0;            // ice layers left
  bool locked = false;    // padlocked until its gate key arrives
};

struct DriverBoard {
  int width = 0, height = 0;  // frame included
  float cell = 0;             // screen pixels per cell
  float timeLeft = 0;         // seconds of play time left
  bool counting = false;      // the level clock is running
  int cleared = 0;            // boxes cleared off the board since the level began
  std::string mode = "None";  // the board's input mode: None | Normal | Hammer | Bomb
  float frozen = 0;           // seconds the freezer still holds the clock
  bool starting = false;      // the level's start effects (extra seconds, rockets) still play
  std::vector<DriverBox> boxes;
  std::vector<DriverGate> gates;
};

struct DriverState {
  std::string context = "loading";  // loading | menu | level (samples in the engine's samples scene)
  std::optional<int> level;
  std::optional<int> layout;
  bool blocked = false;             // input is held by a transition or a blocker
  std::vector<std::string> modals;  // bottom to top
  std::vector<std::string> texts;   // every visible label
  std::vector<DriverButton> buttons;
  std::optional<DriverBoard> board;  // only in a level
  std::vector<std::string> sounds;   // since the last state
  std::vector<std::string> toasts;
  std::vector<std::string> faults;
};

// The save folder as a restart would read it, from the disk.
struct DriverRecords {
  std::optional<int> level;             // the current level the basic record holds; none when missing or unreadable
  std::vector<std::string> unreadable;  // records whose file is there but does not read back, each with the reason
  std::vector<std::string> setAside;    // files a load kept aside as damaged ("Save/<Record>.qzx.bad", ...)
};

// A visible label as drawn: its rectangle, where its letters landed, and how its text fitted.
struct DriverLabel {
  std::string text;
  std::string path;    // the path of object names below the canvas, as a button's id
  engine::Rect box;    // the label's rectangle on screen, pixels from the top left (y down)
  engine::Rect drawn;  // the bounds of its drawn letters (outline included) on screen; empty when none is drawn
  // The part of the screen that masks above it let show; none without a mask.
  std::optional<engine::Rect> clip;
  bool fits = true;     // the laid-out text fits its box at the size used
  bool shrunk = false;  // shrink-to-fit chose a size below the label's own
  float alpha = 1;      // its colour's opacity times its canvas groups'
};

struct DriverLabels {
  engine::Vec2 screen{0};  // pixels
  std::vector<DriverLabel> labels;
};

// What a gallery drew: the sheets written, and a line for each page that failed (drawn as a captioned error tile).
struct GalleryReport {
  std::vector<std::string> sheets;  // file paths, in the order drawn
  int tiles = 0;                    // pictures on the sheets, error tiles included
  std::vector<std::string> failures;
  std::string error;  // set when no sheet could be written at all
};

class DriverTarget {
 public:
  virtual ~DriverTarget() = default;
  // One frame of 1/60 s on the virtual clock; nothing is drawn.
  virtual void RunFrame() = 0;
  virtual void PointerDown(engine::Vec2 point) = 0;
  virtual void PointerMove(engine::Vec2 point) = 0;
  virtual void PointerUp(engine::Vec2 point) = 0;
  virtual void TypeText(std::string_view text) = 0;
  // Opens the modal of a template key through the navigator, as a button of the game would; false when the key
  // has no template or there is no navigator.
  virtual bool OpenModal(std::string_view /*key*/) { return false; }
  // The app goes to the background (true) or comes back.
  virtual void SetPaused(bool paused) = 0;
  // The wall clock jumps; no frame runs.
  virtual void SkipClock(double seconds) = 0;
  // True when the condition of `until` holds: "ready", "menu", "level" or "modal" with a key.
  virtual bool Holds(std::string_view condition, std::string_view key) = 0;
  virtual DriverState State() = 0;
  // Draws the current frame with the real renderer into a PNG; an error text, or empty on success.
  virtual std::string Shot(const std::string& path) = 0;
  // The orderly quit: every quit hook runs.
  virtual void Quit() = 0;

  // The screen point (pixels from the top left) of a grid cell's centre on the board's plane, where a finger
  // pressing it reaches what stands there; none outside a level.
  virtual std::optional<engine::Vec2> CellPoint(engine::IVec2 cell) {
    (void)cell;
    return std::nullopt;
  }
  // The buttons a finger could hit now, as State lists them. A target that reads them alone must not take the
  // sounds and faults that State hands over; this default reads the whole state.
  virtual std::vector<DriverButton> Buttons() { return State().buttons; }
  // A cheaper state for a poll every frame: only the modals, the board and the faults are filled.
  virtual DriverState BoardState() { return State(); }
  // How the running level ended, a LevelEndType name; none while it is being played or outside a level.
  virtual std::optional<std::string> LevelEnd() { return std::nullopt; }
  // The text of a shipped asset by its path below the assets folder, e.g. "levels/Level_1.json"; none when missing.
  virtual std::optional<std::string> ReadAsset(const std::string& path) {
    (void)path;
    return std::nullopt;
  }
  // Every visible label as drawn now (active, with text, not faded out); see DriverLabel.
  virtual DriverLabels Labels() { return {}; }
  // The keys of the registered templates that begin with prefix.
  virtual std::vector<std::string> TemplateKeys(std::string_view prefix) {
    (void)prefix;
    return {};
  }
  // Opens the modal of a template key alone (the open modals close first) with its default data, running frames
  // until it has been pushed (at most 3 seconds); an error text, or empty once it is open.
  virtual std::string OpenModal(const std::string& key) {
    (void)key;
    return "this game opens no modal by key";
  }
  // Hands the player rewards as the live events do, as (resource type name, amount) pairs: one is granted and flies
  // to its counter at once, two or more come in the reward chest and are granted when it closes. An error text, or
  // empty on success.
  virtual std::string Reward(const std::vector<std::pair<std::string, int>>& rewards) {
    (void)rewards;
    return "this game hands out no rewards";
  }
  // Presses a buy button of a product, as a pack view does: the purchase starts behind the wait screen, or is
  // refused as the game refuses it (one runs, the store is not ready, it does not list the id). Answers whether it
  // started, or an error text when the game has no store.
  virtual std::variant<bool, std::string> Buy(const std::string& productId) {
    (void)productId;
    return std::string("this game sells nothing");
  }
  // The screen's size in pixels.
  virtual engine::Vec2 ScreenSize() { return {540, 960}; }
  // The seed the game was started with; the monkey draws its choices from it.
  virtual uint64_t Seed() const { return 1; }
  // Input is held beyond what State's `blocked` tells: a level or the start-up still loads, or the full-screen
  // touch blocker is up.
  virtual bool InputHeld() { return false; }
  // State's `blocked` and `faults` alone, for a caller that asks after every action and needs nothing else: the
  // navigator holds input now; the faults since they were last taken, here or by State.
  virtual bool InputBlocked() { return false; }
  virtual std::vector<std::string> TakeFaults() { return {}; }
  // The game's invariants that do not hold now, a sentence each; empty when all hold. Resources are never negative
  // or past what a counter holds, lives never above their maximum, and each box that rests on the board stands on
  // cells of the board that nothing else holds, which the occupancy table marks taken. With `records` every saved
  // record is also read back from the disk.
  virtual std::vector<std::string> BrokenInvariants(bool records) {
    (void)records;
    return {};
  }
  // The saved records as they are on the disk now; see DriverRecords.
  virtual DriverRecords SavedRecords() { return {}; }
  // Draws every modal, page and board mechanic into contact sheets in folder; see GalleryReport.
  virtual GalleryReport Gallery(const std::string& folder) {
    (void)folder;
    GalleryReport report;
    report.error = "this game draws no gallery";
    return report;
  }
};

}  // namespace app
