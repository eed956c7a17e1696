/*
 * Drives window containers frame by frame, with windows that write their hooks to a shared
 * journal. Push, Pop and Adopt return tasks, which a container runs one at a time in the order
 * asked, with input blocked during a transition. The tests step a few frames to catch a transition
 * halfway, or call Finish to run a task to its end, and then check poses, backdrops, the journal
 * and what is left in the scene. Some add a UiSystem to send real taps through the backdrop and
 * the input shield.
 */
#include "engine/navigation/Navigation.h"

#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/navigation/Backdrop.h"

using namespace engine;

namespace {

// Carries text into a window's load; the window gets it as a WindowArgument and finds the type
// with dynamic_cast.
struct Message : WindowArgument {
  std::string text;
  explicit Message(std::string t) : text(std::move(t)) {}
};

// Writes each hook to a shared journal; its load waits a frame, as a window that fetches its content would.
class JournalWindow final : public Window {
 public:
  explicit JournalWindow(std::vector<std::string>& journal) : _journal(journal) {}

 protected:
  Task<> OnLoad(std::shared_ptr<WindowArgument> argument) override {
    // A push without an argument gives a null pointer here, and the cast keeps it null, so the
    // journal reads plain "load".
    auto* message = dynamic_cast<Message*>(argument.get());
    co_await Note(message ? "load " + message->text : "load");
    co_await NextFrame();
  }
  Task<> WillPush() override { return Note("will-push"); }
  Task<> DidPush() override { return Note("did-push"); }
  Task<> WillPop() override { return Note("will-pop"); }
  Task<> DidPop() override { return Note("did-pop"); }

 private:
  // An ordinary function, not a coroutine: the entry is written during the call, and the returned
  // task is already complete. The reference to a temporary string is therefore no longer needed
  // once it returns.
  Task<> Note(const std::string& what) {
    _journal.push_back(gameObject().Name() + " " + what);
    return CompletedTask();
  }
  std::vector<std::string>& _journal;
};

struct NavigationFixture : ::testing::Test {
  Runtime runtime;
  Navigation& navigation = runtime.AddSystem<Navigation>();
  std::vector<std::string> journal;

  NavigationFixture() {
    for (const char* key : {"a", "b", "c"})
      runtime.world().RegisterTemplate(key, [this](GameObject& root) { root.Add<JournalWindow>(journal); });
    // Has no Window on its root, which makes a push of it fail.
    runtime.world().RegisterTemplate("plain", [](GameObject&) {});
  }
  WindowContainer& MakeContainer(const char* name, ContainerKind kind) {
    return runtime.world().CreateObject(name).Add<WindowContainer>(kind);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) runtime.Step(1 / 60.0f);
  }
  template <class T>
  void Finish(Task<T>& task) {
    // At most 120 frames, two seconds of game time, so a stuck task fails the test instead of
    // hanging it. The ASSERT below leaves just this function; the calling test goes on.
    for (int i = 0; i < 120 && !task.IsDone(); ++i) runtime.Step(1 / 60.0f);
    ASSERT_TRUE(task.IsDone());
    // Result is called even where there is no value to read, because it rethrows the failure of a
    // task that ended with one.
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      (void)task.Result();
    }
  }
  static size_t BackdropCount(const WindowContainer& c) {
    std::vector<Backdrop*> found;
    c.gameObject().GetAllInChildren(found);
    // A backdrop marked for destruction can still be among the children, so it is not counted.
    return std::count_if(found.begin(), found.end(), [](Backdrop* b) { return !b->IsDestroying(); });
  }
};

TEST_F(NavigationFixture, ContainersAreFoundByName) {
  WindowContainer& modals = MakeContainer("ModalsContainer", ContainerKind::Modal);
  WindowContainer& screens = MakeContainer("ScreensContainer", ContainerKind::Screen);
  EXPECT_EQ(FindContainer("ModalsContainer"), &modals);
  EXPECT_EQ(navigation.Find("ScreensContainer"), &screens);
  EXPECT_EQ(navigation.Find("Sheets"), nullptr);
  Destroy(modals.gameObject());
  Frames(1);
  EXPECT_EQ(navigation.Find("ModalsContainer"), nullptr);
  EXPECT_EQ(navigation.Containers().size(), 1u);
}

