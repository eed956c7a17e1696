// Runs of the game on one data folder, each ended by a real SIGKILL at a random moment, and the checks that the
// next run makes of what the killed one left on the disk.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "DriverLink.h"
#include "Soak.h"

namespace soak {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The interstitials after wins play their second of test ad by themselves; no win streak takes a box off the
// board at a level's start, which a layout's stored solution does not expect.
constexpr const char* Services =
    R"({"backend": {"remote_config": {"win_streak_unlock_lv": 0}}, "ads": {"outcome": "watch", "ad_seconds": 1}})";
// Share of the actions that are a burst of the monkey rather than the next level played by its solution.
constexpr double MonkeyShare = 0.25;

class KillSoak {
 public:
  explicit KillSoak(const KillOptions& options) : _options(options), _random(options.seed) {}

  int Run() {
    std::error_code error;
    fs::remove_all(_options.work, error);
    fs::create_directories(_data, error);
    if (error) {
      std::printf("cannot make %s: %s\n", _data.c_str(), error.message().c_str());
      return 1;
    }
    std::ofstream(_data / "services.json") << Services;
    auto started = std::chrono::steady_clock::now();
    for (int run = 0; run <= _options.kills; ++run) {
      if (!OneRun(run)) break;
      if (run > 0 && (run % 10 == 0 || run == _options.kills))
        std::printf("%d kills: highest saved level %d, %d wins, %zu findings\n", run, _highestSaved, _wins,
                    _findings.size());
      std::fflush(stdout);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string during;
    for (const auto& [command, count] : _killedDuring) during += fmt::format(" {} {},", command, count);
    if (!during.empty()) during.pop_back();
    std::printf(
        "%d kills in %.0f s (%d during start-up, before the checks; %d between a record's temporary file and its "
        "rename); killed during:%s\n",
        _kills, seconds, _startUpKills, _tornWrites, during.c_str());
    std::printf("levels won: %d; highest level seen saved: %d; the saved level at the end: %d\n", _wins, _highestSaved,
                _finalLevel);
    std::printf("%s\n", _findings.empty() ? "no finding: every record read back and no saved level was lost"
                                          : fmt::format("{} findings", _findings.size()).c_str());
    return _findings.empty() ? 0 : 1;
  }

 private:
  // One start of the game on the data folder: checks, then play until the kill (or, for the last run, an orderly
  // quit). False when the soak cannot go on.
  bool OneRun(int run) {
    const bool last = run == _options.kills;
    std::vector<std::string> arguments{"--data-dir", _data.string(), "--seed",
                                       std::to_string(_options.seed * 1000 + run)};
    // The first run makes the new save at the chosen level and is only killed once that is on the disk.
    const bool setUp = run == 0 && _options.startLevel > 1;
    if (setUp) arguments.insert(arguments.end(), {"--level", std::to_string(_options.startLevel)});
    auto process = DriverProcess::Start(_options.drive, arguments, _options.work / "driver-errors.log");
    if (!process) {
      Finding(run, process.Message());
      return false;
    }
    auto deadline = [&]() -> std::optional<SteadyTime> {
      if (last) return std::nullopt;
      return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(Uniform(0, _options.longestRound)));
    };
    DriverLink link(*process.Value(), setUp ? std::nullopt : deadline());
    bool checked = false;
    try {
      if (setUp) {
        link.Run("until ready 60");
        for (int tries = 0; tries < 20 && _highestSaved < _options.startLevel; ++tries) {
          link.Run("wait 0.5");
          Saved(link);
        }
        if (_highestSaved < _options.startLevel)
          Finding(run, fmt::format("the new save at level {} did not reach the disk", _options.startLevel));
        link.SetDeadline(deadline());
      }
      json ready = link.Run("until ready 60");
      if (!ready["ok"].get<bool>()) Finding(run, "the game did not become ready: " + ready.dump().substr(0, 300));
      Check(run, link);
      checked = true;
      if (last) {
        json saved = link.Run("records");
        _finalLevel = saved["level"].is_number() ? saved["level"].get<int>() : 0;
        link.Run("quit");
        int code = process.Value()->Finish();
        if (code != 0) Finding(run, fmt::format("the last run ended with exit code {}", code));
        return true;
      }
      Play(run, link);
    } catch (const NoAnswer&) {
      if (!process.Value()->Kill()) Finding(run, fmt::format("the driver ended by itself during \"{}\"", link.Last()));
      ++_kills;
      if (!checked) ++_startUpKills;
      std::string command = link.Last().substr(0, link.Last().find(' '));
      ++_killedDuring[command];
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(_data / "Save", error))
        if (entry.path().extension() == ".tmp") {
          ++_tornWrites;
          break;
        }
    }
    return true;
  }

