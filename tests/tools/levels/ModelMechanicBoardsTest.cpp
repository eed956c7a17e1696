// The model on the small mechanic boards the real game is tested on: each board's stored solution wins the model,
// and the moves that lose a board in the game lose it in the model for the same reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Solution.h"
#include "model/BoardModel.h"
#include "model/Solver.h"

namespace levels {
namespace {

const std::filesystem::path Boards = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/fixtures/boards";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Board FixtureBoard(int level) {
  auto design = data::ParseLevelDesign(ReadText(Boards / "designs" / data::LevelDesignFileName(level)));
  EXPECT_TRUE(design) << design.Message();
  auto board = BoardFromDesign(design.Value());
  EXPECT_TRUE(board) << board.Message();
  return board.Value();
}

TEST(ModelMechanicBoards, EachStoredSolutionWinsTheModel) {
  int played = 0;
  for (int level = 21; level <= 38; ++level) {
    auto path = Boards / "solutions" / data::LevelDesignFileName(level);
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(level);
    auto solution = drive::ParseSolution(ReadText(path));
    ASSERT_TRUE(solution) << solution.Message();
    MoveReport report = PlayAll(FixtureBoard(level), FromSolution(solution.Value()));
    if (level == 24 || level == 25) {
      // These drag the locked box the moment its key (or screwdriver) box has left, while the key is still flying
      // into the lock: the game refuses that drag too, when the solution is played straight through.
      EXPECT_EQ(report.outcome, Outcome::Illegal);
      EXPECT_NE(report.reason.find("on its way"), std::string::npos) << report.reason;
      continue;
    }
    EXPECT_EQ(report.outcome, Outcome::Won) << report.reason;
    ++played;
  }
  EXPECT_GE(played, 13);
}

TEST(ModelMechanicBoards, TheMovesThatLoseInTheGameLoseTheModel) {
  struct Case {
    int level;
    std::vector<Move> moves;
    const char* reason;  // a word of the model's reason
  };
  const Case cases[] = {
      {27, {{1, {{3, 5}, {3, 1}}}}, "move bomb"},
      {28, {{1, {{3, 5}, {3, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}}, "lid"},
      {34, {{1, {{3, 5}, {3, 1}}}, {2, {{4, 5}, {4, 1}, {3, 1}}}}, "closed"},
      {38, {{0, {{4, 5}, {4, 2}, {2, 2}, {2, 1}}}}, "ever reach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MoveReport report = PlayAll(FixtureBoard(c.level), c.moves);
    EXPECT_EQ(report.outcome, Outcome::Lost) << report.reason;
    EXPECT_NE(report.reason.find(c.reason), std::string::npos) << report.reason;
  }
  // A board whose only way leads through tiles opened by an ad is no level the model can win.
  EXPECT_EQ(Solve(FixtureBoard(33)).status, SolveStatus::Unsolvable);
}

}  // namespace
}  // namespace levels
