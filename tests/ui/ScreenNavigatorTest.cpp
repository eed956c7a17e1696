/*
 * Drives the navigator's modal stack frame by frame and checks what is open, waiting or blocked
 * after each step, then does the same for the widgets that share the screen. The fixture registers
 * a template per modal key and builds the UI; Open starts a load, Run takes its task to the end,
 * and Frames or Seconds let closes, waits and timers move on. The later fixtures derive from the
 * same one, so their tests start from the same built UI and templates. Countdown tests also move
 * the clock by hand, because wall time and frame time advance separately.
 */
#include "levelui/LevelUiFixture.h"

#include "core/ui/InputBlocker.h"
#include "data/definitions/Constant.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/MainScreen.h"
#include "ui/widgets/BackgroundScaleByScreen.h"
#include "ui/widgets/SettingToggleButton.h"
#include "ui/widgets/TimeRemainElement.h"
#include "ui/widgets/TouchEffect.h"

namespace {

using namespace levelui::testing;
using ui::ModalData;

class PlainModal final : public ui::AwaitableModal<ModalData> {};

// Adds a field to the base data, so a test can tell whether a modal received data of its own type
// or merely some ModalData.
struct Tagged : ModalData {
  int tag = 0;
};
class TaggedModal final : public ui::Modal<Tagged> {};

class ScreenNavigatorTest : public LevelUiTest {
 protected:
  ScreenNavigatorTest() {
    for (const char* key : {"prefab_modal_a", "prefab_modal_b", "prefab_modal_mirrow_race_progress"})
      runtime.world().RegisterTemplate(key, [](engine::GameObject& root) {
        root.GetOrAdd<engine::RectTransform>().Stretch();
        root.Add<PlainModal>();
      });
    runtime.world().RegisterTemplate("prefab_modal_reused", [](engine::GameObject& root) {
      root.GetOrAdd<engine::RectTransform>().Stretch();
      // With this flag a closed modal is pooled instead of destroyed, so a raw pointer to it stays
      // valid and the next opening of the key returns the same object.
      root.Add<PlainModal>().reuseOnClose = true;
    });
    runtime.world().RegisterTemplate("prefab_modal_tagged", [](engine::GameObject& root) {
      root.GetOrAdd<engine::RectTransform>().Stretch();
      root.Add<TaggedModal>();
    });
    Build();
  }
  // The load begins at the call, before any frame runs, so several calls in a row are requests
  // made in the same frame. The returned task still has to be driven to its end.
  engine::Task<> Open(std::string key, std::shared_ptr<ModalData> data = nullptr) {
    return Navigator().LoadModal({.key = std::move(key)}, std::move(data));
  }
};

TEST_F(ScreenNavigatorTest, PushesOneAtATimeAndSkipsAKeyThatPrefixesTheTopModal) {
  // Two different keys in one frame open one after the other; the same key twice opens once.
  auto a = Open("prefab_modal_a");
  auto b = Open("prefab_modal_b");
  auto b2 = Open("prefab_modal_b");
  EXPECT_TRUE(Navigator().IsLoading());
  Run(std::move(a));
  Run(std::move(b));
  Run(std::move(b2));
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{"prefab_modal_a", "prefab_modal_b"}));
  EXPECT_FALSE(Navigator().IsLoading());

  // A prefix of the top modal's key is skipped, its loaded callback not called.
  Run(Open("prefab_modal_mirrow_race_progress"));
  bool loaded = false;
  // No template carries this shorter key, so the skip has to come before the template lookup;
  // otherwise the load would fail like the unknown key further down.
  Run(Navigator().LoadModal({.key = "prefab_modal_mirrow_race", .onLoaded = [&](engine::Window&) { loaded = true; }}));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(OpenModals().size(), 3u);

  // A single modal replaces them all.
  Run(Navigator().LoadSingleModal({.key = "prefab_modal_a"}));
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{"prefab_modal_a"}));
  // A key without a template fails and leaves the flag clear.
  auto missing = Open("prefab_modal_none");
  // The task is meant to end in a fault, so the loop just waits for it, for at most 30 frames, and
  // the fault is then taken from the runtime.
  for (int i = 0; i < 30 && !missing.IsDone(); ++i) Frames(1);
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_FALSE(Navigator().IsLoading());
  runtime.TakeFaults();
}

