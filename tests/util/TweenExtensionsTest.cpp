/*
 * Checks the jump curves and the tweens that run on them, text formats for names, weighted choice,
 * array resizing, child look-up and the canvas helpers. The curve and text tests call plain
 * functions and need no runtime, while the others use the fixture's world. Tweens advance only
 * when the test steps frames, so elapsed time is counted in frames of 1/60 s. The canvas test sets
 * up input and the UI system with a fixed screen before it makes a canvas, and its later checks
 * reuse the same rectangles.
 */
#include "util/TweenExtensions.h"

#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace util;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Adds nothing to the base. It gives these tests a runtime that already holds the shared helper
// state.
class TweenExtensionsTest : public util::testing::UtilTest {};

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The curve is eased, so the midpoint of the path comes at time 2/3 and not at 1/2. The peak is 3
// times the length of up, 2, which makes 6.
TEST(JumpCurveTest, StartsLandsAndPeaksAtTheMidpoint) {
  Vec3 from{0, 0, 0}, to{4, 0, 2}, up{0, 2, 0};
  ExpectNear(CalcJumpVector(from, to, 0, up, 3), from);
  ExpectNear(CalcJumpVector(from, to, 1, up, 3), to);
  // e is 0.5 at time 2/3: halfway along, raised by the height times up's length.
  ExpectNear(CalcJumpVector(from, to, 2.0f / 3.0f, up, 3), {2, 6, 1});
  // The scale follows the same easing: it starts and ends at the first value and reaches the
  // second only at the midpoint.
  ExpectNear(CalcJumpScale(Vec3(1), Vec3(1.5f), 0), Vec3(1));
  ExpectNear(CalcJumpScale(Vec3(1), Vec3(1.5f), 1), Vec3(1));
  ExpectNear(CalcJumpScale(Vec3(1), Vec3(1.5f), 2.0f / 3.0f), Vec3(1.5f));
}

