#pragma once
// The board's plain model: its size (frame included), the level's board lists and the occupancy table that says
// which cells are taken. The occupancy table is the only record of which cells are taken: a box stands there, the
// cell is blocked, or it is a frame cell (the cells under the gates' slots are marked again by the gates).
//
// Grid coordinates count columns to the right and rows upwards from 0, frame included; blocked cells are stored in
// inner coordinates (grid minus (1, 1)); colour-path cells in grid coordinates.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/entity/Entity.h"
#include "board/records/LevelRecords.h"

namespace board {

class GridModel final : public EntityModel<GridModelData> {
 public:
  data::EntityType EntityType() const override { return data::EntityType::Grid; }
  // Copies the size and the record's lists and makes a new all-free occupancy table of width by height.
  void Initialize(uint32_t entityUId, int32_t entityId, const GridModelData& modelData) override;

  bool IsWithinBounds(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height; }
  bool IsWithinBounds(GridCoordinate c) const { return IsWithinBounds(c.x, c.y); }
  // False for a cell outside the grid.
  bool IsOccupied(int x, int y) const;
  bool IsOccupied(GridCoordinate c) const { return IsOccupied(c.x, c.y); }
  // A cell outside the grid is ignored. Every change of the table raises OccupancyVersion.
  void SetOccupied(int x, int y, bool occupied);
  void SetOccupied(GridCoordinate c, bool occupied) { SetOccupied(c.x, c.y, occupied); }
  // True when the blocked list holds the inner coordinate of grid cell (x, y).
  bool IsBlockades(int x, int y) const;
  bool IsBlockades(GridCoordinate c) const { return IsBlockades(c.x, c.y); }
  // The colour of the first colour-path tile on that cell, or -1.
  int GetGridSlotColorPathValue(GridCoordinate gridCoordinate) const;
  // Rises by one on every change of the occupancy table, so a reader can tell that it must look again.
  uint32_t OccupancyVersion() const { return _occupancyVersion; }

  int Width = 0;
  int Height = 0;
  std::vector<GridColorPathData> GridColorPathsData;
  std::vector<GridGateModelData> GridGatesModelData;
  std::vector<GridBlockadeData> GridBlockadesData;
  std::vector<InnerCoordinate> GridBlockadeCoordinates;
  // None when reward-ad tiles are off: its cells were folded into the blocked list.
  std::optional<std::vector<RewardObstacleData>> RewardObstacles;
  std::vector<BlockModelData> BlocksModelData;

 private:
  std::vector<uint8_t> _slotStatuses;  // Width * Height, index x * Height + y
  uint32_t _occupancyVersion = 0;
};

}  // namespace board
