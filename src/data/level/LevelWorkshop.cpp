/*
 * Runs the workshop's commands: the arguments are parsed into options, the named command is
 * chosen, and its result is left as text in the output together with an exit status. Generate goes
 * from the design text through ConvertDesign and a trial decode to a written file, while verify
 * loads each key through a LevelLibrary and stats looks only at file names. Generate and verify
 * get their codec from the build settings, and verify and stats share one folder listing.
 */
#include "data/level/LevelWorkshop.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "data/definitions/BuildSettings.h"
#include "data/level/LevelDesign.h"
#include "data/level/LevelLibrary.h"

namespace data {

namespace {

constexpr std::string_view Usage =
    "usage: vantorel-levels generate DESIGN.json --settings BUILD.json [--cool] [--out LEVEL.json]\n"
    "       vantorel-levels verify [--settings BUILD.json]\n"
    "       vantorel-levels stats\n";

// The parser does not tie options to commands, so a command checks for itself that what it needs
// is there.
struct Options {
  std::string command;
  std::vector<std::string> positional;
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> out;
  bool cool = false;
};

// Returns nothing and fills `problem` when the line cannot be parsed. After the command, options
// and positional arguments may come in any order, and a repeated option keeps its last value.
std::optional<Options> ParseOptions(std::span<const std::string_view> arguments, std::string& problem) {
  if (arguments.empty()) {
    problem = "no command given";
    return std::nullopt;
  }
  Options options;
  options.command = arguments[0];
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // Takes the next argument as the option's path and moves `i` onto it, so the loop does not
    // read the path again as a positional. When "--out" is the last argument, i + 1 equals the
    // size and the call fails.
    auto value = [&](std::optional<std::filesystem::path>& target) {
      if (i + 1 >= arguments.size()) {
        problem = fmt::format("{} needs a path", argument);
        return false;
      }
      target = std::filesystem::path(arguments[++i]);
      return true;
    };
    if (argument == "--settings") {
      if (!value(options.settings)) return std::nullopt;
    } else if (argument == "--out") {
      if (!value(options.out)) return std::nullopt;
    } else if (argument == "--cool") {
      options.cool = true;
    } else if (argument.starts_with("--")) {
      // Reached only after the known names failed to match. One dash is not enough, so "-x" is
      // kept as a positional argument.
      problem = fmt::format("unknown option {}", argument);
      return std::nullopt;
    } else {
      options.positional.emplace_back(argument);
    }
  }
  return options;
}

platform::Result<IntegerEncryptor> ReadCodec(platform::FileSystem& files, const std::filesystem::path& path) {
  auto text = files.ReadFile(path);
  if (!text) return platform::Error{text.Message()};
  auto settings = ParseBuildSettings(text.Value());
  // Parse errors get the path put in front; read errors are passed on as the file system worded
  // them.
  if (!settings) return platform::Error{fmt::format("{}: {}", path.string(), settings.Message())};
  return IntegerEncryptor(settings.Value().levelCodec);
}

// The keys of the level files ("Level_3"), sorted; none when the folder does not exist.
platform::Result<std::vector<std::string>> LevelKeys(const platform::Assets& assets, platform::FileSystem& files) {
  std::filesystem::path folder = assets.Root() / "levels";
  std::vector<std::string> keys;
  if (!files.Exists(folder)) return keys;
  auto names = files.List(folder);
  if (!names) return platform::Error{names.Message()};
  // The five characters cut off are ".json", so "Level_3.json" gives "Level_3".
  for (const auto& name : names.Value())
    if (name.ends_with(".json")) keys.push_back(name.substr(0, name.size() - 5));
  return keys;
}

int Generate(const Options& options, const platform::Assets& assets, platform::FileSystem& files,
             WorkshopOutput& output) {
  if (options.positional.size() != 1 || !options.settings) {
    output.err = fmt::format("generate takes one design file and --settings\n{}", Usage);
    return 2;
  }
  auto codec = ReadCodec(files, *options.settings);
  if (!codec) {
    output.err = codec.Message();
    return 1;
  }
  std::filesystem::path designPath = options.positional[0];
  auto text = files.ReadFile(designPath);
  if (!text) {
    output.err = text.Message();
    return 1;
  }
  auto design = ParseLevelDesign(text.Value());
  if (!design) {
    output.err = fmt::format("{}: {}", designPath.string(), design.Message());
    return 1;
  }
  LevelData level = ConvertDesign(design.Value(), codec.Value(), options.cool);
  // The key comes from the level index inside the design, not from the design's file name, and it
  // also names the default target.
  std::string key = LevelAssetKey(level.levelIndex, true);
  // A level that would not load in the game is not written.
  if (auto decoded = DecodeLevel(level, codec.Value(), key); !decoded) {
    output.err = decoded.Message();
    return 1;
  }
  std::filesystem::path target = options.out.value_or(assets.Root() / "levels" / (key + ".json"));
  // A bare name such as "out.json" has no parent path, so no folder is created for it.
  if (target.has_parent_path()) {
    if (auto made = files.CreateDirectories(target.parent_path()); !made) {
      output.err = made.Message();
      return 1;
    }
  }
  if (auto written = files.WriteFileAtomic(target, LevelDataToJson(level)); !written) {
    output.err = written.Message();
    return 1;
  }
  output.out += fmt::format("{}: written to {}\n", key, target.string());
  return 0;
}

int Verify(const Options& options, const platform::Assets& assets, platform::FileSystem& files,
           WorkshopOutput& output) {
  auto keys = LevelKeys(assets, files);
  if (!keys) {
    output.err = keys.Message();
    return 1;
  }
  // Tested before the settings, so an empty or absent folder succeeds without them.
  if (keys.Value().empty()) {
    output.out += "verified 0 levels\n";
    return 0;
  }
  if (!options.settings) {
    output.err = "verify needs --settings to decode the levels\n";
    return 2;
  }
  auto codec = ReadCodec(files, *options.settings);
  if (!codec) {
    output.err = codec.Message();
    return 1;
  }
  LevelLibrary library(assets, codec.Value());
  size_t failed = 0;
  // A failing level does not end the loop; its message becomes one more line, so a single run
  // lists them all.
  for (const auto& key : keys.Value()) {
    if (auto level = library.Load(key); !level) {
      ++failed;
      output.err += level.Message() + "\n";
    }
  }
  output.out += fmt::format("verified {} levels, {} failed\n", keys.Value().size(), failed);
  return failed == 0 ? 0 : 1;
}

int Stats(const platform::Assets& assets, platform::FileSystem& files, WorkshopOutput& output) {
  auto keys = LevelKeys(assets, files);
  if (!keys) {
    output.err = keys.Message();
    return 1;
  }
  size_t designed = 0, fallback = 0, other = 0;
  for (const auto& key : keys.Value()) {
    // Only the start of the name counts, so "DefaultLevel_3" is not taken as designed although it
    // contains "Level_".
    if (key.starts_with("Level_"))
      ++designed;
    else if (key.starts_with("DefaultLevel_"))
      ++fallback;
    else
      ++other;
  }
  output.out +=
      fmt::format("levels: {}\ndesigned: {}\ndefault: {}\nother: {}\n", keys.Value().size(), designed, fallback, other);
  return 0;
}

}  // namespace

int RunLevelWorkshop(std::span<const std::string_view> arguments, const platform::Assets& assets,
                     platform::FileSystem& files, WorkshopOutput& output) {
  std::string problem;
  auto options = ParseOptions(arguments, problem);
  if (!options) {
    output.err = fmt::format("{}\n{}", problem, Usage);
    return 2;
  }
  if (options->command == "generate") return Generate(*options, assets, files, output);
  if (options->command == "verify") return Verify(*options, assets, files, output);
  if (options->command == "stats") {
    if (!options->positional.empty()) {
      output.err = fmt::format("stats takes no arguments\n{}", Usage);
      return 2;
    }
    return Stats(assets, files, output);
  }
  output.err = fmt::format("unknown command {}\n{}", options->command, Usage);
  return 2;
}

}  // namespace data
