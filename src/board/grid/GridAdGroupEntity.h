#pragma once
// A group of reward-ad tiles: cells of the board locked behind a rewarded ad. The group is the component of the
// "GridAdGroup" template; its pieces are border modules chosen by which sides of each cell are closed. While the
// group is locked its cells are solid for dragged boxes (the grid's drag walls); the occupancy table never marks
// them, so they are free once the group is unlocked.
#include <memory>
#include <vector>

#include "board/entity/Entity.h"
#include "board/records/LevelRecords.h"

namespace board {

class GridEntity;

class GridAdGroupModel final : public EntityModel<GridAdGroupData> {
 public:
  data::EntityType EntityType() const override { return data::EntityType::Grid; }
  void Initialize(uint32_t entityUId, int32_t entityId, const GridAdGroupData& modelData) override {
    EntityModel::Initialize(entityUId, entityId, modelData);
    coordinates = modelData.coordinates;
  }
  std::vector<engine::IVec2> coordinates;
};

class GridAdGroupEntity final : public Entity<GridAdGroupModel, GridAdGroupData> {
 public:
  // Puts the group under its grid, locked, covering the given grid cells.
  void SetUpOnGrid(GridEntity& grid, std::vector<GridCoordinate> cells);
  // Scale 1, then the piece joins the group.
  void AddGridObject(engine::GameObject& gridObject);
  // The group's world position becomes the mean of its pieces', and the pieces are gathered under it.
  void UpdateVisual();
  // The ad has been watched: the cells open at once, the group shrinks away in 0.2 s and goes back to the pool.
  // Sends one analytics event. A second call does nothing.
  void Unlock();
  // Back to the pool with its pieces; the scale is whole again for the next use.
  void Dispose() override;

  bool IsLocked() const { return _locked; }
  const std::vector<GridCoordinate>& Cells() const { return _cells; }
  size_t PieceCount() const { return _gridObjects.size(); }

 protected:
  std::unique_ptr<GridAdGroupModel> GetBuiltModel() override { return std::make_unique<GridAdGroupModel>(); }

 private:
  std::vector<engine::Weak<engine::GameObject>> _gridObjects;
  std::vector<GridCoordinate> _cells;
  engine::Weak<GridEntity> _grid;
  bool _locked = false;
};

}  // namespace board
