/*
 * Drives the level HUD and the result modals through the navigator and the event hub, then checks
 * clock texts, open modals, coin totals, logged records and raised actions. The fixture's
 * constructor builds the layers and listens for LevelEnded; a test then either starts the
 * countdown on the HUD or opens a modal and clicks its buttons directly. Frames have to pass
 * between a trigger and its check wherever a delay or a closing modal is involved. The director's
 * flags and the service callbacks are reached through static accessors, so tests that install
 * callbacks over their own locals clear them at the end.
 */
#include "levelui/LevelUiFixture.h"

#include "data/definitions/Constant.h"
#include "data/remote/FirebaseManager.h"
#include "flow/LivesResourceManager.h"
#include "levelui/ResultModals.h"

namespace {

using namespace levelui::testing;
using data::GameActionType;
using data::LevelEndType;
using levelui::GameScreen;

class LevelScreensTest : public LevelUiTest {
 protected:
  LevelScreensTest() {
    Build();
    // Takes the director's part when a level ends: it notes the type in order and raises
    // IsGameEnded, which the following frames then see. A test that revives the level has to lower
    // the flag again itself.
    subscriptions += flow::EventDispatcher()->LevelEnded.Subscribe([this](LevelEndType type) {
      ended.push_back(type);
      flow::GameDirector::Flags().IsGameEnded = true;
    });
  }
  GameScreen& Hud() { return Ui().hud; }
  // Puts the HUD on screen and starts a level's countdown.
  void StartCountdown() {
    Ui().menu.SetContextVisibility(false, false);
    Hud().SetContextVisibility(true, false);
    flow::EventDispatcher()->LevelPreloaded.Raise();
    flow::EventDispatcher()->LevelStarted.Raise();
    auto& flags = flow::GameDirector::Flags();
    // Set after the two events, so that the countdown state is the one given here whatever their
    // handlers wrote to the flags.
    flags.IsGameplayStarted = flags.IsGamePlaying = flags.IsGameCountDownStarted = true;
    flags.IsGameEnded = false;
  }
  std::vector<LevelEndType> ended;
};

TEST_F(LevelScreensTest, ClockTimeAndText) {
  // Each loop takes 5 s off, with a floor of 30 s: 100 s after 3 loops gives 85, and after 20
  // loops 100 - 100 = 0 is lifted to 30. The floor also lifts a level of 20 s without loops. With
  // noTimer set the result is 1800 s, whatever the play time and the loops.
  struct Case {
    int playTime, loops;
    bool noTimer;
    float seconds;
  } cases[] = {{100, 0, false, 100}, {100, 3, false, 85},  {100, 20, false, 30},
               {20, 0, false, 30},   {100, 0, true, 1800}, {5, 9, true, 1800}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameScreen::LevelPlayTime(c.playTime, c.loops, c.noTimer), c.seconds)
        << c.playTime << " " << c.loops;
  // Halves round to the even second, so 10.5 shows 10 while 11.5 shows 12. The hours appear only
  // when needed, as in 3725 = 1 h + 2 min + 5 s, and a negative time shows as zero.
  EXPECT_EQ(GameScreen::ClockText(10.5f), "00:10");
  EXPECT_EQ(GameScreen::ClockText(11.5f), "00:12");
  EXPECT_EQ(GameScreen::ClockText(3725), "01:02:05");
  EXPECT_EQ(GameScreen::ClockText(-3), "00:00");
}

TEST_F(LevelScreensTest, RunningOutEndsTheLevelOnceAndARevivesShowsTheNormalClock) {
  StartCountdown();
  // Leaves 10.5 s on the clock, so the frames that follow have to use up more than half a second
  // to bring it under 10.
  Hud().TimeSkip(Hud().PlayDuration() - 10.5f);
  Frames(40);  // below 10 s: the warning flashes in place of the clock
  EXPECT_TRUE(Hud().IsWarningShown());
  EXPECT_FALSE(Hud()._timeText->gameObject().ActiveSelf());
  EXPECT_TRUE(Hud()._warningTimeText->gameObject().ActiveSelf());

  // A box still flying off holds the end back.
  bool leaving = true;
  // The callback reads the local by reference, so changing the variable later is enough to let the
  // box finish. It has to be removed before the local goes out of scope, which the last line of
  // the test does.
  ui::UiServices::Current().anyBoxMovingOut = [&] { return leaving; };
  Hud().TimeSkip(20);
  Frames(3);
  EXPECT_TRUE(ended.empty());
  // The skip of 20 s goes well past the time left, yet the duration stops at 0 instead of turning
  // negative while the end is held back.
  EXPECT_EQ(Hud().PlayDuration(), 0);
  leaving = false;
  Frames(3);
  // Comparing the whole list proves the reason and the count together: several frames ran at zero,
  // but the end was raised once.
  EXPECT_EQ(ended, (std::vector<LevelEndType>{LevelEndType::FailedOutOfTime}));
  EXPECT_EQ(Hud()._warningTimeText->text, "00:00");

  // The revive: 20 s on the normal clock, the warning gone until time runs low again.
  Hud().SetUpReviveLevel();
  // Lowers the flag that the constructor's LevelEnded handler raised when the time ran out, so
  // that the revived level counts as running.
  flow::GameDirector::Flags().IsGameEnded = false;
  Frames(2);
  EXPECT_TRUE(Hud()._timeText->gameObject().ActiveSelf());
  EXPECT_FALSE(Hud()._warningTimeText->gameObject().ActiveSelf());
  EXPECT_EQ(Hud()._timeText->text, "00:20");
  EXPECT_EQ(Hud().LevelPlayReviveTimes(), 1);
  // 20 s less 10.5 s leaves about 9.5 s, under the limit of 10, so the warning has to return after
  // a revive as well.
  Seconds(10.5f);
  EXPECT_TRUE(Hud().IsWarningShown());
  ui::UiServices::Current().anyBoxMovingOut = nullptr;
}

TEST_F(LevelScreensTest, TheResultModalOpensAfterItsDelayOnlyWhileItsLevelHasEnded) {
  // A win opens the win modal after the delay, over whatever was open.
  EndLevel(LevelEndType::Won);
  // These frames fall inside the delay, so nothing may be open yet; the 1.5 s after them carry the
  // wait past it.
  Frames(30);
  EXPECT_TRUE(OpenModals().empty());
  Seconds(1.5f);
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{"prefab_modal_result_win"}));
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_STAGE_COMPLETE)}));

  // A pending result ends with its level: the next level's preload, a revive, a replay or going home drop it.
  for (const auto& leave : std::vector<std::function<void()>>{
           [] { flow::EventDispatcher()->LevelPreloaded.Raise(); },
           [] { flow::EventDispatcher()->GameActionProceeded.Raise(GameActionType::ReviveLevel); },
           [] { flow::EventDispatcher()->GameActionProceeded.Raise(GameActionType::ReplayLevel); },
           [this] { Navigator().PopAllModals(); }, [] { flow::GameDirector::Flags().IsGameEnded = false; }}) {
    // Each pass leaves the level while its result is still pending, then waits longer than the
    // delay. The last way out raises no event and only lowers IsGameEnded, so the pending result
    // has to look at the flag when its time comes.
    EndLevel(LevelEndType::FailedGate);
    Frames(10);
    leave();
    Seconds(2);
    EXPECT_FALSE(Navigator().IsShowingModal(data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE));
  }
  // The same end without leaving does open the modal. This shows that the checks in the loop
  // passed because the result was dropped, not because the modal could never open.
  EndLevel(LevelEndType::FailedGate);
  Seconds(2);
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{std::string(data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE)}));
}

