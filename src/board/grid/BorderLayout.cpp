/*
 * Traces the outline between open and closed cells and turns it into placed, turned and stretched
 * pieces. PlanBorder runs the steps in order: filter the blocked cells, toggle their corners into
 * a set, classify each corner by the four cells around it, then walk to the next corner for the
 * straight piece. The walk keeps the open cells on its right, which is why no edge is drawn from
 * both ends. The ad tile choice stands apart from this and looks at a cell's four side neighbours.
 */
#include "board/grid/BorderLayout.h"

#include <algorithm>
#include <array>

namespace board {

namespace {

using engine::IVec2;

bool Holds(std::span<const IVec2> cells, IVec2 cell) { return std::ranges::find(cells, cell) != cells.end(); }

bool IsOpen(IVec2 cell, int width, int height, std::span<const IVec2> obstacles) {
  return cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height && !Holds(obstacles, cell);
}

// Floor division by 2 for the odd lattice coordinates, so that -1 gives the cells -1 and 0.
int Half(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

std::vector<IVec2> BorderObstacles(int width, int height, std::span<const IVec2> blocked) {
  std::vector<IVec2> out;
  for (IVec2 cell : blocked)
    if (cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height && !Holds(out, cell)) out.push_back(cell);
  return out;
}

std::vector<IVec2> CalculateBorderCorners(int width, int height, std::span<const IVec2> obstacles) {
  std::vector<IVec2> corners{{-1, -1}, {2 * width - 1, -1}, {-1, 2 * height - 1}, {2 * width - 1, 2 * height - 1}};
  constexpr std::array<IVec2, 4> Diagonals{IVec2{-1, 1}, IVec2{1, 1}, IVec2{-1, -1}, IVec2{1, -1}};
  // Toggling cancels a corner shared by two side-by-side obstacles, where the outline runs
  // straight on. With obstacle (0, 0) on a 3 by 3 board, (-1, -1) is in the set already and drops
  // out, while (-1, 1), (1, 1) and (1, -1) come in.
  for (IVec2 obstacle : obstacles) {
    for (IVec2 d : Diagonals) {
      IVec2 corner = 2 * obstacle + d;
      if (auto at = std::ranges::find(corners, corner); at != corners.end())
        corners.erase(at);
      else
        corners.push_back(corner);
      // Two obstacles meeting only at a point toggle it twice and would lose it, though the
      // outline turns there. For obstacles (0, 0) and (1, 1), the second one erases lattice point
      // (1, 1) and this test puts it back once.
      bool touchesOnlyDiagonally = Holds(obstacles, obstacle + d) &&
                                   !Holds(obstacles, IVec2{obstacle.x + d.x, obstacle.y}) &&
                                   !Holds(obstacles, IVec2{obstacle.x, obstacle.y + d.y});
      if (touchesOnlyDiagonally && !Holds(corners, corner)) corners.push_back(corner);
    }
  }
  return corners;
}

BorderCornerType CheckTypeCorner(IVec2 corner, int width, int height, std::span<const IVec2> obstacles) {
  // Lattice point (-1, -1) lies between columns -1 and 0 and rows -1 and 0. Only its top right
  // cell can be on the board; when open it gives pattern 0100, an outer corner at -90.
  int left = Half(corner.x - 1), right = Half(corner.x + 1);
  int below = Half(corner.y - 1), above = Half(corner.y + 1);
  bool topLeft = IsOpen({left, above}, width, height, obstacles);
  bool topRight = IsOpen({right, above}, width, height, obstacles);
  bool bottomLeft = IsOpen({left, below}, width, height, obstacles);
  bool bottomRight = IsOpen({right, below}, width, height, obstacles);
  int pattern = (topLeft ? 8 : 0) | (topRight ? 4 : 0) | (bottomLeft ? 2 : 0) | (bottomRight ? 1 : 0);
  switch (pattern) {
    case 0b1000:
      return {BorderCornerKind::Outer, 0};
    case 0b0100:
      return {BorderCornerKind::Outer, -90};
    case 0b0010:
      return {BorderCornerKind::Outer, 90};
    case 0b0001:
      return {BorderCornerKind::Outer, 180};
    case 0b1110:
      return {BorderCornerKind::Inner, 0};
    case 0b1101:
      return {BorderCornerKind::Inner, -90};
    case 0b1011:
      return {BorderCornerKind::Inner, 90};
    case 0b0111:
      return {BorderCornerKind::Inner, 180};
    // Two open cells facing diagonally need two inner corners at one point. 360 and 270 turn the
    // piece like 0 and -90, but also tell PlanBorder to add the second corner.
    case 0b0110:
      return {BorderCornerKind::Inner, 360};
    case 0b1001:
      return {BorderCornerKind::Inner, 270};
    default:
      return {BorderCornerKind::Straight, 0};
  }
}

BorderRun FindNextCorner(BorderCornerType type, IVec2 corner, std::span<const IVec2> corners, int width, int height) {
  IVec2 direction{0, 0};
  if (type.kind == BorderCornerKind::Inner) {
    if (type.angle == 90)
      direction = {1, 0};
    else if (type.angle == 180)
      direction = {0, 1};
    else if (type.angle == 270 || type.angle == -90)
      direction = {-1, 0};
    else
      direction = {0, -1};
  } else if (type.kind == BorderCornerKind::Outer) {
    if (type.angle == -90)
      direction = {0, 1};
    else if (type.angle == 180)
      direction = {1, 0};
    else if (type.angle == 90)
      direction = {0, -1};
    else
      direction = {-1, 0};
  }
  // A straight point has no arm to follow; the negative length keeps PlanBorder from adding a
  // piece.
  if (direction == IVec2{0, 0}) return {direction, -2};
  auto inRange = [&](IVec2 p) { return p.x >= -1 && p.x <= 2 * width - 1 && p.y >= -1 && p.y <= 2 * height - 1; };
  // Corners sit on odd points, so steps of 2 miss none. Each corner piece covers one unit of the
  // edge, hence the 2 taken off: (5, -1) to (-1, -1) is 6 units and leaves a straight piece of 4.
  for (IVec2 point = corner + 2 * direction; inRange(point); point += 2 * direction)
    if (Holds(corners, point)) return {direction, std::abs(point.x - corner.x) + std::abs(point.y - corner.y) - 2};
  return {direction, 0};
}

std::vector<BorderPiece> PlanBorder(int width, int height, std::span<const IVec2> blocked) {
  std::vector<IVec2> obstacles = BorderObstacles(width, height, blocked);
  std::vector<IVec2> corners = CalculateBorderCorners(width, height, obstacles);
  std::vector<BorderPiece> pieces;
  for (IVec2 corner : corners) {
    BorderCornerType type = CheckTypeCorner(corner, width, height, obstacles);
    // At angle 0 an outer corner's walk leaves towards -x, as the straight piece lies, and an
    // inner one's towards -y, a quarter turn on. So Outer adds 0 and Inner adds 90.
    float kindTurn = 90.0f * float(int32_t(type.kind));
    pieces.push_back({type.kind, corner, 1, type.angle});
    BorderRun run = FindNextCorner(type, corner, corners, width, height);
    if (run.length > 0)
      pieces.push_back({BorderCornerKind::Straight, corner + run.direction, float(run.length), type.angle + kindTurn});
    // The second corner of a diagonal point: 360 gives 180 and 270 gives 90. Its straight piece
    // needs the inner quarter turn as well, and -180 + 90 is the -90 used below.
    if (type.angle >= 270) {
      BorderCornerType opposite{type.kind, type.angle - 180};
      pieces.push_back({type.kind, corner, 1, opposite.angle});
      BorderRun back = FindNextCorner(opposite, corner, corners, width, height);
      if (back.length > 0)
        pieces.push_back({BorderCornerKind::Straight, corner + back.direction, float(back.length), type.angle - 90});
    }
  }
  return pieces;
}

AdTileModule ChooseAdTileModule(IVec2 cell, std::span<const IVec2> group, int width, int height,
                                std::span<const IVec2> blocked) {
  auto closed = [&](IVec2 n) {
    return n.x < 0 || n.x >= width || n.y < 0 || n.y >= height || Holds(group, n) || Holds(blocked, n);
  };
  bool left = closed(cell + IVec2{-1, 0}), right = closed(cell + IVec2{1, 0});
  bool up = closed(cell + IVec2{0, 1}), down = closed(cell + IVec2{0, -1});
  int pattern = (left ? 8 : 0) | (right ? 4 : 0) | (up ? 2 : 0) | (down ? 1 : 0);
  // Positive angles turn counterclockwise from each module's pose at 0: module 1 has its closed
  // side up at 0 and left at 90, module 4 its open side left at 0 and down at 90.
  switch (pattern) {
    case 0b1000:
      return {1, 90};
    case 0b0100:
      return {1, -90};
    case 0b0010:
      return {1, 0};
    case 0b0001:
      return {1, 180};
    case 0b1100:
      return {2, 90};
    case 0b0011:
      return {2, 0};
    case 0b0110:
      return {3, 0};
    case 0b0101:
      return {3, -90};
    case 0b1001:
      return {3, 180};
    case 0b1010:
      return {3, 90};
    case 0b0111:
      return {4, 0};
    case 0b1101:
      return {4, -90};
    case 0b1110:
      return {4, 90};
    case 0b1011:
      return {4, 180};
    case 0b1111:
      return {5, 0};
    default:
      return {0, 0};
  }
}

}  // namespace board
