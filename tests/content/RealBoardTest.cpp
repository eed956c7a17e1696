// A shipped level built into a board with the real boxes, gates and grid templates.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/box/BlockEntity.h"
#include "board/grid/GridEntity.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
#include "core/CoreFixture.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "flow/GridManager.h"
#include "platform/FileSystem.h"

namespace content {
namespace {

class RealBoardTest : public core::testing::CoreTest {};

TEST_F(RealBoardTest, AShippedLevelStandsWithItsBoxesOnTheirCells) {
  runtime.AddSystem<engine::TweenSystem>();
  runtime.AddSystem<engine::PhysicsWorld>();
  RegisterGridTemplates(runtime.world());
  RegisterBoxTemplates(runtime.world());
  RegisterGateTemplates(runtime.world());
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings);
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  auto level = data::LoadLevelDataFromAssetName(library, "Level_4", true);
  ASSERT_TRUE(level) << level.Message();

  auto& scene = engine::GameObject::Create("GameScene");
  auto& director = scene.Add<flow::GameDirector>();
  auto& entities = scene.Add<flow::EntitiesManager>();
  auto& gridManager = scene.Add<flow::GridManager>();
  director._entitiesManager = &entities;
  director._gridManager = &gridManager;
  engine::CancellationSource flowSource;
  entities.Initialize(flowSource.Token());
  gridManager.Initialize(flowSource.Token());
  board::GridModelData record = flow::GridManager::GetGridModelDataFromFile(level.Value(), {.realCurrentLevel = 4});
  engine::Task<board::GridEntity*> build = entities.CreateGridEntityAsync(record, {0, 0, 0}, flowSource.Token());
  for (int i = 0; i < 120 && !build.IsDone(); ++i) Frames(1);
  ASSERT_TRUE(build.IsDone());
  if (build.IsFaulted()) {
    try {
      build.Result();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  board::GridEntity* grid = build.Result();
  EXPECT_EQ(entities.BlockEntities().size(), 3u);
  EXPECT_EQ(grid->GridGateEntities().size(), 3u);
  // Level 4: a green three at inner (0..2, 4), a red two at (3..4, 3), a blue two at (1..2, 0).
  const engine::IVec2 boxed[] = {{1, 5}, {2, 5}, {3, 5}, {4, 4}, {5, 4}, {2, 1}, {3, 1}};
  for (engine::IVec2 cell : boxed) EXPECT_TRUE(grid->OwnerModel().IsOccupied(cell)) << cell.x << "," << cell.y;
  EXPECT_FALSE(grid->OwnerModel().IsOccupied(3, 3));
  // No loss while every box can reach a gate of its colour: each real box fits a real gate.
  std::vector<data::LevelEndType> ends;
  engine::Subscription ended =
      flow::CreateEventDispatcher().LevelEnded.Subscribe([&](data::LevelEndType type) { ends.push_back(type); });
  entities.CheckIfAnyGridGateColorUpdate();
  EXPECT_TRUE(ends.empty());
  for (board::BlockEntity* box : entities.BlockEntities())
    EXPECT_EQ(box->WrongBlockOrderState(), board::BlockWrongOrderState::Fit);
  // A real box, as a dragger of the grid, frees its cells when picked up and takes them again when set down.
  board::BlockEntity& green = *entities.BlockEntities().front();
  EXPECT_EQ(green.BlockEntitySlots().size(), 3u);
  gridManager.ClearBlockFromGrid(green);
  EXPECT_FALSE(grid->OwnerModel().IsOccupied(1, 5));
  grid->PlaceBlock(gridManager.GetBlockGridCoordinates(green));
  EXPECT_TRUE(grid->OwnerModel().IsOccupied(1, 5));

  // The hub's removal of a real box reaches the rules: one cleared, two live.
  entities.HandleOnBlockRemoved(green);
  EXPECT_EQ(entities.ClearedBlocksCount(), 1);
  EXPECT_EQ(entities.BlockEntities().size(), 2u);
  entities.HandleOnLevelDestroyed();
  Frames(2);
}

}  // namespace
}  // namespace content
