/*
 * Parses a small game configuration and checks the tables, icon look-ups and streak stages read
 * from it, then breaks it one field at a time to see each error named. Most tests start from
 * SmallConfig and go through Parsed, which turns the JSON into text and back so that the real
 * parser is used. The last two tests go through GameConfig::Load instead, which also demands a
 * picture for every icon and publishes the result through Instance() only on success.
 */
#include "data/config/GameConfigData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/EngineFixture.h"
#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

namespace data {
namespace {

const std::filesystem::path shippedConfigAssets = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets";

// A small valid configuration, edited by the error cases.
nlohmann::json SmallConfig() {
  // The numbers are picked for the tests below: passes with ids 4 and 9 leave 5 free as an unknown
  // id, the two stages of the first pass give different sums, and the streaks 3, 6 and 10 leave
  // gaps between stages.
  return nlohmann::json::parse(R"({
    "chestIcons": ["gift", "chest"], "moneyIcon": "coin", "energyIcon": "heart", "unlimitedEnergyIcon": "infinity",
    "battleIcon": "ticket", "battleIconHlw": "ticket", "clockIcon": "time_extra", "mirrowRaceIcon": "trophy",
    "boosterIcons": ["freezer", "hammer", "bomb"],
    "battlePassDatas": [
      {"eventID": 4, "stages": [
        {"point": 100, "normalChestIndex": 0, "deluxeChestIndex": 1,
         "rewards": [{"resource_type": 0, "resource_amount": 40}], "deluxeRewards": []},
        {"point": 150, "normalChestIndex": 1, "deluxeChestIndex": 1, "rewards": [], "deluxeRewards": []}]},
      {"eventID": 9, "stages": [
        {"point": 50, "normalChestIndex": 0, "deluxeChestIndex": 0, "rewards": [], "deluxeRewards": []}]}],
    "balloonStreakData": {"stages": [
      {"streak": 3, "chestIndex": 0, "rewards": []},
      {"streak": 6, "chestIndex": 1, "rewards": [{"resource_type": 2, "resource_amount": 1}]},
      {"streak": 10, "chestIndex": 1, "rewards": []}]}
  })");
}

GameConfigData Parsed(const nlohmann::json& config) {
  // On an error the failure is recorded and an empty configuration is returned, so the calling
  // test goes on running.
  auto parsed = ParseGameConfigData(config.dump());
  EXPECT_TRUE(parsed) << parsed.Message();
  return parsed ? parsed.Value() : GameConfigData{};
}

TEST(DataGameConfig, ReadsTablesAndSumsStagePoints) {
  GameConfigData config = Parsed(SmallConfig());
  ASSERT_EQ(config.battlePassDatas.size(), 2u);
  const auto& stages = config.battlePassDatas[0].stages;
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages[0].totalPoint, 100);
  // totalPoint is the running sum of the stage points, not a value in the file: 100, then 100 +
  // 150 = 250.
  EXPECT_EQ(stages[1].totalPoint, 250);
  EXPECT_EQ(stages[0].rewards, (std::vector<ResourceData>{{ResourceType::Coin, 40}}));
  EXPECT_EQ(config.BalloonStreak().MaxStreak(), 10);
}