TEST_F(LevelScreensTest, EachLoseKeyOpensItsModalWithItsReason) {
  for (LevelEndType type :
       {LevelEndType::FailedGate, LevelEndType::FailedOutOfTime, LevelEndType::FailedBombExplode,
        LevelEndType::FailedBlockClose, LevelEndType::WrongBlockOrder, LevelEndType::FailedMoveBombExplode}) {
    // The end type is set before the modal opens, so that the reason it shows can be compared with
    // the text for that type.
    flow::GameDirector::Flags().LastLevelEndType = type;
    Run(Navigator().LoadSingleModal({.key = std::string(ui::ScreenNavigator::LoseModalKey(type))}));
    // Top casts to the requested class and gives null for another one, so the check below also
    // proves that the key opened a lose modal.
    auto* lose = Top<levelui::ResultLoseModal>();
    ASSERT_NE(lose, nullptr) << int(type);
    EXPECT_EQ(lose->_descText->text, levelui::ResultLoseModal::ReasonText(type, false));
  }
  // This end type has no lose modal, which the navigator reports with an empty key.
  EXPECT_TRUE(ui::ScreenNavigator::LoseModalKey(LevelEndType::FailedCurtain).empty());
  EXPECT_EQ(levelui::ResultLoseModal::ReasonText(LevelEndType::FailedOutOfTime, true),
            "Clear One Block with bomb and\nGet 20 seconds to keep playing!");
}

