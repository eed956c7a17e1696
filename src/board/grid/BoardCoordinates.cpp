/*
 * Turns world positions into grid cells and back by scanning the grid's slot list. One
 * nearest-cell search serves single positions, the drag markers and the snap, while the way back
 * from a coordinate needs an exact match. Nothing is cached, so each marker of a dragger costs a
 * full scan of the cells.
 */
#include "board/grid/BoardCoordinates.h"

#include <algorithm>
#include <limits>

#include "board/box/BlockDragger.h"
#include "board/box/BlockParts.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"

namespace board {

const GridEntitySlot* NearestGridSlot(const GridEntity& grid, engine::Vec3 position) {
  const GridEntitySlot* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const GridEntitySlot* slot : grid.GridSlots()) {
    engine::Vec3 d = slot->transform().Position() - position;
    float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    // A position holding a NaN fails this comparison for every cell, so it gives null even on a
    // grid that has cells.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = slot;
    }
  }
  return best;
}

GridCoordinate NearestGridCoordinate(const GridEntity& grid, engine::Vec3 position) {
  const GridEntitySlot* slot = NearestGridSlot(grid, position);
  return slot ? slot->GridCoordinateValue() : GridCoordinate{0, 0};
}

engine::Vec3 GridSlotPosition(const GridEntity& grid, GridCoordinate coordinate) {
  for (const GridEntitySlot* slot : grid.GridSlots())
    if (slot->GridCoordinateValue() == coordinate) return slot->transform().Position();
  return {0, 0, 0};
}

void CollectDraggerGridCoordinates(const GridEntity& grid, const IBlockDragger& dragger,
                                   std::vector<GridCoordinate>& out) {
  out.clear();
  for (const BlockEntitySlot* marker : dragger.BlockEntitySlots())
    out.push_back(NearestGridCoordinate(grid, marker->Position()));
}

engine::Vec3 DraggerSnapPosition(const GridEntity& grid, IBlockDragger& dragger) {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  std::span<BlockEntitySlot* const> markers = dragger.BlockEntitySlots();
  for (const BlockEntitySlot* marker : markers) {
    const GridEntitySlot* slot = NearestGridSlot(grid, marker->Position());
    engine::Vec3 p = slot ? slot->transform().Position() : engine::Vec3{0, 0, 0};
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  engine::Vec3 own = dragger.OwnerTransform().Position();
  // Without markers the bounds still hold their extreme starting values, so the dragger's own
  // position is the answer.
  if (markers.empty()) return own;
  // The middle of the extremes, not the mean of the markers: cells at x 0, 0 and 2 give 1, so an L
  // shape centres on its bounding box.
  return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, own.z};
}

}  // namespace board
