#pragma once
// A layout's stored solution: the moves that clear its board from a fresh start, kept next to the level files
// as levels/solutions/Level_N.json for layout N (a default level asset of the same layout plays the same board):
//
//   {"moves": [{"box": 0, "path": [[1, 4], [1, 1]]}, ...]}
//
// Each move names a box by its index in the level's box list and a path of grid cells (columns to the right,
// rows upwards, frame included). The finger presses the first cell, which the box must cover, and moves through
// the centres of the others, one straight row or column at a time, so the box slides along the path as a whole
// and is let go at its end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/Result.h"

namespace drive {

struct SolutionMove {
  int box = 0;
  std::vector<engine::IVec2> path;  // two cells or more; neighbours share a row or a column and differ
};

struct Solution {
  std::vector<SolutionMove> moves;  // in play order, at least one
};

// The asset path of a layout's solution.
std::string SolutionAssetPath(int layout);
// Parses a solution; the error names the move and what is wrong with it.
platform::Result<Solution> ParseSolution(std::string_view text);

}  // namespace drive
