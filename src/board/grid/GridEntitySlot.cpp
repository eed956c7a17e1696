/*
 * Keeps a cell's barrier as two separate things: a solid flag that changes at once, and a visible
 * part that Update eases after it. SetUp, a pick and a drop all write the flag through
 * SetBarrierSolid, which tells the owning grid only when the value really changes. A colour value
 * of -1 marks a plain cell, which the pick, drop and frame steps leave alone.
 */
#include "board/grid/GridEntitySlot.h"

#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "data/config/ConfigDataManager.h"
#include "engine/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace board {

void GridEntitySlot::SetUp(GridCoordinate gridCoordinate, int colorTypeValue, GridEntity* owner) {
  _gridCoordinate = gridCoordinate;
  _tilePathColorTypeValue = colorTypeValue;
  _owner = owner;
  bool isPath = colorTypeValue >= 0;
  // The lowest bit of x + y picks the colour: cell (2, 3) sums to 5 and takes floorColors[1], its
  // neighbour (3, 3) sums to 6 and takes floorColors[0].
  if (auto* floor = floorRenderer.Get()) floor->SetColor(floorColors[(gridCoordinate.x + gridCoordinate.y) & 1]);
  if (auto* holder = colorSlotHolderObject.Get()) holder->SetActive(isPath);
  if (isPath) {
    if (auto* renderer = barrierRenderer.Get();
        renderer && colorTypeValue < data::EntityColorCount && data::ConfigDataManager::Exists())
      renderer->SetColor(
          data::ConfigDataManager::Instance().GetBlockItemEntityColorItemData(data::EntityColorType(colorTypeValue)));
    if (auto* barrier = barrierObject.Get()) barrier->transform().SetLocalPosition(barrierShowPosition);
  }
  // _owner must already be the new grid here, because a change of the flag is reported to it.
  SetBarrierSolid(isPath);
  transform().SetLocalScale({1, 1, 1});
}

bool GridEntitySlot::BoxMatchesColor(const BlockEntity& box, int colorTypeValue) {
  // A modded box goes by its two segments only once no layer covers it; until then its matched
  // gate id decides, as for other boxes.
  if (box.IsModdedBox() && !box.StillHasLayerCovered())
    return box.GetSegmentColor(0) == colorTypeValue || box.GetSegmentColor(1) == colorTypeValue;
  return box.CurrentMatchedGateId() == colorTypeValue;
}

void GridEntitySlot::UpdateTriggeredStatusOnBlockPicked(IBlockDragger& pickedBlockDragger) {
  if (_tilePathColorTypeValue == -1) return;
  bool matched = false;
  if (auto* group = dynamic_cast<BlocksJoinedGroupEntity*>(&pickedBlockDragger)) {
    for (BlockEntity* box : group->GroupedBlockEntities())
      if (box && BoxMatchesColor(*box, _tilePathColorTypeValue)) {
        matched = true;
        break;
      }
  } else if (BlockEntity* box = pickedBlockDragger.MainBlockEntity()) {
    matched = BoxMatchesColor(*box, _tilePathColorTypeValue);
  }
  SetBarrierSolid(!matched);
}

void GridEntitySlot::UpdateTriggeredStatusOnBlockDropped() {
  if (_tilePathColorTypeValue != -1) SetBarrierSolid(true);
}

void GridEntitySlot::SetBarrierSolid(bool solid) {
  if (_barrierSolid == solid) return;
  _barrierSolid = solid;
  if (GridEntity* grid = _owner.Get()) grid->MarkDragWallsChanged();
}

void GridEntitySlot::Update() {
  engine::GameObject* barrier = barrierObject.Get();
  if (!barrier || _tilePathColorTypeValue == -1) return;
  GridEntity* grid = _owner.Get();
  // Occupancy lowers only the visible part; the solid flag stays as it was.
  bool occupied = grid && grid->OwnerModel().IsOccupied(_gridCoordinate);
  engine::Vec3 target = _barrierSolid && !occupied ? barrierShowPosition : barrierHidePosition;
  // Each frame closes a share of the remaining gap: 0.2 at 1/60 s. From 1/12 s upwards the clamp
  // gives 1, so a slow frame lands on the target and does not overshoot.
  float t = engine::Clamp01(12.0f * engine::Runtime::Current().time().deltaTime);
  engine::Vec3 position = barrier->transform().LocalPosition();
  barrier->transform().SetLocalPosition(position + (target - position) * t);
}

}  // namespace board
