#include <gtest/gtest.h>

#include "../audio/AudioFixture.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioConstants.h"
#include "presentation/buttons/PerfectButton.h"

namespace presentation::testing {
namespace {

class PerfectButtonTest : public AudioTest {
 protected:
  PerfectButtonTest() : button(engine::GameObject::Create("button").Add<PerfectButton>()) {
    AddEffect(std::string(AudioConstants::CLICK_BUTTON), 0.1f);
    AudioController::Instance().Initialize(true, true);
    subscription = button.onClick.Subscribe([this] { clickedAt.push_back(runtime.time().frameCount); });
  }
  void Tap() { button.OnPointerClick({}); }

  PerfectButton& button;
  std::vector<uint64_t> clickedAt;  // frame numbers
  engine::Subscription subscription;
};

// Frames are 1/60 s: a tap in frame 0 runs the listeners 6 frames (0.1 s) later, once for a quick double tap.
TEST_F(PerfectButtonTest, QuickDoubleTapActsOnceAfterTheDelayAndALaterTapAgain) {
  engine::SetTimeScale(0);  // real time: the game's pause does not hold buttons
  uint64_t first = runtime.time().frameCount;
  Tap();
  Frames(6);  // 0.1 s
  Tap();
  Frames(3);
  ASSERT_EQ(clickedAt.size(), 1u);
  EXPECT_NEAR(double(clickedAt[0] - first), 6.0, 1.0);
  EXPECT_EQ(AudioController::TakePlayedSounds(), std::vector<std::string>{"sfx_click_button"});
  Frames(3);  // 0.2 s after the first tap
  Tap();
  Frames(8);
  EXPECT_EQ(clickedAt.size(), 2u);
}

TEST_F(PerfectButtonTest, NonInteractableTapDoesNothingAndSetsNoGuard) {
  button.interactable = false;
  Tap();
  Frames(10);
  EXPECT_TRUE(clickedAt.empty());
  button.interactable = true;
  Tap();
  EXPECT_TRUE(button.IsInputBlocked());
  Frames(8);
  EXPECT_EQ(clickedAt.size(), 1u);
}

TEST_F(PerfectButtonTest, ClickActsAtOnceEvenWhileGuardedAndShowingAgainClearsTheGuard) {
  Tap();
  button.Click();
  EXPECT_EQ(clickedAt.size(), 1u) << "at once, guard or not";
  button.gameObject().SetActive(false);  // hidden before the delayed listeners ran: they never run
  button.gameObject().SetActive(true);
  EXPECT_FALSE(button.IsInputBlocked());
  Frames(10);
  EXPECT_EQ(clickedAt.size(), 1u);
  Tap();
  Frames(8);
  EXPECT_EQ(clickedAt.size(), 2u);
}

TEST_F(PerfectButtonTest, PressButtonReportsStartAndStopOnce) {
  auto& hold = engine::GameObject::Create("hold").Add<PressButton>();
  int starts = 0, stops = 0;
  auto a = hold.onPressStart.Subscribe([&] { ++starts; });
  auto b = hold.onPressStop.Subscribe([&] { ++stops; });
  hold.OnPointerDown({});
  EXPECT_TRUE(hold.IsPressing());
  Frames(30);
  hold.OnPointerUp({});
  EXPECT_FALSE(hold.IsPressing());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace presentation::testing
