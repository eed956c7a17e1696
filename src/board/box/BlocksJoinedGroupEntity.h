#pragma once
// A joined group: boxes with the same joined-group id, dragged as one body. The group owns the one physics body;
// from its first reposition on the members are its children, so their colliders move with it. A member leaves
// when it fills, when a booster removes it or with the level; members left touching nobody are released and set
// back on their cells, so a group never keeps a single member.
#include <span>
#include <vector>

#include "board/box/BlockDragger.h"
#include "board/entity/Entity.h"

namespace engine {
class Rigidbody2D;
}

namespace board {

class BlocksJoinedGroupEntity final : public DisposableEntity, public IBlockDragger {
 public:
  // Called right after the group is taken from the pool: an empty group with a kinematic body.
  void Initialize(int joinedGroupId);
  // Appends the box and its markers; it neither reparents the box nor checks it is already a member.
  void AddJoinedBlockEntity(BlockEntity& box);
  // Puts the pivot at the members' cells and parents the members under it; the members do not move.
  void RepositionGroup();
  // Takes a member out and releases every member that no longer touches the group.
  void RemoveJoinedBlockEntity(BlockEntity& removed);
  // Back to the pool; does nothing to the members.
  void Dispose() override;
  void Destroy() override { Dispose(); }

  std::span<BlockEntity* const> GroupedBlockEntities() const { return _groupedBlockEntities; }
  int JoinedGroupId() const { return _joinedGroupId; }
  engine::Rigidbody2D* Rigidbody() const { return _rigidbody; }

  bool IsControlledInGroup() const override { return true; }
  BlockEntity* MainBlockEntity() override { return nullptr; }
  engine::Transform& OwnerTransform() override { return transform(); }
  std::span<BlockEntitySlot* const> BlockEntitySlots() const override { return _blockEntitySlots; }
  data::DirectionType MovementDirectionType() const override { return data::DirectionType::Free; }
  IBlockDragger* ControlledBlockDragger() override { return nullptr; }
  bool CanBeDragged() const override;
  bool IsRockBlock() const override;
  bool IsMoving() const override { return false; }
  void SetUpOnStartMoving() override;
  void MovePosition(engine::Vec3 movedPosition) override;
  void SetUpOnEndMoving() override;

 private:
  void RemoveSlotsOf(const BlockEntity& box);
  void SetUpBody();

  engine::Rigidbody2D* _rigidbody = nullptr;
  std::vector<BlockEntitySlot*> _blockEntitySlots;
  std::vector<BlockEntity*> _groupedBlockEntities;
  int _joinedGroupId = 0;
};

// Pool key of a group's template.
inline constexpr const char* BlocksJoinedGroupKey = "BlocksJoinedGroup";
// Pool key of the connector pointing from a box's cell along offset (one of the eight neighbours), or "".
const char* BlockJoinedVisualKey(engine::IVec2 offset);

}  // namespace board
