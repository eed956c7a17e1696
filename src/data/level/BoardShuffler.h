#pragma once
// A random shuffle of boxes over a grid of occupied cells, for the level designer: each pass picks some boxes
// and tries to slide each one a random distance along a direction its movement allows. A move happens only when
// every cell it lands on is on the grid and free; the box's own cells count as taken, so a box never slides onto
// part of itself.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/level/LevelDesign.h"
#include "engine/core/Random.h"

namespace data {

// A box as the shuffler sees it.
struct ShuffleBlockModel {
  uint32_t uid = 0;
  BlockType shapeType = BlockType::One;
  DirectionType movementDirectionType = DirectionType::Free;
  std::vector<GridCell> gridCoordinates;  // the cells it covers
  int32_t gateId = 0;
};

// Occupied cells: `cells[x][y]`, x the column and y the row; every column of the same height.
using OccupancyGrid = std::vector<std::vector<bool>>;

class BoardShuffler {
 public:
  // The grid must mark every box's cells occupied (and may mark others, such as blockades). `random` is drawn
  // from in a fixed order, so a seed gives the same shuffle; it must outlive the shuffler.
  BoardShuffler(int32_t shuffleMoves, int32_t shuffledBlocks, int32_t maxMoveDistance, OccupancyGrid grid,
                std::vector<ShuffleBlockModel> blocks, engine::Random& random);

  // Runs `shuffleMoves` passes of up to `shuffledBlocks` picks each. A box picked again moves on from where its
  // last move left it. Returns the final cells of every box that moved, by uid. Shuffling again goes on from
  // the current state.
  std::map<uint32_t, std::vector<GridCell>> Shuffle();

  // The occupancy after the moves so far.
  const OccupancyGrid& Grid() const { return _grid; }
  // One line per move made, in order: "Block 3 moved to (1, 2), (2, 2)".
  const std::vector<std::string>& MoveLog() const { return _moveLog; }
  // The boxes with their current cells.
  const std::vector<ShuffleBlockModel>& Blocks() const { return _blocks; }

 private:
  bool TryMove(ShuffleBlockModel& block);
  bool Free(GridCell cell) const;
  void Mark(GridCell cell, bool occupied);
  GridCell Direction(DirectionType movement);

  int32_t _shuffleMoves;
  int32_t _shuffledBlocks;
  int32_t _maxMoveDistance;
  OccupancyGrid _grid;
  std::vector<ShuffleBlockModel> _blocks;
  engine::Random& _random;
  std::vector<std::string> _moveLog;
};

}  // namespace data
