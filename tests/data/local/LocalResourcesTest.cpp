// Resources and lives of the local data manager.
#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

using R = ResourceType;
using Earn = ResourceEarnSourceType;
using Spend = ResourceSpendSourceType;

// Fixture with short access to the three values that the lives rules work on: the amount, the
// start of the refill countdown and the end of unlimited lives. The accessors that return
// references write the record directly, past the manager.
class LocalResourcesTest : public testing::LocalDataTest {
 protected:
  // Sets the amount without the cap or the events of AddResource. The cases below show a cap of 5
  // lives, or 8 with `deluxe`.
  void SetLives(int64_t lives, bool deluxe = false) {
    Basic().ResourcesDictionary[R::Lives] = lives;
    Player().BattlePass()->HasDeluxe = deluxe;
  }
  // Reads through the manager, so a missing entry gives 0 and is not created by the test itself,
  // as operator[] would do.
  int64_t Lives() { return Local().GetResource(R::Lives); }
  // 0 means that no countdown runs; any other value is the second at which the current period
  // began.
  int64_t& Start() { return Basic().RestoreNextLifeStartTime; }
  // 0 means that no unlimited period is set. An end that has passed stays here until a check
  // clears it.
  int64_t& UnlimitedEnd() { return Basic().UnlimitedLivesEndTime; }
};

TEST_F(LocalResourcesTest, LivesGrantsStopAtTheCapWhichEndsTheCountdown) {
  struct Case {
    int64_t lives;
    bool deluxe;
    int64_t grant;
    int64_t stored;
    bool countdownEnds;
  };
  // 4 + 3 is cut to 5 and 7 + 5 to 8 with deluxe; both end the countdown. 3 + 1 stays below the
  // cap and leaves it running. The last row grants nothing, yet a full player's countdown is still
  // ended.
  for (const Case& c : {Case{4, false, 3, 5, true}, Case{3, false, 1, 4, false}, Case{6, true, 1, 7, false},
                        Case{7, true, 5, 8, true}, Case{5, false, 0, 5, true}}) {
    SCOPED_TRACE(::testing::Message() << c.lives << " + " << c.grant << (c.deluxe ? " deluxe" : ""));
    SetLives(c.lives, c.deluxe);
    // The countdown is 100 seconds old, so a grant below the cap that wrongly restarted it would
    // show up as a start at Now().
    Start() = Now() - 100;
    raised.clear();
    Local().AddResource(R::Lives, c.grant, Earn::Free, true, false);
    EXPECT_EQ(Lives(), c.stored);
    EXPECT_EQ(Start(), c.countdownEnds ? 0 : Now() - 100);
    // The event carries the granted amount, not the gain: the first row reports +3 although only
    // one life fitted.
    EXPECT_EQ(raised, (std::vector<std::string>{"lives", "resource 1 +" + std::to_string(c.grant) + " visual"}));
    EXPECT_TRUE(TakeMarked());
  }
}

