#pragma once
// The level workshop's commands, behind the "vantorel-levels" program:
//   generate DESIGN.json --settings BUILD.json [--cool] [--out LEVEL.json]
//       converts a level design into a level file (by default "levels/Level_<n>.json" in the assets folder),
//       after checking that the result decodes; the design file is left as it is.
//   verify [--settings BUILD.json]
//       loads every level file in the assets' "levels" folder as the game does and reports each failure.
//   stats
//       counts the level files, designed and default.
// The build settings give the codec keys the level files are written with; verify needs them only when there are
// levels to check.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/Assets.h"
#include "platform/FileSystem.h"

namespace data {

struct WorkshopOutput {
  std::string out;  // what the command reports
  std::string err;  // why it failed
};

// Runs one command (arguments after the program's name). Returns the exit status: 0 on success, 1 when the work
// failed, 2 for a bad command line. `files` reads designs and settings and writes level files; `assets` is the
// assets folder, read through `files`.
int RunLevelWorkshop(std::span<const std::string_view> arguments, const platform::Assets& assets,
                     platform::FileSystem& files, WorkshopOutput& output);

}  // namespace data
