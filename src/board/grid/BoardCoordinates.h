#pragma once
// Board coordinates from world positions: every answer is found by searching the grid's cells for the nearest one
// (squared distance in all three axes; of equally near cells the first in the grid's list wins). No cell size or
// origin is used. Main thread only.
#include <vector>

#include "board/records/LevelRecords.h"
#include "engine/core/Math.h"

namespace board {

class GridEntity;
class GridEntitySlot;
class IBlockDragger;

// The cell nearest to position, or null when the grid has no cells.
const GridEntitySlot* NearestGridSlot(const GridEntity& grid, engine::Vec3 position);
// Its coordinate; (0, 0) when the grid has no cells.
GridCoordinate NearestGridCoordinate(const GridEntity& grid, engine::Vec3 position);
// World position of the first cell with that coordinate; (0, 0, 0) when none has it.
engine::Vec3 GridSlotPosition(const GridEntity& grid, GridCoordinate coordinate);
// For each of the dragger's cell markers, in its order, the coordinate of its nearest cell. out is cleared first.
void CollectDraggerGridCoordinates(const GridEntity& grid, const IBlockDragger& dragger,
                                   std::vector<GridCoordinate>& out);
// Where the dragger snaps: the centre of the bounding box of its markers' nearest cells, with the dragger's own z.
engine::Vec3 DraggerSnapPosition(const GridEntity& grid, IBlockDragger& dragger);

}  // namespace board
