/*
 * Builds, queries and releases one level's board. InitializeAsync fills the model, then awaits
 * each generation step in turn, and later steps read what earlier ones left in the model and the
 * lists. Placement goes through the model's occupancy table, while dragging uses a separate wall
 * list merged from occupancy, solid barriers and locked ad groups. Changes raise one shared flag,
 * and the next update or query rebuilds the walls. ReleaseBoard empties it all again.
 */
#include "board/grid/GridEntity.h"

#include <algorithm>

#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "data/definitions/Constant.h"
#include "engine/async/Scheduler.h"
#include "engine/physics/CellCollider2D.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"

namespace board {

namespace {

// Cells are two world units apart and the board is centred on the origin. With a width of 8, x = 0
// lands at -7 and x = 7 at 7; with a width of 7, x = 3 lands at 0.
engine::Vec3 CellWorldPosition(GridCoordinate c, int width, int height) {
  return {float(2 * c.x - (width - 1)), float(2 * c.y - (height - 1)), 0.0f};
}

std::string_view BorderKey(BorderCornerKind kind) {
  switch (kind) {
    case BorderCornerKind::Outer:
      return data::Constant::ADDRESSABLE_OUTER_CORNER_GRID_BORDER_OBJECT_KEY;
    case BorderCornerKind::Inner:
      return data::Constant::ADDRESSABLE_INNER_CORNER_GRID_BORDER_OBJECT_KEY;
    // Breaks out to the return after the switch, which also gives any unlisted value a valid key.
    case BorderCornerKind::Straight:
      break;
  }
  return data::Constant::ADDRESSABLE_STRAIGHT_GRID_BORDER_OBJECT_KEY;
}

void ReturnToPool(engine::Weak<engine::GameObject>& object) {
  if (engine::GameObject* o = object.Get()) core::PoolManager::Instance().Return(*o);
}

}  // namespace

void GridEntity::SetUpFactory(flow::EntitiesManager* entities, bool tileAdsEnabled) {
  _entities = entities;
  _entitiesHandle = entities;
  _tileAdsEnabled = tileAdsEnabled;
}

engine::Task<> GridEntity::InitializeAsync(uint32_t entityUId, int32_t entityId, GridModelData data,
                                           engine::Vec3 startPosition, engine::CancellationToken token) {
  // Must finish first, since each later step reads OwnerModel().
  co_await Entity::InitializeAsync(entityUId, entityId, std::move(data), startPosition, token);
  _dragWallCells.clear();
  _dragWallsChanged = true;
  // Must run before the build steps: it may add to the blockade list, which the blockade objects,
  // the occupancy and the border plan are all made from.
  SyncRewardAdsTileWithGridBlockade();
  co_await GenerateGridSlotsAsync(token);
  co_await GenerateGridGatesAsync(token);
  co_await GenerateGridBlockadesAsync(token);
  co_await GenerateBlocksAsync(token);
  co_await ValidateGridAsync(token);
  co_await GenerateGridBordersAsync(token);
  co_await GenerateGridBordersAdsAsync(token);
  // Rebuilds now, so the collider is ready when the task completes and need not wait for the next
  // update.
  RefreshDragWalls();
  // The level camera frames the board by its border.
  if (flow::CameraManager* camera = flow::GameDirector::GetCameraManager())
    camera->boardBordersHolder = gridBordersHolder.Get();
}

void GridEntity::SyncRewardAdsTileWithGridBlockade() {
  GridModel& model = OwnerModel();
  if (_tileAdsEnabled || !model.RewardObstacles || model.RewardObstacles->empty()) return;
  // Both lists use inner coordinates, so the cells are copied without a shift. A group of three
  // cells adds three blockades.
  for (const RewardObstacleData& group : *model.RewardObstacles)
    for (InnerCoordinate cell : group.obstacleCoordinates) model.GridBlockadeCoordinates.push_back(cell);
  // Dropping the groups keeps the same cells from also being treated as ad tiles.
  model.RewardObstacles.reset();
}

engine::Task<> GridEntity::GenerateGridSlotsAsync(engine::CancellationToken token) {
  _gridSlots.clear();
  _gridSlotObjects.clear();
  GridModel& model = OwnerModel();
  std::string key(data::Constant::ADDRESSABLE_GRID_SLOT_ENTITY_KEY);
  // Slots are stored column by column: cell (x, y) is at index x * Height + y, so (2, 3) in a grid
  // 10 high is entry 23.
  for (int x = 0; x < model.Width; ++x)
    for (int y = 0; y < model.Height; ++y) {
      engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
      object->SetParent(gridSlotsHolder.Get() ? gridSlotsHolder.Get() : &gameObject(), true);
      object->transform().SetPosition(CellWorldPosition({x, y}, model.Width, model.Height));
      auto* slot = object->Get<GridEntitySlot>();
      // The component is added when the pooled object does not carry one yet.
      if (!slot) slot = &object->Add<GridEntitySlot>();
      slot->SetUp({x, y}, model.GetGridSlotColorPathValue({x, y}), this);
      _gridSlots.push_back(slot);
      _gridSlotObjects.emplace_back(object);
      // A blocked cell's slot is hidden but stays in both lists, so it is still released and the
      // order above holds.
      if (model.IsBlockades(x, y)) slot->SetVisibility(false);
    }
}

engine::Task<> GridEntity::GenerateGridGatesAsync(engine::CancellationToken token) {
  _gridGates.clear();
  GridModel& model = OwnerModel();
  if (!_entities) co_return;
  // Works on a copy, because each record is moved into the factory call and the model must keep
  // its own.
  std::vector<GridGateModelData> gates = model.GridGatesModelData;
  for (GridGateModelData& record : gates) {
    engine::Vec3 position = record.position;
    auto made = co_await _entities->CreateGridGateEntityAsync(std::move(record), position, token);
    made.object->SetParent(gridGatesHolder.Get(), true);
    // The raw pointer is valid while the weak object lives, so users of the entry test the object
    // first.
    _gridGates.push_back({engine::Weak<engine::GameObject>(made.object), made.entity});
  }
}

engine::Task<> GridEntity::GenerateGridBlockadesAsync(engine::CancellationToken token) {
  _gridBlockades.clear();
  GridModel& model = OwnerModel();
  std::string key(data::Constant::ADDRESSABLE_GRID_BLOCKADE_ENTITY_KEY);
  std::vector<InnerCoordinate> cells = model.GridBlockadeCoordinates;
  for (InnerCoordinate cell : cells) {
    engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
    object->SetParent(gridBlockadesHolder.Get(), true);
    // Blockades are stored in inner coordinates, which leave out the one-cell frame. Adding (1, 1)
    // gives the grid cell: inner (0, 0) is grid (1, 1).
    object->transform().SetPosition(GridSlotPosition(*this, cell + GridCoordinate{1, 1}));
    object->transform().SetLocalScale({1, 1, 1});
    _gridBlockades.emplace_back(object);
  }
}

engine::Task<> GridEntity::GenerateBlocksAsync(engine::CancellationToken token) {
  // Stays unset when no box is joined; validation and release test for that.
  _groups.reset();
  if (!_entities) co_return;
  std::vector<BlockModelData> boxes = OwnerModel().BlocksModelData;
  for (BlockModelData& record : boxes) {
    // The join data and the position are taken before the record is moved from.
    BlockJoinedData joined = record.joinedGroupData;
    engine::Vec3 position = record.position;
    auto made = co_await _entities->CreateBlockEntityAsync(std::move(record), position, token);
    if (!joined.isJoinedGroup) {
      made.entity->SetUpControlledBlocksJoinedGroup(nullptr);
      continue;
    }
    if (!_groups) _groups.emplace();
    // The first box with an id creates its group and later ones join it. Boxes with ids 4, 7, 4
    // make two groups, the first with two members.
    auto found =
        std::ranges::find_if(*_groups, [&](const GroupEntry& g) { return g.joinedGroupId == joined.joinedGroupId; });
    BlocksJoinedGroupEntity* group = nullptr;
    if (found != _groups->end()) {
      group = found->group;
    } else {
      auto madeGroup = co_await _entities->CreateBlocksJoinedGroupEntityAsync(joined.joinedGroupId, token);
      _groups->push_back({joined.joinedGroupId, engine::Weak<engine::GameObject>(madeGroup.object), madeGroup.entity});
      group = madeGroup.entity;
    }
    group->AddJoinedBlockEntity(*made.entity);
    made.entity->SetUpControlledBlocksJoinedGroup(group);
  }
  // A second pass, because each member is given the full member list, which is complete only after
  // every box has been made.
  if (_groups) {
    std::vector<GroupEntry> groups = *_groups;
    for (const GroupEntry& entry : groups) {
      std::span<BlockEntity* const> grouped = entry.group->GroupedBlockEntities();
      // Copied out of the span, which would dangle if the group's own list were reallocated during
      // an await.
      std::vector<BlockEntity*> members(grouped.begin(), grouped.end());
      for (BlockEntity* member : members) co_await member->RunSetUpJoinedGroupVisualizationAsync(members, token);
    }
  }
}

void GridEntity::HideSlot(GridCoordinate coordinate) {
  for (GridEntitySlot* slot : _gridSlots)
    if (slot->GridCoordinateValue() == coordinate) {
      slot->SetVisibility(false);
      return;
    }
}

// Marks the cells no box may rest on: the blockades and the outer ring, whose slots are hidden
// too. An 8 by 10 grid keeps an inner area of 6 by 8. Corners are visited twice, which does no
// harm as the same value is written again.
void GridEntity::PreValidate() {
  GridModel& model = OwnerModel();
  for (InnerCoordinate cell : model.GridBlockadeCoordinates) model.SetOccupied(cell + GridCoordinate{1, 1}, true);
  auto frame = [&](GridCoordinate c) {
    model.SetOccupied(c, true);
    HideSlot(c);
  };
  for (int y = 0; y < model.Height; ++y) frame({0, y});
  for (int y = 0; y < model.Height; ++y) frame({model.Width - 1, y});
  for (int x = 0; x < model.Width; ++x) frame({x, 0});
  for (int x = 0; x < model.Width; ++x) frame({x, model.Height - 1});
  // Set by hand because the model was written directly, past the check in SetSlotStatus.
  _dragWallsChanged = true;
}

engine::Task<> GridEntity::ValidateGridAsync(engine::CancellationToken token) {
  PreValidate();
  // Unscaled time, so a stopped or slowed game clock does not hold up the build.
  co_await engine::Delay(0.2f, engine::TimeKind::Unscaled, token);
  if (_entities) {
    std::vector<BlockEntity*> boxes = _entities->BlockEntities();
    std::vector<GridCoordinate> cells;
    for (BlockEntity* box : boxes) {
      // The shape is validated before the cells under the box are read and marked as occupied.
      // Gates are validated after this loop, when the occupancy of all boxes is in the table.
      box->ValidateShape();
      CollectDraggerGridCoordinates(*this, *box, cells);
      PlaceBlock(cells);
    }
  }
  // Loops over a copy, so a change to the grid's list during the call cannot invalidate the
  // iteration. The groups below are handled the same way.
  for (const GateEntry& gate : std::vector<GateEntry>(_gridGates))
    if (gate.object.IsAlive()) gate.gate->ValidateGrid();
  if (_groups)
    for (const GroupEntry& group : std::vector<GroupEntry>(*_groups)) group.group->RepositionGroup();
}

engine::Task<> GridEntity::GenerateGridBordersAsync(engine::CancellationToken token) {
  _gridBorders.clear();
  GridModel& model = OwnerModel();
  // The border runs round the inner area, so the frame is taken off each size: an 8 by 10 grid is
  // planned as 6 by 8.
  std::vector<BorderPiece> pieces = PlanBorder(model.Width - 2, model.Height - 2, model.GridBlockadeCoordinates);
  for (const BorderPiece& piece : pieces)
    co_await RunSpawnGridBorderAsync(gridBordersHolder.Get(), BorderKey(piece.kind), piece.latticePoint, piece.scaleX,
                                     piece.angle, token, false);
}

engine::Task<engine::GameObject*> GridEntity::RunSpawnGridBorderAsync(engine::GameObject* holder, std::string_view key,
                                                                      engine::IVec2 gridCoordinate, float localScale,
                                                                      float rotation, engine::CancellationToken token,
                                                                      bool isGroupBorder) {
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(std::string(key), token, true);
  object->SetParent(holder, false);
  object->transform().SetLocalScale({localScale, 1, 1});
  const GridModel& model = OwnerModel();
  object->transform().SetPosition(BorderLatticeToWorld(gridCoordinate, model.Width, model.Height));
  object->transform().SetRotation(engine::EulerDegrees(0, 0, rotation));
  // A sign on the piece (an ad tile's play mark) reads the same whichever way the piece is turned.
  if (engine::GameObject* upright = object->Find("Upright")) upright->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  // Pieces of an ad group are returned to the pool by the group's own Dispose. Listing them here
  // as well would return them twice.
  if (!isGroupBorder) _gridBorders.emplace_back(object);
  co_return object;
}

AdTileModule GridEntity::GetDataPosition(InnerCoordinate position, std::span<const InnerCoordinate> group) const {
  const GridModel& model = OwnerModel();
  return ChooseAdTileModule(position, group, model.Width - 2, model.Height - 2, model.GridBlockadeCoordinates);
}

engine::Task<> GridEntity::GenerateGridBordersAdsAsync(engine::CancellationToken token) {
  _gridAdGroups.clear();
  _gridAdGroupObjects.clear();
  GridModel& model = OwnerModel();
  // Leaves both lists empty, so the wall rebuild and the release find no groups.
  if (!_tileAdsEnabled || !model.RewardObstacles) co_return;
  std::vector<RewardObstacleData> groups = *model.RewardObstacles;
  std::string groupKey(data::Constant::ADDRESSABLE_GRID_AD_GROUP_ENTITY_KEY);
  for (const RewardObstacleData& record : groups) {
    if (record.obstacleCoordinates.empty()) continue;
    engine::GameObject* object = co_await core::PoolManager::Instance().Get(groupKey, token, true);
    object->SetParent(gridBordersAdsHolder.Get(), true);
    auto* group = object->Get<GridAdGroupEntity>();
    if (!group) throw std::runtime_error("the template GridAdGroup has no tile group");
    std::vector<GridCoordinate> cells;
    cells.reserve(record.obstacleCoordinates.size());
    for (InnerCoordinate cell : record.obstacleCoordinates) cells.push_back(cell + GridCoordinate{1, 1});
    group->SetUpOnGrid(*this, std::move(cells));
    // The pointer list serves the wall rebuild and the accessor; the weak list beside it serves
    // the release, where an object may already be gone.
    _gridAdGroups.push_back(group);
    _gridAdGroupObjects.emplace_back(object);
    for (InnerCoordinate cell : record.obstacleCoordinates) {
      AdTileModule module = GetDataPosition(cell, record.obstacleCoordinates);
      std::string_view key = data::Constant::ADDRESSABLE_MODULE_GRID_AD_BORDER_OBJECTS_KEY[size_t(module.module)];
      // The border lattice has two steps per cell, so inner cell (3, 1) is asked for at (6, 2).
      // The piece starts without a parent and is taken in by UpdateVisual.
      engine::GameObject* piece =
          co_await RunSpawnGridBorderAsync(nullptr, key, 2 * cell, 1, module.angle, token, true);
      group->AddGridObject(*piece);
    }
    // Called after the last piece, since the group's position is the mean of all of them.
    group->UpdateVisual();
  }
  // Locked ad cells are not in the occupancy table, so no occupancy change would trigger this
  // rebuild.
  _dragWallsChanged = true;
}

// --- release ---

void GridEntity::ReleaseBoard() {
  for (auto& object : _gridSlotObjects) ReturnToPool(object);
  _gridSlotObjects.clear();
  _gridSlots.clear();
  // The list is moved to a local before the gates are destroyed, so code reached from Destroy
  // finds the grid's own list already empty. The ad groups and joined groups below follow the same
  // pattern.
  std::vector<GateEntry> gates = std::move(_gridGates);
  _gridGates.clear();
  for (GateEntry& gate : gates)
    if (gate.object.IsAlive()) gate.gate->Destroy();
  std::vector<engine::Weak<engine::GameObject>> groupObjects = std::move(_gridAdGroupObjects);
  _gridAdGroupObjects.clear();
  _gridAdGroups.clear();
  for (auto& object : groupObjects)
    if (engine::GameObject* o = object.Get())
      if (auto* group = o->Get<GridAdGroupEntity>()) group->Dispose();
  for (auto& object : _gridBlockades) ReturnToPool(object);
  _gridBlockades.clear();
  for (auto& object : _gridBorders) ReturnToPool(object);
  _gridBorders.clear();
  if (_groups) {
    std::vector<GroupEntry> groups = std::move(*_groups);
    _groups.reset();
    for (GroupEntry& group : groups)
      if (group.object.IsAlive()) group.group->Dispose();
  }
  _dragWallCells.clear();
  // Empties the collider too, so a released board leaves no walls behind.
  if (auto* walls = dragWalls.Get()) walls->SetCells({});
  // SetUpFactory has to be called again before the next InitializeAsync; without a factory the
  // gate and box steps return at once and make nothing.
  _entities = nullptr;
  _entitiesHandle.Reset();
}

void GridEntity::Dispose() {
  Entity::Dispose();
  ReleaseBoard();
}

void GridEntity::Destroy() {
  Entity::Destroy();
  // Goes through Dispose so that the board is released here as well. A repeated release finds
  // empty lists and has nothing left to give back.
  Dispose();
}

// --- placement ---

bool GridEntity::CanFitBlock(IBlockDragger& blockDragger) {
  // Uses a member buffer to avoid allocating on every test. A box whose own cells are still marked
  // occupied does not fit, so they must be cleared before asking.
  CollectDraggerGridCoordinates(*this, blockDragger, _fitScratch);
  const GridModel& model = OwnerModel();
  for (GridCoordinate cell : _fitScratch)
    if (!model.IsWithinBounds(cell) || model.IsOccupied(cell)) return false;
  return true;
}

void GridEntity::PlaceBlock(std::span<const GridCoordinate> blockGridCoordinates) {
  for (GridCoordinate cell : blockGridCoordinates) SetSlotStatus(cell, true);
}

void GridEntity::SetSlotStatus(GridCoordinate position, bool isOccupied) {
  GridModel& model = OwnerModel();
  uint32_t before = model.OccupancyVersion();
  model.SetOccupied(position, isOccupied);
  // The version is compared so that a write which leaves it unchanged does not cost a wall
  // rebuild.
  if (model.OccupancyVersion() != before) _dragWallsChanged = true;
}

bool GridEntity::IsSlotPlacableInLikeEver(GridCoordinate coord) const {
  const GridModel& model = OwnerModel();
  return model.IsWithinBounds(coord) && !model.IsBlockades(coord);
}

void GridEntity::UpdateGridSlotsOnBlockDraggerPicked(IBlockDragger& pickedBlockDragger) {
  for (GridEntitySlot* slot : _gridSlots) slot->UpdateTriggeredStatusOnBlockPicked(pickedBlockDragger);
}

void GridEntity::UpdateGridSlotsOnBlockDraggerDropped() {
  for (GridEntitySlot* slot : _gridSlots) slot->UpdateTriggeredStatusOnBlockDropped();
}

// --- drag walls ---

std::span<const GridCoordinate> GridEntity::DragWallCells() {
  // Catches up with changes made since the last update. The returned span points into the member
  // list and is valid until the next rebuild.
  if (_dragWallsChanged) RefreshDragWalls();
  return _dragWallCells;
}

// Collects all obstacles in a map with one byte per cell, then reads it back. A cell that is both
// occupied and under a solid barrier is therefore listed once, and the result comes out row by row
// whatever the order of marking.
void GridEntity::RefreshDragWalls() {
  _dragWallsChanged = false;
  _dragWallCells.clear();
  const GridModel& model = OwnerModel();
  std::vector<uint8_t> wall(size_t(model.Width) * size_t(model.Height), 0);
  auto mark = [&](GridCoordinate c) {
    // Row-major index: in a grid 8 wide, cell (3, 2) is byte 2 * 8 + 3 = 19. Cells outside the
    // grid are dropped, since they would write to a wrong or missing byte.
    if (model.IsWithinBounds(c)) wall[size_t(c.y) * size_t(model.Width) + size_t(c.x)] = 1;
  };
  for (int x = 0; x < model.Width; ++x)
    for (int y = 0; y < model.Height; ++y)
      if (model.IsOccupied(x, y)) mark({x, y});
  for (const GridEntitySlot* slot : _gridSlots)
    if (slot->IsBarrierSolid()) mark(slot->GridCoordinateValue());
  for (const GridAdGroupEntity* group : _gridAdGroups)
    if (group->IsLocked())
      for (GridCoordinate cell : group->Cells()) mark(cell);
  for (int y = 0; y < model.Height; ++y)
    for (int x = 0; x < model.Width; ++x)
      if (wall[size_t(y) * size_t(model.Width) + size_t(x)]) _dragWallCells.push_back({x, y});
  if (auto* walls = dragWalls.Get()) {
    // Puts the collider's origin at the centre of cell (0, 0), in line with CellWorldPosition:
    // (-7, -9) for an 8 by 10 grid, provided its parent is at the origin.
    walls->transform().SetLocalPosition({float(-(model.Width - 1)), float(-(model.Height - 1)), 0});
    walls->SetCells(_dragWallCells);
  }
}

void GridEntity::FixedUpdate() {
  // Any number of changes since the last rebuild share this one, so freeing four cells of a box
  // rebuilds the walls once.
  if (_dragWallsChanged) RefreshDragWalls();
}

void GridEntity::LateUpdate() {
  // Also picks up changes made after the last fixed update, so they need not wait for the next
  // one.
  if (_dragWallsChanged) RefreshDragWalls();
}

}  // namespace board