TEST_F(LevelScreensTest, NextAndClaimGrantOncePerOpening) {
  // A won level at which the Claim button shows.
  int won =
      std::max(5, data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().EnabledRewardGameEndLevel());
  // The current level is already the one after the win, and the modal shows the level before it:
  // with won = 5 the current level is 6 and the text reads "Level 5".
  Local().SetCurrentLevel(won + 1);
  std::function<void()> payVideo;
  // Keeps the reward callback instead of running it, so the test decides when the video pays and
  // can make it pay twice.
  ui::UiServices::Current().showRewardVideo = [&](std::string_view, std::function<void()> onReward) {
    payVideo = std::move(onReward);
  };
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_WIN)}));
  auto* win = Top<levelui::ResultWinModal>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->_levelText->text, "Level " + std::to_string(won));
  EXPECT_EQ(win->_adRewardedDescriptionText->text, "Claim X2");
  EXPECT_EQ(win->_adRewardedCoinsText->text, "120");
  int64_t before = Coins();
  // Three presses compete for one grant. The first Next gives 60 and closes off the rest; another
  // Next would make it 120, and the doubled claim would add 120 more.
  win->_nextButton->Click();
  win->_nextButton->Click();
  win->_nextClaimX2Button->Click();
  EXPECT_EQ(Coins(), before + 60);
  EXPECT_FALSE(win->_nextButton->IsInteractable());
  EXPECT_FALSE(win->_nextClaimX2Button->IsInteractable());

  // The same in a fresh opening through the ad: the video pays once, Next afterwards does nothing.
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_WIN)}));
  // The modal is fetched again and the balance read afresh, because this is a new opening with its
  // own right to one grant.
  win = Top<levelui::ResultWinModal>();
  before = Coins();
  win->_nextClaimX2Button->Click();
  ASSERT_TRUE(payVideo);
  payVideo();
  payVideo();
  win->_nextButton->Click();
  // Only the first payout counts: a second would give 240, and the Next press after it another 60.
  EXPECT_EQ(Coins(), before + 120);
  EXPECT_TRUE(win->HasGranted());

  // Up to level 14 the reward display leads into the next level.
  std::vector<GameActionType> actions;
  subscriptions +=
      flow::EventDispatcher()->GameActionProceeded.Subscribe([&](GameActionType action) { actions.push_back(action); });
  Seconds(3);
  EXPECT_EQ(actions, (std::vector<GameActionType>{GameActionType::LoadNextLevel}));
  ui::UiServices::Current().showRewardVideo = nullptr;
}

