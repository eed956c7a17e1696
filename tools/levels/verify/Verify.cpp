/*
 * Plays a folder of level files in parallel worker processes and reports which ones fail.
 * RunVerify lists the keys and starts a Pool, which runs this same program again with --worker;
 * RunWorker then reads keys from standard input and writes marked JSON answers to standard output.
 * The pool hands a worker its next key only after the answer to the last one, so a crash or a hang
 * costs just the level being played. Closing a worker's input is what ends it. Outcomes are kept
 * by key and printed in level order, whatever order they arrive in.
 */
#include "Verify.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LevelPlay.h"
#include "platform/Assets.h"

// POSIX leaves this declaration to the program; it is passed on so that workers get the parent's
// environment.
extern char** environ;

namespace levels {

namespace {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

constexpr std::string_view Usage = "usage: vantorel-levels verify [--only KEY] [--levels DIR] [--jobs N]\n";
// A worker's answer line starts with this, so that anything else the game might print is passed over.
constexpr std::string_view ResultMark = "verify-result ";
// Wall-clock seconds after which a level's worker is taken to hang and is stopped.
constexpr double HangSeconds = 180;

struct Options {
  std::optional<std::string> only;
  // Absolute once parsed; when unset, the assets' own levels folder is used.
  std::optional<std::filesystem::path> levels;
  int jobs = 0;  // 0: one per core
  bool worker = false;
};

// Gives nothing and fills `error` on the first bad argument. When an option is repeated, the last
// value holds.
std::optional<Options> ParseOptions(std::span<const std::string_view> arguments, std::string& error) {
  Options options;
  for (size_t i = 1; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    if (name == "--worker") {
      options.worker = true;
      continue;
    }
    if (name != "--only" && name != "--levels" && name != "--jobs") {
      error = fmt::format("verify: unknown argument '{}'\n{}", name, Usage);
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      error = fmt::format("verify: {} needs a value\n{}", name, Usage);
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like: in "--only --jobs", "--jobs"
    // is the key and is rejected as one.
    std::string_view value = arguments[++i];
    if (name == "--only") {
      if (!ParseLevelKey(value)) {
        error = fmt::format("verify: '{}' is not a level key such as Level_12 or DefaultLevel_12\n", value);
        return std::nullopt;
      }
      options.only = std::string(value);
    } else if (name == "--levels") {
      options.levels = std::filesystem::absolute(std::filesystem::path(value));
    } else {
      // The whole text must be a number, so "4x" fails. Zero is refused because it stands for "not
      // given" in Options.
      auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), options.jobs);
      if (failed != std::errc() || end != value.data() + value.size() || options.jobs < 1) {
        error = fmt::format("verify: --jobs '{}' is not a number of workers (1 or more)\n", value);
        return std::nullopt;
      }
    }
  }
  return options;
}

// The level keys of a folder's files, by level number, the default file before the designed one.
std::vector<std::string> LevelKeysIn(const std::filesystem::path& folder) {
  std::vector<std::pair<LevelKey, std::string>> found;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string key = entry.path().stem().string();
    if (auto level = ParseLevelKey(key)) found.emplace_back(*level, key);
  }
  // Compares numbers, not text: Level_2, DefaultLevel_10, Level_10. No two files share both number
  // and kind, so the order is fully determined.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first.number != b.first.number ? a.first.number < b.first.number : a.first.designed < b.first.designed;
  });
  std::vector<std::string> keys;
  keys.reserve(found.size());
  for (auto& [level, key] : found) keys.push_back(std::move(key));
  return keys;
}

// The worker: a key a line on standard input, an answer line for each on standard output, one game at a time.
int RunWorker(const Options& options) {
  app::ArtCache art;
  // The process id keeps parallel workers apart; each level empties this folder, which would wreck
  // another worker's game if they shared it.
  PlaySetup setup{.dataFolder = std::filesystem::temp_directory_path() / fmt::format("vantorel-verify-{}", getpid()),
                  .levelsFolder = options.levels,
                  .art = &art};
  std::string key;
  // Ends when the pool closes its end of the pipe.
  while (std::getline(std::cin, key)) {
    if (key.empty()) continue;
    PlayOutcome outcome = PlayLevel(key, setup);
    json answer{{"key", key}, {"passed", outcome.passed}, {"why", outcome.why}, {"seconds", outcome.seconds}};
    // The flush is essential: the pool sends no further key until it has this line, so an answer
    // left in the buffer would have both sides waiting. The JSON escapes line breaks in the
    // reason, which keeps the answer on one line.
    std::cout << ResultMark << answer.dump() << '\n' << std::flush;
  }
  std::error_code error;
  std::filesystem::remove_all(setup.dataFolder, error);
  return 0;
}

// Holds the process and the pool's two pipe ends. Nothing is released on destruction: Feed and End
// close the ends, and End reaps the process.
struct Worker {
  pid_t pid = -1;
  int input = -1;   // the worker's standard input: keys
  int output = -1;  // its standard output: answers
  // Output received but not yet ended by a line break.
  std::string buffer;
  std::optional<std::string> key;  // the level it plays now
  // When the current key was handed over; meaningful only while `key` is set.
  SteadyClock::time_point since;
};

