/*
 * Draws the gallery of boxes in a real render context and checks that it loads without faults,
 * holds at least 26 boxes and shows its first colour as red. The test builds its own runtime,
 * loads the colour table and emblem atlas, registers and loads the scene, and steps it before
 * reading pixels. Triangle and draw call counts are printed for a person to read, and the picture
 * is saved beside them.
 */
#include "content/samples/BoxGallery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "board/box/BlockEntity.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "core/CoreFixture.h"
#include "data/config/BlockColorTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"
#include "util/Utilities.h"

namespace content {
namespace {

using namespace engine;

class BoxGallery : public engine::testing::GlTest {
 protected:
  BoxGallery() {
    width = 720;
    height = 1280;
    samples = 4;
  }
};

TEST_F(BoxGallery, DrawsEveryShapeAndMechanicLook) {
  // Declared before the runtime and so destroyed after it: the state is given pointers to this
  // clock and these preferences.
  core::testing::CoreInputs inputs;
  Runtime runtime;
  core::State().SetClock(&inputs.clock);
  core::State().SetPreferences(&inputs.preferences);
  auto& render = runtime.AddSystem<RenderSystem>(*context, samples);
  runtime.AddSystem<util::Utilities>();
  runtime.AddSystem<TweenSystem>();
  runtime.AddSystem<PhysicsWorld>();
  platform::RealFileSystem files;
  platform::Assets assets(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files);
  auto table = data::LoadBlockColorTable(assets);
  ASSERT_TRUE(table);
  auto atlas = BuildEmblemAtlas(assets, table.Value().emblems);
  ASSERT_NE(atlas, nullptr);
  // The atlas is in place before the scene is loaded, since loading is what brings the boxes in.
  SetBoxEmblemAtlas(atlas);
  RegisterBoxGallery(runtime.world());
  ASSERT_TRUE(runtime.world().LoadScene(BoxGallerySceneKey));
  // Forty steps are two thirds of a second, and a fault raised in any of them shows in the check
  // that follows.
  for (int i = 0; i < 40; ++i) runtime.Step(1 / 60.0f);
  EXPECT_TRUE(runtime.TakeFaults().empty());

  std::vector<board::BlockEntity*> boxes;
  runtime.world().FindObjectsOfType(boxes);
  EXPECT_GE(boxes.size(), 26u);
  // The first box (shape One, colour 0) shows its colour at its middle, a little off the well.
  Camera* camera = render.MainCamera();
  ASSERT_NE(camera, nullptr);
  for (board::BlockEntity* box : boxes) {
    if (box->OwnerModel().ShapeType() != data::BlockType::One || box->OwnerModel().MatchedGateId() != 0) continue;
    // The point lies 0.8 to the right of the box's centre and one unit towards the camera, and is
    // then projected to find the pixel to read.
    Vec3 point = box->transform().Position() + Vec3(0.8f, 0, -1.0f);
    Vec3 screen = camera->WorldToScreen(point, render.ScreenWidth(), render.ScreenHeight());
    Color pixel = render.ReadPixel(int(screen.x), int(screen.y));
    EXPECT_GT(pixel.r, pixel.b + 0.2f) << "a red tray reads red";
  }

  std::vector<MeshRenderer*> renderers;
  runtime.world().FindObjectsOfType(renderers);
  size_t triangles = 0;
  for (MeshRenderer* r : renderers)
    if (r->IsActiveAndEnabled() && r->GetMesh()) triangles += r->GetMesh()->IndexCount() / 3;
  std::printf("box gallery: %zu triangles\n", triangles);
  std::printf("box gallery: %u draw calls, %u meshes\n", render.Stats().drawCalls, render.Stats().instances);
  std::string path = ::testing::TempDir() + "boxes.png";
  // CaptureToPng returns an empty string on success, so a failed capture shows its message here.
  EXPECT_EQ(render.CaptureToPng(path), "");
  std::printf("box gallery: %s\n", path.c_str());
}

}  // namespace
}  // namespace content
