#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

struct ScrollFixture : ::testing::Test {
  Runtime runtime;
  // A vertical list 200 units high of content 1000 units high, resting at its top.
  ScrollRect& list = MakeList();

  ScrollRect& MakeList() {
    auto& view = runtime.world().CreateObject("List").Add<ScrollRect>();
    view.SetViewport({0, 0, 100, 200});
    view.SetContentSize({100, 1000});
    view.SetNormalizedPosition({0, 1});
    return view;
  }
  // Drags view by step per frame for frames frames, then lets go.
  static void Fling(ScrollRect& view, Vec2 step, int frames) {
    Vec2 pointer{50, 100};
    view.OnBeginDrag({pointer, step});
    for (int i = 0; i < frames; ++i) {
      pointer += step;
      view.OnDrag({pointer, step});
      view.Step(kFrame);
    }
    view.OnEndDrag({pointer, {0, 0}});
  }
  static bool InBounds(const ScrollRect& view) {
    Vec2 p = view.ContentPosition(), low = view.MinPosition(), high = view.MaxPosition();
    return p.x >= low.x - 1e-3f && p.x <= high.x + 1e-3f && p.y >= low.y - 1e-3f && p.y <= high.y + 1e-3f;
  }
};

TEST_F(ScrollFixture, GeometryAndNormalizedPosition) {
  EXPECT_EQ(list.MinPosition(), Vec2(0, -800));
  EXPECT_EQ(list.MaxPosition(), Vec2(0, 0));
  EXPECT_EQ(list.ContentPosition(), Vec2(0, -800));
  list.SetNormalizedPosition({0.5f, 0.25f});
  EXPECT_EQ(list.ContentPosition(), Vec2(0, -200));
  EXPECT_FLOAT_EQ(list.NormalizedPosition().y, 0.25f);
  // Content shorter than the view rests at the top and has nowhere to go.
  list.SetContentSize({100, 50});
  EXPECT_EQ(list.MinPosition(), list.MaxPosition());
  EXPECT_EQ(list.MinPosition().y, 150);
  list.SetNormalizedPosition({0, 0.7f});
  EXPECT_EQ(list.NormalizedPosition(), Vec2(0, 0));
}

TEST_F(ScrollFixture, InertiaStopsAndStaysInBounds) {
  struct Case {
    const char* name;
    ScrollMovement movement;
    float step;  // units per frame, up
    bool reachesEdge;
  } cases[] = {
      {"gentle flick coasts and stops inside", ScrollMovement::Elastic, 4, false},
      {"strong flick bounces back to the end", ScrollMovement::Elastic, 60, true},
      {"clamped flick stops at the end", ScrollMovement::Clamped, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.movement = c.movement;
    list.SetNormalizedPosition({0, 1});
    Fling(list, {0, c.step}, 6);
    EXPECT_GT(list.Velocity().y, 0);
    float released = list.ContentPosition().y;
    int frames = 0;
    while (list.Velocity() != Vec2(0) && frames < 600) {
      list.Step(kFrame);
      ++frames;
      if (c.movement == ScrollMovement::Clamped) ASSERT_TRUE(InBounds(list));
    }
    EXPECT_LT(frames, 600);
    EXPECT_GT(list.ContentPosition().y, released);  // it coasted on
    EXPECT_TRUE(InBounds(list));
    if (c.reachesEdge) EXPECT_FLOAT_EQ(list.ContentPosition().y, list.MaxPosition().y);
    Vec2 rest = list.ContentPosition();
    for (int i = 0; i < 30; ++i) list.Step(kFrame);
    EXPECT_EQ(list.ContentPosition(), rest);
  }
}

TEST_F(ScrollFixture, PullingPastAnEdgeStretchesAndSpringsBack) {
  list.inertia = false;
  list.OnBeginDrag({{50, 100}, {0, -5}});
  list.OnDrag({{50, 0}, {0, -100}});  // pull the top of the list 100 units down
  float pulled = list.MinPosition().y - list.ContentPosition().y;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 100);
  list.OnEndDrag({{50, 0}, {0, 0}});
  for (int i = 0; i < 120; ++i) list.Step(kFrame);
  EXPECT_FLOAT_EQ(list.ContentPosition().y, list.MinPosition().y);
}

