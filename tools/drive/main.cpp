// vantorel-drive: the whole game with no window, on a virtual clock, driven by commands on standard input.
#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <string>

#include "GameDriver.h"
#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "platform/CommandLine.h"
#include "platform/Signals.h"

int main(int argc, char** argv) {
  platform::QuitSignals::Install();
  platform::AcceptedOptions accepted{.clock = true, .seed = true, .level = true, .levels = true};
  auto line = platform::ParseCommandLine(argc, argv, accepted);
  if (!line) {
    // Messages go to stderr because stdout carries the answers. Exit code 2 means a bad command
    // line, 1 a host that could not be created.
    std::fprintf(stderr, "vantorel-drive: %s\n", line.Message().c_str());
    return 2;
  }
  const platform::CommandLine& options = line.Value();
  if (options.help) {
    std::printf("%s", platform::CommandLineUsage("vantorel-drive", accepted).c_str());
    return 0;
  }
  // Checked after help, so that help works without a data folder.
  if (!options.dataDir) {
    std::fprintf(stderr, "vantorel-drive: --data-dir DIR is required\n");
    return 2;
  }
  auto host = app::GameHost::Create({.dataFolder = options.dataDir,
                                     .size = options.size,
                                     .headless = true,
                                     .clock = options.clock,
                                     .seed = options.seed.value_or(1),
                                     .startLevel = options.level,
                                     .levelsFolder = options.levels});
  if (!host) {
    std::fprintf(stderr, "vantorel-drive: %s\n", host.Message().c_str());
    return 1;
  }
  // The driver keeps a reference to the host's object, so the host must outlive it.
  drive::GameDriver driver(*host.Value());
  std::string command;
  // The game may end the run itself (its Quit button).
  while (!driver.Finished() && !host.Value()->runtime().HasQuit() && !platform::QuitSignals::Requested() &&
         std::getline(std::cin, command)) {
    // An empty line gets no answer, so answers pair with non-empty lines only.
    if (command.empty()) continue;
    // Flushed each time, or a caller on a pipe that waits for the answer before sending more would
    // hang.
    std::cout << driver.Execute(command) << '\n' << std::flush;
  }
  // Skips EndOfInput, destructors and exit handlers; the answers are already flushed.
  if (driver.Killed()) _exit(0);
  // Also reached after quit, the game's own quit or a quit signal.
  driver.EndOfInput();
  return 0;
}
