#include "content/samples/GateSamples.h"

#include <memory>
#include <vector>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GateBoard.h"
#include "board/gate/GridGateEntity.h"
#include "board/render/ColorLookup.h"
#include "board/render/OutlineSettings.h"
#include "content/MeshPieces.h"
#include "content/board/GateArt.h"
#include "core/pool/PoolManager.h"
#include "engine/async/Scheduler.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "flow/CameraManager.h"

namespace content {

using namespace engine;
using board::GridGateModelData;
using data::GridGateLocationOrientationType;
using data::GridGateTrackDirectionType;

namespace {

// The cells inside the frame run from 1 to 10 across and 1 to 12 up; the gates sit on the frame
// itself.
constexpr int Width = 12, Height = 14;  // frame included
constexpr float CameraTilt = 18;

// Cells are 2 units apart and the grid is centred on the origin, so cell {0, 0} lies at {-11, -13}
// and cell {11, 13} at {11, 13}.
Vec3 CellCentre(IVec2 cell) { return {float(2 * cell.x - (Width - 1)), float(2 * cell.y - (Height - 1)), 0}; }

// The level around the sample gates: boxes never take a cup, time never runs out.
class SampleGateBoard final : public board::GateBoard, public Component {
 public:
  bool IsLevelLoading() const override { return false; }
  int PlayDurationLeft() const override { return 100; }
  bool IsInputNormal() const override { return true; }
  std::span<board::GateReceiver* const> LiveReceivers() const override { return {}; }
  void CheckIfAnyGridGateColorUpdate() override {}
  // Gives null when the pool yields no object or the object has no cup component, so callers must
  // allow for that. The cup is returned only after its initialisation has finished.
  Task<board::ColorItemEntity*> CreateColorItem(int colorId, Vec3 position, CancellationToken token) override {
    GameObject* object = co_await core::PoolManager::Instance().Get(ColorItemTemplateKey, token);
    auto* cup = object ? object->Get<board::ColorItemEntity>() : nullptr;
    if (!cup) co_return nullptr;
    co_await cup->InitializeAsync(++_uid, 2000, {.colorId = colorId}, position, token);
    co_return cup;
  }
  // The inverse of CellCentre, rounded to the nearest cell: x = 2.4 gives (2.4 + 11) / 2 = 6.7, so
  // column 7, whose centre is at 3. The result is not clamped, so a point off the grid gives a
  // coordinate outside it.
  board::GridCoordinate NearestGridCoordinate(Vec3 p) const override {
    return {int(std::lround((p.x + float(Width - 1)) / 2)), int(std::lround((p.y + float(Height - 1)) / 2))};
  }
  void UpdateGridGateOccupiedCoordinates(std::span<const board::GridCoordinate>) override {}
  void PlaySoundEffect(std::string_view) override {}

 protected:
  void OnCreate() override { board::SetCurrentGateBoard(this); }
  // Clears the current board only if it is still this one, so that a board set in the meantime is
  // kept.
  void OnDestroy() override {
    if (board::CurrentGateBoard() == this) board::SetCurrentGateBoard(nullptr);
  }

