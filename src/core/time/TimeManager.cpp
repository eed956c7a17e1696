/*
 * Reads the platform clock through one helper that also records the start-up moment, and derives
 * UTC days, weekdays and whole stored seconds from it. The text helpers format durations without
 * touching the clock. TimeCounter runs its countdown as a task that polls stored seconds and stops
 * through a cancellation token.
 */
#include "core/time/TimeManager.h"

#include <fmt/format.h>

#include <optional>

#include "core/CoreState.h"
#include "engine/async/Scheduler.h"

namespace core {

namespace {

using platform::DateTime;
using platform::DayOfWeek;
using platform::Duration;

struct TimeState {
  std::optional<DateTime> startUp;
};

// The clock, fixing the start-up moment at its first use.
const platform::Clock& GameClock() {
  CoreState& state = State();
  const platform::Clock& clock = state.clock();
  auto& time = state.statics().Get<TimeState>();
  // Set once, before the clock is handed out, so the first caller's own reading comes after the
  // start-up moment.
  if (!time.startUp) time.startUp = clock.UtcNow();
  return clock;
}

Duration Days(int days) { return Duration(int64_t(days) * DateTime::TicksPerDay); }

}  // namespace

// Saved values count from this moment, so changing it would shift every one already stored.
DateTime StoredTimeEpoch() { return DateTime::Utc(1970, 1, 5); }

DateTime TimeManager::Now() { return GameClock().UtcNow(); }
int64_t TimeManager::NowInSeconds() { return ToStoredSeconds(Now()); }
DateTime TimeManager::Today() { return Now().Date(); }
bool TimeManager::IsFriday() { return Today().DayOfWeek() == DayOfWeek::Friday; }
bool TimeManager::IsWeekendNow() {
  DayOfWeek day = Today().DayOfWeek();
  return day == DayOfWeek::Saturday || day == DayOfWeek::Sunday;
}

DateTime TimeManager::NextMonday() { return NextWeekday(DayOfWeek::Monday); }

DateTime TimeManager::NextWeekday(DayOfWeek day) {
  DateTime today = Today();
  int from = int(today.DayOfWeek());
  int to = int(day);
  // Adding 7 keeps the remainder non-negative: from 5 to 1 gives (1 - 5 + 7) % 7 = 3. The same
  // weekday would give 0, hence the explicit 7.
  int days = to == from ? 7 : (to - from + 7) % 7;
  return today + Days(days);
}

int64_t TimeManager::ToStoredSeconds(DateTime moment) {
  return (moment - StoredTimeEpoch()).count() / DateTime::TicksPerSecond;
}

DateTime TimeManager::FromStoredSeconds(int64_t seconds) {
  return StoredTimeEpoch() + Duration(seconds * DateTime::TicksPerSecond);
}

DateTime TimeManager::StartUpTime() {
  // This call must precede the lookup, because it fills startUp when nothing has used the clock
  // yet.
  const platform::Clock& clock = GameClock();
  const std::optional<DateTime>& startUp = State().statics().Get<TimeState>().startUp;
  return startUp ? *startUp : clock.UtcNow();  // GameClock() has set it
}

double TimeManager::SecondsSinceStartUp() { return platform::TotalSeconds(Now() - StartUpTime()); }

void AppendDayHourMinute(std::string& out, Duration duration) {
  const int64_t ticks = duration.count();
  const int64_t hours = ticks / (3600 * DateTime::TicksPerSecond);
  // 24 hours still reads as hours, "24h 30m"; 49 hours gives 49 / 24 and 49 % 24, "2d 1h".
  if (hours >= 25) {
    fmt::format_to(std::back_inserter(out), "{}d {}h", hours / 24, hours % 24);
  } else if (hours < 1) {
    int64_t seconds = std::max<int64_t>(ticks / DateTime::TicksPerSecond, 0);
    fmt::format_to(std::back_inserter(out), "{}m {}s", seconds / 60, seconds % 60);
  } else {
    int64_t minutes = ticks / (60 * DateTime::TicksPerSecond);
    fmt::format_to(std::back_inserter(out), "{}h {}m", hours, minutes % 60);
  }
}

std::string DayHourMinute(Duration duration) {
  std::string out;
  AppendDayHourMinute(out, duration);
  return out;
}

// Minutes do not roll over into hours: 3725 gives "62:05".
std::string MinutesAndSeconds(int64_t seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

int64_t UnixMilliseconds(DateTime moment) { return platform::Clock::ToUtc(moment).UnixMilliseconds(); }

DateTime NextWeekdayAfter(DateTime from, DayOfWeek day) {
  int d = int(from.DayOfWeek());
  int to = int(day);
  return from + Days(d < to ? to - d : to + 7 - d);
}

void TimeCounter::Tick(int64_t endSeconds, std::function<void()> onFinished) {
  // The token comes from the source Cancel made; without one, a default token is used that this
  // counter cannot cancel.
  engine::CancellationToken token = _source ? _source->Token() : engine::CancellationToken{};
  Run(CountDown(endSeconds, std::move(onFinished), std::move(token)));
}

engine::Task<> TimeCounter::CountDown(int64_t endSeconds, std::function<void()> onFinished,
                                      engine::CancellationToken token) {
  Duration remaining = TimeManager::FromStoredSeconds(endSeconds) - TimeManager::Now();
  if (remaining >= Duration(DateTime::TicksPerSecond)) {
    while (TimeManager::NowInSeconds() < endSeconds) co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
    // The loop rereads the clock after each delay. With the end at 100 and now 97.4, it stops near
    // 100.4, and this wait puts the callback near 101.4.
    co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
  } else {
    co_await engine::Delay(0.1f, engine::TimeKind::Unscaled, token);
  }
  if (onFinished) onFinished();
}

void TimeCounter::Cancel() {
  // The old source is cancelled before it is replaced, so a running countdown ends and the next
  // Tick gets a fresh token.
  if (_source) _source->Cancel();
  _source = std::make_unique<engine::CancellationSource>();
}

void TimeCounter::Dispose() {
  if (_source) _source->Cancel();
  _source.reset();
}

}  // namespace core
