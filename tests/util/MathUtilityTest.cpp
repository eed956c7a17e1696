/*
 * Checks pointer queries over the user interface, easing and curves, edge indicators for targets
 * out of view, weighted choice and point scattering. Tests that need input, a canvas or a camera
 * build them in the runtime, adding Input first because the interface system takes a pointer to
 * it. The geometry tests call pure functions on literal values. Random results are checked by the
 * rules they must obey rather than by exact values.
 */
#include "util/MathUtility.h"

#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

using namespace util;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

class MathUtilityTest : public util::testing::UtilTest {};

TEST_F(MathUtilityTest, PointerOverUi) {
  // Without an interface system the two queries disagree: this one says yes, while the one that
  // collects hits says no.
  EXPECT_TRUE(IsPointerOverUIObject());
  std::vector<engine::UiHit> hits;
  EXPECT_FALSE(GetCurrentObjectsInPointerPosition(hits));
  auto& input = runtime.AddSystem<engine::Input>();
  auto& ui = runtime.AddSystem<engine::UiSystem>(&input);
  ui.SetScreenSize({1080, 1920});
  GameObject& canvas = runtime.world().CreateObject("Canvas");
  canvas.Add<engine::Canvas>();
  auto makeImage = [&](const char* name) -> GameObject& {
    GameObject& o = runtime.world().CreateObject(name, &canvas);
    o.Add<engine::RectTransform>().Place({0, 0}, {540, 960}, {200, 200});
    o.Add<engine::Image>();
    return o;
  };
  // The images made below cover this point, and the frame after the push lets the input system
  // take in the move.
  input.PushPointerMove(0, {540, 960});
  Frames(1);
  EXPECT_FALSE(IsPointerOverUIObject());
  // No hit at all still counts as success. The answer turns false only once the sole hit is an
  // object marked with IgnorePointer.
  EXPECT_TRUE(GetCurrentObjectsInPointerPosition(hits));
  EXPECT_TRUE(hits.empty());
  GameObject& marked = makeImage("Marked");
  marked.Add<engine::IgnorePointer>();
  EXPECT_FALSE(IsPointerOverUIObject());
  EXPECT_FALSE(GetCurrentObjectsInPointerPosition(hits));
  makeImage("Button");
  EXPECT_TRUE(IsPointerOverUIObject());
  EXPECT_TRUE(GetCurrentObjectsInPointerPosition(hits));
  // The marked image stays in the list; it just does not count as a hit by itself.
  EXPECT_EQ(hits.size(), 2u);
}

