#pragma once
// Where the board's border pieces go, worked out from the inner size and the blocked cells alone.
//
// The border works on a half-cell lattice: inner cell (i, j) has its centre at lattice point (2i, 2j) and its
// corners at (2i +- 1, 2j +- 1); one lattice unit is one world unit. An open cell is an inner cell on the board that
// is not blocked. The outline of the open cells is drawn as corner pieces on its corners and stretched straight
// pieces between them; each edge is drawn from one of its two end corners.
//
// Piece geometry the angles assume: an outer corner at angle 0 has its open cell above-left of the point (arms
// towards -x and +y); an inner corner at angle 0 has its one closed cell below-right (arms towards +x and -y); a
// straight piece at angle 0 runs from its position towards -x, one unit per unit of x scale.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace board {

enum class BorderCornerKind : int32_t { Outer = 0, Inner = 1, Straight = 2 };

struct BorderCornerType {
  BorderCornerKind kind = BorderCornerKind::Straight;
  float angle = 0;  // degrees about the view axis
  bool operator==(const BorderCornerType&) const = default;
};

struct BorderRun {
  engine::IVec2 direction{0, 0};
  int length = 0;  // lattice units between the two corner pieces; 0 or less: no straight piece
  bool operator==(const BorderRun&) const = default;
};

struct BorderPiece {
  BorderCornerKind kind = BorderCornerKind::Straight;  // the template: outer, inner or straight
  engine::IVec2 latticePoint{0, 0};
  float scaleX = 1;  // the straight piece's length
  float angle = 0;
  bool operator==(const BorderPiece&) const = default;
};

// The blocked cells that shape the outline: those on the board (0 <= x < width, 0 <= y < height), each once, in
// first-seen order. A cell off the board or listed twice would otherwise add corners that no outline joins.
std::vector<engine::IVec2> BorderObstacles(int width, int height, std::span<const engine::IVec2> blocked);

// The corners of the outline, in the order the pieces are made: the board's four corners, then for each obstacle
// its four corners toggled in and out of the set, keeping a point where two obstacles touch only diagonally.
// Expects the obstacles as BorderObstacles gives them.
std::vector<engine::IVec2> CalculateBorderCorners(int width, int height, std::span<const engine::IVec2> obstacles);

// The kind and angle of the corner at an odd lattice point, from which of its four cells are open.
BorderCornerType CheckTypeCorner(engine::IVec2 corner, int width, int height, std::span<const engine::IVec2> obstacles);

// From corner c along the outline to the next point of corners. The walk stays within the lattice range of the
// board (-1 to 2 width - 1, -1 to 2 height - 1); leaving it gives length 0, so no straight piece.
BorderRun FindNextCorner(BorderCornerType type, engine::IVec2 corner, std::span<const engine::IVec2> corners, int width,
                         int height);

// Every piece of the border of an inner board of width by height cells, in creation order.
std::vector<BorderPiece> PlanBorder(int width, int height, std::span<const engine::IVec2> blocked);

// Lattice point to world position for a grid of gridWidth by gridHeight cells, frame included.
inline engine::Vec3 BorderLatticeToWorld(engine::IVec2 point, int gridWidth, int gridHeight) {
  return {float(point.x - gridWidth + 3), float(point.y - gridHeight + 3), 0.0f};
}

// The module of a reward-ad tile cell and its angle. A side is closed when its neighbour is off the board, in the
// same group or blocked; module 0 has no closed side, 1 one, 2 two opposite, 3 two meeting at a corner, 4 three,
// 5 all four.
struct AdTileModule {
  int module = 0;
  float angle = 0;
  bool operator==(const AdTileModule&) const = default;
};
AdTileModule ChooseAdTileModule(engine::IVec2 cell, std::span<const engine::IVec2> group, int width, int height,
                                std::span<const engine::IVec2> blocked);

}  // namespace board
