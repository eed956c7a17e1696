// Every button that pays or charges, tapped twice within one frame and twice 80 ms apart in the real game, pays or
// charges exactly what one tap does: coins, lives and rewarded ads are each counted once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "board/grid/GridAdGroupEntity.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {
namespace {

using nlohmann::json;

// A saved player with every booster unlocked, in a level, with coins to spend.
constexpr int SavedLevel = 20;
constexpr int64_t StartCoins = 5000;

// What a tap may move: the player's coins and lives, and the rewarded ads shown.
struct Tally {
  int64_t coins = 0, lives = 0, ads = 0;
  bool operator==(const Tally&) const = default;
  Tally operator-(const Tally& o) const { return {coins - o.coins, lives - o.lives, ads - o.ads}; }
  bool Moved() const { return coins != 0 || lives != 0 || ads != 0; }
  std::string Show() const {
    return "coins " + std::to_string(coins) + ", lives " + std::to_string(lives) + ", ads " + std::to_string(ads);
  }
};

Tally Count(const std::filesystem::path& folder) {
  Tally tally;
  auto& local = data::LocalDataManager::Instance();
  tally.coins = local.GetResource(data::ResourceType::Coin);
  tally.lives = local.GetResource(data::ResourceType::Lives);
  std::ifstream ads(folder / "logs" / "ads.jsonl");
  // The rewarded videos put on screen.
  for (std::string line; std::getline(ads, line);)
    tally.ads +=
        line.find(R"("call":"show")") != std::string::npos && line.find(R"("format":"rewarded")") != std::string::npos;
  return tally;
}

// A button that pays or charges, and how a player comes to it: in a level or on the menu, then a modal opened by
// its key with its default data, the board's ad tiles (whose tap opens the unlock-space modal) or a menu button.
enum class Reach { ModalInLevel, ModalOnMenu, AdTilesInLevel, TapOnMenu };
struct Payer {
  Reach reach;
  const char* what;    // the modal's key, or the id's end of the menu button to tap
  const char* button;  // the end of the paying button's id
  int64_t lives = -1;  // the lives the player has when it is tapped; -1: as they are
};
// Grows as the buttons that pay or charge are built.
constexpr Payer Payers[] = {
    {Reach::ModalInLevel, "prefab_modal_result_win", "/next"},
    {Reach::ModalInLevel, "prefab_modal_result_win", "/claim"},          // an ad, then twice the coins
    {Reach::ModalInLevel, "prefab_modal_result_lose", "/revive_coins"},  // charges the revive's coins
    {Reach::ModalInLevel, "prefab_modal_result_lose", "/revive_ad"},     // an ad, then a revive
    {Reach::ModalInLevel, "prefab_modal_result_lose_bomb_explode", "/revive_coins"},
    {Reach::AdTilesInLevel, "prefab_modal_unlock_space", "/watch"},  // an ad, then the tiles open
    {Reach::TapOnMenu, "/tab_shop", "free_coins/watch"},             // an ad, then the shop's free coins
    {Reach::ModalInLevel, "prefab_modal_booster_freezer", "/buy"},   // boosters for coins
    {Reach::ModalInLevel, "prefab_modal_booster_hammer", "/buy"},
    {Reach::ModalInLevel, "prefab_modal_booster_bomb", "/buy"},
    {Reach::ModalInLevel, "prefab_modal_booster_freezer", "/watch"},  // an ad, then a booster
    {Reach::ModalOnMenu, "prefab_modal_prebooster_timer", "/buy"},    // the pre-level boosters, before Play
    {Reach::ModalOnMenu, "prefab_modal_prebooster_rocket", "/buy"},
    {Reach::ModalOnMenu, "prefab_modal_prebooster_rocket", "/watch"},
    {Reach::ModalOnMenu, "prefab_modal_refill_lives", "/refill", 1},            // lives for coins
    {Reach::ModalOnMenu, "prefab_modal_refill_lives", "/watch", 1},             // an ad, then a life
    {Reach::ModalOnMenu, "prefab_modal_refill_lives_play_game", "/refill", 0},  // lives for coins, then the level
    {Reach::ModalOnMenu, "prefab_modal_menu_settings", "/community"},           // the community's coins, once
};

// The id of the listed button whose id ends so; empty when there is none.
std::string ButtonEndingWith(const json& state, std::string_view end) {
  for (const auto& button : state["buttons"])
    if (std::string id = button["id"]; id.ends_with(end)) return id;
  return {};
}

struct Tapping {
  const char* name;
  const char* command;  // the driver's taps on the button's id, which follows
  const char* gap;      // seconds between the two taps, for double
};
constexpr Tapping Tappings[] = {
    {"one tap", "tap", ""},
    {"two taps in one frame", "double", " 0"},
    {"two taps 80 ms apart", "double", " 0.08"},
};

// Brings the game to the payer's button, as a player comes to it; an error text, or empty.
std::string ComeTo(drive::GameDriver& driver, engine::Runtime& runtime, const Payer& payer) {
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  if (payer.reach == Reach::ModalOnMenu || payer.reach == Reach::TapOnMenu) {
    if (!run("until menu")["ok"].get<bool>()) return "no menu";
    testing_support::CloseMenuPopups(driver);
    if (payer.reach == Reach::ModalOnMenu) {
      json opened = run(std::string("open ") + payer.what);
      return opened["ok"].get<bool>() ? "" : opened.dump();
    }
    std::string id = ButtonEndingWith(run("state"), payer.what);
    return id.empty() ? "no menu button " + std::string(payer.what) : "";
  }
  if (testing_support::ReachLevel(driver)["context"] != "level") return "no level";
  // The level's start popups (a new mechanic, a booster's introduction) are closed by their one button.
  for (int popup = 0; popup < 6; ++popup) {
    run("wait 1.5");
    json state = run("state");
    if (state["modals"].empty()) break;
    std::string top = state["modals"].back();
    for (const auto& button : state["buttons"])
      if (std::string id = button["id"]; id.find(top + "/") != std::string::npos) {
        run("tap " + id);
        break;
      }
  }
  json opened;
  if (payer.reach == Reach::ModalInLevel) {
    opened = run(std::string("open ") + payer.what);
  } else {
    auto* group = runtime.world().FindObjectOfType<board::GridAdGroupEntity>();
    if (!group) return "no ad tiles on this level";
    ui::ScreenNavigator::Instance().OpenUnlockSpaceModal(*group);
    opened = run(std::string("until modal ") + payer.what + " 3");
  }
  return opened["ok"].get<bool>() ? "" : opened.dump();
}

// A fresh game for each tapping, so that what one tap opened or used up (an ad tile, a level) is there again.
TEST(DoubleTapDrive, EveryButtonThatPaysOrChargesDoesSoOnceForTwoQuickTaps) {
  for (const Payer& payer : Payers) {
    SCOPED_TRACE(std::string(payer.what) + " " + payer.button);
    std::optional<Tally> once;
    for (const Tapping& tapping : Tappings) {
      SCOPED_TRACE(tapping.name);
      auto folder =
          testing_support::FreshDataFolder("vantorel-double-tap", R"({"ads": {"outcome": "watch", "ad_seconds": 1}})");
      auto host = GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = SavedLevel});
      if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
      ASSERT_TRUE(host) << host.Message();
      drive::GameDriver driver(*host.Value());
      auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
      auto& local = data::LocalDataManager::Instance();
      local.AddResource(data::ResourceType::Coin, StartCoins - local.GetResource(data::ResourceType::Coin),
                        data::ResourceEarnSourceType::Cheat, false, false);
      if (int64_t lives = local.GetResource(data::ResourceType::Lives); payer.lives >= 0 && lives > payer.lives)
        local.RemoveResource(data::ResourceType::Lives, lives - payer.lives, data::ResourceSpendSourceType::Cheat, true,
                             false);
      std::string failed = ComeTo(driver, host.Value()->runtime(), payer);
      ASSERT_EQ(failed, "");
      if (payer.reach == Reach::TapOnMenu) run("tap " + ButtonEndingWith(run("state"), payer.what));
      run("wait 1.5");
      json listed = run("state");
      std::string full = ButtonEndingWith(listed, payer.button);
      ASSERT_FALSE(full.empty()) << listed.dump();
      Tally before = Count(folder);
      json tapped = run(std::string(tapping.command) + " " + full + tapping.gap);
      ASSERT_TRUE(tapped["ok"].get<bool>()) << tapped.dump();
      run("wait 4");
      Tally moved = Count(folder) - before;
      EXPECT_EQ(run("state")["faults"], json::array());
      if (!once) {
        EXPECT_TRUE(moved.Moved()) << "one tap paid or charged nothing";
        once = moved;
      } else {
        EXPECT_EQ(moved, *once) << "two taps: " << moved.Show() << "; one tap: " << once->Show();
      }
      driver.EndOfInput();
    }
  }
}

}  // namespace
}  // namespace app