TEST_F(NavigationFixture, OperationsRunOneAtATimeInTheOrderAsked) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  Task<Window*> first = modals.Push({.key = "a"}, std::make_shared<Message>("hello"));
  Task<Window*> second = modals.Push({.key = "b"});
  // Asked for after both pushes, so it takes "b" off the stack, although neither window is in
  // place yet.
  Task<> pop = modals.Pop();
  EXPECT_TRUE(navigation.IsInputBlocked());
  Frames(5);
  // The first modal is still popping in: the second has not even been created.
  EXPECT_FALSE(first.IsDone());
  EXPECT_EQ(modals.Count(), 1u);
  // The pose grows from modalStartScale to 1, so a value strictly between them proves that the
  // transition is under way.
  float midway = modals.Top()->Pose().scale;
  EXPECT_GT(midway, modals.modalStartScale);
  EXPECT_LT(midway, 1.0f);
  // The pop is last in the queue, so when it is done both pushes before it are done too.
  Finish(pop);
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(navigation.IsInputBlocked());
  EXPECT_EQ(journal, (std::vector<std::string>{"a load hello", "a will-push", "a did-push", "b load", "b will-push",
                                               "b did-push", "b will-pop", "b did-pop"}));
  ASSERT_EQ(modals.Count(), 1u);
  EXPECT_EQ(modals.Top()->Key(), "a");
  EXPECT_EQ(modals.Top()->Pose(), WindowPose{});
}

TEST_F(NavigationFixture, ACancelledTransitionReleasesTheInputBlockAndItsTurn) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  Task<Window*> push = modals.Push({.key = "a"});
  // Enough frames to get past the load's one-frame wait and into the transition, but not to its
  // end.
  Frames(4);
  ASSERT_TRUE(navigation.IsInputBlocked());
  Window* caught = modals.Top();
  ASSERT_NE(caught, nullptr);
  // Dropping the task cancels the push. The checks below run without another frame, so the block,
  // the turn, the pose and the backdrop must all be settled inside this call.
  push.Reset();
  EXPECT_FALSE(navigation.IsInputBlocked());
  EXPECT_FALSE(modals.IsBusy());
  // The window caught mid-transition stays, at rest, and the next operation is served.
  EXPECT_EQ(caught->Pose(), WindowPose{});
  EXPECT_FLOAT_EQ(modals.BackdropOf(*caught)->Alpha(), modals.backdropAlpha);
  Task<Window*> next = modals.Push({.key = "b", .animate = false});
  Finish(next);
  EXPECT_EQ(modals.Count(), 2u);

  // A cancelled wait for a turn leaves the queue too.
  Task<Window*> busy = modals.Push({.key = "c"});
  Task<> waiting = modals.Pop();
  waiting.Reset();
  Finish(busy);
  EXPECT_FALSE(modals.IsBusy());
  // The cancelled pop took nothing away: "a", "b" and "c" are all there.
  EXPECT_EQ(modals.Count(), 3u);
}

TEST_F(NavigationFixture, EachModalHasABackdropThatGoesWithIt) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  Task<Window*> a = modals.Push({.key = "a"});
  // The alpha given with the push overrides the container's backdropAlpha for this window.
  Task<Window*> b = modals.Push({.key = "b", .backdropAlpha = 0.3f});
  // Waiting for "b" is enough, as the push of "a" comes before it in the queue.
  Finish(b);
  EXPECT_EQ(BackdropCount(modals), 2u);
  Backdrop* top = modals.BackdropOf(*modals.Top());
  ASSERT_NE(top, nullptr);
  EXPECT_FLOAT_EQ(top->Alpha(), 0.3f);
  // The backdrop lies just below its modal.
  EXPECT_EQ(top->gameObject().SiblingIndex() + 1, modals.Top()->gameObject().SiblingIndex());

  // Tapping the lower backdrop does nothing; the top one closes its modal.
  modals.BackdropOf(*modals.Windows()[0].Get())->Tap();
  int taps = 0;
  Subscription counted = top->tapped.Subscribe([&](Backdrop&) { ++taps; });
  top->Tap();
  top->Tap();  // the first tap's pop is under way
  Frames(30);
  // Both taps are reported to the subscriber, yet a single modal closes and the count goes from 2
  // to 1.
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(modals.Count(), 1u);
  EXPECT_EQ(BackdropCount(modals), 1u);

  Task<> last = modals.Pop(false);
  Finish(last);
  // One more frame lets the popped window and its backdrop leave the scene before the children are
  // counted.
  Frames(1);
  EXPECT_EQ(modals.Count(), 0u);
  EXPECT_EQ(BackdropCount(modals), 0u);
  EXPECT_EQ(modals.gameObject().ChildCount(), 0u);

  // A modal destroyed by other means takes its backdrop along.
  Task<Window*> again = modals.Push({.key = "c", .animate = false});
  Finish(again);
  // Bypasses Pop, so the container has to notice by itself that its window is gone and drop both
  // the stack entry and the backdrop.
  Destroy(modals.Top()->gameObject());
  Frames(2);
  EXPECT_EQ(modals.Top(), nullptr);
  EXPECT_EQ(modals.gameObject().ChildCount(), 0u);
}