TEST_F(ScreenNavigatorTest, ClosingAModalThatHasLeftTheStackClosesNothingElse) {
  Run(Open("prefab_modal_a"));
  // A weak handle, because popping this modal destroys it and the handle is passed to the
  // navigator again afterwards.
  engine::Weak<ui::ModalBase> a = Top<ui::ModalBase>();
  Run(Navigator().PopModal(a.Get(), false));
  Frames(1);
  Run(Open("prefab_modal_b"));
  // The old handle (destroyed) and a closed, pooled modal both ask for nothing.
  Run(Navigator().PopModal(a, true));
  Run(Open("prefab_modal_reused"));
  auto* reused = Top<ui::ModalBase>();
  Run(Navigator().PopModal(reused, false));
  // Closing again through the modal and then through the navigator must not fall back to popping
  // the top, or prefab_modal_b would be lost.
  reused->Close(true);
  Run(Navigator().PopModal(reused, true));
  Frames(30);
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{"prefab_modal_b"}));

  // A modal below another closes once the one above has gone.
  auto* b = Top<ui::ModalBase>();
  Run(Open("prefab_modal_a"));
  // The stack is b below a. Closing b first leaves both open, and closing a then empties the stack
  // without a second request for b.
  b->Close(false);
  Frames(10);
  EXPECT_EQ(OpenModals().size(), 2u);
  Top<ui::ModalBase>()->Close(false);
  Frames(10);
  EXPECT_TRUE(OpenModals().empty());
}

TEST_F(ScreenNavigatorTest, CloseCallbackRunsOncePerOpeningBeforeItsWaitEnds) {
  std::vector<std::string> journal;
  auto data = std::make_shared<ModalData>([&] { journal.push_back("closed"); });
  Run(Open("prefab_modal_reused", data));
  auto* first = Top<PlainModal>();
  auto wait1 = first->WaitAsync();
  auto wait2 = first->WaitAsync();
  // A null modal means the top one. Both waits belong to this one opening, so a single close ends
  // them together.
  Run(Navigator().PopModal(nullptr, false));
  Frames(1);
  EXPECT_TRUE(wait1.IsDone());
  EXPECT_TRUE(wait2.IsDone());
  EXPECT_EQ(journal, (std::vector<std::string>{"closed"}));

  // The pooled modal's second opening has a wait of its own.
  Run(Open("prefab_modal_reused", std::make_shared<ModalData>()));
  auto* second = Top<PlainModal>();
  EXPECT_EQ(second, first);
  auto wait3 = second->WaitAsync();
  Frames(5);
  EXPECT_FALSE(wait3.IsDone());
  second->Close(false);
  Frames(10);
  EXPECT_TRUE(wait3.IsDone());
  EXPECT_EQ(journal.size(), 1u);
  // One cleanup for each of the two closes, counted on the same pooled object.
  EXPECT_EQ(second->CleanupCount(), 2);
}

TEST_F(ScreenNavigatorTest, DataOfAnotherTypeGivesNoData) {
  Run(Open("prefab_modal_tagged", std::make_shared<ModalData>()));
  // Plain ModalData is not a Tagged, so the modal sees null and not a wrongly cast object; a modal
  // with typed data must allow for that.
  EXPECT_EQ(Top<TaggedModal>()->ownerModalData, nullptr);
  auto tagged = std::make_shared<Tagged>();
  tagged->tag = 3;
  Run(Navigator().LoadSingleModal({.key = "prefab_modal_tagged"}, tagged));
  ASSERT_NE(Top<TaggedModal>()->ownerModalData, nullptr);
  EXPECT_EQ(Top<TaggedModal>()->ownerModalData->tag, 3);
}

TEST_F(ScreenNavigatorTest, TheRootScreenHoldsBothPanelsAndOnlyItsOwnScreenStays) {
  EXPECT_EQ(Navigator().ScreensContainer()->Count(), 1u);
  EXPECT_TRUE(Navigator().IsShowingOnlyScreen("MainScreen"));
  // The root is the last screen, so popping it is refused and the count stays at one.
  Run(Navigator().PopScreen(true));
  EXPECT_EQ(Navigator().ScreensContainer()->Count(), 1u);
  // The director's switch shows one panel; a hidden panel still hears the hub but the menu then ignores coins.
  ui::MainScreen::SwitchContext(&Ui().menu, &Ui().hud, false);
  EXPECT_FALSE(Ui().hud.gameObject().ActiveSelf());
  Local().AddResource(data::ResourceType::Coin, 5, data::ResourceEarnSourceType::Cheat, true, false);
  Seconds(2);  // a gain counts up on the menu after a second
  EXPECT_EQ(Ui().menu._coinsText->text, "5");
  // The first argument is shown and the second hidden. The menu is now the hidden panel, so the
  // second gain brings the total to 10 while its text stays at 5.
  ui::MainScreen::SwitchContext(&Ui().hud, &Ui().menu, false);
  Local().AddResource(data::ResourceType::Coin, 5, data::ResourceEarnSourceType::Cheat, true, false);
  Seconds(2);
  EXPECT_EQ(Ui().menu._coinsText->text, "5");
}

