// The remote configuration that ships with the game: a player who plays through every layout meets every feature
// and both harder kinds of level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/definitions/Constant.h"
#include "data/remote/RemoteConfigRecords.h"
#include "data/remote/UserSegmentation.h"

namespace app {
namespace {

// Reads the file from the source tree through a path set at build time, so the working directory
// doesn't matter. If the file can't be opened, parse gets no input and throws, which fails the
// test.
nlohmann::json ShippedRemoteConfig() {
  std::ifstream in(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets/config/services.json");
  return nlohmann::json::parse(in)["backend"]["remote_config"];
}

// Splits on dashes: "12-40-75" gives 12, 40 and 75, and an empty text gives an empty list. A piece
// that doesn't start with a number makes stoi throw.
std::vector<int> Tags(const std::string& text) {
  std::vector<int> levels;
  std::stringstream in(text);
  for (std::string piece; std::getline(in, piece, '-');) levels.push_back(std::stoi(piece));
  return levels;
}

TEST(ShippedRemoteConfig, EveryFeatureUnlocksWithinTheLayouts) {
  nlohmann::json remote = ShippedRemoteConfig();
  constexpr int last = data::Constant::MAX_LAYOUT_LEVEL;
  // Both ends count as valid, 1 and the last layout alike. EXPECT is used so that one run reports
  // each feature that is out of range, by the name in what.
  auto within = [&](int level, const char* what) {
    EXPECT_GE(level, 1) << what;
    EXPECT_LE(level, last) << what;
  };
  within(remote["pre_booster_unlock_lv"], "pre-level boosters");
  within(remote["win_streak_unlock_lv"], "win streak");
  auto race = data::MirrowRaceConfigData::Parse(remote["mirrow_race_config"].dump());
  // FAIL returns from the test, so the empty result is never dereferenced on the next line.
  if (!race) FAIL() << "the race's configuration does not parse";
  within(race->LevelUnlock(), "race");
  auto pass = data::BattlePassConfigData::Parse(remote["battle_pass_config"].dump());
  if (!pass) FAIL() << "the pass's configuration does not parse";
  within(pass->LevelUnlock(), "monthly pass");
  auto rows = data::ParseUserSegmentationConfig(remote["user_segmentation_config"].dump());
  if (!rows) FAIL() << "the segments' configuration does not parse";
  for (const data::UserSegmentationConfigData& row : *rows) within(row.tile_ads_lv, "reward-ad tiles");
}

TEST(ShippedRemoteConfig, HardAndSuperHardLevelsRunThroughAllLayouts) {
  nlohmann::json remote = ShippedRemoteConfig();
  for (const char* key : {"hard_level_tags", "super_hard_level_tags"}) {
    std::vector<int> levels = Tags(remote[key]);
    // Blocks are open below and closed above: block 1 takes 101 to 200, so level 200 counts there
    // and 201 belongs to block 2. Each of the four needs at least one tagged level.
    for (int block = 0; block < 4; ++block)
      EXPECT_TRUE(std::any_of(levels.begin(), levels.end(),
                              [&](int level) { return level > block * 100 && level <= (block + 1) * 100; }))
          << key << " has no level among layouts " << block * 100 + 1 << " to " << (block + 1) * 100;
    // The blocks alone would let a tag beyond the last layout pass unnoticed.
    for (int level : levels) EXPECT_LE(level, data::Constant::MAX_LAYOUT_LEVEL) << key;
  }
}

}  // namespace
}  // namespace app
