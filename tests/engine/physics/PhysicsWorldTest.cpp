// Bodies and colliders in the scene: their life with their objects, queries, contacts, transforms and repeatability.
#include <bit>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

class Physics : public PhysicsFixture {};

// The object gets no Rigidbody2D, so its collider stands fixed in the world and adds nothing to
// BodyCount.
GameObject& MakeStaticBox(Vec2 position, Vec2 size, int layer = 0) {
  GameObject& o = GameObject::Create("static");
  o.SetLayer(layer);
  o.transform().SetPosition({position, 0});
  o.Add<BoxCollider2D>().SetSize(size);
  return o;
}

TEST_F(Physics, BodiesAndCollidersAreDestroyedWithTheirObject) {
  const IVec2 cells[] = {{0, 0}, {1, 0}};
  Rigidbody2D& box = MakeBox(cells, {0, 0});
  GameObject& fixed = MakeStaticBox({10, 0}, {2, 2});
  // The static box counts only as a collider: one body for the dragged box, and 2 cells + 1 static
  // box = 3 colliders.
  EXPECT_EQ(physics.BodyCount(), 1u);
  EXPECT_EQ(physics.ColliderCount(), 3u);
  // The second cell is centred on 1 * CellSize = 2.
  EXPECT_NE(physics.OverlapPointFirst({2, 0}), nullptr);

  Destroy(box.gameObject());
  EXPECT_NE(physics.OverlapPointFirst({2, 0}), nullptr) << "destruction waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(physics.BodyCount(), 0u);
  EXPECT_EQ(physics.ColliderCount(), 1u);
  EXPECT_EQ(physics.OverlapPointFirst({2, 0}), nullptr);
  EXPECT_EQ(physics.OverlapPointFirst({0, 0}), nullptr);

  // A disabled collider leaves the world and comes back when enabled.
  auto* collider = fixed.Get<BoxCollider2D>();
  collider->SetEnabled(false);
  EXPECT_EQ(physics.OverlapPointFirst({10, 0}), nullptr);
  collider->SetEnabled(true);
  EXPECT_EQ(physics.OverlapPointFirst({10, 0}), collider);
}

// A few boxes dragged into a wall and into each other, and a ball bouncing under gravity.
std::vector<uint32_t> RunScene() {
  // Local to the call, so each run builds its world from nothing and inherits no state from the
  // run before.
  Runtime runtime;
  auto& physics = runtime.AddSystem<PhysicsWorld>();
  physics.SetGravity({0, -9.8f});
  GameObject& wall = GameObject::Create("wall");
  std::vector<IVec2> cells;
  // A floor and a wall rising from its right end, sharing the corner cell (5, -3), so the merged
  // runs meet in a corner.
  for (int x = -5; x <= 5; ++x) cells.push_back({x, -3});
  for (int y = -2; y <= 3; ++y) cells.push_back({5, y});
  wall.Add<CellCollider2D>().SetCells(cells);
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 3; ++i) {
    GameObject& box = GameObject::Create("box");
    // The boxes start at x = -6, -1.5 and 3, further apart than their width of 1.94, so none
    // overlaps another at the start.
    box.transform().SetPosition({-6.0f + 4.5f * float(i), 1.0f + 0.3f * float(i), 0});
    auto& body = box.Add<Rigidbody2D>();
    // Only the middle box may turn, which gives the traced rotation of a box something to record.
    body.SetFixedRotation(i != 1);
    body.SetGravityScale(0);
    auto& collider = box.Add<BoxCollider2D>();
    collider.SetSize({1.94f, 1.94f});
    collider.SetChamfer(0.3f);
    bodies.push_back(&body);
  }
  GameObject& ball = GameObject::Create("ball");
  ball.transform().SetPosition({-2, 4, 0});
  auto& ballBody = ball.Add<Rigidbody2D>();
  ball.Add<CircleCollider2D>().SetMaterial({.friction = 0.3f, .restitution = 0.6f});
  bodies.push_back(&ballBody);

  std::vector<uint32_t> trace;
  for (int frame = 0; frame < 180; ++frame) {
    // The target's height cycles through -1 to 5 every seven frames, so the first box keeps
    // changing direction while it pushes to the right.
    bodies[0]->MovePosition({8, -1.0f + float(frame % 7)});
    // Changing the type halfway puts the switch from one kind of body to another under the
    // repeatability check as well.
    if (frame == 60) bodies[2]->SetType(BodyType2D::Kinematic);
    // Uneven frames leave part of a fixed step over: three of them last 1/45 + 2/60 = 1/18 s, or 3
    // 1/3 steps of 1/60 s. The carried remainder and the interpolated poses therefore have to
    // repeat too.
    runtime.Step(frame % 3 == 0 ? 1.0f / 45.0f : 1.0f / 60.0f);
    for (Rigidbody2D* body : bodies) {
      Vec3 p = body->transform().Position();
      // Bit patterns make the comparison exact: 0 and -0 differ, and a NaN equals the same NaN.
      // Each frame adds 3 values for each of 4 bodies, so the last 12 entries are the last frame,
      // beginning with the first box's x.
      trace.insert(trace.end(), {std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                                 std::bit_cast<uint32_t>(body->Rotation())});
    }
  }
  return trace;
}

