// The weekend balloon streak played through the real game across five weeks, a month's end and New Year, in UTC
// and in a zone on either side of it, with the game closed and killed on the way.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "core/ui/InputBlocker.h"
#include "data/config/GameConfigData.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "liveops/balloon/WinStreakModals.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "support/ScopedTimeZone.h"

namespace app {
namespace {

using nlohmann::json;
using platform::DateTime;

constexpr std::string_view LadderKey = "prefab_modal_winstreak";
constexpr std::string_view StartKey = "prefab_modal_start_winstreak";
constexpr std::string_view EndKey = "prefab_modal_end_winstreak";

// The full-screen blocker that swallows every touch.
bool Blocking() {
  return core::ScreenInteractionBlocker::Exists() && core::ScreenInteractionBlocker::Instance().IsBlocking();
}

struct BalloonGame : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;

  // Kills the game with no quit step, as a crash or the system would.
  void Kill() {
    Run("kill");
    driver.reset();
    made = platform::Error{"killed"};
  }
  // The menu with its popups shown; the state then.
  json AwaitMenu() {
    EXPECT_TRUE(Run("until menu 60")["ok"].get<bool>());
    Run("wait 2");
    return Run("state");
  }
  std::string Top() {
    json state = Run("state");
    return state["modals"].empty() ? std::string() : state["modals"].back().get<std::string>();
  }
  bool ButtonShown() { return !ButtonOf(Run("state"), "win_streak", "open").empty(); }
  // Closes the menu's popups that are not the balloon's own.
  void CloseOtherPopups() {
    for (int i = 0; i < 8; ++i) {
      std::string top = Top();
      if (top == StartKey || top == EndKey || top == LadderKey) return;
      if (top.empty() && ButtonOf(Run("state"), "RewardChest", "open").empty()) return;
      testing_support::CloseMenuPopups(Driver(), {StartKey, EndKey, LadderKey});
      Run("wait 0.3");
    }
  }
  // Opens the ladder from the menu's button and waits until the balloon has flown.
  void OpenLadder() {
    ASSERT_TRUE(Tap("win_streak", "open")) << Run("state").dump();
    ASSERT_TRUE(Run("until modal " + std::string(LadderKey) + " 5")["ok"].get<bool>()) << Run("state").dump();
    Run("wait 1");
    for (int i = 0; i < 40 && LadderModal() && LadderModal()->IsAnimating(); ++i) Run("wait 0.5");
    ASSERT_NE(LadderModal(), nullptr);
    EXPECT_FALSE(LadderModal()->IsAnimating());
    EXPECT_FALSE(Blocking()) << "the flight leaves input blocked";
  }
  // Opens the ladder by its key and waits for its entry, not for the flight.
  void OpenLadderNow() {
    ASSERT_TRUE(Run("open " + std::string(LadderKey))["ok"].get<bool>());
    for (int i = 0; i < 120 && !(LadderModal() && LadderModal()->IsAnimating()); ++i) {
      Run("wait 0.05");
      if (LadderModal() && !LadderModal()->IsAnimating() && i > 40) break;
    }
  }
  liveops::WinStreakModal* LadderModal() {
    std::vector<liveops::WinStreakModal*> found;
    made.Value()->runtime().world().FindObjectsOfType(found);
    for (auto* modal : found)
      if (modal->gameObject().ActiveInHierarchy()) return modal;
    return nullptr;
  }
  // Opens the reward chest the fly layer shows and collects it.
  void CollectChest() {
    ASSERT_TRUE(Tap("RewardChest", "open", 5)) << Run("state").dump();
    Run("wait 2.5");
    ASSERT_TRUE(Tap("RewardChest", "close", 5)) << Run("state").dump();
    Run("wait 1");
  }
  // No text on screen counts down below zero.
  void ExpectNoNegativeTime() {
    json state = Run("state");
    for (const auto& text : state["texts"]) {
      std::string shown = text;
      EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
    }
    EXPECT_EQ(state["faults"], json::array()) << state["faults"].dump();
  }
};

data::LocalDataManager::BalloonStreakData& Streak() { return data::LocalDataManager::Instance().BalloonStreak(); }
int64_t Coins() { return data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin); }

