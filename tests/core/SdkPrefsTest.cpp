/*
 * Checks a typed preference that is kept as JSON text in a shared store and cached in the object
 * that reads it. Several tests go behind that cache, either by writing to the store directly or by
 * opening a second instance on the same key, to show which of the two answers. The store itself
 * does not refresh an instance that has already read its value.
 */
#include "core/sdk/SdkPrefs.h"

#include <limits>

#include "CoreFixture.h"

namespace core {
namespace {

using SdkPrefsTest = testing::CoreTest;
constexpr const char* SandboxKey = "sdk_force_sandbox_mode";

TEST_F(SdkPrefsTest, NothingStoredReadsTheDefaultAndStoresNothing) {
  SdkPrefs<bool> sandbox(preferences, SandboxKey, false);
  EXPECT_FALSE(sandbox.HasKey());
  EXPECT_FALSE(sandbox.Value());
  EXPECT_EQ(preferences.Count(), 0u);
}

TEST_F(SdkPrefsTest, EveryWriteStoresJsonCachesAndNotifies) {
  SdkPrefs<bool> sandbox(preferences, SandboxKey, false);
  std::vector<bool> seen;
  auto first = sandbox.OnValueChange([&](const bool& v) { seen.push_back(v); });
  auto second = sandbox.OnValueChange([&](const bool& v) { seen.push_back(!v); });
  sandbox.SetValue(true);
  EXPECT_EQ(preferences.GetString(SandboxKey, ""), "true");
  // One write calls both handlers in the order they were added: the first records true, the second
  // its negation, false.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  sandbox.SetValue(true);  // the same value notifies again
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(sandbox.Value());                // the first read parses the store and caches
  preferences.SetString(SandboxKey, "false");  // a write behind its back: the cache answers
  EXPECT_TRUE(sandbox.Value());
}

TEST_F(SdkPrefsTest, DeleteReadsTheDefaultUntilTheNextWrite) {
  SdkPrefs<bool> sandbox(preferences, SandboxKey, false);
  sandbox.SetValue(true);
  sandbox.Delete();
  EXPECT_FALSE(sandbox.HasKey());
  EXPECT_FALSE(sandbox.Value());
  sandbox.SetValue(true);
  EXPECT_TRUE(sandbox.Value());
}

TEST_F(SdkPrefsTest, EachInstanceServesItsOwnCache) {
  SdkPrefs<int> a(preferences, "count", 0);
  SdkPrefs<int> b(preferences, "count", 0);
  a.SetValue(1);
  EXPECT_EQ(a.Value(), 1);
  // This is b's first read, so it parses the 1 that a stored and caches it; a's later 2 therefore
  // goes unseen by b.
  EXPECT_EQ(b.Value(), 1);
  a.SetValue(2);
  EXPECT_EQ(b.Value(), 1);
  b.SetValue(3);
  EXPECT_EQ(a.Value(), 2);
}

TEST_F(SdkPrefsTest, UnreadableTextYieldsTheDefaultWithOneLogLine) {
  // JSON text of another type is refused rather than converted: 1 is a number and "true" in quotes
  // is a string, so neither reads as a bool.
  for (const char* stored : {"yes", "1", "\"true\"", ""}) {
    preferences.SetString(SandboxKey, stored);
    SdkPrefs<bool> sandbox(preferences, SandboxKey, true);
    log.lines.clear();
    EXPECT_TRUE(sandbox.Value()) << stored;
    // The second read adds no log line, so a failed parse must not be repeated on each access.
    EXPECT_TRUE(sandbox.Value()) << stored;
    EXPECT_EQ(LogCount("'sdk_force_sandbox_mode' does not hold a bool"), 1u) << stored;
  }
}

TEST_F(SdkPrefsTest, DoublesAndTextReadBackUnchanged) {
  const double lowest = std::numeric_limits<double>::lowest();
  for (double value : {lowest, 0.1, 1e-300, 123456789.125, -0.0}) {
    SdkPrefs<double> writer(preferences, "last_interstitial_revenue_loaded", lowest);
    writer.SetValue(value);
    // A separate instance has nothing cached, so the number has to come back through the stored
    // text. Its default of 0 would expose a failed read for the first four values.
    SdkPrefs<double> reader(preferences, "last_interstitial_revenue_loaded", 0);
    EXPECT_EQ(reader.Value(), value);
  }
  SdkPrefs<double> fresh(preferences, "last_rewarded_revenue_loaded", lowest);
  EXPECT_EQ(fresh.Value(), lowest);

  SdkPrefs<std::string> text(preferences, "note", "none");
  text.SetValue("a \"quoted\" line");
  EXPECT_EQ(SdkPrefs<std::string>(preferences, "note", "").Value(), "a \"quoted\" line");
}

}  // namespace
}  // namespace core
