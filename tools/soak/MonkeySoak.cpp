// The monkey on many seeds: each seed picks where a player starts (level, date, time zone, the local services'
// answers, a failing disk), plays the driver's monkey in rounds on one data folder with a kill or a quit between
// them, and checks after every restart that the records read back and the level saved before is still there.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "DriverLink.h"
#include "Soak.h"
#include "platform/Clock.h"

namespace soak {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Dates a player meets that are edges of the calendar or of the timed events: months' ends (a leap day among
// them), the New Year, a weekend's start and end, the Halloween sale's first and last days.
constexpr std::array<const char*, 12> EdgeDates{
    "2026-01-31T23:50:00Z", "2026-02-28T23:45:00Z", "2028-02-29T23:50:00Z", "2026-04-30T23:55:00Z",
    "2026-12-31T23:50:00Z", "2027-12-31T23:58:00Z", "2026-03-06T23:50:00Z", "2026-03-08T23:50:00Z",
    "2026-10-07T23:50:00Z", "2026-10-31T23:50:00Z", "2026-06-30T22:30:00Z", "2026-03-04T12:00:00Z",
};
// UTC, one zone east and one west of it, both with their summer time.
constexpr std::array<const char*, 3> Zones{"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"};
// Levels where something starts: the first, boosters and events unlocking, the designed levels' end, the loop.
constexpr std::array<int, 14> EdgeLevels{1, 2, 8, 12, 13, 16, 20, 21, 99, 100, 101, 290, 404, 405};
constexpr int LastLevel = 405;
constexpr std::array<const char*, 3> Fetches{"ok", "fail", "never"};
constexpr std::array<const char*, 3> StoreOutcomes{"approve", "cancel", "unavailable"};
constexpr std::array<const char*, 5> AdOutcomes{"watch", "skip", "display_failure", "no fill", "offline"};

enum class RoundEnd { Kill, PauseThenKill, Quit };
constexpr std::array<const char*, 3> RoundEndNames{"kill", "pause+kill", "quit"};

// Where one seed's player starts and how its rounds end, all drawn from the seed.
struct Start {
  int level = 1;
  std::string clock;
  std::string zone;
  std::string fetch, store, ads;
  double failWrites = 0;
  std::vector<int> rounds;  // actions per round
  std::vector<RoundEnd> ends;
  std::vector<double> gaps;  // hours the clock moves on between a round's end and the next start

  std::string Services() const {
    json services = json::object();
    services["backend"]["fetch"] = fetch;
    if (store == "unavailable")
      services["store"]["available"] = false;
    else
      services["store"]["outcome"] = store;
    services["ads"]["ad_seconds"] = 1;
    if (ads == "no fill")
      services["ads"]["fill"] = false;
    else if (ads == "offline")
      services["app"]["online"] = false;
    else
      services["ads"]["outcome"] = ads;
    if (failWrites > 0) services["disk"]["fail_writes"] = failWrites;
    return services.dump();
  }

