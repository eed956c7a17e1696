/*
 * Converts between tick counts and calendar dates, reads and writes ISO 8601, and supplies the
 * current moment. A DateTime stores wall-time ticks, and its date parts are worked out from them
 * through CivilOf at each call. Where a Local value is needed as UTC, its stored offset is
 * subtracted. LocalUtcOffset gets such offsets from the C library for the Clock conversions, while
 * SystemClock pairs the wall clock with a steady one for elapsed time.
 */
#include "platform/Clock.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

// Times TicksPerDay this equals UnixEpochTicks; the two must agree.
constexpr int64_t DaysFrom0001To1970 = 719'162;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm); month must be 1 to 12.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // January and February count as the end of the previous year, so a leap day comes last in the
  // counted year and shifts no other month.
  year -= month <= 2;
  // An era is 400 years, or 146,097 days. Subtracting 399 makes the division round down for
  // negative years: year -1 gives era -1, which keeps yearOfEra within 0 to 399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months run from March as 0: 1 March gives 2 / 5 = 0, and 1 April gives 155 / 5 = 31, the
  // length of March.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 1970-01-01 the first two terms are 4 * 146,097 + 135,080 = 719,468, so the result is 0.
  return era * 146'097 + dayOfEra - 719'468;
}

struct Civil {
  int year, month, day;
};

// The inverse of DaysFromCivil, with the same eras and years starting in March.
Civil CivilFromDays(int64_t days) {
  days += 719'468;
  const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
  const int64_t dayOfEra = days - era * 146'097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146,096, gives
  // (146,096 - 100 + 4 - 1) / 365 = 399; without the corrections it would give 400, a year outside
  // the era.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  return {int(yearOfEra + era * 400 + (month <= 2)), month, day};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - DaysFrom0001To1970); }

// Reads exactly `count` digits at `at`, moving past them.
bool ReadDigits(std::string_view text, size_t& at, size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Reached only once all digits are read, so a failure leaves `at` where it was.
  at += count;
  return true;
}

// Moves on only when the character matches, so it serves both to demand a separator and to test
// for an optional one.
bool ReadChar(std::string_view text, size_t& at, char expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

}  // namespace

Duration Seconds(double seconds) { return Duration(int64_t(std::llround(seconds * DateTime::TicksPerSecond))); }

double TotalSeconds(Duration duration) { return double(duration.count()) / DateTime::TicksPerSecond; }

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
  // Carry months into years so that the day count below sees a month of 1 to 12.
  int64_t months = int64_t(year) * 12 + (month - 1);
  // Rounds down for negative counts as well: month 0 of year 0 is -1 month, which becomes year -1,
  // month 12. Month 13 of 2025 is 24,312 months, which becomes January 2026.
  const int64_t wholeYear = months >= 0 ? months / 12 : (months - 11) / 12;
  const int normalMonth = int(months - wholeYear * 12) + 1;
  // The day is added to the first of the month, so day 0 falls on the last day of the month
  // before.
  const int64_t days = DaysFromCivil(wholeYear, normalMonth, 1) + (day - 1) + DaysFrom0001To1970;
  _ticks = days * TicksPerDay + (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * TicksPerSecond;
  assert(Year() >= 1 && Year() <= 9999);
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind, Duration utcOffset) {
  DateTime result;
  result._ticks = ticks;
  result._kind = kind;
  // Kept in whole minutes, dropping any seconds. For the other kinds the offset passed in is
  // ignored and stays zero.
  if (kind == DateTimeKind::Local) result._offsetMinutes = int16_t(utcOffset.count() / (60 * TicksPerSecond));
  return result;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  return FromTicks(UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc);
}

int DateTime::Year() const { return CivilOf(_ticks).year; }
int DateTime::Month() const { return CivilOf(_ticks).month; }
int DateTime::Day() const { return CivilOf(_ticks).day; }

int DateTime::DayOfYear() const {
  const Civil civil = CivilOf(_ticks);
  return int(DaysFromCivil(civil.year, civil.month, civil.day) - DaysFromCivil(civil.year, 1, 1)) + 1;
}

DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return platform::DayOfWeek((_ticks / TicksPerDay + 1) % 7);
}

int64_t DateTime::UnixSeconds() const {
  const int64_t ticks = _ticks - UtcOffset().count() - UnixEpochTicks;
  // Integer division truncates towards zero, so negative counts need rounding down by hand: half a
  // second before 1970 is -5,000,000 ticks and gives -(14,999,999 / 10,000,000) = -1, not 0.
  return ticks >= 0 ? ticks / TicksPerSecond : -((-ticks + TicksPerSecond - 1) / TicksPerSecond);
}

int64_t DateTime::UnixMilliseconds() const {
  constexpr int64_t perMillisecond = TicksPerSecond / 1000;
  const int64_t ticks = _ticks - UtcOffset().count() - UnixEpochTicks;
  return ticks >= 0 ? ticks / perMillisecond : -((-ticks + perMillisecond - 1) / perMillisecond);
}

DateTime DateTime::ToUtc() const { return FromTicks(_ticks - UtcOffset().count(), DateTimeKind::Utc); }

