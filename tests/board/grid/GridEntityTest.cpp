#include "board/grid/GridEntity.h"

#include <algorithm>

#include "BoardFixture.h"
#include "board/grid/BoardCoordinates.h"

namespace board::testing {
namespace {

// A 3 x 2 board (5 x 4 with its frame): a two-cell box at the bottom left, a one-cell box top right, a blocked
// cell, a red colour path, one gate below.
GridModelData SmallBoard() {
  GridModelData record;
  record.width = 5;
  record.height = 4;
  record.gridBlockadeCoordinates = {{2, 0}};
  record.gridColorPathsData = {{{2, 2}, 4}};
  record.blocksModelData = {
      BoardTest::Box(data::BlockType::Two, BoardTest::Cell({1, 1}, 5, 4) + engine::Vec3{1, 0, 0}, 4),
      BoardTest::Box(data::BlockType::One, BoardTest::Cell({3, 2}, 5, 4), 2)};
  GridGateModelData gate;
  gate.matchedGateIds = {4, 2};
  gate.position = BoardTest::Cell({2, 0}, 5, 4);
  record.gridGatesModelData = {gate};
  return record;
}

class GridEntityTest : public BoardTest {};

TEST_F(GridEntityTest, ALevelRecordBecomesCellsOccupancyBorderAndDragWalls) {
  GridEntity* grid = Build(SmallBoard());
  ASSERT_NE(grid, nullptr);
  const GridModel& model = grid->OwnerModel();
  ASSERT_EQ(grid->GridSlots().size(), 20u);
  EXPECT_EQ(grid->GridSlots()[1]->GridCoordinateValue(), (engine::IVec2{0, 1}));  // x outer, y inner
  for (const GridEntitySlot* slot : grid->GridSlots()) {
    engine::IVec2 c = slot->GridCoordinateValue();
    EXPECT_EQ(slot->transform().Position(), Cell(c, 5, 4));
    bool frame = c.x == 0 || c.y == 0 || c.x == 4 || c.y == 3;
    bool blocked = c == engine::IVec2{3, 1};
    bool boxed = c == engine::IVec2{1, 1} || c == engine::IVec2{2, 1} || c == engine::IVec2{3, 2};
    EXPECT_EQ(model.IsOccupied(c), frame || blocked || boxed) << c.x << "," << c.y;
    EXPECT_EQ(slot->gameObject().ActiveSelf(), !frame && !blocked) << c.x << "," << c.y;
    EXPECT_EQ(slot->TilePathColorTypeValue(), (c == engine::IVec2{2, 2}) ? 4 : -1);
  }
  EXPECT_EQ(grid->GridBlockadeEntities().size(), 1u);
  EXPECT_EQ(grid->GridBlockadeEntities()[0]->transform().Position(), Cell({3, 1}, 5, 4));
  ASSERT_EQ(grid->GridGateEntities().size(), 1u);
  // The gate is linked to the frame cell under its slot.
  ASSERT_EQ(grid->GridGateEntities()[0].gate->GridGateSlots().size(), 1u);
  EXPECT_EQ(grid->GridGateEntities()[0].gate->GridGateSlots()[0]->GridCoordinate, (GridCoordinate{2, 0}));
  EXPECT_EQ(entities->StartedBlocksCount(), 2);
  // The border: a blocked bottom-edge cell makes a notch; every piece is listed and lies on the lattice.
  EXPECT_EQ(grid->GridBorderObjects().size(), PlanBorder(3, 2, model.GridBlockadeCoordinates).size());
  // Drag walls: the frame, the blocked cell, both boxes and the raised red barrier.
  std::span<const GridCoordinate> walls = grid->DragWallCells();
  EXPECT_EQ(walls.size(), 14u + 1u + 3u + 1u);
  EXPECT_EQ(grid->dragWalls->Cells().size(), walls.size());
  EXPECT_GT(grid->dragWalls->Runs().size(), 0u);
  // The walls stand where their cells are: solid over the frame, the blocked cell and a box, open on a free cell.
  Frames(2);
  auto& physics = runtime.Get<engine::PhysicsWorld>();
  auto solid = [&](engine::IVec2 c) {
    engine::Vec3 p = Cell(c, 5, 4);
    return physics.OverlapPointFirst({p.x, p.y}, engine::AllLayers & ~(1u << BlockPhysicsLayer)) ==
           grid->dragWalls.Get();
  };
  EXPECT_TRUE(solid({0, 2}));
  EXPECT_TRUE(solid({3, 1}));
  EXPECT_TRUE(solid({3, 2}));
  EXPECT_FALSE(solid({1, 2}));
  // Picking the box up frees its cells from the walls before the next physics step.
  gridManager->ClearBlockFromGrid(*Boxes()[1]);
  Frames(1);
  EXPECT_FALSE(solid({3, 2}));
}

TEST_F(GridEntityTest, PlacementQueriesReadOnlyTheOccupancyTable) {
  GridEntity* grid = Build(SmallBoard());
  ASSERT_NE(grid, nullptr);
  std::vector<BlockEntity*> boxes = Boxes();
  BlockEntity& small = *boxes[1];
  // Picked up: its cell is freed, it fits where it stood and on the free cell left of it, not over the frame.
  gridManager->ClearBlockFromGrid(small);
  EXPECT_TRUE(grid->CanFitBlock(small));
  small.transform().SetPosition(Cell({2, 2}, 5, 4) + engine::Vec3{0.7f, -0.6f, 0});  // nearest is still (2, 2)
  EXPECT_TRUE(grid->CanFitBlock(small));
  EXPECT_EQ(gridManager->GetBlockCenterWorldPosition(small), Cell({2, 2}, 5, 4));
  small.transform().SetPosition(Cell({3, 1}, 5, 4));  // the blocked cell
  EXPECT_FALSE(grid->CanFitBlock(small));
  small.transform().SetPosition(Cell({4, 2}, 5, 4));  // the frame
  EXPECT_FALSE(grid->CanFitBlock(small));
  // Only the inside cells of a partly outside list are taken.
  std::vector<GridCoordinate> cells{{-1, 2}, {2, 2}, {9, 9}};
  grid->PlaceBlock(cells);
  EXPECT_TRUE(grid->OwnerModel().IsOccupied(2, 2));
  EXPECT_FALSE(grid->OwnerModel().IsOccupied(-1, 2));
  // Ever placeable: frame and occupied cells yes, blocked and outside no.
  EXPECT_TRUE(grid->IsSlotPlacableInLikeEver({0, 0}));
  EXPECT_TRUE(grid->IsSlotPlacableInLikeEver({1, 1}));
  EXPECT_FALSE(grid->IsSlotPlacableInLikeEver({3, 1}));
  EXPECT_FALSE(grid->IsSlotPlacableInLikeEver({5, 1}));
  // The shared coordinate list is overwritten by the next call.
  std::span<const GridCoordinate> first = gridManager->GetBlockGridCoordinates(*boxes[0]);
  EXPECT_EQ(std::vector<GridCoordinate>(first.begin(), first.end()), (std::vector<GridCoordinate>{{1, 1}, {2, 1}}));
  std::span<const GridCoordinate> second = gridManager->GetBlockGridCoordinates(small);
  EXPECT_EQ(second.data(), first.data());
  EXPECT_EQ(first[0], (GridCoordinate{4, 2}));
}

TEST_F(GridEntityTest, ColourPathBarriersOpenForTheirColourAndTheWallsFollow) {
  GridEntity* grid = Build(SmallBoard());
  ASSERT_NE(grid, nullptr);
  std::vector<BlockEntity*> boxes = Boxes();
  auto pathSlot = [&] {
    return *std::ranges::find_if(grid->GridSlots(),
                                 [](GridEntitySlot* s) { return s->GridCoordinateValue() == engine::IVec2{2, 2}; });
  };
  GridEntitySlot* path = pathSlot();
  auto wallAtPath = [&] { return std::ranges::count(grid->DragWallCells(), GridCoordinate{2, 2}) == 1; };
  EXPECT_TRUE(wallAtPath());
  grid->UpdateGridSlotsOnBlockDraggerPicked(*boxes[1]);  // colour 2: stays shut
  EXPECT_TRUE(path->IsBarrierSolid());
  grid->UpdateGridSlotsOnBlockDraggerPicked(*boxes[0]);  // colour 4: opens
  EXPECT_FALSE(path->IsBarrierSolid());
  EXPECT_FALSE(wallAtPath());
  grid->UpdateGridSlotsOnBlockDraggerDropped();
  EXPECT_TRUE(wallAtPath());

  // A multi-colour box opens it by its second segment too.
  entities->HandleOnLevelDestroyed();
  Frames(1);
  GridModelData record = SmallBoard();
  record.blocksModelData[0].matchedGateId = 7;
  record.blocksModelData[0].segmentsColor = {7, 4};
  grid = Build(record);
  ASSERT_NE(grid, nullptr);
  path = pathSlot();
  ASSERT_TRUE(Boxes()[0]->IsModdedBox());
  grid->UpdateGridSlotsOnBlockDraggerPicked(*Boxes()[0]);
  EXPECT_FALSE(path->IsBarrierSolid());
  grid->UpdateGridSlotsOnBlockDraggerDropped();
  // A box standing on the path keeps the barrier down although it is solid again.
  grid->SetSlotStatus({2, 2}, true);
  Frames(30);
  EXPECT_TRUE(path->IsBarrierSolid());
  EXPECT_NEAR(path->barrierObject->transform().LocalPosition().z, path->barrierHidePosition.z, 1e-3f);
  grid->SetSlotStatus({2, 2}, false);
  Frames(60);
  EXPECT_NEAR(path->barrierObject->transform().LocalPosition().z, path->barrierShowPosition.z, 1e-3f);
}

// A cell reused from a colour-path tile must not keep a solid barrier on a plain cell of the next level.
TEST_F(GridEntityTest, AReusedCellDropsTheBarrierOfItsLastUse) {
  GridEntity* grid = Build(SmallBoard());
  ASSERT_NE(grid, nullptr);
  entities->HandleOnLevelDestroyed();
  Frames(1);
  GridModelData plain = SmallBoard();
  plain.gridColorPathsData.clear();
  plain.blocksModelData.clear();
  grid = Build(plain);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(std::ranges::none_of(grid->GridSlots(), [](GridEntitySlot* s) { return s->IsBarrierSolid(); }));
  EXPECT_EQ(std::ranges::count(grid->DragWallCells(), GridCoordinate{2, 2}), 0);
}

TEST_F(GridEntityTest, RewardAdCellsAreTileGroupsWhenOnAndBlockedCellsWhenOff) {
  GridModelData record = SmallBoard();
  record.blocksModelData.clear();
  record.rewardObstacles = {{{{0, 1}, {1, 1}}}, {{}}};
  // Off (no remote configuration here): the cells are blocked, hidden, occupied and bordered.
  GridEntity* grid = Build(record);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->GridAdGroupEntities().empty());
  EXPECT_TRUE(grid->OwnerModel().IsOccupied(1, 2));
  EXPECT_TRUE(grid->OwnerModel().IsBlockades(2, 2));
  EXPECT_EQ(grid->GridBlockadeEntities().size(), 3u);
  entities->HandleOnLevelDestroyed();
  Frames(1);

