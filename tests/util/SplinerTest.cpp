/*
 * Checks paths made of straight segments between scene objects, and random chains of points. A
 * path stores its segment lengths, evaluates a fraction of their sum to a position with
 * directions, and projects a point back onto the nearest segment. The stored lengths do not follow
 * moved points, so a rebuild has to come after a move.
 */
#include "util/Spliner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "UtilFixture.h"

using namespace util;
using engine::GameObject;
using engine::Vec3;

namespace {

class SplinerTest : public util::testing::UtilTest {
 protected:
  // A path through points at these x positions; each point is turned by its index times 10 degrees about y.
  Spliner& Path(std::vector<Vec3> positions) {
    // The path holds its points weakly; the objects belong to the world and outlive this function.
    std::vector<engine::Weak<GameObject>> points;
    for (size_t i = 0; i < positions.size(); ++i) {
      GameObject& point = runtime.world().CreateObject("Point");
      point.transform().SetLocalPosition(positions[i]);
      point.transform().SetLocalEulerAngles({0, float(i) * 10, 0});
      points.emplace_back(point);
    }
    return runtime.world().CreateObject("Path").Add<Spliner>(std::move(points));
  }
  static void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-5f) << actual.x << ", " << actual.y << ", " << actual.z;
  }
};

TEST_F(SplinerTest, EvaluatesByFractionOfTheLength) {
  Spliner& path = Path({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(path.segmentLengths, (std::vector<float>{1, 2}));
  EXPECT_FLOAT_EQ(path.GetTotalPathLength(), 3);
  const engine::Transform& first = path.points.front()->transform();
  const engine::Transform& last = path.points.back()->transform();
  struct Case {
    float percentage;
    Vec3 position;
  };
  // The argument is a fraction of the whole length: 0.5 * 3 = 1.5 lies 0.5 into the second
  // segment, a quarter of it, so x is 1 + 0.25 * 2. Values outside 0 to 1 are clamped, and NaN
  // gives the start.
  for (const Case& c : std::vector<Case>{
           {0, {0, 0, 0}}, {-1, {0, 0, 0}}, {0.5f, {1.5f, 0, 0}}, {1, {3, 0, 0}}, {2, {3, 0, 0}}, {NAN, {0, 0, 0}}}) {
    SCOPED_TRACE(c.percentage);
    EvaluatePoint point = path.Evaluate(c.percentage);
    ExpectNear(point.position, c.position);
    EXPECT_FALSE(std::isnan(point.right.x) || std::isnan(point.forward.z));
  }
  ExpectNear(path.Evaluate(0).forward, first.Forward());
  ExpectNear(path.Evaluate(1).right, last.Right());
  // Halfway along the second segment the directions are blended linearly, not renormalised.
  const engine::Transform& middle = path.points[1]->transform();
  ExpectNear(path.Evaluate(2.0f / 3.0f).forward, (middle.Forward() + last.Forward()) * 0.5f);

  // Moved points keep the old lengths until the path is rebuilt.
  path.points.back()->transform().SetLocalPosition({5, 0, 0});
  // The stored total is still 3, so this is again a quarter of the second segment, which now
  // reaches from 1 to 5: 1 + 0.25 * 4 = 2. After the rebuild the total is 5 and half of it is 2.5.
  ExpectNear(path.Evaluate(0.5f).position, {2, 0, 0});
  path.Rebuild();
  ExpectNear(path.Evaluate(0.5f).position, {2.5f, 0, 0});
}

// Dividing by a length of 0 would give NaN, so the start of the segment has to be returned
// instead.
TEST_F(SplinerTest, ZeroLengthSegmentsGiveTheirStart) {
  Spliner& path = Path({{2, 0, 0}, {2, 0, 0}});
  ExpectNear(path.Evaluate(0.5f).position, {2, 0, 0});
  ExpectNear(Spliner::ProjectOntoSegment({2, 0, 0}, {2, 0, 0}, {5, 5, 5}), {2, 0, 0});
  EXPECT_FLOAT_EQ(path.FindDistanceTraveledOnSpline({9, 9, 9}), 0);
  // One point makes no segment, so there is nothing to evaluate and the call throws.
  EXPECT_THROW(Path({{1, 1, 1}}).Evaluate(0.5f), std::logic_error);
}

TEST_F(SplinerTest, ProjectsOntoTheNearestSegment) {
  Spliner& path = Path({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  ExpectNear(path.Project({2, 1, 0}), {2, 0, 0});
  EXPECT_FLOAT_EQ(path.FindDistanceTraveledOnSpline({2, 1, 0}), 2);  // the first segment plus half the second
  ExpectNear(path.Project({-4, 3, 0}), {0, 0, 0});                   // beyond the start: clamped to it
  // Beyond the end the projection is clamped to the last point, so the distance is the full
  // length.
  EXPECT_FLOAT_EQ(path.FindDistanceTraveledOnSpline({9, 0, 0}), 3);

  // A corner at (1, 1): a point on its bisector is as near to both segments, and the earlier one wins.
  Spliner& corner = Path({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  ExpectNear(corner.Project({0.5f, 0.5f, 0}), {0.5f, 1, 0});
  EXPECT_FLOAT_EQ(corner.FindDistanceTraveledOnSpline({0.5f, 0.5f, 0}), 0.5f);

  Spliner& empty = Path({});
  // Unlike evaluation of a lone point, projecting onto an empty path does not throw; it gives the
  // origin.
  ExpectNear(empty.Project({1, 2, 3}), {0, 0, 0});
  EXPECT_FLOAT_EQ(empty.GetTotalPathLength(), 0);
}

// Along a chain x grows by 2 each step, y stays that of the start, and z drifts by at most 2 from
// its neighbour.
TEST_F(SplinerTest, RandomChainsGrowFromEachStartPoint) {
  GameObject& start = runtime.world().CreateObject("Start");
  start.transform().SetLocalPosition({1, 2, 3});
  auto& chains = runtime.world().CreateObject("Chains").Add<MultipleSplines>();
  chains.startPoints = {engine::Weak<GameObject>(start), engine::Weak<GameObject>(start)};
  chains.numPoints = 4;
  // The start points and the count are set before this frame, after which the chains are there.
  Frames(1);
  ASSERT_EQ(chains.splines.size(), 2u);
  for (const std::vector<Vec3>& chain : chains.splines) {
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], Vec3(1, 2, 3));
    for (size_t i = 1; i < chain.size(); ++i) {
      EXPECT_FLOAT_EQ(chain[i].x - chain[i - 1].x, 2);
      EXPECT_EQ(chain[i].y, 2);
      EXPECT_LE(std::fabs(chain[i].z - chain[i - 1].z), 2);
    }
  }
  // Both chains begin at the same object, so a difference shows that each draws its own steps.
  EXPECT_NE(chains.splines[0], chains.splines[1]);
  int lines = 0;
  chains.DrawDebugLines([&](Vec3 from, Vec3 to) {
    EXPECT_FLOAT_EQ(to.x - from.x, 2);
    ++lines;
  });
  // A chain of 4 points has 3 lines between them, and there are 2 chains.
  EXPECT_EQ(lines, 6);
}

}  // namespace
