/*
 * Builds a full game board without a window, drags one box across it and draws it on request, so
 * that stepping and drawing can be measured apart. Create sets up a headless GL context, the
 * runtime and its systems, then the managers, and steps frames until the board is built and the
 * box is picked up. After that, Step moves the finger and the game by one fixed frame, and Draw
 * renders and waits for the result. The figures and the mesh report are read from the live world.
 */
#include "BoardScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockShapes.h"
#include "board/gate/ColorItemEntity.h"
#include "board/grid/GridEntity.h"
#include "content/board/BoardTemplates.h"
#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "flow/LevelScreens.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/GlContext.h"
#include "util/Utilities.h"

namespace bench {

using namespace engine;

namespace {

// Grid coordinates run from 0 to Columns + 1 and 0 to Rows + 1, with the frame at both ends, so
// playable cells start at 1.
constexpr int Columns = 10;  // playable cells, without the frame
constexpr int Rows = 12;
constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float CameraTilt = 18;  // degrees, as the game scene's camera
constexpr float DragPeriod = 3;   // seconds for the held box to go along its lane and back

// A box's bottom-left cell in grid coordinates (the frame included), unrotated.
struct BoxSpot {
  data::BlockType shape;
  int x, y;
};

// Thirty boxes on 91 of the 120 cells; rows 5 and 6 stay free but for the held box, a Two at (1, 5), whose lane
// runs the whole width.
constexpr BoxSpot HeldBox{data::BlockType::Two, 1, 5};
// The order matters: colours follow from the index, and HeldIndex counts into this list.
constexpr std::array<BoxSpot, 30> Boxes{{
    {data::BlockType::TwoSquare, 1, 1}, {data::BlockType::TwoSquare, 3, 1},
    {data::BlockType::TwoSquare, 5, 1}, {data::BlockType::TwoSquare, 7, 1},
    {data::BlockType::TwoSquare, 9, 1}, {data::BlockType::Three, 1, 3},
    {data::BlockType::Three, 4, 3},     {data::BlockType::Two, 7, 3},
    {data::BlockType::Two, 9, 3},       {data::BlockType::Two, 1, 4},
    {data::BlockType::Two, 3, 4},       {data::BlockType::Three, 5, 4},
    {data::BlockType::Three, 8, 4},     HeldBox,
    {data::BlockType::Three, 1, 7},     {data::BlockType::Three, 4, 7},
    {data::BlockType::Two, 7, 7},       {data::BlockType::Two, 9, 7},
    {data::BlockType::Two, 1, 8},       {data::BlockType::Three, 3, 8},
    {data::BlockType::Two, 6, 8},       {data::BlockType::Three, 8, 8},
    {data::BlockType::TwoSquare, 1, 9}, {data::BlockType::TwoSquare, 3, 9},
    {data::BlockType::TwoSquare, 5, 9}, {data::BlockType::TwoSquare, 7, 9},
    {data::BlockType::TwoSquare, 9, 9}, {data::BlockType::Three, 1, 11},
    {data::BlockType::Three, 4, 11},    {data::BlockType::Three, 7, 11},
}};
// The place of HeldBox in Boxes. Create uses it to index the built block entities as well, so it
// must move along when entries are added or removed before it.
constexpr size_t HeldIndex = 13;
constexpr int ColourCount = 8;

// Ten gates of ten cups, five on the top edge and five on the bottom; none beside the held box's lane.
struct GateSpot {
  int x, y;
  data::GridGateLocationOrientationType side;
};
// Gates sit in the frame, in row Rows + 1 = 13 on top and row 0 at the bottom. The two sides use
// different columns, odd ones above and even ones below.
constexpr std::array<GateSpot, 10> Gates{{
    {1, Rows + 1, data::GridGateLocationOrientationType::Top},
    {3, Rows + 1, data::GridGateLocationOrientationType::Top},
    {5, Rows + 1, data::GridGateLocationOrientationType::Top},
    {7, Rows + 1, data::GridGateLocationOrientationType::Top},
    {9, Rows + 1, data::GridGateLocationOrientationType::Top},
    {2, 0, data::GridGateLocationOrientationType::Down},
    {4, 0, data::GridGateLocationOrientationType::Down},
    {6, 0, data::GridGateLocationOrientationType::Down},
    {8, 0, data::GridGateLocationOrientationType::Down},
    {10, 0, data::GridGateLocationOrientationType::Down},
}};
constexpr int CupsPerGate = 10;

// The world centre of a grid cell; the grid is centred on the origin and a cell is 2 units.
Vec3 CellCentre(float x, float y) { return {2 * x - float(Columns + 1), 2 * y - float(Rows + 1), 0}; }

// Describes the board as data. The centre of cell 1 is at 2 * 1 - 11 = -9 in x and that of cell 10
// at 9, so the playable cells lie evenly around the origin.
board::GridModelData BoardRecord() {
  board::GridModelData record;
  record.layoutId = 1;
  // The recorded size includes the frame, one cell on each side: 12 by 14.
  record.width = Columns + 2;
  record.height = Rows + 2;
  for (size_t i = 0; i < Gates.size(); ++i) {
    const GateSpot& spot = Gates[i];
    board::GridGateModelData gate;
    // Cups come in pairs of a colour, and each gate starts three colours on: gate 0 holds 0, 0, 1,
    // 1 up to 4, 4, and gate 3 starts at 9 % 8 = 1.
    for (int c = 0; c < CupsPerGate; ++c) gate.matchedGateIds.push_back(int(i * 3 + size_t(c / 2)) % ColourCount);
    gate.position = CellCentre(float(spot.x), float(spot.y));
    // Top gates are turned half round, and the bottom ones keep the unturned pose.
    gate.rotation = {0, 0, spot.side == data::GridGateLocationOrientationType::Top ? 180.0f : 0.0f};
    gate.locationOrientationType = spot.side;
    gate.trackOrientationType = data::GridGateTrackDirectionType::Straight;
    record.gridGatesModelData.push_back(std::move(gate));
  }
  for (size_t i = 0; i < Boxes.size(); ++i) {
    const BoxSpot& spot = Boxes[i];
    const board::BlockShape& shape = board::GetBlockShape(spot.shape);
    board::BlockModelData box;
    box.shapeType = spot.shape;
    // Steps of 3 through 8 colours visit all of them before repeating: 0, 3, 6, 1, 4, 7, 2, 5.
    box.matchedGateId = int(i * 3) % ColourCount;
    // The pivot is the centre of the cells' bounding box.
    box.position =
        CellCentre(float(spot.x) + float(shape.width - 1) * 0.5f, float(spot.y) + float(shape.height - 1) * 0.5f);
    // A shape two cells wide at x = 1 has its centre at 1.5, which is -8 in the world, halfway
    // between the cell centres at -9 and -7.
    record.blocksModelData.push_back(std::move(box));
  }
  return record;
}

// The HUD's level clock as the director reads it: the play time never runs out.
class PlayClock final : public flow::LevelScreen {
 public:
  float LevelPlayTimeLeft() const override { return 120; }
  float LevelPlayTimeConfig() const override { return 120; }
};

// Lets through warnings and the levels that compare below them, and drops the rest. The length is
// passed to the print call because a string view need not end in a null character.
class QuietLog final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override {
    if (level <= LogLevel::Warning) std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
  }
};

}  // namespace