TEST_F(LevelScreensTest, LoseModalRevivesOnceAndGivingUpCounts) {
  Local().AddResource(data::ResourceType::Coin, 5000, data::ResourceEarnSourceType::Cheat, false, false);
  flow::GameDirector::Flags().LastLevelEndType = LevelEndType::FailedOutOfTime;
  std::vector<GameActionType> actions;
  subscriptions +=
      flow::EventDispatcher()->GameActionProceeded.Subscribe([&](GameActionType action) { actions.push_back(action); });
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE)}));
  auto* lose = Top<levelui::ResultLoseModal>();
  // The price is read from the modal instead of being written into the test. It must be above
  // zero, or the check that a double click spends it once would prove nothing.
  int cost = lose->ReviveCost();
  ASSERT_GT(cost, 0);
  int64_t before = Coins();
  EXPECT_TRUE(lose->_playOnByCoinButtonObject->ActiveSelf());
  EXPECT_FALSE(lose->_playOnByCoinButtonDisabledObject->ActiveSelf());
  lose->_playOnByCoinButton->Click();
  lose->_playOnByCoinButton->Click();
  EXPECT_EQ(Coins(), before - cost);
  // Counts only the revives, since other actions may land in the same list.
  EXPECT_EQ(std::count(actions.begin(), actions.end(), GameActionType::ReviveLevel), 1);
  ASSERT_EQ(Logged("level_track").size(), 1u);
  EXPECT_EQ(Logged("level_track")[0]["revive_type"], "_coin");
  Frames(30);
  EXPECT_TRUE(OpenModals().empty());

  // Too few coins shows the grey look; closing gives up and counts the loss.
  Local().RemoveResource(data::ResourceType::Coin, Coins(), data::ResourceSpendSourceType::Revive, false, false);
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE)}));
  lose = Top<levelui::ResultLoseModal>();
  EXPECT_TRUE(lose->_playOnByCoinButtonDisabledObject->ActiveSelf());
  int loseCount = Local().LoseCount();
  lose->_closeButton->Click();
  EXPECT_EQ(Local().LoseCount(), loseCount + 1);
  // The log is not cleared between the two halves, so the revive's record stays at index 0 and the
  // give-up is at index 1.
  ASSERT_EQ(Logged("level_track").size(), 2u);
  EXPECT_EQ(Logged("level_track")[1]["lose_reason"], "_time_out");
  EXPECT_EQ(Logged("level_track")[1]["action_name"], "_end");
  EXPECT_FALSE(levelui::State().hasReviveWithAds);
}

TEST_F(LevelScreensTest, GivingUpWithABalloonStreakAtStakeAsksAgainInTheStreakVariant) {
  // A Saturday, the player past the event's unlock level, a streak of 3 put aside at the level's first move.
  clock.Set(platform::DateTime::Utc(2026, 3, 7, 12));
  Local().SetCurrentLevel(22);
  // The streak has to be in place before PreSaveStreak puts it aside; that call is what makes it
  // at stake for the lose modal.
  Player().BalloonStreak()->CurrentStreakCached = 3;
  auto& streak = Local().BalloonStreak();
  ASSERT_TRUE(streak.IsUnlocked());
  streak.PreSaveStreak();
  flow::GameDirector::Flags().LastLevelEndType = LevelEndType::FailedBombExplode;
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE_BOMB_EXPLODE)}));
  // Both counts are read before the first close, so the later checks can tell that merely asking
  // again adds nothing.
  int loseCount = Local().LoseCount(), loseStreak = Local().LoseStreak();
  Top<levelui::ResultLoseModal>()->_closeButton->Click();
  Frames(30);
  // The variant replaces it; nothing is counted or logged yet.
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{std::string(data::Constant::MODAL_WIN_STREAK_LOSE)}));
  EXPECT_EQ(Local().LoseCount(), loseCount);
  EXPECT_TRUE(Logged("level_track").empty());
  auto* variant = Top<levelui::ResultLoseWinStreakModal>();
  ASSERT_NE(variant, nullptr);
  EXPECT_TRUE(variant->_playOnByCoinButton->gameObject().ActiveSelf());  // the same ways to play on

  // Its close gives up for good, whatever the streak says.
  variant->_closeButton->Click();
  // A second press while the modal is closing must not count another loss.
  variant->_closeButton->Click();
  EXPECT_EQ(Local().LoseCount(), loseCount + 1);
  EXPECT_EQ(Local().LoseStreak(), loseStreak + 1);
  ASSERT_EQ(Logged("level_track").size(), 1u);
  EXPECT_EQ(Logged("level_track")[0]["lose_reason"], "_bomb_explode");

  // No streak at stake, or the event not running on a weekday: the lose modal gives up at once.
  for (bool weekday : {false, true}) {
    // The first pass stays on the Saturday with the streak reset. The second restores a streak of
    // 3 but moves the clock to a Wednesday before putting it aside, so the event is what is
    // missing.
    streak.ResetStreak();
    if (weekday) {
      Player().BalloonStreak()->CurrentStreakCached = 3;
      clock.Set(platform::DateTime::Utc(2026, 3, 4, 12));
      streak.PreSaveStreak();
    }
    Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE_BOMB_EXPLODE)}));
    Top<levelui::ResultLoseModal>()->_closeButton->Click();
    Frames(30);
    EXPECT_NE(OpenModals(), (std::vector<std::string>{std::string(data::Constant::MODAL_WIN_STREAK_LOSE)}));
  }
  // One loss comes from closing the streak variant and one from each of the two passes above.
  EXPECT_EQ(Local().LoseCount(), loseCount + 3);
}

