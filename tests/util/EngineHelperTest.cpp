/*
 * Checks helpers for transforms, layers, names, angles, rectangles, stored settings, colliders and
 * camera views. Most tests build a small hierarchy or a table of cases and compare the result with
 * values worked out by hand. Float results that pass through rotations or scales are compared
 * within a tolerance, and plain component changes exactly. Random helpers are drawn repeatedly and
 * checked for range and for both outcomes appearing.
 */
#include "util/EngineHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "UtilFixture.h"
#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

using namespace util;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using EH = EngineHelper;

namespace {

// Measures the distance between the two points, so the tolerance covers the whole vector and not
// single components.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_LT(glm::length(actual - expected), tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}
void ExpectNear(Vec2 actual, Vec2 expected) { ExpectNear(Vec3(actual, 0), Vec3(expected, 0)); }

class EngineHelperTest : public util::testing::UtilTest {
 protected:
  GameObject& Object(const char* name, GameObject* parent = nullptr) {
    return runtime.world().CreateObject(name, parent);
  }
};

TEST_F(EngineHelperTest, PoseSettersReplaceOnlyTheGivenComponents) {
  GameObject& parent = Object("Parent");
  parent.transform().SetLocal({10, 0, 0}, engine::EulerDegrees(0, 0, 90), Vec3(2));
  engine::Transform& child = Object("Child", &parent).transform();
  // Scaling by 2 gives (2, 4, 6), the quarter turn makes that (-4, 2, 6), and the parent's offset
  // of 10 leads to (6, 2, 6).
  child.SetLocalPosition({1, 2, 3});  // (6, 2, 6) in the world

  ExpectNear(EH::SetPosition(child, std::nullopt, 7).Position(), {6, 7, 6});
  // The world position is now (6, 7, 6). Undoing the parent gives (-4, 7, 6), then (7, 4, 6), then
  // (3.5, 2, 3), and z is replaced by 9. The setters return the transform, which is why they can
  // be nested.
  ExpectNear(EH::SetLocalPosition(EH::SetLocalScale(child, 3), {}, {}, 9).LocalPosition(), {3.5f, 2, 9});
  EXPECT_EQ(child.LocalScale(), Vec3(3, 1, 1));

  // A parent scaled by 2 halves the local scale that reaches a wanted world scale.
  EH::SetLossyScale(child, 1, std::nullopt, 8);
  // 1 / 2 gives 0.5 and 8 / 2 gives 4; y was not given and keeps its 1.
  ExpectNear(child.LocalScale(), {0.5f, 1, 4});
  // No local scale undoes a parent flattened to nothing: that axis keeps its own.
  GameObject& flat = Object("Flat");
  flat.transform().SetLocalScale({2, 0, 1});
  engine::Transform& onFlat = Object("OnFlat", &flat).transform();
  onFlat.SetLocalScale({1, 7, 1});
  // The 5 asked for on y cannot be reached through a parent scale of 0, so the local 7 stays.
  EH::SetLossyScale(onFlat, 1, 5, 1);
  EXPECT_EQ(onFlat.LocalScale(), Vec3(0.5f, 7, 1));

  // World angles are the parent's turn and the child's together.
  auto same = [](engine::Quat a, engine::Quat b) { return std::fabs(glm::dot(a, b)) > 1 - 1e-5f; };
  EH::SetEulerAngles(child, {}, {}, 0);
  // A quaternion and its negation describe the same turn, so the comparison uses the absolute dot
  // product. The parent is turned by 90, hence -90 locally for a world angle of 0.
  EXPECT_TRUE(same(child.LocalRotation(), engine::EulerDegrees(0, 0, -90)));
  EH::SetLocalEulerAngles(child, {}, {}, 45);
  EXPECT_TRUE(same(child.Rotation(), engine::EulerDegrees(0, 0, 135)));

  engine::Transform& copy = Object("Copy").transform();
  EH::CopyPositionAndRotatationFrom(copy, child);
  ExpectNear(copy.Position(), child.Position());
  EXPECT_TRUE(same(copy.Rotation(), child.Rotation()));

  EXPECT_EQ(EH::Change2({1, 2}, {}, 5), Vec2(1, 5));
  // A given 0 is a value like any other; only components left empty or omitted keep what they had.
  EXPECT_EQ(EH::Change3({1, 2, 3}, 0), Vec3(0, 2, 3));
  EXPECT_EQ(EH::Change4({1, 2, 3, 4}, {}, {}, {}, 0), engine::Vec4(1, 2, 3, 0));
  EXPECT_EQ(EH::Change({0.1f, 0.2f, 0.3f, 0.4f}, {}, 1), (engine::Color{0.1f, 1, 0.3f, 0.4f}));
  EXPECT_EQ(EH::ChangeAlpha(engine::Color::White(), 0.5f), (engine::Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(EH::Multiply({1, 2, 3}, {2, 0, -1}), Vec3(2, 0, -3));
}

TEST_F(EngineHelperTest, LayersAndNamesOfTrees) {
  GameObject& root = Object("Root(Clone)");
  GameObject& shown = Object("Shown", &root);
  GameObject& deep = Object("Deep", &shown);
  GameObject& hidden = Object("Hidden", &root);
  GameObject& underHidden = Object("UnderHidden", &hidden);
  hidden.SetActive(false);
  // The walk stops at an inactive object. UnderHidden is itself switched on, yet it keeps layer 0
  // because its parent is skipped.
  EH::AssignLayerToHierarchy(root, 5);
  for (GameObject* object : {&root, &shown, &deep}) EXPECT_EQ(object->Layer(), 5) << object->Name();
  for (GameObject* object : {&hidden, &underHidden}) EXPECT_EQ(object->Layer(), 0) << object->Name();

  // The name is cut at the first "(Clone)" and whatever follows is dropped, while a space before
  // it stays: "Box (Clone) 2(Clone)" gives "Box ".
  for (const auto& [name, stripped] : std::vector<std::pair<std::string, std::string>>{
           {"Box(Clone)", "Box"}, {"Box (Clone) 2(Clone)", "Box "}, {"Plain", "Plain"}, {"(Clone)", ""}}) {
    shown.SetName(name);
    EXPECT_EQ(EH::GetNameWithoutClone(shown), stripped) << name;
  }
  // This one changes the object's own name, where GetNameWithoutClone returns the shortened text.
  EH::StripCloneFromName(root);
  EXPECT_EQ(root.Name(), "Root");
}

TEST_F(EngineHelperTest, AnglesAndCentroids) {
  struct Case {
    Vec2 vector;
    float degrees;
    Vec2 turned;
  };
  // Positive angles turn counterclockwise and the length is kept: (1, 1) turned by -45 lands on
  // the x axis at the square root of 2.
  for (const Case& c :
       std::vector<Case>{{{1, 0}, 90, {0, 1}}, {{0, 2}, 90, {-2, 0}}, {{1, 1}, -45, {std::sqrt(2.0f), 0}}}) {
    ExpectNear(EH::RotateDeg(c.vector, c.degrees), c.turned);
    ExpectNear(EH::RotateRad(c.vector, c.degrees * engine::Deg2Rad), c.turned);
  }
  ExpectNear(EH::CreateVector2AngleDeg(180), {-1, 0});
  ExpectNear(EH::CreateVector2AngleRad(engine::Pi / 2), {0, 1});
  EXPECT_NEAR(EH::GetAngleDeg({0, 3}), 90, 1e-4f);
  // Angles are signed, so this direction is -135 and not 225.
  EXPECT_NEAR(EH::GetAngleDeg({-1, -1}), -135, 1e-4f);
  EXPECT_NEAR(EH::GetAngleRad({-1, 0}), engine::Pi, 1e-6f);

  std::vector<Vec2> flat{{0, 0}, {2, 0}, {1, 3}};
  // The mean of the points: (0 + 2 + 1) / 3 and (0 + 0 + 3) / 3.
  EXPECT_EQ(EH::CalculateCentroid(flat), Vec2(1, 1));
  std::array<Vec3, 2> pair{Vec3(1, 2, 3), Vec3(3, 2, 1)};
  EXPECT_EQ(EH::CalculateCentroid(pair), Vec3(2, 2, 2));
  // No points give zero, with no division by the count.
  EXPECT_EQ(EH::CalculateCentroid(std::span<const engine::Vec4>{}), engine::Vec4(0));
}

TEST_F(EngineHelperTest, RectanglesWithAMargin) {
  Rect rect{0, 0, 10, 10};
  struct Case {
    Vec2 point;
    bool inside;  // with a margin of 1
    Vec2 clamped;
  };
  // The margin works in opposite directions. Contains shrinks the rectangle, so 0.5 and even the
  // edge at 1 are outside. Clamp2 grows it, so -0.5 stays put and (-3, 12) is pulled only to (-1,
  // 11).
  for (const Case& c : std::vector<Case>{{{0.5f, 5}, false, {0.5f, 5}},
                                         {{1.5f, 5}, true, {1.5f, 5}},
                                         {{1, 5}, false, {1, 5}},
                                         {{-0.5f, 5}, false, {-0.5f, 5}},
                                         {{-3, 12}, false, {-1, 11}}}) {
    EXPECT_EQ(EH::Contains(rect, c.point, 1), c.inside) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(EH::Clamp2(rect, c.point, 1), c.clamped);
  }
  // Only x and y are clamped; z passes through.
  EXPECT_EQ(EH::Clamp3(rect, {20, -5, 7}, 0), Vec3(10, 0, 7));
  EXPECT_EQ(EH::Extend(rect, 2), (Rect{-2, -2, 14, 14}));
  // Corners run from the minimum along x first and then around. The inputs are position and size,
  // so the maximum is (1 + 3, 2 + 4).
  EXPECT_EQ(EH::GetCornerPoints({1, 2, 3, 4}), (std::array<Vec2, 4>{Vec2(1, 2), Vec2(4, 2), Vec2(4, 6), Vec2(1, 6)}));

  for (int i = 0; i < 50; ++i) {
    Rect sub = EH::RandomSubRect(rect, 4, 3);
    EXPECT_TRUE(sub.width == 4 && sub.height == 3 && sub.x >= 0 && sub.Max().x <= 10 && sub.y >= 0 &&
                sub.Max().y <= 10);
    Vec2 point = EH::RandomPosition(rect, 1);
    EXPECT_TRUE(point.x >= -1 && point.x <= 11 && point.y >= -1 && point.y <= 11);
  }
  // A size larger than the rectangle is cut to it, which leaves the whole rectangle as the only
  // possible result.
  EXPECT_EQ(EH::RandomSubRect({3, 4, 10, 10}, 50, 10), (Rect{3, 4, 10, 10}));

  std::set<float> signs;
  std::set<bool> bools;
  // With even odds, fifty draws make it practically certain that both signs and both truth values
  // turn up.
  for (int i = 0; i < 50; ++i) {
    EXPECT_NEAR(glm::length(EH::RandomOnUnitCircle()), 1, 1e-5f);
    signs.insert(EH::RandomSign());
    bools.insert(EH::RandomBool());
  }
  EXPECT_EQ(signs, (std::set<float>{-1, 1}));
  EXPECT_EQ(bools.size(), 2u);
}

TEST_F(EngineHelperTest, PreferencesAndLayerMasks) {
  core::MemoryPreferenceStore store;
  core::State().SetPreferences(&store);
  EXPECT_TRUE(EH::PrefsGetBool("sound", true));
  EXPECT_FALSE(EH::PrefsGetBool("sound", false));
  EH::PrefsSetBool("sound", true);
  // The fallback of -1 keeps a missing key from passing as a stored value.
  EXPECT_EQ(store.GetInt("sound", -1), 1);
  EXPECT_TRUE(EH::PrefsGetBool("sound", false));
  store.SetInt("sound", 2);
  // Only a stored 1 reads as true. The default does not apply, because the key exists.
  EXPECT_FALSE(EH::PrefsGetBool("sound", true));
  EH::PrefsSetBool("sound", false);
  EXPECT_EQ(store.GetInt("sound", -1), 0);

  // The mask has bits 1 and 31 set. Layer 33 wraps to bit 1 and is therefore contained.
  for (auto [layer, set] : std::vector<std::pair<int, bool>>{{1, true}, {33, true}, {0, false}, {31, true}, {2, false}})
    EXPECT_EQ(EH::ContainsLayer(0x80000002u, layer), set) << layer;
}

TEST_F(EngineHelperTest, CollidersCapsulesAndViews) {
  runtime.AddSystem<engine::PhysicsWorld>();
  GameObject& wall = Object("Wall");
  auto& box = wall.Add<engine::BoxCollider2D>();
  box.SetSize({2, 4});
  wall.transform().SetLocalEulerAngles({0, 0, 90});  // now 4 wide and 2 high
  GameObject& ball = Object("Ball");
  ball.transform().SetLocal({5, 1, 0}, engine::Quat(1, 0, 0, 0), {2, 2, 1});
  auto& circle = ball.Add<engine::CircleCollider2D>();
  circle.SetRadius(1);
  std::vector<const engine::Collider2D*> colliders{&box, &circle};
  // The turned box spans -2 to 2 by -1 to 1. The circle's radius doubles with its scale, so around
  // (5, 1) it spans 3 to 7 by -1 to 3.
  Bounds both = EH::CombineColliderBounds(colliders);
  ExpectNear(both.Min(), {-2, -1, 0});
  ExpectNear(both.Max(), {7, 3, 0});
  EXPECT_EQ(EH::CombineColliderBounds({}), Bounds{});

  GameObject& walker = Object("Walker");
  walker.transform().SetLocalScale({2, 3, 1});
  auto& controller = walker.Add<engine::CharacterController>();
  controller.radius = 0.5f;
  controller.height = 2;
  controller.center = {0, 1, 0};
  Vec3 lower, upper;
  float radius = 0;
  // The radius becomes 0.5 * 2 = 1, the height 2 * 3 = 6 and the centre 1 * 3 = 3. The sphere
  // centres lie 6 / 2 - 1 = 2 below and above that, at 1 and 5, moved by the position passed in.
  EH::GetCapsuleCastData(controller, {10, 0, 0}, lower, upper, radius);
  EXPECT_FLOAT_EQ(radius, 1);
  ExpectNear(lower, {10, 1, 0});
  ExpectNear(upper, {10, 5, 0});

  auto& camera = Object("Eye").Add<engine::Camera>();
  camera.SetOrthographic(false);
  camera.SetFieldOfView(90);
  struct Case {
    float aspect;
    Rect viewport;
    Vec2 size;
  };
  // At 90 degrees the height at distance 3 is 2 * 3 * tan 45 = 6. An aspect of 0 means it is taken
  // from the viewport's share of the 200 by 100 screen: the full width gives 2, and half of it
  // gives 1.
  for (const Case& c :
       std::vector<Case>{{2, {0, 0, 1, 1}, {12, 6}}, {0, {0, 0, 1, 1}, {12, 6}}, {0, {0, 0, 0.5f, 1}, {6, 6}}}) {
    camera.SetViewport(c.viewport);
    ExpectNear(EH::CalculateViewportWorldSizeAtDistance(camera, 3, c.aspect, {200, 100}), c.size);
  }
  // The camera's own corner pixel lies at half that size, at that distance.
  camera.SetViewport({0, 0, 1, 1});
  // Pixel y runs downwards, so (200, 0) is the upper right corner.
  ExpectNear(camera.ScreenToWorld({200, 0}, 3, 200, 100), {6, 3, 3});
  ExpectNear(camera.ScreenToPlane({0, 100}, 3, 200, 100), {-6, -3, 3});
}

}  // namespace
