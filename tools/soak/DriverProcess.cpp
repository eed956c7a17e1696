/*
 * Starts a program with its standard input and output on two pipes and trades one command line for
 * one answer line at a time. Start forks and hands the parent's pipe ends to the object, Ask
 * writes and then reads through a buffer that outlives the call, and Kill or Finish reaps the
 * child. The reaped flag they share keeps the destructor from signalling a process id that the
 * system may have given to another process.
 */
#include "DriverProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace soak {

platform::Result<std::unique_ptr<DriverProcess>> DriverProcess::Start(const std::filesystem::path& program,
                                                                      const std::vector<std::string>& arguments,
                                                                      const std::filesystem::path& errors,
                                                                      const std::vector<std::string>& environment) {
  // Close-on-exec keeps these ends out of drivers started by other threads; a stray copy of the
  // write end would keep this driver from seeing its input end.
  int down[2], up[2];
  if (::pipe2(down, O_CLOEXEC) != 0)
    return platform::Error{fmt::format("cannot make a pipe: {}", std::strerror(errno))};
  if (::pipe2(up, O_CLOEXEC) != 0) {
    ::close(down[0]);
    ::close(down[1]);
    return platform::Error{fmt::format("cannot make a pipe: {}", std::strerror(errno))};
  }
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // The environment is made before the fork: the child may only make async-signal-safe calls.
  std::vector<std::string> variables = environment;
  // Given TZ=UTC0, an inherited TZ entry is dropped, while TZDIR stays because the whole name up
  // to the equals sign must match.
  for (char** entry = environ; *entry; ++entry) {
    std::string_view name(*entry, std::strcspn(*entry, "="));
    bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& given) {
      return given.size() > name.size() && given.starts_with(name) && given[name.size()] == '=';
    });
    if (!replaced) variables.emplace_back(*entry);
  }
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return platform::Error{fmt::format("cannot start {}: {}", program.string(), std::strerror(errno))};
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(down[0], STDIN_FILENO);
    ::dup2(up[1], STDOUT_FILENO);
    if (log >= 0) ::dup2(log, STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only when execve failed. Start has already succeeded in the parent, which learns of
    // it from an Ask without answer or a Finish of 127.
    _exit(127);
  }
  ::close(down[0]);
  ::close(up[1]);
  return std::unique_ptr<DriverProcess>(new DriverProcess(pid, down[1], up[0]));
}

DriverProcess::~DriverProcess() {
  if (!_reaped) Kill();
  CloseInput();
  CloseOutput();
}

void DriverProcess::CloseInput() {
  if (_input >= 0) ::close(std::exchange(_input, -1));
}

void DriverProcess::CloseOutput() {
  if (_output >= 0) ::close(std::exchange(_output, -1));
}

// After a missed deadline the caller must not ask again: the late answer would be taken for the
// next command's.
std::optional<std::string> DriverProcess::Ask(const std::string& command, std::optional<SteadyTime> deadline) {
  if (_input < 0 || _output < 0) return std::nullopt;
  std::string line = command + "\n";
  for (std::string_view rest = line; !rest.empty();) {
    const ssize_t count = ::write(_input, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;  // the driver has gone (the soak ignores SIGPIPE)
    rest.remove_prefix(size_t(count));
  }
  for (;;) {
    // Looked at before polling, since one read may bring more than a line: "a\nb" returns "a" and
    // keeps "b".
    if (size_t end = _pending.find('\n'); end != std::string::npos) {
      std::string answer = _pending.substr(0, end);
      _pending.erase(0, end + 1);
      return answer;
    }
    int wait = -1;
    if (deadline) {
      // Rounded up, so 0.4 ms left waits 1 ms instead of counting as already over.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      wait = int(left.count());
    }
    pollfd ready{.fd = _output, .events = POLLIN, .revents = 0};
    const int polled = ::poll(&ready, 1, wait);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) return std::nullopt;
    if (polled == 0) continue;  // the deadline is looked at again above
    char buffer[65536];
    const ssize_t count = ::read(_output, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return std::nullopt;
    _pending.append(buffer, size_t(count));
  }
}

bool DriverProcess::Kill() {
  if (_reaped) return false;
  ::kill(_pid, SIGKILL);
  int status = 0;
  while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _reaped = true;
  // A driver that had exited but was not yet reaped keeps its own exit status, so this gives
  // false.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The input closes before the wait, because a driver still reading commands would otherwise never
// end; the output stays open until then for its last writes.
int DriverProcess::Finish() {
  CloseInput();
  int status = 0;
  while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
  }
  _reaped = true;
  CloseOutput();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace soak
