// The lives played through the real game: they run out as levels are lost, the refill modal stands in the way of
// the next start, they come back with the wall clock (frames, jumps, the app in the background, a restart), and a
// refill with coins pays once.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "levelui/GameScreen.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"

namespace app {
namespace {

using nlohmann::json;

constexpr int Level = 20;
const platform::DateTime Start = platform::DateTime::Utc(2026, 3, 4, 12);

struct LivesDrive : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;
  static std::string ButtonEnding(const json& state, std::string_view name) { return ButtonOf(state, "", name); }
  // Closes the offers the menu popped up, each by its own way out.
  void ClosePopups() { testing_support::CloseMenuPopups(Driver()); }
  json TopModal() {
    json state = Run("state");
    return state["modals"].empty() ? json() : state["modals"].back();
  }
  // Until the level's board is in play with nothing over it; at home the menu's play is tapped (and the play of a
  // pre-level modal, should one come first). settle: also let the level's appearance pass.
  bool AwaitLevel(bool settle = true) {
    if (!Run("until ready")["ok"].get<bool>()) return false;
    // These runs are about lives, not the introductions of the mechanics.
    for (int mechanic = 1; mechanic <= 17; ++mechanic)
      data::LocalDataManager::Instance().SetShowedNewMechanicUnlockedModalBitmask(data::GameplayMechanicType(mechanic));
    for (int tries = 0; tries < 200; ++tries) {
      json now = Run("state");
      if (now["context"] == "level" && now["modals"].empty() && !now["blocked"].get<bool>() &&
          !now["board"].is_null() && !now["board"]["boxes"].empty() && Run("until level 1")["ok"].get<bool>()) {
        if (settle) {
          Run("wait 1");  // the level's appearance, which puts down its life, follows the first frames of play
          json settled = Run("state");
          // An introduction came up meanwhile, or the board is still showing itself in, with input held.
          if (!settled["modals"].empty() || settled["blocked"].get<bool>()) continue;
        }
        return true;
      }
      // A mechanic's or booster's introduction over the level closes by its button.
      if (now["context"] == "level" && !now["modals"].empty() && !now["buttons"].empty()) {
        Run("tap " + now["buttons"][0]["id"].get<std::string>());
        Run("wait 0.5");
        continue;
      }
      if (now["context"] == "menu" && !now["blocked"].get<bool>()) {
        // An offer the menu popped up goes by its own way out.
        if (!now["modals"].empty() && now["modals"].back() != "prefab_modal_game_prepare") {
          std::string close = ButtonEnding(now, "close");
          if (close.empty()) close = ButtonEnding(now, "no_thanks");
          if (!close.empty() && close.find(now["modals"].back().get<std::string>() + "/") != std::string::npos) {
            Run("tap " + close);
            Run("wait 0.5");
            continue;
          }
        }
        std::string play = ButtonEnding(now, "play");
        if (!play.empty() && (now["modals"].empty() || now["modals"].back() == "prefab_modal_game_prepare"))
          Run("tap " + play);
      }
      Run("wait 0.1");
    }
    return false;
  }
  bool AwaitMenu() {
    for (int tries = 0; tries < 200; ++tries) {
      json now = Run("state");
      if (now["context"] == "menu" && now["modals"].empty() && !now["blocked"].get<bool>()) return true;
      Run("wait 0.1");
    }
    return false;
  }
  // Starts the level's clock with a small drag and lets it run out; true once the lose modal is up.
  bool LoseByTime() {
    bool counting = false;
    for (int tries = 0; tries < 20 && !counting; ++tries) {
      json board = Run("state")["board"];
      if (board.is_null() || board["boxes"].empty()) return false;
      int x = board["boxes"][0]["x"], y = board["boxes"][0]["y"];
      Run(fmt::format("drag {} {} {} {}", x, y, x, y + 2));
      Run("wait 0.2");
      counting = Run("state")["board"]["counting"].get<bool>();
    }
    if (!counting) return false;
    std::vector<levelui::GameScreen*> huds;
    made.Value()->runtime().world().FindObjectsOfType(huds);
    if (huds.size() != 1) return false;
    Run("wait 1");  // extra time from the pre-level win streak lands on the clock first
    huds[0]->TimeSkip(huds[0]->PlayDuration() + 1);
    return Run("until modal prefab_modal_result_lose 10")["ok"].get<bool>();
  }
  static bool HasTextStarting(const json& state, std::string_view text) {
    return std::any_of(state["texts"].begin(), state["texts"].end(),
                       [&](const json& t) { return t.get<std::string>().starts_with(text); });
  }
};

// A folder of this run's own: other runs of these tests may be going on at the same time.
std::filesystem::path FreshFolder(const char* name) {
  return testing_support::FreshDataFolder(fmt::format("{}-{}", name, ::getpid()));
}

int64_t Lives() { return data::LocalDataManager::Instance().GetResource(data::ResourceType::Lives); }
int64_t Coins() { return data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin); }