  // What the killed run left: every record reads back, nothing was set aside as damaged, the saved level is not
  // below the highest seen saved, and no level plays another layout than it did before.
  void Check(int run, DriverLink& link) {
    json records = link.Run("records");
    for (const auto& reason : records["unreadable"])
      Finding(run, "a record does not read back: " + reason.get<std::string>());
    for (const auto& name : records["set_aside"])
      if (_setAside.insert(name.get<std::string>()).second)
        Finding(run, "the load set aside " + name.get<std::string>() + " as damaged");
    if (!records["level"].is_number())
      Finding(run, "the basic record is missing or unreadable");
    else if (records["level"].get<int>() < _highestSaved)
      Finding(run, fmt::format("the saved level is {}, below level {} that was saved before the kill",
                               records["level"].get<int>(), _highestSaved));
    if (records["level"].is_number()) _highestSaved = std::max(_highestSaved, records["level"].get<int>());
    json state = link.Run("state");
    if (state["level"].is_number() && state["level"].get<int>() < _highestSaved)
      Finding(run, fmt::format("the game starts at level {}, below level {} that was saved before the kill",
                               state["level"].get<int>(), _highestSaved));
    Faults(run, link);
  }

  void Play(int run, DriverLink& link) {
    for (;;) {
      if (Uniform(0, 1) < MonkeyShare) {
        json monkey = link.Run("monkey 30");
        if (!monkey["ok"].get<bool>()) Finding(run, "the monkey: " + monkey.dump().substr(0, 600));
        Saved(link);
        continue;
      }
      std::optional<std::string> entered = levels::EnterLevel(link.Commands(), link.faults);
      Faults(run, link);
      if (entered) {
        // Most often no lives are left after the monkey's losses: they come back with time.
        link.Run("skip 7200");
        link.Run("wait 1");
        continue;
      }
      json state = link.Run("state");
      if (state["level"].is_number() && state["layout"].is_number()) {
        int level = state["level"], layout = state["layout"];
        auto [known, added] = _layouts.emplace(level, layout);
        if (!added && known->second != layout)
          Finding(run, fmt::format("level {} plays layout {}; before a kill it played layout {}", level, layout,
                                   known->second));
      }
      json solved = link.Run("solve");
      Faults(run, link);
      if (solved["result"] != "Won") {
        link.Run("monkey 20");
        continue;
      }
      ++_wins;
      link.LeaveWonLevel(state["level"].is_number() ? state["level"].get<int>() : 0);
      Saved(link);
    }
  }

  // The level the records on the disk hold now is known to be saved.
  void Saved(DriverLink& link) {
    json records = link.Run("records");
    if (records["level"].is_number()) _highestSaved = std::max(_highestSaved, records["level"].get<int>());
  }

  void Faults(int run, DriverLink& link) {
    for (const std::string& fault : link.faults) Finding(run, "a fault: " + fault);
    link.faults.clear();
  }

  void Finding(int run, const std::string& what) {
    std::string line = fmt::format("run {} (after kill {}): {}", run, _kills, what);
    std::printf("FINDING %s\n", line.c_str());
    _findings.push_back(std::move(line));
  }

  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

  const KillOptions& _options;
  fs::path _data = _options.work / "data";
  std::mt19937_64 _random;
  int _kills = 0, _startUpKills = 0, _tornWrites = 0, _wins = 0, _highestSaved = 0, _finalLevel = 0;
  std::map<std::string, int> _killedDuring;
  std::map<int, int> _layouts;
  std::set<std::string> _setAside;
  std::vector<std::string> _findings;
};

}  // namespace

int RunKills(const KillOptions& options) { return KillSoak(options).Run(); }

}  // namespace soak
