#pragma once
// The data that comes with the game rather than from the player: the block colour table, read by every coloured
// board object, and the decoded data of the level being played. It also answers the level's difficulty and
// reward multiplier and the level flow's stage questions (every level has a single stage).
//
// A persistent singleton: ConfigDataManager::Instance(). Before its first load the host gives it the assets, the
// level library and the sources of the remote level rules and the player's level (Setup); all must outlive it.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/config/BlockColorTable.h"
#include "data/level/LevelData.h"
#include "data/level/LevelLibrary.h"
#include "data/records/DataManager.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "platform/Assets.h"
#include "platform/Result.h"

namespace data {

// What the manager reads from the remote configuration and the player's progress, asked at each call.
class ConfigDataInputs {
 public:
  virtual ~ConfigDataInputs() = default;
  // The remote "our_used_levels": designed levels up to this number (and up to 100) are played as designed.
  virtual int32_t OurUsedLevels() const = 0;
  // The remote "hard_levels" and "super_hard_levels" lists.
  virtual const std::vector<int32_t>& HardLevels() const = 0;
  virtual const std::vector<int32_t>& SuperHardLevels() const = 0;
  // The player's level mapped onto the designed levels.
  virtual int32_t DataCurrentLevel() const = 0;
};

// The highest level number that may be played from its designed asset.
inline constexpr int32_t LastDesignedLevel = 100;
// Designed levels from this number on get their time limit from their boxes.
inline constexpr int32_t FirstBlockTimedLevel = 51;
// The time limit of a level that stores none, in seconds.
inline constexpr int32_t DefaultPlayTime = 30;

// The time limit from the boxes: one for each box and one more for each outer layer, then 75 seconds below 10,
// 90 below 15, 120 below 20, 150 below 25, 180 below 30 and 240 otherwise.
int32_t BlockCountPlayTime(const LevelData& level);
// Loads one level from the library (a copy of the kept one), adds the one-cell frame to its decoded sizes and
// sets its time limit: 30 seconds when it stores 0; else the box-count limit when `autoTime` and its index is
// FirstBlockTimedLevel or more; else the stored limit.
platform::Result<LevelData> LoadLevelDataFromAssetName(LevelLibrary& library, std::string_view assetName,
                                                       bool autoTime);
// SuperHard when the level is in the super-hard list, else Hard when in the hard list, else Normal. The
// difficulty stored in the level is not used.
LevelDifficultyType GetLevelDifficultyType(int32_t level, const ConfigDataInputs& inputs);
// SuperHard 5, Hard 3, Normal 1.
int32_t RewardMultiplier(LevelDifficultyType difficulty);

class ConfigDataManager final : public core::PersistentSingleton<ConfigDataManager> {
 public:
  static constexpr int32_t StageCount = 1;
  static constexpr int32_t STAGE_1_IGNORE_LEVELS[10] = {43, 50, 66, 81, 96, 166, 186, 216, 236, 286};

  // `transitioned`, when given, is the run's values, whose IsDataLoaded is set once the colour table has loaded.
  void Setup(const platform::Assets& assets, LevelLibrary& library, const ConfigDataInputs& inputs,
             TransitionedData* transitioned = nullptr);

  // Loads the colour table unless it is loaded; a failure leaves it unloaded, so a later call tries again.
  engine::Task<platform::Status> InitializeAsync(const engine::CancellationToken& token);
  // Loads the player's current data level.
  engine::Task<platform::Status> CheckLoadLevelDataAsync(const engine::CancellationToken& token);
  // Loads that data level unless it is the one loaded and the remote "our_used_levels" has not changed since.
  // The designed asset ("Level_") is used for a level up to 100 and up to "our_used_levels", the default one
  // otherwise. A failure keeps the level loaded before.
  engine::Task<platform::Status> LoadOneStageLevel(int32_t dataCurrentLevel, const engine::CancellationToken& token);

  // The loads read local files and so finish at once: each task is already done when it is returned. A token
  // cancelled before the call gives an error and changes nothing.

  // The synchronous forms of the loads above.
  platform::Status LoadColorTable();
  platform::Status LoadLevel(int32_t dataCurrentLevel);

  // Puts a colour table in place of the loaded one.
  void SetColorTable(BlockEntityColorDataScriptableObject table) { _colors = std::move(table); }
  bool IsDataLoaded() const { return _colors.has_value(); }
  // The colour table, read by the colour look-ups below; before it has loaded they throw std::logic_error.
  const BlockEntityColorDataScriptableObject& BlockEntityColorsInfo() const { return Colors(); }
  // The colour of the cups, and of the box-related items, of that colour type. A type outside the table throws
  // std::out_of_range.
  engine::Color GetColorItemEntityColorItemData(EntityColorType type) const;
  engine::Color GetBlockItemEntityColorItemData(EntityColorType type) const;
  // The first entry of that type; an all-zero entry when the table has none.
  BlockEntityColorItemData GetBlockEntityColorItemData(EntityColorType type) const;
  BlockEntityScrewColorItemData GetBlockEntityScrewColorItemData(BlockScrewColorType type) const;
  engine::Color GetBlockIceColor() const { return Colors().blockEntityColorData.iceColor; }
  // No ice or gate material is configured: each throws std::logic_error with its message.
  [[noreturn]] void GetBlockIceMaterial() const;
  [[noreturn]] void GetGridGateIceMaterial() const;
  [[noreturn]] void GetGridGateDefaultMaterial() const;

  // The decoded data of the last level loaded, or none.
  const std::optional<LevelData>& CurrentLoadedLevelData() const { return _level; }
  bool IsFirstTimeLoaded() const { return _firstTimeLoaded; }
  int32_t CurrentOurUsedLevels() const { return _ourUsedLevels; }
  int32_t CurrentStageIndex() const { return _stageIndex; }
  void SetCurrentStageIndex(int32_t index) { _stageIndex = index; }
  bool CurrentlyInTheLastStageOfThisLevel() const { return true; }

  LevelDifficultyType CurrentLevelDifficultyType() const;
  // The difficulty of any level number by the remote lists; Normal before Setup.
  LevelDifficultyType LevelDifficulty(int32_t level) const;
  // The reward multiplier of the loaded level's difficulty; 1 before any level has loaded.
  int32_t GetCurrentLevelMultiply() const;

 private:
  const BlockEntityColorDataScriptableObject& Colors() const;

  const platform::Assets* _assets = nullptr;
  LevelLibrary* _library = nullptr;
  const ConfigDataInputs* _inputs = nullptr;
  TransitionedData* _transitioned = nullptr;
  std::optional<BlockEntityColorDataScriptableObject> _colors;
  std::optional<LevelData> _level;
  bool _firstTimeLoaded = false;
  int32_t _ourUsedLevels = 0;
  int32_t _stageIndex = 0;
};

}  // namespace data
