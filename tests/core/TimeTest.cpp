/*
 * Checks the calendar arithmetic, the stored form of times, the countdown texts and the component
 * that calls back when a moment has passed. The fixture's clock stands still until a test sets or
 * advances it, so the expected dates are exact. Countdown tests have to move that clock and the
 * engine's frames together, because the counter compares against clock time but runs on frames.
 */
#include "core/time/TimeManager.h"

#include <cmath>

#include "CoreFixture.h"

namespace core {
namespace {

using platform::DateTime;
using platform::DayOfWeek;
using platform::Duration;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

using TimeTest = testing::CoreTest;

TEST_F(TimeTest, StoredSecondsCountFromTheFifthOfJanuary1970) {
  clock.Set(DateTime::Utc(1970, 1, 5));
  EXPECT_EQ(TimeManager::NowInSeconds(), 0);
  clock.Set(DateTime::Utc(2026, 3, 4, 12, 30, 15));
  // The stored count starts four days after the Unix epoch, so it is 4 * 86400 = 345600 seconds
  // smaller than the Unix value.
  EXPECT_EQ(TimeManager::NowInSeconds(), TimeManager::Now().UnixSeconds() - int64_t{4} * 86400);
  EXPECT_EQ(TimeManager::FromStoredSeconds(0), DateTime::Utc(1970, 1, 5));
  EXPECT_EQ(TimeManager::FromStoredSeconds(0).Kind(), platform::DateTimeKind::Utc);
  // The value -345600 stands for 1 January 1970, so times before the stored epoch must survive the
  // round trip too.
  for (int64_t n : {int64_t(0), int64_t(1), int64_t(-345600), int64_t(1'772'000'000)})
    EXPECT_EQ(TimeManager::ToStoredSeconds(TimeManager::FromStoredSeconds(n)), n);
  // Truncated toward zero on both sides of the epoch.
  EXPECT_EQ(TimeManager::ToStoredSeconds(DateTime::Utc(1970, 1, 5) + Duration(15'000'000)), 1);
  // Rounding down would give -2 here.
  EXPECT_EQ(TimeManager::ToStoredSeconds(DateTime::Utc(1970, 1, 5) - Duration(15'000'000)), -1);
}

TEST_F(TimeTest, NextWeekdaysAreStrictlyAfterToday) {
  struct Case {
    DateTime now;
    DayOfWeek day;
    DateTime next;
  };
  const Case cases[] = {
      {DateTime::Utc(2026, 3, 2, 9), DayOfWeek::Monday, DateTime::Utc(2026, 3, 9)},   // a Monday
      {DateTime::Utc(2026, 3, 8, 23), DayOfWeek::Monday, DateTime::Utc(2026, 3, 9)},  // a Sunday
      {DateTime::Utc(2026, 3, 4, 12), DayOfWeek::Friday, DateTime::Utc(2026, 3, 6)},  // a Wednesday
      {DateTime::Utc(2026, 3, 4, 12), DayOfWeek::Tuesday, DateTime::Utc(2026, 3, 10)},
  };
  for (const Case& c : cases) {
    clock.Set(c.now);
    // The result is midnight of the found day. Asked for a Monday on Monday 2 March, it gives 9
    // March, a full week on; Tuesday from Wednesday 4 March is six days on, 10 March.
    EXPECT_EQ(TimeManager::NextWeekday(c.day), c.next) << c.now.ToIso8601();
    if (c.day == DayOfWeek::Monday) EXPECT_EQ(TimeManager::NextMonday(), c.next);
    // This variant keeps the time of day: from 2 March 09:00 it gives 9 March 09:00.
    EXPECT_EQ(NextWeekdayAfter(c.now, c.day), c.next + c.now.TimeOfDay());
  }
  clock.Set(DateTime::Utc(2026, 3, 6, 8));
  EXPECT_TRUE(TimeManager::IsFriday());
  EXPECT_FALSE(TimeManager::IsWeekendNow());
  clock.Set(DateTime::Utc(2026, 3, 8, 8));
  EXPECT_TRUE(TimeManager::IsWeekendNow());
  EXPECT_EQ(TimeManager::Today(), DateTime::Utc(2026, 3, 8));
}

TEST_F(TimeTest, CountdownText) {
  struct Case {
    Duration duration;
    const char* text;
  };
  // Days appear only from 25 hours on, so exactly 24 hours reads "24h 0m". Only the two largest
  // units are shown and the rest is cut off, not rounded: an hour and 30 seconds reads "1h 0m".
  // Negative durations read as zero.
  const Case cases[] = {
      {hours(24) + minutes(59) + seconds(59), "24h 59m"},
      {hours(25), "1d 1h"},
      {hours(49), "2d 1h"},
      {hours(24), "24h 0m"},
      {minutes(59) + seconds(59), "59m 59s"},
      {seconds(125), "2m 5s"},
      {hours(1) + seconds(30), "1h 0m"},
      {seconds(-30), "0m 0s"},
      {hours(-3), "0m 0s"},
  };
  std::string reused = "left: ";
  for (const Case& c : cases) {
    EXPECT_EQ(DayHourMinute(c.duration), c.text);
    // Cuts the text back to the six characters of "left: ", so the check shows that the function
    // appends and leaves what is already there.
    reused.resize(6);
    AppendDayHourMinute(reused, c.duration);
    EXPECT_EQ(reused, std::string("left: ") + c.text);
  }
  EXPECT_EQ(MinutesAndSeconds(125), "02:05");
  // Minutes do not roll over into hours: 6000 / 60 gives 100.
  EXPECT_EQ(MinutesAndSeconds(6000), "100:00");
}

TEST_F(TimeTest, StartUpTimeIsFixedAtFirstUse) {
  clock.Set(DateTime::Utc(2026, 3, 4, 12));
  // The first call fixes the value, so the clock must be set before it.
  DateTime start = TimeManager::StartUpTime();
  clock.Advance(seconds(90));
  EXPECT_EQ(TimeManager::StartUpTime(), start);
  EXPECT_DOUBLE_EQ(TimeManager::SecondsSinceStartUp(), 90.0);
}

class CounterTest : public TimeTest {
 protected:
  // Advances the clock and the frames together, one frame at a time.
  void Run(float secondsToRun) {
    // Rounding keeps a product that falls just short of a whole number from losing a frame: 1.6
    // seconds gives 96 frames.
    for (int i = 0; i < int(std::lround(secondsToRun * 60)); ++i) {
      clock.Advance(Duration(DateTime::TicksPerSecond / 60));
      Frames(1);
    }
  }
  // Created after the base fixture, whose runtime it needs. The engine owns the object, so a test
  // may destroy it and must not use the reference afterwards.
  TimeCounter& counter = engine::GameObject::Create("counter").Add<TimeCounter>();
  int finished = 0;
};

TEST_F(CounterTest, APastEndCallsBackAfterATenthOfASecond) {
  counter.Cancel();
  counter.Tick(TimeManager::NowInSeconds() - 5, [this] { ++finished; });
  Run(0.05f);
  EXPECT_EQ(finished, 0);
  // Together with the three frames before, this makes nine frames or 0.15 seconds, past the tenth
  // of a second.
  Run(0.1f);
  EXPECT_EQ(finished, 1);
}

TEST_F(CounterTest, AFutureEndCallsBackOneSecondAfterItPasses) {
  counter.Cancel();
  counter.Tick(TimeManager::NowInSeconds() + 3, [this] { ++finished; });
  Run(3.5f);
  // The end passed half a second ago, but the extra second has not; by 5.1 seconds it has.
  EXPECT_EQ(finished, 0);
  Run(1.6f);
  EXPECT_EQ(finished, 1);
}

TEST_F(CounterTest, CancelAndDestroySilenceARunningCountdown) {
  counter.Cancel();
  counter.Tick(TimeManager::NowInSeconds() + 2, [this] { ++finished; });
  counter.Cancel();
  // The callbacks add different amounts, so a total of exactly 10 proves that the cancelled one
  // stayed silent and the new one ran once.
  counter.Tick(TimeManager::NowInSeconds() + 2, [this] { finished += 10; });
  Run(3.5f);
  EXPECT_EQ(finished, 10);
  counter.Tick(TimeManager::NowInSeconds() + 2, [this] { finished += 100; });
  // The countdown is still running when its object goes; five more seconds must not add its 100.
  engine::Destroy(counter.gameObject());
  Run(5);
  EXPECT_EQ(finished, 10);
}

}  // namespace
}  // namespace core
