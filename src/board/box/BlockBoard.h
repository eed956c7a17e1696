#pragma once
// What a box asks of the board it stands on: cell positions and occupancy, the drag input's hold, the post-clear
// checks, the fly-out, and the targets of its mechanics' flights. The grid manager answers it for the live board (it
// derives from BlockBoard and registers itself with SetBlockBoard); tests and the samples answer it with a board of
// their own. One board per runtime; a box with no board registered keeps to itself (nothing is occupied or checked).
// Main thread only.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "board/records/LevelRecords.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace engine {
class PhysicsWorld;
class Transform;
}  // namespace engine

namespace board {

class BlockEntity;
class BlockEntitySlot;
class BlockScrewSetVisual;
class GateKeyLock;
class IBlockDragger;
struct BlockEntityDragVelocityHolder;

// Physics layers of the board: the boxes' own colliders meet the walls (border, blocked cells and the resting
// boxes, merged into runs by the grid) but never each other, so a dragged box slides along one smooth wall.
inline constexpr int BlockPhysicsLayer = 12;
inline constexpr int BoardWallPhysicsLayer = 13;
// Makes boxes meet walls and not each other. A box does it itself when it makes its body; calling it again
// changes nothing.
void ConfigureBoardPhysicsLayers(engine::PhysicsWorld& world);

// A neighbour of a box within its joined group: the box's cell, the offset to the neighbour's cell, the neighbour.
struct BlockJoinedGroupNeighbourData {
  GridCoordinate joinedGridCoordinate{0, 0};
  engine::IVec2 joinedDirection{0, 0};
  BlockEntity* neighbour = nullptr;
};

// A cup as a box holds it. The cup entity implements it next to its own class.
class BlockCup {
 public:
  virtual ~BlockCup() = default;
  virtual engine::Transform& CupTransform() = 0;
  virtual int CupColorId() const = 0;
  // The cup's closing animation; completes once it has closed.
  virtual engine::Task<> CupOut(engine::CancellationToken token) = 0;
  // Back to the pool with the box.
  virtual void DisposeCup() = 0;
};

class BlockBoard {
 public:
  virtual ~BlockBoard() = default;

  // Columns and rows of the grid, frame included; cell (x, y) is centred at (2x - (width - 1), 2y - (height - 1)).
  virtual engine::IVec2 GridSize() const = 0;
  // The cell can ever hold a box: on the board and not blocked (whatever stands on it now).
  virtual bool IsSlotPlacableInLikeEver(GridCoordinate cell) const = 0;
  // Marks the dragger's cells free; a box leaving the board calls it once.
  virtual void ClearBlockFromGrid(IBlockDragger& dragger) = 0;
  // Marks the dragger's cells taken where it stands now, without a fit test.
  virtual void OccupyBlockOnGrid(IBlockDragger& dragger) = 0;
  // When dragger is what the player holds, sets it down exactly as a release would (where it fits, else back
  // where it was picked up, cells taken again) and ends the hold; otherwise nothing.
  virtual void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(IBlockDragger& dragger) = 0;
  // A box was cleared (full, layer filled or removed): ticks the gates and the other boxes' mechanics.
  virtual void TriggerCheckBlockEntitiesAfterClearingBlock(BlockEntity& cleared) = 0;
  // Flies what moves off the board; signs receives the side it leaves by. The default lifts it away and
  // shrinks it.
  virtual engine::Task<> MoveBlockOutOfTheWay(engine::Transform& moved, BlockEntityDragVelocityHolder& signs,
                                              engine::CancellationToken token);
  // The physics material of box bodies: frictionless.
  virtual engine::PhysicsMaterial2D BlockPhysicsMaterial() const { return {.friction = 0, .restitution = 0}; }

  // What the box mechanics ask of the level around the box. The defaults are a board without such targets: keys
  // fly to the origin, screwdrivers find no screw set, gate keys open nothing, play lasts until the level ends.
  // Where keys fly: the lock visual of the first live lock box, opened or not.
  virtual engine::Vec3 LockVisualPosition() const { return engine::Vec3(0); }
  // The first live screw-locked box listing the id: its first unscrewed set of that id and the set's world
  // position; (null, zero) when none.
  virtual std::pair<BlockScrewSetVisual*, engine::Vec3> ScrewSetVisualPosition(int screwdriverId) const;
  // The board's padlocks, one per gate in the grid's order; a gate key visits those locked with its id.
  virtual std::vector<std::shared_ptr<GateKeyLock>> GateLocks() const { return {}; }
  // Play time is left in the level.
  virtual bool HasPlayTimeLeft() const;

  // Geometry from GridSize, shared by every board.
  engine::Vec3 GetGridSlotPosition(GridCoordinate cell) const;
  // The cell whose centre is nearest (ties to the lower x, then the lower y); may lie off the board.
  GridCoordinate GetGridCoordinateFromPosition(engine::Vec3 position) const;
  // The centre of the cell nearest to position, keeping position's z.
  engine::Vec3 GetGridSlotPositionFromWorldPosition(engine::Vec3 position) const;
  // The cells nearest to each of the dragger's markers, in marker order. Overwritten by the next call.
  std::span<const GridCoordinate> GetBlockGridCoordinates(const IBlockDragger& dragger);
  // Where the dragger stands when snapped: the centre of the bounding box of its cells, with its own z.
  engine::Vec3 GetBlockCenterWorldPosition(IBlockDragger& dragger);
  // The box's marker on that cell, or null.
  BlockEntitySlot* GetBlockEntitySlotFromGridCoordinate(const BlockEntity& box, GridCoordinate cell) const;
  // Members of group that share an edge with box's cells: one entry per touching cell pair, box's markers in order,
  // then up, down, left, right.
  void GetBlockJoinedGroupNeighboursData(const BlockEntity& box, std::span<BlockEntity* const> group,
                                         std::vector<BlockJoinedGroupNeighbourData>& out) const;
  // The same across corners only; records the diagonal links both ways.
  void GetBlockJoinedGroupDiagonalNeighboursData(BlockEntity& box, std::span<BlockEntity* const> group,
                                                 std::vector<BlockJoinedGroupNeighbourData>& out) const;
  // True when another member touches box edge to edge or lists it as a diagonal link.
  bool CheckBlockJoinedGroupHasNeighbour(const BlockEntity& box, std::span<BlockEntity* const> group) const;
  // Puts a released group member back on its cells: drag-end visual, snapped, cells taken.
  void ResetGroupBlockEntity(BlockEntity& box);

 private:
  std::vector<GridCoordinate> _cells;
};

// The board of the current runtime, or null.
BlockBoard* CurrentBlockBoard();
// Registers board for the current runtime (null: none). The board must outlive its registration.
void SetBlockBoard(BlockBoard* board);

}  // namespace board
