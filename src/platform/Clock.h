#pragma once
// Calendar time. A DateTime counts 100 ns ticks from 0001-01-01 00:00:00 and says what its wall time is
// relative to: UTC, local time (with the offset from UTC it was taken at), or nothing stated. The Clock is the
// only source of the current moment, so tests and the driver run on a clock set by hand.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace platform {

// Lengths of time in ticks of 100 ns. Standard durations convert to it: `std::chrono::seconds(5)`.
using Duration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// Seconds, with fraction, as a Duration (rounded to the nearest tick) and back.
Duration Seconds(double seconds);
double TotalSeconds(Duration duration);

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

  // 0001-01-01 00:00:00, unspecified.
  DateTime() = default;
  // A wall time from its parts. Parts past their range carry over (day 32 of January is 1 February); the year
  // must end up within 1 to 9999.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);
  // `ticks` from 0001-01-01; a Local value also carries its offset from UTC.
  static DateTime FromTicks(int64_t ticks, DateTimeKind kind, Duration utcOffset = {});
  static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
  }
  // The UTC moment `seconds` after 1970-01-01 00:00:00 UTC.
  static DateTime FromUnixSeconds(int64_t seconds);

  int64_t Ticks() const { return _ticks; }
  DateTimeKind Kind() const { return _kind; }
  // Local time minus UTC for a Local value; zero for the other kinds.
  Duration UtcOffset() const { return Duration(int64_t(_offsetMinutes) * 60 * TicksPerSecond); }

  int Year() const;
  int Month() const;  // 1 to 12
  int Day() const;    // 1 to 31
  int Hour() const { return int(_ticks / (3600 * TicksPerSecond) % 24); }
  int Minute() const { return int(_ticks / (60 * TicksPerSecond) % 60); }
  int Second() const { return int(_ticks / TicksPerSecond % 60); }
  int Millisecond() const { return int(_ticks / 10'000 % 1000); }
  int DayOfYear() const;  // 1 to 366
  platform::DayOfWeek DayOfWeek() const;
  // Midnight of the same day, same kind and offset.
  DateTime Date() const { return WithTicks(_ticks - _ticks % TicksPerDay); }
  Duration TimeOfDay() const { return Duration(_ticks % TicksPerDay); }

  // Seconds since 1970-01-01 00:00:00 UTC, rounded down. A Local value is moved to UTC by its offset; an
  // unspecified one is read as if it were UTC.
  int64_t UnixSeconds() const;
  // The same in milliseconds, rounded down.
  int64_t UnixMilliseconds() const;
  // The same moment in UTC, for a Utc or Local value; an unspecified one only changes its kind (see
  // Clock::ToUtc to read it as local time).
  DateTime ToUtc() const;

  // Arithmetic keeps the kind and offset. Differences and comparisons look at the ticks alone, whatever the
  // kinds, so a local 10:00 equals a UTC 10:00.
  DateTime operator+(Duration duration) const { return WithTicks(_ticks + duration.count()); }
  DateTime operator-(Duration duration) const { return WithTicks(_ticks - duration.count()); }
  DateTime& operator+=(Duration duration) { return *this = *this + duration; }
  DateTime& operator-=(Duration duration) { return *this = *this - duration; }
  Duration operator-(DateTime other) const { return Duration(_ticks - other._ticks); }
  bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
  auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

  // ISO 8601: "2026-03-04T12:00:00Z" (UTC), "2026-03-04T13:00:00+01:00" (local), "2026-03-04T12:00:00"
  // (unspecified). A fraction of a second is written with up to seven digits, trailing zeros dropped.
  std::string ToIso8601() const;
  // Reads what ToIso8601 writes, and also a date alone, minutes without seconds, up to nine fraction digits
  // (beyond seven they are dropped) and offsets as +hh:mm, +hhmm or +hh. "Z" gives UTC, an offset gives a Local
  // value with that offset and the wall time as written, neither gives an unspecified value.
  static Result<DateTime> ParseIso8601(std::string_view text);

 private:
  DateTime WithTicks(int64_t ticks) const {
    DateTime copy = *this;
    copy._ticks = ticks;
    return copy;
  }
  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
  int16_t _offsetMinutes = 0;
};

// This machine's local time minus UTC at that moment, from the TZ environment variable through the C library
// (POSIX rules such as "CET-1CEST,M3.5.0,M10.5.0/3"; there is no zone database). Unspecified is read as UTC.
Duration LocalUtcOffset(DateTime moment);

// The source of the current moment.
class Clock {
 public:
  virtual ~Clock() = default;
  // The current moment, kind Utc.
  virtual DateTime UtcNow() const = 0;
  // Time since the clock was made; it only moves forward and ignores changes to the wall clock. For frame times.
  virtual Duration Elapsed() const = 0;

  // The current moment as local time.
  DateTime LocalNow() const { return ToLocal(UtcNow()); }
  // A Utc or unspecified value as local time (an unspecified one is read as UTC); a Local value is kept.
  static DateTime ToLocal(DateTime moment);
  // A Local value by its offset, an unspecified one read as this machine's local wall time; Utc is kept.
  static DateTime ToUtc(DateTime moment);
};

// The machine's clock.
class SystemClock final : public Clock {
 public:
  SystemClock();
  DateTime UtcNow() const override;
  Duration Elapsed() const override;

 private:
  std::chrono::steady_clock::time_point _start;
};

// A clock moved only by hand: the driver's virtual clock and the tests'. Reading is thread-safe; set it from one
// thread.
class ManualClock final : public Clock {
 public:
  // Starts at 2026-03-04T12:00:00Z.
  ManualClock() : ManualClock(DateTime::Utc(2026, 3, 4, 12)) {}
  explicit ManualClock(DateTime utcNow) { Set(utcNow); }

  DateTime UtcNow() const override { return DateTime::FromTicks(_ticks.load(), DateTimeKind::Utc); }
  Duration Elapsed() const override { return Duration(_elapsed.load()); }

  // Sets the wall clock (a Local value is moved to UTC by its offset); elapsed time does not change.
  void Set(DateTime now) { _ticks.store(now.ToUtc().Ticks()); }
  // Lets time pass: the wall clock and elapsed time move forward together. `duration` must not be negative.
  void Advance(Duration duration);
  // Moves only the wall clock, forward or back, as when the player sets the device's clock.
  void Jump(Duration duration) { _ticks.fetch_add(duration.count()); }

 private:
  std::atomic<int64_t> _ticks{0};
  std::atomic<int64_t> _elapsed{0};
};

}  // namespace platform
