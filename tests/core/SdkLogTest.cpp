/*
 * Checks which log lines come out at each settings level, how a tag is put in front of a message,
 * and how identifiers are split into words. Written lines are compared whole and in order, so an
 * extra line or a changed prefix fails just as a missing one does.
 */
#include "core/sdk/SdkLog.h"

#include "CoreFixture.h"
#include "core/sdk/Settings.h"

namespace core {
namespace {

using SdkLogTest = testing::CoreTest;

void WriteAll() {
  SdkLog::Error("e");
  SdkLog::Warning("w");
  SdkLog::Info("i");
  SdkLog::Silly("s");
}

TEST_F(SdkLogTest, TheSettingsLevelDecidesWhatIsWritten) {
  struct Case {
    std::optional<SdkLogLevel> level;  // none: no settings object
    std::vector<std::string> written;
  };
  // With no settings object the level acts like Info, and no line about the missing object is
  // expected. Silly messages come out under the info prefix.
  const Case cases[] = {
      {std::nullopt, {"error: e", "warning: w", "info: i"}},
      {SdkLogLevel::Error, {"error: e"}},
      {SdkLogLevel::Warning, {"error: e", "warning: w"}},
      {SdkLogLevel::Silly, {"error: e", "warning: w", "info: i", "info: s"}},
  };
  for (const Case& c : cases) {
    engine::Runtime fresh({.log = &log});
    // The log is shared by the runtimes of all cases, so lines from the previous case have to go
    // first.
    log.lines.clear();
    if (c.level) ProvideSetting(SdkSettings{.logLevel = *c.level});
    WriteAll();
    EXPECT_EQ(log.lines, c.written) << (c.level ? int(*c.level) : -1);
  }
}

TEST_F(SdkLogTest, ATagIsBracketedAndOnlyANullTagIsLeftOut) {
  SdkLog::Error("no tag");
  SdkLog::Error("empty", "");
  AdLogError("failed");
  VANTOREL_AD_LOG_INFO(std::string("not evaluated in release builds"));
  std::vector<std::string> expected{"error: no tag", "error: [] empty", "error: [Ads] failed"};
#ifdef VANTOREL_SDK_DEBUG
  expected.push_back("info: [Ads] not evaluated in release builds");
#endif
  EXPECT_EQ(log.lines, expected);
}

TEST_F(SdkLogTest, NameConversions) {
  struct Case {
    const char* input;
    const char* snake;
    const char* words;
  };
  // A capital that is not the first character starts a new word: ABc splits into A and Bc,
  // adConfigMain into three words.
  const Case cases[] = {
      {"", "", ""},
      {"Default", "default", "Default"},
      {"BidFloorSuper", "bid_floor_super", "Bid Floor Super"},
      {"adConfigMain", "ad_config_main", "Ad Config Main"},
      {"ABc", "a_bc", "A Bc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PascalCaseToSnakeCase(c.input), c.snake) << c.input;
    EXPECT_EQ(CamelCaseToWords(c.input), c.words) << c.input;
  }
}

}  // namespace
}  // namespace core
