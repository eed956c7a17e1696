// Rewards handed out in the real game: they fly to the menu's counters, which end on the player's real totals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "support/DrivenGame.h"
#include "ui/UiText.h"
#include "ui/screens/MenuScreen.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;
using testing_support::FreshDataFolder;

struct FlyRewardDrive : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;
  // The listed button whose id ends in "/name" under an object named `under`; empty when none is listed.
  std::string Button(std::string_view under, std::string_view name) { return ButtonOf(Run("state"), under, name); }
  // The menu header's coin count.
  engine::Text* Counter() {
    std::vector<ui::MenuScreen*> menus;
    made.Value()->runtime().world().FindObjectsOfType(menus);
    return menus.empty() ? nullptr : menus.front()->_coinsText.Get();
  }
  presentation::VorlaxUIFxSystem* Fly() {
    presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
    return module ? module->UIFXSystem() : nullptr;
  }
  // Frames until every flight has landed and the counter shows `total`, at most ten seconds; false when not.
  bool AwaitLanded(int64_t total) {
    for (int i = 0; i < 100; ++i) {
      if (!Fly()->RunningQueue() && Fly()->Flying() == 0 && Counter()->text == ui::GroupedNumber(total)) return true;
      Run("wait 0.1");
    }
    return false;
  }
};

TEST(FlyRewardDrive, ChestAndSingleRewardsCountTheMenuCounterUpToThePlayersCoins) {
  FlyRewardDrive game({.dataFolder = FreshDataFolder("vantorel-fly-rewards"), .headless = true, .startLevel = 20});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
  game.Run("wait 1");
  engine::Text* counter = game.Counter();
  ASSERT_NE(counter, nullptr) << "the menu's coin counter catches the coins";
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int64_t before = local.GetResource(ResourceType::Coin);

  // A chest: nothing is granted until it closes; the coins then fly and count the counter up.
  ASSERT_TRUE(game.Run("reward Coin 250 FreezerBooster 2 UnlimitedPlayTime 30")["ok"].get<bool>());
  game.Run("wait 0.5");
  std::string open = game.Button("RewardChest", "open");
  ASSERT_FALSE(open.empty()) << game.Run("state").dump();
  ASSERT_TRUE(game.Run("tap " + open)["ok"].get<bool>());
  game.Run("wait 2.5");
  EXPECT_EQ(local.GetResource(ResourceType::Coin), before);
  json revealed = game.Run("state");
  EXPECT_TRUE(FlyRewardDrive::HasText(revealed, "250")) << revealed["texts"].dump();
  EXPECT_TRUE(FlyRewardDrive::HasText(revealed, "x2")) << revealed["texts"].dump();
  std::string close = game.Button("RewardChest", "close");
  ASSERT_FALSE(close.empty()) << revealed.dump();
  ASSERT_TRUE(game.Run("tap " + close)["ok"].get<bool>());
  game.Run("tap " + close);  // a second tap while it fades grants nothing more
  EXPECT_EQ(local.GetResource(ResourceType::Coin), before + 250);
  EXPECT_EQ(local.GetResource(ResourceType::FreezerBooster), 2);

  game.Run("wait 0.9");
  EXPECT_GT(game.Fly()->Flying(), 0) << "coins in the air";
  EXPECT_EQ(counter->text, ui::GroupedNumber(before)) << "the counter waits for them";
  ASSERT_TRUE(game.AwaitLanded(before + 250)) << counter->text;
  json landed = game.Run("state");
  EXPECT_TRUE(FlyRewardDrive::HasText(landed, ui::GroupedNumber(before + 250))) << landed["texts"].dump();
  EXPECT_TRUE(landed["faults"].empty()) << landed["faults"].dump();

  // One reward is granted at once and flies from the middle of the screen.
  ASSERT_TRUE(game.Run("reward Coin 120")["ok"].get<bool>());
  EXPECT_EQ(local.GetResource(ResourceType::Coin), before + 370);
  game.Run("wait 0.5");
  EXPECT_GT(game.Fly()->Flying(), 0);
  ASSERT_TRUE(game.AwaitLanded(before + 370)) << counter->text;
  EXPECT_TRUE(FlyRewardDrive::HasText(game.Run("state"), ui::GroupedNumber(before + 370)));

  EXPECT_FALSE(game.Run("reward Gems 5")["ok"].get<bool>());
}

// The game quits with a chest still showing, opened or not: its rewards are the player's, granted before the last
// save, so the next start has them.
TEST(FlyRewardDrive, AChestLeftOpenAtQuitIsGrantedAndSaved) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened" : "closed");
    auto folder = FreshDataFolder("vantorel-fly-chest-quit");
    int64_t before = 0;
    {
      FlyRewardDrive game({.dataFolder = folder, .headless = true, .startLevel = 20});
      if (game.NoGl()) GTEST_SKIP() << "no headless GL";
      ASSERT_TRUE(game.made) << game.made.Message();
      ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
      game.Run("wait 1");
      before = data::LocalDataManager::Instance().GetResource(ResourceType::Coin);
      ASSERT_TRUE(game.Run("reward Coin 250 FreezerBooster 2")["ok"].get<bool>());
      game.Run("wait 0.5");
      if (opened) {
        ASSERT_TRUE(game.Run("tap " + game.Button("RewardChest", "open"))["ok"].get<bool>());
        game.Run("wait 2.5");
      }
      ASSERT_FALSE(game.Button("RewardChest", "close").empty() && game.Button("RewardChest", "open").empty());
      game.Run("quit");
    }
    FlyRewardDrive again({.dataFolder = folder, .headless = true});
    ASSERT_TRUE(again.made) << again.made.Message();
    ASSERT_TRUE(again.Run("until ready 60")["ok"].get<bool>());
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    EXPECT_EQ(local.GetResource(ResourceType::Coin), before + 250);
    EXPECT_EQ(local.GetResource(ResourceType::FreezerBooster), 2);
  }
}

}  // namespace
}  // namespace app
