/*
 * Checks the manager's single instance and its marking of records, the loop that resets daily and
 * weekly data, changes made before the hub exists, and the pass record. The rollover tests set the
 * clock and then let game time run, so the loop itself has to notice the new day. Two race flags
 * serve as probes for which reset ran. The pass tests write through the manager, then read the
 * value back from it or from the player's record.
 */
#include "data/local/LocalDataManager.h"

#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

using platform::DateTime;
using testing::ScopedTimeZone;

class LocalDataManagerTest : public testing::LocalDataTest {
 protected:
  // Sets the flags that the daily and the weekly reset clear.
  void Arm() {
    // The daily reset clears the first flag and the weekly reset the second, which tells the two
    // apart. A cleared flag stays cleared, so arm again before watching for another reset.
    Player().MirrowRace()->HasCompletedAllStageToday = true;
    Player().MirrowRace()->HasReceivedUnlimitedHeart = true;
  }
  // Means something only after Arm(): a flag that was never set also reads as a reset that ran.
  bool DailyRan() { return !Player().MirrowRace()->HasCompletedAllStageToday; }
  bool WeeklyRan() { return !Player().MirrowRace()->HasReceivedUnlimitedHeart; }
};

TEST_F(LocalDataManagerTest, IsOneInstanceThatMarksEveryRecordOnSave) {
  LocalDataManager& local = Local();
  EXPECT_EQ(&LocalDataManager::Instance(), &local);
  // The fixture's constructor has already saved once and cleared the marks, so those found below
  // do not come from set-up.
  local.Save();
  for (const char* name : {"PlayerBasicInfoData", "PlayerSettingData", "PlayerBattlePassData", "PlayerMonetData"})
    EXPECT_TRUE(Service().SaveState(name).IsNeedSave()) << name;
}

// The rollover follows the UTC day whatever the device's zone: a local midnight changes nothing, the UTC
// midnight into Monday runs the daily and the weekly reset once each, into Tuesday only the daily one.
TEST_F(LocalDataManagerTest, TheRolloverLoopResetsOnTheUtcDayInEveryTimeZone) {
  // POSIX zone strings count westwards, so LINT-14 is 14 hours ahead of UTC and PST8 is 8 hours
  // behind it.
  for (const char* zone : {"UTC0", "LINT-14", "PST8"}) {
    SCOPED_TRACE(zone);
    ScopedTimeZone scope(zone);
    clock.Set(DateTime::Utc(2026, 3, 8, 10, 0, 30));  // Sunday; 00:00:30 on Monday at UTC+14
    // Settles whatever reset is due at this time before the flags are armed; otherwise the loop's
    // first check could clear them and pass for a rollover.
    Service().ResetDueDayAndWeek(core::TimeManager::Now());
    Local().Initialize();
    Arm();
    Seconds(1.5f);
    EXPECT_FALSE(DailyRan()) << "a local midnight is no new day";

    // One second before the UTC midnight. The 1.2 seconds of game time that follow must not reset
    // anything, as the day changes only with the next Set().
    clock.Set(DateTime::Utc(2026, 3, 8, 23, 59, 59));
    Seconds(1.2f);
    EXPECT_FALSE(DailyRan());
    clock.Set(DateTime::Utc(2026, 3, 9, 0, 0, 1));  // Monday
    Seconds(1.2f);
    EXPECT_TRUE(DailyRan());
    EXPECT_TRUE(WeeklyRan());
    // 9 March is day 68 of 2026: 31 + 28 + 9.
    EXPECT_EQ(Basic().Today, 68);
    EXPECT_EQ(Player().Authentication()->WeekTime, DateTime::Utc(2026, 3, 9));
    Arm();
    Seconds(3);
    EXPECT_FALSE(DailyRan()) << "each day is reset once";
    EXPECT_FALSE(WeeklyRan());

    // Both flags are still set from the second Arm(), so the daily one must now fall while the
    // weekly one stays.
    clock.Set(DateTime::Utc(2026, 3, 10, 0, 0, 1));  // Tuesday
    Seconds(1.2f);
    EXPECT_TRUE(DailyRan());
    EXPECT_FALSE(WeeklyRan());
    clock.Set(DateTime::Utc(2026, 3, 10, 12));  // back to a later test's start on a Tuesday
  }
}

TEST_F(LocalDataManagerTest, TheRolloverWaitsWhileGameTimeStandsStillAndMarksNothing) {
  Local().Initialize();
  Local().Initialize();  // a second start adds no second loop
  Arm();
  // The loop waits in game time, so at scale 0 it makes no check even though the clock has moved
  // to a new day. The change is not lost: the loop finds it once the scale is back at 1.
  engine::SetTimeScale(0);
  clock.Set(DateTime::Utc(2026, 3, 5, 0, 0, 5));
  Seconds(3);
  EXPECT_FALSE(DailyRan());
  engine::SetTimeScale(1);
  Seconds(1.2f);
  EXPECT_TRUE(DailyRan());
  EXPECT_FALSE(WeeklyRan()) << "Thursday";
  // The reset alone leaves the record unmarked, so a new day does not by itself ask for a save.
  EXPECT_FALSE(Service().SaveState("PlayerBasicInfoData").IsNeedSave());
}

TEST_F(LocalDataManagerTest, TheLoopEndsWithTheManager) {
  Local().Initialize();
  // The loop lives on the manager's object and must end with it. If it still ran, the move to 5
  // March would clear the daily flag, as it does in the test before this one.
  engine::Destroy(Local().gameObject());
  Frames(1);
  Arm();
  clock.Set(DateTime::Utc(2026, 3, 5, 0, 0, 5));
  Seconds(2);
  EXPECT_FALSE(DailyRan());
}

