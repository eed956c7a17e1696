#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

namespace engine::test {

namespace {
// Counts the clicks of a button.
struct ClickCounter {
  int clicks = 0;
  Subscription subscription;
  explicit ClickCounter(Button& button) : subscription(button.onClick.Subscribe([this] { ++clicks; })) {}
};

// A drag handler that records what it got, like a scrolling list.
class DragRecorder final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  std::vector<std::string> events;
  Vec2 moved{0};
  void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(const PointerEventData& d) override {
    events.push_back("drag");
    moved += d.delta;
  }
  void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
};
}  // namespace

using PointerTest = UiTest;

TEST_F(PointerTest, HitsRunFrontToBackThroughMasksGroupsAndTargets) {
  GameObject& back = MakeCanvas(0);
  GameObject& front = MakeCanvas(5);
  Image& backdrop = MakeImage(back, {540, 960}, {1080, 1920}, "backdrop");
  GameObject& panel = MakeRect(back, {540, 960}, {400, 400}, "panel");
  panel.Add<RectMask>();
  Image& inside = MakeImage(panel, {200, 200}, {100, 100}, "inside");
  Image& spill = MakeImage(panel, {400, 200}, {100, 100}, "spill");  // half outside the mask
  Image& popup = MakeImage(front, {540, 960}, {200, 200}, "popup");

  std::vector<UiHit> hits;
  auto names = [&](Vec2 canvasPoint) {
    ui.RaycastAll(Screen(canvasPoint), hits);
    std::string s;
    for (const UiHit& h : hits) s += (s.empty() ? "" : ",") + h.object->Name();
    return s;
  };
  EXPECT_EQ(names({540, 960}), "popup,inside,backdrop");  // the higher sort order is in front
  EXPECT_EQ(names({730, 960}), "spill,backdrop");         // inside the mask
  EXPECT_EQ(names({770, 960}), "backdrop");               // the spill outside the mask is clipped
  // A canvas nested in the back one that sorts on its own comes in front of the popup.
  GameObject& nested = MakeRect(back, {540, 960}, {100, 100}, "nested");
  auto& nestedCanvas = nested.Add<Canvas>();
  nestedCanvas.overrideSorting = true;
  nestedCanvas.sortOrder = 10;
  MakeImage(nested, {50, 50}, {100, 100}, "badge");
  EXPECT_EQ(names({540, 960}), "badge,popup,inside,backdrop");
  nested.SetActive(false);

  popup.raycastTarget = false;
  EXPECT_EQ(names({540, 960}), "inside,backdrop");
  auto& group = panel.Add<CanvasGroup>();
  group.blocksRaycasts = false;
  EXPECT_EQ(names({540, 960}), "backdrop");
  group.blocksRaycasts = true;
  group.alpha = 0;  // invisible but still there: alpha alone does not stop hits
  EXPECT_EQ(names({540, 960}), "inside,backdrop");
  inside.gameObject().SetActive(false);
  spill.SetEnabled(false);
  EXPECT_EQ(names({540, 960}), "backdrop");
  (void)backdrop;

  // The pointer over a lone IgnorePointer catcher is not over the UI; with anything else hit, it is.
  EXPECT_TRUE(input.IsPointerOverUI(Screen({540, 960})));
  backdrop.gameObject().Add<IgnorePointer>();
  EXPECT_FALSE(input.IsPointerOverUI(Screen({540, 960})));
  popup.raycastTarget = true;
  EXPECT_TRUE(input.IsPointerOverUI(Screen({540, 960})));
  backdrop.gameObject().SetActive(false);
  EXPECT_FALSE(input.IsPointerOverUI(Screen({20, 20})));
}

TEST_F(PointerTest, AButtonClicksOnlyWhenReleasedOverItself) {
  GameObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, {540, 960}, {300, 120}, "play");
  Button& button = image.gameObject().Add<Button>();
  ClickCounter counter(button);
  const Vec2 on = Screen({540, 960}), off = Screen({540, 1400});

  Tap(on);
  EXPECT_EQ(counter.clicks, 1);

  // Pressed, dragged off and released: no click.
  ui.HandlePointer({1, PointerPhase::Down, on});
  EXPECT_TRUE(button.IsPressed());
  ui.HandlePointer({1, PointerPhase::Move, off});
  EXPECT_FALSE(button.IsPressed());
  ui.HandlePointer({1, PointerPhase::Up, off});
  EXPECT_EQ(counter.clicks, 1);

  // Dragged off and back on before release: a click.
  ui.HandlePointer({1, PointerPhase::Down, on});
  ui.HandlePointer({1, PointerPhase::Move, off});
  ui.HandlePointer({1, PointerPhase::Move, on});
  ui.HandlePointer({1, PointerPhase::Up, on});
  EXPECT_EQ(counter.clicks, 2);

  // A cancelled touch never clicks.
  ui.HandlePointer({1, PointerPhase::Down, on});
  ui.HandlePointer({1, PointerPhase::Cancel, on});
  EXPECT_EQ(counter.clicks, 2);

  // Covered by a sibling in front, hidden, or in a group that is not interactable: no click.
  Image& cover = MakeImage(canvas, {540, 960}, {600, 600}, "cover");
  Tap(on);
  EXPECT_EQ(counter.clicks, 2);
  cover.gameObject().SetActive(false);
  auto& group = canvas.Add<CanvasGroup>();
  group.interactable = false;
  Tap(on);
  EXPECT_EQ(counter.clicks, 2);
  group.interactable = true;
  image.gameObject().SetActive(false);
  Tap(on);
  EXPECT_EQ(counter.clicks, 2);
  image.gameObject().SetActive(true);
  Tap(on);
  EXPECT_EQ(counter.clicks, 3);
}