// The catch-up grants one life per whole period since the countdown started; below the cap the part of the
// current period that has passed is kept.
TEST_F(LocalResourcesTest, TheCatchUpGrantsTheLivesOfElapsedPeriods) {
  struct Case {
    int64_t lives;
    bool deluxe;
    int64_t elapsed;
    int64_t stored;
    int64_t startMoves;  // -1: the countdown ends
  };
  // A period is 1800 seconds. 4000 seconds hold two of them, so one life becomes 3 and the start
  // moves on by 3600, which keeps the 400 seconds already waited. 1799 grants nothing, 1800
  // exactly one. 100000 seconds hold 55 periods, but the amount stops at 5.
  for (const Case& c : {Case{3, false, 4000, 5, -1}, Case{1, false, 4000, 3, 3600}, Case{2, false, 1799, 2, 0},
                        Case{2, false, 1800, 3, 1800}, Case{4, true, 5400, 7, 5400}, Case{6, true, 5400, 8, -1},
                        Case{0, false, 100000, 5, -1}}) {
    SCOPED_TRACE(::testing::Message() << c.lives << " after " << c.elapsed << (c.deluxe ? " deluxe" : ""));
    SetLives(c.lives, c.deluxe);
    const int64_t start = Now() - c.elapsed;
    Start() = start;
    raised.clear();
    Local().CheckResetRestoreNextLifeStartTime();
    EXPECT_EQ(Lives(), c.stored);
    EXPECT_EQ(Start(), c.startMoves < 0 ? 0 : start + c.startMoves);
    // The data is marked only when the amount of lives changed.
    EXPECT_EQ(TakeMarked(), c.stored != c.lives);
    // The catch-up raises no event of its own, unlike a grant through AddResource.
    EXPECT_TRUE(raised.empty());
  }
  // A start of 0 must not be taken for a time: the seconds since the epoch would fill the lives at
  // once.
  Start() = 0;
  SetLives(1);
  Local().CheckResetRestoreNextLifeStartTime();
  EXPECT_EQ(Lives(), 1) << "no countdown runs";
}

TEST_F(LocalResourcesTest, LivesRefillEveryPeriodFromTheFirstRead) {
  LocalDataManager& local = Local();
  SetLives(3);
  Start() = 0;
  // Reading the remaining time has a side effect: below the cap, with no countdown set, it stores
  // the current time as the start and marks the data.
  EXPECT_EQ(local.GetRestoreNextLifeRemainingTime(), 1800) << "the first read starts a countdown";
  EXPECT_EQ(Start(), Now());
  EXPECT_TRUE(TakeMarked());
  clock.Advance(platform::Seconds(600));
  EXPECT_EQ(local.GetRestoreNextLifeRemainingTime(), 1200);
  // 600 + 1200 makes a full period. The read then gives 0 but grants nothing; the life comes with
  // the completion call below.
  clock.Advance(platform::Seconds(1200));
  EXPECT_EQ(local.GetRestoreNextLifeRemainingTime(), 0);
  raised.clear();
  local.ResetRestoreNextLifeStartTimeOnTimeRemainCompleted();
  EXPECT_EQ(Lives(), 4);
  EXPECT_EQ(local.GetRestoreNextLifeRemainingTime(), 1800) << "the next period starts now";
  clock.Advance(platform::Seconds(1800));
  // The fifth life reaches the cap, so this completion ends the countdown, where the one before
  // started a new period.
  local.ResetRestoreNextLifeStartTimeOnTimeRemainCompleted();
  EXPECT_EQ(Lives(), 5);
  EXPECT_EQ(Start(), 0) << "full";
  EXPECT_EQ(raised, (std::vector<std::string>{"lives", "lives"}));
  EXPECT_TRUE(local.IsInFullLifeStatus());
}

TEST_F(LocalResourcesTest, AMissingLivesEntryCountsAsNone) {
  Basic().ResourcesDictionary.erase(R::Lives);
  LocalDataManager& local = Local();
  EXPECT_EQ(Lives(), 0);
  EXPECT_TRUE(local.IsInNotFullLivesStatus());
  // 3700 seconds hold two whole periods, so the missing entry counts as 0 and becomes 2.
  Start() = Now() - 3700;
  local.CheckResetRestoreNextLifeStartTime();
  EXPECT_EQ(Lives(), 2);
  Basic().ResourcesDictionary.erase(R::Lives);
  // The catch-up has moved the start to 100 seconds ago, yet this call still grants a life. It
  // does not measure the time itself, so it must only be called once the countdown has run out.
  local.ResetRestoreNextLifeStartTimeOnTimeRemainCompleted();
  EXPECT_EQ(Lives(), 1);
}

