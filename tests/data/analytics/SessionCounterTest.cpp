/*
 * Runs CountSession through a series of start times and checks both the counts it returns and the
 * four preferences it leaves behind, then checks the same counting when a DaysAndSessionsCounter
 * does it inside a running world. The rows of the first test share one store, so their order
 * matters: each expectation builds on what the earlier rows wrote.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "data/analytics/AttributionEvents.h"

namespace data {
namespace {

using platform::DateTime;

// The three expected numbers are days, sessions and todaySession, in that order.
struct Start {
  const char* label;
  DateTime utcNow;
  SessionCounts expected;
  const char* lastDay;
};

TEST(SessionCounterTest, StartsAreCountedByUtcDayThroughMissedDaysAndClockJumps) {
  core::MemoryPreferenceStore store;
  // Once the clock goes back, the stored day stays at 2026-03-07, so 13:00 on that day adds a
  // session but no day. The last row is 00:30 on 9 March, two hours ahead of UTC, which is 22:30
  // UTC on 8 March, so it joins day 4.
  const Start starts[] = {
      {"first start ever", DateTime::Utc(2026, 3, 4, 9), {1, 1, 1}, "2026-03-04"},
      {"again the same day", DateTime::Utc(2026, 3, 4, 23, 59, 59), {1, 2, 2}, "2026-03-04"},
      {"the next UTC day", DateTime::Utc(2026, 3, 5, 0, 0, 1), {2, 3, 1}, "2026-03-05"},
      {"a day missed: still one more day played", DateTime::Utc(2026, 3, 7, 12), {3, 4, 1}, "2026-03-07"},
      {"clock set back a day: a session of the last day", DateTime::Utc(2026, 3, 6, 12), {3, 5, 2}, "2026-03-07"},
      {"clock set back a year", DateTime::Utc(2025, 3, 7, 12), {3, 6, 3}, "2026-03-07"},
      {"back to the real day: no day made up", DateTime::Utc(2026, 3, 7, 13), {3, 7, 4}, "2026-03-07"},
      {"the next day after the jumps", DateTime::Utc(2026, 3, 8, 8), {4, 8, 1}, "2026-03-08"},
      {"a local time is counted by its UTC day",
       DateTime::FromTicks(DateTime(2026, 3, 9, 0, 30).Ticks(), platform::DateTimeKind::Local, std::chrono::hours(2)),
       {4, 9, 2},
       "2026-03-08"},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.label);
    SessionCounts counts = CountSession(store, start.utcNow);
    EXPECT_EQ(counts.days, start.expected.days);
    EXPECT_EQ(counts.sessions, start.expected.sessions);
    EXPECT_EQ(counts.todaySession, start.expected.todaySession);
    // No expected count is -1, so a key that was never written fails here.
    EXPECT_EQ(store.GetInt("days", -1), start.expected.days);
    EXPECT_EQ(store.GetInt("sessions", -1), start.expected.sessions);
    EXPECT_EQ(store.GetInt("todaySession", -1), start.expected.todaySession);
    EXPECT_EQ(store.GetString("last_Session_Day", ""), start.lastDay);
  }
}

TEST(SessionCounterTest, AStoredDayThatIsNotADateStartsANewDay) {
  core::MemoryPreferenceStore store;
  store.SetInt("days", 5);
  store.SetInt("sessions", 9);
  store.SetInt("todaySession", 3);
  // This text names the very day of the start, but not as yyyy-mm-dd. It therefore matches no day:
  // todaySession restarts at 1 instead of going from 3 to 4.
  store.SetString("last_Session_Day", "3/4/2026 12:00:00 AM");
  SessionCounts counts = CountSession(store, DateTime::Utc(2026, 3, 4, 9));
  EXPECT_EQ(counts.days, 6);
  EXPECT_EQ(counts.sessions, 10);
  EXPECT_EQ(counts.todaySession, 1);
}

using DaysAndSessionsCounterTest = core::testing::CoreTest;

TEST_F(DaysAndSessionsCounterTest, CountsOnceAtTheFirstFrameWithTheRuntimeClockAndClearsWhenAsked) {
  preferences.SetInt("days", 40);
  preferences.SetInt("sessions", 90);
  preferences.SetString("last_Session_Day", "2026-03-04");
  auto& counter = runtime.world().CreateObject("counter").Add<DaysAndSessionsCounter>();
  // Set before the first frame runs, because the counting and clearing happen there. The stored 40
  // and 90 must be gone before the session is counted, giving 1 and 1.
  counter.clearOnStart = true;
  // Three frames, yet one session: later frames must not count again.
  Frames(3);
  EXPECT_EQ(preferences.GetInt("days", -1), 1);
  EXPECT_EQ(preferences.GetInt("sessions", -1), 1);
  EXPECT_EQ(preferences.GetInt("todaySession", -1), 1);
  EXPECT_EQ(preferences.GetString("last_Session_Day", ""), clock.UtcNow().ToIso8601().substr(0, 10));
  EXPECT_EQ(counter.counts().sessions, 1);
}

}  // namespace
}  // namespace data
