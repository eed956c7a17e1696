// The solver, the greedy check and the room-making moves on small boards with known answers, and the solver on
// full-size boards made the way a generator makes them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "board/box/BlockShapes.h"
#include "model/BoardModel.h"
#include "model/PreparedBoard.h"
#include "model/Solver.h"

namespace levels {
namespace {

using data::BlockType;

ModelBox SolverBox(Cell at, int color) {
  ModelBox box;
  box.cells = {at};
  box.color = color;
  return box;
}

ModelGate SolverGate(Side side, Cell cell, std::vector<int> cups) {
  ModelGate gate;
  gate.side = side;
  gate.cells = {cell};
  gate.cups = std::move(cups);
  return gate;
}

// A corridor one cell wide: the gate at its bottom end wants the far box first, so the near one must step aside
// into the side pocket.
Board Corridor() {
  Board board;
  board.width = 4;  // playable columns 1 and 2
  board.height = 6;
  board.blocked = {{2, 1}, {2, 2}, {2, 4}};
  board.gates.push_back(SolverGate(Side::Down, {1, 0}, {1, 0}));
  board.boxes.push_back(SolverBox({1, 2}, 0));
  board.boxes.push_back(SolverBox({1, 4}, 1));
  return board;
}

TEST(ModelSolver, ABoxInTheWayIsMovedAsideFirst) {
  Board board = Corridor();
  ASSERT_TRUE(Check(board)) << Check(board).Message();
  SolveResult result = Solve(board);
  ASSERT_EQ(result.status, SolveStatus::Solved) << result.reason;
  EXPECT_EQ(PlayAll(board, result.moves).outcome, Outcome::Won);
  EXPECT_EQ(result.moves.size(), 3u);
  EXPECT_EQ(MakeRoomMoves(board, result.moves), std::vector<int>{0});
  // The greedy player finds no box it can feed at once, and so never wins it; no order of feeding moves does.
  EXPECT_FALSE(GreedyWins(board));
  EXPECT_FALSE(FeedingAloneWins(board));
}

TEST(ModelSolver, AnOpenBoardFallsToTheGreedyPlayer) {
  Board board;
  board.width = 6;
  board.height = 6;
  board.gates.push_back(SolverGate(Side::Down, {1, 0}, {0, 1}));
  board.boxes.push_back(SolverBox({3, 3}, 0));
  board.boxes.push_back(SolverBox({4, 4}, 1));
  EXPECT_TRUE(GreedyWins(board));
  EXPECT_TRUE(FeedingAloneWins(board));
  SolveResult result = Solve(board);
  ASSERT_EQ(result.status, SolveStatus::Solved) << result.reason;
  EXPECT_TRUE(MakeRoomMoves(board, result.moves).empty());
}

TEST(ModelSolver, ABoardWithoutAWayIsProvenUnsolvableAndAShortSearchGivesUp) {
  // The blue cup is in front, and the blue box is walled in.
  Board walled = Corridor();
  walled.blocked.push_back({1, 3});
  SolveResult result = Solve(walled);
  EXPECT_EQ(result.status, SolveStatus::Unsolvable) << result.reason;
  EXPECT_TRUE(result.moves.empty());
  SolveResult limited = Solve(Corridor(), {.maxStates = 1});
  EXPECT_EQ(limited.status, SolveStatus::LimitReached) << limited.reason;
  // A board that is not whole is refused with its reason.
  Board broken = Corridor();
  broken.boxes[1].cells = {{1, 2}};
  SolveResult refused = Solve(broken);
  EXPECT_EQ(refused.status, SolveStatus::Unsolvable);
  EXPECT_NE(refused.reason.find("overlaps"), std::string::npos) << refused.reason;
}

// A small deterministic sequence for the generated boards.
struct Sequence {
  uint32_t state;
  uint32_t Next(uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % bound;
  }
};

std::vector<Cell> Rotated(BlockType type, Cell at, int turns) {
  const board::BlockShape& shape = board::GetBlockShape(type);
  std::vector<Cell> cells;
  for (engine::IVec2 c : shape.cells) {
    Cell p{c.x, c.y};
    for (int t = 0; t < turns; ++t) p = {-p.y, p.x};
    cells.push_back(at + p);
  }
  return cells;
}

// A board of 8 x 10 playable cells with `count` boxes, built the way a generator would: boxes set down at random,
// then taken one by one to a gate they can reach, each box's cups appended to that gate's queue. The order they
// were taken in is a solution.
Board Generated(uint32_t seed, int count, std::vector<Move>& solution) {
  Sequence random{seed};
  Board board;
  board.width = 10;
  board.height = 12;
  board.gates.push_back(SolverGate(Side::Down, {2, 0}, {}));
  board.gates.push_back(SolverGate(Side::Down, {7, 0}, {}));
  board.gates.push_back(SolverGate(Side::Top, {4, 11}, {}));
  board.gates.push_back(SolverGate(Side::Left, {0, 6}, {}));
  board.gates.push_back(SolverGate(Side::Right, {9, 4}, {}));
  const BlockType shapes[] = {BlockType::One, BlockType::Two, BlockType::Two, BlockType::Three, BlockType::ShortL};
  std::vector<uint8_t> taken(size_t(board.width * board.height), 0);
  for (int tries = 0; tries < 2000 && int(board.boxes.size()) < count; ++tries) {
    ModelBox box;
    box.shape = shapes[random.Next(5)];
    box.cells = Rotated(box.shape, {int(random.Next(8)) + 1, int(random.Next(10)) + 1}, int(random.Next(4)));
    box.segmentSplit = board::GetBlockShape(box.shape).segmentSplit;
    box.color = int(random.Next(6));
    bool free = true;
    for (Cell c : box.cells)
      free = free && c.x >= 1 && c.y >= 1 && c.x <= 8 && c.y <= 10 && !taken[size_t(c.y * board.width + c.x)];
    if (!free) continue;
    for (Cell c : box.cells) taken[size_t(c.y * board.width + c.x)] = 1;
    board.boxes.push_back(std::move(box));
  }
  std::vector<bool> done(board.boxes.size(), false);
  for (size_t step = 0; step < board.boxes.size(); ++step) {
    bool placed = false;
    size_t first = random.Next(uint32_t(board.boxes.size()));
    for (size_t k = 0; k < board.boxes.size() && !placed; ++k) {
      int b = int((first + k) % board.boxes.size());
      if (done[size_t(b)]) continue;
      for (int gate = 0; gate < int(board.gates.size()) && !placed; ++gate) {
        Board trial = board;
        trial.gates[size_t(gate)].cups.insert(trial.gates[size_t(gate)].cups.end(), board.boxes[size_t(b)].cells.size(),
                                              board.boxes[size_t(b)].color);
        Game game(trial);
        for (const Move& move : solution) game.Apply(move);
        for (const Reach& reach : FindReach(game, b)) {
          if (!reach.feeds) continue;
          Game next = game;
          MoveReport report = next.Apply(reach.move);
          if (report.boxesCleared != 1 || (report.outcome != Outcome::Played && report.outcome != Outcome::Won))
            continue;
          board = trial;
          solution.push_back(reach.move);
          done[size_t(b)] = true;
          placed = true;
          break;
        }
      }
    }
    if (!placed) break;
  }
  // Boxes no gate could be given stay out of the layout's way by leaving it.
  Board kept = board;
  kept.boxes.clear();
  std::vector<int> index(board.boxes.size(), -1);
  for (size_t b = 0; b < board.boxes.size(); ++b)
    if (done[b]) {
      index[b] = int(kept.boxes.size());
      kept.boxes.push_back(board.boxes[b]);
    }
  for (Move& move : solution) move.box = index[size_t(move.box)];
  return kept;
}

TEST(ModelSolver, GeneratedBoardsOfTwentyFiveBoxesAreSolved) {
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::vector<Move> made;
    Board board = Generated(seed, 25, made);
    ASSERT_TRUE(Check(board)) << Check(board).Message();
    ASSERT_GE(board.boxes.size(), 20u);
    ASSERT_EQ(PlayAll(board, made).outcome, Outcome::Won);
    auto start = std::chrono::steady_clock::now();
    SolveResult result = Solve(board);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seed %u: %zu boxes, %s, %.3f s\n", seed, board.boxes.size(), result.reason.c_str(), seconds);
    ASSERT_EQ(result.status, SolveStatus::Solved) << result.reason;
    EXPECT_EQ(PlayAll(board, result.moves).outcome, Outcome::Won);
    // A box the search feeds only in part must come back: a little longer than the order the board was made in.
    EXPECT_LE(result.moves.size(), made.size() * 6 / 5);
  }
}

TEST(ModelSolver, GreedyExitsInAnyOrderFindTheOrderAFirstPickMisses) {
  // The bottom gate closes at every clear and box 1's move bomb allows one other clear: box 1 must go first, and
  // the first greedy pick (box 0) strands it.
  Board board;
  board.width = 6;
  board.height = 6;
  board.gates.push_back(SolverGate(Side::Left, {0, 4}, {0}));
  board.gates.push_back(SolverGate(Side::Down, {1, 0}, {1}));
  board.gates[1].closing = true;
  board.gates.push_back(SolverGate(Side::Right, {5, 1}, {2}));
  board.boxes.push_back(SolverBox({2, 4}, 0));
  board.boxes.push_back(SolverBox({1, 2}, 1));
  board.boxes[1].moveBomb = 2;
  board.boxes.push_back(SolverBox({4, 3}, 2));
  ASSERT_TRUE(Check(board)) << Check(board).Message();
  EXPECT_FALSE(GreedyWins(board));
  EXPECT_TRUE(GreedyWinsInAnyOrder(board));
  // A greedy player waits for the screws to come out.
  Board screwed = board;
  screwed.gates[1].closing = false;
  screwed.boxes[1].moveBomb = 0;
  screwed.boxes[0].screwdriver = 4;
  screwed.boxes[1].screws = {4};
  screwed.boxes.pop_back();
  screwed.gates.pop_back();
  EXPECT_FALSE(GreedyWins(screwed));
  EXPECT_TRUE(GreedyWinsInAnyOrder(screwed));
  // With the gate closed at the start, the clear that opens it sets the bomb off: no order wins.
  board.boxes[1].moveBomb = 1;
  board.gates[1].closedAtStart = true;
  EXPECT_FALSE(GreedyWinsInAnyOrder(board));
}

}  // namespace
}  // namespace levels
