/*
 * Checks the measuring helpers: world and unscaled bounds of object trees, the screen rectangles
 * they project to, clipping at the screen borders, merging of rectangles, and UI rectangles in
 * pixels. Each test builds objects in the fixture's runtime, places them by local position, and
 * compares results with figures worked out by hand. The two camera builders keep that arithmetic
 * short, because one unit is ten pixels in the flat view and the perspective view divides by
 * depth. Screen rectangles have y counted down from the top, while world y counts up.
 */
#include "util/TransformUtility.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/string_cast.hpp>
#include <memory>
#include <vector>

#include "UtilFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace util;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using TU = TransformUtility;

namespace {

// A box-shaped mesh: only its bounds matter here.
std::shared_ptr<engine::Mesh> BoxMesh(Vec3 min, Vec3 max) {
  // The two opposite corners are the only vertices, so the box they span runs exactly from min to
  // max. MarkChanged follows the write to positions.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {min, max};
  mesh->MarkChanged();
  return mesh;
}

// The default tolerance is a thousandth of a pixel, which absorbs float error from the projection
// but not a rounding to whole pixels.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}
void ExpectBounds(const Bounds& actual, const Bounds& expected) {
  EXPECT_TRUE(engine::ApproximatelyEqual(actual.center, expected.center, 1e-4f))
      << glm::to_string(actual.center) << " vs " << glm::to_string(expected.center);
  EXPECT_TRUE(engine::ApproximatelyEqual(actual.size, expected.size, 1e-4f))
      << glm::to_string(actual.size) << " vs " << glm::to_string(expected.size);
}

// Objects are made in the fixture's own runtime, so each test starts with an empty world and may
// reuse names.
class TransformUtilityTest : public util::testing::UtilTest {
 protected:
  // The position is local to the parent, so a child of an object at x = 5 that is given x = 100
  // stands at x = 105.
  GameObject& Object(const char* name, GameObject* parent = nullptr, Vec3 position = Vec3(0)) {
    GameObject& object = runtime.world().CreateObject(name, parent);
    object.transform().SetLocalPosition(position);
    return object;
  }
  // half is half the edge length: the default cube has a local size of 2, before its own scale or
  // its parents' scale applies.
  GameObject& Cube(const char* name, GameObject* parent, Vec3 position, float half = 1) {
    GameObject& object = Object(name, parent, position);
    object.Add<engine::MeshRenderer>().SetMesh(BoxMesh(Vec3(-half), Vec3(half)));
    return object;
  }
  // Ten world units across a 100-pixel screen, looking along +z from z = -10: the origin is pixel (50, 50).
  engine::Camera& Orthographic() {
    auto& camera = Object("Flat", nullptr, {0, 0, -10}).Add<engine::Camera>();
    camera.SetOrthographicSize(5);
    return camera;
  }
  // From the origin along +z with a 90 degree view: a point (x, y, z) lands at pixel 50 + 50 x / z, 50 - 50 y / z.
  engine::Camera& Perspective() {
    auto& camera = Object("Eye").Add<engine::Camera>();
    camera.SetOrthographic(false);
    camera.SetFieldOfView(90);
    return camera;
  }
  // This must agree with the pixel formulas of the two camera builders, which hold for a square of
  // 100 by 100.
  Vec2 screen{100, 100};
};

TEST_F(TransformUtilityTest, WorldBoxesGatherTheWholeTree) {
  GameObject& root = Cube("Root", nullptr, {0, 0, 0});
  GameObject& child = Cube("Child", &root, {5, 0, 0});
  Object("Sparks", &child, {100, 0, 0}).Add<engine::ParticleSystem>();  // draws, but reports no box
  auto& sprite = Object("Sprite", &child, {0, -4, 0}).Add<engine::SpriteRenderer>();
  sprite.SetSize({2, 2});
  child.SetActive(false);  // inactive children count too
  // Root spans x -1 to 6 together with the child at 4 to 6. The sprite stands at (5, -4) and pulls
  // the bottom down to -5, while the cubes reach up to 1. That gives centre (2.5, -2, 0) and size
  // (7, 6, 2). Had Sparks counted as a point at x = 105, the box would be far wider.
  ExpectBounds(TU::CalculateBounds(root), {{2.5f, -2, 0}, {7, 6, 2}});

  // A turned object's box holds its turned corners.
  GameObject& turned = Cube("Turned", nullptr, {10, 0, 0});
  // A square of edge 2 turned by 45 degrees is as wide as its diagonal, 2 * sqrt(2). Depth lies
  // along the turning axis and stays 2.
  turned.transform().SetLocalEulerAngles({0, 0, 45});
  ExpectBounds(TU::CalculateBounds(turned), {{10, 0, 0}, {2 * std::sqrt(2.0f), 2 * std::sqrt(2.0f), 2}});

  // Nothing to measure: a point box where the objects stand.
  GameObject& empty = Object("Empty", nullptr, {3, 4, 5});
  EXPECT_EQ(TU::CalculateBounds(empty), (Bounds{{3, 4, 5}, Vec3(0)}));
  std::vector<GameObject*> none;
  EXPECT_EQ(TU::CalculateBounds(none), Bounds{});
  std::vector<GameObject*> twoEmpty{&empty, &Object("Other", nullptr, {1, 0, 1})};
  // Several objects without a box give the mean of their positions, (3 + 1) / 2 = 2 and so on,
  // with zero size. The result does not span the distance between them.
  EXPECT_EQ(TU::CalculateBounds(twoEmpty), (Bounds{{2, 2, 3}, Vec3(0)}));
  // Once one object has a box, the ones without stop counting: the point (3, 4, 5) neither widens
  // nor shifts the result.
  std::vector<GameObject*> mixed{&empty, &turned};
  EXPECT_EQ(TU::CalculateBounds(mixed), TU::CalculateBounds(turned));

  EXPECT_EQ(TU::GetCenter(empty), Vec3(3, 4, 5));
  GameObject& offCentre = Object("OffCentre", nullptr, {1, 0, 0});
  offCentre.Add<engine::MeshRenderer>().SetMesh(BoxMesh({0, 0, 0}, {2, 2, 0}));
  offCentre.transform().SetLocalScale(2);
  // The centre is that of the box and not the pivot: the mesh centre (1, 1, 0) doubled is (2, 2,
  // 0), plus the position (1, 0, 0).
  EXPECT_EQ(TU::GetCenter(offCentre), Vec3(3, 2, 0));
  std::vector<GameObject*> pair{&empty, &offCentre};
  // The common centre is the mean of the single centres (3, 4, 5) and (3, 2, 0), so an object
  // without a box does count in it, unlike in the bounds above.
  EXPECT_EQ(TU::GetCommonCenter(pair), Vec3(3, 3, 2.5f));
  std::vector<Vec3> points{{1, 2, 3}, {3, 2, 1}};
  EXPECT_EQ(TU::CenterPoint(points), Vec3(2, 2, 2));
  // No points give zero and not a division by the count.
  EXPECT_EQ(TU::CenterPoint({}), Vec3(0));
}

TEST_F(TransformUtilityTest, UnscaledBoxesStandAtTheOriginUnturned) {
  GameObject& box = Cube("Box", nullptr, {7, 3, 1});
  box.transform().SetLocalEulerAngles({0, 0, 30});
  box.transform().SetLocalScale(2);
  GameObject& child = Cube("Child", &box, {0, 5, 0});
  Cube("Grandchild", &child, {0, 50, 0}, 5);
  // Bare has no renderer, so it must get no entry in the lists of boxes below.
  Object("Bare", &child);

  // The cube of edge 2 scaled by 2 has size 4. Its position (7, 3, 1) and its turn of 30 degrees
  // leave no trace.
  ExpectBounds(TU::CalculateUnscaledBounds(box, false), {Vec3(0), Vec3(4)});
  // The child counts, measured at the origin too; the larger grandchild does not.
  ExpectBounds(TU::CalculateUnscaledBounds(box, true), {Vec3(0), Vec3(4)});
  // The child's own scale multiplies with its parent's: 2 * 3 * 2 = 12 in y, and 2 * 1 * 2 = 4 in
  // x and z.
  child.transform().SetLocalScale({1, 3, 1});
  ExpectBounds(TU::CalculateUnscaledBounds(box, true), {Vec3(0), {4, 12, 4}});
  // Measuring put everything back.
  EXPECT_TRUE(engine::ApproximatelyEqual(box.transform().Position(), {7, 3, 1}));
  // The angle is compared with a tolerance because it is converted back from the stored rotation
  // to degrees.
  EXPECT_NEAR(engine::ToEulerDegrees(box.transform().LocalRotation()).z, 30, 1e-3f);

  // One box for each object that has one, depth first, inactive ones on request.
  child.Child(0)->SetActive(false);
  TU::BoundsMap active = TU::CalculateAllTransBound(box, false);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].first, &box);
  EXPECT_EQ(active[1].first, &child);
  TU::BoundsMap all = TU::CalculateAllTransBound(box, true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].first->Name(), "Grandchild");
}

