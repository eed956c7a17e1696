// A new player's first level through the driver: its board as state reads it, then it and the nine after it won
// by their stored solutions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace app {
namespace {

TEST(SolveDrive, TheFirstLevelReadsAsItsLayoutAndEachLevelIsWonByItsSolution) {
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

  // Next, level after level: each shipped layout is won by its solution.
  for (int layout = 2; layout <= 10; ++layout) {
    SCOPED_TRACE(layout);
    bool tapped = false;
    for (int tries = 0; tries < 50 && !tapped; ++tries) {
      auto now = run("state");
      for (const auto& button : now["buttons"]) {
        std::string id = button["id"];
        if (id.find("prefab_modal_result_win/") == std::string::npos || !id.ends_with("/next")) continue;
        tapped = run(("tap " + id).c_str())["ok"].get<bool>();
        break;
      }
      if (!tapped) run("wait 0.1");
    }
    ASSERT_TRUE(tapped) << run("state").dump();
    // The next board is in once the layout has changed and the result has gone.
    for (int tries = 0; tries < 100; ++tries) {
      auto now = run("state");
      if (now["layout"] == layout && now["modals"].empty()) break;
      run("wait 0.1");
    }
    ASSERT_TRUE(run("until level 40")["ok"].get<bool>());
    ASSERT_EQ(run("state")["layout"], layout);
    auto won = run("solve");
    ASSERT_EQ(won["result"], "Won") << won.dump();
    EXPECT_EQ(won["faults"], nlohmann::json::array()) << won.dump();
  }
  driver.EndOfInput();
}

// The gallery draws each modal with a template, the screen, the board and the mechanics into sheets, a modal that
// fails as a captioned error tile, and the level goes on as it was; a folder that cannot be made is a failure.
TEST(SolveDrive, TheGalleryDrawsSheetsAndLeavesTheLevelAsItWas) {
  auto folder = std::filesystem::path(::testing::TempDir()) / "vantorel-gallery";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto host = GameHost::Create({.dataFolder = folder / "data", .headless = true});
  if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
  ASSERT_TRUE(host) << host.Message();
  drive::GameDriver driver(*host.Value());
  auto run = [&](const std::string& command) { return nlohmann::json::parse(driver.Execute(command)); };
  ASSERT_TRUE(run("until level")["ok"].get<bool>());
  auto before = run("state");

  // A modal that cannot be built is an error tile among the others, named in the answer: one the gallery lists
  // that the game does not build yet stands in for it.
  engine::World& world = host.Value()->runtime().world();
  std::string broken;
  for (std::string_view key : {"prefab_modal_piggy_bank", "prefab_modal_halloween_pack", "prefab_modal_limited_pack",
                               "prefab_modal_starter_pack", "prefab_modal_pinata_pack", "prefab_modal_no_timer_iap"})
    if (broken.empty() && !world.HasTemplate(key)) broken = key;
  if (broken.empty()) GTEST_SKIP() << "every modal the gallery lists is built";
  world.RegisterTemplate(broken, [](engine::GameObject&) { throw std::runtime_error("this modal is not built"); });
  auto gallery = run("gallery " + (folder / "sheets").string());
  ASSERT_TRUE(gallery["ok"].get<bool>()) << gallery.dump();
  // Once for each screen shape the modals are drawn at.
  ASSERT_EQ(gallery["failures"].size(), 3u) << gallery.dump();
  for (const auto& failure : gallery["failures"])
    EXPECT_TRUE(failure.get<std::string>().starts_with(broken + " ")) << gallery.dump();
  // The screen, the win modal, the stage-complete modal, a lose modal, the board and the mechanics at the least.
  EXPECT_GE(gallery["tiles"].get<int>(), 6);
  ASSERT_FALSE(gallery["sheets"].empty());
  for (const auto& sheet : gallery["sheets"]) EXPECT_GT(std::filesystem::file_size(sheet.get<std::string>()), 1000u);

  auto after = run("state");
  EXPECT_EQ(after["modals"], nlohmann::json::array()) << after.dump();
  EXPECT_EQ(after["board"]["boxes"], before["board"]["boxes"]);
  EXPECT_EQ(after["board"]["gates"], before["board"]["gates"]);
  EXPECT_EQ(after["texts"], before["texts"]);

  std::ofstream(folder / "taken") << "a file";
  auto refused = run("gallery " + (folder / "taken" / "sheets").string());
  EXPECT_FALSE(refused["ok"].get<bool>()) << refused.dump();
  driver.EndOfInput();
}

}  // namespace
}  // namespace app
