#include "board/grid/BorderLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace board {
namespace {

using engine::IVec2;
using Kind = BorderCornerKind;

std::vector<BorderPiece> Straights(const std::vector<BorderPiece>& pieces) {
  std::vector<BorderPiece> out;
  std::ranges::copy_if(pieces, std::back_inserter(out), [](const BorderPiece& p) { return p.kind == Kind::Straight; });
  return out;
}

TEST(BorderLayoutTest, AnOpenBoardHasFourOuterCornersJoinedByRunsOfItsEdges) {
  std::vector<BorderPiece> pieces = PlanBorder(3, 2, {});
  std::vector<BorderPiece> expected{
      {Kind::Outer, {-1, -1}, 1, -90}, {Kind::Straight, {-1, 0}, 2, -90},  // runs up the left edge
      {Kind::Outer, {5, -1}, 1, 0},    {Kind::Straight, {4, -1}, 4, 0},    // runs left along the bottom
      {Kind::Outer, {-1, 3}, 1, 180},  {Kind::Straight, {0, 3}, 4, 180},   // runs right along the top
      {Kind::Outer, {5, 3}, 1, 90},    {Kind::Straight, {5, 2}, 2, 90},    // runs down the right edge
  };
  EXPECT_EQ(pieces, expected);
}

TEST(BorderLayoutTest, ABlockedCornerCellMovesTheCornerInwards) {
  std::vector<IVec2> blocked{{0, 0}};
  std::vector<IVec2> corners = CalculateBorderCorners(3, 3, blocked);
  EXPECT_EQ(corners, (std::vector<IVec2>{{5, -1}, {-1, 5}, {5, 5}, {-1, 1}, {1, 1}, {1, -1}}));
  EXPECT_EQ(CheckTypeCorner({1, 1}, 3, 3, blocked), (BorderCornerType{Kind::Inner, -90}));
  EXPECT_EQ(CheckTypeCorner({1, -1}, 3, 3, blocked), (BorderCornerType{Kind::Outer, -90}));
  EXPECT_EQ(CheckTypeCorner({-1, 1}, 3, 3, blocked), (BorderCornerType{Kind::Outer, -90}));
  // Corners two lattice units apart get no straight piece between them.
  EXPECT_EQ(FindNextCorner({Kind::Outer, -90}, {1, -1}, corners, 3, 3), (BorderRun{{0, 1}, 0}));
}

TEST(BorderLayoutTest, CellsTouchingOnlyDiagonallyKeepTheirPointWithTwoInnerCorners) {
  std::vector<IVec2> blocked{{1, 1}, {2, 2}};
  std::vector<IVec2> corners = CalculateBorderCorners(4, 4, blocked);
  EXPECT_EQ(std::ranges::count(corners, IVec2{3, 3}), 1);
  EXPECT_EQ(CheckTypeCorner({3, 3}, 4, 4, blocked), (BorderCornerType{Kind::Inner, 270}));
  std::vector<BorderPiece> pieces = PlanBorder(4, 4, blocked);
  EXPECT_EQ(std::ranges::count_if(pieces, [](const BorderPiece& p) { return p.latticePoint == IVec2{3, 3}; }), 2);
  EXPECT_TRUE(
      std::ranges::any_of(pieces, [](const BorderPiece& p) { return p.latticePoint == IVec2{3, 3} && p.angle == 90; }));
}

// Blocked cells listed twice or lying off the board change nothing and the walk always ends.
TEST(BorderLayoutTest, DuplicatedAndOffBoardBlockedCellsLeaveTheOutlineAsItIs) {
  std::vector<IVec2> once{{1, 0}};
  std::vector<BorderPiece> expected = PlanBorder(4, 3, once);
  struct Case {
    const char* name;
    std::vector<IVec2> blocked;
  };
  const Case cases[] = {
      {"twice", {{1, 0}, {1, 0}}},
      {"three times", {{1, 0}, {1, 0}, {1, 0}}},
      {"off the board", {{1, 0}, {-3, 1}, {7, 9}, {4, 0}}},
      {"off the board, next to the edge", {{1, 0}, {1, -1}, {-1, -1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlanBorder(4, 3, c.blocked), expected) << c.name;
  // The raw walk itself is bounded when a corner has no partner on the board.
  std::vector<IVec2> lonely{{-1, -1}};
  EXPECT_EQ(FindNextCorner({Kind::Outer, 180}, {-1, -1}, lonely, 4, 3), (BorderRun{{1, 0}, 0}));
}

TEST(BorderLayoutTest, EveryEdgeOfAnOutlineIsCoveredOnce) {
  // An L-shaped notch and an island: the covered length of each piece adds up to the outline's length.
  std::vector<IVec2> blocked{{0, 3}, {1, 3}, {0, 2}, {2, 1}};
  std::vector<BorderPiece> pieces = PlanBorder(4, 4, blocked);
  float covered = 0;
  for (const BorderPiece& p : pieces) covered += p.kind == Kind::Straight ? p.scaleX : 2.0f;
  // Outline: outer square 4 x 4 cells minus the notch, plus the island's 4 edges; in lattice units.
  float outer = 2.0f * (8 + 8);  // the notch keeps the perimeter of the square
  float island = 4 * 2.0f;
  EXPECT_EQ(covered, outer + island);
  EXPECT_TRUE(std::ranges::all_of(Straights(pieces), [](const BorderPiece& p) { return p.scaleX > 0; }));
}

TEST(BorderLayoutTest, AdTileModulesFollowTheClosedSides) {
  struct Case {
    IVec2 cell;
    std::vector<IVec2> group;
    std::vector<IVec2> blocked;
    AdTileModule expected;
  };
  const Case cases[] = {
      {{2, 2}, {{2, 2}}, {}, {0, 0}},                // free on all four sides
      {{1, 0}, {{1, 0}, {2, 0}}, {}, {3, -90}},      // bottom edge, group to the right
      {{2, 0}, {{1, 0}, {2, 0}}, {}, {3, 180}},      // bottom edge, group to the left
      {{2, 2}, {{2, 2}}, {{1, 2}}, {1, 90}},         // a blocked cell closes its side
      {{0, 0}, {{0, 0}}, {{1, 0}}, {4, -90}},        // left, right and down closed
      {{0, 0}, {{0, 0}}, {{1, 0}, {0, 1}}, {5, 0}},  // boxed in
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseAdTileModule(c.cell, c.group, 5, 5, c.blocked), c.expected) << c.cell.x << "," << c.cell.y;
}

}  // namespace
}  // namespace board
