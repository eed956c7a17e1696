#include "content/samples/BoxGallery.h"
#include "flow/CameraManager.h"

#include <memory>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockShapes.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "content/board/BoxTemplates.h"
#include "core/pool/PoolManager.h"
#include "data/definitions/Constant.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace content {
namespace {

using namespace engine;
using board::BlockModelData;
using data::BlockType;

// Inner cells only. The floor gives each cell 2 units, so it measures 28 by 48.
constexpr int Columns = 14, Rows = 24;
constexpr float CameraTilt = 18;

// The gallery's board: every inner cell can hold a box; nothing is tracked.
class GalleryBoard final : public board::BlockBoard {
 public:
  // Adds a frame one cell thick on every side, which makes 16 by 26. Inner cell {0, 0} is
  // therefore slot {1, 1}, and PlaceBoxes shifts its cells by one to match.
  IVec2 GridSize() const override { return {Columns + 2, Rows + 2}; }
  bool IsSlotPlacableInLikeEver(board::GridCoordinate) const override { return true; }
  void ClearBlockFromGrid(board::IBlockDragger&) override {}
  void OccupyBlockOnGrid(board::IBlockDragger&) override {}
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(board::IBlockDragger&) override {}
  void TriggerCheckBlockEntitiesAfterClearingBlock(board::BlockEntity&) override {}
};

// Owns the gallery's board while the scene lives, and the outline camera's picture.
class GalleryKeeper final : public Component {
 public:
  GalleryBoard board;
  explicit GalleryKeeper(Camera& main) : _main(main) {}

 protected:
  // Publishes the board first, so it is set even when there is no render system and the outline
  // part is skipped.
  void OnCreate() override {
    board::SetBlockBoard(&board);
    RenderSystem* render = Runtime::Current().FindSystem<RenderSystem>();
    if (!render) return;
    _mask = std::make_unique<RenderTarget>(render->ScreenWidth(), render->ScreenHeight());
    // The outline camera is a child of the main one and copies its size and clip planes, so that
    // silhouettes in the mask line up with the boxes in the main picture.
    auto& camera = GameObject::Create("OutlineCamera", &_main->gameObject()).Add<Camera>();
    camera.SetOrthographicSize(_main->OrthographicSize());
    camera.SetClipPlanes(_main->Near(), _main->Far());
    camera.SetDepth(-1);
    camera.SetTarget(_mask.get());
    camera.SetDrawSilhouettes(true);
    camera.SetBackgroundColor(Color::Clear());
    // One bit, so only objects on the outlined layer reach the mask.
    camera.SetCullingMask(1u << OutlinedLayer);
    render->SetOutline({.mask = _mask.get(), .color = Color::White(), .thickness = 2});
  }
  // Withdraws the board only if it is still the current one, so a board published by someone else
  // since then stays. The outline is reset because it holds a raw pointer to the mask, which dies
  // with this component.
  void OnDestroy() override {
    if (board::CurrentBlockBoard() == &board) board::SetBlockBoard(nullptr);
    if (RenderSystem* render = Runtime::Current().FindSystem<RenderSystem>()) render->SetOutline({});
  }

