// The weekly race's rules over its saved record: the week's event, the bots' pace, their advance by the clock,
// the player's counted wins, the next stage and the mending of a damaged record.
#include <set>
#include <stdexcept>

#include "data/local/LocalDataFixture.h"

namespace data {
namespace {

using platform::DateTime;

constexpr int64_t Day = int64_t{24} * 3600;

class LocalMirrowRaceTest : public testing::LocalDataTest {
 protected:
  LocalMirrowRaceTest() { clock.Set(DateTime::Utc(2026, 3, 4, 12)); }  // a Wednesday
  PlayerMirrowRaceInfoData& Race() { return *Player().MirrowRace(); }
  // The running stage's bots; a stage without them fails the test, by an exception the test reports.
  std::vector<DriverInfo>& Bots() {
    auto& drivers = Race().Drivers;
    if (!drivers) throw std::logic_error("the stage has no bots");
    return *drivers;
  }
  // A running stage of that index, started now, its bots at the given counts.
  void RunningStage(int32_t stage, std::vector<int32_t> bots = {}) {
    Local().CreateNewMirrowRaceData();
    Race().CurrentStage = stage;
    Local().CreateNewMirrowRaceStage();
    Local().StartMirrowRaceStage();
    for (size_t i = 0; i < bots.size(); ++i) Bots()[i].TrueLevel = bots[i];
  }
};

TEST_F(LocalMirrowRaceTest, ThePaceBaseIsTheMeanOfTheLastTenWinsAndNeverBelowAMinute) {
  struct Case {
    std::vector<int32_t> times;
    int32_t pace;
  } cases[] = {{{60}, 60}, {{30, 45, 90}, 60}, {{100, 121}, 110}, {{}, 60}, {{61}, 61}, {{-500}, 60}};
  for (const Case& c : cases) {
    Race().XFactors = c.times;
    EXPECT_EQ(Local().XFactor(), c.pace) << ::testing::PrintToString(c.times);
  }
  Race().XFactors = {60};
  for (int32_t win = 1; win <= 12; ++win) Race().UpdateXFactor(100 + win);
  EXPECT_EQ(Race().XFactors, (std::vector<int32_t>{103, 104, 105, 106, 107, 108, 109, 110, 111, 112}));
}

TEST_F(LocalMirrowRaceTest, AnEventEndsOnTheNextMondayInUtcWhateverTheZone) {
  testing::ScopedTimeZone zone("Asia/Tokyo");
  struct Case {
    DateTime now, end;
  } cases[] = {
      {DateTime::Utc(2026, 3, 9, 0, 0, 1), DateTime::Utc(2026, 3, 16)},  // a Monday: a whole week
      {DateTime::Utc(2026, 3, 8, 23, 59), DateTime::Utc(2026, 3, 9)},    // a Sunday night: the next day
      {DateTime::Utc(2026, 12, 31, 20), DateTime::Utc(2027, 1, 4)},      // across New Year
      {DateTime::Utc(2026, 1, 30, 12), DateTime::Utc(2026, 2, 2)},       // across a month's end
  };
  for (const Case& c : cases) {
    clock.Set(c.now);
    Local().CreateNewMirrowRaceData();
    EXPECT_EQ(Race().TimeStampEventEnd, core::TimeManager::ToStoredSeconds(c.end)) << c.now.DayOfYear();
    EXPECT_GT(Local().MirrowRaceEventTimeEndInSeconds(), 0);
  }
  // The new stage is stage 0 with four rivals of different names, not yet started.
  EXPECT_EQ(Local().CurrentMirrowRaceStage(), 0);
  ASSERT_EQ(Local().MirrowRaceDrivers().size(), 4u);
  std::set<std::string> names;
  for (const DriverInfo& bot : Local().MirrowRaceDrivers()) names.insert(bot.Name);
  EXPECT_EQ(names.size(), 4u);
  EXPECT_FALSE(names.contains(""));
  EXPECT_EQ(Local().MirrowRaceStartTime(), 0);
}

TEST_F(LocalMirrowRaceTest, BotsTakeTheirStagesPaceForEachLevel) {
  struct Case {
    int32_t stage;
    std::vector<int32_t> times;
    int64_t least, most;
    size_t bots;
  } cases[] = {{0, {60}, 120, 140, 4}, {1, {60}, 110, 130, 3}, {2, {100}, 140, 160, 2}};
  for (const Case& c : cases) {
    Race().XFactors = c.times;
    RunningStage(c.stage);
    EXPECT_EQ(Local().MirrowRaceStartTime(), Now());
    ASSERT_EQ(Local().MirrowRaceDrivers().size(), c.bots);
    for (const DriverInfo& bot : Local().MirrowRaceDrivers()) {
      EXPECT_GE(bot.TimeToCompleteNextLevel, c.least) << c.stage;
      EXPECT_LE(bot.TimeToCompleteNextLevel, c.most) << c.stage;
    }
  }
}

TEST_F(LocalMirrowRaceTest, TheClockMovesTheBotsAndTheFirstToTheTargetTakesTheStage) {
  RunningStage(0);
  // Under two minutes nobody has finished a level; a clock set back moves nobody.
  clock.Jump(platform::Seconds(100));
  Local().UpdateOtherDriverProgress();
  for (const DriverInfo& bot : Local().MirrowRaceDrivers()) EXPECT_EQ(bot.TrueLevel, 0);
  clock.Jump(platform::Seconds(-3 * Day));
  Local().UpdateOtherDriverProgress();
  for (const DriverInfo& bot : Local().MirrowRaceDrivers()) EXPECT_EQ(bot.TrueLevel, 0);
  EXPECT_FALSE(Local().IsMirrowRaceStageFailed());

  // A day away: the first bot runs to the flag, the others are caught somewhere behind it.
  clock.Jump(platform::Seconds(4 * Day));
  Local().UpdateOtherDriverProgress();
  EXPECT_TRUE(Local().IsMirrowRaceStageFailed());
  EXPECT_FALSE(Local().IsMirrowRaceStageCompleted());
  const std::vector<DriverInfo>& bots = Local().MirrowRaceDrivers();
  EXPECT_EQ(bots[0].TrueLevel, 5);
  for (size_t i = 1; i < bots.size(); ++i) EXPECT_LT(bots[i].TrueLevel, 5);
  EXPECT_EQ(Race().LastDriversUpdateTimeInSecond, Now());

  // A decided stage is left as it is, and a win no longer counts.
  std::vector<int32_t> before;
  before.reserve(bots.size());
  for (const DriverInfo& bot : bots) before.push_back(bot.TrueLevel);
  clock.Jump(platform::Seconds(Day));
  Local().UpdateOtherDriverProgress();
  for (size_t i = 0; i < bots.size(); ++i) EXPECT_EQ(bots[i].TrueLevel, before[i]);
  EXPECT_FALSE(Local().TryUpdateMirrowRaceEventOnWin(80));
  EXPECT_EQ(Local().TrueMirrowRaceStageLevelWin(), 0);
}

TEST_F(LocalMirrowRaceTest, TheWinsCountUntilThePlayerReachesTheTarget) {
  RunningStage(0);
  for (int32_t win = 1; win <= 5; ++win) {
    clock.Jump(platform::Seconds(20));
    EXPECT_TRUE(Local().TryUpdateMirrowRaceEventOnWin(40.5f)) << win;
    EXPECT_EQ(Local().TrueMirrowRaceStageLevelWin(), win);
  }
  EXPECT_TRUE(Local().IsMirrowRaceStageCompleted());
  EXPECT_FALSE(Local().IsMirrowRaceStageFailed());
  // Halves to even: 40.5 is kept as 40.
  EXPECT_EQ(Race().XFactors.back(), 40);
  size_t times = Race().XFactors.size();
  EXPECT_FALSE(Local().TryUpdateMirrowRaceEventOnWin(50));
  EXPECT_EQ(Local().TrueMirrowRaceStageLevelWin(), 5);
  EXPECT_EQ(Race().XFactors.size(), times);

  // A bot one level short finishes in the same advance as the player's win: the win does not count, its time does.
  RunningStage(1, {6});
  Bots()[0].TimeToCompleteNextLevel = 30;
  clock.Jump(platform::Seconds(45));
  EXPECT_FALSE(Local().TryUpdateMirrowRaceEventOnWin(61));
  EXPECT_EQ(Local().TrueMirrowRaceStageLevelWin(), 0);
  EXPECT_TRUE(Local().IsMirrowRaceStageFailed());
  EXPECT_EQ(Race().XFactors.back(), 61);
}

TEST_F(LocalMirrowRaceTest, TheThirdClaimedStageEndsTheDayAndTheResetsOpenItAgain) {
  RunningStage(2);
  Local().MirrowRaceAdvanceToNextStage();
  EXPECT_EQ(Local().CurrentMirrowRaceStage(), 0);
  EXPECT_TRUE(Local().HasCompletedAllMirrowRaceStageToday());
  Local().SetHasReceiveMirrowRaceUnlimitedHeart();
  Local().ResetNewDay(DateTime::Utc(2026, 3, 5));
  EXPECT_FALSE(Local().HasCompletedAllMirrowRaceStageToday());
  EXPECT_TRUE(Local().HasReceiveMirrowRaceUnlimitedHeart());
  Local().ResetNewWeek(DateTime::Utc(2026, 3, 9));
  EXPECT_FALSE(Local().HasReceiveMirrowRaceUnlimitedHeart());
  RunningStage(0);
  Local().MirrowRaceAdvanceToNextStage();
  EXPECT_EQ(Local().CurrentMirrowRaceStage(), 1);
  EXPECT_FALSE(Local().HasCompletedAllMirrowRaceStageToday());
}

TEST_F(LocalMirrowRaceTest, ADamagedRecordIsMendedIntoOneEveryRuleCanTrust) {
  // A foreign stage index: the day's race starts again from stage 0, with four rivals, not started.
  RunningStage(0);
  Race().CurrentStage = 7;
  Local().RepairMirrowRace();
  EXPECT_EQ(Local().CurrentMirrowRaceStage(), 0);
  EXPECT_EQ(Local().MirrowRaceDrivers().size(), 4u);
  EXPECT_EQ(Local().MirrowRaceStartTime(), 0);

  // A running stage without its bots, or with too few: new bots for the same stage.
  RunningStage(1);
  Race().Drivers.reset();
  Local().RepairMirrowRace();
  EXPECT_EQ(Local().CurrentMirrowRaceStage(), 1);
  EXPECT_EQ(Local().MirrowRaceDrivers().size(), 3u);
  RunningStage(2);
  Bots().pop_back();
  Local().RepairMirrowRace();
  EXPECT_EQ(Local().MirrowRaceDrivers().size(), 2u);

  // Counts past the target or below zero, and too many win times.
  RunningStage(0, {9, -3});
  Race().TrueLevel = 40;
  Race().CurrentLevel = -2;
  Race().XFactors.assign(25, 70);
  Local().RepairMirrowRace();
  EXPECT_EQ(Local().TrueMirrowRaceStageLevelWin(), 5);
  EXPECT_EQ(Local().CurrentMirrowRaceStageLevelWin(), 0);
  EXPECT_EQ(Local().MirrowRaceDrivers()[0].TrueLevel, 5);
  EXPECT_EQ(Local().MirrowRaceDrivers()[1].TrueLevel, 0);
  EXPECT_EQ(Race().XFactors.size(), 10u);
  // A sound record is left alone and not marked.
  TakeMarked();
  Local().RepairMirrowRace();
  EXPECT_FALSE(Service().SaveState("PlayerMirrowRaceInfoData").IsNeedSave());
}

}  // namespace
}  // namespace data
