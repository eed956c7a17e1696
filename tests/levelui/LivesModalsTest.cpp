// The refill-lives modal and the level warnings over the real templates, with the services faked.
#include <algorithm>

#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "levelui/LevelUiFixture.h"
#include "levelui/LevelWarningModals.h"
#include "levelui/RefillLivesModal.h"

namespace {

using namespace levelui::testing;
using data::GameActionType;
using data::ResourceType;
using levelui::RefillLivesModal;

class LivesModalsTest : public LevelUiTest {
 public:
  // The callbacks installed by the constructor capture this fixture, so they must not outlive it.
  // Resetting the whole set also drops the interstitial callback that one test adds over its own
  // locals.
  ~LivesModalsTest() override { ui::UiServices::Current() = {}; }

 protected:
  LivesModalsTest() {
    Build();
    ui::UiServices& services = ui::UiServices::Current();
    // Pays the reward inside the call, so a granted life and whatever follows from it are already
    // in place when Click returns.
    services.showRewardVideo = [this](std::string_view placement, const std::function<void()>& onReward) {
      videos.emplace_back(placement);
      onReward();
    };
    // Starting a level and going home are only counted, so the tests can check that each happens
    // once without leaving the screen.
    services.loadLevelAndSwitchContext = [this] { ++levelStarts; };
    services.goHomeAndSwitchContext = [this] { ++homes; };
    subscriptions += flow::EventDispatcher()->GameActionProceeded.Subscribe(
        [this](GameActionType action) { actions.push_back(action); });
  }

  void SetLives(int64_t lives) {
    // Removes far more than a player can hold and relies on the removal stopping at zero. That
    // gives a known starting point for the amount to add, and zero needs no add at all.
    Local().RemoveResource(ResourceType::Lives, 99, data::ResourceSpendSourceType::Cheat, false, false);
    if (lives > 0) Local().AddResource(ResourceType::Lives, lives, data::ResourceEarnSourceType::Cheat, false, false);
  }
  void SetCoins(int64_t coins) {
    Local().RemoveResource(ResourceType::Coin, Coins(), data::ResourceSpendSourceType::Cheat, false, false);
    Local().AddResource(ResourceType::Coin, coins, data::ResourceEarnSourceType::Cheat, false, false);
  }
  int64_t Lives() { return Local().GetResource(ResourceType::Lives); }
  template <class M>
  M* Open(std::string_view key) {
    // Loads over whatever is open rather than replacing it. The result is null when the top modal
    // is not an M.
    Run(Navigator().LoadModal({.key = std::string(key)}));
    return Top<M>();
  }
  // The coin spends logged since the last call.
  std::vector<std::map<std::string, std::string>> TakeSpends() {
    std::vector<std::map<std::string, std::string>> spends;
    // A record counts as a spend when it goes out with a value other than "0".
    for (auto& record : Logged("hard_currency"))
      if (record["action_name"] == "_out" && record["value"] != "0") spends.push_back(record);
    // Clears every logged event, not just the coin records, so later counts of other events start
    // from zero too.
    backend.events.clear();
    return spends;
  }
  int Count(GameActionType action) const { return int(std::count(actions.begin(), actions.end(), action)); }
  static std::string Key(std::string_view key) { return std::string(key); }

  std::vector<std::string> videos;
  std::vector<GameActionType> actions;
  int levelStarts = 0, homes = 0;
};

TEST_F(LivesModalsTest, ARefillSpendsItsCoinsOnceFillsTheLivesAndCloses) {
  SetLives(2);
  SetCoins(2000);
  // Throws away the records that setting the coins has just logged, so the later call returns only
  // those of the refill.
  TakeSpends();
  auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->_currentLivesText->text, "2");
  EXPECT_EQ(modal->_requiredToRefillLivesCoinsText->text, "1,350");
  EXPECT_TRUE(modal->_refillLivesButtonObject->ActiveSelf());
  EXPECT_FALSE(modal->_refillLivesButtonDisabledObject->ActiveSelf());
  EXPECT_TRUE(modal->_restoreNextLivesObject->ActiveSelf());

