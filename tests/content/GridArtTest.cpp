// Draws a generated board through the real renderer: floor, colour path, blockades, rim and a locked tile group.
#include <cstdio>

#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "content/board/GridArt.h"
#include "core/pool/PoolManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"

namespace content {
namespace {

class GridArtTest : public engine::testing::GlTest {
 protected:
  GridArtTest() {
    width = 540;
    height = 960;
  }
};

TEST_F(GridArtTest, ABoardWithEveryGridPieceDrawsInFewBatches) {
  engine::Runtime runtime;
  auto& render = runtime.AddSystem<engine::RenderSystem>(*context, samples);
  runtime.AddSystem<engine::TweenSystem>();
  runtime.AddSystem<engine::PhysicsWorld>();
  RegisterGridTemplates(runtime.world());
  engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
  auto& camera = cameraObject.Add<engine::Camera>();
  engine::Quat tilt = engine::EulerDegrees(-18, 0, 0);
  camera.transform().SetRotation(tilt);
  camera.transform().SetPosition(-(tilt * engine::Vec3(0, 0, 1)) * 40.0f);
  camera.SetClipPlanes(1, 80);
  camera.SetOrthographicSize(17);
  camera.SetBackgroundColor(engine::Color::Hex(0x8FD3F8));

  auto& scene = engine::GameObject::Create("GameScene");
  auto& entities = scene.Add<flow::EntitiesManager>();
  engine::CancellationSource level;
  entities.Initialize(level.Token());

  board::GridModelData record;
  record.width = 9;
  record.height = 11;
  record.gridBlockadeCoordinates = {{0, 0}, {6, 8}, {3, 4}, {4, 5}};
  record.gridColorPathsData = {{{3, 3}, 2}, {{4, 3}, 2}};
  entities.ReinitializeByLevelLoad(level.Token());
  engine::Task<board::GridEntity*> build = entities.CreateGridEntityAsync(record, {0, 0, 0}, level.Token());
  for (int i = 0; i < 60 && !build.IsDone(); ++i) runtime.Step(1 / 60.0f);
  ASSERT_TRUE(build.IsDone());
  board::GridEntity* grid = build.Result();
  ASSERT_NE(grid, nullptr);
  runtime.Step(1 / 60.0f);

  ASSERT_TRUE(render.Render(true));
  std::string path = ::testing::TempDir() + "grid.png";
  EXPECT_EQ(render.CaptureToPng(path), "");
  std::printf("grid: %s, %u draw calls, %u meshes\n", path.c_str(), render.Stats().drawCalls, render.Stats().instances);
  EXPECT_LE(render.Stats().drawCalls, 20u) << "cells, rim and blockades share their meshes";
  entities.HandleOnLevelDestroyed();
}

}  // namespace
}  // namespace content
