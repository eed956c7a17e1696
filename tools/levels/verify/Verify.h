#pragma once
// vantorel-levels verify [--only KEY] [--levels DIR] [--jobs N]
//   plays every level file (Level_N.json and DefaultLevel_N.json in the assets' levels folder, or in DIR) through
//   the whole game by its layout's stored solution (LevelPlay.h), on N worker processes (default: one per core),
//   prints a line for each failure, "KEY: why", and closes with "N passed, N failed". --only plays one key;
//   --levels DIR plays the files in DIR, read before the shipped ones (solutions too).
#include <span>
#include <string_view>

#include "platform/Assets.h"

namespace levels {

// Runs the command (arguments from "verify" on) and returns its exit status: 0 when every level passed, 1 when
// one failed, 2 for a bad command line. Prints to standard output and standard error itself, since the workers
// report while it runs. Workers are this same program, started again with a hidden option.
int RunVerify(std::span<const std::string_view> arguments, const platform::Assets& assets);

}  // namespace levels
