#pragma once
// A runtime with a board's templates: the real grid, cells, blockades, border pieces and reward-ad tile groups, and
// small stand-ins for the boxes, groups and gates that answer the grid's questions from plain fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/grid/BoardParts.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "core/CoreFixture.h"
#include "core/pool/PoolManager.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "flow/GridManager.h"

namespace board::testing {

// A box of `cells` cells in a row (along x), its pivot on the first cell.
class StandInBox final : public engine::Component, public BoxOnGrid, public DraggerOnGrid {
 public:
  int cells = 1;
  bool movementBlocked = false, movingOut = false, full = false, lidOpen = true, modded = false, layer = false;
  int color = 0;
  int segments[2] = {-1, -1};
  bool segmentRoom = true;
  BlockWrongOrderState state = BlockWrongOrderState::NoGate;
  bool warned = false;
  int destroyed = 0;
  GroupOnGrid* group = nullptr;
  engine::GameObject* fitGate = nullptr;

  engine::Task<> InitializeOnGridAsync(uint32_t, int32_t entityId, BlockModelData data, engine::Vec3 startPosition,
                                       engine::CancellationToken) override {
    cells = entityId == int32_t(data::BlockType::Three) ? 3 : entityId == int32_t(data::BlockType::Two) ? 2 : 1;
    color = data.matchedGateId;
    movementBlocked = data::Contains(data.elementData.blockElementType, data::BlockElementType::MovementBlocked);
    if (data.segmentsColor.size() >= 2) {
      segments[0] = data.segmentsColor[0];
      segments[1] = data.segmentsColor[1];
      modded = segments[0] != segments[1];
    }
    transform().SetPosition(startPosition);
    co_return;
  }
  DraggerOnGrid& AsDragger() override { return *this; }
  void ValidateShape() override {}
  void SetUpControlledBlocksJoinedGroup(GroupOnGrid* g) override { group = g; }
  void AddDiagonalLinkEntity(BoxOnGrid&) override {}
  bool HasDiagonalLinkTo(const BoxOnGrid&) const override { return false; }
  engine::Task<> RunSetUpJoinedGroupVisualizationAsync(std::span<BoxOnGrid* const>,
                                                       engine::CancellationToken) override {
    co_return;
  }
  bool IsMovementBlocked() const override { return movementBlocked; }
  bool IsMovingOut() const override { return movingOut; }
  bool IsFull() const override { return full; }
  bool IsLidOpened() const override { return lidOpen; }
  bool IsModdedBox() const override { return modded; }
  bool StillHasLayerCovered() const override { return layer; }
  int CurrentMatchedGateId() const override { return modded && !layer ? -1 : color; }
  int SegmentColor(int segment) const override { return segments[segment]; }
  bool CheckItemMatchWithAnySegment(int c) const override {
    return segmentRoom && (segments[0] == c || segments[1] == c);
  }
  BlockWrongOrderState WrongBlockOrderState() const override { return state; }
  void ResetWrongBlockOrderState() override { state = BlockWrongOrderState::NoGate; }
  void SetFitGate(engine::GameObject* gate) override { fitGate = gate; }
  void SetWarn(bool warn) override { warned = warn; }
  bool IsLockBox() const override { return false; }
  engine::Vec3 LockVisualPosition() const override { return {}; }
  bool IsScrewLockBox() const override { return false; }
  bool CheckMatchScrewdriverId(int) const override { return false; }
  std::pair<engine::GameObject*, engine::Vec3> GetScrewSetVisualPosition(int) override { return {nullptr, {}}; }
  void CheckStartBlockMechanicsOnCountDownStarted() override {}
  void CheckReviveBlockMechanicsOnLevelRevived() override {}
  void CheckSwitchOpenCloseMechanicStatus() override { lidOpen = !lidOpen; }
  void DestroyOnGrid() override {
    ++destroyed;
    core::PoolManager::Instance().Return(gameObject());
  }