TEST_F(LevelScreensTest, TheLoseModalShowsTheLivesAndKeepsTheFreeCoinOfferHidden) {
  flow::GameDirector::Flags().LastLevelEndType = LevelEndType::FailedGate;
  // Takes two lives from the full count, which gives the NotFull status below; handing the same
  // two back later has to reach Full again.
  Local().RemoveResource(data::ResourceType::Lives, 2, data::ResourceSpendSourceType::DepositLevel, false, false);
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE)}));
  auto* lose = Top<levelui::ResultLoseModal>();
  flow::LivesResourceElement* lives = lose->_livesResourceElement.Get();
  ASSERT_NE(lives, nullptr);
  EXPECT_TRUE(lives->IsInited());
  EXPECT_EQ(lives->Status(), flow::LivesResourceStatusType::NotFull);
  EXPECT_EQ(lives->currentLivesText->text, std::to_string(Local().GetResource(data::ResourceType::Lives)));
  ASSERT_TRUE(lose->_freeCoinWatchAdsElement);
  EXPECT_FALSE(lose->_freeCoinWatchAdsElement->ActiveSelf());
  // A life back while it is open shows at once.
  Local().AddResource(data::ResourceType::Lives, 2, data::ResourceEarnSourceType::Cheat, false, false);
  EXPECT_EQ(lives->Status(), flow::LivesResourceStatusType::Full);

  // Closed by a revive, it stops following the lives (whether its object is kept for the next opening or not).
  engine::Weak<flow::LivesResourceElement> kept = lose->_livesResourceElement;
  Local().AddResource(data::ResourceType::Coin, lose->ReviveCost(), data::ResourceEarnSourceType::Cheat, false, false);
  // The coins were added without a visual update, so the modal is told to look at the balance
  // again before the revive button is pressed.
  lose->OnUpdateResources();
  lose->_playOnByCoinButton->Click();
  Frames(30);
  ASSERT_TRUE(OpenModals().empty());
  EXPECT_TRUE(!kept || !kept->IsInited());
}

