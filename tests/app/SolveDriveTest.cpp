// The first level through the driver: its board as state reads it, then played to its end by its stored solution.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "GameDriver.h"
#include "app/GameHost.h"

namespace app {
namespace {

TEST(SolveDrive, ANewPlayersFirstBoardReadsAsItsLayoutAndIsWonByItsSolution) {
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
  // A new player meets the default first layout, with no clock.
  EXPECT_EQ(state["layout_asset"], "DefaultLevel_1");
  const auto& board = state["board"];
  ASSERT_TRUE(board.is_object()) << state.dump();
  // Six by six playable cells in a one-cell frame; two trays of two under a gate of four cups.
  EXPECT_EQ(board["width"], 8);
  EXPECT_EQ(board["height"], 8);
  EXPECT_GT(board["cell"].get<double>(), 20.0);
  EXPECT_GT(board["time_left"].get<double>(), 0.0);
  EXPECT_EQ(board["cleared"], 0);
  ASSERT_EQ(board["boxes"].size(), 2u) << board.dump();
  const auto& left = board["boxes"][0];
  const auto& right = board["boxes"][1];
  EXPECT_EQ(left["shape"], "Two");
  EXPECT_EQ(left["color"], 0);
  EXPECT_EQ(left["cells"], nlohmann::json::parse("[[2,3],[3,3]]")) << left.dump();
  EXPECT_EQ(right["color"], 1);
  EXPECT_EQ(right["cells"], nlohmann::json::parse("[[4,3],[5,3]]")) << right.dump();
  EXPECT_NE(left["uid"], right["uid"]);
  for (const auto* box : {&left, &right}) {
    EXPECT_EQ((*box)["filled"], 0);
    EXPECT_EQ((*box)["slots"], 2);
    EXPECT_EQ((*box)["touched"], false);
  }
  ASSERT_EQ(board["gates"].size(), 1u);
  const auto& gate = board["gates"][0];
  EXPECT_EQ(gate["cell"], nlohmann::json::parse("[3,6]"));
  EXPECT_EQ(gate["side"], "Top");
  EXPECT_EQ(gate["cups"], nlohmann::json::parse("[0,0,1,1]"));
  // Screen points: the gate above the boxes, the left box left of the right one, all on the screen.
  EXPECT_LT(gate["y"].get<double>(), left["y"].get<double>());
  EXPECT_LT(left["x"].get<double>(), right["x"].get<double>());
  for (const auto* point : {&left, &right, &gate}) {
    EXPECT_GT((*point)["x"].get<double>(), 0);
    EXPECT_LT((*point)["x"].get<double>(), 540);
    EXPECT_GT((*point)["y"].get<double>(), 0);
    EXPECT_LT((*point)["y"].get<double>(), 960);
  }

  auto solved = run("solve");
  ASSERT_TRUE(solved["ok"].get<bool>()) << solved.dump();
  EXPECT_EQ(solved["result"], "Won") << solved.dump();
  EXPECT_EQ(solved["moves"], 2);
  EXPECT_EQ(solved["faults"], nlohmann::json::array()) << solved.dump();
  // A second solve finds no fresh board to play.
  auto again = run("solve");
  EXPECT_FALSE(again["ok"].get<bool>()) << again.dump();
  driver.EndOfInput();
}

}  // namespace
}  // namespace app
