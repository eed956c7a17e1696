#pragma once
// A gate's plain model, copied from its level record.
#include <vector>

#include "board/entity/Entity.h"
#include "board/records/LevelRecords.h"

namespace board {

class GridGateModel final : public EntityModel<GridGateModelData> {
 public:
  data::EntityType EntityType() const override { return data::EntityType::GridGate; }
  void Initialize(uint32_t entityUId, int32_t entityId, const GridGateModelData& data) override;
  // Vertical on the Left and Right sides, Horizontal on Top and Down.
  static data::GridGateDirectionType GetDirection(data::GridGateLocationOrientationType side);

  std::vector<int> MatchedGateIds;  // the cups' colours, front first
  int CurrentGateID = -1;           // the front cup's colour
  data::GridGateDirectionType Direction = data::GridGateDirectionType::Horizontal;
  data::GridGateLocationOrientationType LocationOrientationType = data::GridGateLocationOrientationType::Top;
  bool HasStar = false;
  bool HasOpenCloseMechanic = false;
  bool IsClosedAtFirst = false;
  bool HasIce = false;
  bool IsLocked = false;
  int LockId = 0;
  int IceCount = 0;
  bool HasMovingOpenCloseMechanic = false;
  bool IsMovingOpenCloseMechanicInversed = false;
};

}  // namespace board