TEST_F(ScrollFixture, DragsHandOffToTheOuterViewAlongItsAxis) {
  auto& pager = runtime.world().CreateObject("Pager").Add<ScrollRect>();
  pager.horizontal = true;
  pager.vertical = false;
  pager.SetViewport({0, 0, 100, 200});
  pager.SetContentSize({300, 200});
  pager.SetNormalizedPosition({0.5f, 0});
  list.SetOuter(&pager);
  list.SetNormalizedPosition({0, 0.5f});

  struct Case {
    Vec2 delta;
    bool toPager;
  } cases[] = {{{-12, 3}, true}, {{3, -12}, false}, {{6, 6}, false}, {{-6, -6}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta.x << "," << c.delta.y);
    Vec2 pagerStart = pager.ContentPosition(), listStart = list.ContentPosition();
    Vec2 pointer{50, 100};
    list.OnBeginDrag({pointer, c.delta});
    EXPECT_EQ(list.IsHandingOff(), c.toPager);
    for (int i = 0; i < 3; ++i) {
      pointer += c.delta;
      list.OnDrag({pointer, c.delta});
    }
    EXPECT_EQ(pager.IsDragging(), c.toPager);
    list.OnEndDrag({pointer, {0, 0}});
    EXPECT_FALSE(list.IsHandingOff());
    EXPECT_FALSE(pager.IsDragging());
    if (c.toPager) {
      EXPECT_FLOAT_EQ(pager.ContentPosition().x, pagerStart.x + 3 * c.delta.x);
      EXPECT_EQ(list.ContentPosition(), listStart);
    } else {
      EXPECT_FLOAT_EQ(list.ContentPosition().y, listStart.y + 3 * c.delta.y);
      EXPECT_EQ(pager.ContentPosition(), pagerStart);
    }
    pager.SetNormalizedPosition({0.5f, 0});
    list.SetNormalizedPosition({0, 0.5f});
  }
}

TEST_F(ScrollFixture, WheelScrollsAndStopsAtTheEnds) {
  list.OnScroll({0, -2});  // towards the bottom
  EXPECT_FLOAT_EQ(list.ContentPosition().y, -800 + 2 * list.wheelSensitivity);
  list.OnScroll({0, 1000});
  EXPECT_FLOAT_EQ(list.ContentPosition().y, list.MinPosition().y);
  list.OnScroll({-1000, 0});  // a sideways wheel scrolls a vertical list too
  EXPECT_FLOAT_EQ(list.ContentPosition().y, list.MaxPosition().y);
}

TEST_F(ScrollFixture, FocusCentresAnItemAndTweensThere) {
  // An item 100..140 units above the content's bottom ends up in the middle of the view.
  list.FocusOnItem({0, 100, 100, 40});
  EXPECT_FLOAT_EQ(list.NormalizedPosition().y, (120 - 100) / 800.0f);
  float centre = list.ContentPosition().y + 120;
  EXPECT_FLOAT_EQ(centre, 100);
  // Near an end the position is clamped.
  EXPECT_FLOAT_EQ(list.FocusedNormalizedPosition({0, 990}).y, 1);

  std::vector<float> seen;
  Subscription watch = list.valueChanged.Subscribe([&](Vec2 n) { seen.push_back(n.y); });
  Task<> tween = list.TweenNormalizedPosition({0, 1}, 0.5f);
  for (int i = 0; i < 40 && !tween.IsDone(); ++i) runtime.Step(kFrame);
  ASSERT_TRUE(tween.IsDone());
  EXPECT_FLOAT_EQ(list.NormalizedPosition().y, 1);
  EXPECT_GT(seen.size(), 10u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // A drag ends a tween.
  Task<> interrupted = list.TweenNormalizedPosition({0, 0}, 0.5f);
  runtime.Step(kFrame);
  list.OnBeginDrag({{0, 0}, {0, 5}});
  runtime.Step(kFrame);
  EXPECT_TRUE(interrupted.IsDone());
  EXPECT_GT(list.NormalizedPosition().y, 0.5f);
}

}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

