/*
 * Decodes one level record into the fields of a box model and keeps the list of screw sets that
 * still hold the box. Initialize comes first and sets the state that the other methods read.
 * Mechanics are read as flags from the record's element type, while counters and ids are copied as
 * they are. The three screw methods share one optional list and take a missing list as nothing
 * listed: they answer false, change nothing or return -1.
 */
#include "board/box/BlockModel.h"

#include "util/Collections.h"

namespace board {

using data::BlockElementType;

void BlockModel::Initialize(uint32_t entityUId, int32_t entityId, const BlockModelData& modelData) {
  EntityModel::Initialize(entityUId, entityId, modelData);
  const BlockElementData& element = modelData.elementData;
  auto has = [&](BlockElementType flag) { return data::Contains(element.blockElementType, flag); };
  _shapeType = modelData.shapeType;
  _visualDirectionType = modelData.visualDirectionType;
  _matchedGateId = _originalMatchedGateId = modelData.matchedGateId;
  hasMovementBlocked = has(BlockElementType::MovementBlocked);
  _hasStar = has(BlockElementType::Star);
  _hasLayer = modelData.layerData.hasLayer;
  _hasIce = has(BlockElementType::Ice);
  _iceCount = element.iceCount;
  _hasBomb = has(BlockElementType::TimerBomb);
  _hasMoveBasedBomb = has(BlockElementType::MoveBasedBomb);
  _bombDuration = element.bombTriggerDuration;
  _bombMoveCount = element.bombTriggerMoveCount;
  _isKey = has(BlockElementType::Key);
  _isLock = has(BlockElementType::Lock);
  _lockedCount = element.lockedCount;
  _isHoldingGateKey = has(BlockElementType::GateKey);
  _gateKeyId = element.gateKeyId;
  _isScrewdriver = has(BlockElementType::Scissors);
  _isScrewLock = has(BlockElementType::Ropes);
  _isLimitedLid = modelData.isLimitedBlock;
  // A box without a limited lid starts open whatever the record says; isLidOpenAtStart counts for
  // limited lids alone.
  _isLidOpened = !_isLimitedLid || element.isLidOpenAtStart;
  _screwdriverId = element.screwdriverId;
  _screwLockId = modelData.screwLockId;
  // Cleared first because an empty record list skips the block below, and a reused model would
  // otherwise keep its old sets.
  _screwsMatchedData.reset();
  _screwLockedCount = 0;
  if (!element.screwsMatchedData.empty()) {
    _screwsMatchedData = element.screwsMatchedData;
    // This is the starting number. Removing a set shortens the list but not this count: after one
    // of 3 is removed, the list has 2 and the count is still 3.
    _screwLockedCount = int(element.screwsMatchedData.size());
  }
  _isJoinedGroup = modelData.joinedGroupData.isJoinedGroup;
  _joinedGroupId = modelData.joinedGroupData.joinedGroupId;
  _layerMatchedGateId = _originalLayerMatchedGateId = modelData.layerData.layerMatchedGateId;
  _horizontalWidth = _verticalWidth = 0;
  _movementDirectionType = data::DirectionType::Free;
}

bool BlockModel::CheckMatchScrewdriverId(int checkedScrewdriverId) const {
  if (!_screwsMatchedData) return false;
  for (const auto& entry : *_screwsMatchedData)
    if (entry.screwdriverId == checkedScrewdriverId) return true;
  return false;
}

void BlockModel::RemoveMatchedScrewdriverId(int removedScrewdriverId) {
  if (!_screwsMatchedData) return;
  auto& list = *_screwsMatchedData;
  // Walks from the back and stops at the first hit, so duplicates go one per call: removing 4 from
  // 4, 7, 4 leaves 4, 7.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].screwdriverId == removedScrewdriverId) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return;
    }
  }
}

int BlockModel::GetRandomMatchedScrewdriverId() const {
  // Removals can leave a list that exists but is empty, so both cases are caught before the draw.
  if (!_screwsMatchedData || _screwsMatchedData->empty()) return -1;
  return util::RandomElement(*_screwsMatchedData).screwdriverId;
}

}  // namespace board