  std::string Describe() const {
    std::string ends;
    for (RoundEnd end : this->ends) ends += fmt::format("{}{}", ends.empty() ? "" : ",", RoundEndNames[size_t(end)]);
    return fmt::format("level {}, {} {}, fetch {}, store {}, ads {}, disk {:.0f}% failing, {} rounds ({})", level,
                       clock, zone.substr(0, zone.find_first_of("-0123456789")), fetch, store, ads, failWrites * 100,
                       rounds.size(), ends);
  }
};

Start PickStart(uint64_t seed, int actions) {
  std::mt19937_64 random(seed * 0x2545F4914F6CDD1DULL + 17);
  auto pick = [&](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  Start start;
  start.level = pick(2) == 0 ? EdgeLevels[pick(EdgeLevels.size())] : int(1 + pick(LastLevel));
  if (pick(3) != 0) {
    start.clock = EdgeDates[pick(EdgeDates.size())];
  } else {
    // Any moment of three years.
    int day = int(pick(size_t{365} * 3));
    auto date = std::chrono::sys_days(std::chrono::year(2026) / 1 / 1) + std::chrono::days(day);
    std::chrono::year_month_day ymd(date);
    start.clock = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:00Z", int(ymd.year()), unsigned(ymd.month()),
                              unsigned(ymd.day()), pick(24), pick(60));
  }
  start.zone = Zones[pick(Zones.size())];
  start.fetch = Fetches[pick(Fetches.size())];
  start.store = StoreOutcomes[pick(StoreOutcomes.size())];
  start.ads = AdOutcomes[pick(AdOutcomes.size())];
  if (pick(2) == 0) start.failWrites = std::array{0.05, 0.2, 0.5, 0.9}[pick(4)];
  // Four to seven rounds of uneven length that add up to the actions.
  size_t count = 4 + pick(4);
  std::vector<double> weights(count);
  for (double& weight : weights) weight = uniform(0.3, 1);
  double total = 0;
  for (double weight : weights) total += weight;
  int left = actions;
  for (size_t i = 0; i < count; ++i) {
    int round = i + 1 == count ? left : std::max(1, int(actions * weights[i] / total));
    round = std::min(round, left);
    start.rounds.push_back(round);
    left -= round;
    start.ends.push_back(RoundEnd(pick(3)));
    start.gaps.push_back(std::array{0.0, 0.1, 2.0, 30.0, -1.0}[pick(5)]);
  }
  std::erase(start.rounds, 0);
  start.ends.resize(start.rounds.size());
  start.gaps.resize(start.rounds.size());
  return start;
}

struct Outcome {
  bool found = false;
  std::string line;
};

class SeedRun {
 public:
  SeedRun(const MonkeyOptions& options, uint64_t seed)
      : _options(options),
        _seed(seed),
        _start(PickStart(seed, options.actions)),
        _work(options.work / fmt::format("seed-{}", seed)) {}

  Outcome Run() {
    auto began = std::chrono::steady_clock::now();
    std::string result = Play();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Outcome outcome;
    outcome.found = !result.empty();
    outcome.line = fmt::format("seed {}: {}; {} actions in {:.0f} s: {}", _seed, _start.Describe(), _done, seconds,
                               outcome.found ? "FINDING " + result : "ok");
    std::error_code error;
    if (!outcome.found) fs::remove_all(_work, error);
    return outcome;
  }

 private:
  // An empty text when every round kept every invariant; otherwise the finding.
  std::string Play() {
    fs::path data = _work / "data";
    std::error_code error;
    fs::remove_all(_work, error);
    fs::create_directories(data, error);
    if (error) return fmt::format("cannot make {}: {}", data.string(), error.message());
    std::ofstream(data / "services.json") << _start.Services();
    auto clock = platform::DateTime::ParseIso8601(_start.clock);
    if (!clock) return "a bad start date " + _start.clock;
    platform::DateTime now = clock.Value();
    std::optional<int> saved;
    for (size_t round = 0; round < _start.rounds.size(); ++round) {
      std::vector<std::string> arguments{"--data-dir",    data.string(), "--clock",
                                         now.ToIso8601(), "--seed",      std::to_string(_seed * 100 + round)};
      if (round == 0) arguments.insert(arguments.end(), {"--level", std::to_string(_start.level)});
      KeepRoundStart(data, arguments, _start.rounds[round]);
      auto process =
          DriverProcess::Start(_options.drive, arguments, _work / "driver-errors.log", {"TZ=" + _start.zone});
      if (!process) return process.Message();
      DriverLink link(*process.Value(), std::nullopt);
      try {
        auto found = [&](const std::string& what) {
          return fmt::format("round {}, action {}: {}", round + 1, _done, what);
        };
        json ready = link.Run("until ready 60");
        if (!ready["ok"].get<bool>()) return found("the game did not become ready: " + ready.dump().substr(0, 300));
        json records = link.Run("records");
        for (const auto& reason : records["unreadable"])
          return found("after the restart a record does not read back: " + reason.get<std::string>());
        for (const auto& name : records["set_aside"])
          return found("after the restart the load set aside " + name.get<std::string>() + " as damaged");
        if (saved && (!records["level"].is_number() || records["level"].get<int>() < *saved))
          return found(fmt::format("after the restart the saved level is {}, below level {} saved before",
                                   records["level"].dump(), *saved));
        json state = link.Run("state");
        if (!link.faults.empty()) return found("a fault at the start: " + link.faults.front());
        if (saved && state["level"].is_number() && state["level"].get<int>() < *saved)
          return found(
              fmt::format("the game starts at level {}, below level {} saved before", state["level"].dump(), *saved));
        json monkey = link.Run(fmt::format("monkey {}", _start.rounds[round]));
        if (!monkey["ok"].get<bool>()) {
          int at = monkey["action"].is_number() ? monkey["action"].get<int>() : 0;
          _done += at;
          return fmt::format("round {} (seed {}, {} actions in), action {}: {}; last actions {}", round + 1,
                             _seed * 100 + round, at, _done, monkey["error"].get<std::string>(),
                             monkey["recent"].dump());
        }
        _done += _start.rounds[round];
        now = now + platform::Seconds(monkey["seconds"].get<double>() + _start.gaps[round] * 3600);
        // What the disk holds now is what the next start must find.
        link.Run("wait 1");
        records = link.Run("records");
        if (records["level"].is_number()) saved = std::max(saved.value_or(0), records["level"].get<int>());
        switch (_start.ends[round]) {
          case RoundEnd::Kill:
            link.Run("kill");
            break;
          case RoundEnd::PauseThenKill:
            link.Run("pause");
            link.Run("wait 0.5");
            link.Run("kill");
            break;
          case RoundEnd::Quit:
            link.Run("quit");
            break;
        }
        // Under the sanitizers an orderly end also reports what leaked, in the exit code.
        if (int code = process.Value()->Finish(); code != 0)
          return fmt::format("round {}, action {}: the driver ended with exit code {} (its errors: {})", round + 1,
                             _done, code, (_work / "driver-errors.log").string());
      } catch (const NoAnswer&) {
        return fmt::format("round {}, action {}: the driver stopped answering during \"{}\"", round + 1, _done,
                           link.Last());
      }
    }
    return {};
  }