TEST_F(NavigationFixture, ScreensCrossFadeAndTheCoveredOneIsHidden) {
  WindowContainer& screens = MakeContainer("Screens", ContainerKind::Screen);
  // The root screen is built with the scene and taken onto the stack as it is.
  GameObject& built = runtime.world().CreateObject("MainScreen", &screens.gameObject());
  Window* home = &built.Add<JournalWindow>(journal);
  // Adopt runs the load hook on a window that already exists, with the argument passed on, which
  // is why the journal starts with "MainScreen load root".
  Task<> root = screens.Adopt(*home, "MainScreen", std::make_shared<Message>("root"));
  Finish(root);
  EXPECT_EQ(screens.Top(), home);
  EXPECT_EQ(journal.front(), "MainScreen load root");
  Task<Window*> shop = screens.Push({.key = "b"});
  Frames(6);
  EXPECT_GT(home->Pose().alpha, 0.0f);
  EXPECT_LT(home->Pose().alpha, 1.0f);
  // The two alphas add up to 1 throughout the fade, as with 0.7 for the old screen and 0.3 for the
  // new one.
  EXPECT_NEAR(home->Pose().alpha + screens.Top()->Pose().alpha, 1.0f, 1e-5f);
  Finish(shop);
  EXPECT_FALSE(home->gameObject().ActiveSelf());
  EXPECT_EQ(BackdropCount(screens), 0u);
  Task<> back = screens.Pop();
  Frames(1);
  // The covered screen has to be active again from the first frame of the pop, or its fade back in
  // could not be seen.
  EXPECT_TRUE(home->gameObject().ActiveSelf());
  Finish(back);
  EXPECT_EQ(screens.Top(), home);
  EXPECT_EQ(home->Pose(), WindowPose{});
}

TEST_F(NavigationFixture, SheetsSlideInFromTheSide) {
  WindowContainer& sheets = MakeContainer("Sheets", ContainerKind::Sheet);
  Task<Window*> push = sheets.Push({.key = "a"});
  Frames(2);  // one for the load, one of sliding
  // The slide moves the local x from the positive side down to 0, the resting place.
  float x = sheets.Top()->transform().LocalPosition().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, sheets.slideDistance);
  Finish(push);
  EXPECT_FLOAT_EQ(sheets.Top()->transform().LocalPosition().x, 0.0f);
}

TEST_F(NavigationFixture, FailedPushesEndWithTheFailureAndLeaveNothingBehind) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  // "missing" has no template at all, while "plain" has one that yields no window; both must end
  // in runtime_error within a frame.
  for (const char* key : {"missing", "plain"}) {
    Task<Window*> push = modals.Push({.key = key});
    Frames(1);
    ASSERT_TRUE(push.IsDone()) << key;
    EXPECT_THROW(push.Result(), std::runtime_error) << key;
    EXPECT_FALSE(navigation.IsInputBlocked());
    EXPECT_FALSE(modals.IsBusy());
  }
  // Gives the object made from "plain" a frame to be destroyed.
  Frames(1);
  EXPECT_EQ(modals.gameObject().ChildCount(), 0u);
  runtime.TakeFaults();
}

