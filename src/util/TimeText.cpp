/*
 * Writes durations as text by splitting a count of seconds with integer division and remainder and
 * appending each part through AppendNumber. The AppendSecs functions add to whatever the given
 * builder already holds, whereas GetFormatTimeDuration clears the shared builder first, so a text
 * composed there earlier is lost.
 */
#include "util/TimeText.h"

#include <cmath>

#include "util/Utilities.h"

namespace util {

namespace detail {
// Digits are produced from the lowest up, padded with zeros, then copied out in reverse. width
// must not exceed the 24 places of the buffer; the longest 64-bit magnitude needs 20.
void AppendNumber(std::string& builder, int64_t n, int width) {
  char digits[24];
  int count = 0;
  // Negating as unsigned also works for the smallest int64_t, whose positive counterpart does not
  // fit the signed type.
  uint64_t magnitude = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count < width) digits[count++] = '0';
  // The sign is not counted in width: -5 at width 2 becomes "-05".
  if (n < 0) builder.push_back('-');
  while (count > 0) builder.push_back(digits[--count]);
}
}  // namespace detail

using detail::AppendNumber;

std::string& Empty() {
  std::string& builder = Shared().Builder();
  builder.clear();
  return builder;
}

std::string& AppendSecsToHMSOne(std::string& builder, int seconds) {
  if (seconds < 60) {
    AppendNumber(builder, seconds);
    builder.push_back('s');
  } else if (seconds < 3600) {
    // The division is done in float so that ceil has a fraction to round up: 61 / 60 is 1.02 and
    // gives 2, where integer division would already have cut it to 1.
    AppendNumber(builder, int64_t(std::ceil(float(seconds) / 60.0f)));
    builder.push_back('m');
  } else {
    AppendNumber(builder, int64_t(std::ceil(float(seconds) / 3600.0f)));
    builder.push_back('h');
  }
  return builder;
}

std::string& AppendSecsToHMS(std::string& builder, int seconds) {
  if (seconds < 3600) {
    AppendNumber(builder, seconds / 60);
    builder.append("m:");
    AppendNumber(builder, seconds % 60, 2);
    builder.push_back('s');
  } else {
    // From an hour on the seconds are dropped, not rounded: 3719 gives "1h:01m".
    AppendNumber(builder, seconds / 3600);
    builder.append("h:");
    AppendNumber(builder, seconds % 3600 / 60, 2);
    builder.push_back('m');
  }
  return builder;
}

std::string& AppendSecsToHMSNoText(std::string& builder, int seconds) {
  // Clamped before the split, since remainders of a negative count would be negative too.
  if (seconds < 0) seconds = 0;
  if (seconds >= 3600) {
    AppendNumber(builder, seconds / 3600);
    builder.push_back(':');
    AppendNumber(builder, seconds % 3600 / 60, 2);
  } else {
    // Leading minutes are not padded; after an hour they take two digits.
    AppendNumber(builder, seconds / 60);
  }
  builder.push_back(':');
  AppendNumber(builder, seconds % 60, 2);
  return builder;
}

std::string& GetFormatTimeDuration(std::chrono::milliseconds duration) {
  std::string& builder = Empty();
  int64_t total = duration.count() < 0 ? 0 : duration.count() / 1000;
  int64_t days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
  if (days > 0) {
    AppendNumber(builder, days, 2);
    builder.push_back(':');
  }
  // Once days are shown, hours are written even when 0, so 86400 seconds read "01:00:00:00" and
  // cannot be mistaken for a shorter form.
  if (hours > 0 || days > 0) {
    AppendNumber(builder, hours, 2);
    builder.push_back(':');
  }
  AppendNumber(builder, minutes, 2);
  builder.push_back(':');
  AppendNumber(builder, seconds, 2);
  return builder;
}

std::string& GetFormatTimeDuration(double seconds) {
  // Rounding to milliseconds can carry into the next second: 1.9996 becomes 2000 ms and reads
  // "00:02", while 1.9994 reads "00:01".
  return GetFormatTimeDuration(std::chrono::milliseconds(std::llround(seconds * 1000.0)));
}

}  // namespace util
