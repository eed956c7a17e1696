#pragma once
// The driver as a child process: commands go down a pipe to its standard input and each answer line comes back
// from its standard output. The soak runs use it to end the game the hard way, with a real SIGKILL.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace soak {

using SteadyTime = std::chrono::steady_clock::time_point;

class DriverProcess {
 public:
  // Starts `program` with `arguments`; its standard error goes to the file `errors` (appended). `environment`
  // holds NAME=VALUE entries set for the driver over this process's own (a time zone, say).
  static platform::Result<std::unique_ptr<DriverProcess>> Start(const std::filesystem::path& program,
                                                                const std::vector<std::string>& arguments,
                                                                const std::filesystem::path& errors,
                                                                const std::vector<std::string>& environment = {});
  // A driver still running is killed and reaped.
  ~DriverProcess();
  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // Sends one command and waits for its answer line, at most until `deadline` when one is given. None when the
  // deadline came first or the driver stopped answering (it ended or closed its output).
  std::optional<std::string> Ask(const std::string& command, std::optional<SteadyTime> deadline = std::nullopt);
  // Sends SIGKILL and reaps the driver; true when the signal is what ended it (false when it had already exited).
  bool Kill();
  // Closes its input, the driver's orderly end, and waits for it; its exit code, or -1 when a signal ended it.
  int Finish();
  pid_t Pid() const { return _pid; }

 private:
  DriverProcess(pid_t pid, int input, int output) : _pid(pid), _input(input), _output(output) {}
  void CloseInput();
  void CloseOutput();

  pid_t _pid;
  int _input;
  int _output;
  std::string _pending;  // read past the last answer line
  bool _reaped = false;
};

}  // namespace soak