  // On: one group (the empty record makes none), free in the table but solid for a drag until unlocked.
  grid->SetUpFactory(entities, true);
  grid->OwnerModel().Initialize(0, -1, record);
  engine::Task<> build = grid->InitializeAsync(0, -1, record, {0, 0, 0}, flow.Token());
  for (int i = 0; i < 60 && !build.IsDone(); ++i) Frames(1);
  ASSERT_TRUE(build.IsDone());
  ASSERT_EQ(grid->GridAdGroupEntities().size(), 1u);
  GridAdGroupEntity* group = grid->GridAdGroupEntities()[0];
  EXPECT_EQ(group->PieceCount(), 2u);
  EXPECT_FALSE(grid->OwnerModel().IsOccupied(1, 2));
  EXPECT_EQ(std::ranges::count(grid->DragWallCells(), GridCoordinate{1, 2}), 1);
  size_t borderPieces = grid->GridBorderObjects().size();
  EXPECT_EQ(borderPieces, PlanBorder(3, 2, grid->OwnerModel().GridBlockadeCoordinates).size());
  group->Unlock();
  EXPECT_EQ(std::ranges::count(grid->DragWallCells(), GridCoordinate{1, 2}), 0);
  Seconds(0.5f);
  EXPECT_FALSE(group->gameObject().ActiveSelf());
  EXPECT_EQ(group->transform().LocalScale(), engine::Vec3(1));
}

TEST_F(GridEntityTest, JoinedGroupsAreSharedByIdAndReleasedWithTheGrid) {
  GridModelData record = SmallBoard();
  record.blocksModelData[0].joinedGroupData = {true, 5};
  record.blocksModelData[1].joinedGroupData = {true, 5};
  record.blocksModelData.push_back(Box(data::BlockType::One, Cell({1, 2}, 5, 4), 3));
  record.blocksModelData.back().joinedGroupData = {false, 5};
  GridEntity* grid = Build(record);
  ASSERT_NE(grid, nullptr);
  const auto& groups = grid->BlocksJoinedGroupEntitiesDictionary();
  if (!groups) FAIL() << "the grid made no list of joined groups";
  ASSERT_EQ(groups->size(), 1u);
  BlocksJoinedGroupEntity* group = groups->front().group;
  std::vector<BlockEntity*> boxes = Boxes();
  EXPECT_EQ(std::vector<BlockEntity*>(group->GroupedBlockEntities().begin(), group->GroupedBlockEntities().end()),
            (std::vector<BlockEntity*>{boxes[0], boxes[1]}));
  // Repositioned: the members ride on the group's body.
  EXPECT_EQ(boxes[0]->ControlledBlocksJoinedGroup(), group);
  EXPECT_EQ(boxes[1]->gameObject().Parent(), &group->gameObject());
  EXPECT_EQ(boxes[2]->ControlledBlocksJoinedGroup(), nullptr);
  entities->HandleOnLevelDestroyed();
  EXPECT_FALSE(group->gameObject().ActiveSelf());
  EXPECT_TRUE(std::ranges::none_of(boxes, [](BlockEntity* b) { return b->IsOnBoard(); }));
  EXPECT_EQ(entities->GridEntity(), nullptr);
  EXPECT_FALSE(grid->gameObject().ActiveSelf());
}

TEST_F(GridEntityTest, ACancelledBuildStopsAndIsReleasedWhole) {
  engine::CancellationSource level;
  entities->ReinitializeByLevelLoad(level.Token());
  engine::Task<GridEntity*> task = entities->CreateGridEntityAsync(SmallBoard(), {0, 0, 0}, level.Token());
  Frames(3);
  level.Cancel();
  Frames(20);
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.IsCanceled());
  entities->HandleOnLevelDestroyed();
  Frames(1);
  EXPECT_NE(Build(SmallBoard()), nullptr);
}

}  // namespace
}  // namespace board::testing