TEST_F(LevelScreensTest, TheKeepPlayingOfferShowsItsPackAndRevivesOnceBought) {
  flow::GameDirector::Flags().LastLevelEndType = LevelEndType::FailedOutOfTime;
  std::vector<GameActionType> actions;
  subscriptions +=
      flow::EventDispatcher()->GameActionProceeded.Subscribe([&](GameActionType action) { actions.push_back(action); });
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE)}));
  auto* lose = Top<levelui::ResultLoseModal>();
  levelui::LoseOfferPackElement* offer = lose->_loseOfferPackElement.Get();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->_coinResourceText->text, "3,600");
  ASSERT_EQ(offer->_boosterResourceElements.size(), 3u);
  for (const auto& row : offer->_boosterResourceElements) EXPECT_EQ(row->resourceAmountText->text, "x1");
  EXPECT_EQ(offer->_priceText->text, levelui::LoseOfferPackElement::DefaultPrice);  // no store price yet

  // No store: the button says so and nothing else happens.
  offer->_buyButton->Click();
  // Without a purchase service the press must neither revive the level nor close the modal.
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(lose->IsOnStack());

  // A store that asks, then grants: one revive of the offer's kind, the modal closes; a late second grant is ignored.
  auto& services = levelui::LoseModalServices::Current();
  std::vector<std::string> asked;
  std::function<void()> grant;
  services.priceOf = [](std::string_view) { return std::string("2,49 €"); };
  // Holds back the grant as a real store would while the payment runs, so the test can deliver it
  // later, and twice.
  services.purchase = [&](std::string_view product, std::function<void()> onBought) {
    asked.emplace_back(product);
    grant = std::move(onBought);
  };
  // The price text was filled before this store existed, so it has to be refreshed explicitly.
  offer->UpdatePriceVisual();
  EXPECT_EQ(offer->_priceText->text, "2,49 €");
  offer->_buyButton->Click();
  EXPECT_EQ(asked, (std::vector<std::string>{"lose_offer_1"}));
  ASSERT_TRUE(grant);
  grant();
  grant();
  // The offer raises its own kind of revive, not ReviveLevel, and the second grant adds nothing to
  // the list.
  EXPECT_EQ(actions, (std::vector<GameActionType>{GameActionType::LoseOfferReviveLevel}));
  Frames(30);
  EXPECT_TRUE(OpenModals().empty());
  // The callbacks refer to locals of this test, so they are dropped before those go out of scope.
  services = {};
}

TEST_F(LevelScreensTest, TheAdReviveAsksForOneVideoHoweverOftenTheShopHasClosed) {
  Local().SetCurrentLevel(
      std::max(1, data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().EnabledRewardReviveLevel()));
  flow::GameDirector::Flags().LastLevelEndType = LevelEndType::FailedGate;
  std::vector<std::string> videos;
  // The request is noted and the reward never paid, so the list counts presses that reached the
  // video and nothing else follows.
  ui::UiServices::Current().showRewardVideo = [&](std::string_view placement, const std::function<void()>&) {
    videos.emplace_back(placement);
  };
  Run(Navigator().LoadSingleModal({.key = std::string(data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE)}));
  auto* lose = Top<levelui::ResultLoseModal>();
  ASSERT_NE(lose, nullptr);
  ASSERT_TRUE(lose->_playOnByWatchAdsButton->gameObject().ActiveSelf());
  // Each return from the shop sets the ad button up again.
  lose->OnUpdateResources();
  // If setting up the button added another click handler each time, one press would now ask for
  // several videos. The list below must hold just one.
  lose->OnUpdateResources();
  lose->_playOnByWatchAdsButton->Click();
  EXPECT_EQ(videos, (std::vector<std::string>{"ReviveLevel"}));
  ui::UiServices::Current().showRewardVideo = nullptr;
}

TEST_F(LevelScreensTest, CoinsGainedOnTheHudFlyToItsCounterOnlyWhileItShowsThem) {
  std::vector<std::pair<int64_t, int64_t>> flights;
  Hud().playCoinCollectEffect = [&](int64_t start, int64_t end) { flights.emplace_back(start, end); };
  auto gain = [this](int64_t coins, bool updateVisual, bool showEffect) {
    Local().AddResource(data::ResourceType::Coin, coins, data::ResourceEarnSourceType::Cheat, updateVisual, showEffect);
  };
  StartCountdown();
  int64_t before = Coins();
  gain(100, true, true);
  // A flight carries the balance before and after the gain, so the counter can run from one to the
  // other.
  EXPECT_EQ(flights, (std::vector<std::pair<int64_t, int64_t>>{{before, before + 100}}));
  // No flight: a quiet gain, a gain without its effect, a spend, and any gain while the HUD is hidden.
  flights.clear();
  gain(50, false, true);
  gain(50, true, false);
  Local().RemoveResource(data::ResourceType::Coin, 20, data::ResourceSpendSourceType::Cheat, true, true);
  // Hidden only now, because the cases before it must be refused on account of their flags or of
  // being a spend, with the HUD still showing.
  Hud().SetContextVisibility(false, false);
  gain(50, true, true);
  EXPECT_TRUE(flights.empty());
  Hud().playCoinCollectEffect = nullptr;
}

}  // namespace