struct Outcome {
  bool passed = false;
  std::string why;
  double seconds = 0;
};

// A key leaves the queue once: it either goes to a worker, whose answer or death gives its
// outcome, or fails because no worker could be started. SIGPIPE must be ignored before Run, as a
// write to a dead worker would otherwise end the whole process.
class Pool {
 public:
  Pool(std::vector<std::string> arguments, std::deque<std::string> keys)
      : _arguments(std::move(arguments)), _queue(std::move(keys)) {}

  // Plays every key on `jobs` workers; a worker that dies fails its level, and another takes its place.
  std::map<std::string, Outcome> Run(int jobs) {
    for (int i = 0; i < jobs && !_queue.empty(); ++i) Start();
    while (!_workers.empty()) {
      std::vector<pollfd> polls;
      polls.reserve(_workers.size());
      // Entry i here belongs to worker i. The timeout of one second lets the hang check below run
      // even when no worker writes anything.
      for (const Worker& worker : _workers) polls.push_back({worker.output, POLLIN, 0});
      ::poll(polls.data(), polls.size(), 1000);
      // Goes backwards because End erases entry i and may append a new worker. Of workers 0, 1 and
      // 2, ending 1 leaves 0, 2 and the new one, and index 0 still matches its poll entry.
      for (size_t i = _workers.size(); i-- > 0;) {
        Worker& worker = _workers[i];
        bool hangs =
            worker.key && std::chrono::duration<double>(SteadyClock::now() - worker.since).count() > HangSeconds;
        if (hangs) ::kill(worker.pid, SIGKILL);
        // A read from a worker with nothing to say would block the loop for all the others.
        if (!hangs && !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char chunk[4096];
        // A killed worker is treated as if its output had ended. Otherwise a chunk may hold part
        // of a line or several lines, which the buffer sorts out.
        ssize_t got = hangs ? 0 : ::read(worker.output, chunk, sizeof chunk);
        if (got > 0) {
          worker.buffer.append(chunk, size_t(got));
          TakeAnswers(worker);
          continue;
        }
        End(i, hangs ? fmt::format("it did not end within {:.0f} s", HangSeconds) : std::string());
      }
    }
    return std::move(_outcomes);
  }

 private:
  void Start() {
    // Close-on-exec keeps these ends out of other workers. If a later worker inherited an earlier
    // one's input end, closing it here would not give that worker its end of input. The copies
    // made by dup2 do not carry the flag, so they survive the exec.
    int toWorker[2], fromWorker[2];
    if (::pipe2(toWorker, O_CLOEXEC) != 0 || ::pipe2(fromWorker, O_CLOEXEC) != 0) {
      FailNext("no pipe to a worker");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toWorker[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromWorker[1], STDOUT_FILENO);
    // The pointers lead into `_arguments`, which stays unchanged while the pool runs; the list
    // must end with a null.
    std::vector<char*> argv;
    argv.reserve(_arguments.size() + 1);
    for (std::string& argument : _arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Gives the error number as its result instead of setting errno, and takes argv[0] as a path
    // without searching PATH.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The worker has its own copies of its two ends. The parent must close its copies below, or it
    // would never see the output end when the worker dies.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toWorker[0]);
    ::close(fromWorker[1]);
    if (spawned != 0) {
      ::close(toWorker[1]);
      ::close(fromWorker[0]);
      FailNext(fmt::format("no worker started: {}", std::strerror(spawned)));
      return;
    }
    Worker worker;
    worker.pid = pid;
    worker.input = toWorker[1];
    worker.output = fromWorker[0];
    _workers.push_back(std::move(worker));
    Feed(_workers.back());
  }

  // Gives the worker its next key, or closes its input when none is left, which ends it.
  void Feed(Worker& worker) {
    worker.key.reset();
    if (_queue.empty()) {
      if (worker.input >= 0) ::close(worker.input);
      worker.input = -1;
      return;
    }
    // A worker that has died cannot take it; the key is then failed with the reason when its end is seen, so a
    // worker that keeps dying still uses up the queue.
    std::string line = _queue.front() + "\n";
    static_cast<void>(::write(worker.input, line.data(), line.size()));
    worker.key = _queue.front();
    // The hang limit runs for each level anew; for a worker's first level it includes the start of
    // the process.
    worker.since = SteadyClock::now();
    _queue.pop_front();
  }

  void TakeAnswers(Worker& worker) {
    for (size_t end; (end = worker.buffer.find('\n')) != std::string::npos;) {
      std::string line = worker.buffer.substr(0, end);
      worker.buffer.erase(0, end + 1);
      if (!line.starts_with(ResultMark)) continue;
      json answer = json::parse(line.substr(ResultMark.size()), nullptr, false);
      // Only an answer for the key in hand counts. Feed has already moved on to another key by the
      // time a repeated answer would be read.
      if (answer.is_discarded() || !worker.key || answer.value("key", "") != *worker.key) continue;
      _outcomes[*worker.key] = {answer.value("passed", false), answer.value("why", ""), answer.value("seconds", 0.0)};
      Feed(worker);
    }
  }

  // The worker's output has ended: it is reaped, its level (if any) fails, and a new worker goes on with the rest.
  void End(size_t index, std::string reason) {
    // Moved out first, since the erase destroys the entry and Start may reallocate the list.
    Worker worker = std::move(_workers[index]);
    _workers.erase(_workers.begin() + std::ptrdiff_t(index));
    if (worker.input >= 0) ::close(worker.input);
    ::close(worker.output);
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
    // A worker without a key had its input closed and finished normally: nothing fails, and the
    // queue is empty, so no successor is needed.
    if (worker.key) {
      // A reason passed in, such as the hang, goes before the status, which would only show the
      // signal used to stop it.
      if (reason.empty())
        reason = WIFSIGNALED(status)
                     ? fmt::format("the game died of signal {} ({})", WTERMSIG(status), strsignal(WTERMSIG(status)))
                     : fmt::format("the game ended with status {}", WEXITSTATUS(status));
      _outcomes[*worker.key] = {false, reason,
                                std::chrono::duration<double>(SteadyClock::now() - worker.since).count()};
      if (!_queue.empty()) Start();
    }
  }

  // Uses up the key the worker would have been given, with zero seconds as it was never played.
  void FailNext(const std::string& why) {
    if (_queue.empty()) return;
    _outcomes[_queue.front()] = {false, why, 0};
    _queue.pop_front();
  }

  std::vector<std::string> _arguments;
  // Keys not yet handed out, next one first.
  std::deque<std::string> _queue;
  std::vector<Worker> _workers;
  std::map<std::string, Outcome> _outcomes;
};

}  // namespace

// Returns 0 when no level failed, 1 when one did or the run could not start, and 2 for bad
// arguments.
int RunVerify(std::span<const std::string_view> arguments, const platform::Assets& assets) {
  std::string error;
  auto options = ParseOptions(arguments, error);
  if (!options) {
    std::fputs(error.c_str(), stderr);
    return 2;
  }
  // Taken before anything is listed or printed, so that a worker starts no pool of its own.
  if (options->worker) return RunWorker(*options);

  std::filesystem::path folder = options->levels.value_or(assets.Root() / "levels");
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "verify: the levels folder %s is missing\n", folder.string().c_str());
    return 1;
  }
  std::vector<std::string> keys = LevelKeysIn(folder);
  if (options->only) {
    if (std::find(keys.begin(), keys.end(), *options->only) == keys.end()) {
      std::printf("%s: no level file %s.json in %s\n0 passed, 1 failed\n", options->only->c_str(),
                  options->only->c_str(), folder.string().c_str());
      return 1;
    }
    keys = {*options->only};
  }
  auto executable = platform::ExecutablePath();
  if (!executable) {
    std::fprintf(stderr, "verify: %s\n", executable.Message().c_str());
    return 1;
  }
  // Only the folder is passed on: --only and --jobs are settled here, and keys reach the worker
  // through its input.
  std::vector<std::string> workerArguments{executable.Value().string(), "verify", "--worker"};
  if (options->levels) {
    workerArguments.push_back("--levels");
    workerArguments.push_back(options->levels->string());
  }
  // The core count may be reported as 0 when unknown, hence the minimum of one. The next line
  // drops surplus workers: 8 cores and 3 levels give 3.
  int jobs = options->jobs > 0 ? options->jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::min(jobs, int(keys.size()));