TEST(PhysicsRepeatability, TheSameRunTwiceGivesIdenticalPositions) {
  std::vector<uint32_t> first = RunScene();
  std::vector<uint32_t> second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // The scene does move: a repeat of a frozen world would prove nothing.
  EXPECT_NE(first[0], first[first.size() - 12]);
}

TEST_F(Physics, PointAndBoxQueriesHonourLayersAndOrder) {
  GameObject& back = MakeStaticBox({0, 0}, {4, 4}, 1);
  GameObject& front = MakeStaticBox({1, 0}, {4, 4}, 2);
  front.transform().SetPosition({1, 0, -1});  // nearer the viewer
  GameObject& compound = GameObject::Create("compound");
  compound.SetLayer(3);
  auto& shapes = compound.Add<CompoundCollider2D>();
  // Both boxes cover (0.5, 0), the first reaching from x = -1 to 1 and the second from 0 to 2, so
  // a query that listed fixtures instead of colliders would report this one twice.
  const Shape2D parts[] = {Shape2D::Box({2, 2}, {0, 0}), Shape2D::Box({2, 2}, {1, 0}), Shape2D::Circle(0.5f, {6, 0})};
  shapes.SetShapes(parts);
  EXPECT_EQ(shapes.FixtureCount(), 0) << "built at the next sync";

  std::array<Collider2D*, 4> hits{};
  // The query brings the world up to date before it looks: the compound has no fixtures before
  // this call and three after it.
  ASSERT_EQ(physics.OverlapPoint({0.5f, 0}, hits), 3);
  EXPECT_EQ(shapes.FixtureCount(), 3);
  EXPECT_EQ(hits[0], front.Get<Collider2D>());
  EXPECT_EQ(hits[1], back.Get<Collider2D>()) << "same depth: the older first";
  EXPECT_EQ(hits[2], &shapes) << "a compound collider is met once";
  // The mask holds one bit per layer; bits 1 and 3 leave out the front box on layer 2.
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0}, hits, 1u << 1 | 1u << 3), 2);
  EXPECT_EQ(hits[0], back.Get<Collider2D>());
  EXPECT_EQ(physics.OverlapPointFirst({0.5f, 0}, 1u << 3), &shapes);
  // The circle ends 0.5 above its centre, between the two heights tried here.
  EXPECT_EQ(physics.OverlapPointFirst({6, 0.4f}), &shapes);
  EXPECT_EQ(physics.OverlapPointFirst({6, 0.6f}), nullptr);
  // A short buffer keeps the first in order.
  std::array<Collider2D*, 1> one{};
  // The result is the number of hits written, not the number found: three colliders lie here, but
  // the buffer holds one.
  EXPECT_EQ(physics.OverlapPoint({0.5f, 0}, one), 1);
  EXPECT_EQ(one[0], front.Get<Collider2D>());

  // The front box ends at x = 3 and the unturned query begins at 3.6 - 0.5 = 3.1. Turned by 45
  // degrees its corner reaches 3.6 - 0.71 = 2.89.
  EXPECT_EQ(physics.OverlapBox({3.6f, 0}, {1, 1}, 0, hits), 0);
  EXPECT_EQ(physics.OverlapBox({3.6f, 0}, {1, 1}, 45, hits), 1) << "turned, it reaches the front box";
  // A box without area finds nothing, even though its centre lies inside three colliders.
  EXPECT_EQ(physics.OverlapBox({0, 0}, {0, 0}, 0, hits), 0);
}