  modal->_refillLivesButton->Click();
  // The second press finds the lives full: 2000 - 1350 = 650 coins remain, where a second charge
  // would ask for more than is left.
  modal->_refillLivesButton->Click();
  EXPECT_EQ(Lives(), 5);
  EXPECT_EQ(Coins(), 650);
  // The coin removal's own record and the refill's.
  auto spends = TakeSpends();
  ASSERT_EQ(spends.size(), 2u);
  EXPECT_EQ(spends[0]["placement"], "_revive");
  EXPECT_EQ(spends[1]["value"], "1350");
  EXPECT_EQ(spends[1]["action_name"], "_out");
  // Closing takes some frames, so the list of open modals is only checked after them.
  Frames(40);
  EXPECT_TRUE(OpenModals().empty());

  // With the deluxe pass the lives fill up to 8.
  Player().BattlePass()->HasDeluxe = true;
  // The balance is put back to the same 2000, so ending at 650 again shows that the larger refill,
  // from 2 to 8, costs the same 1350.
  SetLives(2);
  SetCoins(2000);
  Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES)->_refillLivesButton->Click();
  EXPECT_EQ(Lives(), 8);
  EXPECT_EQ(Coins(), 650);
}

TEST_F(LivesModalsTest, TooFewCoinsShowTheGreyLookAndSpendNothing) {
  SetLives(0);
  // One coin short of the price, so the comparison is tested right at its edge.
  SetCoins(1349);
  TakeSpends();
  auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME);
  EXPECT_FALSE(modal->_refillLivesButtonObject->ActiveSelf());
  EXPECT_TRUE(modal->_refillLivesButtonDisabledObject->ActiveSelf());
  EXPECT_EQ(modal->_requiredToRefillLivesCoinsDisabledText->text, "1,350");
  modal->_refillLivesButton->Click();
  EXPECT_EQ(Coins(), 1349);
  EXPECT_EQ(Lives(), 0);
  EXPECT_EQ(levelStarts, 0);
  EXPECT_TRUE(TakeSpends().empty());
  // The press leads to the shop instead, over the refill.
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{Key(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME),
                                                    Key(data::Constant::MODAL_SHOP)}));
}

TEST_F(LivesModalsTest, FullLivesBuyNothing) {
  SetCoins(2000);
  TakeSpends();
  auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES);
  EXPECT_FALSE(modal->_restoreNextLivesObject->ActiveSelf());
  // A new player's lives are already full here. Both ways to gain one must refuse: coins and
  // records stay as they are, and no video is asked for.
  modal->_refillLivesButton->Click();
  modal->_restoreOneLifeByWatchAdsButton->Click();
  EXPECT_EQ(Coins(), 2000);
  EXPECT_TRUE(TakeSpends().empty());
  EXPECT_TRUE(videos.empty());
}

TEST_F(LivesModalsTest, AStatusModalTakesAdLivesOneVideoAtATimeUntilFull) {
  SetLives(3);
  auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES);
  // A life takes 30 minutes to return, so 600 s after one was lost the text shows 20 of them left.
  clock.Advance(platform::Seconds(600));
  Frames(2);
  EXPECT_EQ(modal->_restoreNextLivesTimeRemainElement->timeText->text, "20:00");
  modal->_restoreOneLifeByWatchAdsButton->Click();
  modal->_restoreOneLifeByWatchAdsButton->Click();  // a double tap watches one video
  EXPECT_EQ(videos, std::vector<std::string>{"restore_life"});
  EXPECT_EQ(Lives(), 4);
  EXPECT_EQ(modal->_currentLivesText->text, "4");
  EXPECT_EQ(OpenModals(), std::vector<std::string>{Key(data::Constant::MODAL_REFILL_LIVES)});
  // The double tap is ignored only for a short while; after this pause a press counts as a new
  // one. It brings the lives from 4 to 5, which is full, so the modal closes by itself.
  Seconds(1.2f);
  modal->_restoreOneLifeByWatchAdsButton->Click();
  EXPECT_EQ(Lives(), 5);
  Frames(40);
  EXPECT_TRUE(OpenModals().empty());
  // This key only shows the status, so filling up leads neither into a level nor to a replay.
  EXPECT_EQ(levelStarts, 0);
  EXPECT_TRUE(actions.empty());
}