TEST_F(TransformUtilityTest, ScreenRectsOfBoxes) {
  engine::Camera& camera = Orthographic();
  Bounds onScreen{{1, 1, 0}, {2, 2, 2}};
  // The box covers x 0 to 2 and y 0 to 2. At ten pixels a unit that is x 50 to 70, and y 30 to 50
  // from the top because world y points up.
  ExpectRect(TU::BoundsToScreenRect(camera, screen, onScreen), {50, 30, 20, 20});
  ExpectRect(TU::BoundsToScreenRectMinMax(camera, screen, onScreen), {50, 30, 20, 20});
  Bounds farRight{{20, 0, 0}, {2, 2, 2}};
  std::vector<Bounds> boxes{onScreen, farRight};
  // The far box covers pixels x 240 to 260 and y 40 to 60. Merged without clamping to the screen,
  // the rectangle runs from 50 to 260 and from 30 to 60, hence 210 by 30.
  ExpectRect(TU::BoundsToScreenRect(camera, screen, boxes), {50, 30, 210, 30});
  // The last argument leaves out boxes that are off the screen. When it leaves out all of them, as
  // below, the result is the empty rectangle.
  ExpectRect(TU::BoundsToScreenRect(camera, screen, boxes, true), {50, 30, 20, 20});
  std::vector<Bounds> unseen{farRight};
  EXPECT_EQ(TU::BoundsToScreenRect(camera, screen, unseen, true), Rect{});
  EXPECT_EQ(TU::BoundsToScreenRect(camera, screen, std::span<const Bounds>{}), Rect{});

  // The tight rectangle of a turned object, which is left as it was.
  GameObject& bar = Object("Bar", nullptr, {1, 0, 0});
  bar.Add<engine::MeshRenderer>().SetMesh(BoxMesh({-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}));
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  // Turned by 90 degrees, the 2 by 1 bar is 1 wide and 2 high around x = 1, so it covers pixels 55
  // to 65 across and 40 to 60 down. The box of the unturned bar would give 20 by 10.
  ExpectRect(TU::CalculateScreenRect(bar, camera, screen), {55, 40, 10, 20});
  EXPECT_NEAR(engine::ToEulerDegrees(bar.transform().LocalRotation()).z, 90, 1e-3f);
  // An object with nothing to measure gives the empty rectangle and not a point at its position.
  EXPECT_EQ(TU::CalculateScreenRect(Object("NoRenderer"), camera, screen), Rect{});
}

