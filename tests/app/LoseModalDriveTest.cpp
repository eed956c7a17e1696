// The lose modals played through the real game.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "levelui/GameScreen.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"

namespace app {
namespace {

using nlohmann::json;

struct LoseModalDrive : testing_support::DrivenGame {
  using DrivenGame::DrivenGame;
  // Frames until the board of `level` is in play with nothing over it, tapping the menu's play button when the run
  // is at home.
  bool AwaitLevel(int level) {
    for (int tries = 0; tries < 200; ++tries) {
      json now = Run("state");
      if (now["context"] == "level" && now["level"] == level && now["modals"].empty() && !now["blocked"].get<bool>())
        return true;
      if (now["context"] == "menu" && !now["modals"].empty() && now["modals"].back() != "prefab_modal_game_prepare")
        testing_support::CloseMenuPopups(Driver());  // the offers the menu popped up
      if (now["context"] == "menu" && (now["modals"].empty() || now["modals"].back() == "prefab_modal_game_prepare"))
        for (const auto& button : now["buttons"])
          if (button["id"].get<std::string>().ends_with("/play")) {
            Run("tap " + button["id"].get<std::string>());
            break;
          }
      Run("wait 0.1");
    }
    return false;
  }
};

std::filesystem::path FreshLoseFolder(const char* name) {
  // The offer meets no store; an interstitial after a win plays a second by itself.
  return testing_support::FreshDataFolder(
      name, R"({"store": {"available": false}, "ads": {"outcome": "watch", "ad_seconds": 1}})");
}

// On a Saturday past the event's unlock level: a win starts a streak, the next level's first move puts it at stake,
// and giving that level up asks again in the streak variant before the loss counts.
TEST(LoseModalDrive, GivingUpWithAStreakAtStakeOpensTheStreakVariant) {
  LoseModalDrive game({.dataFolder = FreshLoseFolder("vantorel-lose-streak"),
                       .headless = true,
                       .clock = platform::DateTime::Utc(2026, 3, 7, 12),
                       .startLevel = 22});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.AwaitLevel(22)) << game.Run("state").dump();
  ASSERT_EQ(game.Run("solve")["result"], "Won");
  std::string next = game.AwaitButton("prefab_modal_result_win", "next");
  ASSERT_FALSE(next.empty());
  ASSERT_TRUE(game.Run("tap " + next)["ok"].get<bool>());
  ASSERT_TRUE(game.AwaitLevel(23)) << game.Run("state").dump();

  // The first move starts the clock (a touch too early, while the board still comes in, is taken again); then the
  // clock runs out.
  bool counting = false;
  for (int tries = 0; tries < 20 && !counting; ++tries) {
    json board = game.Run("state")["board"];
    ASSERT_FALSE(board["boxes"].empty());
    int x = board["boxes"][0]["x"], y = board["boxes"][0]["y"];
    game.Run(fmt::format("drag {} {} {} {}", x, y, x, y + 2));
    game.Run("wait 0.2");
    counting = game.Run("state")["board"]["counting"].get<bool>();
  }
  ASSERT_TRUE(counting) << game.Run("state").dump();
  std::vector<levelui::GameScreen*> huds;
  game.made.Value()->runtime().world().FindObjectsOfType(huds);
  ASSERT_EQ(huds.size(), 1u);
  game.Run("wait 1");  // the extra time of the pre-level win streak lands on the clock first
  huds[0]->TimeSkip(huds[0]->PlayDuration() + 1);
  json waited = game.Run("until modal prefab_modal_result_lose 10");
  json seen = game.Run("state");
  ASSERT_TRUE(waited["ok"].get<bool>()) << waited.dump() << seen["modals"].dump() << seen["texts"].dump()
                                        << seen["faults"].dump() << seen["context"];

  // The lives widget shows the life spent on this level, with its refill button; no free-coin offer.
  json lose = game.Run("state");
  EXPECT_FALSE(game.ButtonOf(lose, "prefab_modal_result_lose", "refill_lives").empty()) << lose.dump();
  EXPECT_TRUE(LoseModalDrive::HasText(lose, "4")) << lose.dump();
  // No store yet: the offer says so.
  ASSERT_TRUE(game.Run("tap " + game.ButtonOf(lose, "prefab_modal_result_lose", "buy_offer"))["ok"].get<bool>());
  game.Run("wait 0.3");
  EXPECT_TRUE(LoseModalDrive::HasText(game.Run("state"), "The store is not available right now"));

