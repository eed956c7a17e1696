/*
 * Slides randomly picked boxes over an occupancy grid, pass by pass. Each try draws a direction
 * and a distance, tests the landing cells and, if they are free, updates the grid, the box and the
 * log together. That shared state carries over to later tries, so both the order of moves and the
 * order of random draws shape the result.
 */
#include "data/level/BoardShuffler.h"

#include <fmt/format.h>

namespace data {

BoardShuffler::BoardShuffler(int32_t shuffleMoves, int32_t shuffledBlocks, int32_t maxMoveDistance, OccupancyGrid grid,
                             std::vector<ShuffleBlockModel> blocks, engine::Random& random)
    : _shuffleMoves(shuffleMoves),
      _shuffledBlocks(shuffledBlocks),
      _maxMoveDistance(maxMoveDistance),
      _grid(std::move(grid)),
      _blocks(std::move(blocks)),
      _random(random) {}

std::map<uint32_t, std::vector<GridCell>> BoardShuffler::Shuffle() {
  std::map<uint32_t, std::vector<GridCell>> moved;
  for (int32_t pass = 0; pass < _shuffleMoves; ++pass) {
    // The candidates are refilled for each pass, so a box is picked at most once in a pass but may
    // return in the next.
    std::vector<size_t> candidates(_blocks.size());
    for (size_t i = 0; i < candidates.size(); ++i) candidates[i] = i;
    std::vector<size_t> picks;
    for (int32_t pick = 0; pick < _shuffledBlocks && !candidates.empty(); ++pick) {
      auto at = candidates.begin() + _random.Range(0, int(candidates.size()));
      picks.push_back(*at);
      candidates.erase(at);
    }
    // All picks of a pass are drawn before its first move; mixing the two would change what a seed
    // produces.
    for (size_t index : picks) {
      ShuffleBlockModel& block = _blocks[index];
      // A later move overwrites the earlier entry, which leaves the final cells.
      if (TryMove(block)) moved[block.uid] = block.gridCoordinates;
    }
  }
  return moved;
}

GridCell BoardShuffler::Direction(DirectionType movement) {
  auto vertical = [this] { return _random.Range(0, 2) == 0 ? GridCell{0, 1} : GridCell{0, -1}; };
  auto horizontal = [this] { return _random.Range(0, 2) == 0 ? GridCell{-1, 0} : GridCell{1, 0}; };
  switch (movement) {
    case DirectionType::Vertical:
      return vertical();
    case DirectionType::Horizontal:
      return horizontal();
    default:
      return _random.Range(0, 2) == 1 ? vertical() : horizontal();
  }
}

bool BoardShuffler::Free(GridCell cell) const {
  if (cell.x < 0 || size_t(cell.x) >= _grid.size()) return false;
  const auto& column = _grid[size_t(cell.x)];
  if (cell.y < 0 || size_t(cell.y) >= column.size()) return false;
  return !column[size_t(cell.y)];
}

void BoardShuffler::Mark(GridCell cell, bool occupied) {
  // A box given with cells off the grid has nothing there to free.
  if (cell.x < 0 || size_t(cell.x) >= _grid.size()) return;
  auto& column = _grid[size_t(cell.x)];
  if (cell.y >= 0 && size_t(cell.y) < column.size()) column[size_t(cell.y)] = occupied;
}

// All or nothing: the box and grid change only after every landing cell has passed. A box on (1,1)
// and (2,1) cannot go right by 1, since (2,1) is its own, but by 2 it can take (3,1) and (4,1).
// Cells passed over are not tested.
bool BoardShuffler::TryMove(ShuffleBlockModel& block) {
  GridCell step = Direction(block.movementDirectionType);
  // Distances run from 1 to the maximum inclusive. A refused move has still used up its draws.
  int32_t distance = _random.Range(1, _maxMoveDistance + 1);
  std::vector<GridCell> target;
  target.reserve(block.gridCoordinates.size());
  for (GridCell cell : block.gridCoordinates) {
    GridCell shifted{cell.x + step.x * distance, cell.y + step.y * distance};
    if (!Free(shifted)) return false;
    target.push_back(shifted);
  }
  for (GridCell cell : block.gridCoordinates) Mark(cell, false);
  for (GridCell cell : target) Mark(cell, true);
  block.gridCoordinates = std::move(target);
  std::string cells;
  for (GridCell cell : block.gridCoordinates)
    cells += fmt::format("{}({}, {})", cells.empty() ? "" : ", ", cell.x, cell.y);
  _moveLog.push_back(fmt::format("Block {} moved to {}", block.uid, cells));
  return true;
}

}  // namespace data
