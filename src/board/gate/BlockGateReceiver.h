#pragma once
// A box on the board as the gates see it: the GateReceiver answers of a BlockEntity. The level side of the gates
// keeps one of these per live box, in the entities manager's order.
#include <vector>

#include "board/box/BlockEntity.h"
#include "board/gate/GateBoard.h"

namespace board {

class BlockGateReceiver final : public GateReceiver {
 public:
  explicit BlockGateReceiver(BlockEntity& box) : _box(box) {}
  BlockEntity* Box() const { return _box.Get(); }

  bool HasMovementBlocked() const override;
  bool HasBeenTouchedByUser() const override;
  bool StillHasIceCovered() const override;
  bool StillHasLockedCovered() const override;
  bool IsLidOpened() const override;
  bool IsFull() const override;
  int CurrentMatchedGateId() const override;
  int FindSegmentWithRoom(int colorId) const override;
  std::span<const GridCoordinate> GridCoordinates() const override;
  void JumpItemToBlock(ColorItemEntity& cup, engine::CancellationToken token) override;
  void JumpItemToSegment(int segment, ColorItemEntity& cup, engine::CancellationToken token) override;
  engine::Task<> OpenLid(bool force, engine::CancellationToken token) override;
  void FillBlock() override;
  void FillSegment(int segment) override;
  // The box's turn about z, to the whole degree (the fit masks are kept for the four right angles).
  float RotationZDegrees() const override;
  data::BlockType ShapeType() const override;
  void SetFitWrongBlockOrderState() override;
  bool CanBePlacedAtGridByAnyOfItsSlots(GridCoordinate cell) override;

 private:
  engine::Weak<BlockEntity> _box;
  mutable std::vector<GridCoordinate> _cells;
};

}  // namespace board