TEST_F(TransformUtilityTest, ClippedScreenRects) {
  engine::Camera& flat = Orthographic();
  engine::Camera& eye = Perspective();
  GameObject& placed = Object("Placed", nullptr, {1, 0, 0});
  placed.transform().SetLocalScale(2);
  GameObject& origin = Object("Origin");
  struct Case {
    const char* what;
    engine::Camera* camera;
    GameObject* transform;
    Bounds bounds;
    Rect rect;
    bool outOfScreen;
  };
  // In "on screen" the bounds already hold the scale, so only the position is added: x -1 to 3
  // becomes pixels 40 to 80. In "three off" the near face, at z = 1, has corners at x 50 and 125
  // and y -10 and 75. Only (50, 75) is on the screen, and the rest is cut at x = 100 and y = 0. In
  // "four off" the near face leaves the screen whole, which counts as out although the far face is
  // still visible. A missing camera gives an empty rectangle without raising the flag.
  for (const Case& c : std::vector<Case>{
           // The unscaled box of a cube of half-size 1 scaled by 2 is placed by its object.
           {"on screen", &flat, &placed, {Vec3(0), Vec3(4)}, {40, 30, 40, 40}, false},
           // Three corners past the right and top borders: the rect runs to where the edges cross them, a
           // vertical edge included.
           {"three off", &eye, &origin, {{0.75f, 0.35f, 1.5f}, {1.5f, 1.7f, 1}}, {50, 0, 50, 75}, false},
           {"four off", &eye, &origin, {{0.75f, 0, 1.5f}, {1.5f, 2.4f, 1}}, {}, true},
           {"behind", &eye, &origin, {{0, 0, -2}, Vec3(1)}, {}, true},
           {"no camera", nullptr, &origin, {Vec3(0), Vec3(1)}, {}, false},
       }) {
    SCOPED_TRACE(c.what);
    // The flag starts as the opposite of the expected value, so a call that forgets to write it
    // fails the check.
    bool outOfScreen = !c.outOfScreen;
    ExpectRect(TU::CalculateScreenRectFromBound(*c.transform, c.camera, screen, c.bounds, outOfScreen), c.rect);
    EXPECT_EQ(outOfScreen, c.outOfScreen);
  }

  // Entries out of screen are reported, and the rest still merge.
  TU::BoundsMap entries{
      {&origin, {{0, 0, -20}, Vec3(1)}}, {&placed, {Vec3(0), Vec3(4)}}, {&origin, {{1, 1, 0}, Vec3(2)}}};
  // The first entry, at z = -20, lies behind the camera at z = -10 and raises the flag. The last
  // one, pixels 50 to 70 by 30 to 50, lies within the second's rectangle, so the merged result
  // equals the second's.
  bool outOfScreen = false;
  ExpectRect(TU::CalculateCombineScreenRect(entries, &flat, screen, outOfScreen), {40, 30, 40, 40});
  EXPECT_TRUE(outOfScreen);
  ExpectRect(TU::CalculateCombineScreenRect(origin, {{1, 1, 0}, Vec3(2)}, &flat, screen, outOfScreen),
             {50, 30, 20, 20});
  // The flag was still true from the call before, so this also shows that it is cleared when
  // nothing is out of screen.
  EXPECT_FALSE(outOfScreen);
}

