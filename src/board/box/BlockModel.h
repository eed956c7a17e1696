#pragma once
// The plain model behind one box: its fixed description from the level record (shape, colour, direction, the
// mechanics and their start counters) and the few values that change in play (a limited lid's state, a move-count
// bomb's count and defusing, the screw sets still to open). Everything else of the box's play state lives in the
// entity. Initialize overwrites every decoded field, so nothing carries over when a pooled box is reused; the
// entity sets the spans and the board-axis direction again at every set-up.
#include <optional>
#include <vector>

#include "board/entity/Entity.h"
#include "board/records/LevelRecords.h"

namespace board {

class BlockModel final : public EntityModel<BlockModelData> {
 public:
  data::EntityType EntityType() const override { return data::EntityType::Block; }
  void Initialize(uint32_t entityUId, int32_t entityId, const BlockModelData& modelData) override;

  // The box can never move: it takes no cups and never needs clearing.
  bool hasMovementBlocked = false;

  data::BlockType ShapeType() const { return _shapeType; }
  // Movement restriction as designed, before the box's rotation.
  data::DirectionType VisualDirectionType() const { return _visualDirectionType; }
  // Grid columns and rows the box covers; 0 until the entity measures them.
  int HorizontalWidth() const { return _horizontalWidth; }
  int VerticalWidth() const { return _verticalWidth; }
  // Colour of the cups the box takes; under an outer layer, the layer's colour.
  int MatchedGateId() const { return _matchedGateId; }
  int OriginalMatchedGateId() const { return _originalMatchedGateId; }
  bool HasStar() const { return _hasStar; }
  bool HasLayer() const { return _hasLayer; }
  // Colour of the box under its outer layer.
  int LayerMatchedGateId() const { return _layerMatchedGateId; }
  int OriginalLayerMatchedGateId() const { return _originalLayerMatchedGateId; }
  bool HasIce() const { return _hasIce; }
  int IceCount() const { return _iceCount; }
  bool HasBomb() const { return _hasBomb; }
  bool HasMoveBasedBomb() const { return _hasMoveBasedBomb; }
  float BombDuration() const { return _bombDuration; }  // seconds
  // Boxes that may still leave the board before the move-count bomb explodes.
  int BombMoveCount() const { return _bombMoveCount; }
  bool IsKey() const { return _isKey; }
  bool IsLock() const { return _isLock; }
  bool IsLidOpened() const { return _isLidOpened; }
  bool IsLimitedLid() const { return _isLimitedLid; }
  bool IsHoldingGateKey() const { return _isHoldingGateKey; }
  int GateKeyId() const { return _gateKeyId; }
  int LockedCount() const { return _lockedCount; }
  bool IsScrewdriver() const { return _isScrewdriver; }
  bool IsScrewLock() const { return _isScrewLock; }
  int ScrewdriverId() const { return _screwdriverId; }
  int ScrewLockId() const { return _screwLockId; }
  int ScrewLockedCount() const { return _screwLockedCount; }
  bool IsJoinedGroup() const { return _isJoinedGroup; }
  int JoinedGroupId() const { return _joinedGroupId; }
  // Movement restriction in board axes, after the rotation (set by the entity).
  data::DirectionType MovementDirectionType() const { return _movementDirectionType; }
  // The screw sets still holding a screw-locked box; none for any other box.
  const std::optional<std::vector<LevelBlockScrewMatchedData>>& ScrewsMatchedData() const { return _screwsMatchedData; }

  // True when a listed screw set is opened by this screwdriver id.
  bool CheckMatchScrewdriverId(int checkedScrewdriverId) const;
  // Removes the last listed screw set of that id; nothing when none is listed.
  void RemoveMatchedScrewdriverId(int removedScrewdriverId);
  // The screwdriver id of a listed set drawn from the runtime's random source; -1 when none is listed.
  int GetRandomMatchedScrewdriverId() const;

  void SetUpHorizontalWidth(int width) { _horizontalWidth = width; }
  void SetUpVerticalWidth(int width) { _verticalWidth = width; }
  void SetMovementDirectionType(data::DirectionType direction) { _movementDirectionType = direction; }
  void SetLidOpened(bool opened) { _isLidOpened = opened; }
  void SetBombMoveCount(int count) { _bombMoveCount = count; }
  void SetHasMoveBasedBomb(bool has) { _hasMoveBasedBomb = has; }

 private:
  data::BlockType _shapeType = data::BlockType::One;
  data::DirectionType _visualDirectionType = data::DirectionType::Free;
  int _horizontalWidth = 0;
  int _verticalWidth = 0;
  int _matchedGateId = 0;
  int _originalMatchedGateId = 0;
  bool _hasStar = false;
  bool _hasLayer = false;
  int _layerMatchedGateId = 0;
  bool _hasIce = false;
  int _iceCount = 0;
  bool _hasBomb = false;
  bool _hasMoveBasedBomb = false;
  float _bombDuration = 0;
  int _bombMoveCount = 0;
  bool _isKey = false;
  bool _isLock = false;
  bool _isLidOpened = true;
  bool _isLimitedLid = false;
  bool _isHoldingGateKey = false;
  int _gateKeyId = 0;
  int _lockedCount = 0;
  bool _isScrewdriver = false;
  bool _isScrewLock = false;
  int _screwdriverId = 0;
  int _screwLockId = -1;
  int _screwLockedCount = 0;
  bool _isJoinedGroup = false;
  int _joinedGroupId = 0;
  int _originalLayerMatchedGateId = 0;
  data::DirectionType _movementDirectionType = data::DirectionType::Free;
  std::optional<std::vector<LevelBlockScrewMatchedData>> _screwsMatchedData;
};

}  // namespace board
