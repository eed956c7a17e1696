/*
 * Copies a gate's level record into plain fields and derives the direction from the side.
 */
#include "board/gate/GridGateModel.h"

namespace board {

void GridGateModel::Initialize(uint32_t entityUId, int32_t entityId, const GridGateModelData& data) {
  EntityModel::Initialize(entityUId, entityId, data);
  // Keeps the record's full list: hand-overs shrink the gate's own queue, not this.
  MatchedGateIds = data.matchedGateIds;
  // No cup exists yet; the queue code sets the colour once the cups are laid out, and again as the
  // front changes.
  CurrentGateID = -1;
  LocationOrientationType = data.locationOrientationType;
  Direction = GetDirection(data.locationOrientationType);
  HasStar = data.hasStar;
  HasOpenCloseMechanic = data.hasOpenCloseMechanic;
  IsClosedAtFirst = data.isClosedAtFirst;
  IsLocked = data.isLocked;
  LockId = data.lockId;
  HasIce = data.hasIce;
  IceCount = data.iceCount;
  HasMovingOpenCloseMechanic = data.hasMovingOpenCloseMechanic;
  IsMovingOpenCloseMechanicInversed = data.isMovingOpenCloseMechanicInversed;
}

data::GridGateDirectionType GridGateModel::GetDirection(data::GridGateLocationOrientationType side) {
  using enum data::GridGateLocationOrientationType;
  return side == Left || side == Right ? data::GridGateDirectionType::Vertical
                                       : data::GridGateDirectionType::Horizontal;
}

}  // namespace board
