/*
 * Sorts the screen into a size class, holds the values of the run and builds the player data
 * service on demand. Pause and quit save only through a service that already exists, so neither of
 * them triggers the first load.
 */
#include "data/records/DataManager.h"

#include <stdexcept>

namespace data {

DeviceSizeType DeviceSizeTypeOf(platform::PixelSize screen) {
  // Keeps the division below from dividing by zero.
  if (screen.width <= 0) return DeviceSizeType::Phone;
  // A screen of 1536 by 2048 gives 1.33 and is Tablet1; 1080 by 1920 gives 1.78 and is Phone.
  float ratio = float(screen.height) / float(screen.width);
  if (ratio <= 1.3f) return DeviceSizeType::Tablet2;
  if (ratio <= 1.6f) return DeviceSizeType::Tablet1;
  if (ratio <= 1.7f) return DeviceSizeType::TabletPhone;
  return DeviceSizeType::Phone;
}

DeviceSizeType TransitionedData::DeviceSizeType() {
  // None means not computed yet. DeviceSizeTypeOf does not return it, so the screen is asked for
  // once.
  if (_deviceSizeType == data::DeviceSizeType::None)
    _deviceSizeType = DeviceSizeTypeOf(_screenSize ? _screenSize() : platform::PixelSize{});
  return _deviceSizeType;
}

void TransitionedData::ResetOnLevelStarted() {
  HasUsedBoosterInLevel = false;
  HasViewAdsInLevel = false;
  HasStartedLevelWithUnlimitedLives = false;
  HasJustWonLevel = false;
}

// The screen function is copied out of `_inputs`, not the moved-from parameter, which needs
// `_inputs` to stay declared before `_transitioned`.
DataManager::DataManager(Inputs inputs) : _inputs(std::move(inputs)), _transitioned(_inputs.screenSize) {
  if (!_inputs.files || !_inputs.clock) throw std::invalid_argument("DataManager needs a file system and a clock");
}

DataManager::~DataManager() = default;

PlayerDataService& DataManager::PlayerService() {
  if (!_playerService) {
    _playerService =
        std::make_unique<PlayerDataService>(*_inputs.files, _inputs.dataFolder, *_inputs.clock, _inputs.device);
    _playerService->StartSaveLoop();
  }
  return *_playerService;
}

void DataManager::OnPause(bool paused) {
  if (paused && _playerService) _playerService->SaveToDevice();
}

void DataManager::OnQuit() {
  if (_playerService) _playerService->SaveToDevice();
}

}  // namespace data