TEST(DataGameConfig, LooksUpPassesIconsAndStreakStages) {
  GameConfigData config = Parsed(SmallConfig());
  ASSERT_NE(config.GetBattlePassByID(9), nullptr);
  EXPECT_EQ(config.GetBattlePassByID(9)->eventID, 9);
  // An unknown id gives null, so the result has to be checked before use.
  EXPECT_EQ(config.GetBattlePassByID(5), nullptr);

  // An index past the end falls back to the last icon: there are two, so 2 and 40 both give
  // "chest".
  for (auto [index, icon] : {std::pair{0, "gift"}, {1, "chest"}, {2, "chest"}, {40, "chest"}})
    EXPECT_EQ(config.GetChestRewardIcon(index), icon) << index;
  // The three booster icons are taken by position, freezer, hammer, bomb, so their order in the
  // file matters. Types without an icon of their own, such as ProgressLevel, get the first chest
  // icon.
  for (auto [type, icon] : {std::pair{ResourceType::Coin, "coin"},
                            {ResourceType::Lives, "heart"},
                            {ResourceType::FreezerBooster, "freezer"},
                            {ResourceType::HammerBooster, "hammer"},
                            {ResourceType::BombBooster, "bomb"},
                            {ResourceType::UnlimitedPlayTime, "infinity"},
                            {ResourceType::ProgressLevel, "gift"},
                            {ResourceType::PreBoosterTimer, "gift"}})
    EXPECT_EQ(config.GetRewardIcon({type, 1}), icon) << int(type);

  const BalloonStreakData& balloon = config.BalloonStreak();
  // Finds the first stage strictly above the current streak: at 3 the next is 6, not 3 again. At
  // 10 nothing is left and the answer is -1; a negative streak simply gets the first stage.
  for (auto [current, next] : {std::pair{0, 3}, {3, 6}, {9, 10}, {10, -1}, {-5, 3}})
    EXPECT_EQ(balloon.GetNextStreakStageRequried(current), next) << current;
  // Unlike the search for the next stage, this one needs an exact match: 4 lies between 3 and 6
  // and gives null.
  EXPECT_EQ(balloon.TryGetStageData(4), nullptr);
  ASSERT_NE(balloon.TryGetStageData(6), nullptr);
  EXPECT_EQ(balloon.TryGetStageData(6)->chestIndex, 1);
}

// The descriptions are written into the runtime's shared text builder.
class DataItemReward : public engine::testing::EngineTest {};

TEST_F(DataItemReward, DescriptionsByType) {
  using PlayerDataTypes::RewardType;
  // The third number is the amount. EnergyInfTime treats it as seconds, so 3600 reads as "1h",
  // while cash, energy and boosters show it behind an x. Multiple and the value 9 give an empty
  // text.
  for (auto [type, amount, text] : {std::tuple{RewardType::Multiple, 5, ""},
                                    {RewardType::Cash, 150, "x150"},
                                    {RewardType::Energy, 2, "x2"},
                                    {RewardType::Booster, 1, "x1"},
                                    {RewardType::EnergyInfTime, 3600, "1h"},
                                    {RewardType(9), 4, ""}})
    EXPECT_EQ(ItemReward({type, 0, amount}).GetDescription(), text) << int(type);
}

TEST(DataGameConfig, RandomPassReachesEveryTable) {
  GameConfigData config = Parsed(SmallConfig());
  // A fixed seed makes the draws repeat from run to run. With two passes about 100 of the 200
  // draws are expected for each, so more than 60 leaves wide room while still catching a pass that
  // is rarely or never picked.
  engine::Random random(11);
  int picks[2] = {0, 0};
  for (int i = 0; i < 200; ++i) ++picks[config.GetRandomBattlePass(random).eventID == 4 ? 0 : 1];
  EXPECT_GT(picks[0], 60);
  EXPECT_GT(picks[1], 60);
}