#define SKIP_WITHOUT_GL(game)                          \
  if ((game).NoGl()) GTEST_SKIP() << "no headless GL"; \
  ASSERT_TRUE((game).made) << (game).made.Message()

TEST(LivesDrive, LostLevelsUseUpTheLivesAndTheRefillModalStandsBeforeTheNextStart) {
  LivesDrive game(
      {.dataFolder = FreshFolder("vantorel-lives-out"), .headless = true, .clock = Start, .startLevel = Level});
  SKIP_WITHOUT_GL(game);
  ASSERT_TRUE(game.AwaitLevel()) << game.Run("state").dump();
  ASSERT_EQ(Lives(), 4) << game.Run("state").dump();  // the life put down at the start

  // Each loss: the lose modal's close gives up, the retry prompt names the level, and retrying puts down another
  // life, until none is left to put down.
  for (int64_t left = 4; left >= 0; --left) {
    SCOPED_TRACE(left);
    ASSERT_TRUE(game.LoseByTime()) << game.Run("state").dump();
    ASSERT_TRUE(game.Tap("prefab_modal_result_lose", "close"));
    ASSERT_TRUE(game.Run("until modal prefab_modal_warning_retry_level 5")["ok"].get<bool>());
    EXPECT_TRUE(LivesDrive::HasText(game.Run("state"), "Level  " + std::to_string(Level)));
    ASSERT_TRUE(game.Tap("prefab_modal_warning_retry_level", "retry"));
    if (left == 0) break;
    ASSERT_TRUE(game.AwaitLevel()) << game.Run("state").dump();
    EXPECT_EQ(Lives(), left - 1);
  }

  // No life for the retry: the refill modal opens over the prompt, with the clock to the next life.
  ASSERT_TRUE(game.Run("until modal prefab_modal_refill_lives_replay_game_after_lost 5")["ok"].get<bool>())
      << game.Run("state").dump();
  json refill = game.Run("state");
  EXPECT_EQ(refill["modals"],
            json::array({"prefab_modal_warning_retry_level", "prefab_modal_refill_lives_replay_game_after_lost"}));
  EXPECT_TRUE(LivesDrive::HasText(refill, "0")) << refill["texts"].dump();
  EXPECT_TRUE(LivesDrive::HasTextStarting(refill, "29:") || LivesDrive::HasText(refill, "30:00"))
      << refill["texts"].dump();
  EXPECT_FALSE(LivesDrive::ButtonOf(refill, "prefab_modal_refill_lives_replay_game_after_lost", "watch").empty());

  // Closing it in the level goes home; the menu's play asks for a life the same way.
  ASSERT_TRUE(game.Tap("prefab_modal_refill_lives_replay_game_after_lost", "close"));
  ASSERT_TRUE(game.AwaitMenu()) << game.Run("state").dump();
  json menu = game.Run("state");
  ASSERT_TRUE(game.Run("tap " + LivesDrive::ButtonEnding(menu, "play"))["ok"].get<bool>());
  ASSERT_TRUE(game.Tap("prefab_modal_game_prepare", "play"));  // the boosters come first, then the life
  ASSERT_TRUE(game.Run("until modal prefab_modal_refill_lives_play_game 5")["ok"].get<bool>())
      << game.Run("state").dump();
  EXPECT_EQ(game.Run("state")["context"], "menu");
  EXPECT_EQ(Lives(), 0);
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(LivesDrive, TheHomeButtonWarnsThatGivingUpCostsALife) {
  LivesDrive game(
      {.dataFolder = FreshFolder("vantorel-lives-give-up"), .headless = true, .clock = Start, .startLevel = Level});
  SKIP_WITHOUT_GL(game);
  ASSERT_TRUE(game.AwaitLevel()) << game.Run("state").dump();
  constexpr std::string_view warning = "prefab_modal_warning_lose_a_life_give_up_level";
  std::string home = LivesDrive::ButtonEnding(game.Run("state"), "give_up");
  ASSERT_FALSE(home.empty());
  // Closing the warning plays on.
  ASSERT_TRUE(game.Run("tap " + home)["ok"].get<bool>());
  ASSERT_TRUE(game.Tap(warning, "close"));
  ASSERT_TRUE(game.AwaitLevel()) << game.Run("state").dump();
  int loseCount = data::LocalDataManager::Instance().LoseCount();
  // Giving up, twice over, leaves once: the life stays spent and the loss is counted once.
  ASSERT_TRUE(game.Run("tap " + home)["ok"].get<bool>());
  std::string giveUp = game.AwaitButton(warning, "give_up");
  ASSERT_FALSE(giveUp.empty());
  game.Run("tap " + giveUp);
  game.Run("tap " + giveUp);
  ASSERT_TRUE(game.AwaitMenu()) << game.Run("state").dump();
  EXPECT_EQ(Lives(), 4);
  EXPECT_EQ(data::LocalDataManager::Instance().LoseCount(), loseCount + 1);
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

// The HUD is live while the level still comes in; leaving then lands in the menu for good, and the level's late
// appearance neither starts it under the menu nor takes its life.
TEST(LivesDrive, GivingUpWhileTheLevelStillComesInLeavesForTheMenu) {
  LivesDrive game({.dataFolder = FreshFolder("vantorel-lives-early-give-up"),
                   .headless = true,
                   .clock = Start,
                   .startLevel = Level});
  SKIP_WITHOUT_GL(game);
  constexpr std::string_view warning = "prefab_modal_warning_lose_a_life_give_up_level";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(game.AwaitLevel(false)) << game.Run("state").dump();
    int64_t lives = Lives();
    std::string home = LivesDrive::ButtonEnding(game.Run("state"), "give_up");
    ASSERT_FALSE(home.empty());
    ASSERT_TRUE(game.Run("tap " + home)["ok"].get<bool>());
    ASSERT_TRUE(game.Tap(warning, "give_up"));
    ASSERT_TRUE(game.AwaitMenu()) << game.Run("state").dump();
    game.Run("wait 2");
    json menu = game.Run("state");
    EXPECT_EQ(menu["context"], "menu") << menu.dump();
    EXPECT_TRUE(menu["modals"].empty()) << menu.dump();
    EXPECT_TRUE(menu["faults"].empty()) << menu.dump();
    // A level left before it appeared never put its life down; one that appeared keeps it spent.
    EXPECT_LE(Lives(), lives);
    EXPECT_GE(Lives(), lives - 1);
  }
}

TEST(LivesDrive, LivesComeBackWithTheWallClockAndAcrossARestart) {
  auto folder = FreshFolder("vantorel-lives-clock");
  {
    LivesDrive game({.dataFolder = folder, .headless = true, .clock = Start, .startLevel = Level});
    SKIP_WITHOUT_GL(game);
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    auto& local = data::LocalDataManager::Instance();
    local.RemoveResource(data::ResourceType::Lives, 5, data::ResourceSpendSourceType::Cheat, true, false);
    game.Run("wait 1");
    ASSERT_EQ(Lives(), 0);
    // Frames alone: one life a period.
    game.Run("wait 1");
    game.Run("skip 1799");
    game.Run("wait 1.5");
    EXPECT_EQ(Lives(), 1);
    // A jump of the clock past three periods brings three; the part of a period is kept.
    game.Run("skip 5400");
    game.Run("wait 1.5");
    EXPECT_EQ(Lives(), 4);
    // In the background.
    game.Run("pause");
    game.Run("skip 1800");
    game.Run("resume");
    game.Run("wait 0.5");
    EXPECT_EQ(Lives(), 5);
    // The clock set back never makes the wait for a life longer than one period.
    local.RemoveResource(data::ResourceType::Lives, 1, data::ResourceSpendSourceType::Cheat, true, false);
    game.Run("wait 0.5");
    game.Run("skip -7200");
    game.Run("wait 1.5");
    json menu = game.Run("state");
    EXPECT_TRUE(LivesDrive::HasText(menu, "30:00") || LivesDrive::HasTextStarting(menu, "29:")) << menu["texts"].dump();
    EXPECT_FALSE(LivesDrive::HasTextStarting(menu, "02:") || LivesDrive::HasTextStarting(menu, "01:"))
        << menu["texts"].dump();
    EXPECT_EQ(Lives(), 4);
    game.Run("skip 1800");
    game.Run("wait 1.5");
    EXPECT_EQ(Lives(), 5);

    // Three lives lost, then the game quits.
    local.RemoveResource(data::ResourceType::Lives, 3, data::ResourceSpendSourceType::Cheat, true, false);
    game.Run("wait 1");
    EXPECT_EQ(Lives(), 2);
  }
  // The save says when the countdown began, an hour of jumps after 12:00; back at 14:15 two periods have passed.
  LivesDrive later({.dataFolder = folder, .headless = true, .clock = platform::DateTime::Utc(2026, 3, 4, 14, 15)});
  SKIP_WITHOUT_GL(later);
  ASSERT_TRUE(later.Run("until menu")["ok"].get<bool>());
  EXPECT_EQ(Lives(), 4);
  EXPECT_TRUE(later.Run("state")["faults"].empty());
}

TEST(LivesDrive, ARefillWithCoinsPaysOnceAndStartsTheLevel) {
  LivesDrive game(
      {.dataFolder = FreshFolder("vantorel-lives-refill"), .headless = true, .clock = Start, .startLevel = Level});
  SKIP_WITHOUT_GL(game);
  ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
  game.ClosePopups();
  auto& local = data::LocalDataManager::Instance();
  local.RemoveResource(data::ResourceType::Lives, 5, data::ResourceSpendSourceType::Cheat, true, false);
  local.AddResource(data::ResourceType::Coin, 2000, data::ResourceEarnSourceType::Cheat, true, false);
  int64_t coins = Coins();
  game.Run("wait 0.5");
  json menu = game.Run("state");
  ASSERT_TRUE(game.Run("tap " + LivesDrive::ButtonEnding(menu, "play"))["ok"].get<bool>());
  ASSERT_TRUE(game.Tap("prefab_modal_game_prepare", "play"));
  ASSERT_TRUE(game.Run("until modal prefab_modal_refill_lives_play_game 5")["ok"].get<bool>());
  std::string refill = game.AwaitButton("prefab_modal_refill_lives_play_game", "refill");
  ASSERT_FALSE(refill.empty());
  json modal = game.Run("state");
  EXPECT_TRUE(LivesDrive::HasText(modal, "1,350")) << modal["texts"].dump();
  json button;
  for (const auto& b : modal["buttons"])
    if (b["id"] == refill) button = b;
  // Two taps at the button's point, a frame or two apart.
  std::string at = fmt::format("tap {} {}", button["x"].get<double>(), button["y"].get<double>());
  game.Run(at);
  game.Run(at);
  EXPECT_EQ(Coins(), coins - 1350);
  ASSERT_TRUE(game.AwaitLevel()) << game.Run("state").dump();
  EXPECT_EQ(Coins(), coins - 1350);
  EXPECT_EQ(Lives(), 4);  // refilled, then one put down for the level
  EXPECT_TRUE(game.Run("state")["faults"].empty());
}

TEST(LivesDrive, TheLivesWidgetOpensTheRefillModalWhereVideosGiveLivesOneByOne) {
  const std::filesystem::path folder = FreshFolder("vantorel-lives-video");
  std::ofstream(folder / "services.json") << R"({"ads": {"outcome": "watch", "ad_seconds": 1}})";
  LivesDrive game({.dataFolder = folder, .headless = true, .clock = Start, .startLevel = Level});
  SKIP_WITHOUT_GL(game);
  ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
  game.ClosePopups();
  data::LocalDataManager::Instance().RemoveResource(data::ResourceType::Lives, 2, data::ResourceSpendSourceType::Cheat,
                                                    true, false);
  game.Run("wait 0.5");
  std::string widget = LivesDrive::ButtonEnding(game.Run("state"), "refill_lives");
  ASSERT_FALSE(widget.empty()) << game.Run("state")["buttons"].dump();
  ASSERT_TRUE(game.Run("tap " + widget)["ok"].get<bool>());
  ASSERT_TRUE(game.Run("until modal prefab_modal_refill_lives 5")["ok"].get<bool>());
  // This machine's test video plays for a second and is watched to its end.
  ASSERT_TRUE(game.Tap("prefab_modal_refill_lives", "watch"));
  game.Run("wait 1.5");
  EXPECT_EQ(Lives(), 4);
  EXPECT_TRUE(LivesDrive::HasText(game.Run("state"), "4"));
  EXPECT_EQ(game.TopModal(), "prefab_modal_refill_lives");
  game.Run("wait 1.2");
  ASSERT_TRUE(game.Tap("prefab_modal_refill_lives", "watch"));
  game.Run("wait 1.5");
  EXPECT_EQ(Lives(), 5);
  // Full lives close it; the menu is as it was.
  EXPECT_TRUE(game.AwaitMenu()) << game.Run("state").dump();
  EXPECT_EQ(game.Run("state")["context"], "menu");
}

}  // namespace
}  // namespace app

#undef SKIP_WITHOUT_GL
