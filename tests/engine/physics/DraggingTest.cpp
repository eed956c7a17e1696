// A box dragged at full speed against merged obstacles: it slides along walls without catching at the seams,
// never passes through them, and enters a corridor exactly one cell wide.
#include <fmt/ranges.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

// The dragged shapes: an L of four cells in its four turns, a pair and an S.
std::vector<std::vector<IVec2>> Shapes() {
  std::vector<std::vector<IVec2>> shapes;
  std::vector<IVec2> l = {{0, 0}, {0, 1}, {0, 2}, {1, 0}};
  for (int turn = 0; turn < 4; ++turn) {
    shapes.push_back(l);
    for (IVec2& c : l) c = {-c.y, c.x};
  }
  shapes.push_back({{0, 0}, {1, 0}});
  shapes.push_back({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
  return shapes;
}

// The scenes are written along a wall (a) and away from it (n); a wall is a row (a, n) = (x, y) or a column
// (a, n) = (y, x).
struct Frame {
  bool column;
  IVec2 Cell(int a, int n) const { return column ? IVec2(n, a) : IVec2(a, n); }
  Vec2 Point(float a, float n) const { return column ? Vec2(n, a) : Vec2(a, n); }
  float Along(Vec2 p) const { return column ? p.y : p.x; }
  float Away(Vec2 p) const { return column ? p.x : p.y; }
};

// A wall of 30 cells with stubs of several depths and a thick part behind it, whose runs cross the wall's own:
// the places where a slide could catch.
std::vector<IVec2> Wall(const Frame& frame) {
  std::vector<IVec2> cells;
  for (int a = 0; a < 30; ++a) cells.push_back(frame.Cell(a, 0));
  for (int a = 3; a < 27; a += 2)
    for (int n = -1; n >= -(a % 3) - 1; --n) cells.push_back(frame.Cell(a, n));
  for (int a = 10; a < 16; ++a) cells.push_back(frame.Cell(a, -1));
  return cells;
}

// The height of the body's pivot when its lowest cell rests one cell above the wall row.
float RestingAway(const Frame& frame, std::span<const IVec2> cells) {
  float lowest = 1e9f;
  for (IVec2 c : cells) lowest = std::min(lowest, frame.Away(Vec2(c)));
  return (1 - lowest) * CellSize;
}

class Dragging : public PhysicsFixture {};

TEST_F(Dragging, SlidesAlongMergedWallsWithoutSnaggingOrTunnelling) {
  // Each slide presses the box into the wall at its own angle from its own start; a catch at a seam leaves it
  // short of its target, a pass through the wall leaves it low.
  Random random(5);
  std::vector<std::vector<IVec2>> shapes = Shapes();
  int slides = 0;
  std::vector<std::string> failures;
  for (bool column : {false, true}) {
    Frame frame{column};
    CellCollider2D& wall = MakeWall(Wall(frame));
    for (int i = 0; i < 300; ++i) {
      std::vector<IVec2> cells;
      for (IVec2 c : shapes[size_t(i) % shapes.size()]) cells.push_back(frame.Cell(c.x, c.y));
      float resting = RestingAway(frame, cells);
      float start = 22 + random.Range(0.0f, 6.0f);
      float direction = (i / 6) % 2 ? 1.0f : -1.0f;
      float press = random.Range(0.1f, 8.0f);
      float length = random.Range(4.0f, 14.0f);
      Rigidbody2D& box = MakeBox(cells, frame.Point(start, resting));
      Vec2 target = frame.Point(start + direction * length, resting - press);
      float lowest = resting;
      for (int step = 0; step < 120; ++step) {
        box.MovePosition(target);
        Frames(1);
        lowest = std::min(lowest, frame.Away(box.Position()));
      }
      ++slides;
      float along = frame.Along(box.Position());
      if (std::fabs(along - frame.Along(target)) > 0.05f || lowest < resting - 0.1f)
        failures.push_back(
            fmt::format("column {} shape {} start {} direction {} press {}: along {} of {}, lowest {} of {}", column,
                        i % 6, start, direction, press, along, frame.Along(target), lowest, resting));
      Destroy(box.gameObject());
      Frames(1);
    }
    Destroy(wall.gameObject());
    Frames(1);
  }
  EXPECT_EQ(slides, 600);
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << slides << " slides failed:\n"
                                << fmt::format("{}", fmt::join(failures, "\n"));
}

TEST_F(Dragging, StopsAtFullSpeedAgainstWallsAndRestingBoxes) {
  std::vector<IVec2> wall;
  wall.reserve(12);
  for (int x = 0; x < 12; ++x) wall.push_back({x, 0});
  MakeWall(wall);
  // A resting box is kinematic: it stops a dragged box as a wall does.
  const IVec2 single[] = {{0, 0}};
  Rigidbody2D& resting = MakeBox(single, {30, 2});
  resting.SetType(BodyType2D::Kinematic);
  std::vector<IVec2> shape = Shapes()[1];
  for (float x : {3.0f, 7.1f, 10.9f, 15.5f, 30.0f}) {
    float restingHeight = x > 25 ? 4 : 2;  // the L's bottom row on the wall, or on the resting box
    Rigidbody2D& box = MakeBox(shape, {x, 20});
    float lowest = 20;
    for (int i = 0; i < 60; ++i) {
      box.MovePosition({x + 0.4f, -40});
      Frames(1);
      lowest = std::min(lowest, box.Position().y);
    }
    EXPECT_GT(lowest, restingHeight - 0.1f) << "from x " << x;
    EXPECT_NEAR(box.Position().y, restingHeight, 0.1f) << "from x " << x;
    Destroy(box.gameObject());
    Frames(1);
  }
  EXPECT_EQ(resting.Position(), Vec2(30, 2));
}

TEST_F(Dragging, EntersACorridorOneCellWide) {
  // A wall along y = 0 with a gap at x = 5, continued downwards on both sides of the gap.
  std::vector<IVec2> wall;
  for (int x = 0; x <= 10; ++x)
    if (x != 5) wall.push_back({x, 0});
  for (int y = -4; y < 0; ++y) wall.insert(wall.end(), {IVec2(4, y), IVec2(6, y)});
  MakeWall(wall);
  // The L's arm hangs down two cells under its foot; it goes in until the foot lands on the wall.
  const IVec2 shape[] = {{0, 0}, {1, 0}, {0, -1}, {0, -2}};
  for (float start : {-0.4f, -0.15f, 0.0f, 0.2f, 0.4f})
    for (float aim : {-0.4f, 0.0f, 0.4f}) {
      Rigidbody2D& box = MakeBox(shape, {10 + start, 14});
      for (int i = 0; i < 60; ++i) {
        box.MovePosition({10 + aim, -30});
        Frames(1);
      }
      EXPECT_NEAR(box.Position().y, 2, 0.1f) << "start " << start << " aim " << aim;
      EXPECT_NEAR(box.Position().x, 10, 0.1f) << "start " << start << " aim " << aim;
      Destroy(box.gameObject());
      Frames(1);
    }
}

}  // namespace
}  // namespace engine::testing
