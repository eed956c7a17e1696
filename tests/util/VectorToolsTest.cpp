/*
 * Checks the vector and angle tools, the small trackers for averages and changes, and the casting
 * and overlap tools. The first three tests are pure arithmetic, and the rest use a physics world
 * filled with unit boxes. Functions ending in Z work on the ground plane, taking x and z where
 * their counterparts take x and y. The cast and overlap calls return a count and leave their
 * results in shared buffers, which have to be read before the next call of that kind.
 */
#include "util/VectorTools.h"

#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/physics/Collider2D.h"
#include "util/PhysicsTools.h"

using namespace util;
using engine::Vec2;
using engine::Vec3;

namespace {

TEST(VectorToolTest, InterpolationAndAngles) {
  Vec3 a{0, 0, 0}, b{2, 4, -2};
  // The factor is clamped to 0 to 1, so 1.5 gives the end and -1 the start.
  EXPECT_EQ(Vector3Tool::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3Tool::Lerp(a, b, -1), a);
  EXPECT_EQ(Vector3Tool::LerpValue(a, {1, -1, 0}, 0.25f), Vec3(0.25f, -0.25f, 0));
  EXPECT_EQ(Vector3Tool::LerpValue(a, {1, -1, 0}, 5), Vec3(1, -1, 0));
  // Angles are folded into the range up to and including 180: 190 - 360 = -170, 370 - 360 = 10,
  // and 180 stays.
  EXPECT_EQ(Vector3Tool::To180Angle({190, 180, 370}), Vec3(-170, 180, 10));
  // The short way from 350 to 10 passes through 360, so halfway is 0. A plain average would give
  // 180.
  EXPECT_EQ(Vector3Tool::LerpAngles({350, 0, 0}, {10, 0, 0}, 0.5f), Vec3(0, 0, 0));
  EXPECT_NEAR(Vector3Tool::AngleSigned({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 90, 1e-4f);
  // Turning the axis round turns the sign round.
  EXPECT_NEAR(Vector3Tool::AngleSigned({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90, 1e-4f);
  // The line has no ends: the foot of the point at x = 5 lies well beyond (1, 0, 0).
  EXPECT_EQ(Vector3Tool::ClosestPointOnLine({0, 0, 0}, {1, 0, 0}, {5, 3, 0}), Vec3(5, 0, 0));
  EXPECT_EQ(Vector3Tool::ForwardToRight({0, 0, 1}), Vec3(1, 0, 0));
  EXPECT_EQ(Vector2Tool::Lerp({0, 0}, {2, 2}, 2), Vec2(2, 2));
}

TEST(VectorToolTest, SegmentsTrianglesAndSides) {
  // The nines show which components get written: the crossing sets x and y and leaves z as it was.
  Vec3 crossing{9, 9, 9};
  EXPECT_TRUE(Vector3Tool::Intersection({0, 0, 7}, {2, 2, 7}, {0, 2, 7}, {2, 0, 7}, crossing));
  EXPECT_EQ(crossing, Vec3(1, 1, 9));
  // Touching at an end point counts.
  EXPECT_TRUE(Vector3Tool::Intersection({0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 5, 0}, crossing));
  EXPECT_EQ(crossing, Vec3(1, 0, 9));
  crossing = Vec3(9);
  // These segments are parallel. In the next pair the lines meet at (2.5, 2.5), but the first
  // segment ends at (1, 1). A miss leaves the output untouched.
  EXPECT_FALSE(Vector3Tool::Intersection({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, crossing));
  EXPECT_FALSE(Vector3Tool::Intersection({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 5, 0}, crossing));
  EXPECT_EQ(crossing, Vec3(9));
  // On the ground plane the output gets x and z, and the inputs' y of 5 does not reach it.
  EXPECT_TRUE(Vector3Tool::IntersectionZ({0, 5, 0}, {2, 5, 2}, {0, 5, 2}, {2, 5, 0}, crossing));
  EXPECT_EQ(crossing, Vec3(1, 9, 1));
  Vec2 at;
  EXPECT_TRUE(Vector2Tool::Intersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, at));
  EXPECT_EQ(at, Vec2(1, 1));

  Vec3 q1{0, 0, 0}, q2{0, 2, 0}, q3{2, 2, 0}, q4{2, 0, 0};
  EXPECT_TRUE(Vector3Tool::InRectangle({1, 1, 0}, q1, q2, q3, q4));
  EXPECT_FALSE(Vector3Tool::InRectangle({3, 1, 0}, q1, q2, q3, q4));
  // Corners given the other way round: the centre is inside all the same, and so is a point on an edge.
  EXPECT_TRUE(Vector3Tool::InRectangle({1, 1, 0}, q1, q4, q3, q2));
  EXPECT_TRUE(Vector3Tool::InTriangle({1, 0, 0}, q1, q2, q4));
  EXPECT_TRUE(Vector3Tool::InTriangle({1, 0, 0}, q1, q4, q2));
  // A hundredth below the edge is outside, so counting edge points does not come from a wide
  // tolerance.
  EXPECT_FALSE(Vector3Tool::InTriangle({1, -0.01f, 0}, q1, q2, q4));
  EXPECT_TRUE(Vector3Tool::InTriangleZ({0.5f, 0, 0.5f}, {0, 0, 0}, {0, 0, 2}, {2, 0, 0}));
  // The same square laid on the ground: y is not looked at, z is.
  EXPECT_TRUE(Vector3Tool::InRectangleZ({1, 9, 1}, {0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}));
  EXPECT_FALSE(Vector3Tool::InRectangleZ({1, 1, 3}, {0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}));
  EXPECT_TRUE(Vector2Tool::InRectangle({1, 1}, {0, 0}, {0, 2}, {2, 2}, {2, 0}));
  // The first argument is the point, and the others give the direction of travel: facing +x, +y is
  // on the left.
  EXPECT_TRUE(Vector3Tool::IsLeft({0, 1, 0}, {0, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(Vector3Tool::IsLeft({0, -1, 0}, {0, 0, 0}, {1, 0, 0}));
  EXPECT_TRUE(Vector3Tool::IsLeftZ({0, 0, 1}, {0, 0, 0}, {1, 0, 0}));
}

TEST(VectorTrackersTest, AverageAndChangeFlag) {
  // The window holds three values: 3, 6 and 9 average 6, then 12 pushes the 3 out and 27 / 3 = 9.
  // After a reset the sum is divided by the number of values put in, so a lone 4 averages 4.
  Vector3Average average(3);
  for (float x : {3.0f, 6.0f, 9.0f}) average.Put({x, 0, 0});
  EXPECT_EQ(average.value.x, 6);
  EXPECT_EQ(average.Put({12, 0, 0}).x, 9);
  average.Reset();
  EXPECT_EQ(average.Put({4, 0, 0}).x, 4);

  Vector3BeforeNow tracked;
  tracked.SetNow({0, 0, 0});
  tracked.SetNow({0, 0, 0});
  EXPECT_FALSE(tracked.IsChanged());
  tracked.SetNow({1, 0, 0});
  tracked.SetNow({0, 0, 0});
  // The value went to 1 and back to 0, yet it counts as changed: the flag stays up until it is
  // read, and reading clears it.
  EXPECT_TRUE(tracked.IsChanged());
  EXPECT_FALSE(tracked.IsChanged());
  EXPECT_EQ(tracked.before, Vec3(1, 0, 0));
}

// Adds the physics world in the constructor, so it is there before a test places its first
// collider.
class PhysicsToolsTest : public util::testing::UtilTest {
 protected:
  PhysicsToolsTest() : physics(runtime.AddSystem<engine::PhysicsWorld>()) {}
  // The box is a unit square around the position, so its near side lies half a unit before it: a
  // box at x = 3 is hit at 2.5.
  void Box(Vec2 position, int layer = 0) {
    auto& o = runtime.world().CreateObject("Box");
    o.SetLayer(layer);
    o.transform().SetPosition({position, 0});
    o.Add<engine::BoxCollider2D>().SetSize({1, 1});
  }
  engine::PhysicsWorld& physics;
};

TEST_F(PhysicsToolsTest, RandomBoxRepeatsItsPresets) {
  // The last argument is the number of presets. The fourth call starts over with the first, and
  // the sequence then repeats exactly.
  Vector3RandomBox box({0, 0, 0}, {1, 2, 3}, 3);
  Vec3 first[3] = {box.Next(), box.Next(), box.Next()};
  for (Vec3 v : first) EXPECT_TRUE(v.x <= 1 && v.y <= 2 && v.z <= 3 && v.x >= 0);
  for (Vec3 v : first) EXPECT_EQ(box.Next(), v);
  Vec3 wide = Vector3Tool::RandomVector();
  EXPECT_TRUE(std::isfinite(wide.x) && std::isfinite(wide.y) && std::isfinite(wide.z));
}

TEST_F(PhysicsToolsTest, CastsAndOverlapsFillTheSharedBuffers) {
  Box({3, 0});
  Box({6, 0});
  Box({9, 0}, 2);
  EXPECT_EQ(CastTool::RaycastNonAlloc({0, 0}, {1, 0}, 20), 3);
  EXPECT_NEAR(CastTool::InternalHits()[0].distance, 2.5f, 1e-4f);
  EXPECT_NEAR(CastTool::GetClosestHit(3).distance, 2.5f, 1e-4f);
  // With a count of 0 nothing in the buffer may be used, and the result has no collider.
  EXPECT_EQ(CastTool::GetClosestHit(0).collider, nullptr);
  // The mask 1 has only the bit of layer 0, so the box on layer 2 is passed by.
  EXPECT_EQ(CastTool::RaycastNonAlloc({0, 0}, {1, 0}, 20, 1u), 2);
  engine::RaycastHit2D hit;
  EXPECT_TRUE(CastTool::Raycast({0, 0}, {1, 0}, hit, 20));
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  EXPECT_EQ(OverlapTool::OverlapBox({4.5f, 0}, {2, 0.5f}, 0), 2);
  // The box's top side is at y = 0.5, 1.5 below the centre of the circle, so radius 1 misses and
  // 1.6 reaches it.
  EXPECT_EQ(OverlapTool::OverlapSphere({6, 2}, 1.0f), 0);
  EXPECT_EQ(OverlapTool::OverlapSphere({6, 2}, 1.6f), 1);
  EXPECT_EQ(OverlapTool::InternalColliders()[0]->gameObject().transform().Position(), Vec3(6, 0, 0));
}

TEST_F(PhysicsToolsTest, RayBetweenPositions) {
  Box({3, 0});
  Vector3Raycast ray;
  EXPECT_FALSE(ray.Raycast(engine::AllLayers));  // distance 0: no query
  ray.before = {0, 0, 0};
  ray.now = {2, 0, 0};
  // The positions are 2 apart and the box begins at 2.5, so the ray falls short. A miss still
  // fills the hit, with no collider, a point beyond now and a normal facing back along the ray.
  ray.Calculate(0);
  EXPECT_FALSE(ray.Raycast(engine::AllLayers));
  EXPECT_EQ(ray.hit.collider, nullptr);
  EXPECT_EQ(ray.hit.point, Vec2(4, 0));
  EXPECT_EQ(ray.hit.normal, Vec2(-1, 0));
  // The additional length of 1 lets the ray reach the side at 2.5. The distance is measured from
  // before, not from now.
  EXPECT_TRUE(ray.Raycast(1, engine::AllLayers));
  EXPECT_NEAR(ray.hit.distance, 2.5f, 1e-4f);
  // The ray is too short again and the call reports a miss, but the earlier hit is left in place.
  EXPECT_FALSE(ray.RaycastKeepingHit(engine::AllLayers));
  EXPECT_NEAR(ray.hit.distance, 2.5f, 1e-4f);
  ray.Reset();
  EXPECT_EQ(ray.distance, 0);
  EXPECT_FALSE(ray.hasHit);
}

}  // namespace
