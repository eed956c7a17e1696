/*
 * Checks the two sources of player numbers and the two views that print them. PlayerDemoData holds
 * plain fields until Save writes them out as one JSON preference, while what is set through
 * GamePlayerData can be read back from Local() at once. The view tests set values directly and
 * compare the exact text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/PreferenceStore.h"
#include "presentation/fly/FlyFixture.h"

namespace presentation::testing {
namespace {

using data::ResourceType;

TEST_F(FlyTest, DemoDataKeepsItsFieldsAndSavesThemAsOnePreference) {
  PlayerDemoData demo;
  demo.energyTime = -5;
  EXPECT_EQ(demo.EnergyTime(), 0) << "a negative time reads as none";
  // Booster indexes count from 0 but the saved fields from 1: index 2 comes back below as
  // booster_3.
  demo.SetBoosterCount(2, 7);
  demo.SetBoosterCount(4, 9);  // no such booster: nothing changes
  EXPECT_EQ(demo.GetBoosterCount(2), 7);
  EXPECT_EQ(demo.GetBoosterCount(4), 0);
  demo.SetCurrency(Currency::COIN, 300);
  demo.SetCurrency(Currency(7), 1);
  EXPECT_EQ(demo.GetCurrency(Currency::COIN), 300);
  EXPECT_EQ(demo.GetCurrency(Currency(7)), 0);
  demo.Save();
  auto saved = nlohmann::json::parse(preferences.GetString(PlayerDemoData::PreferenceKey, "{}"));
  EXPECT_EQ(saved["cash"], 300);
  EXPECT_EQ(saved["booster_3"], 7);
  // Only the reader clamps: EnergyTime() gave 0, yet the stored -5 is saved as it stands.
  EXPECT_EQ(saved["energyTime"], -5);
}

TEST_F(FlyTest, GameDataReadsAndWritesThePlayersRecords) {
  GamePlayerData game;
  game.SetCurrency(Currency::COIN, 420);
  EXPECT_EQ(Local().GetResource(ResourceType::Coin), 420);
  game.SetBoosterCount(1, 3);
  EXPECT_EQ(Local().GetResource(ResourceType::HammerBooster), 3);
  EXPECT_EQ(game.GetBoosterCount(1), 3);
  EXPECT_EQ(game.GetBoosterCount(3), 0);
  EXPECT_EQ(game.EnergyTime(), 0);
  game.AddInfinityTime(600);
  EXPECT_NEAR(game.EnergyTime(), 600, 1);
  EXPECT_EQ(game.Level(), Local().RealCurrentLevel());
}

TEST_F(FlyTest, EnergyViewShowsUnlimitedTimeOrTheLivesCount) {
  GameObject& object = Rect(canvas, "Lives", {540, 960}, {300, 100});
  auto& view = object.Add<EnergyView>();
  view.text = Rect(object, "Value", {150, 50}, {300, 100}).Add<engine::Text>();
  // 3725 s is 1 h 2 min 5 s, and from an hour up the seconds are dropped.
  for (auto [seconds, shown] : {std::pair{3725.0f, "1h:02m"}, std::pair{59.0f, "0m:59s"}}) {
    view.SetInfTime(seconds);
    EXPECT_EQ(view.text->text, shown);
  }
  view.SetInfTime(float(INT32_MIN));  // an endless time is held as the smallest integer and shows the count
  EXPECT_EQ(view.text->text, std::to_string(Local().GetResource(ResourceType::Lives)));
}

TEST_F(FlyTest, DemoPanelPrintsEveryCountOnItsOwnLine) {
  auto demo = std::make_unique<PlayerDemoData>();
  demo->level = 12;
  demo->cash = 900;
  demo->energyTime = 125;
  // The panel's labels count from 0, so booster_2 prints as Booster_1; 125 s prints as 2:5,
  // without padding.
  demo->booster_2 = 4;
  GameObject& object = Rect(canvas, "Demo", {540, 960}, {600, 600});
  auto& panel = object.Add<DemoPanel>();
  panel.playerDataText = object.Add<engine::Text>();
  panel.playerData = demo.get();
  Frames(1);
  EXPECT_EQ(
      panel.playerDataText->text,
      "Level: 12\nCash: 900\nEnergy: 5\nBooster_0: 0\nBooster_1: 4\nBooster_2: 0\nBooster_3: 0\nEnergyTime: 2:5\n");
  // The panel was given a bare pointer to demo, which is freed at the end of this body, before the
  // fixture's canvas goes.
  object.SetActive(false);
}

}  // namespace
}  // namespace presentation::testing
