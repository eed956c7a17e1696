// A player's run through the levels as shipped: from a new save, each level is won by its layout's stored
// solution and Next (and, from the menu, Play) leads to the next one, up to level 60 or the last level that ships
// in a row from level 1 (a claim that grows with the shipped levels); and a player whose saved level is past the last
// layout plays the loop's layout. Slow under the sanitizers, so it runs in the optimised build only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "GameDriver.h"
#include "LevelPlay.h"
#include "app/GameHost.h"
#include "data/level/LevelLibrary.h"
#include "platform/Assets.h"
#include "platform/Environment.h"
#include "support/DrivenGame.h"
#include "support/OptimisedOnly.h"

namespace app {
namespace {

using nlohmann::json;

constexpr int CampaignEnd = 60;
// The remote count of designed levels the shipped configuration gives: up to it, the designed files are played.
constexpr int ShippedOurUsedLevels = 100;
// Saved level 406 is past the last layout; the loop gives it layout 24.
constexpr int LoopedLevel = 406;
constexpr int LoopedLayout = 24;

// Whether layout n ships under the key a new player's game asks for, with its solution, in the assets folder the
// game reads.
bool Ships(int n) {
  auto executable = platform::ExecutablePath();
  auto assets = platform::FindAssetsFolder(executable.Value(), platform::Environment::Process());
  if (!assets) return false;
  std::filesystem::path levels = assets.Value() / "levels";
  std::string key = data::LevelAssetKey(n, n <= ShippedOurUsedLevels);
  return std::filesystem::exists(levels / (key + ".json")) &&
         std::filesystem::exists(levels / "solutions" / ("Level_" + std::to_string(n) + ".json"));
}

using testing_support::FreshDataFolder;

using CampaignDrive = testing_support::OptimisedOnly;

TEST_F(CampaignDrive, ANewPlayerWinsEachLevelInARow) {
  int last = 0;
  while (last < CampaignEnd && Ships(last + 1)) ++last;
  ASSERT_GE(last, 1) << "no level ships";
  // The win streak's free rocket takes a box off the board at a level's start, which a layout's stored solution
  // does not expect; this player's remote configuration has no streak.
  auto folder = FreshDataFolder("vantorel-campaign");
  // The interstitials after wins play their second of test ad by themselves, as a watched ad ends.
  std::ofstream(folder / "services.json")
      << R"({"backend": {"remote_config": {"win_streak_unlock_lv": 0}}, "ads": {"outcome": "watch", "ad_seconds": 1}})";
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  std::vector<std::string> faults;

  for (int level = 1; level <= last; ++level) {
    SCOPED_TRACE(level);
    auto entered = levels::EnterLevel(driver, faults);
    ASSERT_FALSE(entered) << *entered << "\n" << run("state").dump();
    auto state = run("state");
    ASSERT_EQ(state["level"], level) << state.dump();
    ASSERT_EQ(state["layout"], level) << state.dump();
    auto solved = run("solve");
    ASSERT_EQ(solved["result"], "Won") << solved.dump() << "\n" << state.dump() << "\n" << run("state").dump();
    for (const auto& fault : solved["faults"]) faults.push_back(fault.get<std::string>());
    if (level == last) break;
    // Next on the win popup: the next level comes, or the menu with it on its Play button.
    bool tapped = false;
    for (int tries = 0; tries < 50 && !tapped; ++tries) {
      auto now = run("state");
      for (const auto& button : now["buttons"]) {
        std::string id = button["id"];
        if (id.find("prefab_modal_result_win/") != std::string::npos && id.ends_with("/next")) {
          tapped = run("tap " + id)["ok"].get<bool>();
          break;
        }
      }
      if (!tapped) run("wait 0.1");
    }
    ASSERT_TRUE(tapped) << run("state").dump();
    for (int tries = 0; tries < 100; ++tries) {
      auto now = run("state");
      if (now["modals"].empty() && (now["context"] == "menu" || now["layout"] == level + 1)) break;
      run("wait 0.1");
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
  driver.EndOfInput();
  if (last < CampaignEnd) std::printf("[ NOTE     ] levels 1 to %d ship in a row; the run stopped there\n", last);
}

TEST_F(CampaignDrive, ASavedLevelPastTheLastLayoutPlaysTheLoop) {
  auto host =
      GameHost::Create({.dataFolder = FreshDataFolder("vantorel-loop"), .headless = true, .startLevel = LoopedLevel});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return json::parse(driver.Execute(command)); };
  std::vector<std::string> faults;
  auto entered = levels::EnterLevel(driver, faults);
  if (!Ships(LoopedLayout)) {
    // Until the layout ships, the game's asking for its file is what shows the loop.
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults.front().find(data::LevelAssetKey(LoopedLayout, true) + ": missing asset"), std::string::npos)
        << faults.front();
    return;
  }
  ASSERT_FALSE(entered) << entered.value_or("");
  auto state = run("state");
  EXPECT_EQ(state["level"], LoopedLevel);
  EXPECT_EQ(state["layout"], LoopedLayout);
  auto solved = run("solve");
  EXPECT_EQ(solved["result"], "Won") << solved.dump();
  EXPECT_EQ(faults, std::vector<std::string>{});
  driver.EndOfInput();
}

}  // namespace
}  // namespace app
