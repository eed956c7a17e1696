// Merging obstacle cells into runs, and the wall that follows its cells.
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr uint8_t All = Shape2D::AllCorners;
constexpr uint8_t BL = Shape2D::BottomLeft, BR = Shape2D::BottomRight, TR = Shape2D::TopRight, TL = Shape2D::TopLeft;

TEST(CellRuns, MergeIntoMaximalRowsAndColumnsWithOuterCornersCut) {
  struct Case {
    const char* name;
    std::vector<IVec2> cells;
    std::vector<CellRun> runs;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one cell, listed twice", {{3, 4}, {3, 4}}, {{{3, 4}, {3, 4}, All}}},
      {"a row in any order", {{2, 0}, {0, 0}, {1, 0}}, {{{0, 0}, {2, 0}, All}}},
      {"a column", {{1, 1}, {1, 2}}, {{{1, 1}, {1, 2}, All}}},
      {"an L: the corner cell is in both runs, its inner corners stay square",
       {{0, 0}, {1, 0}, {0, 1}},
       {{{0, 0}, {1, 0}, BL | BR | TR}, {{0, 0}, {0, 1}, BL | TL | TR}}},
      {"a stub under a wall keeps its top square",
       {{0, 0}, {1, 0}, {2, 0}, {1, -1}},
       {{{0, 0}, {2, 0}, All}, {{1, -1}, {1, 0}, BL | BR}}},
      {"two apart in a row, and a diagonal pair",
       {{0, 0}, {2, 0}, {5, 5}, {6, 6}},
       {{{0, 0}, {0, 0}, All}, {{2, 0}, {2, 0}, All}, {{5, 5}, {5, 5}, All}, {{6, 6}, {6, 6}, All}}},
      {"a square of four",
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
       {{{0, 0}, {1, 0}, BL | BR}, {{0, 1}, {1, 1}, TL | TR}, {{0, 0}, {0, 1}, BL | TL}, {{1, 0}, {1, 1}, BR | TR}}},
  };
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
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), &wall);
  EXPECT_EQ(physics.OverlapPointFirst({10, 0.99f}), nullptr) << "pulled in from the cell's edge";
  EXPECT_EQ(wall.FixtureCount(), 1);

  const IVec2 gap[] = {{2, 0}, {0, 0}};
  wall.SetCells(gap);
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), nullptr);
  EXPECT_EQ(wall.FixtureCount(), 2);
  const IVec2 same[] = {{0, 0}, {2, 0}, {0, 0}};
  wall.SetCells(same);
  EXPECT_EQ(wall.Runs().size(), 2u);

  wall.SetCellSize(1);
  EXPECT_EQ(physics.OverlapPointFirst({12, 0}), &wall);
  EXPECT_EQ(physics.OverlapPointFirst({14, 0}), nullptr);
}

}  // namespace
}  // namespace engine::testing
