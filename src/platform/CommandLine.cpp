/*
 * Turns program arguments into a CommandLine and builds the matching help text. AcceptedOptions
 * states which options a program takes: the parser refuses the others and the usage text leaves
 * them out. The argc form drops the program name and hands over to the span form, which walks the
 * arguments once and stops at the first error.
 */
#include "platform/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

namespace platform {

namespace {

template <class Number>
bool ReadNumber(std::string_view text, Number& value) {
  // from_chars would accept a minus for signed types, so signs are refused beforehand.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops before the x and fails, as does a number too large
  // for its type.
  return error == std::errc() && end == text.data() + text.size();
}

std::optional<PixelSize> ReadSize(std::string_view text) {
  // Splits at the first x, so "540x960x2" fails because "960x2" is not a number.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  PixelSize size;
  if (!ReadNumber(text.substr(0, x), size.width) || !ReadNumber(text.substr(x + 1), size.height)) return std::nullopt;
  if (size.width < 1 || size.height < 1 || size.width > 16384 || size.height > 16384) return std::nullopt;
  return size;
}

}  // namespace

Result<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments, const AcceptedOptions& accepted) {
  CommandLine line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> inlineValue;
    if (name.starts_with("--"))
      if (const size_t equals = name.find('='); equals != std::string_view::npos) {
        // Only the first '=' splits, so --data-dir=a=b gives the value "a=b".
        inlineValue = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
    // Help is accepted whatever the program's options, and parsing goes on, so a bad argument
    // after it is still an error.
    if (name == "--help" || name == "-h") {
      line.help = true;
      continue;
    }
    const bool known = (name == "--data-dir" && accepted.dataDir) || (name == "--size" && accepted.size) ||
                       (name == "--clock" && accepted.clock) || (name == "--seed" && accepted.seed) ||
                       (name == "--level" && accepted.level) || (name == "--levels" && accepted.levels);
    // Checked before a value is taken, so an unknown option at the end is reported as unknown, not
    // as lacking a value.
    if (!known) {
      if (!name.starts_with("-")) return Error{fmt::format("unexpected argument '{}' (see --help)", name)};
      return Error{fmt::format("unknown option '{}' (see --help)", name)};
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < arguments.size()) {
      // Steps the loop past the value, which is taken as it stands: after --data-dir, even
      // "--help" is a folder name.
      value = arguments[++i];
    } else {
      return Error{fmt::format("{} needs a value (see --help)", name)};
    }
    // A repeated option overwrites the earlier value, so the last one counts.
    if (name == "--data-dir") {
      if (value.empty()) return Error{"--data-dir needs a folder"};
      line.dataDir = std::filesystem::path(value);
    } else if (name == "--size") {
      line.size = ReadSize(value);
      if (!line.size) return Error{fmt::format("--size '{}' is not a size such as 540x960", value)};
    } else if (name == "--clock") {
      const Result<DateTime> clock = DateTime::ParseIso8601(value);
      // A time without "Z" parses as unspecified and one with an offset as Local, even +00:00;
      // both are refused.
      if (!clock || clock.Value().Kind() != DateTimeKind::Utc)
        return Error{fmt::format("--clock '{}' is not a UTC time such as 2026-03-04T12:00:00Z", value)};
      line.clock = clock.Value();
    } else if (name == "--level") {
      int32_t level = 0;
      if (!ReadNumber(value, level) || level < 1)
        return Error{fmt::format("--level '{}' is not a level number (1 or more)", value)};
      line.level = level;
    } else if (name == "--levels") {
      if (value.empty()) return Error{"--levels needs a folder"};
      line.levels = std::filesystem::path(value);
    } else {
      // Only --seed can reach this branch, given the check of known names. An option added there
      // needs its own branch above, or its value would be read as a seed.
      uint64_t seed = 0;
      if (!ReadNumber(value, seed)) return Error{fmt::format("--seed '{}' is not a whole number", value)};
      line.seed = seed;
    }
  }
  return line;
}

Result<CommandLine> ParseCommandLine(int argc, const char* const* argv, const AcceptedOptions& accepted) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseCommandLine(arguments, accepted);
}

// The lines are written by hand, so an option added to the parser needs one here as well.
std::string CommandLineUsage(std::string_view program, const AcceptedOptions& accepted) {
  std::string usage = fmt::format("usage: {} [options]\n", program);
  if (accepted.dataDir) usage += "  --data-dir DIR     the folder for saved data (default: $XDG_DATA_HOME/vantorel)\n";
  if (accepted.size) usage += "  --size WxH         the window's size in pixels, such as 540x960\n";
  if (accepted.clock) usage += "  --clock TIME       the starting UTC time, such as 2026-03-04T12:00:00Z\n";
  if (accepted.seed) usage += "  --seed N           the seed of the random source\n";
  if (accepted.level) usage += "  --level N          a new save starts at level N (an existing save is kept)\n";
  if (accepted.levels)
    usage +=
        "  --levels DIR       read level files (Level_N.json, DefaultLevel_N.json) and their solutions\n"
        "                     (solutions/Level_N.json) from DIR before the shipped ones\n";
  usage += "  --help             this text\n";
  return usage;
}

}  // namespace platform