// Time granted after a period has ended counts from now: the ended period's time is not spent again.
TEST_F(LocalResourcesTest, UnlimitedLivesExtendFromTheLaterOfTheEndAndNow) {
  struct Case {
    const char* name;
    // INT64_MIN stands for "none set" because 0 is taken: it is the case of a period that ends
    // right now.
    int64_t end;  // relative to now; INT64_MIN: none set
    int64_t added;
    int64_t newEnd;  // relative to now
  };
  // The new end is the later of the old end and now, plus the added time. A running period gives
  // 100 + 900 = 1000; one that ended 5000 seconds ago gives 900, not -4100.
  for (const Case& c : {Case{"none", INT64_MIN, 900, 900}, Case{"running", 100, 900, 1000},
                        Case{"ended and not cleared", -5000, 900, 900}, Case{"ends now", 0, 60, 60}}) {
    SCOPED_TRACE(c.name);
    UnlimitedEnd() = c.end == INT64_MIN ? 0 : Now() + c.end;
    raised.clear();
    Local().AddUnlimitedLivesEndTime(c.added);
    EXPECT_EQ(UnlimitedEnd(), Now() + c.newEnd);
    EXPECT_EQ(Local().GetUnlimitedLivesRemainingTime(), c.newEnd);
    EXPECT_EQ(raised, std::vector<std::string>{"lives"});
    EXPECT_TRUE(TakeMarked());
  }
}

TEST_F(LocalResourcesTest, UnlimitedPlayTimeIsGrantedInMinutesAndStaysSetUntilAReset) {
  LocalDataManager& local = Local();
  EXPECT_FALSE(local.IsInUnlimitedLivesStatus());
  EXPECT_EQ(local.UnlimitedHeartUserValue(), 2);
  // The amount is in minutes and the end in seconds: 15 * 60 = 900.
  local.AddResource(R::UnlimitedPlayTime, 15, Earn::IAP, false, false);
  EXPECT_EQ(UnlimitedEnd(), Now() + 900);
  EXPECT_EQ(local.GetResource(R::UnlimitedPlayTime), 15) << "the entry only accumulates";
  EXPECT_EQ(local.UnlimitedHeartUserValue(), 1);

  local.CheckResetUnlimitedLivesEndTime();
  EXPECT_TRUE(local.IsInUnlimitedLivesStatus()) << "still running";
  // One second past the end. The status only asks whether an end is set, so it stays true until
  // the check sets the end to 0.
  clock.Advance(platform::Seconds(901));
  EXPECT_TRUE(local.IsInUnlimitedLivesStatus()) << "over, but not cleared yet";
  // Takes the mark left by the grant, so that the one expected below can only come from the check.
  TakeMarked();
  local.CheckResetUnlimitedLivesEndTime();
  EXPECT_FALSE(local.IsInUnlimitedLivesStatus());
  EXPECT_TRUE(TakeMarked());

  // Five minutes are taken from an end that is not set. The result stops at now instead of going
  // into the past.
  local.RemoveResource(R::UnlimitedPlayTime, 5, Spend::Cheat, false, false);
  EXPECT_EQ(UnlimitedEnd(), Now()) << "removing with none set leaves an end that the next check clears";
  local.CheckResetUnlimitedLivesEndTime();
  EXPECT_EQ(UnlimitedEnd(), 0);
  local.AddUnlimitedLivesEndTime(600);
  local.RemoveUnlimitedLivesEndTime(100);
  EXPECT_EQ(local.GetUnlimitedLivesRemainingTime(), 500);
}

TEST_F(LocalResourcesTest, TheEndOfAnUnlimitedPeriodCatchesUpTheCountdown) {
  SetLives(2);
  // 1900 seconds are one period and 100 seconds, so one life is granted and the start ends up 100
  // seconds ago.
  Start() = Now() - 1900;
  // An end equal to now already counts as over.
  UnlimitedEnd() = Now();
  raised.clear();
  Local().ResetUnlimitedLivesEndTimeOnTimeRemainCompleted();
  EXPECT_EQ(UnlimitedEnd(), 0);
  EXPECT_EQ(Lives(), 3);
  EXPECT_EQ(Start(), Now() - 100);
  // One event covers both changes, since the catch-up itself is silent.
  EXPECT_EQ(raised, std::vector<std::string>{"lives"});
}

