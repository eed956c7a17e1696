#pragma once
// One level file played through the whole game as a player meets it: a fresh data folder, a new save at the
// level's number, the remote count of designed levels set so that the game asks for exactly that file, and the
// layout's stored solution played with real drags. The level passes when it is won, with no booster, ad or revive
// (the solution uses none, and any other end fails), before half its play time has run.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameDriver.h"
#include "app/GameHost.h"

namespace levels {

// A level file's key: "Level_N" (a designed file, N from 1) or "DefaultLevel_N".
struct LevelKey {
  int number = 0;
  bool designed = false;
};
std::optional<LevelKey> ParseLevelKey(std::string_view key);

struct PlaySetup {
  std::filesystem::path dataFolder;                   // emptied and made again for each level
  std::optional<std::filesystem::path> levelsFolder;  // level files and solutions read before the shipped ones
  app::ArtCache* art = nullptr;                       // pictures kept from one game's start to the next; optional
};

struct PlayOutcome {
  bool passed = false;
  std::string why;     // a failure's reason: the level end reached, a fault, a missing solution, ...
  double seconds = 0;  // wall-clock seconds of the whole play, the game's start included
};

// From the game's start, or its menu, to a level on the screen as a player gets there: popups over the menu
// closed by their closing buttons, then the menu's Play button. The faults the driver reports on the way are
// added to `faults`. An error when no level came within the limits.
std::optional<std::string> EnterLevel(drive::GameDriver& driver, std::vector<std::string>& faults);
// The same over any speaker of the driver's commands: a driver in another process, for one. `execute` takes a
// command line and gives its answer line.
using DriverCommands = std::function<std::string(const std::string&)>;
std::optional<std::string> EnterLevel(DriverCommands execute, std::vector<std::string>& faults);

// Plays the level of that key in its own game, started and ended within the call. One game runs at a time in a
// process.
PlayOutcome PlayLevel(std::string_view key, const PlaySetup& setup);

}  // namespace levels
