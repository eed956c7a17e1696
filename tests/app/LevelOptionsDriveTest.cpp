// The driver's start options: a new save at a chosen level, and level files read from a folder of their own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "support/DrivenGame.h"
#include "support/ReachLevel.h"

namespace app {
namespace {

using nlohmann::json;

const std::filesystem::path FixtureLevels = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/fixtures/levels";

using testing_support::FreshDataFolder;

using testing_support::ReachLevel;

// A new save at level 30 with the fixture folder plays the fixture's board (a layout that does not ship) and wins
// it by the fixture's solution; a save that already exists keeps its level.
TEST(LevelOptionsDrive, ANewSaveStartsAtTheLevelAndPlaysTheFolderLayout) {
  auto folder = FreshDataFolder("vantorel-level-options");
  HostOptions options{.dataFolder = folder, .headless = true, .startLevel = 30, .levelsFolder = FixtureLevels};
  {
    auto host = GameHost::Create(options);
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    auto state = ReachLevel(driver);
    ASSERT_EQ(state["context"], "level") << state.dump();
    EXPECT_EQ(state["level"], 30);
    EXPECT_EQ(state["layout"], 30);
    const auto& boxes = state["board"]["boxes"];
    ASSERT_EQ(boxes.size(), 1u) << state.dump();
    EXPECT_EQ(boxes[0]["shape"], "Two");
    EXPECT_EQ(boxes[0]["color"], 3);
    EXPECT_EQ(state["board"]["width"], 7);
    auto solved = json::parse(driver.Execute("solve"));
    EXPECT_EQ(solved["result"], "Won") << solved.dump();
    EXPECT_EQ(solved["faults"], json::array()) << solved.dump();
    driver.EndOfInput();
  }
  // The win is saved as level 31; the option does not start the saved player over.
  options.startLevel = 5;
  {
    auto again = GameHost::Create(options);
    ASSERT_TRUE(again) << again.Message();
    drive::GameDriver driver(*again.Value());
    auto run = [&](const char* command) { return json::parse(driver.Execute(command)); };
    run("wait 0.5");  // no layout 31 ships, so the start-up stops at the level data; the save has loaded by then
    EXPECT_EQ(run("state")["level"], 31);
    driver.EndOfInput();
  }

  options.levelsFolder = folder / "missing";
  auto refused = GameHost::Create(options);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Message().find("missing"), std::string::npos) << refused.Message();
}

}  // namespace
}  // namespace app
