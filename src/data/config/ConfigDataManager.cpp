/*
 * Loads the block colour table and the data of one level on demand, and answers difficulty and
 * reward questions from the sources handed to Setup, which has to come first. The asynchronous
 * loads wrap the synchronous ones in Finished. LoadLevel picks the asset, lets
 * LoadLevelDataFromAssetName adjust the level, and keeps the result only on success. The colour
 * look-ups all go through Colors(), which throws until a table is there.
 */
#include "data/config/ConfigDataManager.h"

#include <algorithm>
#include <stdexcept>

namespace data {

namespace {

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

// The token is looked at once, before the work. `load` then runs inside this call, so the lambdas
// that capture `this` are never run after it returns.
engine::Task<platform::Status> Finished(const engine::CancellationToken& token, auto load) {
  if (token.IsCancelled()) return engine::FromResult(platform::Status(platform::Error{"load cancelled"}));
  return engine::FromResult(load());
}

}  // namespace

int32_t BlockCountPlayTime(const LevelData& level) {
  int32_t count = 0;
  for (const auto& block : level.blocksData) count += block.hasLayer ? 2 : 1;
  static constexpr std::pair<int32_t, int32_t> limits[] = {{10, 75}, {15, 90}, {20, 120}, {25, 150}, {30, 180}};
  // The limits must stay in ascending order, because the first one above the count wins. Eight
  // boxes, six of them with an outer layer, count 14: not below 10 but below 15, so 90 seconds. A
  // count of exactly 15 moves on to 120.
  for (auto [below, seconds] : limits)
    if (count < below) return seconds;
  return 240;
}

platform::Result<LevelData> LoadLevelDataFromAssetName(LevelLibrary& library, std::string_view assetName,
                                                       bool autoTime) {
  auto loaded = library.Load(assetName);
  if (!loaded) return loaded;
  LevelData& level = loaded.Value();
  // The frame takes one cell on each side, so a stored 6 by 8 grid becomes 8 by 10. The sizes grow
  // in place, so this must run only once on each loaded copy.
  level.decryptedGridWidth += 2;
  level.decryptedGridHeight += 2;
  // The zero test comes first: level 60 storing 0 gets 30 seconds even with `autoTime`, while the
  // same level storing 45 gets the box-count limit.
  if (level.playTime == 0)
    level.playTime = DefaultPlayTime;
  else if (autoTime && level.levelIndex >= FirstBlockTimedLevel)
    level.playTime = BlockCountPlayTime(level);
  return loaded;
}

LevelDifficultyType GetLevelDifficultyType(int32_t level, const ConfigDataInputs& inputs) {
  if (Contains(inputs.SuperHardLevels(), level)) return LevelDifficultyType::SuperHard;
  if (Contains(inputs.HardLevels(), level)) return LevelDifficultyType::Hard;
  return LevelDifficultyType::Normal;
}

int32_t RewardMultiplier(LevelDifficultyType difficulty) {
  switch (difficulty) {
    case LevelDifficultyType::SuperHard:
      return 5;
    case LevelDifficultyType::Hard:
      return 3;
    default:
      return 1;
  }
}

void ConfigDataManager::Setup(const platform::Assets& assets, LevelLibrary& library, const ConfigDataInputs& inputs,
                              TransitionedData* transitioned) {
  _transitioned = transitioned;
  _assets = &assets;
  _library = &library;
  _inputs = &inputs;
}

engine::Task<platform::Status> ConfigDataManager::InitializeAsync(const engine::CancellationToken& token) {
  // The loaded check sits here and not in LoadColorTable, so a direct call to that one reads the
  // file again and replaces the table.
  return Finished(token, [this] { return IsDataLoaded() ? platform::Status() : LoadColorTable(); });
}

engine::Task<platform::Status> ConfigDataManager::CheckLoadLevelDataAsync(const engine::CancellationToken& token) {
  return Finished(token, [this] { return LoadLevel(_inputs->DataCurrentLevel()); });
}

engine::Task<platform::Status> ConfigDataManager::LoadOneStageLevel(int32_t dataCurrentLevel,
                                                                    const engine::CancellationToken& token) {
  return Finished(token, [this, dataCurrentLevel] { return LoadLevel(dataCurrentLevel); });
}

platform::Status ConfigDataManager::LoadColorTable() {
  if (!_assets) return platform::Error{"the configuration data manager has not been set up"};
  auto table = LoadBlockColorTable(*_assets);
  if (!table) return platform::Error{table.Message()};
  _colors = std::move(table.Value());
  // Raised only once the table is in place. SetColorTable does not touch this flag.
  if (_transitioned) _transitioned->IsDataLoaded = true;
  return {};
}

platform::Status ConfigDataManager::LoadLevel(int32_t dataCurrentLevel) {
  if (!_library || !_inputs) return platform::Error{"the configuration data manager has not been set up"};
  int32_t ourUsedLevels = _inputs->OurUsedLevels();
  if (_level && _level->levelIndex == dataCurrentLevel && _firstTimeLoaded && ourUsedLevels == _ourUsedLevels)
    return {};
  _firstTimeLoaded = true;
  _ourUsedLevels = ourUsedLevels;
  // One flag chooses both the asset and the timing rule. With level 60, "our_used_levels" at 50
  // gives the default asset and its stored limit, and at 80 the designed asset and the box-count
  // limit. This is why a changed remote value makes the same level load again.
  bool autoTime = dataCurrentLevel <= LastDesignedLevel && dataCurrentLevel <= _ourUsedLevels;
  auto level = LoadLevelDataFromAssetName(*_library, LevelAssetKey(dataCurrentLevel, autoTime), autoTime);
  if (!level) return platform::Error{level.Message()};
  _level = std::move(level.Value());
  return {};
}

const BlockEntityColorDataScriptableObject& ConfigDataManager::Colors() const {
  if (!_colors) throw std::logic_error("the block colour table has not been loaded");
  return *_colors;
}

engine::Color ConfigDataManager::GetColorItemEntityColorItemData(EntityColorType type) const {
  return Colors().colorItemEnityColorData.colors.at(size_t(type));
}

engine::Color ConfigDataManager::GetBlockItemEntityColorItemData(EntityColorType type) const {
  return Colors().blockItemEnityColorData.colors.at(size_t(type));
}

BlockEntityColorItemData ConfigDataManager::GetBlockEntityColorItemData(EntityColorType type) const {
  // Found by the stored type, not by position, unlike the two look-ups above that index by the
  // type's number. The fallback entry also carries type A, so its `colorType` does not show that
  // nothing matched.
  for (const auto& entry : Colors().blockEntityColorData.colorsData)
    if (entry.colorType == type) return entry;
  return {};
}

BlockEntityScrewColorItemData ConfigDataManager::GetBlockEntityScrewColorItemData(BlockScrewColorType type) const {
  for (const auto& entry : Colors().blockScrewcolorsData)
    if (entry.colorType == type) return entry;
  return {};
}

void ConfigDataManager::GetBlockIceMaterial() const { throw std::logic_error("Have not assign Ice material"); }
void ConfigDataManager::GetGridGateIceMaterial() const { throw std::logic_error("Have not assign Grid Ice material"); }
void ConfigDataManager::GetGridGateDefaultMaterial() const {
  throw std::logic_error("Have not assign Grid Default material");
}

// Follows the player's current level, whichever level is loaded; GetCurrentLevelMultiply goes by
// the loaded level's own index, so the two can differ.
LevelDifficultyType ConfigDataManager::CurrentLevelDifficultyType() const {
  return GetLevelDifficultyType(_inputs->DataCurrentLevel(), *_inputs);
}

LevelDifficultyType ConfigDataManager::LevelDifficulty(int32_t level) const {
  return _inputs ? GetLevelDifficultyType(level, *_inputs) : LevelDifficultyType::Normal;
}

int32_t ConfigDataManager::GetCurrentLevelMultiply() const {
  // Only LoadLevel fills `_level`, and it refuses to run without the inputs, so this check also
  // covers the use of `_inputs` below.
  if (!_level) return 1;
  return RewardMultiplier(GetLevelDifficultyType(_level->levelIndex, *_inputs));
}

}  // namespace data