TEST_F(LocalResourcesTest, RemovalsStopAtZeroAndIgnoreWhatWasNeverOwned) {
  LocalDataManager& local = Local();
  Basic().ResourcesDictionary[R::Coin] = 300;
  // 300 - 500 stops at 0 while the event still reports the 500 that was asked for.
  local.RemoveResource(R::Coin, 500, Spend::BuyBooster, true, true);
  EXPECT_EQ(local.GetResource(R::Coin), 0);
  EXPECT_EQ(raised, std::vector<std::string>{"resource 0 -500 visual effect"}) << "the requested amount";
  EXPECT_TRUE(TakeMarked());

  raised.clear();
  // Removing something without an entry must not create one with 0, raise an event or mark the
  // data.
  local.RemoveResource(R::HammerBooster, 1, Spend::UseBooster, true, false);
  EXPECT_FALSE(Basic().ResourcesDictionary.contains(R::HammerBooster));
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(TakeMarked());

  // A new player's five lives become 4.
  local.RemoveResource(R::Lives, 1, Spend::DepositLevel, false, false);
  EXPECT_EQ(Lives(), 4);
  EXPECT_EQ(raised, (std::vector<std::string>{"lives", "resource 1 -1"}));
  EXPECT_EQ(Start(), 0) << "the countdown starts when it is first read";
}

TEST_F(LocalResourcesTest, AStoredNegativeAmountIsRepairedOnRead) {
  // Reading repairs the record as well: the negative amount is replaced by 0 and the data is
  // marked.
  Basic().ResourcesDictionary[R::BombBooster] = -4;
  EXPECT_EQ(Local().GetResource(R::BombBooster), 0);
  EXPECT_EQ(Basic().ResourcesDictionary[R::BombBooster], 0);
  EXPECT_TRUE(TakeMarked());
  EXPECT_TRUE(Local().IsEnoughResource(R::BombBooster, 0));
  EXPECT_FALSE(Local().IsEnoughResource(R::BombBooster, 1));
}

TEST_F(LocalResourcesTest, AListOfResourcesSetsTheLevelAndAddsTheRest) {
  Basic().CurrentLevel = 40;
  // The list mixes a level with amounts. The level is written to its own field, even when it is
  // lower than the current one, and never becomes an entry among the resources.
  Local().AddResources({{R::Coin, 100}, {R::ProgressLevel, 12}, {R::HammerBooster, 2}}, Earn::GiftCode, true, true);
  EXPECT_EQ(Basic().CurrentLevel, 12) << "set, not added";
  EXPECT_FALSE(Basic().ResourcesDictionary.contains(R::ProgressLevel));
  EXPECT_EQ(Local().GetResource(R::Coin), 100);
  EXPECT_EQ(Local().GetResource(R::HammerBooster), 2);
}

TEST_F(LocalResourcesTest, CoinGainsAreLoggedByTheirSource) {
  struct Case {
    Earn source;
    const char* group;
    const char* placement;
  };
  // Every row passes "coin_pack_3", but only the two purchase sources use it as the placement. The
  // last three rows have no label starting with an underscore and appear under a plain name.
  for (const Case& c :
       {Case{Earn::IAP, "_iap", "coin_pack_3"}, Case{Earn::IAPGiftCode, "_iap", "coin_pack_3"},
        Case{Earn::WinReward, "_gameplay", "_rewards_endgame"},
        Case{Earn::WinRewardX2, "_gameplay", "_ads_rewards_endgame"}, Case{Earn::GiftCode, "_giftcode", "_giftcode"},
        Case{Earn::JoinSocialSetting, "_gameplay", "_join_social"},
        Case{Earn::FreeCoinAds, "_gameplay", "free_coin_ads"}, Case{Earn::BattlePass, "_gameplay", "BattlePass"},
        Case{Earn::Undefined, "_gameplay", "Undefined"}}) {
    SCOPED_TRACE(c.placement);
    // Clearing the log in each round lets the size check count this one grant only.
    backend.events.clear();
    Local().AddResource(R::Coin, 250, c.source, false, false, "coin_pack_3");
    auto logged = Logged("hard_currency");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["currency"], "_coin");
    EXPECT_EQ(logged[0]["action_name"], "_in");
    EXPECT_EQ(logged[0]["action_type"], "_action");
    EXPECT_EQ(logged[0]["group_placement"], c.group);
    EXPECT_EQ(logged[0]["placement"], c.placement);
    EXPECT_EQ(logged[0]["value"], "250");
  }
}