// Owns all that the scene runs on. The runtime, the state and the director are handed pointers to
// members, so this object must keep its address: it lives on the heap, and only the pointer to it
// is moved. The plain pointers refer to objects of the runtime and are of no use once that is
// gone.
struct BoardScene::Parts {
  QuietLog log;
  platform::ManualClock clock{platform::DateTime::Utc(2026, 3, 4, 12)};
  core::MemoryPreferenceStore preferences;
  std::unique_ptr<platform::GlContext> gl;
  std::unique_ptr<Runtime> runtime;
  RenderSystem* render = nullptr;
  CancellationSource flow;
  flow::GameDirector* director = nullptr;
  flow::EntitiesManager* entities = nullptr;
  flow::GridManager* grid = nullptr;
  board::GridEntity* gridEntity = nullptr;
  Camera* camera = nullptr;
  Input* input = nullptr;
  PlayClock playClock;
  // The world position of the held box before the drag. Step measures the finger's path from it,
  // so errors do not add up from frame to frame.
  Vec3 heldStart{0};
  float time = 0;

  // The screen pixel (from the top left) over a world point.
  Vec2 ScreenPoint(Vec3 world) const { return Vec2(camera->WorldToScreen(world, ScreenWidth, ScreenHeight)); }

  // Also runs when Create gives up halfway, hence the null checks. The director lets go of the
  // play clock first, then running tasks are cancelled and the level is cleared, and one more
  // frame is stepped after that. The runtime is destroyed explicitly at the end, while the
  // context, log, clock and preferences still exist.
  ~Parts() {
    if (runtime) {
      if (director) director->_gameScreen = nullptr;
      flow.Cancel();
      if (entities) entities->HandleOnLevelDestroyed();
      runtime->Step(FrameSeconds);
      runtime.reset();
    }
  }
};

