/*
 * Turns world positions into grid cells and back, and builds on that the snapping of boxes and the
 * neighbour tests within a joined group. Cells are worked out afresh from where a box's markers
 * stand at the moment of the call, so the answers follow a box that moves and do not consult the
 * occupancy marks. What differs between boards, such as the grid's size and the marking of cells,
 * is reached through virtual calls. The board in use is a plain pointer kept in per-runtime state.
 */
#include "board/box/BlockBoard.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/box/BlockEntity.h"
#include "core/CoreState.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameDirector.h"

namespace board {
namespace {

// Does not own the board; null until one is registered.
struct BoardSlot {
  BlockBoard* board = nullptr;
};

// The neighbour search walks these in order, so reordering them reorders its entries.
constexpr engine::IVec2 edgeDirections[]{{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr engine::IVec2 cornerDirections[]{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The cells of box's markers, appended to out.
void CellsOf(const BlockBoard& board, const BlockEntity& box, std::vector<GridCoordinate>& out) {
  for (BlockEntitySlot* slot : box.BlockEntitySlots())
    out.push_back(board.GetGridCoordinateFromPosition(slot->Position()));
}

bool Covers(const BlockBoard& board, const BlockEntity& box, GridCoordinate cell) {
  for (BlockEntitySlot* slot : box.BlockEntitySlots())
    if (board.GetGridCoordinateFromPosition(slot->Position()) == cell) return true;
  return false;
}

}  // namespace

void ConfigureBoardPhysicsLayers(engine::PhysicsWorld& world) {
  world.SetLayersCollide(BlockPhysicsLayer, BlockPhysicsLayer, false);
  world.SetLayersCollide(BlockPhysicsLayer, BoardWallPhysicsLayer, true);
}

BlockBoard* CurrentBlockBoard() { return core::Of<BoardSlot>().board; }
void SetBlockBoard(BlockBoard* board) { core::Of<BoardSlot>().board = board; }

engine::Task<> BlockBoard::MoveBlockOutOfTheWay(engine::Transform& moved, BlockEntityDragVelocityHolder& signs,
                                                engine::CancellationToken token) {
  // Set before the first suspension, so the caller can read the signs while the flight is still
  // running.
  signs.signVelocity = {1, -1, 1};
  // The object may be destroyed during the flight, so after the wait it is reached through this
  // weak handle and not through moved.
  engine::Weak<engine::GameObject> object = moved.gameObject();
  engine::Vec3 end = moved.Position() + engine::Vec3(0, 3, -6);
  auto move = engine::TweenMove(moved, end, 0.45f).SetEase(engine::Ease::InBack).SetToken(token);
  engine::TweenScale(moved, 0.0f, 0.45f).SetEase(engine::Ease::InQuad).SetToken(token);
  co_await move.Completion(token);
  // The flight shrank the object to nothing; full size is restored so that it is visible if used
  // again.
  if (auto* alive = object.Get()) alive->transform().SetLocalScale(1.0f);
}

std::pair<BlockScrewSetVisual*, engine::Vec3> BlockBoard::ScrewSetVisualPosition(int) const {
  return {nullptr, engine::Vec3(0)};
}

bool BlockBoard::HasPlayTimeLeft() const { return !flow::GameDirector::Flags().IsGameEnded; }

// Cells are 2 units apart and the grid is centred on the origin: 5 columns lie at x = -4, -2, 0,
// 2, 4, and 4 columns at -3, -1, 1, 3.
engine::Vec3 BlockBoard::GetGridSlotPosition(GridCoordinate cell) const {
  engine::IVec2 size = GridSize();
  return {float(2 * cell.x - (size.x - 1)), float(2 * cell.y - (size.y - 1)), 0};
}

GridCoordinate BlockBoard::GetGridCoordinateFromPosition(engine::Vec3 position) const {
  // With 5 columns, x = 1 lies midway between cells 2 and 3: (1 + 4) * 0.5 - 0.5 = 2, and ceil
  // keeps 2, while x = 1.5 gives 2.25 and so 3. The result is not clamped to the grid.
  engine::IVec2 size = GridSize();
  // Centres lie on the odd or even integers; half-way ties go to the lower cell.
  auto axis = [](float p, int count) { return int(std::ceil((p + float(count - 1)) * 0.5f - 0.5f)); };
  return {axis(position.x, size.x), axis(position.y, size.y)};
}

engine::Vec3 BlockBoard::GetGridSlotPositionFromWorldPosition(engine::Vec3 position) const {
  engine::Vec3 centre = GetGridSlotPosition(GetGridCoordinateFromPosition(position));
  return {centre.x, centre.y, position.z};
}

std::span<const GridCoordinate> BlockBoard::GetBlockGridCoordinates(const IBlockDragger& dragger) {
  // The returned span views this shared buffer, so copy the cells if they must survive another
  // call, including one made through GetBlockCenterWorldPosition.
  _cells.clear();
  for (BlockEntitySlot* slot : dragger.BlockEntitySlots())
    _cells.push_back(GetGridCoordinateFromPosition(slot->Position()));
  return _cells;
}

engine::Vec3 BlockBoard::GetBlockCenterWorldPosition(IBlockDragger& dragger) {
  auto cells = GetBlockGridCoordinates(dragger);
  float z = dragger.OwnerTransform().Position().z;
  // Without markers the bounds below would keep their INT_MAX and INT_MIN starting values, so the
  // dragger's own position is returned.
  if (cells.empty()) return dragger.OwnerTransform().Position();
  engine::IVec2 low{INT_MAX, INT_MAX}, high{INT_MIN, INT_MIN};
  for (GridCoordinate c : cells) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  // On a 5 by 5 grid, cells (1, 1) and (2, 1) have centres (-2, -2) and (0, -2), which gives (-1,
  // -2): a box two cells wide rests between two cell centres.
  engine::Vec3 a = GetGridSlotPosition(low), b = GetGridSlotPosition(high);
  return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, z};
}

BlockEntitySlot* BlockBoard::GetBlockEntitySlotFromGridCoordinate(const BlockEntity& box, GridCoordinate cell) const {
  for (BlockEntitySlot* slot : box.BlockEntitySlots())
    if (GetGridCoordinateFromPosition(slot->Position()) == cell) return slot;
  return nullptr;
}

void BlockBoard::GetBlockJoinedGroupNeighboursData(const BlockEntity& box, std::span<BlockEntity* const> group,
                                                   std::vector<BlockJoinedGroupNeighbourData>& out) const {
  out.clear();
  std::vector<GridCoordinate> cells;
  CellsOf(*this, box, cells);
  for (GridCoordinate cell : cells)
    for (engine::IVec2 direction : edgeDirections)
      for (BlockEntity* other : group)
        if (other != &box && Covers(*this, *other, cell + direction)) out.push_back({cell, direction, other});
}

// A corner pair counts even when the two boxes also share an edge elsewhere.
void BlockBoard::GetBlockJoinedGroupDiagonalNeighboursData(BlockEntity& box, std::span<BlockEntity* const> group,
                                                           std::vector<BlockJoinedGroupNeighbourData>& out) const {
  out.clear();
  std::vector<GridCoordinate> cells;
  CellsOf(*this, box, cells);
  for (GridCoordinate cell : cells)
    for (engine::IVec2 direction : cornerDirections)
      for (BlockEntity* other : group)
        if (other != &box && Covers(*this, *other, cell + direction)) {
          out.push_back({cell, direction, other});
          // Runs once per touching corner pair, so the same two boxes can be linked several times
          // in one call.
          box.AddDiagonalLinkEntity(*other);
          other->AddDiagonalLinkEntity(box);
        }
}

// Members of group must not be null. Recorded diagonal links are tried first and hold wherever the
// boxes stand now; edge contact is measured from current positions.
bool BlockBoard::CheckBlockJoinedGroupHasNeighbour(const BlockEntity& box, std::span<BlockEntity* const> group) const {
  for (BlockEntity* other : group) {
    if (other == &box) continue;
    auto links = other->DiagonalLinkEntities();
    if (std::find(links.begin(), links.end(), &box) != links.end()) return true;
  }
  std::vector<GridCoordinate> cells;
  CellsOf(*this, box, cells);
  for (GridCoordinate cell : cells)
    for (engine::IVec2 direction : edgeDirections)
      for (BlockEntity* other : group)
        if (other != &box && Covers(*this, *other, cell + direction)) return true;
  return false;
}

void BlockBoard::ResetGroupBlockEntity(BlockEntity& box) {
  box.SetUpOnStopMovingVisual();
  engine::Vec3 centre = GetBlockCenterWorldPosition(box);
  // The snap must precede OccupyBlockOnGrid, which marks the cells where the box stands at that
  // moment.
  box.transform().SetPosition(centre);
  OccupyBlockOnGrid(box);
}

}  // namespace board
