#pragma once
// The grid manager's drag input and boosters for the live board: one DragInput and one BoardBoosters over a
// BlockBoardInput, the pointer tracker that feeds them, and the board the director fires its own boosters at.
// The grid manager owns one and forwards its handlers to it (GridManagerInput.cpp, GridManagerBoosters.cpp).
// Main thread only.
#include <functional>
#include <memory>

#include "flow/BlockBoardInput.h"
#include "flow/BoardBoosters.h"
#include "flow/BoardControl.h"
#include "flow/DragInput.h"

namespace flow {

class GridManager;

class GridManagerInput final : public BoardControl {
 public:
  // Made on the first frame that has a box board and a physics world; `manager` owns this object.
  GridManagerInput(GridManager& manager, engine::PhysicsWorld& physics);

  // A new level: forgets the selection, the first touch and the box and gate wrappers; operations take the new
  // token.
  void ResetForLevel(engine::CancellationToken token);

  DragInput& Drag() { return _drag; }
  BoardBoosters& Boosters() { return _boosters; }
  BlockBoardInput& Board() { return _board; }
  PointerTracker& Pointer() { return _pointer; }

  // BoardControl: the director's side.
  void ResetSelectedBlockEntity() override { _drag.ResetSelectedBlockEntity(); }
  void SetUpGridHandlingType(GridHandlingType type) override;
  std::vector<BoosterBox*> LiveBoxes() override { return _board.Boxes(); }
  BoosterBox* WrongOrderBox() override;
  engine::Task<> RunOperationOnBombedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) override {
    return _boosters.RunOperationOnBombedBlockEntityAsync(box, position);
  }
  engine::Task<> RunOperationOnRocketedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) override {
    return _boosters.RunOperationOnRocketedBlockEntityAsync(box, position);
  }
  BoardPieces ShowPieces() override;
  int StartedBlockCount() const override;
  int ClearedBlockCount() const override;

 private:
  GridManager* _manager;
  BlockBoardInput _board;
  DragInput _drag{_board};
  BoardBoosters _boosters{_board};
  PointerTracker _pointer;
};

// The live boxes of the level, as real boxes (the entities manager's list, in its order).
std::vector<board::BlockEntity*> LiveBlockEntities();

}  // namespace flow
