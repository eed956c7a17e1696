#pragma once
// The drag input's and the boosters' board over the live board of real boxes: the grid manager's board the boxes
// stand on (cells, snapping, occupancy, the grid's colour-path barriers, the input mode), the physics world the
// finger is tested against, the entities manager's live boxes and the grid's gates. The grid manager makes one,
// feeds it one PointerFrame a frame through its DragInput, and clears it when the level goes. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "flow/BlockAdapters.h"
#include "flow/BoardBoosters.h"
#include "flow/DragInput.h"

namespace board {
class BoosterVisuals;
}  // namespace board
namespace engine {
class Input;
class PhysicsWorld;
}  // namespace engine

namespace flow {

class GridManager;

class BlockBoardInput final : public DragBoard, public BoosterBoard {
 public:
  // `manager` and `physics` must outlive this object.
  BlockBoardInput(GridManager& manager, engine::PhysicsWorld& physics);

  // Forgets the wrappers of the level's boxes and gates; call when the level goes.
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
  // The board camera's background, dimmed to the grid manager's fade value while armed.
  void FadeBackground(bool armed) override;
  // The boosters' show through the visuals hook; without visuals each still shakes the camera and buzzes, so the
  // hit lands at once. The bomb comes in from below the screen, the rocket from its top on a random side arc.
  engine::Task<> PlayHammerSwing(BoosterBox& box, engine::Vec3 position, engine::CancellationToken token) override;
  engine::Task<> PlayBombDrop(engine::Vec3 target, engine::CancellationToken token) override;
  engine::Task<> PlayRocketFlight(engine::Vec3 target, engine::CancellationToken token) override;
  void PlayBoxBreak(engine::Vec3 position) override;

  DragInput* drag = nullptr;

 private:
  std::vector<board::BlockEntity*> BlocksAt(engine::Vec2 world);
  // The boosters' models and effects (the game scene's), or null.
  board::BoosterVisuals* Visuals() const;

  GridManager* _manager;
  engine::PhysicsWorld* _physics;
  BlockPieces _pieces;
  BlockTargets _targets;
  std::vector<std::unique_ptr<BoosterGate>> _gateTargets;  // one per gate of the level, made on first use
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