// What follows a grant, for each key; the grant is an ad life, and a second tap carries nothing out twice.
TEST_F(LivesModalsTest, EachKeyCarriesOnOnceAfterALifeIsGranted) {
  struct Case {
    std::string_view key;
    int levelStarts, replays, replayRecords;
  };
  // One key starts the level, the other two raise a replay. Of those, only the plain replay logs a
  // level record; the one after a loss replays without adding any.
  for (Case c : {Case{data::Constant::MODAL_REFILL_LIVES_PLAY_GAME, 1, 0, 0},
                 Case{data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME, 0, 1, 1},
                 Case{data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST, 0, 1, 0}}) {
    SCOPED_TRACE(c.key);
    SetLives(0);
    levelStarts = 0;
    actions.clear();
    // The log grows from case to case, so each case compares against the size at its own start.
    size_t records = Logged("level_track").size();
    auto* modal = Open<RefillLivesModal>(c.key);
    modal->_restoreOneLifeByWatchAdsButton->Click();
    modal->_restoreOneLifeByWatchAdsButton->Click();
    modal->_closeButton->Click();  // the continuation has begun: no way home now
    EXPECT_EQ(Lives(), 1);
    EXPECT_EQ(levelStarts, c.levelStarts);
    EXPECT_EQ(Count(GameActionType::ReplayLevel), c.replays);
    EXPECT_EQ(Logged("level_track").size(), records + c.replayRecords);
    EXPECT_EQ(homes, 0);
    Run(Navigator().PopModal(nullptr, false));
  }
}

TEST_F(LivesModalsTest, ClosingInALevelGoesHomeAndInTheMenuOnlyCloses) {
  SetLives(0);
  // The home counter is not reset between the passes, so the menu has to come first: it leaves 0,
  // and the pass inside a level then makes it 1.
  for (bool inLevel : {false, true}) {
    flow::GameDirector::Flags().IsGameplayStarted = inLevel;
    auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME);
    modal->_closeButton->Click();
    // A second press during closing must not go home twice.
    modal->_closeButton->Click();
    Frames(40);
    EXPECT_TRUE(OpenModals().empty());
    EXPECT_EQ(homes, inLevel ? 1 : 0);
  }
  EXPECT_TRUE(actions.empty());
}

TEST_F(LivesModalsTest, TheClockBringsALifeBackWhileTheModalIsOpen) {
  auto& manager = engine::GameObject::Create("Lives").Add<flow::LivesResourceManager>();
  // The manager is what turns passing time into lives, so it has to be running before the modal
  // opens and the clock moves.
  manager.Initialize({});
  SetLives(0);
  auto* modal = Open<RefillLivesModal>(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME);
  EXPECT_EQ(modal->_restoreNextLivesTimeRemainElement->timeText->text, "30:00");
  // The wall clock jumps past two periods and a half: two lives, and the half is kept.
  clock.Advance(platform::Seconds(2 * 1800 + 900));
  Frames(2);
  EXPECT_EQ(Lives(), 2);
  EXPECT_EQ(modal->_currentLivesText->text, "2");
  EXPECT_EQ(modal->_restoreNextLivesTimeRemainElement->timeText->text, "15:00");
  EXPECT_EQ(levelStarts, 0);  // a life from the clock starts nothing

  // The clock set back an hour: the wait is one period at most, never longer.
  clock.Jump(platform::Seconds(-3600));
  Frames(2);
  EXPECT_EQ(modal->_restoreNextLivesTimeRemainElement->timeText->text, "30:00");
  EXPECT_EQ(Lives(), 2);
}

// ---- Warnings -----------------------------------------------------------------------------------------------------

TEST_F(LivesModalsTest, GivingUpCountsTheLossOnceAndClosingPlaysOn) {
  Local().SetCurrentLevel(8);
  auto* warning =
      Open<levelui::WarningLoseALifeGiveUpLevelModal>(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL);
  // Opening the warning pauses the level, and closing it adds the matching continue.
  EXPECT_EQ(actions, std::vector<GameActionType>{GameActionType::PauseLevel});
  warning->_closeButton->Click();
  Frames(40);
  EXPECT_EQ(actions, (std::vector<GameActionType>{GameActionType::PauseLevel, GameActionType::ContinueLevel}));

  // Read after the first warning was closed and before the second is confirmed, so the differences
  // below belong to the confirmation alone.
  int loseCount = Local().LoseCount(), loseStreak = Local().LoseStreak();
  warning = Open<levelui::WarningLoseALifeGiveUpLevelModal>(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL);
  warning->_confirmButton->Click();
  warning->_confirmButton->Click();
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(Local().LoseCount(), loseCount + 1);
  EXPECT_EQ(Local().LoseStreak(), loseStreak + 1);
  // Closing the first warning logged nothing and the second press was ignored, which leaves a
  // single record.
  ASSERT_EQ(Logged("level_track").size(), 1u);
  EXPECT_EQ(Logged("level_track")[0]["lose_reason"], "_back_home");
}