TEST_F(TransformUtilityTest, EdgesCrossTheScreenBorders) {
  // Makes a projected corner: pixel x and y, and a depth that is positive in front of the camera.
  auto at = [](float x, float y, float depth = 1) { return TU::CalculatePointResult{{x, y, depth}}; };
  struct Case {
    const char* what;
    TU::CalculatePointResult from, to;
    std::vector<Vec3> crossings;
  };
  // The diagonal follows y = x + 50, so it meets x = 0 at 50 and y = 100 at x = 50. Crossings are
  // compared in order and carry depth 0. Vertical edges have no finite slope and need their own
  // path. "behind" uses the pixels of "diagonal", yet one end with negative depth is enough to
  // give no crossing.
  for (const Case& c : std::vector<Case>{
           {"diagonal", at(-50, 0), at(50, 100), {{0, 50, 0}, {50, 100, 0}}},
           {"vertical", at(30, -20), at(30, 120), {{30, 0, 0}, {30, 100, 0}}},
           {"vertical beyond the right", at(130, -20), at(130, 120), {}},
           {"horizontal", at(-10, 40), at(110, 40), {{0, 40, 0}, {100, 40, 0}}},
           {"both left", at(-10, 0), at(-5, 100), {}},
           {"behind", at(-50, 0, -1), at(50, 100), {}},
       }) {
    std::vector<Vec3> points;
    TU::GetInterceptionPoint(c.from, c.to, points, {100, 100});
    EXPECT_EQ(points, c.crossings) << c.what;
  }
  // The borders belong to the screen: both (0, 0) and (100, 100) are inside, and a hundredth of a
  // pixel beyond is out.
  EXPECT_FALSE(TU::CheckPointOutOfScreen(at(100, 100), {100, 100}));
  EXPECT_FALSE(TU::CheckPointOutOfScreen(at(0, 0), {100, 100}));
  EXPECT_TRUE(TU::CheckPointOutOfScreen(at(100.01f, 50), {100, 100}));
  EXPECT_TRUE(TU::CheckPointOutOfScreen(at(50, -0.01f), {100, 100}));
}

