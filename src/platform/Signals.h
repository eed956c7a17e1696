#pragma once
// SIGTERM and SIGINT as an orderly quit: the handler only sets a flag, which the frame loop (through
// Window::PollEvents, or the driver's own loop) turns into a quit request. A second signal while the first is
// still unanswered ends the process at once, for a game that no longer answers.
namespace platform {

class QuitSignals {
 public:
  // Installs the handlers, once per process; later calls do nothing.
  static void Install();
  // Whether a signal has arrived since the last Clear.
  static bool Requested();
  static void Clear();
};

}  // namespace platform