TEST(EaseAndCurvesTest, EaseInSineAndBezier) {
  EXPECT_NEAR(EaseInSine(0, 1, 0), 0, 1e-6f);
  EXPECT_NEAR(EaseInSine(0, 1, 1), 1, 1e-6f);
  // The curve is 1 - cos(t * 90 degrees), so two thirds gives 1 - cos 60 = 0.5.
  EXPECT_NEAR(EaseInSine(0, 1, 2.0f / 3.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(EaseInSine(2, 4, 1), 4, 1e-6f);
  Vec2 a{0, 0}, b{1, 2}, c{3, 2}, d{4, 0};
  // The parameter is held within 0 to 1, so values outside it give the end points.
  EXPECT_EQ(Bezier(a, b, c, d, -1), a);
  EXPECT_EQ(Bezier(a, b, c, d, 2), d);
  EXPECT_EQ(Bezier(a, b, c, 2), c);
  EXPECT_EQ(Bezier(a, d, 0.25f), Vec2(1, 0));
  // The weights at the middle are 1/8, 3/8, 3/8 and 1/8: x is (3 + 9 + 4) / 8 = 2 and y is (6 + 6)
  // / 8 = 1.5.
  EXPECT_EQ(Bezier(a, b, c, d, 0.5f), Vec2(2, 1.5f));
}

TEST(IndicatorGeometryTest, InterceptsAndOffsets) {
  engine::Rect rect{0, 0, 100, 50};
  EXPECT_EQ(CalculateEdgeIntercept({150, 25}, rect), Vec2(100, 25));
  EXPECT_EQ(CalculateEdgeIntercept({50, -100}, rect), Vec2(50, 0));
  // The centre has no direction towards an edge, so the test accepts any finite point on the
  // border.
  Vec2 centre = CalculateEdgeIntercept({50, 25}, rect);
  EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
  EXPECT_TRUE(centre.x == 0 || centre.x == 100 || centre.y == 0 || centre.y == 50);
  // The point moves on along the line from the first to the second by half the length of (6, 8),
  // so 10 + 5. Two equal points have no direction, and the point stays.
  EXPECT_EQ(CalculateOffsetPoint({0, 0}, {10, 0}, {6, 8}), Vec2(15, 0));
  EXPECT_EQ(CalculateOffsetPoint({1, 1}, {1, 1}, {6, 8}), Vec2(1, 1));
  EXPECT_TRUE(TargetInBoundCheck({1, -1, 5}, {2, 2, 0}));
  // Only the sign of z differs from the line above: a negative depth fails the check.
  EXPECT_FALSE(TargetInBoundCheck({1, -1, -5}, {2, 2, 0}));
}

TEST_F(MathUtilityTest, OffScreenAndIndicators) {
  auto& camera = runtime.world().CreateObject("Camera").Add<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  // Half as wide as it is high, which turns 5 units vertically into 2.5 horizontally. A point
  // exactly on the border already counts as off screen.
  Vec2 screen{1000, 2000};
  // The camera shows 5 units up and down, 2.5 left and right.
  EXPECT_TRUE(IsPositionOffScreen({-2.5f, 0}, camera, screen));
  EXPECT_FALSE(IsPositionOffScreen({-2.4f, 0}, camera, screen));
  EXPECT_TRUE(IsPositionOffScreen({0, 6}, camera, screen));

  auto& input = runtime.AddSystem<engine::Input>();
  runtime.AddSystem<engine::UiSystem>(&input).SetScreenSize({1080, 1920});
  GameObject& canvasObject = runtime.world().CreateObject("Canvas");
  canvasObject.Add<engine::Canvas>();
  auto& rect = canvasObject.Add<engine::RectTransform>();
  // Starting from 7 shows that a missing camera leaves the output alone.
  Vec3 target{7, 7, 7};
  bool out = true;
  EXPECT_FALSE(CalculateOutOfScreenPosition({0, 0, 0}, nullptr, &rect, target, 0.8f, out));
  EXPECT_EQ(target, Vec3(7));
  // The return value says that a position was computed; whether the target is out of view is
  // reported separately through the last argument.
  EXPECT_TRUE(CalculateOutOfScreenPosition({0, 0, 0}, &camera, &rect, target, 0.8f, out));
  EXPECT_FALSE(out);
  EXPECT_TRUE(CalculateOutOfScreenPosition({0, 50, 0}, &camera, &rect, target, 0.8f, out));
  EXPECT_TRUE(out);
  // Straight up: on the top edge of the centred part, 0.8 of the half height above the centre.
  EXPECT_NEAR(target.x, 0, 0.5f);
  EXPECT_NEAR(target.y, 960 * 0.8f, 0.5f);
}

TEST_F(MathUtilityTest, WeightedChoiceAndScattering) {
  // Entries of weight 0 must never be drawn, which leaves indexes 1 and 3.
  std::vector<float> weights{0, 1, 0, 2};
  for (int i = 0; i < 200; ++i) {
    int pick = RandomChoiceFollowingDistribution(weights);
    EXPECT_TRUE(pick == 1 || pick == 3) << pick;
  }
  std::vector<Vec2> points = GetPointsInRegion(1, {10, 6});
  EXPECT_GT(points.size(), 10u);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_TRUE(points[i].x >= 0 && points[i].x < 10 && points[i].y >= 0 && points[i].y < 6);
    // Starting at i + 1 compares each pair once. The small allowance covers rounding in the
    // distance.
    for (size_t j = i + 1; j < points.size(); ++j) EXPECT_GE(glm::length(points[i] - points[j]), 1 - 1e-4f);
  }
  // The diagonal of a 1 by 1 region is about 1.41, so two points 5 apart cannot fit.
  EXPECT_LE(GetPointsInRegion(5, {1, 1}).size(), 1u);
  // The circle is centred on (3, 3), not on the origin, so the centre is subtracted before
  // measuring.
  for (Vec2 p : GetPointsInCircle(3, 1)) EXPECT_LT(glm::length(p - Vec2(3)), 3);
}

}  // namespace