// The quit and lose interstitials show from the segment's level on (20 in the built-in rows, the level given up or
// lost being the current one); the player goes home or restarts after them, and without a life none shows.
TEST_F(LivesModalsTest, InterstitialsComeBeforeLeavingOrRetryingFromTheirLevels) {
  std::vector<std::string> shown;
  // Reports the ad as finished at once. Going home or replaying may wait for that call, so without
  // it those cases could never get on.
  ui::UiServices::Current().showInterstitial = [&](std::string_view placement, const std::function<void()>& done) {
    shown.emplace_back(placement);
    done();
  };
  struct Case {
    std::string_view key;
    int level;
    int64_t lives;
    std::vector<std::string> interstitials;
    int homes, replays;
  };
  // Levels 20 and 21 lie on either side of the limit: at 20 no ad is asked for, at 21 quitting
  // asks for FA_QuitLevel and retrying for FA_LoseLevel. In the last case there is no life to
  // retry with, so neither the ad nor the replay comes.
  for (const Case& c : {Case{data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL, 20, 3, {}, 1, 0},
                        Case{data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL, 21, 3, {"FA_QuitLevel"}, 1, 0},
                        Case{data::Constant::MODAL_WARNING_RETRY_LEVEL, 20, 3, {}, 0, 1},
                        Case{data::Constant::MODAL_WARNING_RETRY_LEVEL, 21, 3, {"FA_LoseLevel"}, 0, 1},
                        Case{data::Constant::MODAL_WARNING_RETRY_LEVEL, 21, 0, {}, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.key << " at level " << c.level << " with " << c.lives << " lives");
    Local().SetCurrentLevel(c.level);
    SetLives(c.lives);
    shown.clear();
    actions.clear();
    homes = 0;
    Open<levelui::LevelWarningModal>(c.key)->_confirmButton->Click();
    EXPECT_EQ(shown, c.interstitials);
    EXPECT_EQ(homes, c.homes);
    EXPECT_EQ(Count(GameActionType::ReplayLevel), c.replays);
    // Some cases leave a modal open, such as the retry without a life, so the stack is emptied
    // before the next one.
    Navigator().PopAllModals();
    Frames(40);
  }
}

TEST_F(LivesModalsTest, RestartingTakesALifeOrAsksForOne) {
  SetLives(2);
  auto* warning = Open<levelui::WarningLoseALifeRetryLevelModal>(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL);
  warning->_confirmButton->Click();
  // Two presses, but one replay and one record of the lost level.
  warning->_confirmButton->Click();
  EXPECT_EQ(Count(GameActionType::ReplayLevel), 1);
  ASSERT_EQ(Logged("level_track").size(), 1u);
  EXPECT_EQ(Logged("level_track")[0]["lose_reason"], "_replay");
  Frames(40);
  EXPECT_TRUE(OpenModals().empty());

  // No life left: the refill modal opens over the warning, and its grant restarts the level.
  SetLives(0);
  warning = Open<levelui::WarningLoseALifeRetryLevelModal>(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL);
  warning->_confirmButton->Click();
  Frames(40);
  EXPECT_EQ(OpenModals(), (std::vector<std::string>{Key(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL),
                                                    Key(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME)}));
  // The granted life restarts the level within this press, since the video pays at once. The
  // totals of two replays and two records include the first half of the test.
  Top<RefillLivesModal>()->_restoreOneLifeByWatchAdsButton->Click();
  EXPECT_EQ(Count(GameActionType::ReplayLevel), 2);
  EXPECT_EQ(Logged("level_track").size(), 2u);
}

TEST_F(LivesModalsTest, WithABalloonStreakAtStakeTheStreakWarningAsksFirst) {
  clock.Set(platform::DateTime::Utc(2026, 3, 7, 12));  // a Saturday
  Local().SetCurrentLevel(22);
  // The event needs its day, a high enough level and a streak that has been put aside, so these
  // steps come before the check that a streak is at stake.
  Player().BalloonStreak()->CurrentStreakCached = 3;
  Local().BalloonStreak().PreSaveStreak();
  ASSERT_TRUE(Local().BalloonStreak().HasStreak());
  struct Case {
    std::string_view warning, streakWarning;
  };
  for (Case c :
       {Case{data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL, data::Constant::MODAL_WIN_STREAK_WARN_QUIT},
        Case{data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL, data::Constant::MODAL_WIN_STREAK_WARN_RETRY}}) {
    // Confirming does not carry out the quit or the retry yet: it swaps the warning for the streak
    // one, with no record, no way home and no replay.
    Open<levelui::LevelWarningModal>(c.warning)->_confirmButton->Click();
    Frames(40);
    EXPECT_EQ(OpenModals(), std::vector<std::string>{Key(c.streakWarning)});
    EXPECT_TRUE(Logged("level_track").empty());
    EXPECT_EQ(homes + Count(GameActionType::ReplayLevel), 0);
    // One pause each, and the first warning's clean-up resumed in between.
    EXPECT_EQ(Count(GameActionType::PauseLevel), Count(GameActionType::ContinueLevel) + 1);
    // Taking the streak warning off resumes the level, which keeps the sums right: the first pass
    // ends with 2 pauses and 1 continue, the pop makes it 2 and 2, and the second pass reaches 4
    // and 3.
    Run(Navigator().PopModal(nullptr, false));
  }

  int loseCount = Local().LoseCount();
  Open<levelui::LevelWarningModal>(data::Constant::MODAL_WIN_STREAK_WARN_QUIT)->_confirmButton->Click();
  EXPECT_EQ(homes, 1);
  EXPECT_EQ(Local().LoseCount(), loseCount + 1);
  EXPECT_EQ(Logged("level_track").back()["lose_reason"], "_back_home");
  Run(Navigator().PopModal(nullptr, false));
  Open<levelui::LevelWarningModal>(data::Constant::MODAL_WIN_STREAK_WARN_RETRY)->_confirmButton->Click();
  EXPECT_EQ(Count(GameActionType::ReplayLevel), 1);
  // Still only the loss from quitting: a restart confirmed through the streak warning replays the
  // level without raising the lose count.
  EXPECT_EQ(Local().LoseCount(), loseCount + 1);
}

// The retry prompt after a loss, by level and lives: what retry and close do.
TEST_F(LivesModalsTest, TheRetryPromptRestartsGoesHomeOrAsksForALife) {
  struct Case {
    int level;
    int64_t lives;
    bool close;
    int replays, homes;
    bool refill;
  };
  // At level 7 a retry needs a life: with 3 it replays, with none it opens the refill modal, and
  // closing goes home. At level 1 both buttons replay even without a life.
  for (Case c : {Case{7, 3, false, 1, 0, false}, Case{7, 0, false, 0, 0, true}, Case{7, 0, true, 0, 1, false},
                 Case{1, 0, false, 1, 0, false}, Case{1, 0, true, 1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " lives " << c.lives << " close " << c.close);
    Local().SetCurrentLevel(c.level);
    SetLives(c.lives);
    actions.clear();
    homes = 0;
    auto* prompt = Open<levelui::WarningRetryLevelModal>(data::Constant::MODAL_WARNING_RETRY_LEVEL);
    EXPECT_EQ(prompt->_levelTitleText->text, "Level  " + std::to_string(c.level));
    // Taken by reference, so the two presses below act on the prompt's own button, whichever the
    // case picks.
    auto& button = c.close ? prompt->_closeButton : prompt->_confirmButton;
    button->Click();
    // The second press must change nothing, whether the first one replayed, went home or opened
    // the refill modal.
    button->Click();
    EXPECT_EQ(Count(GameActionType::ReplayLevel), c.replays);
    EXPECT_EQ(homes, c.homes);
    EXPECT_EQ(Count(GameActionType::PauseLevel), 0);  // the level has ended already
    Frames(40);
    // Only the last name is compared, because the refill modal opens above the prompt, which may
    // still be on the stack.
    if (c.refill) EXPECT_EQ(OpenModals().back(), Key(data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST));
    Navigator().PopAllModals();
    Frames(40);
  }
}

}  // namespace