TEST_F(NavigationFixture, AReusableWindowIsKeptAndHandedOutAgain) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  Window* loaded = nullptr;
  Task<Window*> open = modals.Push({.key = "a", .animate = false, .onLoaded = [&](Window& w) {
                                      // Set before the window is closed: this flag makes the pop
                                      // deactivate the window and keep it instead of destroying
                                      // it.
                                      w.reuseOnClose = true;
                                      loaded = &w;
                                    }});
  Finish(open);
  Task<> close = modals.Pop(false);
  Finish(close);
  Frames(1);
  EXPECT_FALSE(loaded->gameObject().ActiveSelf());
  Task<Window*> again = modals.Push({.key = "a", .animate = false, .onLoaded = [&](Window& w) { loaded = &w; }});
  Window* first = loaded;
  Finish(again);
  EXPECT_EQ(loaded, first);
  EXPECT_TRUE(loaded->gameObject().ActiveSelf());
  // A window handed out again runs OnLoad again, so its load must cope with being called more than
  // once on the same object.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a load"), 2);
}

}  // namespace

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST_F(NavigationFixture, UnderTheUiABackdropDimsAndCatchesTaps) {
  UiSystem& ui = runtime.AddSystem<UiSystem>();
  GameObject& canvas = runtime.world().CreateObject("Canvas");
  canvas.Add<Canvas>();
  GameObject& holder = runtime.world().CreateObject("Modals", &canvas);
  holder.Add<RectTransform>().Stretch();
  auto& modals = holder.Add<WindowContainer>(ContainerKind::Modal);
  runtime.world().RegisterTemplate("dialog", [this](GameObject& root) {
    // A 400 by 300 box around the centre: the tap at {540, 960} lands on it, the one at {540, 100}
    // beside it.
    root.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    root.Add<Image>();
    root.Add<CanvasGroup>();
    root.Add<JournalWindow>(journal);
  });
  Task<Window*> push = modals.Push({.key = "dialog"});
  Frames(3);
  Window* dialog = modals.Top();
  ASSERT_NE(dialog, nullptr);
  // Under the UI the window's fade shows in the alpha of its CanvasGroup.
  float fading = dialog->gameObject().Get<CanvasGroup>()->alpha;
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  Finish(push);
  Image* dim = modals.BackdropOf(*dialog)->gameObject().Get<Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_FLOAT_EQ(dim->color.a, modals.backdropAlpha);

  // Feeds the UiSystem directly, then runs 30 frames so that a pop started by the tap can finish
  // before the count is read.
  auto tap = [&](Vec2 at) {
    ui.HandlePointer({0, PointerPhase::Down, at});
    ui.HandlePointer({0, PointerPhase::Up, at});
    Frames(30);
  };
  tap({540, 960});  // on the dialog
  EXPECT_EQ(modals.Count(), 1u);
  tap({540, 100});  // on the dimmed screen around it
  EXPECT_EQ(modals.Count(), 0u);
  EXPECT_EQ(BackdropCount(modals), 0u);
}

}  // namespace

namespace {

TEST_F(NavigationFixture, TheInputShieldSwallowsPressesOnlyDuringATransition) {
  UiSystem& ui = runtime.AddSystem<UiSystem>();
  navigation.CreateInputShield();
  GameObject& canvas = runtime.world().CreateObject("Canvas");
  canvas.Add<Canvas>();
  GameObject& button = runtime.world().CreateObject("Play", &canvas);
  button.Add<RectTransform>().Stretch();
  button.Add<Image>();
  int clicks = 0;
  Subscription counted = button.Add<PointerEvents>().click.Subscribe([&](const PointerEventData&) { ++clicks; });
  // Steps no frame, so a tap tests the shield at exactly the moment of the call and cannot let the
  // transition move on.
  auto tap = [&] {
    ui.HandlePointer({0, PointerPhase::Down, {540, 960}});
    ui.HandlePointer({0, PointerPhase::Up, {540, 960}});
  };
  // The shield already exists here but lets the press through, since no transition is running.
  tap();
  EXPECT_EQ(clicks, 1);

  WindowContainer& sheets = MakeContainer("Sheets", ContainerKind::Sheet);
  Task<Window*> push = sheets.Push({.key = "a"});
  Frames(3);
  tap();
  EXPECT_EQ(clicks, 1);
  push.Reset();  // a cancelled transition lifts the shield too
  tap();
  EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

TEST_F(NavigationFixture, DestroyingAContainerEndsItsOperations) {
  WindowContainer& modals = MakeContainer("Modals", ContainerKind::Modal);
  Task<Window*> running = modals.Push({.key = "a"});
  Task<Window*> waiting = modals.Push({.key = "b"});
  Frames(5);
  // At this point "a" is in its transition and "b" is still waiting for its turn. Destroying the
  // container must cancel both, and lift the input block that the running push held.
  Destroy(modals.gameObject());
  Frames(2);
  EXPECT_TRUE(running.IsCanceled());
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_FALSE(navigation.IsInputBlocked());
}

}  // namespace
