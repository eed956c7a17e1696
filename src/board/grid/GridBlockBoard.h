#pragma once
// The board the boxes stand on, answered from the current level's grid: its size, which cells can ever hold a box
// and the occupancy of a box's cells. Two questions belong to the drag input and the post-clear checks, which
// hand in their answers as functions; without them the board does nothing for those two.
#include <functional>

#include "board/box/BlockBoard.h"
#include "board/box/BlockDragger.h"

namespace board {

class GridEntity;

class GridBlockBoard final : public BlockBoard {
 public:
  // Sets down what the player holds when it is this dragger (the drag input's).
  std::function<void(IBlockDragger&)> resetSelectedIfHeld;
  // Ticks gates and boxes after a clear (the post-clear checks').
  std::function<void(BlockEntity&)> blockCleared;
  // Flies a cleared box (or its outer layer) off the board: the level flow's fly-out. Unset, the box board's own.
  std::function<engine::Task<>(engine::Transform&, BlockEntityDragVelocityHolder&, engine::CancellationToken)> flyOut;

  engine::IVec2 GridSize() const override;
  bool IsSlotPlacableInLikeEver(GridCoordinate cell) const override;
  void ClearBlockFromGrid(IBlockDragger& dragger) override;
  void OccupyBlockOnGrid(IBlockDragger& dragger) override;
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(IBlockDragger& dragger) override;
  void TriggerCheckBlockEntitiesAfterClearingBlock(BlockEntity& cleared) override;
  engine::Task<> MoveBlockOutOfTheWay(engine::Transform& moved, BlockEntityDragVelocityHolder& signs,
                                      engine::CancellationToken token) override;

 private:
  static GridEntity* Grid();
};

}  // namespace board
