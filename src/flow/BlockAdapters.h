#pragma once
// The real boxes as the drag input and the boosters see them. The grid manager keeps one BlockPieces and one
// BlockTargets per level and clears them when the level goes (the boxes are pooled, never destroyed mid-level, so
// a wrapper stays valid while its level runs). Main thread only.
#include <memory>
#include <vector>

#include "flow/BoardControl.h"
#include "flow/DragInput.h"

namespace board {
class BlockEntity;
class IBlockDragger;
}  // namespace board

namespace engine {
class GameObject;
}

namespace flow {

class BlockPieces;

// A box or joined group behind the drag input's DragPiece.
class BlockPiece final : public DragPiece {
 public:
  BlockPiece(board::IBlockDragger& dragger, BlockPieces& pieces) : _dragger(&dragger), _pieces(&pieces) {}
  board::IBlockDragger& Dragger() const { return *_dragger; }

  DragPiece* ControlledBlockDragger() override;
  bool Contains(const DragPiece& member) const override;
  bool CanBeDragged() const override;
  bool HasMovementBlocked() const override;
  bool IsRockBlock() const override;
  bool IsMoving() const override;
  data::DirectionType MovementDirectionType() const override;
  engine::Vec2 WorldPosition() const override;
  void SetUpOnStartMoving() override;
  void MovePosition(engine::Vec3 position) override;
  void SetUpOnEndMoving() override;
  void SetPosition(engine::Vec3 position) override;
  engine::GameObject* PulseObject() override;

 private:
  board::IBlockDragger* _dragger;
  BlockPieces* _pieces;
};

// One piece per dragger, made on first use.
class BlockPieces {
 public:
  DragPiece* PieceOf(board::IBlockDragger& dragger);
  void Clear() { _pieces.clear(); }

 private:
  std::vector<std::unique_ptr<BlockPiece>> _pieces;
};

// A box behind the director's and the boosters' BoosterBox.
class BlockTarget final : public BoosterBox {
 public:
  explicit BlockTarget(board::BlockEntity& box) : _box(&box) {}
  board::BlockEntity& Box() const { return *_box; }

  BlockGetHammeredData GetHammered() override;
  bool IsKey() const override;
  bool StillHasKeyCovered() const override;
  void ClearCoveredKey() override;
  bool IsScrewdriver() const override;
  bool StillHasScrewdriverCovered() const override;
  int ScrewdriverId() const override;
  void ClearCoveredScrewdriver() override;
  bool IsFull() const override;
  int CurrentMatchedGateId() const override;
  int GetSegmentColor(int segment) const override;
  bool IsSegmentFull(int segment) const override;
  void RemoveBlock(bool force, std::function<void()> onRemoval) override;
  void SetHighlightVisibilityOnBoosterUsage(bool isVisible) override;
  bool IsMovementBlocked() const override;
  bool IsLeaving() const override;
  bool StillHasIceCovered() const override;
  int CurrentIceCount() const override;
  int EmptySlot() const override;
  engine::Vec3 Position() const override;

 private:
  board::BlockEntity* _box;
};

// One target per box, made on first use.
class BlockTargets {
 public:
  BoosterBox* TargetOf(board::BlockEntity& box);
  std::vector<BoosterBox*> TargetsOf(const std::vector<board::BlockEntity*>& boxes);
  void Clear() { _targets.clear(); }

 private:
  std::vector<std::unique_ptr<BlockTarget>> _targets;
};

}  // namespace flow