class LocalDataWithoutHubTest : public testing::LocalDataTest {
 protected:
  LocalDataWithoutHubTest() : LocalDataTest(false) {}
};

TEST_F(LocalDataWithoutHubTest, ChangesHappenBeforeTheDirectorHasMadeTheHub) {
  EXPECT_EQ(flow::EventDispatcher(), nullptr);
  // With no hub to notify, each change must still be stored: five lives less two leaves three.
  Local().AddResource(ResourceType::Lives, -2, ResourceEarnSourceType::Cheat, true, false);
  Local().SetUpHasBoughtRemoveAds();
  Local().AddNoTimerTime(60);
  EXPECT_EQ(Local().GetResource(ResourceType::Lives), 3);
  EXPECT_TRUE(Local().HasBoughtRemoveAds());
  EXPECT_EQ(&flow::CreateEventDispatcher(), flow::EventDispatcher());
  EXPECT_EQ(&flow::CreateEventDispatcher(), flow::EventDispatcher()) << "one hub";
}

// ---- The pass record ----

TEST_F(LocalDataManagerTest, PassClaimListsAreInitialisedAndSetByIndex) {
  LocalDataManager& local = Local();
  local.InitBattlePassRewardClaimed(30);
  EXPECT_EQ(Player().BattlePass()->BattlePassRewardClaimed, std::vector<bool>(30, false));
  EXPECT_EQ(Player().BattlePass()->BattlePassDeluxeClaimed, std::vector<bool>(30, false));
  EXPECT_FALSE(local.IsBattlePassDeluxeClaimed(29));
  EXPECT_TRUE(TakeMarked());
  local.SetBattlePassDeluxeClaimed(29, true);
  EXPECT_TRUE(local.IsBattlePassDeluxeClaimed(29));
  // Both lists use the same indexes but are separate, so a deluxe claim leaves the ordinary reward
  // at 29 unclaimed.
  EXPECT_FALSE(local.IsBattlePassRewardClaimed(29));
  EXPECT_TRUE(TakeMarked());
  EXPECT_FALSE(local.IsBattlePassRewardClaimed(30)) << "outside the list reads as unclaimed";
  EXPECT_FALSE(local.IsBattlePassRewardClaimed(-1));
  // A count of zero replaces the 30 entries in both lists with none.
  local.InitBattlePassRewardClaimed(0);
  EXPECT_TRUE(Player().BattlePass()->BattlePassRewardClaimed.empty());
  EXPECT_TRUE(Player().BattlePass()->BattlePassDeluxeClaimed.empty());
}

TEST_F(LocalDataManagerTest, PassTimesAreStoredSecondsFromTheStoredEpoch) {
  LocalDataManager& local = Local();
  // An unset time is stored as zero, which reads as 5 January 1970, four days after the Unix
  // epoch. That is why 4 * 86400 seconds are taken off the expected values below.
  EXPECT_EQ(local.GetTimeStartBattlePass(), DateTime::Utc(1970, 1, 5));
  EXPECT_EQ(local.GetTimeEndBattlePass(), DateTime::Utc(1970, 1, 5));
  const DateTime end = DateTime::Utc(2026, 4, 1, 8, 30, 15);
  // The fraction is dropped, not rounded: 08:30:15.7 reads back as 08:30:15.
  local.SetTimeStampEndEventBattlePass(end + std::chrono::milliseconds(700));
  EXPECT_EQ(local.TimeStampBattlePassEndEvent(), end.UnixSeconds() - int64_t{4} * 86400);
  EXPECT_EQ(local.GetTimeEndBattlePass(), end);
  EXPECT_TRUE(TakeMarked());
  const DateTime start = DateTime::Utc(2026, 3, 1);
  local.SetTimeStampStartBattlePass(start + std::chrono::milliseconds(300));
  EXPECT_EQ(local.GetTimeStartBattlePass(), start);
  // Near 1.77 billion a float moves in steps of 128 seconds. A UTC midnight is a multiple of
  // 86400, which is 675 * 128, so this value is held exactly.
  EXPECT_EQ(local.TimeStampBattlePassStartEvent(), float(start.UnixSeconds() - int64_t{4} * 86400));
  EXPECT_EQ(local.GetTimeEndBattlePass(), end);
  EXPECT_TRUE(TakeMarked());
}

TEST_F(LocalDataManagerTest, PassSettersStoreAndMarkAndTheDeluxePassRaisesTheLivesCap) {
  LocalDataManager& local = Local();
  EXPECT_EQ(local.MaxLives(), 5);
  local.SetHasDeluxe(true);
  EXPECT_TRUE(TakeMarked());
  EXPECT_EQ(local.MaxLives(), 8);
  local.SetBattlePassCachePoint(40);
  EXPECT_TRUE(TakeMarked());
  local.SaveBattlePassType(1);
  local.SetCurrentBattlePassConfigID(7);
  local.SetShowEndBattlePassPopup(true);
  EXPECT_EQ(Player().BattlePass()->BattlePassCachePoint, 40);
  EXPECT_EQ(Player().BattlePass()->CurrentConfigType, 1);
  EXPECT_EQ(local.CurrentBattlePassConfigID(), 7);
  EXPECT_TRUE(Player().BattlePass()->RequestShowEndPopup);
  // The start and end popups have separate requests, so asking for the end one leaves this one
  // unset.
  EXPECT_FALSE(local.RequestedShowStartBattlePassPopup());
}

}  // namespace
}  // namespace data
