/*
 * Forwards the gates' questions and orders to a box held through a weak reference, so a gate may
 * keep the receiver after the box is destroyed. Queries then fall back to fixed answers and orders
 * do nothing. Cup jumps are started without being awaited, while OpenLid can be awaited by the
 * caller.
 */
#include "board/gate/BlockGateReceiver.h"

#include <cmath>

#include "board/box/BlockBoard.h"

namespace board {

using namespace engine;

// A box that has gone takes nothing and fits nowhere.
bool BlockGateReceiver::HasMovementBlocked() const { return !Box() || Box()->OwnerModel().hasMovementBlocked; }
bool BlockGateReceiver::HasBeenTouchedByUser() const { return Box() && Box()->HasBeenTouchedByUser(); }
bool BlockGateReceiver::StillHasIceCovered() const { return Box() && Box()->StillHasIceCovered(); }
bool BlockGateReceiver::StillHasLockedCovered() const { return Box() && Box()->StillHasLockedCovered(); }
bool BlockGateReceiver::IsLidOpened() const { return Box() && Box()->IsLidOpened(); }
bool BlockGateReceiver::IsFull() const { return !Box() || Box()->IsFull(); }
// A missing box answers -2, distinct from the -1 that FindSegmentWithRoom uses for no segment.
int BlockGateReceiver::CurrentMatchedGateId() const { return Box() ? Box()->CurrentMatchedGateId() : -2; }

int BlockGateReceiver::FindSegmentWithRoom(int colorId) const {
  int segment = -1;
  // The index written by the box counts only when the match succeeds; otherwise the result is -1,
  // whatever was left in segment.
  return Box() && Box()->CheckItemMatchWithAnySegment(colorId, segment) ? segment : -1;
}

// The cells are copied into this receiver's own buffer, so the span holds until the next call on
// the same receiver, which refills it. It is empty without a box or a board.
std::span<const GridCoordinate> BlockGateReceiver::GridCoordinates() const {
  _cells.clear();
  BlockBoard* board = CurrentBlockBoard();
  if (Box() && board) {
    std::span<const GridCoordinate> cells = board->GetBlockGridCoordinates(*Box());
    _cells.assign(cells.begin(), cells.end());
  }
  return _cells;
}

void BlockGateReceiver::JumpItemToBlock(ColorItemEntity& cup, CancellationToken token) {
  if (BlockEntity* box = Box()) Spawn(box->JumpItemToBlock(AsBlockCup(cup)), token);
}

void BlockGateReceiver::JumpItemToSegment(int segment, ColorItemEntity& cup, CancellationToken token) {
  // The method returns nothing to wait on, so a caller carries on while the cup may still be in
  // flight; the token is the way to stop the jump.
  if (BlockEntity* box = Box()) Spawn(box->JumpItemToSegment(segment, AsBlockCup(cup)), token);
}

Task<> BlockGateReceiver::OpenLid(bool force, CancellationToken token) {
  if (BlockEntity* box = Box()) co_await box->OpenLid(force, token);
}

void BlockGateReceiver::FillBlock() {
  if (BlockEntity* box = Box()) box->FillBlock();
}

void BlockGateReceiver::FillSegment(int segment) {
  if (BlockEntity* box = Box()) box->FillSegment(segment);
}

// Rounding removes small errors from the quaternion conversion: 89.9998 becomes 90 and can be
// compared with a right angle. A missing box reports 0.
float BlockGateReceiver::RotationZDegrees() const {
  return Box() ? std::round(ToEulerDegrees(Box()->transform().Rotation()).z) : 0;
}

data::BlockType BlockGateReceiver::ShapeType() const {
  return Box() ? Box()->OwnerModel().ShapeType() : data::BlockType::One;
}

void BlockGateReceiver::SetFitWrongBlockOrderState() {
  if (BlockEntity* box = Box()) box->SetFitWrongBlockOrderState();
}

bool BlockGateReceiver::CanBePlacedAtGridByAnyOfItsSlots(GridCoordinate cell) {
  return Box() && Box()->CanTheBlockBePlacedAtThisGridByAnyOfItSlot(cell);
}

}  // namespace board
