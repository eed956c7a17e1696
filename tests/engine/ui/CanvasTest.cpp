#include "engine/ui/Canvas.h"

#include "engine/ui/UiFixture.h"

namespace engine::test {

namespace {
void ExpectRect(Rect actual, Rect expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}
}  // namespace

using CanvasTest = UiTest;

// The canvas keeps 1080 units across on tall screens and 1920 up on wide ones, between 9:21 and 3:4, and sits
// centred past those.
TEST_F(CanvasTest, FitsTheScreenFromTallToWide) {
  struct Case {
    const char* name;
    Vec2 screen, canvasSize;
    Rect area;
  };
  const Case cases[] = {
      {"9:21", {900, 2100}, {1080, 2520}, {0, 0, 900, 2100}},
      {"9:16", {540, 960}, {1080, 1920}, {0, 0, 540, 960}},
      {"3:4", {1536, 2048}, {1440, 1920}, {0, 0, 1536, 2048}},
      {"wide", {2560, 1440}, {1440, 1920}, {(2560 - 1080) / 2.0f, 0, 1080, 1440}},
      {"taller than 9:21", {800, 2400}, {1080, 2520}, {0, (2400 - 800 * 21 / 9.0f) / 2, 800, 800 * 21 / 9.0f}},
  };
  GameObject& root = MakeCanvas();
  Canvas& canvas = *root.Get<Canvas>();
  // A corner badge: anchored top right with its pivot there, pulled 20 in and 30 down.
  GameObject& badge = GameObject::Create("badge", &root);
  auto& rect = badge.Add<RectTransform>();
  rect.Place({1, 1}, {-20, -30}, {200, 100});
  // A bar stretched along the bottom with insets.
  GameObject& bar = GameObject::Create("bar", &root);
  auto& barRect = bar.Add<RectTransform>();
  barRect.anchorMin = {0, 0};
  barRect.anchorMax = {1, 0};
  barRect.pivot = {0.5f, 0};
  barRect.anchoredPosition = {0, 40};
  barRect.sizeDelta = {-100, 160};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.SetScreenSize(c.screen);
    EXPECT_NEAR(canvas.Size().x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(canvas.Size().y, c.canvasSize.y, 0.5f);
    ExpectRect(canvas.ScreenArea(), c.area, 0.5f);
    float scale = canvas.Scale();
    EXPECT_NEAR(scale, c.area.width / c.canvasSize.x, 1e-4f);
    Vec2 size = canvas.Size();
    ExpectRect(rect.CanvasRect(), {size.x - 220, size.y - 130, 200, 100}, 0.05f);
    ExpectRect(rect.ScreenRect(), {c.area.x + (size.x - 220) * scale, c.area.y + 30 * scale, 200 * scale, 100 * scale},
               0.05f);
    ExpectRect(barRect.CanvasRect(), {50, 40, size.x - 100, 160}, 0.05f);
    // Screen and canvas points convert both ways.
    Vec2 p = canvas.CanvasToScreen({100, 200});
    Vec2 back = canvas.ScreenToCanvas(p);
    EXPECT_NEAR(back.x, 100, 0.01f);
    EXPECT_NEAR(back.y, 200, 0.01f);
  }
}

// A backdrop canvas with no aspect limits covers the whole window, behind a centred game canvas.
TEST_F(CanvasTest, ABackdropCanvasWithoutLimitsCoversAWideWindow) {
  ui.SetScreenSize({2560, 1440});
  Canvas& backdrop = *MakeCanvas(-10).Get<Canvas>();
  backdrop.narrowestAspect = 0;
  backdrop.widestAspect = 1e6f;
  EXPECT_EQ(backdrop.ScreenArea(), (Rect{0, 0, 2560, 1440}));
  EXPECT_NEAR(backdrop.Size().x, 1920 * 2560 / 1440.0f, 0.01f);
  EXPECT_EQ(backdrop.Size().y, 1920);
}

TEST_F(CanvasTest, PivotsOffsetsAndTransformScaleCompose) {
  GameObject& root = MakeCanvas();
  GameObject& panel = MakeRect(root, {540, 960}, {600, 400}, "panel");
  auto& panelRect = *panel.Get<RectTransform>();
  panelRect.pivot = {0, 0};  // changing the pivot moves the rectangle about the same anchored point
  panelRect.anchoredPosition = {240, 760};
  EXPECT_EQ(panelRect.CanvasRect(), (Rect{240, 760, 600, 400}));

  GameObject& child = GameObject::Create("child", &panel);
  auto& childRect = child.Add<RectTransform>();
  childRect.Stretch({10, 20}, {30, 40});
  EXPECT_EQ(childRect.Size(), Vec2(560, 340));
  EXPECT_EQ(childRect.OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(childRect.OffsetMax(), Vec2(-30, -40));
  EXPECT_EQ(childRect.CanvasRect(), (Rect{250, 780, 560, 340}));

  // Scaling the panel's transform scales about its pivot, children included.
  panel.transform().SetLocalScale(0.5f);
  EXPECT_EQ(childRect.CanvasRect(), (Rect{245, 770, 280, 170}));
  // A squashed-to-zero widget has no inverse and contains nothing, without NaNs.
  panel.transform().SetLocalScale(0.0f);
  Vec2 local;
  EXPECT_FALSE(childRect.ScreenToLocal({500, 500}, local));
  EXPECT_FALSE(childRect.ContainsScreenPoint({500, 500}));
}

}  // namespace engine::test
