// Merging obstacle cells into runs, and the wall that follows its cells.
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

// The sign says which way the crossing run leaves the shared corner along its own axis: in the
// upside-down L the column goes from (1, 1) down to y = 0, so the row's last end is Down.
constexpr CellRunEnd Open = CellRunEnd::Open, Inside = CellRunEnd::Inside, Up = CellRunEnd::TurnsPositive,
                     Down = CellRunEnd::TurnsNegative;

TEST(CellRuns, MergeIntoMaximalRowsAndColumnsAndSayHowTheyMeet) {
  struct Case {
    const char* name;
    std::vector<IVec2> cells;
    // The order is compared too: rows come before columns, and a lone cell gives one run, not a
    // row and a column.
    std::vector<CellRun> runs;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one cell, listed twice", {{3, 4}, {3, 4}}, {{{3, 4}, {3, 4}}}},
      {"a row in any order", {{2, 0}, {0, 0}, {1, 0}}, {{{0, 0}, {2, 0}}}},
      {"a column", {{1, 1}, {1, 2}}, {{{1, 1}, {1, 2}}}},
      {"an L: both runs turn the corner",
       {{0, 0}, {1, 0}, {0, 1}},
       {{{0, 0}, {1, 0}, Up, Open}, {{0, 0}, {0, 1}, Up, Open}}},
      {"an upside-down L", {{0, 1}, {1, 1}, {1, 0}}, {{{0, 1}, {1, 1}, Open, Down}, {{1, 0}, {1, 1}, Open, Down}}},
      {"a stub under a wall ends inside it",
       {{0, 0}, {1, 0}, {2, 0}, {1, -1}},
       {{{0, 0}, {2, 0}}, {{1, -1}, {1, 0}, Open, Inside}}},
      {"a cross: nothing ends where they meet",
       {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}},
       {{{0, 1}, {2, 1}}, {{1, 0}, {1, 2}}}},
      {"two apart in a row, and a diagonal pair",
       {{0, 0}, {2, 0}, {5, 5}, {6, 6}},
       {{{0, 0}, {0, 0}}, {{2, 0}, {2, 0}}, {{5, 5}, {5, 5}}, {{6, 6}, {6, 6}}}},
      {"a square of four",
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
       {{{0, 0}, {1, 0}, Up, Up},
        {{0, 1}, {1, 1}, Down, Down},
        {{0, 0}, {0, 1}, Up, Up},
        {{1, 0}, {1, 1}, Down, Down}}},
  };
  // Shared by all the cases, so each call has to replace what the previous one left here.
  std::vector<CellRun> runs;
  for (const Case& c : cases) {
    MergeCellRuns(c.cells, runs);
    EXPECT_EQ(runs, c.runs) << c.name;
  }
}

class CellWall : public PhysicsFixture {};

TEST_F(CellWall, FollowsItsCellsAndScale) {
  const IVec2 cells[] = {{0, 0}, {1, 0}, {2, 0}};
  CellCollider2D& wall = MakeWall(cells);
  wall.transform().SetPosition({10, 0, 0});
  // With cells 2 wide, cell (1, 0) is centred on 10 + 1 * 2 = 12.
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), &wall);
  EXPECT_EQ(physics.OverlapPointFirst({10, 0.99f}), nullptr) << "pulled in from the cell's edge";
  EXPECT_EQ(wall.FixtureCount(), 1);

  const IVec2 gap[] = {{2, 0}, {0, 0}};
  // Without its middle cell the row falls into two runs, each with a fixture of its own.
  wall.SetCells(gap);
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), nullptr);
  EXPECT_EQ(wall.FixtureCount(), 2);
  const IVec2 same[] = {{0, 0}, {2, 0}, {0, 0}};
  // The same two cells, reordered and with one repeated, must still give two runs.
  wall.SetCells(same);
  EXPECT_EQ(wall.Runs().size(), 2u);

  // At width 1 cell (2, 0) is centred on 10 + 2 * 1 = 12 instead of 14.
  wall.SetCellSize(1);
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), &wall);
  EXPECT_EQ(physics.OverlapPointFirst({14, 0}), nullptr);
}

}  // namespace
}  // namespace engine::testing