TEST(DataGameConfig, RejectsBrokenDataNamingTheField) {
  using Edit = void (*)(nlohmann::json&);
  struct Case {
    Edit edit;
    const char* message;
  };
  // Each edit damages a single field of a valid configuration, so the message can come only from
  // that field. Several rows sit right at a limit: two booster icons where three are needed, a
  // point of -1, and a third streak of 6 that equals the second, which shows that streaks must
  // strictly rise.
  const Case cases[] = {
      {[](nlohmann::json& c) { c.erase("moneyIcon"); }, "moneyIcon is missing"},
      {[](nlohmann::json& c) { c["chestIcons"] = nlohmann::json::array(); }, "chestIcons holds fewer than 1"},
      {[](nlohmann::json& c) { c["boosterIcons"].erase(2); }, "boosterIcons holds fewer than 3"},
      {[](nlohmann::json& c) { c["boosterIcons"][1] = 5; }, "boosterIcons[1] is not a name"},
      {[](nlohmann::json& c) { c["battlePassDatas"] = nlohmann::json::array(); }, "battlePassDatas holds fewer"},
      {[](nlohmann::json& c) { c["battlePassDatas"][1]["eventID"] = 4; }, "battlePassDatas[1].eventID repeats"},
      {[](nlohmann::json& c) { c["battlePassDatas"][0]["stages"][1]["point"] = -1; },
       "battlePassDatas[0].stages[1].point is out of range"},
      {[](nlohmann::json& c) { c["battlePassDatas"][0]["stages"][0]["rewards"][0]["resource_type"] = 99; },
       "battlePassDatas[0].stages[0].rewards[0] is not a reward"},
      {[](nlohmann::json& c) { c["balloonStreakData"]["stages"][2]["streak"] = 6; },
       "balloonStreakData.stages[2].streak is not above"},
      {[](nlohmann::json& c) { c["balloonStreakData"]["stages"] = nlohmann::json::array(); },
       "balloonStreakData.stages holds fewer than 1"},
      {[](nlohmann::json& c) { c["balloonStreakData"] = 3; }, "balloonStreakData is not an object"},
  };
  for (const auto& c : cases) {
    // Built anew for every case, because the edit changes it in place and damage from one row
    // would hide the error of the next.
    nlohmann::json config = SmallConfig();
    c.edit(config);
    auto parsed = ParseGameConfigData(config.dump());
    ASSERT_FALSE(parsed) << c.message;
    EXPECT_NE(parsed.Message().find(c.message), std::string::npos) << parsed.Message();
  }
  // Text that is not valid JSON also comes back as an error result; nlohmann's parse exception
  // must not reach the caller.
  EXPECT_FALSE(ParseGameConfigData("[1, 2"));
}

TEST(DataGameConfig, ShippedConfigurationLoadsWithItsPictures) {
  platform::RealFileSystem files;
  platform::Assets assets(shippedConfigAssets, files);
  GameConfig holder;
  // Null until a load has succeeded, so users of the holder have to allow for it.
  EXPECT_EQ(holder.Instance(), nullptr);
  auto loaded = holder.Load(assets);
  ASSERT_TRUE(loaded) << loaded.Message();
  ASSERT_NE(holder.Instance(), nullptr);
  EXPECT_GE(holder.Instance()->boosterIcons.size(), 3u);
}

TEST(DataGameConfig, IconWithoutPictureIsAnErrorAndLeavesTheHolderEmpty) {
  platform::test::TestFolder folder;
  platform::RealFileSystem files;
  ASSERT_TRUE(files.CreateDirectories(folder / "config"));
  ASSERT_TRUE(files.CreateDirectories(folder / "svg"));
  nlohmann::json config = SmallConfig();
  config["clockIcon"] = "no_such_picture";
  ASSERT_TRUE(files.WriteFile(folder / "config/game_config.json", config.dump()));
  // Every other icon named in SmallConfig gets a file, which leaves clockIcon as the only one that
  // can be reported.
  for (const char* name :
       {"gift", "chest", "coin", "heart", "infinity", "ticket", "trophy", "freezer", "hammer", "bomb"})
    ASSERT_TRUE(files.WriteFile(folder / "svg" / (std::string(name) + ".svg"), "<svg/>"));

  platform::Assets assets(folder.Path(), files);
  GameConfig holder;
  auto loaded = holder.Load(assets);
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.Message().find("clockIcon has no picture"), std::string::npos) << loaded.Message();
  // The JSON itself was valid, so this shows that the holder is filled only after the pictures
  // have been checked too.
  EXPECT_EQ(holder.Instance(), nullptr);
}

}  // namespace
}  // namespace data