 private:
  Weak<Camera> _main;
  // Owned here, while the outline camera and the render system's outline keep plain pointers to
  // it.
  std::unique_ptr<RenderTarget> _mask;
};

// Filled by position in BuildGallery, so the order of the fields must match the rows of the list
// there.
struct Showcase {
  BlockType shape;
  IVec2 cell;  // lowest corner, in inner cells
  int color;
  std::vector<int> segments;
  int layerColor = -1;
  data::BlockElementType flags = data::BlockElementType::None;
  data::DirectionType direction = data::DirectionType::Free;
  bool closedLid = false;
  bool tutorial = false;
  // Degrees about z. A quarter turn of exactly 90 also swaps width and height when the box is
  // placed.
  float turn = 0;
};

// Takes the list by value, so the entries live in the coroutine across its awaits. The keeper is
// held weakly and tested for each entry, because the scene may end while a box is loading; the
// rest are then not placed.
Task<> PlaceBoxes(Weak<GalleryKeeper> keeper, std::vector<Showcase> showcases) {
  std::vector<board::BlockEntity*> clamped;
  board::BlockEntity* held = nullptr;
  for (const Showcase& s : showcases) {
    BlockModelData data;
    data.shapeType = s.shape;
    data.matchedGateId = s.color;
    data.segmentsColor = s.segments;
    data.elementData.blockElementType = s.flags;
    data.elementData.iceCount = 2;
    data.visualDirectionType = s.direction;
    data.isLimitedBlock = s.closedLid;
    data.isTutorialBlock = s.tutorial;
    data.rotation = {0, 0, s.turn};
    // With a layer, the entry's own colour goes to the layer and the layer colour becomes the gate
    // id. The ShortT with colour 2 and layer colour 6 gets layer colour 2 and gate id 6.
    if (s.layerColor >= 0) data.layerData = {true, s.color}, data.matchedGateId = s.layerColor;
    if (!keeper) co_return;
    const board::BlockShape& shape = board::GetBlockShape(s.shape);
    board::BlockBoard& grid = keeper->board;
    IVec2 size = s.turn == 90 ? IVec2(shape.height, shape.width) : IVec2(shape.width, shape.height);
    // The box is centred between its lowest and highest slots. A shape of 2 by 2 cells at {7, 16}
    // spans slots {8, 17} to {9, 18}.
    Vec3 low = grid.GetGridSlotPosition(s.cell + 1), high = grid.GetGridSlotPosition(s.cell + size);
    data.position = (low + high) * 0.5f;
    GameObject* object =
        co_await core::PoolManager::Instance().Get(data::Constant::GetAddressableBlockEntityKey(s.shape, s.tutorial));
    auto* box = object->Get<board::BlockEntity>();
    co_await box->InitializeAsync(uint32_t(clamped.size() + 1), int(s.shape), data, data.position, {});
    // The special boxes are recognised by shape and by standing in row 1, which tells them from
    // the plain One and Plus in the top rows. Moving those entries to another row would leave them
    // unclamped or not held.
    if (s.shape == BlockType::One && s.cell.y == 1) clamped.push_back(box);
    if (s.shape == BlockType::Plus && s.cell.y == 1) held = box;
  }
  if (clamped.size() == 2) {
    GameObject* object = co_await core::PoolManager::Instance().Get(board::BlocksJoinedGroupKey);
    auto* group = object->Get<board::BlocksJoinedGroupEntity>();
    group->Initialize(1);
    for (auto* box : clamped) {
      group->AddJoinedBlockEntity(*box);
      box->SetUpControlledBlocksJoinedGroup(group);
    }
    // Runs only after both boxes are in the group and linked to it, since each is handed the whole
    // pair.
    for (auto* box : clamped) co_await box->RunSetUpJoinedGroupVisualizationAsync(clamped, {});
    group->RepositionGroup();
  }
  if (held) {
    held->SetUpOnStartMovingVisual();
    // Pushed sideways for a moment, so that it leans as it would under a finger.
    for (int i = 0; i < 8; ++i) {
      // Eight steps, one per frame, add up to 2.8 units sideways and 1.6 up. Waiting a frame
      // between steps makes it a movement rather than a single jump.
      held->transform().SetPosition(held->transform().Position() + Vec3(0.35f, 0.2f, 0));
      co_await NextFrame();
    }
  }
}

// One texel per inner cell, 14 by 24. Nearest filtering keeps the edges between cells sharp when
// the picture is stretched over the floor.
std::shared_ptr<Texture> Chequer() {
  std::vector<uint8_t> pixels(size_t(Columns * Rows) * 4);
  for (int y = 0; y < Rows; ++y)
    for (int x = 0; x < Columns; ++x) {
      Color c = ((x + y) & 1) ? Color::Hex(0x44527E) : Color::Hex(0x3D4A73);
      uint8_t* p = &pixels[size_t(y * Columns + x) * 4];
      p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
    }
  return Texture::FromPixels(Columns, Rows, pixels, {.filter = TextureFilter::Nearest}).texture;
}

void BuildGallery(Scene&) {
  auto& cameraObject = GameObject::Create("MainCamera");
  auto& camera = cameraObject.Add<Camera>();
  flow::PoseBoardCamera(camera, CameraTilt, 60);
  // Set before the keeper is added, because the keeper copies this size to the outline camera.
  camera.SetOrthographicSize(26);
  camera.SetBackgroundColor(Color::Hex(0x8FD3F8));

  auto floorMaterial = std::make_shared<Material>();
  floorMaterial->texture = Chequer();
  floorMaterial->rim = 0;
  floorMaterial->gloss = 0.05f;
  auto& floor = GameObject::Create("Floor").Add<MeshRenderer>();
  floor.SetMesh(RoundedBoxMesh({Columns * 2.0f, Rows * 2.0f, 0.4f}, 0.3f, 0.1f));
  floor.SetMaterial(floorMaterial);
  floor.transform().SetPosition({0, 0, 0.4f});
  auto& keeper = GameObject::Create("Gallery").Add<GalleryKeeper>(camera);

  using E = data::BlockElementType;
  using D = data::DirectionType;
  // Cells are inner cells, and each row must leave room for its shape. Later fields can be reached
  // only by spelling out the ones before them, hence the runs of -1, None and Free.
  std::vector<Showcase> showcases{
      // The fourteen shapes, top rows, and the tutorial box.
      {BlockType::One, {0, 21}, 0, {}},
      {BlockType::Two, {2, 21}, 1, {}},
      {BlockType::Three, {5, 21}, 2, {}},
      {BlockType::L, {9, 19}, 3, {}},
      {BlockType::ReverseL, {12, 19}, 4, {}},
      {BlockType::ShortL, {0, 17}, 5, {}},
      {BlockType::Plus, {3, 16}, 6, {}},
      {BlockType::TwoSquare, {7, 16}, 7, {}},
      {BlockType::ShortT, {10, 15}, 8, {}},
      {BlockType::ThreeSquare, {0, 12}, 9, {}},
      {BlockType::Z, {4, 13}, 10, {}},
      {BlockType::ReverseZ, {4, 10}, 12, {}},
      {BlockType::Rectangle, {8, 11}, 13, {}},
      {BlockType::U, {11, 11}, 15, {}},
      {BlockType::Three, {0, 8}, 3, {}, -1, E::None, D::Free, false, true},
      // The looks of the mechanics this Part draws.
      {BlockType::Rectangle, {4, 6}, 0, {0, 1}},
      {BlockType::ShortT, {7, 8}, 2, {}, 6},
      {BlockType::TwoSquare, {11, 7}, 5, {}, -1, E::None, D::Free, true},
      {BlockType::Z, {0, 4}, 1, {}, -1, E::Ice},
      {BlockType::Two, {7, 5}, 0, {}, -1, E::MovementBlocked},
      {BlockType::Three, {9, 3}, 4, {}, -1, E::None, D::Horizontal},
      {BlockType::L, {12, 0}, 7, {}, -1, E::None, D::Vertical},
      {BlockType::One, {0, 1}, 12, {}},
      {BlockType::One, {1, 1}, 12, {}},
      {BlockType::Plus, {4, 1}, 6, {}},
      {BlockType::U, {8, 0}, 2, {3, 7}, -1, E::None, D::Free, false, false, 90},
  };
  keeper.Run(PlaceBoxes(keeper, std::move(showcases)));
}

}  // namespace

void RegisterBoxGallery(World& world) {
  RegisterBoxTemplates(world);
  world.RegisterScene(BoxGallerySceneKey, BuildGallery);
}

}  // namespace content
