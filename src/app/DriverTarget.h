#pragma once
// What the test driver plays on: the real game, stepped in virtual frames. The game host implements it; the
// driver in tools/drive speaks the command language over it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
};

struct DriverGate {
  engine::IVec2 cell;
  std::string side;       // Top | Down | Left | Right
  std::vector<int> cups;  // colour ids, front first
  engine::Vec2 point;     // screen point of the gate
};

struct DriverBoard {
  int width = 0, height = 0;  // frame included
  float cell = 0;             // screen pixels per cell
  float timeLeft = 0;         // seconds of play time left
  bool counting = false;      // the level clock is running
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

class DriverTarget {
 public:
  virtual ~DriverTarget() = default;
  // One frame of 1/60 s on the virtual clock; nothing is drawn.
  virtual void RunFrame() = 0;
  virtual void PointerDown(engine::Vec2 point) = 0;
  virtual void PointerMove(engine::Vec2 point) = 0;
  virtual void PointerUp(engine::Vec2 point) = 0;
  virtual void TypeText(std::string_view text) = 0;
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
};

}  // namespace app
