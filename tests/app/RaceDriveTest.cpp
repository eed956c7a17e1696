// The weekly race played through the real game: its start popup, the week's head start, a stage won by a real
// level and claimed through the reward chest with the game killed on the way, and weeks of the clock (across a
// month's end and New Year, either side of UTC, with restarts) in which each week's event starts, stages are lost
// to the bots and the countdown never runs below zero.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/time/TimeManager.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "levelui/ResultModals.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/race/MirrowRaceModals.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "support/ScopedTimeZone.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MenuScreen.h"

namespace app {
namespace {

using data::ResourceType;
using nlohmann::json;
using testing_support::FreshDataFolder;

constexpr std::string_view RaceModal = "prefab_modal_mirrow_race";
constexpr std::string_view StartModal = "prefab_modal_mirrow_race_start";
constexpr std::string_view ProgressModal = "prefab_modal_mirrow_race_progress";
constexpr int64_t Day = int64_t{24} * 3600;

struct RaceDrive : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;

  static std::string Top(const json& state) { return state["modals"].empty() ? "" : state["modals"].back(); }
  static bool IsRace(std::string_view key) { return key == RaceModal || key == StartModal || key == ProgressModal; }

  // Frames until `modal` is on top and input is accepted; the menu's other popups are closed on the way.
  bool AwaitModal(std::string_view modal, double seconds = 30) {
    for (double waited = 0; waited < seconds; waited += 0.25) {
      json state = Run("state");
      std::string top = Top(state);
      if (top == modal && !state["blocked"].get<bool>()) return true;
      // Another event's rewards, handed over in the chest on the way, are taken.
      for (const char* chestButton : {"open", "close"})
        if (std::string chest = ButtonOf(state, "RewardChest", chestButton); !chest.empty()) Run("tap " + chest);
      if (!top.empty() && !IsRace(top) && !state["blocked"].get<bool>()) {
        std::string close = ButtonOf(state, top, "close");
        if (close.empty()) close = ButtonOf(state, top, "no_thanks");
        if (!close.empty()) Run("tap " + close);
      }
      Run("wait 0.25");
    }
    return false;
  }
  // The menu's race button as it reads now.
  std::string RaceButtonText() {
    std::vector<ui::MenuScreen*> menus;
    made.Value()->runtime().world().FindObjectsOfType(menus);
    if (menus.empty() || !menus.front()->_mirrowRaceButton) return "";
    engine::Text* text = menus.front()->_mirrowRaceButton->_counDownText.Get();
    return text ? text->text : "";
  }
};

data::LocalDataManager& RaceLocal() { return data::LocalDataManager::Instance(); }
data::PlayerMirrowRaceInfoData& Race() { return RaceLocal().MirrowRace(); }

// The game on the menu of a saved player past the race's unlock level.
struct Launch {
  Launch(const std::filesystem::path& folder, platform::DateTime clock)
      : game({.dataFolder = folder, .headless = true, .clock = clock, .startLevel = 25}) {}
  RaceDrive game;
};

TEST(RaceDrive, AStageIsStartedWonByARealLevelAndClaimedOnceThoughTheGameIsKilled) {
  auto folder = FreshDataFolder("vantorel-race-claim");
  const platform::DateTime start = platform::DateTime::Utc(2026, 12, 30, 12);  // a Wednesday
  int64_t coins = 0, freezers = 0;
  {
    Launch launched(folder, start);
    RaceDrive& game = launched.game;
    if (game.NoGl()) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());

    // The race shows itself once; its play leads to the week's head start and the search for rivals.
    ASSERT_TRUE(game.AwaitModal(RaceModal)) << game.Run("state").dump();
    EXPECT_TRUE(RaceLocal().HasShowMirrowRacePopup());
    EXPECT_EQ(Race().TimeStampEventEnd, core::TimeManager::ToStoredSeconds(platform::DateTime::Utc(2027, 1, 4)));
    // Before the stage starts, and in the event's last ten seconds, a win leaves the race as it is.
    liveops::LiveOpsManager* manager = liveops::LiveOpsManager::Current();
    ASSERT_NE(manager, nullptr);
    manager->UpdateMirrowRaceEventOnWin();
    EXPECT_EQ(RaceLocal().TrueMirrowRaceStageLevelWin(), 0);
    EXPECT_FALSE(manager->NeedsToPlayTweenFx());
    ASSERT_TRUE(game.Tap(RaceModal, "play"));
    ASSERT_TRUE(game.AwaitModal(StartModal));
    EXPECT_LE(RaceLocal().GetUnlimitedLivesRemainingTime(), 0);
    ASSERT_TRUE(game.Tap(StartModal, "collect"));
    ASSERT_TRUE(game.AwaitModal(ProgressModal, 15)) << game.Run("state").dump();
    EXPECT_TRUE(RaceLocal().HasReceiveMirrowRaceUnlimitedHeart());
    EXPECT_NEAR(double(RaceLocal().GetUnlimitedLivesRemainingTime()), 900, 20);
    EXPECT_GT(RaceLocal().MirrowRaceStartTime(), 0);
    ASSERT_EQ(RaceLocal().MirrowRaceDrivers().size(), 4u);
    json progress = game.Run("state");
    EXPECT_TRUE(RaceDrive::HasText(progress, "YOU")) << progress["texts"].dump();
    EXPECT_TRUE(RaceDrive::HasText(progress, "STAGE 1")) << progress["texts"].dump();
    ASSERT_TRUE(game.Tap(ProgressModal, "close"));
    int64_t end = Race().TimeStampEventEnd;
    Race().TimeStampEventEnd = core::TimeManager::NowInSeconds() + 10;
    manager->UpdateMirrowRaceEventOnWin();
    EXPECT_EQ(RaceLocal().TrueMirrowRaceStageLevelWin(), 0);
    Race().TimeStampEventEnd = end;

    // One win short of the flag; the last one is a real level.
    Race().TrueLevel = Race().CurrentLevel = 4;
    RaceLocal().Save();
    json level = testing_support::ReachLevel(*game.driver);
    ASSERT_EQ(level["context"], "level") << level.dump();
    ASSERT_EQ(game.Run("solve")["result"], "Won");
    ASSERT_TRUE(game.Run("until modal prefab_modal_result_win 15")["ok"].get<bool>());
    game.Run("wait 1");
    json won = game.Run("state");
    EXPECT_TRUE(RaceDrive::HasText(won, "YOU")) << won["texts"].dump();
    EXPECT_TRUE(RaceDrive::HasText(won, "5/5")) << won["texts"].dump();
    {
      // The standings run from the fewest wins to the most; the player's row keeps its place in the modal's list.
      auto* modal = dynamic_cast<levelui::ResultWinModal*>(ui::ScreenNavigator::Instance().ModalsContainer()->Top());
      ASSERT_NE(modal, nullptr);
      ASSERT_FALSE(modal->_mirrowRaceDrivers.empty());
      liveops::MirrowRaceDriverWinScreenElement* you = modal->_mirrowRaceDrivers[0].Get();
      ASSERT_NE(you, nullptr);
      EXPECT_EQ(you->_driverName->text, "YOU");
      std::vector<int> order;
      for (engine::GameObject* chip : you->gameObject().Parent()->Children())
        if (auto* row = chip->Get<liveops::MirrowRaceDriverWinScreenElement>(); row && chip->ActiveSelf())
          order.push_back(row->level);
      EXPECT_EQ(order.size(), RaceLocal().MirrowRaceDrivers().size() + 1);
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << ::testing::PrintToString(order);
      EXPECT_EQ(order.back(), 5);
    }
    EXPECT_TRUE(RaceLocal().IsMirrowRaceStageCompleted());
    EXPECT_TRUE(liveops::LiveOpsManager::Current()->NeedsToPlayTweenFx());
    coins = RaceLocal().GetResource(ResourceType::Coin);
    freezers = RaceLocal().GetResource(ResourceType::FreezerBooster);
    game.Run("wait 1");  // the save loop writes the won stage
    game.Run("kill");
  }
  // Killed with the chest open: the stage is still won and unclaimed.
  for (int run = 0; run < 2; ++run) {
    Launch launched(folder, start + std::chrono::minutes(10 + run));
    RaceDrive& game = launched.game;
    ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
    ASSERT_TRUE(game.AwaitModal(ProgressModal)) << game.Run("state").dump();
    EXPECT_TRUE(RaceLocal().IsMirrowRaceStageCompleted());
    EXPECT_EQ(RaceLocal().GetResource(ResourceType::Coin), coins);
    ASSERT_TRUE(game.Tap(ProgressModal, "claim"));
    ASSERT_TRUE(game.Tap("RewardChest", "open"));
    game.Run("wait 2.5");
    EXPECT_EQ(RaceLocal().GetResource(ResourceType::Coin), coins) << "nothing before the chest closes";
    if (run == 0) {
      game.Run("wait 1");
      game.Run("kill");
      continue;
    }
    ASSERT_TRUE(game.Tap("RewardChest", "close"));
    game.Run("tap " + game.AwaitButton("RewardChest", "close", 0.1));  // a second tap grants nothing more
    EXPECT_EQ(RaceLocal().GetResource(ResourceType::Coin), coins + 100);
    EXPECT_EQ(RaceLocal().GetResource(ResourceType::FreezerBooster), freezers + 1);
    EXPECT_EQ(RaceLocal().CurrentMirrowRaceStage(), 1);
    EXPECT_EQ(RaceLocal().MirrowRaceStartTime(), 0);
    EXPECT_EQ(RaceLocal().MirrowRaceDrivers().size(), 3u);
    // The race modal comes back with the first stage done and the second to play.
    ASSERT_TRUE(game.AwaitModal(RaceModal));
    json race = game.Run("state");
    EXPECT_TRUE(RaceDrive::HasText(race, "<color=#54FF00>Completed</color>")) << race["texts"].dump();
    EXPECT_TRUE(RaceDrive::HasText(race, "7 Levels")) << race["texts"].dump();
    EXPECT_TRUE(race["faults"].empty()) << race["faults"].dump();

    // The day's other two stages: started from the race modal (the head start is not given twice), decided by
    // counted wins, claimed from the menu's race button. The third claim closes the race until tomorrow.
    int64_t paid = coins + 100;
    for (int stage = 1; stage <= 2; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      ASSERT_TRUE(game.AwaitModal(RaceModal));
      ASSERT_TRUE(game.Tap(RaceModal, "play"));
      ASSERT_TRUE(game.AwaitModal(ProgressModal, 15)) << game.Run("state").dump();
      ASSERT_TRUE(game.Tap(ProgressModal, "close"));
      int target = RaceLocal().MirrowRaceStageLevelTarget();
      Race().TrueLevel = Race().CurrentLevel = target - 1;
      liveops::LiveOpsManager::Current()->UpdateMirrowRaceEventOnWin();
      ASSERT_TRUE(RaceLocal().IsMirrowRaceStageCompleted());
      game.Run("wait 1");
      ASSERT_TRUE(game.Tap("race", "open"));
      ASSERT_TRUE(game.AwaitModal(ProgressModal)) << game.Run("state").dump();
      ASSERT_TRUE(game.Tap(ProgressModal, "claim"));
      ASSERT_TRUE(game.Tap("RewardChest", "open"));
      game.Run("wait 2.5");
      ASSERT_TRUE(game.Tap("RewardChest", "close"));
      paid += stage == 1 ? 200 : 300;
      EXPECT_EQ(RaceLocal().GetResource(ResourceType::Coin), paid);
    }
    // The head start of 12:00 has run for eleven minutes and was not given again.
    EXPECT_LT(RaceLocal().GetUnlimitedLivesRemainingTime(), 300);
    ASSERT_TRUE(game.AwaitModal(RaceModal));
    json waiting = game.Run("state");
    EXPECT_TRUE(RaceLocal().HasCompletedAllMirrowRaceStageToday());
    EXPECT_EQ(RaceLocal().CurrentMirrowRaceStage(), 0);
    EXPECT_TRUE(RaceDrive::HasText(waiting, "Return tomorrow to participate in the mirrow race!")) << waiting["texts"];
    EXPECT_TRUE(RaceDrive::ButtonOf(waiting, RaceModal, "play").empty());
  }
}

