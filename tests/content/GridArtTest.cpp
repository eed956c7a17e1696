// Draws a generated board through the real renderer: floor, colour path, blockades, rim and a locked tile group.
#include <cstdio>

#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
#include "core/pool/PoolManager.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "platform/FileSystem.h"

namespace content {
namespace {

// Sets only the picture size. Each test keeps its runtime as a local, so it is destroyed when the
// body ends, before the fixture and its context.
class GridArtTest : public engine::testing::GlTest {
 protected:
  GridArtTest() {
    width = 540;
    height = 960;
  }
};

TEST_F(GridArtTest, ABoardWithEveryGridPieceDrawsInFewBatches) {
  // Declared first so that it is destroyed last: the cancellation source and the build task below
  // go while the runtime still exists.
  engine::Runtime runtime;
  auto& render = runtime.AddSystem<engine::RenderSystem>(*context, samples);
  runtime.AddSystem<engine::TweenSystem>();
  runtime.AddSystem<engine::PhysicsWorld>();
  RegisterGridTemplates(runtime.world());
  engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
  auto& camera = cameraObject.Add<engine::Camera>();
  engine::Quat tilt = engine::EulerDegrees(-18, 0, 0);
  camera.transform().SetRotation(tilt);
  // Steps back 40 units along the tilted z axis, to about (0, -12.4, -38.0). That axis then passes
  // through the origin, the position the grid is given below, and the distance of 40 lies well
  // between the clip planes at 1 and 80.
  camera.transform().SetPosition(-(tilt * engine::Vec3(0, 0, 1)) * 40.0f);
  camera.SetClipPlanes(1, 80);
  camera.SetOrthographicSize(17);
  camera.SetBackgroundColor(engine::Color::Hex(0x8FD3F8));

  auto& scene = engine::GameObject::Create("GameScene");
  auto& entities = scene.Add<flow::EntitiesManager>();
  engine::CancellationSource level;
  entities.Initialize(level.Token());

  // The record is filled by hand, so this test needs no level file, settings or codec. 9 by 11
  // makes 99 cells.
  board::GridModelData record;
  record.width = 9;
  record.height = 11;
  // The blockades cover different surroundings: the {0, 0} corner, {6, 8} with no other blockade
  // near it, and {3, 4} with {4, 5}, which touch only at a corner.
  record.gridBlockadeCoordinates = {{0, 0}, {6, 8}, {3, 4}, {4, 5}};
  // The two colour path entries are neighbours in x and carry the same value. {3, 3} also borders
  // the blockade at {3, 4}, so path and blockade meet in the picture.
  record.gridColorPathsData = {{{3, 3}, 2}, {{4, 3}, 2}};
  entities.ReinitializeByLevelLoad(level.Token());
  engine::Task<board::GridEntity*> build = entities.CreateGridEntityAsync(record, {0, 0, 0}, level.Token());
  // Stepping drives the build task. At most 60 steps, one second of game time, are allowed; after
  // that the assertion fails rather than the loop running on.
  for (int i = 0; i < 60 && !build.IsDone(); ++i) runtime.Step(1 / 60.0f);
  ASSERT_TRUE(build.IsDone());
  board::GridEntity* grid = build.Result();
  ASSERT_NE(grid, nullptr);
  // One more step runs with the finished grid before its barriers are coloured and the picture is
  // drawn.
  runtime.Step(1 / 60.0f);
  // No colour table is loaded here: the barriers take the lemon colour by hand.
  for (board::GridEntitySlot* slot : grid->GridSlots())
    if (slot->barrierRenderer) slot->barrierRenderer->SetColor(engine::Color::Hex(0xFFD21F));

  ASSERT_TRUE(render.Render(true));
  std::string path = ::testing::TempDir() + "grid.png";
  EXPECT_EQ(render.CaptureToPng(path), "");
  // The path and the counts go to the test output, so that the picture can be found and the
  // distance to the limit read even when the test passes.
  std::printf("grid: %s, %u draw calls, %u meshes\n", path.c_str(), render.Stats().drawCalls, render.Stats().instances);
  // 99 cells drawn one by one would pass this limit almost five times over, so it holds only while
  // pieces are drawn together.
  EXPECT_LE(render.Stats().drawCalls, 20u) << "cells, rim and blockades share their meshes";
  entities.HandleOnLevelDestroyed();
}

// Takes a shipped level through the loader, the record conversion and the managers. The camera is
// fixed by hand, so no camera manager is added and the director is linked to the other two only.
TEST_F(GridArtTest, TheTenthLevelDraws) {
  engine::Runtime runtime;
  auto& render = runtime.AddSystem<engine::RenderSystem>(*context, samples);
  runtime.AddSystem<engine::TweenSystem>();
  runtime.AddSystem<engine::PhysicsWorld>();
  RegisterGridTemplates(runtime.world());
  RegisterBoxTemplates(runtime.world());
  RegisterGateTemplates(runtime.world());
  auto& camera = engine::GameObject::Create("Camera").Add<engine::Camera>();
  engine::Quat tilt = engine::EulerDegrees(-18, 0, 0);
  camera.transform().SetRotation(tilt);
  camera.transform().SetPosition(-(tilt * engine::Vec3(0, 0, 1)) * 40.0f);
  camera.SetClipPlanes(1, 80);
  camera.SetOrthographicSize(15);
  camera.SetBackgroundColor(engine::Color::Hex(0x8FD3F8));

  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings);
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  auto level = data::LoadLevelDataFromAssetName(library, "Level_10", true);
  ASSERT_TRUE(level);
  auto& scene = engine::GameObject::Create("GameScene");
  auto& director = scene.Add<flow::GameDirector>();
  auto& entities = scene.Add<flow::EntitiesManager>();
  auto& gridManager = scene.Add<flow::GridManager>();
  director._entitiesManager = &entities;
  director._gridManager = &gridManager;
  engine::CancellationSource flowSource;
  entities.Initialize(flowSource.Token());
  gridManager.Initialize(flowSource.Token());
  // Turns the level file into the same kind of record that the first test fills by hand; from here
  // on both tests build the grid in the same way.
  board::GridModelData record = flow::GridManager::GetGridModelDataFromFile(level.Value(), {.realCurrentLevel = 10});
  engine::Task<board::GridEntity*> build = entities.CreateGridEntityAsync(record, {0, 0, 0}, flowSource.Token());
  // Twice the steps allowed for the generated board: 120, or 2 seconds of game time.
  for (int i = 0; i < 120 && !build.IsDone(); ++i) runtime.Step(1 / 60.0f);
  ASSERT_TRUE(build.IsDone());
  // Another second of game time passes between the end of the build and the picture.
  for (int i = 0; i < 60; ++i) runtime.Step(1 / 60.0f);
  ASSERT_TRUE(render.Render(true));
  std::string path = ::testing::TempDir() + "level10.png";
  EXPECT_EQ(render.CaptureToPng(path), "");
  std::printf("level 10: %s, %u draw calls, %u meshes\n", path.c_str(), render.Stats().drawCalls,
              render.Stats().instances);
  // Three times the limit of the generated board, where no box or gate templates are registered.
  EXPECT_LE(render.Stats().drawCalls, 60u);
  // Takes the level down while the runtime, a local of this test, still exists.
  entities.HandleOnLevelDestroyed();
}

}  // namespace
}  // namespace content
