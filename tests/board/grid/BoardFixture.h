#pragma once
// A runtime with a board's templates: the real grid, cells, blockades, border pieces and reward-ad tile groups, with
// the real boxes, joined groups, gates and cups made from their content templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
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

class BoardTest : public core::testing::CoreTest {
 protected:
  BoardTest() {
    runtime.AddSystem<engine::TweenSystem>();
    ConfigureBoardPhysicsLayers(runtime.AddSystem<engine::PhysicsWorld>());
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
    content::RegisterBoxTemplates(world);
    content::RegisterGateTemplates(world);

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
  // A box record; position is the box's pivot, the centre of its cells.
  static BlockModelData Box(data::BlockType shape, engine::Vec3 position, int color) {
    BlockModelData box;
    box.shapeType = shape;
    box.position = position;
    box.matchedGateId = color;
    return box;
  }

 protected:
  // The live boxes, in record order.
  std::vector<BlockEntity*> Boxes() const { return entities->BlockEntities(); }

  engine::CancellationSource flow;
  flow::GameDirector* director = nullptr;
  flow::EntitiesManager* entities = nullptr;
  flow::GridManager* gridManager = nullptr;
  std::vector<data::LevelEndType> ends;
  engine::Subscription endsSubscription;
};

}  // namespace board::testing
