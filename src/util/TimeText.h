#pragma once
// Time texts for counters and countdowns, appended to a builder without making new strings. The builder is
// usually the shared one that Empty() lends; every formatter returns the builder it was given, so calls chain.
// Read the text before anything borrows the shared builder again.
#include <chrono>
#include <cstdint>
#include <string>

namespace util {

// Clears the shared builder and lends it.
std::string& Empty();

// One number rounded up and one unit letter: 45 -> "45s", 61 -> "2m", 3601 -> "2h". Counts below 60 (negative
// ones too) are written as they are.
std::string& AppendSecsToHMSOne(std::string& builder, int seconds);
// Minutes and seconds ("1m:05s") below an hour, else hours and minutes ("1h:01m"); seconds must not be negative.
std::string& AppendSecsToHMS(std::string& builder, int seconds);
// A clock without unit letters: "1:05", "1:02:05"; a negative count reads as 0.
std::string& AppendSecsToHMSNoText(std::string& builder, int seconds);

// The countdown text "mm:ss", "hh:mm:ss" or "dd:hh:mm:ss" in the shared builder; a negative duration reads as 0.
std::string& GetFormatTimeDuration(std::chrono::milliseconds duration);
// The same for seconds, rounded to the nearest millisecond; the fraction of a second is dropped.
std::string& GetFormatTimeDuration(double seconds);

// Midnight of the latest day on or before moment whose weekday is startOfWeek. Works for system and local time.
template <class Clock, class Duration>
std::chrono::time_point<Clock, Duration> StartOfWeek(std::chrono::time_point<Clock, Duration> moment,
                                                     std::chrono::weekday startOfWeek) {
  auto day = std::chrono::floor<std::chrono::days>(moment);
  auto back = std::chrono::weekday(day) - startOfWeek;  // 0..6 days
  return std::chrono::time_point_cast<Duration>(day - back);
}

namespace detail {
// Appends n in decimal, padded with zeros to at least width digits.
void AppendNumber(std::string& builder, int64_t n, int width = 1);
}  // namespace detail

}  // namespace util