// The fitted size keeps the screen's shape with one side at the 1080 by 1920 reference and the
// other no smaller. The scale is the larger of the two fitted-to-art ratios plus 0.1. For
// 1536x2048 the width becomes 1920 * 0.75 = 1440, the ratios are 1.333 and 1, and the scale is
// 1.433.
TEST(UiWidgets, BackgroundFitCoversTheScreen) {
  struct Case {
    engine::Vec2 screen, art, fitted;
    float scale;
  };
  for (Case c : {
           Case{{1080, 2400}, {1080, 1920}, {1080, 2400}, 2400.0f / 1920 + 0.1f},
           Case{{1536, 2048}, {1080, 1920}, {1440, 1920}, 1440.0f / 1080 + 0.1f},  // 3:4: the reference height
           Case{{540, 960}, {2000, 1000}, {1080, 1920}, 1920.0f / 1000 + 0.1f},    // wide art: the height decides
           Case{{1000, 2001}, {1080, 1920}, {1080, 2161}, 2161.0f / 1920 + 0.1f},  // the stretched side rounds down
       }) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    ui::BackgroundFit fit = ui::FitBackground(c.screen, c.art);
    EXPECT_EQ(fit.fitted, c.fitted);
    EXPECT_FLOAT_EQ(fit.scale, c.scale);
    EXPECT_FLOAT_EQ(fit.size.x, c.art.x * c.scale);
    EXPECT_FLOAT_EQ(fit.size.y, c.art.y * c.scale);
  }
  EXPECT_FLOAT_EQ(ui::FitBackground({0, 0}, {0, 0}).scale, 1) << "no screen or no art scales nothing";
  for (auto [device, offset] : {std::pair{data::DeviceSizeType::Tablet2, -400.0f},
                                {data::DeviceSizeType::Tablet1, -100.0f},
                                {data::DeviceSizeType::TabletPhone, -50.0f},
                                {data::DeviceSizeType::Phone, 0.0f}})
    EXPECT_EQ(ui::BackgroundOffsetY(device), offset);
}

TEST_F(ScreenNavigatorTest, BackgroundSizesItselfToTheScreenWhenItStarts) {
  ui.SetScreenSize({1080, 2400});
  engine::GameObject& art = engine::GameObject::Create("Art", &canvas);
  auto& rect = art.Add<engine::RectTransform>();
  rect.anchoredPosition = {30, 70};
  auto& fit = art.Add<ui::BackgroundScaleByScreen>();
  // The art size must be set before the first frame, when the component starts. The ratios are
  // 1080/1000 = 1.08 and 2400/2000 = 1.2, so the scale is 1.3 and the size 1300 by 2600.
  fit._imageWidth = 1000;
  fit._imageHeight = 2000;
  Frames(1);
  EXPECT_FLOAT_EQ(rect.sizeDelta.x, 1000 * (2400.0f / 2000 + 0.1f));
  EXPECT_FLOAT_EQ(rect.sizeDelta.y, 2000 * (2400.0f / 2000 + 0.1f));
  EXPECT_EQ(rect.anchoredPosition, engine::Vec2(0, 0)) << "a phone's background sits on the centre";
}

class TimeRemainTest : public ScreenNavigatorTest {};

TEST_F(TimeRemainTest, CountsDownOnceASecondAndEndsOnlyWhenNotDisposed) {
  auto& element = canvas.Add<ui::TimeRemainElement>();
  auto& text = engine::GameObject::Create("Text", &canvas).Add<engine::Text>();
  element._timeRemainText = text;
  element.Initialize();
  int finished = 0;
  element.SetTimeRemain(Now() + 3, [&] { ++finished; });
  EXPECT_EQ(text.text, "00:03");
  // The clock moves before the frames so that the tick reads the new time, and 1.02 s is just
  // enough for one tick a pass: 3, 2, 1, 0. Reaching 00:00 does not finish the countdown; the
  // callback comes on the tick after it.
  for (int i = 0; i < 3; ++i) {
    clock.Advance(platform::Seconds(1));
    Seconds(1.02f);
  }
  EXPECT_EQ(text.text, "00:00");
  EXPECT_EQ(finished, 0);
  Seconds(1.1f);
  EXPECT_EQ(finished, 1);

  element.SetTimeRemain(Now() - 5, [&] { ++finished; });  // already over: 0.1 s
  Seconds(0.2f);
  EXPECT_EQ(finished, 2);
  element.SetTimeRemain(Now() + 2, [&] { ++finished; });
  // Both the clock and the frames then run well past the two-second end, so an undisposed
  // countdown would have raised the count to 3.
  element.Dispose();
  clock.Advance(platform::Seconds(5));
  Seconds(4);
  EXPECT_EQ(finished, 2);
}

}  // namespace