std::unique_ptr<BalloonGame> StartAt(const std::filesystem::path& folder, DateTime clock) {
  auto game = std::make_unique<BalloonGame>(
      HostOptions{.dataFolder = folder, .headless = true, .clock = clock, .startLevel = 30});
  return game;
}

class BalloonStreakDrive : public ::testing::TestWithParam<const char*> {};

TEST_P(BalloonStreakDrive, FiveWeeksOfTheWeekendEvent) {
  testing_support::ScopedTimeZone zone(GetParam());
  std::string name = std::string("vantorel-balloon-") + GetParam();
  for (char& c : name)
    if (c == '/') c = '-';
  auto folder = testing_support::FreshDataFolder(
      name, R"({"store": {"available": false}, "ads": {"outcome": "watch", "ad_seconds": 1}})");

  // Thursday 23:30 UTC, already Friday in Tokyo: no event yet anywhere.
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 24, 23, 30));
    if (game->NoGl()) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    EXPECT_FALSE(game->ButtonShown());
    EXPECT_NE(game->Top(), StartKey);
    EXPECT_FALSE(Streak().IsShowable());
  }

  // Friday, Christmas Day: the announcement, then the ladder at the start.
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 25, 9));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    ASSERT_EQ(game->Top(), StartKey) << game->Run("state").dump();
    EXPECT_TRUE(BalloonGame::HasText(game->Run("state"), "2d 14h")) << game->Run("state")["texts"].dump();
    ASSERT_TRUE(game->Tap(StartKey, "start"));
    ASSERT_TRUE(game->Run("until modal " + std::string(LadderKey) + " 5")["ok"].get<bool>());
    ASSERT_TRUE(game->Tap(LadderKey, "close"));
    game->Run("wait 1");
    EXPECT_TRUE(game->ButtonShown());

    // Three wins (the cheat panel's operation, as the director calls it on a win) reach the first chest.
    for (int i = 0; i < 3; ++i) Streak().AddStreak();
    game->OpenLadder();
    EXPECT_EQ(Streak().CurrentStreak(), 3);
    liveops::WinstreakMilestoneUI* rung = game->LadderModal()->Row(3);
    ASSERT_NE(rung, nullptr);
    EXPECT_TRUE(rung->IsClaimButtonIn());
    int64_t before = Coins();
    std::string claim = game->AwaitButton("", "claim");
    ASSERT_FALSE(claim.empty()) << game->Run("state").dump();
    ASSERT_TRUE(game->Run("tap " + claim)["ok"].get<bool>());
    game->Run("wait 0.2");
    game->Run("tap " + claim);  // sliding away; a second tap pays nothing
    EXPECT_EQ(Coins(), before + 100);
    EXPECT_TRUE(Streak().IsRewardClaimed(3));
    game->Run("wait 1.5");
    ASSERT_TRUE(game->Tap(LadderKey, "close"));
    game->Run("wait 1");
    game->ExpectNoNegativeTime();

    // The next level's first move puts the streak at stake; closing the game then loses it.
    Streak().PreSaveStreak();
    game->Run("wait 1");
  }
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 26, 10));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    EXPECT_EQ(Streak().CurrentStreakCached(), 0);
    EXPECT_FALSE(Streak().HasStreak());
    EXPECT_EQ(Streak().MaxStreakAchieved(), 3);
    EXPECT_EQ(Streak().CurrentStreak(), 3) << "the start-up preload of the ladder spent the fall unseen";
    // The balloon falls back to the start once the ladder is seen.
    game->OpenLadder();
    EXPECT_EQ(Streak().CurrentStreak(), 0);
    ASSERT_TRUE(game->Tap(LadderKey, "close"));
    game->Run("wait 1");
    // Sunday night: five in a row, the chest at 5 left unclaimed.
    for (int i = 0; i < 5; ++i) Streak().AddStreak();
    game->Run("skip " + std::to_string(37 * 3600 + 59 * 60));  // Sunday 23:59
    game->Run("wait 2");
    EXPECT_TRUE(Streak().IsShowable());
    EXPECT_FALSE(Streak().BalloonStreak().BalloonStreakEventEnded) << "the event runs to Monday";
    // Across midnight UTC while running: Monday ends it.
    game->Run("skip 120");
    game->Run("wait 2");
    EXPECT_FALSE(Streak().IsShowable());
    EXPECT_TRUE(Streak().BalloonStreak().BalloonStreakEventEnded);
  }

  // Monday: the menu hands out the chest at 5; the game is killed at the end popup and at the open chest.
  int64_t coins = 0;
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 28, 8));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    ASSERT_EQ(game->Top(), EndKey) << game->Run("state").dump();
    EXPECT_FALSE(game->ButtonShown());
    coins = Coins();
    game->Kill();
  }
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 28, 9));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    ASSERT_EQ(game->Top(), EndKey) << "the kill lost the owed rewards";
    ASSERT_TRUE(game->Tap(EndKey, "continue"));
    ASSERT_TRUE(game->Tap("RewardChest", "open", 5)) << game->Run("state").dump();
    game->Run("wait 1");
    EXPECT_EQ(Coins(), coins);
    game->Kill();
  }
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 28, 10));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    ASSERT_EQ(game->Top(), EndKey);
    ASSERT_TRUE(game->Tap(EndKey, "close"));
    game->CollectChest();
    EXPECT_EQ(Coins(), coins + 150);
    EXPECT_EQ(game->Top(), "") << "the end popup closed with the chest";
    EXPECT_TRUE(game->Run("state")["faults"].empty());
  }
  {
    auto game = StartAt(folder, DateTime::Utc(2026, 12, 29, 10));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    EXPECT_NE(game->Top(), EndKey) << "granted once";
    EXPECT_EQ(Coins(), coins + 150);
  }

  // New Year's Day is a Friday: a fresh event, announced again.
  {
    auto game = StartAt(folder, DateTime::Utc(2027, 1, 1, 12));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    ASSERT_EQ(game->Top(), StartKey) << game->Run("state").dump();
    ASSERT_TRUE(game->Tap(StartKey, "close"));
    game->Run("wait 1");
    EXPECT_EQ(Streak().MaxStreakAchieved(), 0);
    EXPECT_TRUE(game->ButtonShown());
    Streak().AddStreak();
    // A week back, then a year forward, with the game running and across restarts: no crash, no negative time.
    game->Run("skip " + std::to_string(-7 * 86400));
    game->Run("wait 3");
    game->ExpectNoNegativeTime();
    game->Run("skip " + std::to_string(372 * 86400));
    game->Run("wait 3");
    game->ExpectNoNegativeTime();
  }
  {
    // Five weeks on from the start, a Saturday: the year-forward jump ended the streak of 1, which is paid nothing
    // (no chest reached) and starts afresh.
    auto game = StartAt(folder, DateTime::Utc(2027, 1, 30, 12));
    ASSERT_TRUE(game->made) << game->made.Message();
    game->AwaitMenu();
    game->CloseOtherPopups();
    EXPECT_NE(game->Top(), EndKey);
    if (game->Top() == StartKey) ASSERT_TRUE(game->Tap(StartKey, "close"));
    game->Run("wait 1");
    EXPECT_TRUE(game->ButtonShown());
    game->OpenLadder();
    game->ExpectNoNegativeTime();
  }
}

