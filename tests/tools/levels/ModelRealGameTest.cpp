// The real game is the judge of the model: the solutions the solver finds for the shipped layouts, played with
// real drags through the game, win.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameDriver.h"
#include "Solution.h"
#include "app/GameHost.h"
#include "model/BoardModel.h"
#include "model/Solver.h"
#include "support/ReachLevel.h"

namespace levels {
namespace {

using nlohmann::json;

std::string ReadLevelText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

using testing_support::ReachLevel;

// For each layout the solver works on the model board, its moves are written out as solution text,
// and the game is then told to solve the level. A failed ASSERT ends the whole test, so later
// layouts are not tried.
TEST(ModelRealGame, TheSolversSolutionsWinTheShippedLayoutsInTheGame) {
  auto root = std::filesystem::path(::testing::TempDir()) / "vantorel-model-real-game";
  // Files left by an earlier run go first, so no old solution can stand in for one this run failed
  // to write. The solutions folder must exist before the loop, as an ofstream creates files but no
  // folders.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "levels/solutions");
  for (int layout = 1; layout <= 10; ++layout) {
    SCOPED_TRACE(layout);
    auto design = data::ParseLevelDesign(ReadLevelText(std::filesystem::path(VANTOREL_SOURCE_DIR) /
                                                       "tools/levels/designs" / data::LevelDesignFileName(layout)));
    ASSERT_TRUE(design) << design.Message();
    auto board = BoardFromDesign(design.Value());
    ASSERT_TRUE(board) << board.Message();
    SolveResult solved = Solve(board.Value());
    ASSERT_EQ(solved.status, SolveStatus::Solved) << solved.reason;
    std::string text = SolutionText(solved.moves);
    ASSERT_TRUE(drive::ParseSolution(text)) << text;
    // The leading "levels/" of the asset path is cut off because the temporary levels folder
    // already supplies it. The stream is a temporary object, so the text is flushed and closed at
    // the end of this statement, before the game is created.
    std::ofstream(root / "levels" / drive::SolutionAssetPath(layout).substr(std::string("levels/").size())) << text;

    auto data = root / ("data" + std::to_string(layout));
    std::filesystem::create_directories(data);
    auto host = app::GameHost::Create(
        {.dataFolder = data, .headless = true, .startLevel = layout, .levelsFolder = root / "levels"});
    // Without OpenGL the whole test is skipped, not just this layout, since the macro returns from
    // the test body. Any other failure to create the host reaches the ASSERT below.
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    auto state = ReachLevel(driver);
    ASSERT_EQ(state["context"], "level") << state.dump();
    ASSERT_EQ(state["layout"], layout);
    auto won = json::parse(driver.Execute("solve"));
    EXPECT_EQ(won["result"], "Won") << won.dump() << "\n" << text;
    // A missing key reads as null, which does not equal an empty array, so a reply without a
    // faults list fails too.
    EXPECT_EQ(won["faults"], json::array()) << won.dump();
    driver.EndOfInput();
  }
}

// The small mechanic boards the game is tested on (locks, screws, bombs, lids, layers, groups, paths, gates that
// close, thaw and unlock): the solver's own solutions win them in the game too.
TEST(ModelRealGame, TheSolversSolutionsWinTheMechanicBoardsInTheGame) {
  auto boards = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/fixtures/boards";
  auto root = std::filesystem::path(::testing::TempDir()) / "vantorel-model-mechanics";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "levels/solutions");
  int played = 0;
  for (int level = 21; level <= 38; ++level) {
    SCOPED_TRACE(level);
    auto design = data::ParseLevelDesign(ReadLevelText(boards / "designs" / data::LevelDesignFileName(level)));
    ASSERT_TRUE(design) << design.Message();
    auto board = BoardFromDesign(design.Value());
    ASSERT_TRUE(board) << board.Message();
    SolveResult solved = Solve(board.Value());
    // A board made to be lost, or one too small for a move while a key flies.
    if (solved.status != SolveStatus::Solved) continue;
    // The model's board was built from the file in designs/, while the game gets the file of the
    // same name directly under the fixture folder. The two must describe the same board, or the
    // solver's moves would not fit what the game loads.
    std::filesystem::copy_file(boards / data::LevelDesignFileName(level),
                               root / "levels" / data::LevelDesignFileName(level),
                               std::filesystem::copy_options::overwrite_existing);
    std::string text = SolutionText(solved.moves);
    std::ofstream(root / "levels/solutions" / data::LevelDesignFileName(level)) << text;

    auto data = root / ("data" + std::to_string(level));
    std::filesystem::create_directories(data);
    auto host = app::GameHost::Create(
        {.dataFolder = data, .headless = true, .startLevel = level, .levelsFolder = root / "levels"});
    if (!host && host.Message().find("OpenGL") != std::string::npos) GTEST_SKIP() << "no headless OpenGL ES here";
    ASSERT_TRUE(host) << host.Message();
    drive::GameDriver driver(*host.Value());
    auto state = ReachLevel(driver);
    ASSERT_EQ(state["context"], "level") << state.dump();
    ASSERT_EQ(state["layout"], level);
    auto won = json::parse(driver.Execute("solve"));
    EXPECT_EQ(won["result"], "Won") << won.dump() << "\n" << text;
    driver.EndOfInput();
    ++played;
  }
  // The range holds 18 boards, so at most 6 may be passed over as not solved. Without this bound a
  // solver that solved nothing would skip every board and still pass.
  EXPECT_GE(played, 12);
}

}  // namespace
}  // namespace levels