// Five weeks from before Christmas to the end of January, on either side of UTC.
class RaceWeeksDrive : public ::testing::TestWithParam<const char*> {};

TEST_P(RaceWeeksDrive, EachWeekStartsAnEventAndStagesAreLostToTheBotsByTheClock) {
  testing_support::ScopedTimeZone zone(GetParam());
  std::string name = std::string("vantorel-race-weeks-") + GetParam();
  std::replace(name.begin(), name.end(), '/', '-');
  auto folder = FreshDataFolder(name);
  platform::DateTime now = platform::DateTime::Utc(2026, 12, 22, 9);  // a Tuesday
  auto launch = [&] { return std::make_unique<Launch>(folder, now); };
  auto soundCountdown = [](RaceDrive& game) {
    std::string text = game.RaceButtonText();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
  };
  for (int week = 0; week < 5; ++week) {
    SCOPED_TRACE("week " + std::to_string(week));
    {
      auto s = launch();
      RaceDrive& game = s->game;
      if (game.NoGl()) GTEST_SKIP() << "no headless GL";
      ASSERT_TRUE(game.made) << game.made.Message();
      ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
      game.Run("wait 1");
      // This week's event ends on the coming Monday in UTC, whatever the zone says.
      EXPECT_EQ(Race().TimeStampEventEnd, core::TimeManager::NextWeekdayInSeconds(platform::DayOfWeek::Monday));
      soundCountdown(game);
      // A stage starts, and the player stays away for a day.
      if (week == 0) ASSERT_TRUE(game.AwaitModal(RaceModal));
      liveops::LiveOpsManager::Current()->StartMirrowRaceStage();
      game.Run("wait 1");
      game.Run("kill");
    }
    now = now + std::chrono::days(1);
    {
      auto s = launch();
      RaceDrive& game = s->game;
      ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
      // The bots ran while the game was closed: one took the stage, and the menu says so.
      EXPECT_TRUE(RaceLocal().IsMirrowRaceStageFailed());
      ASSERT_TRUE(game.AwaitModal(ProgressModal)) << game.Run("state").dump();
      soundCountdown(game);
      EXPECT_EQ(game.RaceButtonText(), "Failed");
      ASSERT_TRUE(game.Tap(ProgressModal, "continue")) << game.Run("state").dump();
      ASSERT_TRUE(game.AwaitModal(RaceModal));
      EXPECT_EQ(RaceLocal().MirrowRaceStartTime(), 0);
      EXPECT_EQ(RaceLocal().TrueMirrowRaceStageLevelWin(), 0);
      for (const data::DriverInfo& bot : RaceLocal().MirrowRaceDrivers()) EXPECT_EQ(bot.TrueLevel, 0);
      game.Run("wait 1");
      game.Run("kill");
    }
    now = now + std::chrono::days(6);
  }
  // A year forward, then a week back: no crash, a fresh event within the week, never a negative countdown.
  for (int64_t jump : {365 * Day, -7 * Day}) {
    now = now + std::chrono::seconds(jump);
    auto s = launch();
    RaceDrive& game = s->game;
    ASSERT_TRUE(game.Run("until menu 60")["ok"].get<bool>());
    game.Run("wait 2");
    int64_t left = RaceLocal().MirrowRaceEventTimeEndInSeconds();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 7 * Day);
    soundCountdown(game);
    EXPECT_TRUE(game.Run("state")["faults"].empty());
    game.Run("kill");
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, RaceWeeksDrive, ::testing::Values("UTC", "Asia/Tokyo", "America/New_York"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace app
