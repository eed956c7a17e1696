// A new player's first level through the driver: its board as state reads it, then won by its stored solution.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "GameDriver.h"
#include "app/GameHost.h"

namespace app {
namespace {

TEST(SolveDrive, TheFirstLevelReadsAsItsLayoutAndIsWonByItsSolution) {
  auto folder = std::filesystem::path(::testing::TempDir()) / "vantorel-solve-first";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto host = GameHost::Create({.dataFolder = folder, .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const char* command) { return nlohmann::json::parse(driver.Execute(command)); };

  auto ready = run("until level");
  ASSERT_TRUE(ready["ok"].get<bool>()) << ready.dump();
  auto state = run("state");
  EXPECT_EQ(state["level"], 1);
  EXPECT_EQ(state["layout"], 1);
  const auto& board = state["board"];
  ASSERT_TRUE(board.is_object()) << state.dump();
  // Four by five playable cells in a one-cell frame; one straight tray of three over a gate of three cups.
  EXPECT_EQ(board["width"], 6);
  EXPECT_EQ(board["height"], 7);
  EXPECT_GT(board["cell"].get<double>(), 20.0);
  EXPECT_GT(board["time_left"].get<double>(), 0.0);
  EXPECT_EQ(board["cleared"], 0);
  ASSERT_EQ(board["boxes"].size(), 1u) << board.dump();
  const auto& box = board["boxes"][0];
  EXPECT_EQ(box["shape"], "Three");
  EXPECT_EQ(box["color"], 0);
  EXPECT_EQ(box["cells"], nlohmann::json::parse("[[1,4],[2,4],[3,4]]")) << box.dump();
  EXPECT_EQ(box["filled"], 0);
  EXPECT_EQ(box["slots"], 3);
  EXPECT_EQ(box["touched"], false);
  ASSERT_EQ(board["gates"].size(), 1u);
  const auto& gate = board["gates"][0];
  EXPECT_EQ(gate["cell"], nlohmann::json::parse("[2,0]"));
  EXPECT_EQ(gate["side"], "Down");
  EXPECT_EQ(gate["cups"], nlohmann::json::parse("[0,0,0]"));
  // Screen points through the level camera: the gate below the tray, both on the screen.
  EXPECT_GT(gate["y"].get<double>(), box["y"].get<double>());
  for (const auto* point : {&box, &gate}) {
    EXPECT_GT((*point)["x"].get<double>(), 0);
    EXPECT_LT((*point)["x"].get<double>(), 540);
    EXPECT_GT((*point)["y"].get<double>(), 0);
    EXPECT_LT((*point)["y"].get<double>(), 960);
  }

  auto solved = run("solve");
  ASSERT_TRUE(solved["ok"].get<bool>()) << solved.dump();
  EXPECT_EQ(solved["result"], "Won") << solved.dump();
  EXPECT_EQ(solved["moves"], 1);
  EXPECT_EQ(solved["faults"], nlohmann::json::array()) << solved.dump();
  // A second solve finds no fresh board to play.
  auto again = run("solve");
  EXPECT_FALSE(again["ok"].get<bool>()) << again.dump();
  driver.EndOfInput();
}

}  // namespace
}  // namespace app
