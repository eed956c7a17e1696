#pragma once
// The long runs of the real game, each through the driver in a child process.
#include <cstdint>
#include <filesystem>

namespace soak {

struct KillOptions {
  std::filesystem::path drive;  // the driver program
  std::filesystem::path work;   // holds the data folder and the driver's error output; emptied first
  int kills = 200;
  uint64_t seed = 1;
  int startLevel = 1;       // the new save's level in the first run
  double longestRound = 8;  // real seconds: each run is killed at a moment drawn up to this long after its start
};

// Plays the game in runs on one data folder and ends every run with a real SIGKILL at a random moment; after each
// kill the next run checks that every saved record reads back, that nothing was set aside as damaged, and that
// the saved level is not below the highest level seen saved before. Prints a line per finding and a summary; 0
// when nothing was found, 1 otherwise.
int RunKills(const KillOptions& options);

struct CampaignOptions {
  std::filesystem::path drive;
  std::filesystem::path work;
  int last = 405;  // wins levels 1 to this in one process
  int mark = 100;  // the level after which the memory is first taken
  double allowedGrowth = 0.10;
  // Ends the driver with its kill command (no quit step), so that a heap profiler it runs under lists what was
  // still held after the last level.
  bool killAtEnd = false;
};

// From a new save, wins each level in a row with its stored solution in one driver process, and compares the
// process's resident memory after level `mark` with that after level `last`. Prints the figures; 0 when every
// level was won without a fault and the memory grew by at most `allowedGrowth`, 1 otherwise.
int RunCampaign(const CampaignOptions& options);

struct MonkeyOptions {
  std::filesystem::path drive;
  std::filesystem::path work;  // a data folder per seed, kept only for the seeds with a finding
  uint64_t first = 1;          // the seeds first, first + 1, ..., first + count - 1
  int count = 200;
  int actions = 5000;  // monkey actions per seed, over all its rounds
  int jobs = 4;        // seeds played at a time, each by its own driver process
};

// For each seed: a start drawn from it (a new save at some level, a date at an edge of the calendar or of the
// events, a time zone, the local services' answers, a disk whose writes fail by chance or not), the monkey played
// from there in rounds with a kill, a kill in the background or a quit between them, and after each restart the
// checks that every record reads back, nothing was set aside as damaged and the level saved before is kept.
// Prints a line per seed and a summary with the findings (seed, start, action, invariant); 0 when nothing was
// found, 1 otherwise.
int RunMonkey(const MonkeyOptions& options);

}  // namespace soak