 private:
  // Raised before use, so the first cup gets id 1.
  uint32_t _uid = 0;
};

struct GateSpot {
  IVec2 cell;
  GridGateLocationOrientationType side;
  GridGateTrackDirectionType track;
};

// Rotation of a gate on each side: the board lies towards the gate's local +y.
float SideRotation(GridGateLocationOrientationType side) {
  // Counter-clockwise degrees about z. At 270 the local +y points to +x, inwards from the left
  // edge; at 90 it points to -x, inwards from the right edge.
  switch (side) {
    case GridGateLocationOrientationType::Top:
      return 180;
    case GridGateLocationOrientationType::Down:
      return 0;
    case GridGateLocationOrientationType::Left:
      return 270;
    case GridGateLocationOrientationType::Right:
      return 90;
  }
  return 0;
}

// Places that keep every track clear of the others and of the board.
constexpr GateSpot Spots[] = {
    {{3, 13}, GridGateLocationOrientationType::Top, GridGateTrackDirectionType::Right},
    {{8, 13}, GridGateLocationOrientationType::Top, GridGateTrackDirectionType::Left},
    {{2, 0}, GridGateLocationOrientationType::Down, GridGateTrackDirectionType::Left},
    {{5, 0}, GridGateLocationOrientationType::Down, GridGateTrackDirectionType::Straight},
    {{9, 0}, GridGateLocationOrientationType::Down, GridGateTrackDirectionType::Right},
    {{0, 9}, GridGateLocationOrientationType::Left, GridGateTrackDirectionType::Right},
    {{0, 3}, GridGateLocationOrientationType::Left, GridGateTrackDirectionType::Short_Right},
    {{11, 4}, GridGateLocationOrientationType::Right, GridGateTrackDirectionType::Right},
    {{11, 10}, GridGateLocationOrientationType::Right, GridGateTrackDirectionType::Short_Right},
};

// A strip one texel wide and 64 high. Dividing by 63 makes the last row exactly the second colour.
std::shared_ptr<Texture> Gradient(Color top, Color bottom) {
  std::vector<uint8_t> pixels(size_t{64} * 4);
  for (int y = 0; y < 64; ++y) {
    Color c = Color::Lerp(top, bottom, float(y) / 63);
    uint8_t* p = &pixels[size_t(y) * 4];
    p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
  }
  return Texture::FromPixels(1, 64, pixels).texture;
}

// Returns the renderer so that a caller can go on to scale the piece through its transform.
MeshRenderer& Place(GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at,
                    Color color, bool shadow) {
  return PlaceMesh(parent, std::move(mesh), std::move(material), at, color, shadow, "Piece");
}

// The floor's chequer and the cream rim around it; returns the rim's holder, which frames the camera.
GameObject& BuildFloor() {
  auto material = std::make_shared<Material>();
  material->gloss = 0.1f;
  GameObject& border = GameObject::Create("Borders");
  // Measures 22.8 by 26.8, while the tiles cover 20 by 24, which leaves a rim of 1.4 units showing
  // on each side.
  Place(&border, RoundedBoxMesh({float(Width) * 2 - 1.2f, float(Height) * 2 - 1.2f, 0.6f}, 1.2f, 0.25f), material,
        {0, 0, 0.6f}, Color::Hex(0xFFF1D6), false);
  // One mesh and one material serve all 120 tiles; only position and colour differ.
  auto tile = QuadMesh();
  GameObject& floor = GameObject::Create("Floor");
  for (int y = 1; y < Height - 1; ++y)
    for (int x = 1; x < Width - 1; ++x)
      Place(&floor, tile, material, CellCentre({x, y}) + Vec3(0, 0, -0.01f),
            Color::Hex((x + y) % 2 ? 0x3D4A73 : 0x44527E), false)
          .transform()
          .SetLocalScale({2, 2, 1});
  return border;
}

// Thirty stand-in trays of one and two cells with their wells, colours from the first eight.
void BuildTrays() {
  auto plastic = std::make_shared<Material>();
  plastic->gloss = 0.3f;
  // Stand-ins for the real trays, kept cheap so that the gates' own share of the budget shows.
  auto tray =
      SweepMesh({.halfSize = {0.92f, 0.92f}, .cornerRadius = 0.45f, .cornerSegments = 2},
                std::initializer_list<ProfilePoint>{{0, 0}, {0, 0.8f}, {0.25f, 0.9f}, {0.3f, 0.5f}, {0.9f, 0.5f}});
  auto well = QuadMesh();
  GameObject& trays = GameObject::Create("Trays");
  int made = 0;
  // Odd rows start at column 2 and even rows at column 1, with a tray every third column, so trays
  // of two cells still leave a gap. Rows hold three and four trays in turn, and the thirtieth
  // lands in row 9.
  for (int y = 1; y < Height - 1 && made < 30; y += 1)
    for (int x = (y % 2) + 1; x < Width - 1 && made < 30; x += 3, ++made) {
      Color color = board::ToColor(board::BlockItemColorVector((x + y * 3) % 8));
      // Every third tray has one cell and the others two. The bound on the column cuts a tray that
      // starts in column 10 to a single cell, so that none reaches into the frame.
      for (int part = 0; part < (made % 3 == 0 ? 1 : 2) && x + part < Width - 1; ++part) {
        Vec3 at = CellCentre({x + part, y});
        Place(&trays, tray, plastic, at, color, true);
        // The well lies just in front of the tray's inner floor, whose profile height is 0.5, so
        // the two surfaces do not fight for the same depth.
        Place(&trays, well, plastic, at + Vec3(0, 0, -0.51f), Color::Lerp(color, Color::Black(), 0.2f), false)
            .transform()
            .SetLocalScale({1.1f, 1.1f, 1});
      }
    }
}

// Gates are made strictly in turn. If the pool gives nothing the rest are dropped, yet the caller
// still goes on to fit the camera. The holder is taken by reference and must outlive the
// coroutine.
Task<> SetUpGates(GameObject& holder, CancellationToken token) {
  // One entry for each of the spots, in the same order, 100 cups in all. A new spot needs a new
  // entry here, as the loop indexes both together.
  constexpr int CupsPerGate[] = {12, 11, 11, 12, 11, 11, 10, 11, 11};
  for (size_t i = 0; i < std::size(Spots); ++i) {
    const GateSpot& spot = Spots[i];
    GameObject* object = co_await core::PoolManager::Instance().Get(GridGateTemplateKey, token);
    if (!object) co_return;
    object->SetParent(&holder, true);
    GridGateModelData record;
    // Adding 7 modulo 8 steps the colour down by one, and c / 3 cancels that step at every third
    // cup, so some neighbours match. Gate 1 begins 5, 4, 3, 3, 2, 1, 1.
    for (int c = 0; c < CupsPerGate[i]; ++c) record.matchedGateIds.push_back(int((i * 5 + size_t(c) * 7 + c / 3) % 8));
    record.position = CellCentre(spot.cell);
    record.rotation = {0, 0, SideRotation(spot.side)};
    record.locationOrientationType = spot.side;
    record.trackOrientationType = spot.track;
    // Each mechanic is shown by a single gate: ice by index 6, the lock by index 1, opening and
    // closing by index 4. The ice count and lock id are filled in for every gate, and the flags
    // tell them apart.
    record.hasIce = i == 6;
    record.iceCount = 2;
    record.isLocked = i == 1;
    record.lockId = 4;
    record.hasOpenCloseMechanic = i == 4;
    record.isClosedAtFirst = i == 4;
    co_await object->Get<board::GridGateEntity>()->InitializeAsync(uint32_t(i + 1), -1, record, Vec3(0), token);
  }
}

class GateSamplesDirector final : public Component {
 public:
  // Assigned by BuildScene after the component has been added, so it is read from Start onwards
  // and not on creation.
  Weak<flow::CameraManager> cameras;

