#pragma once
// The board: the component of the "Grid" template. It owns the cells and everything else it creates for a level
// (gates, blockades, joined groups, border pieces, reward-ad tile groups) and builds them from the board record in
// one fixed order, each step awaited before the next: the cells, the gates, the blockades, the boxes with their
// joined groups, a validation that fills the occupancy table, the border and the reward-ad tile groups. The boxes
// themselves belong to the entities manager, which makes them (and the gates and groups) through its factory.
//
// It also answers where a box may stand (the occupancy table of its model), opens and closes the colour-path
// barriers for a drag, and keeps the drag walls: one merged wall set of every resting obstacle (frame, blocked and
// occupied cells, solid barriers, locked reward-ad tiles) that a dragged box collides with, rebuilt when an
// obstacle changes.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "board/entity/Entity.h"
#include "board/grid/BorderLayout.h"
#include "board/grid/GridModel.h"

namespace engine {
class CellCollider2D;
}
namespace flow {
class EntitiesManager;
}

namespace board {

class BlockEntity;
class BlocksJoinedGroupEntity;
class GridAdGroupEntity;
class GridEntitySlot;
class GridGateEntity;
class IBlockDragger;

class GridEntity final : public Entity<GridModel, GridModelData> {
 public:
  // Set by the template: the holders of what the grid creates, and the drag walls' collider.
  engine::Weak<engine::GameObject> gridSlotsHolder, gridBlockadesHolder, gridGatesHolder, gridBordersHolder,
      gridBordersAdsHolder;
  engine::Weak<engine::CellCollider2D> dragWalls;

  struct GateEntry {
    engine::Weak<engine::GameObject> object;
    GridGateEntity* gate = nullptr;
  };
  struct GroupEntry {
    int joinedGroupId = 0;
    engine::Weak<engine::GameObject> object;
    BlocksJoinedGroupEntity* group = nullptr;
  };

  // Before InitializeAsync: the factory the board's gates, boxes and groups come from, and whether reward-ad tiles
  // are on for the player (off: their cells become blocked cells for the whole level).
  void SetUpFactory(flow::EntitiesManager* entities, bool tileAdsEnabled);

  // Initialises the model and builds the whole board (see above); completes when it stands. A cancelled token ends
  // it at its next wait; what was made so far goes back to the pool with the release.
  engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, GridModelData data, engine::Vec3 startPosition,
                                 engine::CancellationToken token) override;
  // Gives back every cell, gate, tile group, blockade, border piece and joined group, then the grid itself.
  void Dispose() override;
  void Destroy() override;

  // Placement (grid coordinates).
  // True when every cell under the dragger (its nearest cells) is inside the grid and free.
  bool CanFitBlock(IBlockDragger& blockDragger);
  // Marks each cell occupied; cells outside the grid are ignored.
  void PlaceBlock(std::span<const GridCoordinate> blockGridCoordinates);
  void SetSlotStatus(GridCoordinate position, bool isOccupied);
  // Inside the grid (frame included) and not blocked; occupancy is not consulted.
  bool IsSlotPlacableInLikeEver(GridCoordinate coord) const;
  void UpdateGridSlotsOnBlockDraggerPicked(IBlockDragger& pickedBlockDragger);
  void UpdateGridSlotsOnBlockDraggerDropped();

  // What the grid owns, for the coordinate queries, the rules and the show-in.
  const std::vector<GridEntitySlot*>& GridSlots() const { return _gridSlots; }
  const std::vector<GateEntry>& GridGateEntities() const { return _gridGates; }
  const std::vector<engine::Weak<engine::GameObject>>& GridBlockadeEntities() const { return _gridBlockades; }
  const std::vector<GridAdGroupEntity*>& GridAdGroupEntities() const { return _gridAdGroups; }
  const std::vector<engine::Weak<engine::GameObject>>& GridBorderObjects() const { return _gridBorders; }
  const std::optional<std::vector<GroupEntry>>& BlocksJoinedGroupEntitiesDictionary() const { return _groups; }
  engine::GameObject* BordersHolder() const { return gridBordersHolder.Get(); }

  // Drag walls: the cells a dragged box collides with now (grid coordinates, row by row). They are handed to the
  // collider before the next physics step after any change.
  void MarkDragWallsChanged() { _dragWallsChanged = true; }
  std::span<const GridCoordinate> DragWallCells();
  void RefreshDragWalls();

  // The reward-ad module and angle of a cell of a group (inner coordinates).
  AdTileModule GetDataPosition(InnerCoordinate position, std::span<const InnerCoordinate> group) const;
  // One border piece from the pool at a lattice point; listed among the border pieces unless it is a tile group's.
  engine::Task<engine::GameObject*> RunSpawnGridBorderAsync(engine::GameObject* holder, std::string_view key,
                                                            engine::IVec2 gridCoordinate, float localScale,
                                                            float rotation, engine::CancellationToken token,
                                                            bool isGroupBorder);

 protected:
  std::unique_ptr<GridModel> GetBuiltModel() override { return std::make_unique<GridModel>(); }
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void SyncRewardAdsTileWithGridBlockade();
  engine::Task<> GenerateGridSlotsAsync(engine::CancellationToken token);
  engine::Task<> GenerateGridGatesAsync(engine::CancellationToken token);
  engine::Task<> GenerateGridBlockadesAsync(engine::CancellationToken token);
  engine::Task<> GenerateBlocksAsync(engine::CancellationToken token);
  engine::Task<> ValidateGridAsync(engine::CancellationToken token);
  engine::Task<> GenerateGridBordersAsync(engine::CancellationToken token);
  engine::Task<> GenerateGridBordersAdsAsync(engine::CancellationToken token);
  void PreValidate();
  void HideSlot(GridCoordinate coordinate);
  void ReleaseBoard();

  engine::Weak<engine::Component> _entitiesHandle;
  flow::EntitiesManager* _entities = nullptr;
  bool _tileAdsEnabled = false;
  std::vector<GridEntitySlot*> _gridSlots;
  std::vector<engine::Weak<engine::GameObject>> _gridSlotObjects;
  std::vector<GateEntry> _gridGates;
  std::vector<engine::Weak<engine::GameObject>> _gridBlockades;
  std::vector<GridAdGroupEntity*> _gridAdGroups;
  std::vector<engine::Weak<engine::GameObject>> _gridAdGroupObjects;
  std::vector<engine::Weak<engine::GameObject>> _gridBorders;
  std::optional<std::vector<GroupEntry>> _groups;
  std::vector<GridCoordinate> _dragWallCells;
  std::vector<GridCoordinate> _fitScratch;
  bool _dragWallsChanged = true;
};

}  // namespace board
