#pragma once
// The one place where the platform, the engine, the content and the game are put together: it opens the data
// folder, the log, the window (or a headless surface), builds the runtime with its systems in order, loads the
// art, and runs frames. The player's program runs it with a window and the real clock; the driver runs it headless
// on a virtual clock, one frame at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DriverTarget.h"
#include "platform/Clock.h"
#include "platform/PixelSize.h"
#include "platform/Result.h"

namespace engine {
class Runtime;
}

namespace app {

// The UI pictures a start rasterises from the shipped drawings, kept by a caller that starts the game many times
// in one process (the level checks) so that the later starts skip that work. A start fills it when it is empty,
// and uses it only when it was made from the same assets folder at the same picture density.
struct ArtCache {
  struct Picture {
    std::string key;
    int width = 0, height = 0;  // pixels
    std::vector<uint8_t> rgba;  // straight alpha, rows top first
    float size[2] = {0, 0};     // design units
    float border[4] = {0, 0, 0, 0};
  };
  std::filesystem::path assets;
  float density = 0;
  std::vector<Picture> pictures;
};

struct HostOptions {
  std::optional<std::filesystem::path> dataFolder = std::nullopt;  // none: the XDG data folder
  std::optional<platform::PixelSize> size = std::nullopt;          // window: screen units; headless: pixels (540x960)
  bool headless = false;                                           // no window, a virtual clock, frames only on request
  std::optional<platform::DateTime> clock = std::nullopt;          // headless: the virtual clock's start
  uint64_t seed = 1;
  // The scene loaded at start: the boot scene, which hands over to the game; tests may start elsewhere (the
  // engine's samples).
  std::string startScene = "BootScene";
  // A new save (no records in the data folder yet) starts at this level number, with a new player's coins and
  // lives, as a player who reached it by playing; a save already there is kept as it is.
  std::optional<int32_t> startLevel = std::nullopt;
  // Level files ("Level_N.json", "DefaultLevel_N.json") and their solutions ("solutions/Level_N.json") are read
  // from this folder when it holds them, before the shipped levels; no other asset is looked for there.
  std::optional<std::filesystem::path> levelsFolder = std::nullopt;
  ArtCache* art = nullptr;  // kept by the caller, who must keep it alive while the host starts
};

class GameHost final : public DriverTarget {
 public:
  // Everything the game needs, or the one reason it cannot start (no display, no GL, an unwritable or busy data
  // folder, missing assets).
  static platform::Result<std::unique_ptr<GameHost>> Create(const HostOptions& options);
  ~GameHost() override;

  // The player's loop: window events, a frame each display refresh while something moves, no frames while the
  // game is in the background; until the window is closed or the process is told to stop. 1 when the game could
  // not be put together after its first frame (StartStatus says why), else 0.
  int Run();
  // One turn of that loop: the window's events, then a frame of the time since the last one, drawn when
  // something moves and paced to the display's refresh. False once the game has been told to quit. With a window
  // the first turn shows the start-up cover alone, and the second puts the rest of the game together before its
  // frame (a headless host is whole when made); false when that fails.
  bool PlayerFrame();
  // Whether the rest of the start, after the first frame, went well; the reason when it did not.
  const platform::Status& StartStatus() const;
  // Draws the current frame with the real renderer, as a screenshot would, and waits until it is finished.
  void DrawFrame();
  // Waits until the driver has finished the frames already sent to it.
  void FinishFrame();
  // With a window: the player switches to another program, as the desktop would tell the game.
  void SendToBackground();
  engine::Runtime& runtime();
  const HostOptions& Options() const;

  void RunFrame() override;
  void PointerDown(engine::Vec2 point) override;
  void PointerMove(engine::Vec2 point) override;
  void PointerUp(engine::Vec2 point) override;
  void TypeText(std::string_view text) override;
  bool OpenModal(std::string_view key) override;
  void SetPaused(bool paused) override;
  void SkipClock(double seconds) override;
  bool Holds(std::string_view condition, std::string_view key) override;
  DriverState State() override;
  std::vector<DriverButton> Buttons() override;
  DriverState BoardState() override;
  std::string Shot(const std::string& path) override;
  void Quit() override;
  // The driver's reading of the board and the assets (DriverBoard.cpp) and its gallery (DriverGallery.cpp).
  std::optional<engine::Vec2> CellPoint(engine::IVec2 cell) override;
  std::optional<std::string> LevelEnd() override;
  std::optional<std::string> ReadAsset(const std::string& path) override;
  GalleryReport Gallery(const std::string& folder) override;
  // Headless only: the screen becomes width x height pixels, as a window's resize would make it (the gallery).
  void ResizeScreen(int width, int height);
  // The labels as drawn, the template keys and a modal opened by key (DriverLabels.cpp).
  DriverLabels Labels() override;
  std::vector<std::string> TemplateKeys(std::string_view prefix) override;
  std::string OpenModal(const std::string& key) override;
  std::string Reward(const std::vector<std::pair<std::string, int>>& rewards) override;  // DriverRewards.cpp
  std::variant<bool, std::string> Buy(const std::string& productId) override;            // DriverStore.cpp
  // What the monkey checks as it goes (DriverInvariants.cpp).
  engine::Vec2 ScreenSize() override;
  uint64_t Seed() const override;
  bool InputHeld() override;
  bool InputBlocked() override;
  std::vector<std::string> TakeFaults() override;
  std::vector<std::string> BrokenInvariants(bool records) override;
  DriverRecords SavedRecords() override;

  struct Parts;

 private:
  explicit GameHost(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> _parts;
};

}  // namespace app