// Returns null and fills error when the context, the board or the pick-up fails. A negative sample
// count leaves anti-aliasing to the device's memory and renderer name, while zero and above is
// used as given.
std::unique_ptr<BoardScene> BoardScene::Create(int samples, std::string& error) {
  auto parts = std::make_unique<Parts>();
  platform::GlContextResult gl = platform::GlContext::Headless(ScreenWidth, ScreenHeight, {.samples = 4});
  if (!gl) {
    error = "no headless OpenGL ES 3.0: " + gl.message;
    return nullptr;
  }
  parts->gl = std::move(gl.context);
  // The context has to be current before the render system is made on it further down.
  parts->gl->MakeCurrent();
  AntiAliasing antiAliasing{.samples = samples};
  if (samples < 0)
    antiAliasing = ChooseAntiAliasing(platform::DeviceFacts::FromSystem("bench").memoryMb, parts->gl->RendererName());
  // The fixed seed gives the engine's random draws the same start in each run.
  parts->runtime = std::make_unique<Runtime>(RuntimeOptions{.seed = 1, .log = &parts->log});
  Runtime& runtime = *parts->runtime;
  core::State().SetClock(&parts->clock);
  core::State().SetPreferences(&parts->preferences);
  // The game host's systems that the board uses, in its order.
  parts->input = &runtime.AddSystem<Input>();
  board::ConfigureBoardPhysicsLayers(runtime.AddSystem<PhysicsWorld>());
  runtime.AddSystem<TweenSystem>(1250, 50);
  runtime.AddSystem<util::Utilities>();
  runtime.AddSystem<UiSystem>(parts->input).SetScreenSize({ScreenWidth, ScreenHeight});
  parts->render = &runtime.AddSystem<RenderSystem>(*parts->gl, antiAliasing);
  // Stepping the runtime then does not draw by itself, so the cost of a frame is split between
  // Step and Draw.
  parts->render->SetDrawEachFrame(false);
  content::RegisterBoardTemplates(runtime.world());

  auto& camera = GameObject::Create("MainCamera").Add<Camera>();
  flow::PoseBoardCamera(camera, CameraTilt, 40);
  camera.SetOrthographicSize(17);
  camera.SetBackgroundColor(Color::Hex(0x8FD3F8));

  GameObject& managers = GameObject::Create("GameDirector");
  auto& director = managers.Add<flow::GameDirector>();
  parts->director = &director;
  // The managers are wired by hand, and this comes before Initialize is called on them.
  director._gridManager = parts->grid = &managers.Add<flow::GridManager>();
  director._entitiesManager = parts->entities = &managers.Add<flow::EntitiesManager>();
  auto& cameras = managers.Add<flow::CameraManager>();
  cameras._ownerCamera = camera;
  director._cameraManager = &cameras;
  director._gameScreen = &parts->playClock;
  parts->entities->Initialize(parts->flow.Token());
  parts->grid->Initialize(parts->flow.Token());

  Task<board::GridEntity*> build =
      parts->entities->CreateGridEntityAsync(BoardRecord(), {0, 0, 0}, parts->flow.Token());
  // The build is a task that moves on as frames are stepped. It gets at most 600 frames, ten
  // seconds of game time, so a build that hangs ends in an error and not in an endless loop.
  for (int i = 0; i < 600 && !build.IsDone(); ++i) runtime.Step(FrameSeconds);
  if (!build.IsDone() || build.IsFaulted()) {
    error = "the board did not build";
    if (build.IsFaulted()) try {
        // Asking a faulted task for its result throws the stored exception, which is how its
        // message gets into the error text.
        build.Result();
      } catch (const std::exception& e) {
        error += std::string(": ") + e.what();
      }
    return nullptr;
  }
  parts->gridEntity = build.Result();
  parts->grid->SetUpGridHandlingType(flow::GridHandlingType::Normal);
  flow::GameDirector::Flags().IsGameplayStarted = true;

  // The border holder is set first, as the framing call after it works from the level.
  cameras.boardBordersHolder = *parts->gridEntity->BordersHolder();
  cameras.UpdateOrthoByLevel();  // frames the board, and gives the camera the board's outline settings

  // This also guards the index below: with fewer boxes than expected, HeldIndex could point past
  // the end.
  if (parts->entities->BlockEntities().size() != Boxes.size()) {
    error = "the board has " + std::to_string(parts->entities->BlockEntities().size()) + " boxes";
    return nullptr;
  }
  board::BlockEntity& held = *parts->entities->BlockEntities()[HeldIndex];
  // Must be set before ScreenPoint is used for the press, since that projects through this camera.
  parts->camera = &camera;
  parts->heldStart = held.transform().Position();
  // The finger goes down on the held box; the grid manager's drag input picks it up in the next frame.
  parts->input->PushPointerDown(0, parts->ScreenPoint(parts->heldStart));
  runtime.Step(FrameSeconds);
  // If the press missed the box, later steps would move the finger over a still board and the
  // figures would mean something else, so the scene is refused.
  if (parts->grid->Input() == nullptr || parts->grid->Input()->Drag().Selected() == nullptr) {
    error = "the press did not pick the held box up";
    return nullptr;
  }
  return std::unique_ptr<BoardScene>(new BoardScene(std::move(parts)));
}

