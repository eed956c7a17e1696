#pragma once
// What the player drags: one box or a joined group of boxes. The drag input finds the dragger under the finger,
// asks its ControlledBlockDragger (a member of a group answers with its group), checks CanBeDragged, then calls
// SetUpOnStartMoving, MovePosition every frame and SetUpOnEndMoving, never knowing which kind it holds.
#include <span>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace board {

class BlockEntity;
class BlockEntitySlot;

// A box's fit state for the wrong-order loss rule.
enum class BlockWrongOrderState : int32_t { NoGate = 0, NoFit = 1, Fit = 2 };

// Signs that the tilt multiplies the box's motion by, and that a fly-out writes its side into. Each box owns one
// for itself, (1, 1, 1) at rest, and one for its outer layer, (0, 0, 0) at rest.
struct BlockEntityDragVelocityHolder {
  engine::Vec3 signVelocity{1, 1, 1};
};

class IBlockDragger {
 public:
  virtual ~IBlockDragger() = default;
  // The dragger is a box driven by a joined group.
  virtual bool IsControlledInGroup() const = 0;
  // The box that stands for the dragger; null for a group.
  virtual BlockEntity* MainBlockEntity() = 0;
  // The transform that moves.
  virtual engine::Transform& OwnerTransform() = 0;
  // The cell markers, one per covered cell, in a fixed order.
  virtual std::span<BlockEntitySlot* const> BlockEntitySlots() const = 0;
  // Allowed movement in board axes.
  virtual data::DirectionType MovementDirectionType() const = 0;
  // What is really dragged when this one is picked: a member's group (unless the member is leaving), else
  // itself; null for a group.
  virtual IBlockDragger* ControlledBlockDragger() = 0;
  // The dragger may be moved now: nothing holds it (ice, lock, screw lock) and its movement is not blocked.
  virtual bool CanBeDragged() const = 0;
  // Chooses the sound of a refused tap: the box started iced.
  virtual bool IsRockBlock() const = 0;
  // Leaving the board: never picked.
  virtual bool IsMoving() const = 0;
  // The drag starts: lift and outline, body dynamic.
  virtual void SetUpOnStartMoving() = 0;
  // One drag step towards movedPosition (world units; z ignored). The body follows at the next fixed steps,
  // stopped by walls.
  virtual void MovePosition(engine::Vec3 movedPosition) = 0;
  // The drag ends: set down visually, body kinematic. Placing on cells is the drag input's.
  virtual void SetUpOnEndMoving() = 0;
};

}  // namespace board
