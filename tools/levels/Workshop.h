#pragma once
// The commands of the level tool:
//   generate [--seed N] [--only N] [--jobs N] [--designs DIR]
//       makes the design of every layout from its plan (the hand-made first ten are kept), converts each into
//       levels/Level_N.json (N up to 100) and levels/DefaultLevel_N.json (every N), and writes the moves that
//       clear it to levels/solutions/Level_N.json; the same seed gives the same files.
//   stats [--designs DIR]
//       one JSON line per level file: its board, boxes, colours, fill, solution, mechanics and tracks (gates whose
//       cups wait out of sight behind the track, tracks showing fewer than five cups, the nearest two tracks and the
//       nearest a track comes to the rim, and whether that is clear).
//   plan
//       one JSON line per layout of the plan.
//   convert DESIGN.json --settings BUILD.json [--cool] [--out LEVEL.json], check [--settings BUILD.json]
//       the older one-design conversion and the load check of every level file.
#include <span>
#include <string_view>

#include "data/level/LevelWorkshop.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"

namespace levelgen {

// Runs one command; the exit status is 0 on success, 1 when the work failed and 2 for a bad command line.
int RunLevelTool(std::span<const std::string_view> arguments, const platform::Assets& assets,
                 platform::FileSystem& files, data::WorkshopOutput& output);

}  // namespace levelgen
