// Vantorel, the player's program.
#include <cstdio>

#include "app/GameHost.h"
#include "platform/CommandLine.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  // Comes before parsing and Create, so the handlers are in place by the time the host starts.
  platform::QuitSignals::Install();
  platform::AcceptedOptions accepted{};
  auto line = platform::ParseCommandLine(argc, argv, accepted);
  if (!line) {
    std::fprintf(stderr, "vantorel: %s\n", line.Message().c_str());
    // Exit codes: 2 for a bad command line, 1 for a game that could not start, 0 otherwise.
    return 2;
  }
  if (line.Value().help) {
    std::printf("%s", platform::CommandLineUsage("vantorel", accepted).c_str());
    return 0;
  }
  auto host = app::GameHost::Create({.dataFolder = line.Value().dataDir, .size = line.Value().size});
  if (!host) {
    std::fprintf(stderr, "vantorel: %s\n", host.Message().c_str());
    return 1;
  }
  int status = host.Value()->Run();
  // Create can succeed and the start still fail inside Run, so the reason is printed here.
  if (!host.Value()->StartStatus())
    std::fprintf(stderr, "vantorel: %s\n", host.Value()->StartStatus().Message().c_str());
  return status;
}