TEST_F(Physics, RaycastFindsTheNearestHitOnMaskedLayers) {
  GameObject& near = MakeStaticBox({4, 0}, {2, 2}, 1);
  GameObject& far = MakeStaticBox({8, 0}, {2, 2}, 2);
  RaycastHit2D hit;
  // The direction need not have unit length: with (2, 0) the distance still comes out in world
  // units, 4 - 1 = 3 to the near box's left face.
  ASSERT_TRUE(physics.Raycast({0, 0}, {2, 0}, 20, hit));
  EXPECT_EQ(hit.collider, near.Get<Collider2D>());
  // A collider without a Rigidbody2D is reported with a null body.
  EXPECT_EQ(hit.body, nullptr);
  EXPECT_NEAR(hit.distance, 3, 0.02f);
  EXPECT_NEAR(hit.point.x, 3, 0.02f);
  EXPECT_EQ(hit.normal, Vec2(-1, 0));
  // The near box is not on the masked layer, so the ray goes through it to the far one.
  ASSERT_TRUE(physics.Raycast({0, 0}, {1, 0}, 20, hit, 1u << 2));
  EXPECT_EQ(hit.collider, far.Get<Collider2D>());
  EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 2.5f, hit)) << "too short";
  EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 20, hit)) << "no direction";
  // At y = 5 the ray runs above both boxes, whose tops are at 1.
  EXPECT_FALSE(physics.Raycast({0, 5}, {1, 0}, 20, hit));
  ASSERT_TRUE(physics.Raycast({4, 0}, {1, 0}, 20, hit)) << "the box holding the origin is passed";
  EXPECT_EQ(hit.collider, far.Get<Collider2D>());
}

TEST_F(Physics, ContactEventsComeAfterTheStepAndSurviveDestruction) {
  GameObject& sensor = MakeStaticBox({5, 0}, {2, 2});
  sensor.Get<Collider2D>()->SetSensor(true);
  const IVec2 cell[] = {{0, 0}};
  Rigidbody2D& box = MakeBox(cell, {0, 0});
  std::vector<std::string> seen;
  Subscription began = physics.contactBegan.Subscribe([&](const Contact2D& c) {
    seen.push_back(fmt::format("began {}", c.sensor));
    Destroy(sensor);  // safe in the middle of the dispatch
  });
  // The contact is told through handles that can still be asked whether their object lives, since
  // one side may be gone by the time the end is reported.
  Subscription ended = physics.contactEnded.Subscribe(
      [&](const Contact2D& c) { seen.push_back(fmt::format("ended {} {}", c.a.IsAlive(), c.b.IsAlive())); });
  // Stops at the first event, while the box is still over the sensor; the limit of ten frames
  // turns a missing event into a failed assertion instead of an endless loop.
  for (int i = 0; i < 10 && seen.empty(); ++i) {
    box.MovePosition({10, 0});
    Frames(1);
  }
  // Exactly one event so far: destroying the sensor inside the handler must not report the end
  // within the same dispatch.
  ASSERT_EQ(seen, std::vector<std::string>{"began true"});
  EXPECT_LT(box.Position().x, 10) << "still on its way";
  Frames(1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "ended false true") << "the end is told after the sensor is gone";
  Frames(10);
  EXPECT_NEAR(box.Position().x, 10, 1e-3f) << "a sensor stops nothing";
}

