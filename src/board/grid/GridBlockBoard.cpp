/*
 * Answers the box code's questions about the board by looking up the current level's grid on every
 * call, so nothing cached survives a level change. With no grid the size is 0 by 0, no cell can
 * hold a box and occupancy changes are dropped. Calls that belong to other systems go to the
 * function members, if they are set.
 */
#include "board/grid/GridBlockBoard.h"

#include "board/grid/GridEntity.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"

namespace board {

GridEntity* GridBlockBoard::Grid() {
  flow::EntitiesManager* entities = flow::GameDirector::GetEntitiesManager();
  return entities ? entities->GridEntity() : nullptr;
}

engine::IVec2 GridBlockBoard::GridSize() const {
  GridEntity* grid = Grid();
  return grid ? engine::IVec2{grid->OwnerModel().Width, grid->OwnerModel().Height} : engine::IVec2{0, 0};
}

bool GridBlockBoard::IsSlotPlacableInLikeEver(GridCoordinate cell) const {
  GridEntity* grid = Grid();
  return grid && grid->IsSlotPlacableInLikeEver(cell);
}

void GridBlockBoard::ClearBlockFromGrid(IBlockDragger& dragger) {
  if (GridEntity* grid = Grid())
    for (GridCoordinate cell : GetBlockGridCoordinates(dragger)) grid->SetSlotStatus(cell, false);
}

void GridBlockBoard::OccupyBlockOnGrid(IBlockDragger& dragger) {
  // Mirrors ClearBlockFromGrid: both ask for the dragger's cells at the time of the call and write
  // them through SetSlotStatus, which also flags the drag walls when the occupancy changes.
  if (GridEntity* grid = Grid())
    for (GridCoordinate cell : GetBlockGridCoordinates(dragger)) grid->SetSlotStatus(cell, true);
}

void GridBlockBoard::ResetSelectedBlockEntityIfCurrentlySelectThisBlock(IBlockDragger& dragger) {
  if (resetSelectedIfHeld) resetSelectedIfHeld(dragger);
}

void GridBlockBoard::TriggerCheckBlockEntitiesAfterClearingBlock(BlockEntity& cleared) {
  if (blockCleared) blockCleared(cleared);
}

engine::Task<> GridBlockBoard::MoveBlockOutOfTheWay(engine::Transform& moved, BlockEntityDragVelocityHolder& signs,
                                                    engine::CancellationToken token) {
  if (flyOut) return flyOut(moved, signs, token);
  // The qualified name calls the base version directly; a plain call would come back here without
  // end.
  return BlockBoard::MoveBlockOutOfTheWay(moved, signs, token);
}

}  // namespace board
