/*
 * Checks the shuffler that moves boxes about an occupancy grid using a seeded random generator.
 * Each test builds boxes, marks their cells on a grid, runs Shuffle, and then compares the
 * returned moves with the shuffler's own boxes, grid and log. The boxes and the grid must agree
 * before the shuffle starts, which is why the grid is normally derived from the boxes. Rules that
 * must hold for every draw are tried over a range of seeds.
 */
#include "data/level/BoardShuffler.h"

#include <gtest/gtest.h>

#include <set>

namespace data {
namespace {

// The grid is indexed [x][y]: the outer vector has one entry per column, and each column holds
// height cells that start out free.
OccupancyGrid EmptyGrid(int width, int height) {
  return OccupancyGrid(size_t(width), std::vector<bool>(size_t(height)));
}

// Marks the boxes' cells on an empty grid.
OccupancyGrid GridWith(int width, int height, const std::vector<ShuffleBlockModel>& blocks) {
  OccupancyGrid grid = EmptyGrid(width, height);
  for (const auto& block : blocks)
    for (GridCell cell : block.gridCoordinates) grid[size_t(cell.x)][size_t(cell.y)] = true;
  return grid;
}

ShuffleBlockModel ShuffleBox(uint32_t uid, DirectionType movement, std::vector<GridCell> cells) {
  return {uid, BlockType::One, movement, std::move(cells), 0};
}

// Every cell is held by one box at most, and the grid marks exactly the boxes' cells (plus `fixed`).
void ExpectConsistent(const BoardShuffler& shuffler, const std::set<GridCell>& fixed = {}) {
  // Starting from the fixed cells means a box that lands on a blockade fails the insert, just like
  // two boxes on one cell.
  std::set<GridCell> held = fixed;
  for (const auto& block : shuffler.Blocks())
    for (GridCell cell : block.gridCoordinates) EXPECT_TRUE(held.insert(cell).second) << "claimed twice";
  // Comparing every cell catches both kinds of slip: an old cell left marked after a move, and a
  // new cell never marked.
  const auto& grid = shuffler.Grid();
  for (int x = 0; x < int(grid.size()); ++x)
    for (int y = 0; y < int(grid[size_t(x)].size()); ++y)
      EXPECT_EQ(grid[size_t(x)][size_t(y)], held.count({x, y}) == 1) << x << "," << y;
}

TEST(DataBoardShuffler, ManyPassesNeverLeaveACellClaimedTwice) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::vector<ShuffleBlockModel> blocks = {
        ShuffleBox(1, DirectionType::Free, {{0, 0}, {1, 0}}),
        ShuffleBox(2, DirectionType::Vertical, {{3, 0}, {3, 1}, {3, 2}}),
        ShuffleBox(3, DirectionType::Horizontal, {{5, 5}}),
        ShuffleBox(4, DirectionType::Free, {{2, 4}, {2, 5}, {3, 5}}),
        ShuffleBox(5, DirectionType::Free, {{6, 2}}),
    };
    OccupancyGrid grid = GridWith(7, 7, blocks);
    // No box owns this cell, so the shuffle must neither enter nor clear it; it is passed on as a
    // fixed cell below.
    grid[4][4] = true;  // a blockade
    engine::Random random(seed);
    BoardShuffler shuffler(30, 3, 3, grid, blocks, random);
    auto moved = shuffler.Shuffle();
    EXPECT_FALSE(moved.empty()) << seed;
    ExpectConsistent(shuffler, {{4, 4}});
    for (const auto& [uid, cells] : moved) {
      const auto& block = *std::find_if(shuffler.Blocks().begin(), shuffler.Blocks().end(),
                                        [&](const ShuffleBlockModel& b) { return b.uid == uid; });
      EXPECT_EQ(cells, block.gridCoordinates) << "the result holds each box's latest cells";
    }
  }
}

