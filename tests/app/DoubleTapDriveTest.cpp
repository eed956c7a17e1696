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
  for (std::string line; std::getline(ads, line);) tally.ads += line.find("\"show_rewarded\"") != std::string::npos;
  return tally;
}

// A button that pays or charges: the modal it is on, opened with its default data in a level, and its name there.
struct Payer {
  const char* key;
  const char* button;
};
// Grows as the modals that pay or charge are built.
constexpr Payer Payers[] = {
    {"prefab_modal_result_win", "next"},           // grants the level's coins
    {"prefab_modal_result_win", "claim"},          // an ad, then twice the coins
    {"prefab_modal_result_lose", "revive_coins"},  // charges the revive's coins
    {"prefab_modal_result_lose", "revive_ad"},     // an ad, then a revive
    {"prefab_modal_result_lose_bomb_explode", "revive_coins"},
    {"prefab_modal_unlock_space", "watch"},  // an ad, then the tiles open
};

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

// Opens the payer's modal in a level, as the game does: the unlock-space modal for the board's ad tiles (which
// a tap on them opens), any other by its key with its default data.
json Open(drive::GameDriver& driver, engine::Runtime& runtime, const Payer& payer) {
  if (payer.key != data::Constant::MODAL_UNLOCK_SPACE)
    return json::parse(driver.Execute(std::string("open ") + payer.key));
  auto* group = runtime.world().FindObjectOfType<board::GridAdGroupEntity>();
  if (!group) return {{"ok", false}, {"error", "no ad tiles on this level"}};
  ui::ScreenNavigator::Instance().OpenUnlockSpaceModal(*group);
  return json::parse(driver.Execute(std::string("until modal ") + payer.key + " 3"));
}

// A fresh game for each tapping, so that what one tap opened or used up (an ad tile, a level) is there again.
TEST(DoubleTapDrive, EveryButtonThatPaysOrChargesDoesSoOnceForTwoQuickTaps) {
  for (const Payer& payer : Payers) {
    std::string id = std::string(payer.key) + "/" + payer.button;
    SCOPED_TRACE(id);
    std::optional<Tally> once;
    for (const Tapping& tapping : Tappings) {
      SCOPED_TRACE(tapping.name);
      auto folder = std::filesystem::path(::testing::TempDir()) / "vantorel-double-tap";
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      std::ofstream(folder / "services.json") << R"({"ads": {"outcome": "watch"}})";
      auto host = GameHost::Create({.dataFolder = folder, .headless = true, .startLevel = SavedLevel});
      if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
      ASSERT_TRUE(host) << host.Message();
      drive::GameDriver driver(*host.Value());
      auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
      ASSERT_EQ(testing_support::ReachLevel(driver)["context"], "level");
      auto& local = data::LocalDataManager::Instance();
      local.AddResource(data::ResourceType::Coin, StartCoins - local.GetResource(data::ResourceType::Coin),
                        data::ResourceEarnSourceType::Cheat, false, false);
      json opened = Open(driver, host.Value()->runtime(), payer);
      ASSERT_TRUE(opened["ok"].get<bool>()) << opened.dump();
      run("wait 1.5");
      std::string full;  // the button's whole id
      json listed = run("state");
      for (const auto& button : listed["buttons"])
        if (std::string at = button["id"];
            at.find(std::string(payer.key) + "/") != std::string::npos && at.ends_with("/" + std::string(payer.button)))
          full = at;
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
