/*
 * Two components that sit beside a box entity or a joined-group entity and present it both as a
 * grid part and as a dragger. Most calls go straight to the entity, which is looked up on the same
 * object each time, so the answers follow its current state. What they do hold is small: the box
 * adapter its gate receiver, the group adapter a scratch list of its members' adapters. The entity
 * must be on the object before its adapter is used.
 */
#pragma once
// The box and its joined group seen through the grid's parts (see BoardAdapters.h).
#include <optional>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/gate/BlockGateReceiver.h"
#include "board/grid/BoardAdapters.h"

namespace board {

// One object plays both roles, so the grid can pass from box to dragger and back without a search,
// and both views share the adapter's lifetime.
class BlockEntityOnGrid final : public engine::Component, public BoxOnGrid, public DraggerOnGrid {
 public:
  // Dereferenced without a check: an adapter on an object that has no BlockEntity must not be
  // called. The functions that add adapters see the entity first.
  BlockEntity& Box() const { return *gameObject().Get<BlockEntity>(); }

  // BoxOnGrid
  engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, BlockModelData data,
                                       engine::Vec3 startPosition, engine::CancellationToken token) override;
  DraggerOnGrid& AsDragger() override { return *this; }
  GateReceiver* AsGateReceiver() override;
  void ValidateShape() override { Box().ValidateShape(); }
  void SetUpControlledBlocksJoinedGroup(GroupOnGrid* group) override;
  void AddDiagonalLinkEntity(BoxOnGrid& neighbour) override;
  bool HasDiagonalLinkTo(const BoxOnGrid& other) const override;
  engine::Task<> RunSetUpJoinedGroupVisualizationAsync(std::span<BoxOnGrid* const> groupedBoxes,
                                                       engine::CancellationToken token) override;
  // Comes from the box's model record, as do the lock queries below, while the states that change
  // during play are asked of the entity.
  bool IsMovementBlocked() const override { return Box().OwnerModel().hasMovementBlocked; }
  bool IsMovingOut() const override { return Box().IsMoving(); }
  bool IsFull() const override { return Box().IsFull(); }
  bool IsLidOpened() const override { return Box().IsLidOpened(); }
  bool IsModdedBox() const override { return Box().IsModdedBox(); }
  bool StillHasLayerCovered() const override { return Box().StillHasLayerCovered(); }
  int CurrentMatchedGateId() const override { return Box().CurrentMatchedGateId(); }
  int SegmentColor(int segment) const override;
  bool CheckItemMatchWithAnySegment(int colorId) const override;
  BlockWrongOrderState WrongBlockOrderState() const override { return Box().WrongBlockOrderState(); }
  void ResetWrongBlockOrderState() override { Box().ResetWrongBlockOrderState(); }
  void SetFitGate(engine::GameObject* gate) override { _fitGate = gate; }
  void SetWarn(bool warn) override;
  bool IsLockBox() const override { return Box().OwnerModel().IsLock(); }
  engine::Vec3 LockVisualPosition() const override { return Box().LockVisualPosition(); }
  bool IsScrewLockBox() const override { return Box().OwnerModel().IsScrewLock(); }
  bool CheckMatchScrewdriverId(int screwdriverId) const override {
    return Box().OwnerModel().CheckMatchScrewdriverId(screwdriverId);
  }
  std::pair<engine::GameObject*, engine::Vec3> GetScrewSetVisualPosition(int screwdriverId) override;
  void CheckStartBlockMechanicsOnCountDownStarted() override { Box().CheckStartBlockMechanicsOnCountDownStarted(); }
  void CheckReviveBlockMechanicsOnLevelRevived() override { Box().CheckReviveBlockMechanicsOnLevelRevived(); }
  void CheckSwitchOpenCloseMechanicStatus() override { Box().CheckSwitchOpenCloseMechanicStatus(); }
  void DestroyOnGrid() override { Box().Destroy(); }

  // DraggerOnGrid
  bool IsControlledInGroup() const override { return Box().IsControlledInGroup(); }
  BoxOnGrid& MainBlockEntity() override { return *this; }
  std::span<BoxOnGrid* const> GroupedBlockEntities() const override { return {}; }
  int BlockEntitySlotCount() const override { return int(Box().BlockEntitySlots().size()); }
  // The index is not checked; it must lie from 0 to BlockEntitySlotCount() - 1, and a negative one
  // would turn into a huge size_t.
  engine::Vec3 BlockEntitySlotPosition(int index) const override {
    return Box().BlockEntitySlots()[size_t(index)]->Position();
  }
  engine::Vec3 OwnerPosition() const override { return Box().transform().Position(); }

  // The adapter of a box, made on first ask.
  static BlockEntityOnGrid& Of(BlockEntity& box) { return box.gameObject().GetOrAdd<BlockEntityOnGrid>(); }

 private:
  engine::Weak<engine::GameObject> _fitGate;
  // Empty until the first AsGateReceiver call. Held by value inside the adapter, so the pointer
  // handed out needs no separate owner and ends with the adapter.
  std::optional<BlockGateReceiver> _receiver;
};

// The joined group's counterpart of the box adapter. Cells and position come from the group
// entity, while its boxes are given as their adapters, so callers never meet the entities
// themselves.
class JoinedGroupOnGrid final : public engine::Component, public GroupOnGrid, public DraggerOnGrid {
 public:
  // Needs a BlocksJoinedGroupEntity on the same object, with no check here.
  BlocksJoinedGroupEntity& Group() const { return *gameObject().Get<BlocksJoinedGroupEntity>(); }
  void Initialize(int joinedGroupId) override;
  void AddJoinedBlockEntity(BoxOnGrid& box) override;
  std::span<BoxOnGrid* const> GroupedBoxes() const override;
  void RepositionGroup() override { Group().RepositionGroup(); }
  void DisposeOnGrid() override { Group().Dispose(); }

  // Holds even for a group with a single member.
  bool IsControlledInGroup() const override { return true; }
  // The group's first box stands for it, so the group must have at least one when this is called.
  // The call rebuilds the member list, which can leave earlier spans stale; the reference itself
  // points to the adapter and not into the list.
  BoxOnGrid& MainBlockEntity() override { return *GroupedBoxes().front(); }
  // Shares its list with GroupedBoxes, so the two spans have the same short life. Copy the
  // pointers before asking the group again.
  std::span<BoxOnGrid* const> GroupedBlockEntities() const override { return GroupedBoxes(); }
  int BlockEntitySlotCount() const override { return int(Group().BlockEntitySlots().size()); }
  engine::Vec3 BlockEntitySlotPosition(int index) const override {
    return Group().BlockEntitySlots()[size_t(index)]->Position();
  }
  engine::Vec3 OwnerPosition() const override { return Group().transform().Position(); }

 private:
  // Mutable because the const getters refill it. It exists to give the returned spans storage,
  // owns none of the adapters, and is not a record of membership: the group entity is.
  mutable std::vector<BoxOnGrid*> _members;
};

// A box or joined group as the grid sees it, for the colour-path barriers and the occupancy of a drag; null for a
// dragger that is neither.
DraggerOnGrid* AsDraggerOnGrid(IBlockDragger& dragger);

}  // namespace board