TEST_F(Physics, MoveTargetsAreCappedAndPosesInterpolated) {
  GameObject& o = GameObject::Create("mover");
  o.transform().SetPosition({0, 0, 3});
  auto& body = o.Add<Rigidbody2D>();
  body.SetType(BodyType2D::Kinematic);
  // One call is enough: the target is kept from step to step until the body arrives, and beyond.
  body.MovePosition({10, 0});
  Frames(1);
  EXPECT_NEAR(body.Position().x, 2, 1e-4f) << "two units a step at most";
  EXPECT_EQ(o.transform().Position().x, 0) << "drawn a step behind, at the start of the step just made";
  EXPECT_EQ(o.transform().Position().z, 3) << "depth is the object's own";
  runtime.Step(1.5f / 60.0f);  // one step, and half of the next
  // The second step takes the body from 2 to 4, and the half step left over draws the object at 3.
  EXPECT_NEAR(body.Position().x, 4, 1e-4f);
  EXPECT_NEAR(o.transform().Position().x, 3, 1e-4f) << "drawn halfway between the last two steps";
  body.SetInterpolate(false);
  Frames(1);
  EXPECT_EQ(o.transform().Position().x, body.Position().x);
  // Two more steps cover the way from 6 to 10; the others show that the body stays there without
  // overshooting.
  Frames(5);
  EXPECT_EQ(body.Position(), Vec2(10, 0));
  EXPECT_EQ(body.LinearVelocity(), Vec2(0, 0)) << "arrived";

  // Moving the transform from outside teleports the body.
  o.transform().SetPosition({-5, 7, 3});
  Frames(1);
  // The target (10, 0) outlives the arrival. The teleport is taken over before the step, which
  // then moves the body 2 units from (-5, 7) towards that target.
  EXPECT_NEAR(glm::distance(body.Position(), Vec2(-5, 7)), 2, 1e-4f) << "the target pulls it back afterwards";
  // Drops the old target, which would otherwise drag the body away from the next position set.
  body.StopMoving();
  body.SetInterpolate(true);
  o.transform().SetPosition({-5, 7, 3});
  // Half a step is still left from the frame of 1.5 steps, and 0.5 + 0.2 = 0.7 stays below one.
  // Interpolation runs without a new step here and must not overwrite the position just set.
  Frames(1, 0.2f / 60.0f);  // too short for a step
  EXPECT_EQ(o.transform().Position(), Vec3(-5, 7, 3)) << "not drawn back to the last step";
  Frames(2);
  EXPECT_EQ(body.Position(), Vec2(-5, 7));
  body.SetType(BodyType2D::Static);
  body.MovePosition({0, 0});
  Frames(1);
  EXPECT_EQ(body.Position(), Vec2(-5, 7)) << "a static body ignores move targets";
}

TEST_F(Physics, CollidersFollowTheirObjectToAnotherBody) {
  // A box joins a group: its own body goes, it is parented under the group, and its cells ride on the group's body.
  const IVec2 cells[] = {{0, 0}, {1, 0}};
  Rigidbody2D& box = MakeBox(cells, {4, 0});
  GameObject& group = GameObject::Create("group");
  auto& groupBody = group.Add<Rigidbody2D>();
  groupBody.SetFixedRotation(true);
  // Destroys the body component only; the object and its child cells live on. The frame that
  // follows is needed because destruction is deferred.
  Destroy(box);
  Frames(1);
  // The body reference is dead by now, so the object is reached through one of its cells, whose
  // parent it is.
  GameObject& boxObject = *physics.OverlapPointFirst({4, 0})->gameObject().Parent();
  EXPECT_EQ(physics.OverlapPointFirst({4, 0})->AttachedBody(), nullptr) << "fixed while it has no body";
  boxObject.SetParent(&group);
  physics.SyncTransforms();
  EXPECT_EQ(physics.OverlapPointFirst({6, 0})->AttachedBody(), &groupBody);
  // Ten units at two a step take five steps, so ten frames are ample.
  groupBody.MovePosition({0, 10});
  Frames(10);
  EXPECT_EQ(physics.OverlapPointFirst({6, 0}), nullptr);
  EXPECT_NE(physics.OverlapPointFirst({6, 10}), nullptr);
  EXPECT_NEAR(boxObject.transform().Position().x, 4, 1e-4f);
  EXPECT_NEAR(boxObject.transform().Position().y, 10, 1e-4f);

  // Leaving the group again, it is fixed where it stands.
  boxObject.SetParent(nullptr);
  // The group goes back to y = 0, and cells still attached to it would leave y = 10 with it.
  groupBody.MovePosition({0, 0});
  Frames(10);
  EXPECT_NE(physics.OverlapPointFirst({6, 10}), nullptr);
}

