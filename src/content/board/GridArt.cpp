#include "content/board/GridArt.h"

#include "content/MeshPieces.h"

#include <memory>
#include <vector>

#include "board/box/BlockBoard.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "core/CoreState.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace content {

using namespace engine;

namespace {

constexpr float RimHeight = 1.0f;    // the rim stands this far above the floor
constexpr float RimBand = 0.9f;      // how far the rim reaches out from the outline
constexpr float RimOverlap = 0.12f;  // and in over the floor's edge
constexpr float FloorDepth = 0.3f;

// A floor tile: a square slab of side `side`, `depth` deep, its top at z = -depth, with a narrow 45-degree bevel
// round its top that draws the seam between tiles. Flat-sided with no bottom: neighbours hide its sides and nothing
// sees below it. Eighteen triangles where a rounded box takes sixty, a hundred and more times over.
std::shared_ptr<Mesh> FloorTileMesh(float side, float depth, float bevel) {
  auto mesh = std::make_shared<Mesh>();
  float h = side * 0.5f, in = h - bevel;
  auto face = [&](Vec3 normal, std::initializer_list<Vec3> corners) {
    auto first = uint32_t(mesh->positions.size());
    for (Vec3 corner : corners) {
      mesh->positions.push_back(corner);
      mesh->normals.push_back(glm::normalize(normal));
      mesh->uvs.push_back({(corner.x + h) / side, (h - corner.y) / side});  // the footprint, from the top-left
    }
    mesh->indices.insert(mesh->indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  float top = -depth, rim = -depth + bevel;
  face({0, 0, -1}, {{-in, in, top}, {in, in, top}, {in, -in, top}, {-in, -in, top}});
  // Each side: its bevel, then its wall; (x, y) turns a quarter for the next.
  Vec2 along{1, 0}, out{0, 1};
  for (int quarter = 0; quarter < 4; ++quarter) {
    auto at = [&](float a, float o, float z) { return Vec3(along * a + out * o, z); };
    face(Vec3(out, -1), {at(-in, in, top), at(in, in, top), at(h, h, rim), at(-h, h, rim)});
    face(Vec3(out, 0), {at(-h, h, rim), at(h, h, rim), at(h, h, 0), at(-h, h, 0)});
    along = {-along.y, along.x};
    out = {-out.y, out.x};
  }
  mesh->MarkChanged();
  return mesh;
}

// Shared by every copy, so the board draws each kind of piece in one instanced batch.
struct GridArt {
  std::shared_ptr<Material> floor = [] {
    auto m = std::make_shared<Material>();
    m->rim = 0.05f;
    m->gloss = 0.05f;
    return m;
  }();
  std::shared_ptr<Material> rim = [] {
    auto m = std::make_shared<Material>();
    m->color = Color::Hex(0xFFF1D6);
    m->gloss = 0.35f;
    return m;
  }();
  std::shared_ptr<Material> plastic = std::make_shared<Material>();
  // A colour-path barrier: diagonal stripes of its colour and a paler band, the renderer's colour tinting both.
  std::shared_ptr<Material> striped = [] {
    constexpr int Side = 32;
    std::vector<uint8_t> pixels(size_t(Side * Side) * 4);
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) {
        uint8_t v = ((x + y) / 8) % 2 ? 255 : 170;
        uint8_t* p = &pixels[size_t(y * Side + x) * 4];
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
      }
    auto m = std::make_shared<Material>();
    m->texture = Texture::FromPixels(Side, Side, pixels, {.filter = TextureFilter::Linear}).texture;
    m->gloss = 0.4f;
    return m;
  }();
  std::shared_ptr<Material> ad = [] {
    auto m = std::make_shared<Material>();
    m->color = Color::Hex(0x9B5CFF);
    m->gloss = 0.45f;
    return m;
  }();
  std::shared_ptr<Mesh> floorTile = FloorTileMesh(2.0f, FloorDepth, 0.02f);
  std::shared_ptr<Mesh> pathStripe = RoundedBoxMesh({1.5f, 1.5f, 0.04f}, 0.3f, 0.02f, false);
  std::shared_ptr<Mesh> barrier = RoundedBoxMesh({1.3f, 1.3f, 0.55f}, 0.3f, 0.12f, false);
  // Square and nearly unbevelled, so that neighbouring blockades join into one flat shelf behind the rim.
  std::shared_ptr<Mesh> blockade = RoundedBoxMesh({2.0f, 2.0f, RimHeight * 0.96f}, 0.02f, 0.03f, false);
  // A straight run of one unit, from x = -1 to 0, its band below the outline.
  std::shared_ptr<Mesh> straight = RoundedBoxMesh({1.0f, RimBand + RimOverlap, RimHeight}, 0.02f, 0.22f, false);
  std::shared_ptr<Mesh> arm = RoundedBoxMesh({1.0f + RimBand, RimBand + RimOverlap, RimHeight}, 0.35f, 0.22f, false);
  std::shared_ptr<Mesh> innerSquare =
      RoundedBoxMesh({1.0f + RimOverlap, 1.0f + RimOverlap, RimHeight}, 0.05f, 0.22f, false);
  std::shared_ptr<Mesh> adTile = RoundedBoxMesh({1.9f, 1.9f, 0.7f}, 0.35f, 0.2f, false);
  std::shared_ptr<Mesh> adBadge = RoundedBoxMesh({1.0f, 1.0f, 0.08f}, 0.5f, 0.04f);
  // The badge's "watch a video" sign: a play triangle, its centre of area on the badge's centre.
  std::shared_ptr<Mesh> adPlay = [] {
    const Vec2 outline[]{{0.3f, 0}, {-0.15f, 0.27f}, {-0.15f, -0.27f}};
    return content::PrismMesh(outline, 0.05f);
  }();
};

// One set per runtime: meshes keep the buffers of the runtime's own drawing context.
const GridArt& CachedGridArt() { return core::Of<GridArt>(); }

MeshRenderer& GridPiece(GameObject& parent, const std::shared_ptr<Mesh>& mesh,
                        const std::shared_ptr<Material>& material, Vec3 position, Color color = Color::White(),
                        bool shadow = true) {
  return content::PlaceMesh(&parent, mesh, material, position, color, shadow);
}

void BuildGrid(GameObject& root) {
  auto& grid = root.Add<board::GridEntity>();
  grid.gridSlotsHolder = &GameObject::Create("Slots", &root);
  grid.gridBlockadesHolder = &GameObject::Create("Blockades", &root);
  grid.gridGatesHolder = &GameObject::Create("Gates", &root);
  grid.gridBordersHolder = &GameObject::Create("Borders", &root);
  grid.gridBordersAdsHolder = &GameObject::Create("AdTiles", &root);
  GameObject& wallObject = GameObject::Create("DragWalls", &root);
  wallObject.SetLayer(board::BoardWallPhysicsLayer);
  auto& walls = wallObject.Add<CellCollider2D>();
  walls.SetMaterial({.friction = 0});
  grid.dragWalls = &walls;
}

void BuildSlot(GameObject& root) {
  const GridArt& art = CachedGridArt();
  auto& slot = root.Add<board::GridEntitySlot>();
  slot.floorRenderer = &GridPiece(root, art.floorTile, art.floor, {0, 0, FloorDepth}, Color::White(), false);
  slot.floorColors[0] = Color::Hex(0x3D4A73);
  slot.floorColors[1] = Color::Hex(0x44527E);
  GameObject& path = GameObject::Create("ColorPath", &root);
  GridPiece(path, art.pathStripe, art.plastic, {0, 0, 0.005f}, Color::Hex(0xFFF1D6).WithAlpha(1), false);
  GameObject& barrier = GameObject::Create("Barrier", &path);
  auto& barrierRenderer = barrier.Add<MeshRenderer>();
  barrierRenderer.SetMesh(art.barrier);
  barrierRenderer.SetMaterial(art.striped);
  slot.colorSlotHolderObject = &path;
  slot.barrierObject = &barrier;
  slot.barrierRenderer = &barrierRenderer;
  slot.barrierShowPosition = {0, 0, 0};
  slot.barrierHidePosition = {0, 0, 0.6f};  // sunk into the floor
}

void BuildBlockade(GameObject& root) { GridPiece(root, CachedGridArt().blockade, CachedGridArt().rim, {0, 0, 0}); }

// At angle 0: the open cell lies above-left of the point; the rim runs along its bottom and right edges.
void BuildOuterCorner(GameObject& root) {
  const GridArt& art = CachedGridArt();
  float armLength = 1.0f + RimBand;
  float bandCentre = (RimOverlap - RimBand) * 0.5f;
  GridPiece(root, art.arm, art.rim, {RimBand - armLength * 0.5f, bandCentre, 0});
  MeshRenderer& up = GridPiece(root, art.arm, art.rim, {-bandCentre, 1.0f - armLength * 0.5f, 0});
  up.transform().SetLocalRotation(EulerDegrees(0, 0, 90));
}

// At angle 0: the one closed cell lies below-right of the point.
void BuildInnerCorner(GameObject& root) {
  float half = (1.0f + RimOverlap) * 0.5f;
  GridPiece(root, CachedGridArt().innerSquare, CachedGridArt().rim, {half - RimOverlap, -half + RimOverlap, 0});
}

// Runs from its position towards -x, one unit per unit of x scale.
void BuildStraight(GameObject& root) {
  GridPiece(root, CachedGridArt().straight, CachedGridArt().rim, {-0.5f, (RimOverlap - RimBand) * 0.5f, 0});
}

void BuildAdGroup(GameObject& root) {
  root.Add<board::GridAdGroupEntity>();
  root.Add<Rigidbody2D>().SetType(BodyType2D::Static);
}

// One locked tile; the tap test finds it by its sensor, the drag walls keep boxes off it.
void BuildAdModule(GameObject& root) {
  const GridArt& art = CachedGridArt();
  GridPiece(root, art.adTile, art.ad, {0, 0, 0});
  GridPiece(root, art.adBadge, art.plastic, {0, 0, -0.7f}, Color::Hex(0xFFF6E5), false);
  // Named so that the grid can keep it pointing right on the screen however the tile is turned.
  GridPiece(root, art.adPlay, art.plastic, {0.04f, 0, -0.78f}, Color::Hex(0x7B3FE4), false)
      .gameObject()
      .SetName("Upright");
  auto& collider = root.Add<BoxCollider2D>();
  collider.SetSize({2, 2});
  collider.SetSensor(true);
}

}  // namespace

void RegisterGridTemplates(World& world) {
  world.RegisterTemplate("Grid", BuildGrid);
  world.RegisterTemplate("GridSlot", BuildSlot);
  world.RegisterTemplate("GridBlockade", BuildBlockade);
  world.RegisterTemplate("OuterCornerGridBorder", BuildOuterCorner);
  world.RegisterTemplate("InnerCornerGridBorder", BuildInnerCorner);
  world.RegisterTemplate("StraightGridBorder", BuildStraight);
  world.RegisterTemplate("GridAdGroup", BuildAdGroup);
  for (const char* key : {"BorderAds_Module00", "BorderAds_Module01", "BorderAds_Module02", "BorderAds_Module03",
                          "BorderAds_Module04", "BorderAds_Module05"})
    world.RegisterTemplate(key, BuildAdModule);
}

}  // namespace content
