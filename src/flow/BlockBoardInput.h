#pragma once
// The drag input's and the boosters' board over a live board of real boxes: the box board the boxes stand on
// (cells, snapping, occupancy), the physics world the finger is tested against, and a few questions only the grid
// can answer. The grid manager makes one per level with itself as the box board, feeds it one PointerFrame a
// frame through its DragInput, and clears it when the level goes. Main thread only.
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "flow/BlockAdapters.h"
#include "flow/BoardBoosters.h"
#include "flow/DragInput.h"

namespace board {
class BlockBoard;
}
namespace engine {
class Input;
class PhysicsWorld;
}  // namespace engine

namespace flow {

// What only the grid knows. Every hook may stay empty: nothing is taken, nothing is over the interface, no barrier
// moves, no ad group exists, there are no boxes or gates, and the player may act while the director allows it.
struct BlockBoardHooks {
  std::function<bool(engine::IVec2)> isTaken;
  std::function<bool()> isPointerOverUI;                // the primary pointer is over the interface
  std::function<void(board::IBlockDragger&)> onPicked;  // colour-path barriers of its colours open
  std::function<void()> onDropped;                      // and close again
  std::function<board::GridAdGroupEntity*(engine::Vec2)> adGroupAt;
  std::function<void(board::GridAdGroupEntity&)> openUnlockSpaceModal;
  std::function<std::vector<board::BlockEntity*>()> boxes;
  std::function<std::vector<BoosterGate*>()> gates;
  std::function<void(GridHandlingType)> setMode;
  std::function<bool()> canAct;
};

class BlockBoardInput final : public DragBoard, public BoosterBoard {
 public:
  // `board` and `physics` must outlive this object.
  BlockBoardInput(board::BlockBoard& board, engine::PhysicsWorld& physics, BlockBoardHooks hooks);

  // Forgets the wrappers of the level's boxes; call when the level goes.
  void Clear();
  // The piece of a dragger of this level.
  DragPiece* PieceOf(board::IBlockDragger& dragger) { return _pieces.PieceOf(dragger); }
  static board::IBlockDragger& DraggerOf(DragPiece& piece) { return static_cast<BlockPiece&>(piece).Dragger(); }

  // DragBoard.
  std::vector<DragPiece*> PiecesAt(engine::Vec2 world) override;
  board::GridAdGroupEntity* AdGroupAt(engine::Vec2 world) override;
  BoosterBox* BoxAt(engine::Vec2 world) override;
  bool IsPointerOverUI() const override;
  std::vector<engine::IVec2> CellsUnder(DragPiece& piece) override;
  bool CanFit(DragPiece& piece) override;
  void PlaceCells(DragPiece& piece, const std::vector<engine::IVec2>& cells) override;
  void ClearCells(DragPiece& piece) override;
  engine::Vec3 SnapPosition(DragPiece& piece) override;
  void OnPicked(DragPiece& piece) override;
  void OnDropped() override;
  void OpenUnlockSpaceModal(board::GridAdGroupEntity& group) override;
  bool CanAct() const override;

  // BoosterBoard. The held piece is set down through `drag` when one is given.
  std::vector<BoosterBox*> Boxes() override;
  std::vector<BoosterGate*> Gates() override;
  void SetUpGridHandlingType(GridHandlingType type) override;
  void ResetSelectedBlockEntity() override;
  engine::Random& Random() override { return _random; }

  DragInput* drag = nullptr;

 private:
  std::vector<board::BlockEntity*> BlocksAt(engine::Vec2 world);

  board::BlockBoard* _board;
  engine::PhysicsWorld* _physics;
  BlockBoardHooks _hooks;
  BlockPieces _pieces;
  BlockTargets _targets;
  engine::Random _random;
};

// Turns the primary pointer of each frame into a PointerFrame: pressed and released are edges between frames.
class PointerTracker {
 public:
  // `toWorld` maps a screen point to the board's world plane.
  PointerFrame Next(const engine::Input& input, const std::function<engine::Vec2(engine::Vec2)>& toWorld);

 private:
  bool _wasDown = false;
};

}  // namespace flow