 protected:
  void Start() override { Run(Build()); }

 private:
  Task<> Build() {
    GameObject& gates = GameObject::Create("Gates");
    if (cameras) cameras->boardGatesHolder = gates;
    // Awaited so that the fit below comes after the gates have been placed under the holder. The
    // token ties the loading to this component's life.
    co_await SetUpGates(gates, DestroyToken());
    if (cameras) cameras->UpdateOrthoByLevel();
  }
};

void BuildScene(Scene&) {
  GameObject& cameraObject = GameObject::Create("MainCamera");
  auto& camera = cameraObject.Add<Camera>();
  flow::PoseBoardCamera(camera, CameraTilt, 60);
  camera.SetBackgroundColor(Color::Hex(0x8FD3F8));
  cameraObject.Add<board::OutlineSettings>();

  auto& sky = GameObject::Create("Sky").Add<SpriteRenderer>();
  sky.SetTexture(Gradient(Color::Hex(0x5AB8F5), Color::Hex(0xC9F0FF)));
  sky.SetSize({120, 160});
  // Sorted far below the default and set 30 units back, so that the sky stays behind the floor and
  // the gates.
  sky.SetSortingOrder(-100);
  sky.transform().SetPosition({0, 0, 30});

  GameObject& border = BuildFloor();
  BuildTrays();
  GameObject& managers = GameObject::Create("Managers");
  // The board comes before the director, because the gates that the director starts need a current
  // board to ask.
  managers.Add<SampleGateBoard>();
  auto& cameras = managers.Add<flow::CameraManager>();
  cameras._ownerCamera = camera;
  cameras.boardBordersHolder = border;
  managers.Add<GateSamplesDirector>().cameras = cameras;
}

}  // namespace

void RegisterGateSamples(World& world) {
  RegisterGateTemplates(world);
  world.RegisterScene(GateSamplesSceneKey, BuildScene);
}

}  // namespace content