std::string DateTime::ToIso8601() const {
  const Civil civil = CivilOf(_ticks);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", civil.year, civil.month, civil.day, Hour(),
                                 Minute(), Second());
  if (const int64_t fraction = _ticks % TicksPerSecond) {
    // Padding comes before trimming: 500,000 ticks become "0500000", then "05", which still means
    // 0.05 s.
    std::string digits = fmt::format("{:07}", fraction);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.';
    text += digits;
  }
  if (_kind == DateTimeKind::Utc) {
    text += 'Z';
  } else if (_kind == DateTimeKind::Local) {
    // The sign is written apart from the digits, since dividing -90 would make both parts
    // negative; it comes out as -01:30.
    const int minutes = _offsetMinutes < 0 ? -_offsetMinutes : _offsetMinutes;
    text += fmt::format("{}{:02}:{:02}", _offsetMinutes < 0 ? '-' : '+', minutes / 60, minutes % 60);
  }
  return text;
}

Result<DateTime> DateTime::ParseIso8601(std::string_view text) {
  const auto fail = [&](std::string_view why) {
    return Error{fmt::format("'{}' is not an ISO 8601 date and time: {}", text, why)};
  };
  size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, at, 4, year) || !ReadChar(text, at, '-') || !ReadDigits(text, at, 2, month) ||
      !ReadChar(text, at, '-') || !ReadDigits(text, at, 2, day))
    return fail("expected a date as YYYY-MM-DD");
  // Must precede the constructor, which would carry 30 February into March instead of refusing it.
  // The month is tested before DaysInMonth uses it as an index.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return fail("no such date");
  int64_t fraction = 0;
  if (ReadChar(text, at, 'T')) {
    if (!ReadDigits(text, at, 2, hour) || !ReadChar(text, at, ':') || !ReadDigits(text, at, 2, minute))
      return fail("expected a time as hh:mm:ss");
    if (ReadChar(text, at, ':') && !ReadDigits(text, at, 2, second)) return fail("expected seconds");
    if (hour > 23 || minute > 59 || second > 59) return fail("no such time of day");
    if (ReadChar(text, at, '.')) {
      size_t digits = 0;
      // Digits past the seventh are counted but not added, so the limit of nine can still be
      // checked.
      for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
        if (digits < 7) fraction = fraction * 10 + (text[at] - '0');
      if (digits == 0 || digits > 9) return fail("expected one to nine digits of fraction");
      // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5,000,000.
      for (; digits < 7; ++digits) fraction *= 10;
    }
  }
  DateTime result(year, month, day, hour, minute, second);
  result._ticks += fraction;
  if (at == text.size()) return result;
  if (ReadChar(text, at, 'Z')) {
    result._kind = DateTimeKind::Utc;
  } else if (text[at] == '+' || text[at] == '-') {
    const int sign = text[at++] == '-' ? -1 : 1;
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadDigits(text, at, 2, offsetHours)) return fail("expected an offset as +hh:mm");
    if (at < text.size()) {
      // The result is ignored because the colon is optional: +01:30 and +0130 read alike.
      ReadChar(text, at, ':');
      if (!ReadDigits(text, at, 2, offsetMinutes)) return fail("expected an offset as +hh:mm");
    }
    if (offsetHours > 14 || offsetMinutes > 59) return fail("the offset is out of range");
    result._kind = DateTimeKind::Local;
    result._offsetMinutes = int16_t(sign * (offsetHours * 60 + offsetMinutes));
  }
  // Also catches a date followed by something other than 'T', such as a space and a time.
  if (at != text.size()) return fail("unexpected text after the time");
  return result;
}

Duration LocalUtcOffset(DateTime moment) {
  const std::time_t seconds = std::time_t(moment.ToUtc().UnixSeconds());
  std::tm parts{};
  // localtime_r may keep a zone read earlier; tzset reads TZ again, so a changed TZ takes effect.
  tzset();
  if (!localtime_r(&seconds, &parts)) return {};
  // tm_gmtoff is in seconds east of UTC and includes daylight saving time; the return converts it
  // to ticks.
  return std::chrono::seconds(parts.tm_gmtoff);
}

DateTime Clock::ToLocal(DateTime moment) {
  if (moment.Kind() == DateTimeKind::Local) return moment;
  // Relabelling the ticks as UTC is what makes an unspecified value read as UTC.
  const DateTime utc = DateTime::FromTicks(moment.Ticks(), DateTimeKind::Utc);
  const Duration offset = LocalUtcOffset(utc);
  return DateTime::FromTicks(utc.Ticks() + offset.count(), DateTimeKind::Local, offset);
}

DateTime Clock::ToUtc(DateTime moment) {
  if (moment.Kind() != DateTimeKind::Unspecified) return moment.ToUtc();
  // Find the UTC moment whose local wall time is `moment`: the offset at a first guess, then at the moment it
  // points to, settles the case where the guess falls on the other side of a change of offset.
  const DateTime wall = DateTime::FromTicks(moment.Ticks(), DateTimeKind::Utc);
  // Say the offset goes from +1 to +2 hours at 01:00 UTC. Wall time 01:30 that day, read as UTC,
  // gives +2 and a guess of 23:30 the day before; the offset there is +1, so the result is 00:30
  // UTC.
  const DateTime guess = wall - LocalUtcOffset(wall);
  return wall - LocalUtcOffset(guess);
}

SystemClock::SystemClock() : _start(std::chrono::steady_clock::now()) {}

DateTime SystemClock::UtcNow() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::FromTicks(DateTime::UnixEpochTicks + std::chrono::duration_cast<Duration>(sinceEpoch).count(),
                             DateTimeKind::Utc);
}

Duration SystemClock::Elapsed() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - _start);
}

void ManualClock::Advance(Duration duration) {
  assert(duration.count() >= 0);
  // These are two separate atomic steps, so a reader on another thread may see the wall clock
  // moved and elapsed time not yet.
  _ticks.fetch_add(duration.count());
  _elapsed.fetch_add(duration.count());
}

}  // namespace platform