namespace {

class LevelStartQueueTest : public ScreenNavigatorTest {};

TEST_F(LevelStartQueueTest, HardWarningFirstThenThePopupsOneAtATimeAndTheRunEndsWithItsLevel) {
  runtime.world().RegisterTemplate(std::string(data::Constant::MODAL_RATE_US), [](engine::GameObject& root) {
    root.GetOrAdd<engine::RectTransform>().Stretch();
    root.Add<PlainModal>();
  });
  Local().SetCurrentLevel(11);
  // The boosters' introductions have been seen.
  for (auto booster : {data::BoosterType::Freezer, data::BoosterType::Hammer, data::BoosterType::Bomb})
    Local().SetShowedBoosterUnlockedTutorialBitmask(booster);
  // Without a popup that is due, the run would have nothing to open after the warning and the
  // checks below would prove nothing.
  ASSERT_TRUE(Local().CanShowRateUs());
  inputs.hard = {11};
  inputs.current = 11;

  flow::EventDispatcher()->LevelStarted.Raise();
  EXPECT_TRUE(Navigator().IsWaitingForPopupToFinish());
  Frames(10);
  EXPECT_TRUE(Navigator()._hardLevelWarningPanel->ActiveSelf());
  EXPECT_TRUE(OpenModals().empty());
  Seconds(2);
  EXPECT_FALSE(Navigator()._hardLevelWarningPanel->ActiveSelf());
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{std::string(data::Constant::MODAL_RATE_US)}));
  // The run counts as waiting until its popup is closed, not merely until it has opened.
  EXPECT_TRUE(Navigator().IsWaitingForPopupToFinish());
  Top<ui::ModalBase>()->Close(false);
  Frames(5);
  EXPECT_FALSE(Navigator().IsWaitingForPopupToFinish());

  // A run still waiting when the next level loads goes with its level.
  flow::EventDispatcher()->LevelStarted.Raise();
  Frames(5);
  flow::EventDispatcher()->LevelPreloaded.Raise();
  // Longer than the first run needed to get past its warning, which leaves time for a late popup
  // to appear if the run had survived.
  Seconds(3);
  EXPECT_TRUE(OpenModals().empty());
  EXPECT_FALSE(Navigator().IsWaitingForPopupToFinish());
  EXPECT_FALSE(Navigator()._hardLevelWarningPanel->ActiveSelf());
  // A run cut short must also give back its input block, or the next level would ignore touches.
  EXPECT_FALSE(core::ScreenInteractionBlocker::Instance().IsBlocking());
}

}  // namespace

namespace {

class TouchEffectTest : public ScreenNavigatorTest {};

TEST_F(TouchEffectTest, SixTapsInASecondMakeASecondBatchAndEachRingLandsUnderTheFinger) {
  ui.SetScreenSize({540, 960});
  auto& touches = ui::TouchEffectController::Instance();
  ASSERT_EQ(touches.MadeCount(), 5u);
  // Five effects exist at the start, so the sixth tap finds none idle and makes five more: 10
  // made, 6 in use, 4 idle. The last tap lands at x = 100 + 50 * 5 = 350.
  for (int i = 0; i < 6; ++i) touches.DisplayTouchEffect({100.0f + 50 * i, 300});
  EXPECT_EQ(touches.MadeCount(), 10u);
  EXPECT_EQ(touches.IdleCount(), 4u);
  // The rings' screen rectangles are read below, so the layout has to be brought up to date first.
  ui.UpdateLayout();
  std::vector<ui::TouchEffect*> shown;
  touches.gameObject().GetAllInChildren(shown);
  ASSERT_EQ(shown.size(), 6u);
  engine::Vec2 centre = shown.back()->gameObject().GetOrAdd<engine::RectTransform>().ScreenRect().Center();
  EXPECT_NEAR(centre.x, 350, 2);
  EXPECT_NEAR(centre.y, 300, 2);
  Seconds(1.2f);
  // The rings have finished and gone back to the pool, ready for later taps without making another
  // batch.
  EXPECT_EQ(touches.IdleCount(), 10u);
}

}  // namespace
