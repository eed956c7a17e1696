/*
 * Checks the icons that fly across the screen when the player gains something. The stored total
 * changes at once, while the shown one follows as icons land. Requests go through one queue, which
 * launches copies, staggers them and reuses those that have landed. Each test changes the records
 * or queues a request, runs frames until the flights are over, and compares the display with the
 * records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "presentation/fly/FlyFixture.h"

namespace presentation::testing {
namespace {

using data::ResourceType;

TEST_F(FlyTest, CoinGainFliesUpToTenIconsAndEndsOnThePlayersTotal) {
  struct Case {
    int64_t gain;
    int icons;
    int64_t firstStep;  // what the first icon adds
  };
  // A gain of 25 flies ten icons, the first of which adds 25 / 10 = 2. Gains of up to ten fly one
  // icon for each coin.
  for (Case c : {Case{25, 10, 2}, Case{7, 7, 1}, Case{10, 10, 1}, Case{1, 1, 1}}) {
    SCOPED_TRACE(c.gain);
    // Takes the present total as the starting point. It has to come before the records change, or
    // there would be no difference left to fly.
    fx->RefreshProcessData();
    int64_t before = Local().GetResource(ResourceType::Coin);
    Coins(before + c.gain);
    fx->TweenMoney(nullptr);
    EXPECT_EQ(money->Shown(), before) << "nothing lands before the icons do";
    std::vector<int64_t> shown;
    // The limit of 600 frames makes a flight that never ends fail the test instead of hanging it.
    for (int i = 0; i < 600 && (fx->RunningQueue() || fx->Flying() > 0); ++i) {
      Frames(1);
      // Notes each new value of the counter, the first against the old total and later ones
      // against the last noted. The list is as long as the number of icons just when each lands in
      // a frame of its own and adds something.
      if (shown.empty() ? money->Shown() != before : money->Shown() != shown.back()) shown.push_back(money->Shown());
    }
    ASSERT_EQ(int(shown.size()), c.icons);
    EXPECT_EQ(shown.front(), before + c.firstStep);
    // Ten steps of 2 would bring just 20 of the 25 coins, so the final landing has to bring the
    // counter to the stored total.
    EXPECT_EQ(shown.back(), Local().GetResource(ResourceType::Coin));
    EXPECT_EQ(MoneyText().text, ui::GroupedNumber(shown.back()));
    EXPECT_EQ(fx->processingMoney, 0) << "the last icon ends the flight";
  }
}

TEST_F(FlyTest, ASecondGainInFlightFliesOnlyTheDifferenceAndAFallIsShownAtOnce) {
  Coins(100);
  fx->RefreshProcessData();
  Coins(130);
  fx->TweenMoney(nullptr);
  Frames(30);
  // The first flight is still bringing 30 coins, so the second has to carry 5, not the 35 that lie
  // between the old start and the new total.
  Coins(135);
  fx->TweenMoney(nullptr);
  fx->TweenMoney(nullptr);  // the same target again is dropped
  Settle();
  EXPECT_EQ(money->Shown(), 135);
  EXPECT_EQ(made[size_t(FlyKind::Money)], 1) << "the second waited for the first to land and took its copy";

  // A lower total has nothing to fly: the counter takes it in the same call and no queue is
  // started.
  Coins(40);
  fx->TweenMoney(nullptr);
  EXPECT_EQ(money->Shown(), 40);
  EXPECT_FALSE(fx->RunningQueue());
}

TEST_F(FlyTest, RequestsOfOneFrameStaggerTheirMovesAndLaterOnesJoinTheRun) {
  std::vector<int> landed;
  auto request = [&](int id) {
    TweenFXMoveItem::Config config;
    config.moveTo = *fx->mainTab.Get();
    // The id is captured by value because the callback runs long after this helper has returned.
    config.onFinished = [&, id](int) { landed.push_back(id); };
    fx->QueueTweenFX(false, FlyKind::Any, std::move(config));
  };
  request(0);
  request(1);
  Frames(3);
  ASSERT_EQ(fx->Flying(), 2);
  request(2);  // queued while the run waits for its flights
  EXPECT_TRUE(fx->RunningQueue());
  Settle();
  EXPECT_EQ(landed, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(fx->RunningQueue());
  EXPECT_EQ(made[size_t(FlyKind::Any)], 2) << "the third flight reused a landed copy";
}

TEST_F(FlyTest, StaggerPutsTwoMovesOfOneFrameAFifthOfASecondApart) {
  std::vector<float> landedAt;
  for (int i = 0; i < 2; ++i) {
    TweenFXMoveItem::Config config;
    config.moveTo = *fx->mainTab.Get();
    config.onFinished = [&](int) { landedAt.push_back(engine::Time().time); };
    fx->QueueTweenFX(false, FlyKind::Any, std::move(config));
  }
  Settle();
  ASSERT_EQ(landedAt.size(), 2u);
  // The gap may be off by one and a half frames, or 0.025 s, since landings are noticed just when
  // a frame runs.
  EXPECT_NEAR(landedAt[1] - landedAt[0], 0.2f, 1.5f / 60);
}

TEST_F(FlyTest, BoosterFliesToThePlayButtonWhenShownElseToTheTab) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    play->SetActive(shown);
    engine::RectTransform& target = shown ? *fx->playButton.Get() : *fx->mainTab.Get();
    fx->TweenReward({ResourceType::HammerBooster, 1}, false, nullptr);
    Frames(1);
    Settle();
    auto* punch = target.gameObject().Get<ScalePunch>();
    ASSERT_NE(punch, nullptr);
    EXPECT_TRUE(punch->Playing()) << "the target bounces as the booster lands";
    // Ends the bounce here so it does not run on into the next case.
    punch->Stop();
  }
  EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(FlyTest, OneClaimedRewardIsGrantedAtOnceAndSeveralWhenTheChestCloses) {
  GameObject& popupObject = Rect(canvas, "Chest", {540, 960}, {1080, 1920});
  auto& popup = popupObject.Add<PopupRewardChest>();
  // The popup starts hidden, so finding it active later proves that the claim opened it.
  popupObject.SetActive(false);
  fx->popupRewardChest = popup;
  int64_t coins = Local().GetResource(ResourceType::Coin);

  module->ClaimRewards({{ResourceType::Coin, 50}}, 0);
  EXPECT_EQ(Local().GetResource(ResourceType::Coin), coins + 50);
  EXPECT_EQ(sounds, (std::vector<std::string>{"sfx_booster_appear"}));

  module->ClaimRewards({{ResourceType::Coin, 70}, {ResourceType::BombBooster, 2}}, 1);
  EXPECT_TRUE(popupObject.ActiveSelf());
  // Two rewards wait for the chest: the balance still shows just the 50 from the single claim.
  // Closing adds the 70, which makes 120.
  EXPECT_EQ(Local().GetResource(ResourceType::Coin), coins + 50);
  popup.Close();
  EXPECT_EQ(Local().GetResource(ResourceType::Coin), coins + 120);
  EXPECT_EQ(Local().GetResource(ResourceType::BombBooster), 2);
}

TEST_F(FlyTest, ACutShortFlightStillLandsEveryIcon) {
  Coins(0);
  fx->RefreshProcessData();
  Coins(30);
  fx->TweenMoney(nullptr);
  Frames(20);
  // Switching the layer off must land the remaining icons within this call, since no later frame
  // would move them.
  fx->gameObject().SetActive(false);  // the layer goes away mid-flight
  EXPECT_EQ(money->Shown(), 30);
  EXPECT_EQ(fx->processingMoney, 0);
}

}  // namespace
}  // namespace presentation::testing

// Frames while coins are in the air allocate nothing. Counted through the sanitizer's allocation hooks, so only in
// sanitizer builds.
#if defined(VANTOREL_SANITIZE)
#include <sanitizer/allocator_interface.h>

#include <atomic>

namespace presentation::testing {
namespace {

// Atomic because the hooks run on whichever thread allocates, not just on the one running the
// test.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
void OnMalloc(const volatile void*, size_t) {
  if (counting) ++allocations;
}
void OnFree(const volatile void*) {}

TEST_F(FlyTest, FramesOfAFlightAllocateNothing) {
  // Hooks stay installed for the life of the process, so a repeated run must not install them a
  // second time and count each allocation twice.
  static bool installed = false;
  if (!installed) installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  ASSERT_TRUE(installed);
  // The fixture's own handler notes the sound names in a list, which would itself allocate during
  // the counted frames.
  ui::UiServices::Current().playSound = [](std::string_view) {};
  Coins(0);
  fx->RefreshProcessData();
  // Both flights gain 250 coins and so use the same number of icons. The first one warms
  // everything up and the second is counted.
  for (int64_t total : {250, 500}) {
    Coins(total);
    fx->TweenMoney(nullptr);
    Frames(3);                 // the request is taken up and its copy starts
    Service().SaveToDevice();  // the records' writer would otherwise run in the middle
    allocations = 0;
    counting = total == 500;  // the first flight makes the copy, its icons and the counter's bounce
    for (int i = 0; i < 240 && fx->Flying() > 0; ++i) Frames(1);
    // Counting stops before the check below, whose own allocations are not part of the flight.
    counting = false;
    EXPECT_EQ(money->Shown(), total);
  }
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace presentation::testing
#endif
