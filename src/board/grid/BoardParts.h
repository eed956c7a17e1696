#pragma once
// What the grid and the entities manager ask of the board's other entities: the boxes, their joined groups, the
// gates and the cups. The box, group, gate and cup components implement these next to their own classes, so the
// grid builds and judges a board without knowing how a box fills or a gate moves its queue. Each object is the
// component on a pooled template's root; the grid finds it with GameObject::Get<...>().
//
// Main thread only. A pointer handed out stays valid while its object is live on the board.
#include <cstdint>
#include <span>
#include <utility>

#include "board/box/BlockDragger.h"
#include "board/records/LevelRecords.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace board {

class BoxOnGrid;
class GateReceiver;
class GroupOnGrid;

// What the player drags: one box, or a joined group moved as one.
class DraggerOnGrid {
 public:
  virtual ~DraggerOnGrid() = default;
  // The dragger is a group (its members are tested for the colour-path barriers).
  virtual bool IsControlledInGroup() const = 0;
  // The box that stands for the dragger.
  virtual BoxOnGrid& MainBlockEntity() = 0;
  // The boxes of a group, in the order they were added; empty for a single box.
  virtual std::span<BoxOnGrid* const> GroupedBlockEntities() const = 0;
  // The dragger's cell markers, one per box cell, in a fixed order: how many and each one's world position.
  virtual int BlockEntitySlotCount() const = 0;
  virtual engine::Vec3 BlockEntitySlotPosition(int index) const = 0;
  // The world position of what moves (z is kept when the dragger snaps).
  virtual engine::Vec3 OwnerPosition() const = 0;
};

class BoxOnGrid {
 public:
  virtual ~BoxOnGrid() = default;
  // Set-up for one level (the entity's InitializeAsync): uid, shape number, a copy of the record, start position.
  virtual engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, BlockModelData data,
                                               engine::Vec3 startPosition, engine::CancellationToken token) = 0;
  // The box as a dragger of its own (its cells, for the occupancy).
  virtual DraggerOnGrid& AsDragger() = 0;
  // The box as the gates see it, or null for a box that takes no cups.
  virtual GateReceiver* AsGateReceiver();
  // The box measures the columns and rows it covers; before its cells are first occupied.
  virtual void ValidateShape() = 0;
  // The box's joined group, or none.
  virtual void SetUpControlledBlocksJoinedGroup(GroupOnGrid* group) = 0;
  // Diagonal links inside a joined group, recorded by the grid manager's neighbour queries.
  virtual void AddDiagonalLinkEntity(BoxOnGrid& neighbour) = 0;
  virtual bool HasDiagonalLinkTo(const BoxOnGrid& other) const = 0;
  virtual engine::Task<> RunSetUpJoinedGroupVisualizationAsync(std::span<BoxOnGrid* const> groupedBoxes,
                                                               engine::CancellationToken token) = 0;

  // Rules' view of the box.
  virtual bool IsMovementBlocked() const = 0;  // never moves: left out of every count
  virtual bool IsMovingOut() const = 0;        // its fly-out has begun
  virtual bool IsFull() const = 0;
  virtual bool IsLidOpened() const = 0;
  virtual bool IsModdedBox() const = 0;  // two colour segments of different colours
  virtual bool StillHasLayerCovered() const = 0;
  // The colour it takes now: the layer's while covered, -1 for an uncovered multi-colour box.
  virtual int CurrentMatchedGateId() const = 0;
  // Colour of segment 0 or 1 of a multi-colour box, -1 when there is no such segment.
  virtual int SegmentColor(int segment) const = 0;
  // A segment of that colour still has room.
  virtual bool CheckItemMatchWithAnySegment(int colorId) const = 0;
  virtual BlockWrongOrderState WrongBlockOrderState() const = 0;
  virtual void ResetWrongBlockOrderState() = 0;
  virtual void SetFitGate(engine::GameObject* gate) = 0;
  // The wrong-order warning on the box's renderer.
  virtual void SetWarn(bool warn) = 0;

  // Lock and screw-lock queries for the key and screwdriver flights.
  virtual bool IsLockBox() const = 0;
  virtual engine::Vec3 LockVisualPosition() const = 0;
  virtual bool IsScrewLockBox() const = 0;
  virtual bool CheckMatchScrewdriverId(int screwdriverId) const = 0;
  virtual std::pair<engine::GameObject*, engine::Vec3> GetScrewSetVisualPosition(int screwdriverId) = 0;

  // The director's phases, handed on by the entities manager.
  virtual void CheckStartBlockMechanicsOnCountDownStarted() = 0;
  virtual void CheckReviveBlockMechanicsOnLevelRevived() = 0;
  virtual void CheckSwitchOpenCloseMechanicStatus() = 0;
  // Tears the box down with its level.
  virtual void DestroyOnGrid() = 0;
};

class GroupOnGrid {
 public:
  virtual ~GroupOnGrid() = default;
  virtual void Initialize(int joinedGroupId) = 0;
  virtual void AddJoinedBlockEntity(BoxOnGrid& box) = 0;
  virtual std::span<BoxOnGrid* const> GroupedBoxes() const = 0;
  // Moves the group's body to the centre of its members, after the grid's validation.
  virtual void RepositionGroup() = 0;
  virtual void DisposeOnGrid() = 0;
};

class GateOnGrid {
 public:
  virtual ~GateOnGrid() = default;
  virtual engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, GridGateModelData data,
                                               engine::Vec3 startPosition, engine::CancellationToken token) = 0;
  // Marks the cells under the gate's slots occupied (through the grid manager).
  virtual void ValidateGrid() = 0;
  // The colour of the front cup, -1 when the queue is empty.
  virtual int GateId() const = 0;
  // Closed by its open-close mechanic now.
  virtual bool IsGateCurrentlyClosed() const = 0;
  // Whether the box could ever stand in front of the gate; sets the box's fit state.
  virtual bool CanThisBlockEverFit(BoxOnGrid& box) = 0;
  virtual void CheckSwitchOpenCloseMechanicStatus() = 0;
  virtual void DisposeOnGrid() = 0;
};

class CupOnGrid {
 public:
  virtual ~CupOnGrid() = default;
  virtual engine::Task<> InitializeOnGridAsync(uint32_t entityUId, int32_t entityId, ColorItemModelData data,
                                               engine::Vec3 startPosition, engine::CancellationToken token) = 0;
};

}  // namespace board
