/*
 * Checks that command lines turn into typed options or into a single exact error message. The
 * caller states which optional switches its program accepts, and an option outside that set is
 * reported as unknown and left out of the usage text. The expected messages are compared whole, so
 * a change of wording has to be made here too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CommandLine.h"

using namespace platform;

namespace {

// Accepts the four optional switches by default; pass {} to parse as a program that takes none of
// them.
Result<CommandLine> Parse(std::vector<std::string_view> arguments,
                          AcceptedOptions accepted = {.clock = true, .seed = true, .level = true, .levels = true}) {
  return ParseCommandLine(arguments, accepted);
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  // Mixes the two accepted spellings, a value as the next argument and a value after an equals
  // sign. The seed is the largest 64-bit number.
  const auto line = Parse(
      {"--data-dir", "/tmp/d", "--size=540x960", "--clock", "2026-03-04T12:00:00Z", "--seed", "18446744073709551615"});
  ASSERT_TRUE(line.Ok()) << line.Message();
  EXPECT_EQ(line.Value().dataDir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(line.Value().size, (PixelSize{540, 960}));
  EXPECT_EQ(line.Value().clock, DateTime::Utc(2026, 3, 4, 12));
  EXPECT_EQ(line.Value().seed, UINT64_MAX);
  EXPECT_FALSE(line.Value().help);
  const auto levels = Parse({"--level=406", "--levels", "fixtures/levels"});
  ASSERT_TRUE(levels.Ok()) << levels.Message();
  EXPECT_EQ(levels.Value().level, 406);
  EXPECT_EQ(levels.Value().levels, std::filesystem::path("fixtures/levels"));

  EXPECT_TRUE(Parse({"-h"}).Value().help);
  EXPECT_FALSE(Parse({}).Value().dataDir.has_value());
  // The first entry is the program's name and has to be skipped, or it would be refused as a stray
  // argument.
  const char* argv[] = {"vantorel", "--help"};
  EXPECT_TRUE(ParseCommandLine(2, argv, {}).Value().help);
}

TEST(CommandLine, BadLinesGiveOneClearMessage) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* message;
  };
  // A missing value and an empty one differ: --size alone needs a value, while "--data-dir=" has
  // one that names no folder. The long seed is one above the 64-bit maximum, and 3000000000 does
  // not fit a signed 32-bit number. A clock time without Z is refused because its zone is not
  // stated.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
      {{"stray"}, "unexpected argument 'stray' (see --help)"},
      {{"--size"}, "--size needs a value (see --help)"},
      {{"--size", "540"}, "--size '540' is not a size such as 540x960"},
      {{"--size", "0x960"}, "--size '0x960' is not a size such as 540x960"},
      {{"--size", "-5x960"}, "--size '-5x960' is not a size such as 540x960"},
      {{"--size", "540x960x2"}, "--size '540x960x2' is not a size such as 540x960"},
      {{"--clock", "2026-03-04T12:00:00"},
       "--clock '2026-03-04T12:00:00' is not a UTC time such as 2026-03-04T12:00:00Z"},
      {{"--clock=yesterday"}, "--clock 'yesterday' is not a UTC time such as 2026-03-04T12:00:00Z"},
      {{"--seed", "-1"}, "--seed '-1' is not a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed '18446744073709551616' is not a whole number"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--level", "0"}, "--level '0' is not a level number (1 or more)"},
      {{"--level", "3000000000"}, "--level '3000000000' is not a level number (1 or more)"},
      {{"--levels="}, "--levels needs a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto line = Parse(c.arguments);
    ASSERT_FALSE(line.Ok());
    EXPECT_EQ(line.Message(), c.message);
  }
  // The game itself takes neither --clock nor --seed.
  EXPECT_EQ(Parse({"--seed", "1"}, {}).Message(), "unknown option '--seed' (see --help)");
  EXPECT_EQ(Parse({"--level", "3"}, {}).Message(), "unknown option '--level' (see --help)");
  EXPECT_EQ(CommandLineUsage("vantorel", {}).find("--seed"), std::string::npos);
  EXPECT_NE(CommandLineUsage("vantorel-drive", {.clock = true, .seed = true}).find("--seed"), std::string::npos);
}