TEST_F(TransformUtilityTest, RectsMergeAndCirclesSpread) {
  struct Case {
    Rect combined, added, result;
  };
  // An empty rectangle adds nothing on either side. Without that rule the third case would stretch
  // to the point (5, 5). The last case spans 0 to 3 across and 0 to 4 down.
  for (const Case& c : std::vector<Case>{{{}, {1, 2, 3, 4}, {1, 2, 3, 4}},
                                         {{1, 2, 3, 4}, {}, {1, 2, 3, 4}},
                                         {{0, 0, 1, 1}, {5, 5, 0, 0}, {0, 0, 1, 1}},
                                         {{0, 0, 1, 1}, {2, 3, 1, 1}, {0, 0, 3, 4}}}) {
    Rect combined = c.combined;
    TU::CalculateCombineRect(combined, c.added);
    EXPECT_EQ(combined, c.result);
  }

  std::vector<Vec2> around = TU::GetPositionsAroundPoint({0, 0}, 4, 1);
  // Positions start at +x and go counterclockwise in equal steps, here 90 degrees.
  std::vector<Vec2> expected{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  ASSERT_EQ(around.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_LT(glm::length(around[i] - expected[i]), 1e-5f) << i;
  // Index 1 of three lies at 120 degrees: x = 3 + 2 * cos 120 = 2 and y = 4 + 2 * sin 120 = 4 +
  // sqrt(3).
  EXPECT_LT(glm::length(TU::GetPositionsAroundPoint({3, 4}, 3, 2)[1] - Vec2(2, 4 + std::sqrt(3.0f))), 1e-5f);
  EXPECT_TRUE(TU::GetPositionsAroundPoint({0, 0}, 0, 1).empty());

  Vec2 lo{5}, hi{5};
  // Each axis widens by itself: x = 1 lowers only lo, and y = 9 raises only hi. Both start at the
  // same point, so neither is an empty range.
  TU::GetMinMax({1, 9}, lo, hi);
  EXPECT_EQ(lo, Vec2(1, 5));
  EXPECT_EQ(hi, Vec2(5, 9));
  // The matrix scales first and then moves: the centre (1, 0, 0) becomes (2, 0, 0) and then (3, 2,
  // 3), and the size doubles.
  ExpectBounds(
      TU::TranslateBounds(glm::scale(glm::translate(engine::Mat4(1), {1, 2, 3}), {2, 2, 2}), {{1, 0, 0}, {1, 2, 3}}),
      {{3, 2, 3}, {2, 4, 6}});
}

TEST_F(TransformUtilityTest, UiRectanglesMeasureInScreenPixels) {
  // Without a UI system the canvas is its 1080 x 1920 design at one pixel per unit.
  GameObject& canvas = Object("Canvas");
  canvas.Add<engine::Canvas>();
  auto& panel = Object("Panel", &canvas).Add<engine::RectTransform>();
  panel.Place({0, 0}, {100.5f, 200}, {50, 40});
  auto& badge = Object("Badge", &canvas).Add<engine::RectTransform>();
  badge.Place({0, 0}, {300, 200}, {10, 10});

  // The panel's lower edge is 200 above the canvas bottom and its upper edge 240, so measured from
  // the top it starts at 1920 - 240 = 1680.
  ExpectRect(TU::CalculateScreenRect(panel, false), {100.5f, 1680, 50, 40});
  // The flag asks for whole pixels, which turns 100.5 into 100.
  ExpectRect(TU::CalculateScreenRect(panel, true), {100, 1680, 50, 40});
  std::vector<const engine::RectTransform*> both{&panel, &badge};
  // The union runs from 100.5 to the badge's right edge at 310, a width of 209.5. The badge's
  // height of 10 lies within the panel's 40.
  ExpectRect(TU::RectTransformToScreenSpace(both), {100.5f, 1680, 209.5f, 40});
  ExpectBounds(TU::CalculateBounds(panel.gameObject()), {{125.5f, 1700, 0}, {50, 40, 0}});

  Rect local;
  // The local rectangle has y up from the panel's pivot. The screen rows 1690 to 1700 are 220 to
  // 230 above the canvas bottom, less 200 is 20 to 30, and x is 110.5 - 100.5 = 10.
  EXPECT_TRUE(TU::ScreenRectToLocalRectInRectangle(panel, {110.5f, 1690, 20, 10}, local));
  ExpectRect(local, {10, 20, 20, 10});
  // A zero scale flattens the panel, so screen points have no unique local place. The call returns
  // false and also resets the output, which still held the earlier result.
  panel.transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(TU::ScreenRectToLocalRectInRectangle(panel, {110.5f, 1690, 20, 10}, local));
  EXPECT_EQ(local, Rect{});
}

}  // namespace