TEST_F(PointerTest, ClicksOnChildrenReachTheButtonAndSquashIt) {
  GameObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, {540, 960}, {300, 120}, "play");
  Button& button = image.gameObject().Add<Button>();
  Image& icon = MakeImage(image.gameObject(), {150, 60}, {60, 60}, "icon");
  ClickCounter counter(button);
  // Through the real path: pushed to Input, raised in the next frame's EarlyUpdate.
  input.PushPointerDown(0, Screen(icon.rectTransform().CanvasRect().Center()));
  EXPECT_FALSE(button.IsPressed());
  runtime->Step(1 / 60.0f);
  EXPECT_TRUE(button.IsPressed());
  for (int i = 0; i < 30; ++i) runtime->Step(1 / 60.0f);
  EXPECT_NEAR(image.gameObject().transform().LocalScale().x, button.pressedScale, 1e-4f);
  input.PushPointerUp(0, Screen({540, 960}));
  for (int i = 0; i < 30; ++i) runtime->Step(1 / 60.0f);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_FLOAT_EQ(image.gameObject().transform().LocalScale().x, 1);
  EXPECT_TRUE(input.IsPointerOverUI());
}

TEST_F(PointerTest, DraggingAListEndsThePressOfItsRowWithoutAClick) {
  GameObject& canvas = MakeCanvas();
  GameObject& list = MakeRect(canvas, {540, 960}, {800, 1200}, "list");
  auto& recorder = list.Add<DragRecorder>();
  Image& row = MakeImage(list, {400, 600}, {800, 200}, "row");
  Button& button = row.gameObject().Add<Button>();
  ClickCounter counter(button);
  const Vec2 start = Screen({540, 960});

  // Small wobbles under the threshold stay a tap.
  ui.HandlePointer({2, PointerPhase::Down, start});
  ui.HandlePointer({2, PointerPhase::Move, start + Vec2(0, ui.dragThreshold * 0.5f)});
  ui.HandlePointer({2, PointerPhase::Up, start + Vec2(0, ui.dragThreshold * 0.5f)});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_TRUE(recorder.events.empty());

  ui.HandlePointer({2, PointerPhase::Down, start});
  ui.HandlePointer({2, PointerPhase::Move, start + Vec2(0, 30)});
  EXPECT_FALSE(button.IsPressed());
  ui.HandlePointer({2, PointerPhase::Move, start + Vec2(0, 50)});
  ui.HandlePointer({2, PointerPhase::Up, start + Vec2(0, 50)});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(recorder.moved, Vec2(0, 50));
}

TEST_F(PointerTest, HandlersMayDestroyDuringDispatch) {
  GameObject& canvas = MakeCanvas();
  Image& image = MakeImage(canvas, {540, 960}, {300, 120});
  Button& button = image.gameObject().Add<Button>();
  auto& events = image.gameObject().Add<PointerEvents>();
  int clicks = 0;
  Subscription destroyer = button.onClick.Subscribe([&] { Destroy(image.gameObject()); });
  Subscription counter = events.click.Subscribe([&](const PointerEventData&) { ++clicks; });
  Tap(Screen({540, 960}));
  EXPECT_EQ(clicks, 1);  // the object lives to the end of the frame
  runtime->Step(1 / 60.0f);
  Tap(Screen({540, 960}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, TogglesInAGroupActAsRadioButtons) {
  GameObject& canvas = MakeCanvas();
  auto& group = canvas.Add<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<int> changes(3, 0);
  std::vector<Subscription> subscriptions;
  for (int i = 0; i < 3; ++i) {
    Image& image = MakeImage(canvas, {200.0f + 300 * float(i), 960}, {200, 200});
    Toggle& t = image.gameObject().Add<Toggle>();
    t.onGraphic = &MakeRect(image.gameObject(), {100, 100}, {50, 50}, "check");
    t.SetGroup(&group);
    subscriptions.push_back(t.valueChanged.Subscribe([&changes, i](bool) { ++changes[size_t(i)]; }));
    toggles.push_back(&t);
  }
  Tap(Screen({200, 960}));
  EXPECT_TRUE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[0]->onGraphic->ActiveSelf());
  Tap(Screen({500, 960}));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_FALSE(toggles[0]->onGraphic->ActiveSelf());
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_EQ(group.ActiveToggle(), toggles[1]);
  Tap(Screen({500, 960}));  // the one that is on stays on
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
  group.allowSwitchOff = true;
  Tap(Screen({500, 960}));
  EXPECT_EQ(group.ActiveToggle(), nullptr);
  // Alone, a toggle flips.
  toggles[2]->SetGroup(nullptr);
  toggles[2]->SetIsOn(true, false);
  Tap(Screen({800, 960}));
  EXPECT_FALSE(toggles[2]->IsOn());
  EXPECT_EQ(changes[2], 1);
}

}  // namespace engine::test