TEST_F(LocalResourcesTest, CoinSpendsAreLoggedBySpendSource) {
  for (auto [source, placement] : {std::pair{Spend::BuyBooster, "_buy_booster"}, std::pair{Spend::Revive, "_revive"},
                                   std::pair{Spend::DepositLevel, "DepositLevel"}}) {
    backend.events.clear();
    // Only 10 coins are there to take, but the log shows the 40 requested, like the event of a
    // removal.
    Basic().ResourcesDictionary[R::Coin] = 10;
    Local().RemoveResource(R::Coin, 40, source, false, false);
    auto logged = Logged("hard_currency");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]["action_name"], "_out");
    EXPECT_EQ(logged[0]["group_placement"], "_gameplay");
    EXPECT_EQ(logged[0]["placement"], placement);
    EXPECT_EQ(logged[0]["value"], "40");
  }
}

TEST_F(LocalResourcesTest, BoosterMovementsAreLoggedWithTheLevelsPlayTimeAndProgress) {
  LocalDataManager& local = Local();
  // The level's play time and progress come from these two callbacks; 42 and 60 return as
  // "duration" and "progress" in the log.
  local.SetLevelStatsSources([] { return 42; }, [] { return 60; });
  // The source decides about the log only: the boosters are stored and the event is raised all the
  // same. Coins differ, as they are logged even with an undefined source.
  local.AddResource(R::FreezerBooster, 3, Earn::Undefined, true, false);
  EXPECT_TRUE(Logged("booster_track").empty()) << "an undefined source is not logged";
  EXPECT_EQ(local.GetResource(R::FreezerBooster), 3);
  EXPECT_EQ(raised.back(), "resource 2 +3 visual");

  // For boosters a purchase by gift code has a placement of its own, while coins log it under the
  // product's name.
  local.AddResource(R::PreBoosterRocket, 2, Earn::IAPGiftCode, false, false);
  local.AddResource(R::HammerBooster, 1, Earn::WinReward, false, false);
  local.RemoveResource(R::FreezerBooster, 1, Spend::UseBooster, false, false);
  local.RemoveResource(R::PreBoosterRocket, 1, Spend::UseBooster, false, false);
  auto logged = Logged("booster_track");
  ASSERT_EQ(logged.size(), 3u) << "a freezer used is not logged";
  EXPECT_EQ(logged[0]["placement"], "_iap_giftcode");
  EXPECT_EQ(logged[0]["booster_name"], "_rocket");
  EXPECT_EQ(logged[0]["action_name"], "_in");
  EXPECT_EQ(logged[0]["value"], "2");
  EXPECT_EQ(logged[1]["placement"], "_gameplay");
  EXPECT_EQ(logged[1]["booster_name"], "_hammer");
  EXPECT_EQ(logged[2]["placement"], "_gameplay");
  EXPECT_EQ(logged[2]["action_name"], "_out");
  EXPECT_EQ(logged[2]["booster_name"], "_rocket");
  EXPECT_EQ(logged[2]["duration"], "42");
  EXPECT_EQ(logged[2]["progress"], "60");
}

}  // namespace
}  // namespace data
