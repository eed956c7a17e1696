// The model on the ten shipped layouts: their stored solutions win it, and the solver finds its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Solution.h"
#include "model/BoardModel.h"
#include "model/Solver.h"

namespace levels {
namespace {

// A file that cannot be opened gives an empty string, not an error, so the callers check the
// result of the parse.
std::string ReadShippedText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The checks are EXPECT because ASSERT returns without a value and so works only in functions that
// return void.
Board ShippedBoard(int layout) {
  auto path = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tools/levels/designs" / data::LevelDesignFileName(layout);
  auto design = data::ParseLevelDesign(ReadShippedText(path));
  EXPECT_TRUE(design) << design.Message();
  auto board = BoardFromDesign(design.Value());
  EXPECT_TRUE(board) << board.Message();
  return board.Value();
}

std::vector<Move> StoredSolution(int layout) {
  auto path = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets" / drive::SolutionAssetPath(layout);
  auto solution = drive::ParseSolution(ReadShippedText(path));
  EXPECT_TRUE(solution) << solution.Message();
  return FromSolution(solution.Value());
}

TEST(ModelShippedLevels, EachStoredSolutionWinsTheModelBoard) {
  for (int layout = 1; layout <= 10; ++layout) {
    SCOPED_TRACE(layout);
    Board board = ShippedBoard(layout);
    ASSERT_TRUE(Check(board)) << Check(board).Message();
    Game game(board);
    std::vector<Move> moves = StoredSolution(layout);
    // Moves are applied one at a time so that a failure names its move. Only the last may win: of
    // three moves, the first two must give Played and the third Won, so a solution with moves left
    // over after the win fails.
    for (size_t i = 0; i < moves.size(); ++i) {
      MoveReport report = game.Apply(moves[i]);
      Outcome expected = i + 1 == moves.size() ? Outcome::Won : Outcome::Played;
      ASSERT_EQ(report.outcome, expected) << "move " << i + 1 << ": " << report.reason;
    }
  }
}

TEST(ModelShippedLevels, TheSolverWinsEachLayoutWithAShortSolution) {
  for (int layout = 1; layout <= 10; ++layout) {
    SCOPED_TRACE(layout);
    Board board = ShippedBoard(layout);
    SolveResult result = Solve(board);
    ASSERT_EQ(result.status, SolveStatus::Solved) << result.reason;
    EXPECT_EQ(PlayAll(board, result.moves).outcome, Outcome::Won);
    // No longer than the hand-made solution by more than a couple of moves.
    EXPECT_LE(result.moves.size(), StoredSolution(layout).size() + 2) << result.reason;
    // The room-making moves are those that take no cup.
    std::vector<int> room = MakeRoomMoves(board, result.moves);
    // A fresh game replays the moves to count the cups each one takes. The check holds both ways:
    // with three moves and a list of {0}, move 1 must take no cup, and moves 2 and 3 must each
    // take at least one. The list counts from zero, the message from one.
    Game game(board);
    for (size_t i = 0; i < result.moves.size(); ++i) {
      MoveReport report = game.Apply(result.moves[i]);
      bool listed = std::find(room.begin(), room.end(), int(i)) != room.end();
      EXPECT_EQ(listed, report.cupsTaken == 0) << "move " << i + 1;
    }
  }
}

}  // namespace
}  // namespace levels