BoardScene::BoardScene(std::unique_ptr<Parts> parts) : _parts(std::move(parts)) {}
// Defined where Parts is complete, which the unique_ptr needs in order to delete it.
BoardScene::~BoardScene() = default;

void BoardScene::Step() {
  Parts& p = *_parts;
  // Time advances by the fixed frame length and not by the wall clock, so the drag takes the same
  // path however fast the machine is.
  p.time += FrameSeconds;
  // To and fro along the lane, from the start cell to the far edge, easing at both ends as a finger would.
  float along = 0.5f - 0.5f * std::cos(p.time / DragPeriod * 2 * Pi);
  // along goes from 0 to 1 at 1.5 s and back to 0 at 3 s. The reach is the free part of the lane
  // in world units: a box two cells wide on ten columns can move 2 * (10 - 2) = 16.
  float reach = 2.0f * float(Columns - board::GetBlockShape(HeldBox.shape).width);
  // The move is queued before the step, so the frame that follows already sees it.
  p.input->PushPointerMove(0, p.ScreenPoint(p.heldStart + Vec3(along * reach, 0, 0)));
  p.runtime->Step(FrameSeconds);
}

void BoardScene::Draw() {
  _parts->render->Render(true);
  // Reading a pixel back waits for the rasteriser to finish the frame.
  static_cast<void>(_parts->render->ReadPixel(0, 0));
}

// The reference is good only as long as the scene lives.
RenderSystem& BoardScene::Render() { return *_parts->render; }

// Boxes and gates are counted from the game's own lists, cups and renderers by searching the
// world. Only renderers that are active and enabled count.
BoardFigures BoardScene::Figures() const {
  const Parts& p = *_parts;
  BoardFigures figures;
  figures.boxes = int(p.entities->BlockEntities().size());
  figures.gates = int(p.gridEntity->GridGateEntities().size());
  std::vector<board::ColorItemEntity*> cups;
  p.runtime->world().FindObjectsOfType(cups);
  figures.cups = int(cups.size());
  std::vector<MeshRenderer*> renderers;
  p.runtime->world().FindObjectsOfType(renderers);
  figures.meshRenderers =
      int(std::count_if(renderers.begin(), renderers.end(), [](MeshRenderer* r) { return r->IsActiveAndEnabled(); }));
  return figures;
}

// Gives one line per mesh, heaviest first: total triangles, then count x triangles each, then a
// name. A mesh of 200 triangles drawn by 30 renderers reads 6000, 30 x 200.
std::string BoardScene::MeshReport() const {
  struct Group {
    const Mesh* mesh = nullptr;
    std::string name;
    uint32_t triangles = 0;
    int count = 0;
  };
  std::vector<Group> groups;
  std::vector<MeshRenderer*> renderers;
  _parts->runtime->world().FindObjectsOfType(renderers);
  for (MeshRenderer* renderer : renderers) {
    if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh()) continue;
    const Mesh* mesh = renderer->GetMesh().get();
    // Groups are told apart by the mesh's address, so equal shapes in separate meshes stay
    // separate. The name is that of the first renderer found with the mesh, with its parent in
    // front.
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.mesh == mesh; });
    if (it == groups.end()) {
      const GameObject* parent = renderer->gameObject().Parent();
      groups.push_back(
          {mesh, (parent ? parent->Name() + "/" : "") + renderer->gameObject().Name(), mesh->IndexCount() / 3, 0});
      // push_back may move the vector's storage, which leaves the old iterator invalid, so it is
      // taken anew.
      it = groups.end() - 1;
    }
    ++it->count;
  }
  // Sorted by the product and not by mesh size: a small mesh used many times can outrank a large
  // one used once.
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.triangles * uint32_t(a.count) > b.triangles * uint32_t(b.count);
  });
  std::string report;
  for (const Group& g : groups)
    report += std::to_string(g.triangles * uint32_t(g.count)) + "\t" + std::to_string(g.count) + " x " +
              std::to_string(g.triangles) + "\t" + g.name + "\n";
  return report;
}

int BoardScene::Samples() const { return _parts->render->Samples(); }
std::string BoardScene::RendererName() const { return _parts->gl->RendererName(); }

std::string BoardScene::Shot(const std::string& path) { return _parts->render->CaptureToPng(path); }

}  // namespace bench