  // The data folder as the round finds it, and how to play the round again by hand, kept with a finding: a round
  // replays alike from them (the driver's monkey is drawn from its seed).
  void KeepRoundStart(const fs::path& data, const std::vector<std::string>& arguments, int actions) {
    fs::path kept = _work / "round-start";
    std::error_code error;
    fs::remove_all(kept, error);
    fs::create_directories(kept, error);
    fs::copy(data, kept / "data", fs::copy_options::recursive, error);
    std::string command = "TZ='" + _start.zone + "' vantorel-drive";
    for (const std::string& argument : arguments)
      command += " " + (argument == data.string() ? (kept / "data").string() : argument);
    std::ofstream(kept / "replay.txt") << "# copy data/ first: the game writes to it\n"
                                       << "echo 'until ready 60\nmonkey " << actions << "' | " << command << "\n";
  }

  const MonkeyOptions& _options;
  uint64_t _seed;
  Start _start;
  fs::path _work;
  int _done = 0;  // actions played so far
};

}  // namespace

int RunMonkey(const MonkeyOptions& options) {
  std::error_code error;
  fs::create_directories(options.work, error);
  std::atomic<uint64_t> next = options.first;
  std::mutex printing;
  std::vector<std::string> findings;
  std::vector<double> times;
  auto began = std::chrono::steady_clock::now();
  auto worker = [&] {
    for (uint64_t seed = next++; seed < options.first + uint64_t(options.count); seed = next++) {
      auto started = std::chrono::steady_clock::now();
      Outcome outcome = SeedRun(options, seed).Run();
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      std::lock_guard lock(printing);
      std::printf("%s\n", outcome.line.c_str());
      std::fflush(stdout);
      times.push_back(seconds);
      if (outcome.found) findings.push_back(outcome.line);
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(1, options.jobs); ++i) workers.emplace_back(worker);
  for (std::thread& thread : workers) thread.join();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  double total = 0;
  for (double seconds : times) total += seconds;
  std::printf(
      "%zu seeds from %llu of %d actions each in %.0f s with %d at a time (%.0f s a seed on average); %zu "
      "findings\n",
      times.size(), static_cast<unsigned long long>(options.first), options.actions, wall, options.jobs,
      times.empty() ? 0 : total / double(times.size()), findings.size());
  for (const std::string& finding : findings) std::printf("  %s\n", finding.c_str());
  return findings.empty() ? 0 : 1;
}

}  // namespace soak