  ::signal(SIGPIPE, SIG_IGN);  // a worker that dies while it is handed a key must not end the run
  auto started = SteadyClock::now();
  Pool pool(workerArguments, std::deque<std::string>(keys.begin(), keys.end()));
  std::map<std::string, Outcome> outcomes = pool.Run(jobs);
  double elapsed = std::chrono::duration<double>(SteadyClock::now() - started).count();

  int passed = 0, failed = 0;
  double played = 0;
  for (const std::string& key : keys) {
    auto found = outcomes.find(key);
    // A key without an outcome counts as failed, so the two totals add up to the number of keys.
    Outcome outcome = found != outcomes.end() ? found->second : Outcome{false, "it was never played", 0};
    played += outcome.seconds;
    if (outcome.passed) {
      ++passed;
      continue;
    }
    ++failed;
    std::printf("%s: %s\n", key.c_str(), outcome.why.c_str());
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // Flushed so that the results come before the timing line when both streams go to the same
  // place. The average there is time inside workers, not elapsed time: 8 levels adding up to 76 s
  // give 9.50 s a level, however many ran at once.
  std::fflush(stdout);
  if (!keys.empty())
    std::fprintf(stderr, "verify: %zu levels in %.1f s on %d workers; %.2f s a level in a worker\n", keys.size(),
                 elapsed, jobs, played / double(keys.size()));
  return failed == 0 ? 0 : 1;
}

}  // namespace levels
