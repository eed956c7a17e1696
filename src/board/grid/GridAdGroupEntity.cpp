/*
 * Runs the life of one group of locked ad tiles. The grid first gives it its cells, then adds the
 * border pieces one by one, and UpdateVisual centres the group once they are all in. From then on
 * the lock flag decides whether the grid's drag walls include the cells. Unlock drops the flag and
 * starts the shrink, whose end calls Dispose.
 */
#include "board/grid/GridAdGroupEntity.h"

#include "board/grid/GridEntity.h"
#include "data/analytics/AnalyticsTracker.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameDirector.h"

namespace board {

void GridAdGroupEntity::SetUpOnGrid(GridEntity& grid, std::vector<GridCoordinate> cells) {
  _grid = &grid;
  _cells = std::move(cells);
  _locked = true;
}

void GridAdGroupEntity::AddGridObject(engine::GameObject& gridObject) {
  gridObject.transform().SetLocalScale({1, 1, 1});
  _gridObjects.emplace_back(gridObject);
}

void GridAdGroupEntity::UpdateVisual() {
  engine::Vec3 sum{0, 0, 0};
  int count = 0;
  for (auto& piece : _gridObjects)
    if (engine::GameObject* object = piece.Get()) {
      sum += object->transform().Position();
      ++count;
    }
  // The centre is set before the pieces are parented, so moving the group does not drag them
  // along. Pieces at (1, 3) and (3, 3) put it at (2, 3). With no live piece the position stays as
  // it was.
  if (count > 0) transform().SetPosition({sum.x / float(count), sum.y / float(count), 0});
  for (auto& piece : _gridObjects)
    if (engine::GameObject* object = piece.Get()) object->SetParent(&gameObject(), true);
}

void GridAdGroupEntity::Unlock() {
  if (!_locked) return;
  _locked = false;
  // The next wall rebuild leaves these cells out, without waiting for the shrink to end.
  if (GridEntity* grid = _grid.Get()) grid->MarkDragWallsChanged();
  // The callback holds a weak handle, so a group destroyed during the shrink is skipped.
  engine::Weak<GridAdGroupEntity> self(this);
  engine::TweenScale(transform(), 0.0f, 0.2f).SetEase(engine::Ease::InQuad).SetTarget(gameObject()).OnComplete([self] {
    if (GridAdGroupEntity* group = self.Get()) group->Dispose();
  });
  // Both stay 0 in the event when no game director exists.
  int duration = 0, progress = 0;
  if (flow::GameDirector::Exists()) {
    duration = flow::GameDirector::Instance().GetLevelPlayDuration();
    progress = flow::GameDirector::Instance().GetLevelBlocksClearedProgress();
  }
  using Record = data::BoosterTrackRecord;
  data::Tracker::LogEvent(Record{.placement = Record::PLACEMENT::_gameplay,
                                 .action_type = Record::ACTION_TYPE::_action,
                                 .value = 1,
                                 .action_name = Record::ACTION_NAME::_out,
                                 .booster_name = Record::BOOSTER_NAME::_tile_ads,
                                 .duration = duration,
                                 .progress = progress});
}

void GridAdGroupEntity::Dispose() {
  Entity::Dispose();
  for (auto& piece : _gridObjects)
    if (engine::GameObject* object = piece.Get()) core::PoolManager::Instance().Return(*object);
  _gridObjects.clear();
  _locked = false;
  transform().SetLocalScale({1, 1, 1});
}

}  // namespace board