  bool IsControlledInGroup() const override { return false; }
  BoxOnGrid& MainBlockEntity() override { return *this; }
  std::span<BoxOnGrid* const> GroupedBlockEntities() const override { return {}; }
  int BlockEntitySlotCount() const override { return cells; }
  engine::Vec3 BlockEntitySlotPosition(int index) const override {
    return transform().Position() + engine::Vec3{2.0f * float(index), 0, 0};
  }
  engine::Vec3 OwnerPosition() const override { return transform().Position(); }
};

class StandInGroup final : public engine::Component, public GroupOnGrid, public DraggerOnGrid {
 public:
  int id = -1;
  std::vector<BoxOnGrid*> members;
  int repositioned = 0, disposed = 0;
  void Initialize(int joinedGroupId) override {
    id = joinedGroupId;
    members.clear();
  }
  void AddJoinedBlockEntity(BoxOnGrid& box) override { members.push_back(&box); }
  std::span<BoxOnGrid* const> GroupedBoxes() const override { return members; }
  void RepositionGroup() override { ++repositioned; }
  void DisposeOnGrid() override {
    ++disposed;
    core::PoolManager::Instance().Return(gameObject());
  }
  bool IsControlledInGroup() const override { return true; }
  BoxOnGrid& MainBlockEntity() override { return *members.front(); }
  std::span<BoxOnGrid* const> GroupedBlockEntities() const override { return members; }
  int BlockEntitySlotCount() const override { return 0; }
  engine::Vec3 BlockEntitySlotPosition(int) const override { return {}; }
  engine::Vec3 OwnerPosition() const override { return transform().Position(); }
};

class StandInGate final : public engine::Component, public GateOnGrid {
 public:
  int color = -1;
  bool closed = false, canFit = true;
  int validated = 0, disposed = 0;
  engine::Task<> InitializeOnGridAsync(uint32_t, int32_t, GridGateModelData data, engine::Vec3 startPosition,
                                       engine::CancellationToken) override {
    color = data.matchedGateIds.empty() ? -1 : data.matchedGateIds.front();
    closed = data.isClosedAtFirst;
    transform().SetPosition(startPosition);
    co_return;
  }
  void ValidateGrid() override { ++validated; }
  int GateId() const override { return color; }
  bool IsGateCurrentlyClosed() const override { return closed; }
  bool CanThisBlockEverFit(BoxOnGrid& box) override {
    auto& standIn = static_cast<StandInBox&>(box);
    if (canFit)
      standIn.state = BlockWrongOrderState::Fit;
    else if (standIn.state == BlockWrongOrderState::NoGate)
      standIn.state = BlockWrongOrderState::NoFit;
    return canFit;
  }
  void CheckSwitchOpenCloseMechanicStatus() override { closed = !closed; }
  void DisposeOnGrid() override {
    ++disposed;
    core::PoolManager::Instance().Return(gameObject());
  }
};

class BoardTest : public core::testing::CoreTest {
 protected:
  BoardTest() {
    runtime.AddSystem<engine::TweenSystem>();
    runtime.AddSystem<engine::PhysicsWorld>();
    engine::World& world = runtime.world();
    world.RegisterTemplate("Grid", [](engine::GameObject& root) {
      auto& grid = root.Add<GridEntity>();
      grid.gridSlotsHolder = &engine::GameObject::Create("Slots", &root);
      grid.gridBlockadesHolder = &engine::GameObject::Create("Blockades", &root);
      grid.gridGatesHolder = &engine::GameObject::Create("Gates", &root);
      grid.gridBordersHolder = &engine::GameObject::Create("Borders", &root);
      grid.gridBordersAdsHolder = &engine::GameObject::Create("Ads", &root);
      grid.dragWalls = &engine::GameObject::Create("DragWalls", &root).Add<engine::CellCollider2D>();
    });
    world.RegisterTemplate("GridSlot", [](engine::GameObject& root) {
      auto& slot = root.Add<GridEntitySlot>();
      slot.colorSlotHolderObject = &engine::GameObject::Create("Path", &root);
      slot.barrierObject = &engine::GameObject::Create("Barrier", &root);
      slot.barrierShowPosition = {0, 0, -0.5f};
    });
    for (const char* key :
         {"GridBlockade", "OuterCornerGridBorder", "InnerCornerGridBorder", "StraightGridBorder", "BorderAds_Module00",
          "BorderAds_Module01", "BorderAds_Module02", "BorderAds_Module03", "BorderAds_Module04", "BorderAds_Module05"})
      world.RegisterTemplate(key, [](engine::GameObject&) {});
    world.RegisterTemplate("GridAdGroup", [](engine::GameObject& root) { root.Add<GridAdGroupEntity>(); });
    for (const char* key : {"One", "Two", "Three", "Three_Tut"})
      world.RegisterTemplate(key, [](engine::GameObject& root) { root.Add<StandInBox>(); });
    world.RegisterTemplate("BlocksJoinedGroup", [](engine::GameObject& root) { root.Add<StandInGroup>(); });
    world.RegisterTemplate("GridGate1", [](engine::GameObject& root) { root.Add<StandInGate>(); });

    auto& scene = engine::GameObject::Create("GameScene");
    director = &scene.Add<flow::GameDirector>();
    entities = &scene.Add<flow::EntitiesManager>();
    gridManager = &scene.Add<flow::GridManager>();
    director->_entitiesManager = entities;
    director->_gridManager = gridManager;
    endsSubscription =
        flow::CreateEventDispatcher().LevelEnded.Subscribe([this](data::LevelEndType type) { ends.push_back(type); });
    entities->Initialize(flow.Token());
    gridManager->Initialize(flow.Token());
    gridManager->SetUpGridHandlingType(flow::GridHandlingType::Normal);  // as after a board load
  }

  // Builds a board from the record and waits for it to stand.
  GridEntity* Build(GridModelData record) {
    entities->ReinitializeByLevelLoad(flow.Token());
    engine::Task<GridEntity*> task = entities->CreateGridEntityAsync(std::move(record), {0, 0, 0}, flow.Token());
    for (int i = 0; i < 120 && !task.IsDone(); ++i) Frames(1);
    EXPECT_TRUE(task.IsDone());
    if (task.IsFaulted()) {
      try {
        task.Result();
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      return nullptr;
    }
    return task.Result();
  }

 public:
  // The world position of the centre of grid cell c on a grid of width by height.
  static engine::Vec3 Cell(engine::IVec2 c, int width, int height) {
    return {float(2 * c.x - (width - 1)), float(2 * c.y - (height - 1)), 0};
  }
  static BlockModelData Box(data::BlockType shape, engine::Vec3 position, int color) {
    BlockModelData box;
    box.shapeType = shape;
    box.position = position;
    box.matchedGateId = color;
    return box;
  }

 protected:
  std::vector<StandInBox*> Boxes() const {
    std::vector<StandInBox*> out;
    for (BoxOnGrid* box : entities->BlockEntities()) out.push_back(static_cast<StandInBox*>(box));
    return out;
  }

  engine::CancellationSource flow;
  flow::GameDirector* director = nullptr;
  flow::EntitiesManager* entities = nullptr;
  flow::GridManager* gridManager = nullptr;
  std::vector<data::LevelEndType> ends;
  engine::Subscription endsSubscription;
};

}  // namespace board::testing