// A pager 400 units wide of three pages in the middle of the canvas; the middle page holds a vertical list of
// content 2000 units high. The canvas maps one unit to one pixel.
struct NestedUiFixture : ::testing::Test {
  Runtime runtime;
  UiSystem& ui = runtime.AddSystem<UiSystem>();
  GameObject& canvas = runtime.world().CreateObject("Canvas");
  ScrollRect* pager = nullptr;
  ScrollRect* list = nullptr;
  RectTransform* pages = nullptr;
  RectTransform* rows = nullptr;

  NestedUiFixture() {
    canvas.Add<Canvas>();
    pager = &MakeView("Pager", canvas, {400, 400});
    pager->horizontal = true;
    pager->vertical = false;
    pages = &MakeContent(*pager, {1200, 400});
    GameObject& page = runtime.world().CreateObject("Home", &pages->gameObject());
    page.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    list = &MakeView("List", page, {400, 400});
    rows = &MakeContent(*list, {400, 2000});
    list->SetOuter(pager);
    pager->SetNormalizedPosition({0.5f, 0});
    list->SetNormalizedPosition({0, 1});
  }
  ScrollRect& MakeView(const char* name, GameObject& parent, Vec2 size) {
    GameObject& view = runtime.world().CreateObject(name, &parent);
    view.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, size);
    view.Add<Image>();
    return view.Add<ScrollRect>();
  }
  // Content hangs from the top left corner of its view.
  RectTransform& MakeContent(ScrollRect& view, Vec2 size) {
    GameObject& content = runtime.world().CreateObject("Content", &view.gameObject());
    auto& rect = content.Add<RectTransform>();
    rect.Place({0, 1}, {0, 0}, size);
    content.Add<Image>();
    view.content = rect;
    return rect;
  }
  // Presses at the centre of the screen, moves by step pixels (screen y down) three times and lets go.
  void Swipe(Vec2 step) {
    Vec2 at{540, 960};
    ui.HandlePointer({0, PointerPhase::Down, at});
    for (int i = 0; i < 3; ++i) {
      at += step;
      ui.HandlePointer({0, PointerPhase::Move, at});
    }
    ui.HandlePointer({0, PointerPhase::Up, at});
  }
};

TEST_F(NestedUiFixture, RectanglesFollowTheScrollPosition) {
  EXPECT_EQ(pager->ContentSize(), Vec2(1200, 400));
  EXPECT_FLOAT_EQ(pages->anchoredPosition.x, -400);  // the middle page in view
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 0);      // the list at its top
  list->SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 1600);
}

TEST_F(NestedUiFixture, PointerDragsGoToTheListOrThePager) {
  int pagerDrags = 0, listDrags = 0;
  Subscription p = pager->dragEnded.Subscribe([&](const DragInput&) { ++pagerDrags; });
  Subscription l = list->dragEnded.Subscribe([&](const DragInput&) { ++listDrags; });
  // Mostly sideways: the pager follows by the moves after the drag began; the list stays.
  Swipe({-40, 5});
  EXPECT_EQ(pagerDrags, 1);
  EXPECT_EQ(listDrags, 0);
  EXPECT_FLOAT_EQ(pages->anchoredPosition.x, -400 - 80);
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 0);
  pager->SetNormalizedPosition({0.5f, 0});
  // Mostly upwards on screen: the list scrolls down its content; the pager stays.
  Swipe({5, -40});
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 80);
  EXPECT_FLOAT_EQ(pages->anchoredPosition.x, -400);
  EXPECT_EQ(pagerDrags, 1);
  EXPECT_EQ(listDrags, 1);
}

TEST_F(NestedUiFixture, FocusOnARowCentresIt) {
  // The twentieth row of a hundred rows 20 units high, counted from the top.
  GameObject& row = runtime.world().CreateObject("Row", &rows->gameObject());
  auto& rect = row.Add<RectTransform>();
  rect.Place({0, 1}, {0, -19 * 20}, {400, 20});
  list->FocusOnItem(rect);
  Vec2 centre = rect.ToCanvas().Apply(rect.LocalRect().Center());
  EXPECT_NEAR(centre.y, 960, 1e-3f);  // the middle of the view, which is the middle of the canvas
}

TEST_F(NestedUiFixture, TheWheelScrollsTheListUnderThePointer) {
  ui.HandleWheel({0, -1}, {540, 960});
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, list->wheelSensitivity);
}

}  // namespace
