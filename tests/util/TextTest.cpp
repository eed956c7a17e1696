/*
 * Checks the helpers that write numbers and durations to labels or into a string builder, and the
 * start of a week. Label text is limited to 16 characters, and a call that would exceed this
 * throws and leaves the label unchanged. The time formatters append to one shared builder, which
 * Empty clears and hands out, so a result has to be copied before the builder is used again.
 */
#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/ui/Text.h"
#include "util/IntegerText.h"
#include "util/TimeText.h"

using namespace util;
using namespace std::chrono;

namespace {

class TextTest : public util::testing::UtilTest {
 protected:
  engine::Text& label = runtime.world().CreateObject("Label").Add<engine::Text>();
};

// A single character given to SetText is a prefix, so the postfix form has a name of its own. The
// narrow types must print as numbers, int8_t too, although streams treat it as a character.
TEST_F(TextTest, IntegersWithPrefixAndPostfix) {
  struct Case {
    std::function<void(engine::Text&)> set;
    std::string expected;
  };
  const Case cases[] = {
      {[](auto& t) { SetText(t, 0); }, "0"},
      {[](auto& t) { SetText(t, -7); }, "-7"},
      {[](auto& t) { SetText(t, 123456); }, "123456"},
      {[](auto& t) { SetText(t, 3, 'x'); }, "x3"},
      {[](auto& t) { SetTextPostfix(t, 45, '%'); }, "45%"},
      {[](auto& t) { SetText(t, 12, "Level "); }, "Level 12"},
      {[](auto& t) { SetText(t, 5, "+", "s"); }, "+5s"},
      {[](auto& t) { SetText(t, 5, "", ""); }, "5"},
      {[](auto& t) { SetText(t, uint16_t(65535)); }, "65535"},
      {[](auto& t) { SetText(t, int8_t(-128)); }, "-128"},
      {[](auto& t) { SetText(t, int64_t(-9000000000)); }, "-9000000000"},
      {[](auto& t) { SetText(t, uint64_t(9999999999999999u)); }, "9999999999999999"},
      {[](auto& t) { SetText(t, int32_t(-2147483647), "", "s"); }, "-2147483647s"},
  };
  for (const Case& c : cases) {
    c.set(label);
    EXPECT_EQ(label.text, c.expected);
  }
}

// Digits beyond the precision are cut, not rounded: the float nearest to 99.99 is slightly below
// it and gives "99.98". Trailing zeros go unless they are asked for, and a value cut down to zero
// loses its minus sign, so -0.004 gives "0".
TEST_F(TextTest, FloatsTruncateAndTrim) {
  struct Case {
    float number;
    int precision;
    bool keepTrail;
    const char* expected;
  };
  const Case cases[] = {
      {2.5f, 1, false, "2.5"},   {1.5f, 2, false, "1.5"},     {3.0f, 2, false, "3"},       {3.0f, 2, true, "3.00"},
      {1.25f, 3, true, "1.250"}, {-0.25f, 2, false, "-0.25"}, {-0.004f, 2, false, "0"},    {12.5f, 0, false, "12"},
      {-12.5f, 0, false, "-12"}, {-0.5f, 0, false, "0"},      {99.99f, 2, false, "99.98"}, {0.05f, 2, false, "0.05"},
  };
  for (const Case& c : cases) {
    SetText(label, c.number, c.precision, "", "", c.keepTrail);
    EXPECT_EQ(label.text, c.expected) << c.number << " to " << c.precision;
  }
  SetText(label, 7.0f, 0, "Level ", "", false);
  EXPECT_EQ(label.text, "Level 7");
  // In this overload the precision comes after the prefix and postfix, not before them.
  SetText(label, 2.50, "", "x", 3);
  EXPECT_EQ(label.text, "2.5x");
}

TEST_F(TextTest, SixteenCharactersFitAndSeventeenAreRefused) {
  // The prefix, digits and postfix count together: 2 + 10 + 4 = 16.
  SetText(label, 1234567890, "ab", "cdef");
  EXPECT_EQ(label.text, "ab1234567890cdef");
  EXPECT_THROW(SetText(label, 1234567890, "ab", "cdefg"), std::out_of_range);
  EXPECT_EQ(label.text, "ab1234567890cdef");
  EXPECT_THROW(SetText(label, 1.0f, 20), std::out_of_range);
  // A refused call must leave nothing behind that would spoil the next one.
  SetText(label, 1);
  EXPECT_EQ(label.text, "1");
}

// Returns a copy, so a later call that clears the shared builder cannot change the result.
std::string Format(std::string& (*formatter)(std::string&, int), int seconds) { return formatter(Empty(), seconds); }

// The first form shows one unit and rounds up: 61 seconds give "2m" and 3601 give "2h". The second
// has two units and drops the seconds from an hour on. The third keeps the seconds and shows
// negative time as zero. None of them turns hours into days, so 90061 seconds are 25 hours, 1
// minute and 1 second. A null entry leaves out the check of the second form.
TEST_F(TextTest, SecondsFormatters) {
  struct Case {
    int seconds;
    const char *one, *hms, *clock;
  };
  const Case cases[] = {
      {-5, "-5s", nullptr, "0:00"},          {0, "0s", "0m:00s", "0:00"},           {5, "5s", "0m:05s", "0:05"},
      {59, "59s", "0m:59s", "0:59"},         {60, "1m", "1m:00s", "1:00"},          {61, "2m", "1m:01s", "1:01"},
      {65, "2m", "1m:05s", "1:05"},          {600, "10m", "10m:00s", "10:00"},      {3599, "60m", "59m:59s", "59:59"},
      {3600, "1h", "1h:00m", "1:00:00"},     {3601, "2h", "1h:00m", "1:00:01"},     {3661, "2h", "1h:01m", "1:01:01"},
      {3725, "2h", "1h:02m", "1:02:05"},     {5400, "2h", "1h:30m", "1:30:00"},     {7199, "2h", "1h:59m", "1:59:59"},
      {86400, "24h", "24h:00m", "24:00:00"}, {90061, "26h", "25h:01m", "25:01:01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(AppendSecsToHMSOne, c.seconds), c.one) << c.seconds;
    if (c.hms) EXPECT_EQ(Format(AppendSecsToHMS, c.seconds), c.hms) << c.seconds;
    EXPECT_EQ(Format(AppendSecsToHMSNoText, c.seconds), c.clock) << c.seconds;
  }
}

TEST_F(TextTest, SharedBuilderChainsAndIsLent) {
  std::string& builder = Empty();
  // Each formatter returns the builder it was given, so calls can be nested, and the inner one
  // writes first.
  AppendSecsToHMSNoText(AppendSecsToHMSOne(builder, 45), 65);
  EXPECT_EQ(builder, "45s1:05");
  Empty();
  EXPECT_EQ(builder, "");
  // The duration formatter lends out the same string, so its result lasts just until the builder's
  // next use.
  EXPECT_EQ(&GetFormatTimeDuration(1.0), &builder);
}

// Hours appear from 3600 seconds and days from 86400, each part with at least two digits: 173103
// is 2 days, 0 hours, 5 minutes and 3 seconds. The fraction is not simply cut, since 59.9996 shows
// a full minute while 59.4 stays at 59. Negative time shows as zero.
TEST_F(TextTest, CountdownDurations) {
  struct Case {
    double seconds;
    const char* expected;
  };
  const Case cases[] = {{0, "00:00"},           {59, "00:59"},          {59.4, "00:59"},         {59.9996, "01:00"},
                        {65, "01:05"},          {3600, "01:00:00"},     {11229, "03:07:09"},     {86400, "01:00:00:00"},
                        {86405, "01:00:00:05"}, {90061, "01:01:01:01"}, {173103, "02:00:05:03"}, {-5, "00:00"}};
  for (const Case& c : cases) EXPECT_EQ(GetFormatTimeDuration(c.seconds), c.expected) << c.seconds;
  EXPECT_EQ(GetFormatTimeDuration(minutes(2) + seconds(3)), "02:03");
  EXPECT_EQ(GetFormatTimeDuration(milliseconds(-5000)), "00:00");
}

TEST(StartOfWeekTest, GoesBackToMidnightOfTheWeekday) {
  // Wednesday 15 May 2024, 14:30.
  sys_seconds moment = sys_days(year(2024) / May / 15) + hours(14) + minutes(30);
  EXPECT_EQ(StartOfWeek(moment, Monday), sys_seconds(sys_days(year(2024) / May / 13)));
  EXPECT_EQ(StartOfWeek(moment, Wednesday), sys_seconds(sys_days(year(2024) / May / 15)));
  // The step back is 0 to 6 days, never forward: the Thursday before a Wednesday is 6 days
  // earlier, the 9th. When the weekday matches, as for Wednesday, just the time of day is dropped.
  EXPECT_EQ(StartOfWeek(moment, Thursday), sys_seconds(sys_days(year(2024) / May / 9)));
  local_seconds local = local_days(year(2024) / May / 15) + hours(1);
  // Local time works the same way, and the result keeps the clock type of its argument.
  EXPECT_EQ(StartOfWeek(local, Sunday), local_seconds(local_days(year(2024) / May / 12)));
}

}  // namespace
