/*
 * Gathers joined boxes and their cell markers into two parallel lists and moves them through a
 * single kinematic body. Initialize empties the lists, AddJoinedBlockEntity fills them, and
 * RepositionGroup then has to run before a drag, since that is where the boxes become children of
 * the group. Removing a box drops its markers, releases members left without a neighbour and
 * repositions what remains. The board supplies the grid snapping, the centre and the neighbour
 * test.
 */
#include "board/box/BlocksJoinedGroupEntity.h"

#include <algorithm>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "core/pool/PoolManager.h"
#include "engine/physics/Rigidbody2D.h"

namespace board {

const char* BlockJoinedVisualKey(engine::IVec2 offset) {
  struct Entry {
    engine::IVec2 offset;
    const char* key;
  };
  static constexpr Entry keys[]{
      {{0, 1}, "BlockTopJoined"},          {{0, -1}, "BlockDownJoined"},        {{-1, 0}, "BlockLeftJoined"},
      {{1, 0}, "BlockRightJoined"},        {{1, 1}, "BlockTopRightJoined"},     {{-1, 1}, "BlockTopLeftJoined"},
      {{1, -1}, "BlockBottomRightJoined"}, {{-1, -1}, "BlockBottomLeftJoined"},
  };
  // An offset outside the eight neighbours, such as (0,0) or (2,0), matches no entry and yields
  // the empty key.
  for (const Entry& entry : keys)
    if (entry.offset == offset) return entry.key;
  return "";
}

void BlocksJoinedGroupEntity::Initialize(int joinedGroupId) {
  _joinedGroupId = joinedGroupId;
  _groupedBlockEntities.clear();
  _blockEntitySlots.clear();
  SetUpBody();
}

void BlocksJoinedGroupEntity::SetUpBody() {
  // A reused pooled copy already has its body, so it is fetched and its settings are written again
  // instead of adding a second one.
  _rigidbody = &gameObject().GetOrAdd<engine::Rigidbody2D>();
  _rigidbody->SetType(engine::BodyType2D::Kinematic);
  _rigidbody->SetFixedRotation(true);
  _rigidbody->SetBullet(true);
  _rigidbody->SetGravityScale(0);
  _rigidbody->SetInterpolate(false);
}

void BlocksJoinedGroupEntity::AddJoinedBlockEntity(BlockEntity& box) {
  _groupedBlockEntities.push_back(&box);
  auto slots = box.BlockEntitySlots();
  _blockEntitySlots.insert(_blockEntitySlots.end(), slots.begin(), slots.end());
}

// The pivot goes to the group's centre plus the first marker's distance from its own snapped cell.
// With the marker at x 4.3, its cell at 4 and the centre at 5, the pivot lands at 5.3, so a group
// standing off the grid keeps that 0.3.
void BlocksJoinedGroupEntity::RepositionGroup() {
  BlockBoard* board = CurrentBlockBoard();
  if (!board || _blockEntitySlots.empty()) return;
  engine::Vec3 first = _blockEntitySlots.front()->Position();
  engine::Vec3 snapped = board->GetGridSlotPositionFromWorldPosition(first);
  engine::Vec3 centre = board->GetBlockCenterWorldPosition(*this);
  // Members are detached with their world positions kept before the pivot moves; otherwise those
  // already parented would be carried along with it.
  for (BlockEntity* member : _groupedBlockEntities) member->gameObject().SetParent(nullptr, true);
  transform().SetPosition({first.x - snapped.x + centre.x, first.y - snapped.y + centre.y, centre.z});
  for (BlockEntity* member : _groupedBlockEntities) member->gameObject().SetParent(&gameObject(), true);
}

void BlocksJoinedGroupEntity::RemoveSlotsOf(const BlockEntity& box) {
  for (BlockEntitySlot* slot : box.BlockEntitySlots()) std::erase(_blockEntitySlots, slot);
}

// A box that is not a member is ignored. The removed box leaves both lists before the loop, so it
// cannot count as a neighbour of those still inside.
void BlocksJoinedGroupEntity::RemoveJoinedBlockEntity(BlockEntity& removed) {
  if (std::find(_groupedBlockEntities.begin(), _groupedBlockEntities.end(), &removed) == _groupedBlockEntities.end())
    return;
  removed.gameObject().SetParent(nullptr, true);
  std::erase(_groupedBlockEntities, &removed);
  RemoveSlotsOf(removed);
  BlockBoard* board = CurrentBlockBoard();
  // Walking backwards lets the current member be erased without skipping one at a lower index. The
  // bound check covers the list shrinking by more than one during a pass.
  for (size_t i = _groupedBlockEntities.size(); i-- > 0;) {
    if (i >= _groupedBlockEntities.size()) continue;
    BlockEntity* member = _groupedBlockEntities[i];
    member->RemoveDiagonalLinkEntity(removed);
    // Without a board no neighbour can be confirmed, so the remaining members are all released,
    // and none is set back on its cells.
    if (board && board->CheckBlockJoinedGroupHasNeighbour(*member, _groupedBlockEntities)) continue;
    member->RemoveControlledBlocksJoinedGroup();
    std::erase(_groupedBlockEntities, member);
    RemoveSlotsOf(*member);
    if (board && !member->IsMoving()) board->ResetGroupBlockEntity(*member);
  }
  // The front marker may have belonged to a box that left, so the pivot is worked out again from
  // the markers that remain.
  if (!_groupedBlockEntities.empty()) RepositionGroup();
}

void BlocksJoinedGroupEntity::Dispose() {
  _groupedBlockEntities.clear();
  _blockEntitySlots.clear();
  core::PoolManager::Instance().Return(gameObject());
}

// One member that cannot be dragged holds the whole group; an empty group answers true.
bool BlocksJoinedGroupEntity::CanBeDragged() const {
  return std::all_of(_groupedBlockEntities.begin(), _groupedBlockEntities.end(),
                     [](BlockEntity* member) { return member->CanBeDragged(); });
}

bool BlocksJoinedGroupEntity::IsRockBlock() const {
  return std::any_of(_groupedBlockEntities.begin(), _groupedBlockEntities.end(),
                     [](BlockEntity* member) { return member->IsRockBlock(); });
}

// The body is dynamic while dragged and goes back to kinematic in SetUpOnEndMoving, so the two
// calls must be paired. Member visuals change even when there is no body.
void BlocksJoinedGroupEntity::SetUpOnStartMoving() {
  for (BlockEntity* member : _groupedBlockEntities) member->SetUpOnStartMovingVisual();
  if (!_rigidbody) return;
  _rigidbody->SetType(engine::BodyType2D::Dynamic);
  _rigidbody->SetInterpolate(true);
}

void BlocksJoinedGroupEntity::MovePosition(engine::Vec3 movedPosition) {
  if (_rigidbody) _rigidbody->MovePosition({movedPosition.x, movedPosition.y});
}

void BlocksJoinedGroupEntity::SetUpOnEndMoving() {
  for (BlockEntity* member : _groupedBlockEntities) member->SetUpOnStopMovingVisual();
  if (!_rigidbody) return;
  _rigidbody->SetType(engine::BodyType2D::Kinematic);
  _rigidbody->SetInterpolate(false);
}

}  // namespace board
