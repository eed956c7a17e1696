/*
 * Holds a level's board lists and a flat table of taken cells, with a version number that tells
 * readers when the table changed. Reads and writes check the bounds against Width and Height
 * before indexing, so those two must stay in step with the size the table was given in Initialize.
 */
#include "board/grid/GridModel.h"

#include <algorithm>

namespace board {

void GridModel::Initialize(uint32_t entityUId, int32_t entityId, const GridModelData& modelData) {
  EntityModel::Initialize(entityUId, entityId, modelData);
  Width = std::max(0, modelData.width);
  Height = std::max(0, modelData.height);
  GridColorPathsData = modelData.gridColorPathsData;
  GridGatesModelData = modelData.gridGatesModelData;
  GridBlockadesData = modelData.gridBlockadesData;
  GridBlockadeCoordinates = modelData.gridBlockadeCoordinates;
  RewardObstacles = modelData.rewardObstacles;
  BlocksModelData = modelData.blocksModelData;
  _slotStatuses.assign(size_t(Width) * size_t(Height), 0);
  // Raised, not reset, so a reader that kept the number from an earlier level still sees a change.
  ++_occupancyVersion;
}

bool GridModel::IsOccupied(int x, int y) const {
  return IsWithinBounds(x, y) && _slotStatuses[size_t(x) * size_t(Height) + size_t(y)] != 0;
}

void GridModel::SetOccupied(int x, int y, bool occupied) {
  if (!IsWithinBounds(x, y)) return;
  // Cells are stored column by column: with Height 10, cell (2, 3) is at index 23.
  uint8_t& status = _slotStatuses[size_t(x) * size_t(Height) + size_t(y)];
  if (status == uint8_t(occupied)) return;
  status = uint8_t(occupied);
  ++_occupancyVersion;
}

bool GridModel::IsBlockades(int x, int y) const {
  // Inner (0, 0) matches grid cell (1, 1).
  return std::ranges::any_of(GridBlockadeCoordinates,
                             [&](const InnerCoordinate& c) { return c.x + 1 == x && c.y + 1 == y; });
}

int GridModel::GetGridSlotColorPathValue(GridCoordinate gridCoordinate) const {
  for (const GridColorPathData& path : GridColorPathsData)
    if (path.gridCoordinate == gridCoordinate) return path.colorTypeValue;
  return -1;
}

}  // namespace board