TEST(DataBoardShuffler, MovesKeepToTheBoxesAxes) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    std::vector<ShuffleBlockModel> blocks = {ShuffleBox(1, DirectionType::Vertical, {{2, 3}}),
                                             ShuffleBox(2, DirectionType::Horizontal, {{4, 1}})};
    engine::Random random(seed);
    BoardShuffler shuffler(10, 2, 2, GridWith(6, 6, blocks), blocks, random);
    auto moved = shuffler.Shuffle();
    // The result lists only boxes that moved. Without the count check, operator[] would insert an
    // empty cell list, and reading its first element would be invalid.
    if (moved.count(1)) EXPECT_EQ(moved[1][0].x, 2);
    if (moved.count(2)) EXPECT_EQ(moved[2][0].y, 1);
  }
}

TEST(DataBoardShuffler, LogsEachMoveWithItsCells) {
  // The only move there is: one row up; seeds that draw "down" move nothing.
  int movedRuns = 0;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    // The box fills the row y = 0 of a 2 by 2 grid, so a step down leaves the board and a step up
    // gives (0, 1) and (1, 1).
    std::vector<ShuffleBlockModel> blocks = {ShuffleBox(7, DirectionType::Vertical, {{0, 0}, {1, 0}})};
    engine::Random random(seed);
    BoardShuffler shuffler(1, 1, 1, GridWith(2, 2, blocks), blocks, random);
    auto moved = shuffler.Shuffle();
    if (moved.empty()) {
      EXPECT_TRUE(shuffler.MoveLog().empty());
      continue;
    }
    ++movedRuns;
    EXPECT_EQ(moved[7], (std::vector<GridCell>{{0, 1}, {1, 1}}));
    EXPECT_EQ(shuffler.MoveLog(), (std::vector<std::string>{"Block 7 moved to (0, 1), (1, 1)"}));
  }
  // Without this, the test would also pass if no seed ever moved the box.
  EXPECT_GT(movedRuns, 0);
}

TEST(DataBoardShuffler, BoxesThatCannotMoveStay) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<ShuffleBlockModel> blocks;
    int32_t shuffledBlocks, maxMoveDistance;
  };
  std::vector<Case> cases;
  // A grid with no free cell.
  std::vector<ShuffleBlockModel> full;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) full.push_back(ShuffleBox(uint32_t(x * 3 + y), DirectionType::Free, {{x, y}}));
  cases.push_back({"full grid", 3, 3, full, 9, 2});
  // One step would land a two-cell box on its own cell.
  cases.push_back({"own cells", 5, 1, {ShuffleBox(1, DirectionType::Horizontal, {{1, 0}, {2, 0}})}, 1, 1});
  // There is room to move here, but zero boxes are picked.
  cases.push_back({"no picks", 4, 4, {ShuffleBox(1, DirectionType::Free, {{1, 1}})}, 0, 2});
  cases.push_back({"no boxes", 4, 4, {}, 3, 2});
  // In the "own cells" case a step right turns (1, 0), (2, 0) into (2, 0), (3, 0). The box itself
  // still occupies (2, 0), so the move is refused, and a step left fails on (1, 0) in the same
  // way.
  for (const auto& c : cases) {
    engine::Random random(3);
    BoardShuffler shuffler(25, c.shuffledBlocks, c.maxMoveDistance, GridWith(c.width, c.height, c.blocks), c.blocks,
                           random);
    EXPECT_TRUE(shuffler.Shuffle().empty()) << c.name;
    EXPECT_TRUE(shuffler.MoveLog().empty()) << c.name;
    ExpectConsistent(shuffler);
  }
}

TEST(DataBoardShuffler, SameSeedSameShuffle) {
  std::vector<ShuffleBlockModel> blocks = {ShuffleBox(1, DirectionType::Free, {{0, 0}}),
                                           ShuffleBox(2, DirectionType::Free, {{4, 4}})};
  // Each run needs its own generator, since a shared one would have advanced during the first run
  // and would draw different moves in the second.
  auto run = [&](uint64_t seed) {
    engine::Random random(seed);
    BoardShuffler shuffler(8, 2, 3, GridWith(5, 5, blocks), blocks, random);
    return shuffler.Shuffle();
  };
  EXPECT_EQ(run(5), run(5));
}

}  // namespace
}  // namespace data
