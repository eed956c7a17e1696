#include "platform/Signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

namespace platform {

namespace {

// The one piece of process-wide state here: a signal handler can reach nothing else.
volatile std::sig_atomic_t g_quitSignal = 0;
std::atomic<bool> g_installed{false};

extern "C" void OnQuitSignal(int signal) {
  if (g_quitSignal) _exit(128 + signal);
  g_quitSignal = signal;
}

}  // namespace

void QuitSignals::Install() {
  if (g_installed.exchange(true)) return;
  struct sigaction action{};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Requested() { return g_quitSignal != 0; }

void QuitSignals::Clear() { g_quitSignal = 0; }

}  // namespace platform
