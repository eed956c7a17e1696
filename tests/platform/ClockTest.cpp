/*
 * Checks calendar arithmetic, ISO 8601 text and time zone conversion of DateTime, and the manual
 * and system clocks. A DateTime carries a wall time together with a kind and an offset: comparison
 * and subtraction use the wall time alone, while Unix seconds and ToUtc apply the offset. The time
 * zone test changes the zone through a scoped object, which has to exist before local times are
 * read.
 */
#include <gtest/gtest.h>

#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Clock.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

using testing_support::ScopedTimeZone;

}  // namespace

TEST(DateTime, PartsAndWeekdays) {
  const DateTime moment = DateTime::Utc(2026, 3, 4, 12, 34, 56) + 789ms;
  EXPECT_EQ(moment.Year(), 2026);
  EXPECT_EQ(moment.Month(), 3);
  EXPECT_EQ(moment.Day(), 4);
  EXPECT_EQ(moment.Hour(), 12);
  EXPECT_EQ(moment.Minute(), 34);
  EXPECT_EQ(moment.Second(), 56);
  EXPECT_EQ(moment.Millisecond(), 789);
  EXPECT_EQ(moment.DayOfYear(), 31 + 28 + 4);
  EXPECT_EQ(moment.DayOfWeek(), DayOfWeek::Wednesday);
  // Date drops the time of day but keeps the kind, as the next check shows.
  EXPECT_EQ(moment.Date(), DateTime::Utc(2026, 3, 4));
  EXPECT_EQ(moment.Date().Kind(), DateTimeKind::Utc);

  EXPECT_EQ(DateTime::Utc(1970, 1, 5).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime::Utc(1970, 1, 1).UnixSeconds(), 0);
  EXPECT_EQ(DateTime::Utc(1970, 1, 5).UnixSeconds(), 4 * 86400);
  EXPECT_EQ(DateTime::FromUnixSeconds(1'772'625'600), DateTime::Utc(2026, 3, 4, 12));
  EXPECT_EQ(DateTime::Utc(1969, 12, 31, 23, 59, 59).UnixSeconds(), -1);
  // One tick before 1970 gives -1 and not 0, so the division rounds down instead of toward zero.
  EXPECT_EQ((DateTime::Utc(1970, 1, 1) - Duration(1)).UnixSeconds(), -1);
  EXPECT_EQ((DateTime::Utc(1970, 1, 1) - Duration(1)).UnixMilliseconds(), -1);
  // The constant is noon of that day in Unix seconds; the 34 minutes, 56 seconds and 789
  // milliseconds are added to it.
  EXPECT_EQ(moment.UnixMilliseconds(), (1'772'625'600 + 34 * 60 + 56) * int64_t(1000) + 789);
  EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), DayOfWeek::Tuesday);
  // Parts past their range carry over.
  EXPECT_EQ(DateTime(2026, 1, 32), DateTime(2026, 2, 1));
  EXPECT_EQ(DateTime(2026, 13, 1), DateTime(2027, 1, 1));
  // A negative part borrows: one second before 1 March is the last second of 28 February, as 2026
  // is not a leap year.
  EXPECT_EQ(DateTime(2026, 3, 1, 0, 0, -1), DateTime(2026, 2, 28, 23, 59, 59));
}

TEST(DateTime, ArithmeticIgnoresKind) {
  const DateTime start = DateTime::Utc(2026, 12, 31, 23);
  EXPECT_EQ(start + 2h, DateTime::Utc(2027, 1, 1, 1));
  // From 31 December, 31 days lead to 31 January, 28 more to 28 February, and the sixtieth to 1
  // March.
  EXPECT_EQ((start + std::chrono::days(60)).Month(), 3);
  EXPECT_EQ(DateTime::Utc(2026, 3, 1) - DateTime::Utc(2026, 2, 1), std::chrono::days(28));
  // Equality compares the wall time only, so an unspecified time equals a UTC one with the same
  // parts.
  EXPECT_EQ(DateTime(2026, 3, 1, 10), DateTime::Utc(2026, 3, 1, 10));
  EXPECT_EQ(Seconds(1.5), 1500ms);
  // A Duration counts ticks of 100 nanoseconds, so 2,500,000 of them are a quarter of a second.
  EXPECT_DOUBLE_EQ(TotalSeconds(Duration(2'500'000)), 0.25);
}

TEST(DateTime, Iso8601RoundTrips) {
  struct Case {
    const char* text;
    DateTimeKind kind;
    int offsetMinutes;
  };
  const Case cases[] = {
      {"2026-03-04T12:00:00Z", DateTimeKind::Utc, 0},           {"2026-03-04T12:00:00.5Z", DateTimeKind::Utc, 0},
      {"2026-03-04T12:00:00.1234567Z", DateTimeKind::Utc, 0},   {"2026-03-04T13:00:00+01:00", DateTimeKind::Local, 60},
      {"2026-03-04T06:30:00-05:30", DateTimeKind::Local, -330}, {"2026-03-04T12:00:00+00:00", DateTimeKind::Local, 0},
      {"2026-03-04T12:00:00", DateTimeKind::Unspecified, 0},    {"0001-01-01T00:00:00", DateTimeKind::Unspecified, 0},
      {"9999-12-31T23:59:59.9999999Z", DateTimeKind::Utc, 0},
  };
  // The text must come back exactly. A fraction is therefore written without padding zeros, and
  // +00:00 stays a local time with offset zero instead of turning into Z.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<DateTime> parsed = DateTime::ParseIso8601(c.text);
    ASSERT_TRUE(parsed.Ok()) << parsed.Message();
    EXPECT_EQ(parsed.Value().Kind(), c.kind);
    EXPECT_EQ(parsed.Value().UtcOffset(), std::chrono::minutes(c.offsetMinutes));
    EXPECT_EQ(parsed.Value().ToIso8601(), c.text);
  }
  // An offset keeps the wall time as written and places the moment by it.
  const DateTime local = DateTime::ParseIso8601("2026-03-04T13:00:00+01:00").Value();
  EXPECT_EQ(local.Hour(), 13);
  EXPECT_EQ(local.ToUtc().ToIso8601(), "2026-03-04T12:00:00Z");
  // Unix seconds take the offset into account, so 13:00 at +01:00 is the same moment as 12:00 UTC.
  EXPECT_EQ(local.UnixSeconds(), DateTime::Utc(2026, 3, 4, 12).UnixSeconds());
}

TEST(DateTime, Iso8601OtherForms) {
  struct Case {
    const char* text;
    const char* written;  // null: must be refused
  };
  // Digits past the seventh are cut off, not rounded: .123456789 becomes .1234567, where rounding
  // would end in 8. Unlike the constructor, the parser carries nothing over, so hour 24, second 60
  // and 29 February 2026 are refused.
  const Case cases[] = {
      {"2026-03-04", "2026-03-04T00:00:00"},
      {"2026-03-04T12:30Z", "2026-03-04T12:30:00Z"},
      {"2026-03-04T12:00:00.123456789Z", "2026-03-04T12:00:00.1234567Z"},
      {"2026-03-04T12:00:00+0130", "2026-03-04T12:00:00+01:30"},
      {"2026-03-04T12:00:00-02", "2026-03-04T12:00:00-02:00"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00Z"},
      {"", nullptr},
      {"2026-3-4", nullptr},
      {"2026-02-29T00:00:00Z", nullptr},
      {"2026-13-01T00:00:00Z", nullptr},
      {"2026-03-04T24:00:00Z", nullptr},
      {"2026-03-04T12:00:60Z", nullptr},
      {"2026-03-04T12:00:00.Z", nullptr},
      {"2026-03-04T12:00:00+15:00", nullptr},
      {"2026-03-04T12:00:00Zjunk", nullptr},
      {"2026-03-04 12:00:00", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<DateTime> parsed = DateTime::ParseIso8601(c.text);
    if (!c.written) {
      ASSERT_FALSE(parsed.Ok());
      // A refusal has to quote the offending text.
      EXPECT_NE(parsed.Message().find(std::string("'") + c.text + "'"), std::string::npos) << parsed.Message();
      continue;
    }
    ASSERT_TRUE(parsed.Ok()) << parsed.Message();
    EXPECT_EQ(parsed.Value().ToIso8601(), c.written);
  }
}

TEST(Clock, LocalTimeFollowsTimeZone) {
  // Central European time: UTC+1, and UTC+2 from the last Sunday of March at 01:00 UTC.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  ManualClock clock;
  const DateTime winter = clock.LocalNow();
  EXPECT_EQ(winter.Kind(), DateTimeKind::Local);
  EXPECT_EQ(winter.ToIso8601(), "2026-03-04T13:00:00+01:00");

  // One second before the change the local time is 01:59:59; a second later it is 03:00:00, and
  // the hour between does not occur.
  clock.Set(DateTime::Utc(2026, 3, 29, 0, 59, 59));
  EXPECT_EQ(clock.LocalNow().ToIso8601(), "2026-03-29T01:59:59+01:00");
  clock.Advance(1s);
  EXPECT_EQ(clock.LocalNow().ToIso8601(), "2026-03-29T03:00:00+02:00");

  // Local wall time back to UTC on either side of the change.
  EXPECT_EQ(Clock::ToUtc(DateTime(2026, 3, 28, 12)).ToIso8601(), "2026-03-28T11:00:00Z");
  // After the change the offset is two hours, so local noon is 10:00 UTC, against 11:00 two days
  // earlier.
  EXPECT_EQ(Clock::ToUtc(DateTime(2026, 3, 30, 12)).ToIso8601(), "2026-03-30T10:00:00Z");
  EXPECT_EQ(Clock::ToUtc(winter).ToIso8601(), "2026-03-04T12:00:00Z");

  // Takes effect while the first zone object is still alive. At -05:00, 03:00 UTC falls on the
  // evening before, here in the previous year.
  ScopedTimeZone west("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(Clock::ToLocal(DateTime::Utc(2026, 1, 1, 3)).ToIso8601(), "2025-12-31T22:00:00-05:00");
}

TEST(Clock, ManualClockJumpsWithoutElapsing) {
  ManualClock clock;
  EXPECT_EQ(clock.UtcNow().ToIso8601(), "2026-03-04T12:00:00Z");
  EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
  // Advance moves both the wall clock and the elapsed time, whereas the Jump below moves only the
  // wall clock. That is why Elapsed still reads 90 seconds afterwards.
  clock.Advance(90s);
  EXPECT_EQ(clock.Elapsed(), 90s);
  clock.Jump(-std::chrono::days(2));
  EXPECT_EQ(clock.UtcNow().ToIso8601(), "2026-03-02T12:01:30Z");
  EXPECT_EQ(clock.Elapsed(), 90s);
  // Set converts a time with an offset, so 13:00+01:00 is stored as noon UTC.
  clock.Set(DateTime::ParseIso8601("2026-03-04T13:00:00+01:00").Value());
  EXPECT_EQ(clock.UtcNow(), DateTime::Utc(2026, 3, 4, 12));

  SystemClock system;
  // Real time cannot be predicted, so only loose bounds are checked.
  EXPECT_GT(system.UtcNow().Year(), 2000);
  EXPECT_EQ(system.UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_GE(system.Elapsed().count(), 0);
}
