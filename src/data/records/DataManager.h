#pragma once
// The one entry point to the game's data: the player's saved records (through the player data service) and
// the values that live only for the current run. It is a runtime system: the app adds it once with the data
// folder and the device's inputs, and code reaches it as DataManager::Current(). The records are loaded on the
// first use of PlayerService(), which also starts the save loop; a pause and an orderly quit each run one
// save step, so changes of the last half second are not lost. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/definitions/Definitions.h"
#include "data/records/PlayerDataService.h"
#include "engine/Runtime.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PixelSize.h"

namespace data {

// The screen class of a portrait screen, from height divided by width (a 32-bit division): at most 1.3 is
// Tablet2, at most 1.6 Tablet1, at most 1.7 TabletPhone, else Phone. A size with no width is Phone.
DeviceSizeType DeviceSizeTypeOf(platform::PixelSize screen);

// Values of the current run; never saved.
class TransitionedData {
 public:
  // `screenSize` gives the screen in pixels; it is read once, on the first read of DeviceSizeType.
  explicit TransitionedData(std::function<platform::PixelSize()> screenSize = {})
      : _screenSize(std::move(screenSize)) {}

  // The screen class, computed on first read and kept for the run (a later resize does not change it).
  data::DeviceSizeType DeviceSizeType();
  // Clears the four per-level flags; the director calls it first thing when a level starts.
  void ResetOnLevelStarted();

  std::string Idfa;                              // the advertising id, once reported
  bool IsDataLoaded = false;                     // the block colour table has been loaded
  std::optional<std::string> CurrentFirebaseId;  // the backend's installation id, once reported
  bool HasUsedBoosterInLevel = false;
  bool HasViewAdsInLevel = false;
  bool HasStartedLevelWithUnlimitedLives = false;
  bool HasJustWonLevel = false;

 private:
  std::function<platform::PixelSize()> _screenSize;
  data::DeviceSizeType _deviceSizeType = data::DeviceSizeType::None;
};

class DataManager final : public engine::System {
 public:
  struct Inputs {
    platform::FileSystem* files = nullptr;   // must outlive the runtime
    std::filesystem::path dataFolder;        // the records go to its "Save" folder
    const platform::Clock* clock = nullptr;  // must outlive the runtime
    DeviceIdentity device;                   // written into a new authentication record
    std::function<platform::PixelSize()> screenSize;
  };

  explicit DataManager(Inputs inputs);
  ~DataManager() override;

  // The data manager of the current runtime; it must have been added.
  static DataManager& Current() { return engine::Runtime::Current().Get<DataManager>(); }
  // The current run's values.
  static TransitionedData& Transitioned() { return Current()._transitioned; }

  // The player data service; the first call loads the records and starts the save loop.
  PlayerDataService& PlayerService();
  // Whether the records have been loaded, without loading them.
  bool HasPlayerService() const { return _playerService != nullptr; }

  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  Inputs _inputs;
  TransitionedData _transitioned;
  std::unique_ptr<PlayerDataService> _playerService;
};

}  // namespace data