TEST_F(Physics, ScaleAndTurnReshapeCollidersAndAZeroScaleRemovesThem) {
  GameObject& o = MakeStaticBox({0, 0}, {2, 2});
  auto* collider = o.Get<Collider2D>();
  // The half width becomes 1 * 3 = 3, so x = 2.5 is inside until the quarter turn lays the long
  // side along y.
  o.transform().SetLocalScale({3, 1, 1});
  EXPECT_NE(physics.OverlapPointFirst({2.5f, 0}), nullptr);
  o.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(physics.OverlapPointFirst({2.5f, 0}), nullptr);
  EXPECT_NE(physics.OverlapPointFirst({0, 2.5f}), nullptr);
  o.transform().SetLocalScale(0);
  // FixtureCount reports what is built at the moment and does not rebuild by itself, so the new
  // scale has to be synced first.
  physics.SyncTransforms();
  EXPECT_EQ(collider->FixtureCount(), 0);
  EXPECT_EQ(physics.OverlapPointFirst({0, 0}), nullptr);
  // The collider component outlasts its fixtures, so a usable scale brings them back.
  o.transform().SetLocalScale(1);
  physics.SyncTransforms();
  EXPECT_EQ(collider->FixtureCount(), 1);

  // A dynamic body on a zero-scaled object still steps without turning anything into NaN.
  GameObject& flat = GameObject::Create("flat");
  flat.transform().SetLocalScale(0);
  auto& body = flat.Add<Rigidbody2D>();
  flat.Add<CircleCollider2D>();
  body.MovePosition({3, 3});
  // The way to (3, 3) is 4.24 long, which at two units a step takes exactly these three steps.
  Frames(3);
  EXPECT_EQ(body.Position(), Vec2(3, 3));
  EXPECT_FALSE(std::isnan(flat.transform().Position().x));
}

TEST_F(Physics, PolygonsAreTakenAsTheirConvexHullAndFlatOnesAreLeftOut) {
  GameObject& o = GameObject::Create("polygon");
  auto& polygon = o.Add<PolygonCollider2D>();
  const Vec2 dart[] = {{0, 0}, {4, 0}, {1, 1}, {0, 4}};  // concave at (1, 1)
  polygon.SetPoints(dart);
  // The hull's slanted edge is x + y = 4: this point sums to 3.6 and lies inside, the next to 4.4
  // and lies outside.
  EXPECT_EQ(physics.OverlapPointFirst({1.8f, 1.8f}), &polygon) << "inside the hull, outside the dart";
  EXPECT_EQ(physics.OverlapPointFirst({2.2f, 2.2f}), nullptr);
  const Vec2 line[] = {{0, 0}, {1, 1}, {2, 2}};
  // Points on one line enclose no area, so no fixture is made and the earlier one goes.
  polygon.SetPoints(line);
  physics.SyncTransforms();
  EXPECT_EQ(polygon.FixtureCount(), 0);
  // The first eight points already span the rectangle from (0, 0) to (3, 1), so the point tested
  // below is covered without the ninth.
  const Vec2 nine[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}, {0, 2}};
  polygon.SetPoints(nine);
  EXPECT_EQ(polygon.Points().size(), size_t(MaxPolygonPoints)) << "the ninth point is dropped";
  EXPECT_EQ(physics.OverlapPointFirst({2.5f, 0.5f}), &polygon);
}

TEST_F(Physics, LayersThatDoNotMeetPassThroughEachOther) {
  physics.SetLayersCollide(4, 5, false);
  GameObject& ghostWall = MakeStaticBox({4, 0}, {2, 10}, 5);
  const IVec2 cell[] = {{0, 0}};
  Rigidbody2D& box = MakeBox(cell, {0, 0});
  // The collider sits on a child object, so the layer has to be passed down to it; on the parent
  // alone it would not change what the cell collides with.
  box.gameObject().SetLayer(4, true);
  for (int i = 0; i < 10; ++i) {
    box.MovePosition({10, 0});
    Frames(1);
  }
  EXPECT_NEAR(box.Position().x, 10, 1e-3f);
  physics.SetLayersCollide(4, 5, true);
  // The rule holds for the pair, whichever layer is named first.
  EXPECT_TRUE(physics.LayersCollide(5, 4));
  for (int i = 0; i < 10; ++i) {
    box.MovePosition({0, 0});
    Frames(1);
  }
  // Coming back from x = 10 the box meets the wall's right face at 4 + 1 = 5, and its own half
  // width of nearly 1 keeps its centre near 6.
  EXPECT_NEAR(box.Position().x, 6, 0.1f) << "stopped by the wall again";
  EXPECT_NE(ghostWall.Get<Collider2D>(), nullptr);
}

}  // namespace
}  // namespace engine::testing
