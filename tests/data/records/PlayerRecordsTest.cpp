/*
 * Sets record fields by hand, triggers a daily, weekly, purchase or streak change, and checks both
 * the fields that must move and those that must stay. The container tests start from FullContainer
 * and reset through PlayerData, which passes the change on to the records it holds; the others
 * drive a single record directly. The last test covers IsNewWeek, the date rule that tells whether
 * a Monday has been crossed. Days are fixed dates, so no result depends on the clock.
 */
#include "data/records/PlayerRecords.h"

#include <gtest/gtest.h>

#include <limits>

namespace data {
namespace {

using platform::DateTime;

// Each record is handed over as a unique_ptr holding default values, so a test sets only the
// fields it is about. The resets read or write several of these records, and the tests dereference
// the getters without a null check, so a slot left out here would break them.
PlayerData FullContainer() {
  PlayerData player;
  player.SetAuth(std::make_unique<PlayerAuthenticationData>());
  player.SetBasicInfo(std::make_unique<PlayerBasicInfoData>());
  player.SetConsumeInfo(std::make_unique<PlayerConsumeInfoData>());
  player.SetMirrowRaceInfo(std::make_unique<PlayerMirrowRaceInfoData>());
  player.SetMonet(std::make_unique<PlayerMonetData>());
  player.SetSetting(std::make_unique<PlayerSettingData>());
  player.SetBattlePass(std::make_unique<PlayerBattlePassData>());
  player.SetBalloonStreakInfo(std::make_unique<PlayerBalloonStreakInfoData>());
  player.SetSeasonalSale(std::make_unique<PlayerSeasonalSaleData>());
  return player;
}

TEST(PlayerRecordsTest, NewDayResetsEveryRecordButThePass) {
  PlayerData player = FullContainer();
  // basic and consume are read again after the resets, so the checks rely on ResetNewDay changing
  // these records in place instead of swapping in new ones.
  auto& basic = *player.BasicInfo();
  basic.Sessions = 4;
  basic.CurrentDailyRewardAdsWatched = 3;
  auto& consume = *player.ConsumeInfo();
  consume.PiggyBankCoin = 70;
  consume.NoTimerEndTime = 99;
  player.MirrowRace()->HasCompletedAllStageToday = true;
  player.SeasonalSale()->HalloweenBought = 2;
  player.SeasonalSale()->HasShowHalloween = true;
  player.BattlePass()->BattlePassPoint = 12;

  DateTime day = DateTime::Utc(2026, 3, 4);
  player.ResetNewDay(day);
  EXPECT_EQ(player.Authentication()->LoginTime, day);
  // The new day counts its first session at once, so 4 becomes 1 and not 0.
  EXPECT_EQ(basic.Sessions, 1);
  EXPECT_EQ(basic.CurrentDailyRewardAdsWatched, 0);
  // Today holds the day of the year counted from 1: 31 days of January, 28 of February and 4 of
  // March give 63.
  EXPECT_EQ(basic.Today, 63);
  EXPECT_EQ(consume.PiggyBankCoin, 70) << "an unbought piggy bank keeps its coins";
  EXPECT_FALSE(player.MirrowRace()->HasCompletedAllStageToday);
  EXPECT_EQ(player.SeasonalSale()->Year, 2026) << "a new record's year 0 is replaced";
  EXPECT_EQ(player.SeasonalSale()->HalloweenBought, 0);
  EXPECT_FALSE(player.SeasonalSale()->HasShowHalloween);
  EXPECT_EQ(player.BattlePass()->BattlePassPoint, 12);

  // With the bank marked as broken, the next daily reset empties it: the 70 coins kept above go to
  // 0 and both flags are cleared.
  consume.HasBreakPiggyBank = true;
  consume.HasShowPiggyBank = true;
  player.SeasonalSale()->ThanksGivingBought = 1;
  player.ResetNewDay(day + std::chrono::days(1));
  EXPECT_EQ(consume.PiggyBankCoin, 0);
  EXPECT_FALSE(consume.HasBreakPiggyBank);
  EXPECT_FALSE(consume.HasShowPiggyBank);
  EXPECT_EQ(player.SeasonalSale()->ThanksGivingBought, 1) << "same year: kept";
}

TEST(PlayerRecordsTest, NewWeekLeavesThePiggyBankAndThePassAlone) {
  PlayerData player = FullContainer();
  // The same flag makes a daily reset empty the bank, so the 5 coins surviving below show that the
  // weekly reset does not run that step.
  player.ConsumeInfo()->HasBreakPiggyBank = true;
  player.ConsumeInfo()->PiggyBankCoin = 5;
  player.ConsumeInfo()->NoTimerEndTime = 77;
  player.BattlePass()->HasDeluxe = true;
  player.MirrowRace()->HasReceivedUnlimitedHeart = true;
  player.BalloonStreak()->BalloonStreakShowPopupStart = true;
  DateTime day = DateTime::Utc(2026, 3, 9);
  player.ResetNewWeek(day);
  EXPECT_EQ(player.Authentication()->WeekTime, day);
  EXPECT_EQ(player.ConsumeInfo()->PiggyBankCoin, 5);
  EXPECT_EQ(player.ConsumeInfo()->NoTimerEndTime, 77);
  EXPECT_TRUE(player.BattlePass()->HasDeluxe);
  EXPECT_FALSE(player.MirrowRace()->HasReceivedUnlimitedHeart);
  // The weekly reset closes the balloon event by raising this flag; InitStreak is what lowers it
  // again.
  EXPECT_TRUE(player.BalloonStreak()->BalloonStreakEventEnded);
  EXPECT_TRUE(player.Monet()->HasPinatasBefore);
}

// The tier goes up after a week with a purchase and down after one without, held between 1 and 3:
// tier 2 becomes 3 with one purchase and 1 with none. A negative count is treated like no
// purchase, so tier 3 with -1 becomes 2.
TEST(PlayerRecordsTest, PinataTierMovesWithTheWeeksPurchasesWithinOneToThree) {
  struct Case {
    bool before;
    int32_t tier, bought, expected;
  };
  // In the last two cases, stepping down from the smallest int32_t or up from the largest would
  // overflow, which is undefined for signed integers, so the tier has to be brought into range
  // before a 32-bit step.
  const Case cases[] = {
      {false, 3, 4, 2},  // first week: tier 2 whatever was there
      {true, 2, 1, 3},
      {true, 3, 5, 3},
      {true, 2, 0, 1},
      {true, 1, 0, 1},
      {true, 3, -1, 2},
      {true, std::numeric_limits<int32_t>::min(), 0, 1},  // tampered files
      {true, std::numeric_limits<int32_t>::max(), 1, 3},
  };
  for (const Case& c : cases) {
    PlayerMonetData monet;
    monet.HasPinatasBefore = c.before;
    monet.PlayerPinataId = c.tier;
    monet.PlayerPinataBuyCount = c.bought;
    monet.ResetWeekly(DateTime::Utc(2026, 3, 9));
    EXPECT_EQ(monet.PlayerPinataId, c.expected) << c.tier << " after " << c.bought;
    // The count starts again from zero and the flag below stays set, so the next weekly reset
    // judges only new purchases and takes the stepping path, not the first-week one.
    EXPECT_EQ(monet.PlayerPinataBuyCount, 0);
    EXPECT_TRUE(monet.HasPinatasBefore);
  }
  // FirstCheck only pulls a known player's tier into range, with no step up or down: 7 becomes 3,
  // 0 becomes 1 and 2 stays.
  for (auto [tier, expected] : {std::pair{7, 3}, {0, 1}, {2, 2}}) {
    PlayerMonetData monet;
    monet.HasPinatasBefore = true;
    monet.PlayerPinataId = tier;
    monet.FirstCheck();
    EXPECT_EQ(monet.PlayerPinataId, expected);
  }
  // Without HasPinatasBefore the stored tier is ignored: 9 becomes the starting tier 2, where
  // clamping would have given 3.
  PlayerMonetData fresh;
  fresh.PlayerPinataId = 9;
  fresh.FirstCheck();
  EXPECT_EQ(fresh.PlayerPinataId, 2);
  EXPECT_TRUE(fresh.HasPinatasBefore);
}

// Product ids are compared with case, so "Pack_A" is listed beside "pack_a", in order of first
// purchase. Four purchases thus give four transactions but three listed products.
TEST(PlayerRecordsTest, APurchaseIsCountedEveryTimeAndItsProductListedOnce) {
  PlayerMonetData monet;
  monet.BoughtIAPProduct("pack_a", 1.99f);
  monet.BoughtIAPProduct("pack_b", 4.99f);
  monet.BoughtIAPProduct("pack_a", 1.99f);
  monet.BoughtIAPProduct("Pack_A", 0.5f);
  EXPECT_EQ(monet.TotalTransactions, 4);
  // The total is a running float sum, so the comparison allows for small rounding differences.
  EXPECT_FLOAT_EQ(monet.TotalIapValue, 1.99f + 4.99f + 1.99f + 0.5f);
  EXPECT_EQ(monet.UniqueTransactions, (std::vector<std::string>{"pack_a", "pack_b", "Pack_A"}));
}

TEST(PlayerRecordsTest, InitStreakStartsTheBalloonRecordAfresh) {
  PlayerBalloonStreakInfoData streak;
  streak.CurrentStreakCached = 12;
  streak.BalloonStreakClaimed = {3, 6};
  streak.BalloonStreakEventEnded = true;
  streak.InitStreak();
  EXPECT_EQ(streak.CurrentStreakCached, 0);
  EXPECT_TRUE(streak.BalloonStreakClaimed.empty());
  EXPECT_FALSE(streak.BalloonStreakEventEnded);
}

// A week turns at each Monday 00:00 UTC between the last day seen and today.
TEST(PlayerRecordsTest, ANewWeekIsAMondayCrossedSinceTheLastDaySeen) {
  struct Case {
    DateTime last, today;
    bool newWeek;
    const char* what;
  };
  // 9 March 2026 is a Monday. A Monday counts only if it comes after the last day seen, so going
  // from the 9th to the 11th crosses none, while going from the 9th to the 16th crosses one. A
  // today earlier than the last day gives false.
  const Case cases[] = {
      {DateTime::Utc(2026, 3, 7), DateTime::Utc(2026, 3, 8), false, "Saturday to Sunday"},
      {DateTime::Utc(2026, 3, 7), DateTime::Utc(2026, 3, 9), true, "Saturday to Monday"},
      {DateTime::Utc(2026, 3, 8), DateTime::Utc(2026, 3, 9), true, "Sunday to Monday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 11), false, "Monday to Wednesday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 16), true, "Monday to the next Monday"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 18), true, "Monday to Wednesday nine days on"},
      {DateTime::Utc(2026, 3, 11), DateTime::Utc(2026, 3, 15, 23, 59), false, "Wednesday to Sunday night"},
      {DateTime::Utc(2026, 3, 9), DateTime::Utc(2026, 3, 9, 18), false, "the same Monday"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 2), false, "Thursday 31 Dec to Saturday 2 Jan"},
      {DateTime::Utc(2026, 12, 31), DateTime::Utc(2027, 1, 4), true, "Thursday 31 Dec to Monday 4 Jan"},
      {DateTime::Utc(2025, 12, 28), DateTime::Utc(2025, 12, 29), true, "Sunday to Monday 29 Dec"},
      {DateTime::Utc(2025, 3, 4), DateTime::Utc(2026, 3, 4), true, "a year later"},
      {DateTime::Utc(2026, 3, 10), DateTime::Utc(2026, 3, 9), false, "clock set back"},
      {Constant::JAN1St1970(), DateTime::Utc(2026, 3, 4), true, "never seen"},
      {DateTime::Utc(1970, 1, 4), DateTime::Utc(1970, 1, 5), true, "across the epoch Monday"},
      {DateTime::Utc(1970, 1, 1), DateTime::Utc(1970, 1, 4), false, "before the epoch"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNewWeek(c.last, c.today), c.newWeek) << c.what;
  // The kind does not matter: a local Sunday 23:30 at +02:00 is Sunday 21:30 UTC.
  DateTime localSunday = DateTime::FromTicks(DateTime::Utc(2026, 3, 8, 23, 30).Ticks(), platform::DateTimeKind::Local,
                                             std::chrono::hours(2));
  // In UTC only 90 minutes have passed, from 21:30 to 23:00, and Monday is still an hour away.
  EXPECT_FALSE(IsNewWeek(localSunday, DateTime::Utc(2026, 3, 8, 23, 0)));
  // Midnight itself already belongs to the new week.
  EXPECT_TRUE(IsNewWeek(localSunday, DateTime::Utc(2026, 3, 9)));
}

}  // namespace
}  // namespace data
