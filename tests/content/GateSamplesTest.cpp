// Draws the gate samples board through the real renderer, checks it keeps within the board's drawing budget, and
// saves the picture for judging by eye (VANTOREL_GATE_SHOT chooses the file).
#include "content/samples/GateSamples.h"

#include <cstdlib>
#include <vector>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridEntity.h"
#include "content/board/BoxTemplates.h"
#include "content/board/GateArt.h"
#include "content/board/GridArt.h"
#include "core/CoreState.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/BuildSettings.h"
#include "data/level/LevelLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"

namespace content {
namespace {

using namespace engine;

// Fixture for both tests: a portrait picture of 540 by 960 with 4 samples. These values are set in
// the constructor because gtest runs it before SetUp, so GlTest::SetUp already sees them.
class GateSamplesTest : public engine::testing::GlTest {
 protected:
  GateSamplesTest() {
    width = 540;
    height = 960;
    samples = 4;
  }
  void SetUp() override {
    GlTest::SetUp();
    // With no context, runtime and render stay null. A plain return from SetUp does not keep gtest
    // from running the test body, so both tests repeat this check before they touch either
    // pointer.
    if (!context) return;
    runtime = std::make_unique<Runtime>();
    runtime->AddSystem<TweenSystem>();
    render = &runtime->AddSystem<RenderSystem>(*context, samples);
    auto& fonts = runtime->AddSystem<WorldFonts>();
    auto semiBold = assets.Read("fonts/Fredoka-SemiBold.ttf");
    auto bold = assets.Read("fonts/Fredoka-Bold.ttf");
    ASSERT_TRUE(semiBold && bold);
    fonts.AddFont("fredoka", {semiBold.Value().begin(), semiBold.Value().end()},
                  {bold.Value().begin(), bold.Value().end()});
    auto table = data::LoadBlockColorTable(assets);
    ASSERT_TRUE(table) << table.Message();
    data::ConfigDataManager::Instance().SetColorTable(table.Value());
    SetEmblemAtlas(BuildEmblemAtlas(assets, table.Value().emblems));
    // Kept because the table is local to SetUp, while the shipped level test builds the box emblem
    // atlas from the same list.
    emblems = table.Value().emblems;
  }
  // Call this before the first Step. The scene has to be registered before it can be loaded by its
  // key.
  void LoadSamples() {
    RegisterGateSamples(runtime->world());
    ASSERT_TRUE(runtime->world().LoadScene(GateSamplesSceneKey));
  }
  std::vector<std::string> emblems;
  // Destroys the runtime before the fixture's own destructor runs, so the renderer goes while the
  // context it was built on still exists. If SetUp stopped early, resetting the null pointer does
  // nothing.
  void TearDown() override { runtime.reset(); }

