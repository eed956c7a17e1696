#pragma once
// The options of the game's programs. Parsing reports a bad command line as one line naming the option; the
// program prints it and exits with a non-zero status. The parser itself never exits or prints.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "platform/PixelSize.h"
#include "platform/Result.h"

namespace platform {

// The options a program takes besides --help.
struct AcceptedOptions {
  bool dataDir = true;  // --data-dir DIR
  bool size = true;     // --size WxH
  bool clock = false;   // --clock ISO8601Z
  bool seed = false;    // --seed N
  bool level = false;   // --level N
  bool levels = false;  // --levels DIR
};

struct CommandLine {
  std::optional<std::filesystem::path> dataDir;
  std::optional<PixelSize> size;  // both sides 1 to 16384
  std::optional<DateTime> clock;  // kind Utc
  std::optional<uint64_t> seed;
  std::optional<int32_t> level;                 // 1 or more
  std::optional<std::filesystem::path> levels;  // a folder of level files and their solutions
  bool help = false;                            // --help or -h: print CommandLineUsage and exit with success
};

// Reads the arguments after the program's name. Values follow their option ("--size 540x960") or an equals sign
// ("--size=540x960"); a repeated option keeps its last value.
Result<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments, const AcceptedOptions& accepted);
// The same from main's arguments; argv[0] is skipped.
Result<CommandLine> ParseCommandLine(int argc, const char* const* argv, const AcceptedOptions& accepted);

// Lines describing the accepted options, for --help.
std::string CommandLineUsage(std::string_view program, const AcceptedOptions& accepted);

}  // namespace platform