// The ladder opened on a Saturday with the shown and the real streak apart: the balloon's flight, its animations,
// the blocked input and the rungs it passes; then the bounds of the table.
TEST(BalloonStreakLadder, TheBalloonFliesToTheRealStreakWithinTheLadder) {
  BalloonGame game(
      {.dataFolder = testing_support::FreshDataFolder("vantorel-balloon-ladder", R"({"store": {"available": false}})"),
       .headless = true,
       .clock = DateTime::Utc(2026, 3, 7, 12),
       .startLevel = 30});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  game.AwaitMenu();
  game.CloseOtherPopups();
  if (game.Top() == StartKey) ASSERT_TRUE(game.Tap(StartKey, "close"));
  game.Run("wait 1");
  data::PlayerBalloonStreakInfoData& record = Streak().BalloonStreak();

  struct Case {
    const char* name;
    int shown, real, reached;
    const char* first;
    std::vector<std::string> queued;
    float idleIn;  // seconds from the open to the rest animation
  } cases[] = {
      {"three wins from 4: up in the shortest flight", 4, 7, 7, "Fly_Up_01", {"Idle_01"}, 2.067f},
      {"a loss from 12: down for six seconds", 12, 0, 12, "Fly_Down_01", {"Fly_Down_Loop", "Idle_02"}, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.CurrentStreak = c.shown;
    record.CurrentStreakCached = c.real;
    record.MaxStreakCached = c.reached;
    game.OpenLadderNow();
    liveops::WinStreakModal* modal = game.LadderModal();
    ASSERT_NE(modal, nullptr);
    // Every rung reached shows so from the start, with its chest's button in when unclaimed.
    for (liveops::WinstreakMilestoneUI* rung : modal->Rows())
      if (rung->ChestId() >= 0) EXPECT_EQ(rung->IsClaimButtonIn(), rung->Level() <= c.reached) << rung->Level();
    ASSERT_TRUE(modal->IsAnimating());
    EXPECT_TRUE(Blocking());
    liveops::BalloonAnimator* balloon = modal->balloon.Get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->Current(), c.first);
    EXPECT_EQ(balloon->Queued(), c.queued);
    EXPECT_NEAR(balloon->StartsIn("Idle_01") + balloon->StartsIn("Idle_02") + 1, c.idleIn, 0.1f);
    EXPECT_EQ(Streak().CurrentStreak(), c.real) << "the shown streak is saved as the flight starts";
    modal->OnClickClose();  // ignored in flight
    game.Run("wait 0.5");
    EXPECT_EQ(game.LadderModal(), modal);
    game.Run("wait " + std::to_string(c.idleIn + 0.5f));
    EXPECT_FALSE(modal->IsAnimating());
    EXPECT_FALSE(Blocking());
    EXPECT_NEAR(modal->BalloonPosition().y, c.real * modal->MilestoneOffset() + liveops::WinStreakModal::BalloonLift,
                0.5f);
    EXPECT_EQ(balloon->Current(), c.real > c.shown ? "Idle_01" : "Idle_02");
    ASSERT_TRUE(game.Tap(LadderKey, "close"));
    game.Run("wait 1");
  }

  // Beyond the last rung and below the first the balloon stays on the ladder; a table of no milestones shows one
  // rung and an empty bar.
  game.OpenLadderNow();
  liveops::WinStreakModal* modal = game.LadderModal();
  ASSERT_NE(modal, nullptr);
  float offset = modal->MilestoneOffset();
  modal->UpdateSliderAndBalloonValue(99);
  EXPECT_NEAR(modal->BalloonPosition().y, modal->MaxStreak() * offset + liveops::WinStreakModal::BalloonLift, 0.5f);
  EXPECT_NEAR(modal->silder.Get()->fillAmount, 1, 1e-4f);
  modal->UpdateSliderAndBalloonValue(-3);
  EXPECT_NEAR(modal->BalloonPosition().y, liveops::WinStreakModal::BalloonLift, 0.5f);
  EXPECT_LE(modal->ContentY(), 0);
  ASSERT_TRUE(game.Tap(LadderKey, "close"));
  game.Run("wait 1");
  data::BalloonStreakData none;
  Streak().SetTable(&none);
  record.CurrentStreak = 0;
  record.CurrentStreakCached = 2;
  game.OpenLadderNow();
  modal = game.LadderModal();
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->Rows().size(), 1u);
  EXPECT_EQ(modal->silder.Get()->fillAmount, 0);
  game.Run("wait 3");
  EXPECT_FALSE(Blocking());
  ASSERT_TRUE(game.Tap(LadderKey, "close"));
  Streak().SetTable(nullptr);
  game.Run("wait 1");
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

INSTANTIATE_TEST_SUITE_P(Zones, BalloonStreakDrive, ::testing::Values("UTC", "Asia/Tokyo", "America/New_York"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace app