  // Declared ahead of assets, whose initialiser takes it; members are initialised in declaration
  // order.
  platform::RealFileSystem files;
  platform::Assets assets{std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets", files};
  std::unique_ptr<Runtime> runtime;
  // Borrowed from the runtime, so it can be used only between SetUp and TearDown.
  RenderSystem* render = nullptr;
};

TEST_F(GateSamplesTest, AFullBoardKeepsWithinItsDrawingBudgetAndShowsTheFirstFiveCupsOfEveryQueue) {
  if (!context) return;
  LoadSamples();
  // 90 steps of 1/60 s give the scene 1.5 seconds of game time before anything is drawn or
  // measured.
  for (int i = 0; i < 90; ++i) runtime->Step(1.0f / 60);
  ASSERT_TRUE(render->Render(true));

  std::vector<MeshRenderer*> renderers;
  std::vector<board::GridGateEntity*> gates;
  size_t cups = 0, triangles = 0;
  for (GameObject* root : runtime->world().ActiveScene().Roots()) {
    root->GetAllInChildren(renderers);
    std::vector<board::GridGateEntity*> found;
    root->GetAllInChildren(found);
    gates.insert(gates.end(), found.begin(), found.end());
  }
  // Three indices make one triangle, so a mesh with 6 indices adds 2. The sum runs over renderers,
  // not meshes: a mesh shared by ten active renderers counts ten times, though it may take few
  // draw calls.
  for (MeshRenderer* r : renderers)
    if (r->IsActiveAndEnabled() && r->GetMesh()) triangles += r->GetMesh()->IndexCount() / 3;
  for (board::GridGateEntity* gate : gates) cups += gate->Items().size();
  // The gate and cup counts keep the budget honest: a half empty board would pass the two upper
  // limits below without proving anything. 99 cups over 9 gates is an average of 11 a queue.
  EXPECT_EQ(gates.size(), 9u);
  EXPECT_GE(cups, 99u);
  EXPECT_LE(render->Stats().drawCalls, 60u);
  EXPECT_LE(triangles, 60000u);

  // The first five cups of every queue are on screen, clear of the top strip the HUD holds.
  Camera* camera = render->MainCamera();
  ASSERT_NE(camera, nullptr);
  // A queue shorter than five is checked to its end: with 3 cups, min(5, 3) stops after the third.
  for (board::GridGateEntity* gate : gates)
    for (size_t i = 0; i < std::min<size_t>(5, gate->Items().size()); ++i) {
      Vec3 screen = camera->WorldToScreen(gate->Items()[i]->transform().Position(), width, height);
      EXPECT_GE(screen.x, 0);
      EXPECT_LE(screen.x, float(width));
      // Screen y grows downwards, so the strip to keep clear is the first 96 of the 960 rows.
      EXPECT_GE(screen.y, float(height) * 0.1f);
      EXPECT_LE(screen.y, float(height));
    }

  const char* path = std::getenv("VANTOREL_GATE_SHOT");
  // CaptureToPng hands back an error text, and an empty one means success. It needs a rendered
  // frame, which the Render call above supplies.
  std::string error = render->CaptureToPng(path ? path : ::testing::TempDir() + "gates.png");
  EXPECT_EQ(error, "");
  // A close look at the lower left corner: a gate, its conveyor and its cups.
  Vec3 framed = camera->transform().Position();
  // Position and size are both remembered so that the camera can be put back after the close shot.
  float size = camera->OrthographicSize();
  camera->transform().SetPosition(framed + Vec3(-7, -11, 0));
  camera->SetOrthographicSize(7);
  // The moved camera shows up only in a new frame, so the scene is rendered again before the
  // second capture.
  ASSERT_TRUE(render->Render(true));
  // The suffix goes after the whole name, so gates.png gives gates.png.close.png and the first
  // picture is not overwritten.
  EXPECT_EQ(render->CaptureToPng((path ? std::string(path) : ::testing::TempDir() + "gates.png") + ".close.png"), "");
  camera->transform().SetPosition(framed);
  camera->SetOrthographicSize(size);
}

// A shipped level built by the real grid, boxes and gates and framed by the camera manager.
TEST_F(GateSamplesTest, AShippedLevelIsFramedWithEveryQueueInView) {
  if (!context) return;
  runtime->AddSystem<PhysicsWorld>();
  // All three template sets are registered before the board is built, since this level brings a
  // grid, boxes and gates.
  RegisterGridTemplates(runtime->world());
  RegisterBoxTemplates(runtime->world());
  RegisterGateTemplates(runtime->world());
  SetBoxEmblemAtlas(BuildEmblemAtlas(assets, emblems));
  auto settings = data::ParseBuildSettings(assets.Read("config/build_settings.json").Value());
  ASSERT_TRUE(settings);
  // The level codec comes from the build settings, so these have to be parsed before the library
  // can be made.
  data::LevelLibrary library(assets, data::IntegerEncryptor(settings.Value().levelCodec));
  auto level = library.Load("Level_10");
  ASSERT_TRUE(level) << level.Message();

  // The sample scene is not loaded here, so the test makes its own camera and leaves the framing
  // to UpdateOrthoByLevel.
  auto& cameraObject = GameObject::Create("MainCamera");
  auto& camera = cameraObject.Add<Camera>();
  camera.SetBackgroundColor(Color::Hex(0x8FD3F8));
  auto& scene = GameObject::Create("GameScene");
  auto& director = scene.Add<flow::GameDirector>();
  auto& entities = scene.Add<flow::EntitiesManager>();
  auto& grid = scene.Add<flow::GridManager>();
  auto& cameras = scene.Add<flow::CameraManager>();
  // The director's links to the managers are filled in by hand, before any manager is initialised.
  director._entitiesManager = &entities;
  director._gridManager = &grid;
  director._cameraManager = &cameras;
  CancellationSource flowSource;
  entities.Initialize(flowSource.Token());
  grid.Initialize(flowSource.Token());
  board::GridModelData record = flow::GridManager::GetGridModelDataFromFile(level.Value(), {.realCurrentLevel = 10});
  Task<board::GridEntity*> build = entities.CreateGridEntityAsync(record, {0, 0, 0}, flowSource.Token());
  // The build moves on as the runtime steps. The limit of 120 steps, 2 seconds of game time, makes
  // a build that never ends fail the assertion below instead of hanging the test. Result is read
  // only once IsDone holds.
  for (int i = 0; i < 120 && !build.IsDone(); ++i) runtime->Step(1.0f / 60);
  ASSERT_TRUE(build.IsDone());
  board::GridEntity* board = build.Result();
  for (int i = 0; i < 30; ++i) runtime->Step(1.0f / 60);
  // Framing comes after the board is built and before the render, so that the picture and the
  // positions checked below use the same camera.
  cameras.UpdateOrthoByLevel();
  ASSERT_TRUE(render->Render(true));

  // Every cup of every queue lies in the band the HUD leaves free.
  Rect free = cameras.FreeArea({float(width), float(height)});
  for (auto& gate : board->GridGateEntities()) {
    auto* entity = gate.object->Get<board::GridGateEntity>();
    ASSERT_NE(entity, nullptr);
    // Stricter than the samples test: the whole queue has to be in view, not only its first five
    // cups.
    for (board::ColorItemEntity* cup : entity->Items()) {
      Vec3 screen = camera.WorldToScreen(cup->transform().Position(), width, height);
      EXPECT_TRUE(free.Contains({screen.x, screen.y})) << screen.x << ", " << screen.y;
    }
  }
  const char* path = std::getenv("VANTOREL_GATE_SHOT");
  EXPECT_EQ(render->CaptureToPng((path ? std::string(path) : ::testing::TempDir() + "gates.png") + ".level.png"), "");
  // The level is taken down through its manager while the runtime can still step; TearDown
  // destroys the runtime only after two more steps.
  entities.HandleOnLevelDestroyed();
  for (int i = 0; i < 2; ++i) runtime->Step(1.0f / 60);
}

}  // namespace
}  // namespace content
