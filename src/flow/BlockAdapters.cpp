/*
 * Wraps the board's draggers and blocks as the DragPiece and BoosterBox objects that other code
 * handles. The wrappers forward nearly every call and keep no copy of the board's state, so each
 * answer is read at the time of asking. BlockPieces and BlockTargets make a wrapper on the first
 * request and hand back the same one afterwards, which lets callers compare wrappers by pointer.
 * Entries are matched by the address of the wrapped object, so that object has to stay alive as
 * long as its wrapper is used.
 */
#include "flow/BlockAdapters.h"

#include <algorithm>

#include "board/box/BlockDragger.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace flow {

// Goes through the shared registry instead of making a new piece, so the result can be compared by
// pointer with pieces obtained elsewhere. Null when the dragger controls none.
DragPiece* BlockPiece::ControlledBlockDragger() {
  board::IBlockDragger* controlled = _dragger->ControlledBlockDragger();
  return controlled ? _pieces->PieceOf(*controlled) : nullptr;
}

// True for the piece itself, or when this piece is a joined group and the other's main block is
// one of its members. It is not symmetric: with A and B joined, the group's piece contains A's,
// but a piece whose dragger is the single block A contains neither B's nor the group's.
bool BlockPiece::Contains(const DragPiece& member) const {
  if (&member == this) return true;
  const auto* piece = dynamic_cast<const BlockPiece*>(&member);
  if (!piece) return false;
  auto* group = dynamic_cast<board::BlocksJoinedGroupEntity*>(_dragger);
  board::BlockEntity* box = piece->Dragger().MainBlockEntity();
  if (!group || !box) return false;
  std::span<board::BlockEntity* const> members = group->GroupedBlockEntities();
  return std::find(members.begin(), members.end(), box) != members.end();
}

bool BlockPiece::CanBeDragged() const { return _dragger->CanBeDragged(); }

// A dragger without a main block counts as not blocked.
bool BlockPiece::HasMovementBlocked() const {
  board::BlockEntity* box = _dragger->MainBlockEntity();
  return box && box->OwnerModel().hasMovementBlocked;
}

bool BlockPiece::IsRockBlock() const { return _dragger->IsRockBlock(); }
bool BlockPiece::IsMoving() const { return _dragger->IsMoving(); }
data::DirectionType BlockPiece::MovementDirectionType() const { return _dragger->MovementDirectionType(); }

engine::Vec2 BlockPiece::WorldPosition() const {
  engine::Vec3 p = _dragger->OwnerTransform().Position();
  return engine::Vec2(p.x, p.y);
}

void BlockPiece::SetUpOnStartMoving() { _dragger->SetUpOnStartMoving(); }
void BlockPiece::MovePosition(engine::Vec3 position) { _dragger->MovePosition(position); }
void BlockPiece::SetUpOnEndMoving() { _dragger->SetUpOnEndMoving(); }
// Writes the transform directly, whereas MovePosition leaves the move to the dragger.
void BlockPiece::SetPosition(engine::Vec3 position) { _dragger->OwnerTransform().SetPosition(position); }
engine::GameObject* BlockPiece::PulseObject() { return &_dragger->OwnerTransform().gameObject(); }

DragPiece* BlockPieces::PieceOf(board::IBlockDragger& dragger) {
  for (const auto& piece : _pieces)
    if (&piece->Dragger() == &dragger) return piece.get();
  // Held by unique_ptr so that pointers already handed out survive the vector's growth. The piece
  // gets this registry to look up its controlled dragger.
  _pieces.push_back(std::make_unique<BlockPiece>(dragger, *this));
  return _pieces.back().get();
}

BlockGetHammeredData BlockTarget::GetHammered() {
  board::BlockGetHammeredData hit = _box->GetHammered();
  return {.hasHammeredOnLockedBlock = hit.hasHammeredOnLockedBlock,
          .hasHammeredOnIceBlock = hit.hasHammeredOnIceBlock,
          .hasHammeredOnBombBlock = hit.hasHammeredOnBombBlock,
          .hasHammeredOnScrewLockedBlock = hit.hasHammeredOnScrewLockedBlock,
          .hammeredScrewLockedBlockScrewdriverId = hit.hammeredScrewLockedBlockScrewdriverId};
}

bool BlockTarget::IsKey() const { return _box->OwnerModel().IsKey(); }
bool BlockTarget::StillHasKeyCovered() const { return _box->StillHasKeyCovered(); }
void BlockTarget::ClearCoveredKey() { _box->ClearCoveredKey(); }
bool BlockTarget::IsScrewdriver() const { return _box->OwnerModel().IsScrewdriver(); }
bool BlockTarget::StillHasScrewdriverCovered() const { return _box->StillHasScrewdriverCovered(); }
int BlockTarget::ScrewdriverId() const { return _box->OwnerModel().ScrewdriverId(); }
void BlockTarget::ClearCoveredScrewdriver() { _box->ClearCoveredScrewdriver(); }
bool BlockTarget::IsFull() const { return _box->IsFull(); }
int BlockTarget::CurrentMatchedGateId() const { return _box->CurrentMatchedGateId(); }
int BlockTarget::GetSegmentColor(int segment) const { return _box->GetSegmentColor(segment); }
bool BlockTarget::IsSegmentFull(int segment) const { return _box->IsSegmentFull(segment); }

// A box that is already leaving is left alone, and onRemoval is then dropped without being called.
// Otherwise the removal is spawned under the box's level token, and this returns without awaiting
// its end.
void BlockTarget::RemoveBlock(bool force, std::function<void()> onRemoval) {
  if (_box->IsLeaving()) return;
  engine::CancellationToken token = _box->LevelToken();
  engine::Spawn(_box->RemoveBlock(std::move(onRemoval), force), token);
}

void BlockTarget::SetHighlightVisibilityOnBoosterUsage(bool isVisible) {
  _box->SetHighlightVisibilityOnBoosterUsage(isVisible);
}
bool BlockTarget::IsMovementBlocked() const { return _box->OwnerModel().hasMovementBlocked; }
bool BlockTarget::IsLeaving() const { return _box->IsLeaving(); }
bool BlockTarget::StillHasIceCovered() const { return _box->StillHasIceCovered(); }
int BlockTarget::CurrentIceCount() const { return _box->CurrentIceCount(); }
int BlockTarget::EmptySlot() const { return _box->EmptySlot(); }
engine::Vec3 BlockTarget::Position() const { return _box->transform().Position(); }

BoosterBox* BlockTargets::TargetOf(board::BlockEntity& box) {
  for (const auto& target : _targets)
    if (&target->Box() == &box) return target.get();
  _targets.push_back(std::make_unique<BlockTarget>(box));
  return _targets.back().get();
}

// Null boxes are skipped, so positions may shift: {A, null, B} gives two targets, with B's at
// index 1. A box listed twice yields the same pointer twice.
std::vector<BoosterBox*> BlockTargets::TargetsOf(const std::vector<board::BlockEntity*>& boxes) {
  std::vector<BoosterBox*> targets;
  targets.reserve(boxes.size());
  for (board::BlockEntity* box : boxes)
    if (box) targets.push_back(TargetOf(*box));
  return targets;
}

}  // namespace flow
