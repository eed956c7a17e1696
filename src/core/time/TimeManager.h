#pragma once
// The game's clock. There is no server time: every moment comes from the device clock (the platform Clock set
// on the core state), read in UTC. Moments are stored as whole seconds from 1970-01-05 00:00:00 UTC (a Monday),
// four days after the Unix epoch, and every stored or compared moment goes through these calls.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/scene/Component.h"
#include "platform/Clock.h"

namespace core {

// 1970-01-05 00:00:00 UTC: the zero of stored moments.
platform::DateTime StoredTimeEpoch();

class TimeManager {
 public:
  // The current moment in UTC.
  static platform::DateTime Now();
  // Now as stored seconds (truncated toward zero).
  static int64_t NowInSeconds();
  // 00:00 UTC of the current UTC day.
  static platform::DateTime Today();
  static bool IsFriday();
  static bool IsWeekendNow();
  // 00:00 UTC of the next Monday strictly after today.
  static platform::DateTime NextMonday();
  // 00:00 UTC of the next such weekday strictly after today.
  static platform::DateTime NextWeekday(platform::DayOfWeek day);
  static int64_t NextWeekdayInSeconds(platform::DayOfWeek day) { return ToStoredSeconds(NextWeekday(day)); }
  // Stored seconds of a moment, truncated toward zero; the kind is ignored (a local value counts as UTC).
  static int64_t ToStoredSeconds(platform::DateTime moment);
  // The UTC moment of stored seconds.
  static platform::DateTime FromStoredSeconds(int64_t seconds);
  // The UTC moment of the first use of the clock in this runtime.
  static platform::DateTime StartUpTime();
  // Seconds from StartUpTime to Now, with fraction.
  static double SecondsSinceStartUp();
};

// Countdown text: more than 24 whole hours reads "2d 1h", under one hour "2m 5s" (a negative duration reads
// "0m 0s"), else "24h 0m". Appends to out, which a caller reuses to keep a steady frame free of allocation.
void AppendDayHourMinute(std::string& out, platform::Duration duration);
std::string DayHourMinute(platform::Duration duration);
// "mm:ss" of whole seconds, each part at least two digits.
std::string MinutesAndSeconds(int64_t seconds);
// Unix milliseconds of a moment; a local or unspecified value is read as this machine's local time.
int64_t UnixMilliseconds(platform::DateTime moment);
// `from` plus 1 to 7 days, time of day kept: the next such weekday strictly after from's day.
platform::DateTime NextWeekdayAfter(platform::DateTime from, platform::DayOfWeek day);

// Calls back when a stored end time has passed. Cancel before each countdown; a countdown ends silently when
// Cancel runs again or the component is destroyed.
class TimeCounter final : public engine::Component {
 public:
  // Counts down to endSeconds (stored seconds) in one-second steps of real time, waits one more second, then
  // calls onFinished. An end under a second away calls back after 0.1 s.
  void Tick(int64_t endSeconds, std::function<void()> onFinished);
  void Cancel();
  void Dispose();

 protected:
  void OnDestroy() override { Dispose(); }

 private:
  static engine::Task<> CountDown(int64_t endSeconds, std::function<void()> onFinished,
                                  engine::CancellationToken token);
  std::unique_ptr<engine::CancellationSource> _source;
};

}  // namespace core