TEST_F(TweenExtensionsTest, JumpTweensLandOnTheirEnd) {
  // The tween system has to be in the runtime before the first jump is started, as it is what
  // moves the jumps forward.
  runtime.AddSystem<engine::TweenSystem>();
  GameObject& parent = runtime.world().CreateObject("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  GameObject& cup = runtime.world().CreateObject("Cup", &parent);
  bool done = false;
  TweenLocalJump(cup.transform(), {2, 0, 0}, {0, 1, 0}, 1, 0.5f).OnComplete([&] { done = true; });
  // Fifteen frames are a quarter of a second, half of the jump, so the cup must be well off the
  // ground. Sixteen more make 31, one past the 30 frames that 0.5 s takes.
  Frames(15);
  EXPECT_GT(cup.transform().LocalPosition().y, 0.1f);
  Frames(16);
  EXPECT_TRUE(done);
  ExpectNear(cup.transform().LocalPosition(), {2, 0, 0});
  // This one works in world space: the parent stands at x = 10, so reaching the world origin means
  // a local x of -10.
  TweenJump(cup.transform(), {0, 0, 0}, {0, 1, 0}, 1, 0.25f);
  Seconds(0.3f);
  ExpectNear(cup.transform().Position(), {0, 0, 0});
  // A destroyed object ends its hop quietly.
  TweenJump(cup.transform(), {5, 0, 0}, {0, 1, 0}, 1, 1);
  engine::Destroy(cup);
  // The wait outlasts the full second of the jump, so a tween that still touched the destroyed cup
  // would have left a fault to find.
  Seconds(1.1f);
  EXPECT_TRUE(runtime.TakeFaults().empty());
}

TEST(TextFormatTest, TrackingAndPlacementFormats) {
  struct Case {
    const char *text, *tracking, *placement;
  };
  // Each capital after the first character starts a new word, which is why "UIButton" splits into
  // single letters. A digit starts one after a small letter, but not after another digit or, in
  // "A1", after the leading capital. Tracking names end up in small letters, and placement names
  // only get their first letter raised.
  const Case cases[] = {
      {"", "", ""},
      {"CoinPack", "coin_pack", "Coin_Pack"},
      {"Level10", "level_10", "Level_10"},
      {"A1", "a1", "A1"},
      {"UIButton", "u_i_button", "U_I_Button"},
      {"coinPack", "coin_pack", "Coin_Pack"},
      {"RewardedVideo", "rewarded_video", "Rewarded_Video"},
      {"Pack2x3", "pack_2x_3", "Pack_2x_3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToTrackingFormat(std::string_view(c.text)), c.tracking);
    EXPECT_EQ(ToAdPlacementFormat(std::string_view(c.text)), c.placement);
  }
  EXPECT_EQ(ToLowercaseFormat("AbC"), "abc");
  EXPECT_EQ(ToUppercaseFormat("AbC"), "ABC");
  // Channels are clamped and then written as two hex digits: 0.5 * 255 = 127.5 rounds to 128,
  // which is 80, and an alpha of 2 becomes FF.
  EXPECT_EQ(ToColorString("hi", {1, 0.5f, 0, 2}), "<color=#FF8000FF>hi</color>");
}

TEST_F(TweenExtensionsTest, ChoicesAndLengths) {
  // With no entries, or with no weight above zero, there is nothing to choose and the index is -1,
  // so callers must test for it before indexing.
  EXPECT_EQ(ChooseRandomItem({}), -1);
  std::vector<float> zeros{0, 0, 0};
  EXPECT_EQ(ChooseRandomItem(zeros), -1);
  std::vector<float> ratios{0, 1, 0, 3};
  int counts[4] = {};
  // The weights 0, 1, 0, 3 give odds of 1 to 3, about 100 and 300 of the 400 draws. Entries of
  // weight zero must never come up. The comparison is loose, so it does not depend on the exact
  // draws.
  for (int i = 0; i < 400; ++i) ++counts[ChooseRandomItem(ratios)];
  EXPECT_EQ(counts[0] + counts[2], 0);
  EXPECT_GT(counts[3], counts[1]);

  std::vector<int> list{1, 2, 3};
  const int* data = list.data();
  // A list that already has the right length comes back with the same storage, so pointers into it
  // stay valid. A longer one is padded with the given value, and a shorter one loses its tail.
  EXPECT_EQ(EnsureArrayLength(list, 3, 9).data(), data);
  EXPECT_EQ(EnsureArrayLength(list, 5, 9), (std::vector<int>{1, 2, 3, 9, 9}));
  EXPECT_EQ(EnsureArrayLength(list, 2, 9), (std::vector<int>{1, 2}));
}

TEST_F(TweenExtensionsTest, ChildLookUpPrefersADirectChild) {
  GameObject& root = runtime.world().CreateObject("Root");
  GameObject& first = runtime.world().CreateObject("First", &root);
  GameObject& deep = runtime.world().CreateObject("Key", &first);
  GameObject& direct = runtime.world().CreateObject("Key", &root);
  // A plain depth-first search would meet the Key under First before the direct one. The direct
  // child has to win, and deeper levels are searched only when there is none.
  EXPECT_EQ(FindChildGameObject(root, "Key"), &direct);
  EXPECT_EQ(FindChildGameObject(first, "Key"), &deep);
  // Names are matched with their case, and a miss gives null.
  EXPECT_EQ(FindChildTransform(root, "key"), nullptr);
  EXPECT_EQ(FindChildTransform(root, "First"), &first.transform());
  SetActiveWithCheck(first, false);
  EXPECT_FALSE(first.ActiveSelf());
}

TEST_F(TweenExtensionsTest, CanvasGroupsAndRectangles) {
  // The UI system takes a pointer to the input, so the input is added first.
  auto& input = runtime.AddSystem<engine::Input>();
  runtime.AddSystem<engine::UiSystem>(&input).SetScreenSize({1080, 1920});
  GameObject& canvasObject = runtime.world().CreateObject("Canvas");
  auto& canvas = canvasObject.Add<engine::Canvas>();
  auto& group = canvasObject.Add<engine::CanvasGroup>();
  // Hiding a group also stops it from taking input. The variant below switches only the two input
  // flags and leaves alpha at 0.5.
  SetActive(group, false);
  EXPECT_EQ(group.alpha, 0);
  EXPECT_FALSE(group.interactable || group.blocksRaycasts);
  group.alpha = 0.5f;
  SetActiveWithoutAlpha(group, true);
  EXPECT_EQ(group.alpha, 0.5f);
  EXPECT_TRUE(group.interactable && group.blocksRaycasts);

  // Makes a rectangle under the given parent, with center as the place of its lower left corner,
  // relative to the parent.
  auto makeRect = [&](GameObject& parent, Vec2 center, Vec2 size) -> engine::RectTransform& {
    auto& rect = runtime.world().CreateObject("Rect", &parent).Add<engine::RectTransform>();
    rect.Place({0, 0}, center, size);
    return rect;
  };
  // A viewport far from the canvas origin, so that its own space differs from the canvas's. Place puts the pivot
  // at the lower left corner.
  auto& viewport = makeRect(canvasObject, {600, 900}, {200, 200});
  auto& inside = makeRect(viewport.gameObject(), {100, 100}, {50, 50});
  auto& across = makeRect(viewport.gameObject(), {190, 100}, {50, 50});
  // In the viewport's own space, 0 to 200, the first rectangle covers x 100 to 150 and fits, while
  // the second covers 190 to 240 and sticks out.
  EXPECT_TRUE(IsElementFullyView(viewport, inside));
  EXPECT_FALSE(IsElementFullyView(viewport, across));
  // The bounds are those of the viewport alone: the child that reaches x = 240 does not widen
  // them. An object without a rectangle gives default bounds.
  EXPECT_EQ(CalculateRelativeLocalBounds(viewport.gameObject()), (Bounds{{100, 100, 0}, {200, 200, 0}}));
  EXPECT_EQ(CalculateRelativeLocalBounds(runtime.world().CreateObject("Plain")), Bounds{});
  // Viewport fractions scale with the size, from the lower left corner: 0.5 * 200 = 100 and 0.25 *
  // 200 = 50.
  EXPECT_EQ(ViewportToRectTransformPosition(viewport, {0.5f, 0.25f}), Vec3(100, 50, 0));

  // It spans x 1030 to 1130 on a screen 1080 wide, so its two left corners are visible and the two
  // right ones are not.
  auto& offScreen = makeRect(canvasObject, {1030, 100}, {100, 100});
  EXPECT_EQ(CountCornersVisibleFrom(inside), 4);
  EXPECT_EQ(CountCornersVisibleFrom(offScreen), 2);
  EXPECT_TRUE(IsFullyVisibleFrom(inside));
  EXPECT_FALSE(IsFullyVisibleFrom(offScreen));
  EXPECT_TRUE(IsVisibleFrom(offScreen));
  // Visibility also needs the object to be active, whatever its corners say.
  offScreen.gameObject().SetActive(false);
  EXPECT_FALSE(IsVisibleFrom(offScreen));

  // Canvas positions are measured from the centre with y up. The screen's top right corner, (1080,
  // 0) with y down, is therefore (540, 960).
  EXPECT_EQ(ViewportToCanvasPosition(canvas, {0.5f, 0.5f}), Vec3(0));
  EXPECT_EQ(ScreenToCanvasPosition(canvas, {1080, 0}), Vec3(540, 960, 0));
  auto& camera = runtime.world().CreateObject("Camera").Add<engine::Camera>();
  camera.transform().SetPosition({0, 0, -10});
  // The point (0, 5, 0) lies on the top edge of this camera's view, half of 1920 above the canvas
  // centre.
  Vec3 atTop = WorldToCanvasPosition(canvas, {0, 5, 0}, &camera);
  // This canvas conversion cannot do without a camera and throws instead of returning a position.
  EXPECT_THROW(WorldToCanvasPosition(canvas, {0, 5, 0}, nullptr), std::logic_error);
  EXPECT_NEAR(atTop.x, 0, 1e-3f);
  EXPECT_NEAR(atTop.y, 960, 1e-2f);
  // A world point as a place in a rectangle: the top centre of the view is the middle of the rectangle's top edge.
  Vec3 inRect = WorldToRectTransformPosition(viewport, {0, 5, 0}, camera);
  EXPECT_NEAR(inRect.x, 100, 1e-3f);
  EXPECT_NEAR(inRect.y, 200, 1e-2f);
  // This rectangle was never placed and has no canvas above it, so there is no space to convert
  // into and the call throws.
  auto& unplaced = runtime.world().CreateObject("Loose").Add<engine::RectTransform>();
  EXPECT_THROW(WorldToRectTransformPosition(unplaced, {0, 5, 0}, camera), std::logic_error);
}

}  // namespace