  ASSERT_TRUE(game.Run("tap " + game.ButtonOf(lose, "prefab_modal_result_lose", "close"))["ok"].get<bool>());
  EXPECT_TRUE(data::LocalDataManager::Instance().BalloonStreak().HasStreak());
  waited = game.Run("until modal prefab_modal_result_lose_winstreak 5");
  ASSERT_TRUE(waited["ok"].get<bool>()) << waited.dump() << game.Run("state").dump();
  std::string close = game.AwaitButton("prefab_modal_result_lose_winstreak", "close");
  ASSERT_FALSE(close.empty());
  ASSERT_TRUE(game.Run("tap " + close)["ok"].get<bool>());
  game.Run("wait 1");
  json after = game.Run("state");
  EXPECT_EQ(std::count(after["modals"].begin(), after["modals"].end(), "prefab_modal_result_lose_winstreak"), 0)
      << after.dump();
  EXPECT_EQ(after["faults"], json::array()) << after.dump();
  // Given up: the loss counted once, and the saved streak is 0.
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  EXPECT_EQ(local.LoseCount(), 1);
  EXPECT_EQ(local.BalloonStreak().CurrentStreakCached(), 0);
}

// The retry prompt that giving up opens is a modal like any other: a modal opened alone by key replaces it.
TEST(LoseModalDrive, AModalOpenedAloneReplacesTheRetryPrompt) {
  LoseModalDrive game({.dataFolder = FreshLoseFolder("vantorel-lose-open-alone"), .headless = true, .startLevel = 20});
  if (game.NoGl()) GTEST_SKIP() << "no headless GL";
  ASSERT_TRUE(game.made) << game.made.Message();
  ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
  testing_support::CloseMenuPopups(game.Driver());  // the menu's own popups would come back over the prompt
  ASSERT_TRUE(game.Run("open prefab_modal_result_lose")["ok"].get<bool>());
  std::string close = game.AwaitButton("prefab_modal_result_lose", "close");
  ASSERT_FALSE(close.empty());
  ASSERT_TRUE(game.Run("tap " + close)["ok"].get<bool>());
  ASSERT_TRUE(game.Run("until modal prefab_modal_warning_retry_level 5")["ok"].get<bool>()) << game.Run("state").dump();
  ASSERT_TRUE(game.Run("open prefab_modal_booster_freezer")["ok"].get<bool>());
  EXPECT_EQ(game.Run("state")["modals"], json::array({"prefab_modal_booster_freezer"}));
}

// A result modal over the menu lays its coins and lives exactly over the header's, so the numbers seem to stay put:
// each of its counter's labels has the box of the header's matching label, at a tall screen and a wide one.
TEST(LoseModalDrive, AResultModalOverTheMenuCoversTheHeadersCounters) {
  for (platform::PixelSize size : {platform::PixelSize{540, 960}, platform::PixelSize{720, 960}}) {
    SCOPED_TRACE(fmt::format("{}x{}", size.width, size.height));
    LoseModalDrive game(
        {.dataFolder = FreshLoseFolder("vantorel-lose-over-menu"), .size = size, .headless = true, .startLevel = 20});
    if (game.NoGl()) GTEST_SKIP() << "no headless GL";
    ASSERT_TRUE(game.made) << game.made.Message();
    ASSERT_TRUE(game.Run("until menu")["ok"].get<bool>());
    constexpr std::string_view key = "prefab_modal_result_lose";
    ASSERT_TRUE(game.Run("open " + std::string(key))["ok"].get<bool>());
    game.Run("wait 1.5");
    json labels = game.Run("labels")["labels"];
    // The labels under a path part, by what follows it, with their boxes.
    auto under = [&](std::string_view part, bool inModal) {
      std::map<std::string, json> found;
      for (const auto& label : labels) {
        std::string path = label["path"];
        size_t at = path.find(part);
        if (at == std::string::npos || (path.find(std::string(key) + "/") != std::string::npos) != inModal) continue;
        found[path.substr(at + part.size())] = label["box"];
      }
      return found;
    };
    struct Pair {
      const char* modal;
      const char* menu;
    };
    for (Pair pair : {Pair{"/Coins/CounterPill/", "/Strip/CounterPill/"},
                      Pair{"/Lives/LivesElement/", "/LivesSlot/lives_element/"}}) {
      SCOPED_TRACE(pair.modal);
      auto modal = under(pair.modal, true), menu = under(pair.menu, false);
      ASSERT_FALSE(modal.empty()) << labels.dump();
      for (const auto& [rest, box] : modal) {
        ASSERT_TRUE(menu.contains(rest)) << rest << " " << labels.dump();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(box[i].get<double>(), menu[rest][i].get<double>(), 0.5) << rest;
      }
    }
  }
}

}  // namespace
}  // namespace app
