/*
 * Runs the level tool's commands: making the layouts, reporting figures on the shipped ones and
 * printing the plan, with conversion and the load check passed on to the data layer. Generating
 * keeps the hand-made designs, builds the rest on worker threads, then settles duplicates and
 * writes designs, level files and solutions on one thread. The figures are read back from those
 * same folders, so the file names both commands use have to agree. Text goes into the shared
 * output and the return value is the exit code: 0 for success, 1 for failed work, 2 for a wrong
 * command line.
 */
#include "Workshop.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Generator.h"
#include "LevelPlan.h"
#include "PlayBoard.h"
#include "Solution.h"
#include "Tracks.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelData.h"
#include "data/level/LevelDesign.h"
#include "data/level/LevelLibrary.h"
#include "model/Solver.h"

namespace levelgen {

namespace {

constexpr std::string_view Usage =
    "usage: vantorel-levels generate [--seed N] [--only N] [--jobs N] [--designs DIR]\n"
    "       vantorel-levels verify [--only KEY] [--levels DIR] [--jobs N]\n"
    "       vantorel-levels stats [--designs DIR]\n"
    "       vantorel-levels plan\n"
    "       vantorel-levels convert DESIGN.json --settings BUILD.json [--cool] [--out LEVEL.json]\n"
    "       vantorel-levels check [--settings BUILD.json]\n";

constexpr int LayoutCount = 405;
constexpr int DesignedLevels = 100;  // layouts that also ship as Level_N for the remote level switch
constexpr int HandMade = 10;         // layouts drawn by hand, kept as they are
constexpr uint64_t DefaultSeed = 20261229;

// The design of layout n in `folder`; none when it is missing or cannot be read.
std::optional<data::LevelDesignData> ReadDesign(platform::FileSystem& files, const std::filesystem::path& folder,
                                                int n) {
  auto loaded = data::LoadLevelDesign(files, folder, n);
  if (!loaded) return std::nullopt;
  return std::move(loaded.Value());
}

// `jobs` 0 stands for one worker per hardware thread, and an unset `designs` for the folder
// DesignFolder picks.
struct Options {
  std::string command;
  uint64_t seed = DefaultSeed;
  std::optional<int> only;
  int jobs = 0;
  std::optional<std::filesystem::path> designs;
};

// Accepts the text only if the whole of it is an unsigned number that fits: "12" passes, while
// "12x", "-1" and an empty text do not.
bool Number(std::string_view text, uint64_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Reads pairs of option and value after the command, which must be present. On failure it returns
// nothing and puts the reason in `problem`; an option given twice keeps its last value.
std::optional<Options> ParseOptions(std::span<const std::string_view> arguments, std::string& problem) {
  Options options;
  options.command = arguments[0];
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (i + 1 >= arguments.size()) {
      problem = fmt::format("{} needs a value", argument);
      return std::nullopt;
    }
    std::string_view value = arguments[++i];
    uint64_t number = 0;
    if (argument == "--designs") {
      options.designs = std::filesystem::path(value);
      continue;
    }
    if (!Number(value, number)) {
      problem = fmt::format("{} needs a whole number, not {}", argument, value);
      return std::nullopt;
    }
    if (argument == "--seed") {
      options.seed = number;
    } else if (argument == "--only" && number >= 1 && number <= uint64_t(LayoutCount)) {
      options.only = int(number);
    } else if (argument == "--jobs" && number >= 1 && number <= 256) {
      options.jobs = int(number);
    } else {
      // A number out of range ends here as well, such as --only 406.
      problem = fmt::format("unknown option or value {} {}", argument, value);
      return std::nullopt;
    }
  }
  return options;
}

// The default folder lies beside the assets' root, not under it: root `game/assets` gives
// `game/tools/levels/designs`.
std::filesystem::path DesignFolder(const Options& options, const platform::Assets& assets) {
  return options.designs.value_or(assets.Root().parent_path() / "tools" / "levels" / "designs");
}

platform::Result<data::IntegerEncryptor> ReadCodec(const platform::Assets& assets) {
  auto text = assets.Read("config/build_settings.json");
  if (!text) return platform::Error{text.Message()};
  auto settings = data::ParseBuildSettings(text.Value());
  if (!settings) return platform::Error{settings.Message()};
  return data::IntegerEncryptor(settings.Value().levelCodec);
}

// Without a services file the plan is still made, only with no layouts tagged. Layout n stands at
// index n - 1.
std::vector<LayoutPlan> ReadPlan(const platform::Assets& assets) {
  auto services = assets.Read("config/services.json");
  DifficultyTags tags = services ? ReadDifficultyTags(services.Value()) : DifficultyTags{};
  return MakeLevelPlan(tags, LayoutCount, HandMade);
}

// Writes the level files of one layout: Level_N (up to the designed levels) and DefaultLevel_N.
std::optional<std::string> WriteLevel(const data::LevelDesignData& design, const data::IntegerEncryptor& codec,
                                      const platform::Assets& assets, platform::FileSystem& files) {
  data::LevelData level = data::ConvertDesign(design, codec, false);
  std::filesystem::path folder = assets.Root() / "levels";
  // Both files get the same level: layout 100 gives two of them, layout 101 only DefaultLevel_101.
  for (bool designed : {true, false}) {
    if (designed && design.levelIndex > DesignedLevels) continue;
    std::string key = data::LevelAssetKey(design.levelIndex, designed);
    // Decoding the level under the key it will carry comes first, so one that cannot be read back
    // is not written.
    if (auto decoded = data::DecodeLevel(level, codec, key); !decoded) return decoded.Message();
    if (auto written = files.WriteFileAtomic(folder / (key + ".json"), data::LevelDataToJson(level)); !written)
      return written.Message();
  }
  return std::nullopt;
}

// A layout for which no board is found is counted and the run goes on, while a missing hand-made
// design or a file that cannot be written ends it with 1 and leaves the files written so far in
// place.
int Generate(const Options& options, const platform::Assets& assets, platform::FileSystem& files,
             data::WorkshopOutput& output) {
  auto codec = ReadCodec(assets);
  if (!codec) {
    output.err = codec.Message() + "\n";
    return 1;
  }
  std::vector<LayoutPlan> plan = ReadPlan(assets);
  std::filesystem::path designs = DesignFolder(options, assets);
  std::filesystem::path solutions = assets.Root() / "levels" / "solutions";
  for (const auto& folder : {designs, solutions})
    if (auto made = files.CreateDirectories(folder); !made) {
      output.err = made.Message() + "\n";
      return 1;
    }

  // The hand-made boards are kept and count as taken for the duplicate check.
  std::set<std::string> taken;
  // Hand-made designs are read even when --only names another layout, since their shapes must be
  // known before duplicates are judged; the option limits just the writing.
  for (int n = 1; n <= HandMade; ++n) {
    std::optional<data::LevelDesignData> design = ReadDesign(files, designs, n);
    if (!design) {
      output.err += fmt::format("layout {}: the hand-made design is missing\n", n);
      return 1;
    }
    if (auto board = BoardFromDesign(*design)) taken.insert(LayoutShapeKey(board.Value()));
    if (!options.only || options.only == n)
      if (auto fault = WriteLevel(*design, codec.Value(), assets, files)) {
        output.err += fmt::format("layout {}: {}\n", n, *fault);
        return 1;
      }
  }

  // Layouts are made side by side, each from its own seed; duplicates are then settled in layout order, so the
  // result does not depend on how many threads ran.
  std::vector<int> layouts;
  for (int n = HandMade + 1; n <= LayoutCount; ++n)
    if (!options.only || *options.only == n) layouts.push_back(n);
  // Indexed by layout number, so slot 0 stays empty. The full size is fixed up front because
  // workers write their own slots at the same time, and the vector must not reallocate meanwhile.
  std::vector<std::optional<GeneratedLayout>> made(size_t(LayoutCount + 1));
  std::atomic<size_t> next{0};
  int jobs = options.jobs > 0 ? options.jobs : int(std::max(1U, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  workers.reserve(size_t(jobs));
  for (int j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      // The atomic counter hands each index to one worker, so slow layouts do not hold up the
      // others and no lock is needed.
      for (size_t k = next++; k < layouts.size(); k = next++) {
        int n = layouts[k];
        // The taken set is passed empty here: what other threads have finished must not influence
        // a board.
        made[size_t(n)] = GenerateLayout(plan[size_t(n - 1)], options.seed, {});
      }
    });
  // All workers must be done before `made` is read.
  for (auto& worker : workers) worker.join();

  int failed = 0;
  for (int n : layouts) {
    auto& layout = made[size_t(n)];
    // Tries again with a shifted seed while the board is unreadable or its shape is taken, at most
    // 20 times: seed 1 becomes 104730, then 209459. A retry that yields nothing ends the loop at
    // once.
    for (uint64_t retry = 1; layout && retry <= 20; ++retry) {
      auto board = BoardFromDesign(layout->design);
      if (board && !taken.contains(LayoutShapeKey(board.Value()))) break;
      layout = GenerateLayout(plan[size_t(n - 1)], options.seed + retry * 104729ULL, taken);
    }
    if (!layout) {
      output.err += fmt::format("layout {}: no board passed its checks\n", n);
      ++failed;
      continue;
    }
    auto board = BoardFromDesign(layout->design);
    // Recorded in layout order, so of two equal shapes the lower number keeps its board.
    taken.insert(LayoutShapeKey(board.Value()));
    if (auto saved = data::SaveLevelDesign(files, designs, layout->design); !saved) {
      output.err += saved.Message() + "\n";
      return 1;
    }
    if (auto fault = WriteLevel(layout->design, codec.Value(), assets, files)) {
      output.err += fmt::format("layout {}: {}\n", n, *fault);
      return 1;
    }
    // Stats looks for the solution under this same Level_N name, also for layouts above
    // DesignedLevels.
    std::string solution = SolutionJson(board.Value(), layout->solution);
    if (auto written = files.WriteFileAtomic(solutions / fmt::format("Level_{}.json", n), solution); !written) {
      output.err += written.Message() + "\n";
      return 1;
    }
  }
  output.out += fmt::format("generated {} layouts, {} failed\n", layouts.size() - size_t(failed), failed);
  return failed == 0 ? 0 : 1;
}

std::string MechanicList(const std::vector<Mechanic>& mechanics) {
  std::string text = "[";
  for (size_t i = 0; i < mechanics.size(); ++i)
    text += fmt::format("{}\"{}\"", i ? ", " : "", MechanicName(mechanics[i]));
  return text + "]";
}

// Prints one JSON object per line for the level files it finds. A file only supplies its key: the
// figures come from the design and solution of that layout, so Level_5 and DefaultLevel_5 differ
// in the key alone. A level without a usable design is reported and makes the exit code 1, but
// does not stop the others.
int Stats(const Options& options, const platform::Assets& assets, platform::FileSystem& files,
          data::WorkshopOutput& output) {
  std::filesystem::path designs = DesignFolder(options, assets);
  std::filesystem::path folder = assets.Root() / "levels";
  auto names = files.List(folder);
  if (!names) {
    output.err = names.Message() + "\n";
    return 1;
  }
  struct Key {
    int layout;
    bool designed;
    std::string name;
  };
  std::vector<Key> keys;
  for (const std::string& name : names.Value()) {
    if (!name.ends_with(".json")) continue;
    std::string stem = name.substr(0, name.size() - 5);
    // A stem matches one prefix at most, since "DefaultLevel_5" does not begin with "Level_".
    // Names without a plain number after the prefix are passed over.
    for (bool designed : {true, false}) {
      std::string prefix = designed ? "Level_" : "DefaultLevel_";
      uint64_t n = 0;
      if (stem.starts_with(prefix) && Number(std::string_view(stem).substr(prefix.size()), n))
        keys.push_back({int(n), designed, stem});
    }
  }
  // Swapping `designed` between the two sides puts true first, so the Level_ files lead; within
  // each group the numbers rise, with 2 before 10.
  std::sort(keys.begin(), keys.end(),
            [](const Key& a, const Key& b) { return std::tie(b.designed, a.layout) < std::tie(a.designed, b.layout); });
  int failed = 0;
  for (const Key& key : keys) {
    std::optional<data::LevelDesignData> design = ReadDesign(files, designs, key.layout);
    if (!design) {
      output.err += fmt::format("{}: no design\n", key.name);
      ++failed;
      continue;
    }
    auto board = BoardFromDesign(*design);
    if (!board) {
      output.err += fmt::format("{}: {}\n", key.name, board.Message());
      ++failed;
      continue;
    }
    const PlayBoard& b = board.Value();
    int boxes = 0, covered = 0;
    std::set<int> colours;
    for (const PlayBox& box : b.boxes) {
      // Fixed boxes cover cells and so count towards the fill, though not as boxes or colours.
      covered += box.CellCount();
      if (box.fixed) continue;
      ++boxes;
      colours.insert(box.colour);
      if (box.innerColour >= 0) colours.insert(box.innerColour);
      if (box.secondColour >= 0) colours.insert(box.secondColour);
    }
    // The namespace matters: this builds the model that replays solutions, while the earlier call
    // built the cell board used for counts and tracks.
    auto model = levels::BoardFromDesign(*design);
    if (!model) {
      output.err += fmt::format("{}: {}\n", key.name, model.Message());
      ++failed;
      continue;
    }
    // Texts rather than numbers, so that a figure without a solution prints as JSON null. A
    // solution that does not replay keeps its move count and adds a message, without counting as a
    // failure.
    std::string moves = "null", makeRoom = "null", seconds = "null";
    auto text = assets.Read(fmt::format("levels/solutions/Level_{}.json", key.layout));
    if (text) {
      auto parsed = drive::ParseSolution(text.Value());
      if (parsed) {
        auto facts = ReplayOnModel(model.Value(), levels::FromSolution(parsed.Value()));
        moves = std::to_string(parsed.Value().moves.size());
        if (facts) {
          makeRoom = std::to_string(facts.Value().makeRoomMoves);
          seconds = fmt::format("{:.1f}", facts.Value().seconds);
        } else {
          output.err += fmt::format("{}: the solution does not replay: {}\n", key.name, facts.Message());
        }
      }
    }
    float fill = b.FreeCells() > 0 ? float(covered) / float(b.FreeCells()) : 0.0f;
    TrackFacts tracks = MeasureTracks(b);
    output.out += fmt::format(
        "{{\"key\": \"{}\", \"width\": {}, \"height\": {}, \"boxes\": {}, \"colors\": {}, \"fill\": {:.3f}, "
        "\"moves\": {}, \"make_room_moves\": {}, \"greedy_wins\": {}, \"play_time\": {}, \"solve_seconds\": {}, "
        "\"difficulty\": {}, \"mechanics\": {}, \"tracks\": {{\"gates\": {}, \"waiting\": {}, \"short\": {}, "
        "\"closest_tracks\": {:.2f}, \"closest_rim\": {:.2f}, \"clear\": {}}}}}\n",
        key.name, b.width, b.height, boxes, colours.size(), fill, moves, makeRoom,
        levels::GreedyWinsInAnyOrder(model.Value()) ? "true" : "false", b.playTime, seconds, int(b.difficulty),
        MechanicList(BoardMechanics(b)), tracks.gates, tracks.waiting, tracks.shortTracks, tracks.closestTracks,
        tracks.closestRim, TracksClear(tracks) ? "true" : "false");
  }
  return failed == 0 ? 0 : 1;
}

int Plan(const platform::Assets& assets, data::WorkshopOutput& output) {
  for (const LayoutPlan& p : ReadPlan(assets)) {
    // The closing bracket of this list is in the format string below, not added here.
    std::string shapes = "[";
    for (size_t i = 0; i < p.shapes.size(); ++i) shapes += fmt::format("{}{}", i ? ", " : "", int(p.shapes[i]));
    output.out += fmt::format(
        "{{\"layout\": {}, \"width\": {}, \"height\": {}, \"boxes\": {}, \"colors\": {}, \"fill\": {:.2f}, "
        "\"make_room_moves\": {}, \"real_puzzle\": {}, \"tension\": {:.2f}, \"difficulty\": {}, \"play_time\": {}, "
        "\"introduces\": {}, \"mechanics\": {}, \"shapes\": {}]}}\n",
        p.layout, p.width, p.height, p.boxes, p.colours, p.fill, p.makeRoomMoves, p.realPuzzle ? "true" : "false",
        p.tension, int(p.difficulty), p.playTime,
        p.introduces ? fmt::format("\"{}\"", MechanicName(*p.introduces)) : std::string("null"),
        MechanicList(p.mechanics), shapes);
  }
  return 0;
}

}  // namespace

// Checks the command before its options, so a mistyped name is reported as such. Options are
// parsed for `plan` too, though it uses none of them.
int RunLevelTool(std::span<const std::string_view> arguments, const platform::Assets& assets,
                 platform::FileSystem& files, data::WorkshopOutput& output) {
  if (arguments.empty()) {
    output.err = fmt::format("no command given\n{}", Usage);
    return 2;
  }
  std::string_view command = arguments[0];
  // The one-design conversion and the load check live in the game's data layer.
  if (command == "convert" || command == "check") {
    // Forwarded before ParseOptions, which would refuse options such as --cool that take no value.
    // The names change on the way: `convert` is the data layer's "generate" and `check` its
    // "verify". The copy is needed because the arguments are read-only.
    std::vector<std::string_view> forwarded(arguments.begin(), arguments.end());
    forwarded[0] = command == "convert" ? "generate" : "verify";
    return data::RunLevelWorkshop(forwarded, assets, files, output);
  }
  if (command != "generate" && command != "stats" && command != "plan") {
    output.err = fmt::format("unknown command {}\n{}", command, Usage);
    return 2;
  }
  std::string problem;
  auto options = ParseOptions(arguments, problem);
  if (!options) {
    output.err = fmt::format("{}\n{}", problem, Usage);
    return 2;
  }
  if (command == "generate") return Generate(*options, assets, files, output);
  if (command == "stats") return Stats(*options, assets, files, output);
  return Plan(assets, output);
}

}  // namespace levelgen
