#pragma once
// A runtime with physics, tweens, the pool, the event hub and the real box templates, over a small board that
// keeps its occupancy as the grid does and sets a held dragger down as a release would.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/box/BlockShapes.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "content/board/BoxTemplates.h"
#include "core/CoreFixture.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/GameEventDispatcher.h"
#include "util/Utilities.h"

namespace board::testing {

struct CellLess {
  bool operator()(engine::IVec2 a, engine::IVec2 b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

class TestBoard final : public BlockBoard {
 public:
  engine::IVec2 size{8, 8};
  std::set<engine::IVec2, CellLess> blocked;
  std::map<engine::IVec2, IBlockDragger*, CellLess> occupied;
  IBlockDragger* held = nullptr;
  engine::Vec3 heldFrom{0};
  int clearChecks = 0;

  engine::IVec2 GridSize() const override { return size; }
  bool IsSlotPlacableInLikeEver(GridCoordinate c) const override {
    return c.x >= 1 && c.y >= 1 && c.x <= size.x - 2 && c.y <= size.y - 2 && !blocked.contains(c);
  }
  void ClearBlockFromGrid(IBlockDragger& dragger) override {
    for (GridCoordinate c : GetBlockGridCoordinates(dragger))
      if (auto it = occupied.find(c); it != occupied.end() && it->second == &dragger) occupied.erase(it);
  }
  void OccupyBlockOnGrid(IBlockDragger& dragger) override {
    for (GridCoordinate c : GetBlockGridCoordinates(dragger)) occupied[c] = &dragger;
  }
  // Occupancy is kept per box: a group's cells are its members'.
  void Occupy(IBlockDragger& dragger) {
    if (dragger.MainBlockEntity())
      OccupyBlockOnGrid(dragger);
    else
      for (BlockEntity* member : static_cast<BlocksJoinedGroupEntity&>(dragger).GroupedBlockEntities())
        OccupyBlockOnGrid(*member);
  }
  void Free(IBlockDragger& dragger) {
    if (dragger.MainBlockEntity())
      ClearBlockFromGrid(dragger);
    else
      for (BlockEntity* member : static_cast<BlocksJoinedGroupEntity&>(dragger).GroupedBlockEntities())
        ClearBlockFromGrid(*member);
  }
  // The drag input's pick: frees the cells and starts the move.
  void Pick(IBlockDragger& dragger) {
    held = &dragger;
    heldFrom = dragger.OwnerTransform().Position();
    Free(dragger);
    dragger.SetUpOnStartMoving();
  }
  // The drag input's release: set down where every cell is free and placeable, else back where it was picked up.
  void Release() {
    IBlockDragger* dragger = std::exchange(held, nullptr);
    if (!dragger) return;
    dragger->SetUpOnEndMoving();
    engine::Vec3 snapped = GetBlockCenterWorldPosition(*dragger);
    engine::Vec3 was = dragger->OwnerTransform().Position();
    dragger->OwnerTransform().SetPosition(snapped);
    bool fits = true;
    for (GridCoordinate c : GetBlockGridCoordinates(*dragger))
      fits = fits && IsSlotPlacableInLikeEver(c) && !occupied.contains(c);
    if (!fits) dragger->OwnerTransform().SetPosition(heldFrom);
    (void)was;
    Occupy(*dragger);
  }
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(IBlockDragger& dragger) override {
    if (held == &dragger) Release();
  }
  void TriggerCheckBlockEntitiesAfterClearingBlock(BlockEntity&) override { ++clearChecks; }
};

// A cup as a box holds it: a plain object that counts its closing and its disposal.
class TestCup final : public engine::Component, public BlockCup {
 public:
  int color = 0;
  bool closed = false;
  bool disposed = false;
  engine::Transform& CupTransform() override { return transform(); }
  int CupColorId() const override { return color; }
  engine::Task<> CupOut(engine::CancellationToken) override {
    closed = true;
    co_return;
  }
  void DisposeCup() override { disposed = true; }
};

class BoxTest : public core::testing::CoreTest {
 protected:
  BoxTest() {
    runtime.AddSystem<util::Utilities>();
    runtime.AddSystem<engine::TweenSystem>();
    physics = &runtime.AddSystem<engine::PhysicsWorld>();
    ConfigureBoardPhysicsLayers(*physics);
    content::RegisterBoxTemplates(runtime.world());
    hub = &flow::CreateEventDispatcher();
    SetBlockBoard(&board);
    outs = hub->BlockOut.Subscribe([this](BlockEntity& box) { blockOuts.push_back(&box); });
    removes = hub->BlockedRemoved.Subscribe([this](BlockEntity& box) { removed.push_back(&box); });
  }
  ~BoxTest() override { SetBlockBoard(nullptr); }

  // A record of shape at the cells whose lowest corner is `at`, unrotated.
  BlockModelData Record(data::BlockType shape, engine::IVec2 at, int color = 0) {
    BlockModelData data;
    data.shapeType = shape;
    data.matchedGateId = color;
    const BlockShape& s = GetBlockShape(shape);
    engine::Vec3 low = board.GetGridSlotPosition(at),
                 high = board.GetGridSlotPosition(at + engine::IVec2(s.width - 1, s.height - 1));
    data.position = (low + high) * 0.5f;
    return data;
  }
  BlockEntity& Make(const BlockModelData& data) {
    std::string key = data::Constant::GetAddressableBlockEntityKey(data.shapeType, data.isTutorialBlock);
    auto get = core::PoolManager::Instance().Get(key, levelSource.Token());
    Finish(get);
    EXPECT_TRUE(get.IsDone());
    auto* box = get.Result()->Get<BlockEntity>();
    auto init = box->InitializeAsync(nextUid++, int32_t(data.shapeType), data, data.position, levelSource.Token());
    Finish(init);
    EXPECT_TRUE(init.IsDone());
    box->ValidateShape();
    board.OccupyBlockOnGrid(*box);
    return *box;
  }
  TestCup& Cup(int color) {
    auto& cup = engine::GameObject::Create("Cup").Add<TestCup>();
    cup.color = color;
    return cup;
  }
  // Every cell taken is taken by a resting box standing on it, and every resting box's cells are taken by it.
  void ExpectOccupancyMatches(std::span<BlockEntity* const> boxes) {
    std::map<engine::IVec2, IBlockDragger*, CellLess> expected;
    for (BlockEntity* box : boxes)
      if (box->IsOnBoard() && !box->IsMoving())
        for (GridCoordinate c : board.GetBlockGridCoordinates(*box)) {
          expected[c] = box;
          engine::Vec3 centre = board.GetGridSlotPosition(c);
          bool onCell = false;
          for (BlockEntitySlot* slot : box->BlockEntitySlots())
            onCell = onCell || glm::length(engine::Vec2(slot->Position()) - engine::Vec2(centre)) < 0.01f;
          EXPECT_TRUE(onCell) << "a resting box stands off its cell " << c.x << "," << c.y;
        }
    EXPECT_EQ(board.occupied, expected);
  }

  TestBoard board;
  engine::PhysicsWorld* physics = nullptr;
  flow::GameEventDispatcher* hub = nullptr;
  engine::CancellationSource levelSource;
  uint32_t nextUid = 1;
  std::vector<BlockEntity*> blockOuts, removed;
  engine::Subscription outs, removes;
};

}  // namespace board::testing
