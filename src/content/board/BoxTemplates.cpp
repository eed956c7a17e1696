#include "content/board/BoxTemplates.h"

#include "content/MeshPieces.h"
#include "content/board/MechanicArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockShapes.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/box/TutorialBlockEntity.h"
#include "board/render/ColorSetters.h"
#include "board/render/OutlineSettings.h"
#include "core/pool/PoolManager.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::IVec2;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float Cell = 2;
constexpr float Gap = 0.08f;         // between a tray's wall and its cell edge
constexpr float BodyHeight = 0.9f;   // tray, from the floor
constexpr float LayerHeight = 1.5f;  // the outer layer's shell
constexpr float Lift = 0.3f;         // the visual holder rests this far up; meshes make it up so trays sit down
constexpr float WellRadius = 0.6f;

constexpr std::array<uint32_t, 17> palette{0xE63B3B, 0x2F7DF6, 0xFFD21F, 0x3DBE3A, 0x9A4DFF, 0xFF8A1A,
                                           0xFF7EC2, 0x22CCD6, 0x8E5A32, 0xB9E82E, 0x1E2F8C, 0xF5F2EA,
                                           0xD6249E, 0x0E8A72, 0x8A93A6, 0xFFB48F, 0x7A1030};

// A rectangle of cells: first cell and size, in the shape's own cells.
struct CellRect {
  IVec2 low{0};
  IVec2 size{1};
  bool Contains(const CellRect& o) const {
    return o.low.x >= low.x && o.low.y >= low.y && o.low.x + o.size.x <= low.x + size.x &&
           o.low.y + o.size.y <= low.y + size.y;
  }
  bool operator==(const CellRect&) const = default;
};

// Rectangles whose union is the cells: maximal runs along rows and along columns, merged where neighbouring runs
// match, without those another contains. Overlapping rounded boxes of one height read as one tray from above,
// with the tray's wall unbroken along every outer edge.
std::vector<CellRect> CoverCells(std::span<const IVec2> cells) {
  auto has = [&](IVec2 c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
  IVec2 high{0};
  for (IVec2 c : cells) high = glm::max(high, c);
  std::vector<CellRect> rects;
  for (int axis = 0; axis < 2; ++axis) {
    // Runs along `axis` (0: rows), each grown across while the neighbouring line holds the same run.
    int lines = axis == 0 ? high.y : high.x, length = axis == 0 ? high.x : high.y;
    auto at = [&](int along, int line) { return axis == 0 ? IVec2{along, line} : IVec2{line, along}; };
    for (int line = 0; line <= lines; ++line) {
      for (int start = 0; start <= length;) {
        if (!has(at(start, line))) {
          ++start;
          continue;
        }
        int end = start;
        while (end + 1 <= length && has(at(end + 1, line))) ++end;
        auto sameRun = [&](int other) {
          if (other < 0 || other > lines) return false;
          for (int i = start; i <= end; ++i)
            if (!has(at(i, other))) return false;
          return (start == 0 || !has(at(start - 1, other))) && (end == length || !has(at(end + 1, other)));
        };
        if (!sameRun(line - 1)) {
          int last = line;
          while (sameRun(last + 1)) ++last;
          int runLength = end - start + 1, across = last - line + 1;
          if (axis == 0 || runLength > 1)
            rects.push_back(axis == 0 ? CellRect{{start, line}, {runLength, across}}
                                      : CellRect{{line, start}, {across, runLength}});
        }
        start = end + 1;
      }
    }
  }
  std::vector<CellRect> kept;
  for (size_t i = 0; i < rects.size(); ++i) {
    bool covered = false;
    for (size_t j = 0; j < rects.size() && !covered; ++j)
      covered = j != i && rects[j].Contains(rects[i]) && (rects[j] != rects[i] || j < i);
    if (!covered) kept.push_back(rects[i]);
  }
  return kept;
}

// Rounded boxes and wells with few segments: a board holds a hundred of each, and they are small on screen. A box
// without a base is open underneath, for one that rests on the floor (see RoundedBoxMesh).
std::shared_ptr<Mesh> LightRoundedBox(Vec3 size, float cornerRadius, float bevel, bool base = true) {
  float half = std::min(size.x, size.y) * 0.5f;
  bevel = std::clamp(bevel, 0.0f, std::min(half, size.z) * 0.99f);
  std::vector<engine::ProfilePoint> profile;
  if (base) profile = {{half, 0}, {0.02f, 0}};
  profile.insert(profile.end(), {{0, base ? 0.02f : 0.0f}, {0, size.z - bevel}});
  for (int s = 1; s <= 3; ++s) {
    float angle = float(s) / 3.0f * engine::Pi * 0.5f;
    profile.push_back({bevel * (1 - std::cos(angle)), size.z - bevel + bevel * std::sin(angle)});
  }
  profile.push_back({half, size.z});
  cornerRadius = std::clamp(cornerRadius, 0.001f, half);
  return engine::SweepMesh(
      {.halfSize = {size.x * 0.5f, size.y * 0.5f}, .cornerRadius = cornerRadius, .cornerSegments = 3}, profile);
}

// A rivet or bolt head: a short tapered stud with a domed top, from its foot up; a few pixels across on screen, where
// a cup's rims and lid would be lost in its hundreds of triangles.
std::shared_ptr<Mesh> LightStud(float bottomRadius, float topRadius, float height) {
  float taper = bottomRadius - topRadius, dome = height * 0.4f;
  std::vector<engine::ProfilePoint> profile{{0, 0}, {taper, height - dome}};
  for (int s = 1; s <= 2; ++s) {
    float angle = float(s) / 3.0f * engine::Pi * 0.5f;
    profile.push_back({taper + topRadius * (1 - std::cos(angle)), height - dome + dome * std::sin(angle)});
  }
  profile.push_back({bottomRadius, height});
  return engine::SweepMesh(
      {.halfSize = {bottomRadius, bottomRadius}, .cornerRadius = bottomRadius, .cornerSegments = 2}, profile);
}

std::shared_ptr<Mesh> LightWell(float radius, float lip) {
  float ring = std::max(radius * 0.16f, 0.02f);
  std::vector<engine::ProfilePoint> profile{{-ring, 0.001f}};
  for (int s = 1; s <= 4; ++s) {
    float angle = float(s) / 4.0f * engine::Pi;
    profile.push_back({-ring + ring * (1 - std::cos(angle)), 0.001f + lip * std::sin(angle)});
  }
  profile.push_back({ring * 1.6f, 0.004f});
  profile.push_back({radius + ring, 0.004f});
  auto mesh = engine::SweepMesh({.halfSize = {radius, radius}, .cornerRadius = radius, .cornerSegments = 4}, profile);
  size_t ringSize = mesh->positions.size() / profile.size();
  for (size_t i = 0; i < mesh->colors.size(); ++i) {
    float shade = i / ringSize >= profile.size() - 2 ? 0.8f : 1.0f;
    mesh->colors[i] = {shade, shade, shade, 1};
  }
  return mesh;
}

// A shutter rolled all the way up has no length left but would still show its edge: its pieces draw only while
// it has some length.
class ShutterLook final : public engine::Component {
 public:
  std::vector<MeshRenderer*> pieces;

 protected:
  void LateUpdate() override {
    uint32_t version = transform().Version();
    if (version == _seen) return;
    _seen = version;
    bool shown = transform().LocalScale().z > 0.02f;
    for (MeshRenderer* piece : pieces) piece->SetEnabled(shown);
  }

 private:
  uint32_t _seen = 0;
};

// The tutorial hint breathes and its arrow bobs, so the eye finds the box to drag.
class HintPulse final : public engine::Component {
 public:
  engine::GameObject* ring = nullptr;
  engine::GameObject* pointer = nullptr;
  Vec3 pointerRest{0};

 protected:
  void Update() override {
    float t = engine::Time().time;
    float wave = std::sin(t * 2 * engine::Pi * 1.2f);
    if (ring) ring->transform().SetLocalScale(1.0f + 0.1f * wave);
    if (pointer) pointer->transform().SetLocalPosition(pointerRest + Vec3(0, 0.35f * (wave + 1), 0));
  }
};

// The box art of one runtime, shared by every box so that like pieces draw together. A system, so that it goes
// before the renderer that uploaded its meshes.
class BoxArt final : public engine::System {
 public:
  std::shared_ptr<engine::Material> plastic = Make(0.3f, 0.35f);
  std::shared_ptr<engine::Material> metal = Make(0.6f, 0.5f);
  std::shared_ptr<engine::Material> stone = Make(0.05f, 0.25f);
  std::shared_ptr<engine::Material> ice = [] {
    auto m = Make(0.8f, 0.6f);
    m->translucent = true;
    return m;
  }();
  std::shared_ptr<engine::Material> glow = [] {
    auto m = Make(0, 0);
    m->emission = 1;
    m->translucent = true;
    return m;
  }();
  // The colours' emblems in the wells, from the atlas the cups use; without one the wells stay plain.
  std::shared_ptr<engine::Material> emblem = [] {
    auto m = Make(0, 0);
    m->translucent = true;
    m->emission = 0.35f;
    return m;
  }();
  std::shared_ptr<Mesh> quad = engine::QuadMesh();
  std::shared_ptr<Mesh> well = engine::WellMesh(WellRadius, 0.08f);
  std::shared_ptr<Mesh> shutter = LightRoundedBox({1.5f, 0.12f, 1.55f}, 0.05f, 0.03f);
  std::shared_ptr<Mesh> slat = LightRoundedBox({1.56f, 0.2f, 0.12f}, 0.05f, 0.03f);
  std::shared_ptr<Mesh> rivet = LightStud(0.13f, 0.1f, 0.1f);
  std::shared_ptr<Mesh> clamp = LightRoundedBox({0.62f, 0.5f, 0.2f}, 0.12f, 0.06f);
  std::shared_ptr<Mesh> clampCorner = LightRoundedBox({0.42f, 0.42f, 0.2f}, 0.12f, 0.06f);
  std::shared_ptr<Mesh> bolt = LightStud(0.09f, 0.09f, 0.08f);
  std::shared_ptr<Mesh> arrow = Chevron();
  std::shared_ptr<Mesh> ring = LightWell(1.2f, 0.12f);
  std::shared_ptr<Mesh> star = Star(0.5f, 0.22f, 0.16f);
  std::shared_ptr<Mesh> starRim = Star(0.62f, 0.3f, 0.1f);

  // A rounded box over a rectangle of cells; inflate widens it on every side.
  std::shared_ptr<Mesh> Body(IVec2 size, float height, float inflate) {
    auto key = std::make_tuple(size.x, size.y, int(height * 100), int(inflate * 100));
    auto& mesh = _bodies[key];
    if (!mesh) {
      Vec3 extent{float(size.x) * Cell - 2 * Gap + 2 * inflate, float(size.y) * Cell - 2 * Gap + 2 * inflate, height};
      mesh = LightRoundedBox(extent, 0.5f + inflate, 0.2f, false);
    }
    return mesh;
  }

  static BoxArt& Of() {
    auto& runtime = engine::Runtime::Current();
    if (auto* art = runtime.FindSystem<BoxArt>()) return *art;
    return runtime.AddSystem<BoxArt>();
  }

 private:
  static std::shared_ptr<engine::Material> Make(float gloss, float rim) {
    auto m = std::make_shared<engine::Material>();
    m->gloss = gloss;
    m->rim = rim;
    return m;
  }
  // A flat arrowhead pointing along +x, lying in the x-y plane with a little thickness along -z.
  static std::shared_ptr<Mesh> Chevron() {
    const Vec2 outline[]{{0.2f, 0}, {-0.14f, 0.26f}, {-0.14f, -0.26f}};
    return PrismMesh(outline, 0.06f);
  }

  // A five-pointed star of outer and inner radius lying in the x-y plane, `depth` thick along -z, a point up.
  static std::shared_ptr<Mesh> Star(float outer, float inner, float depth) {
    std::array<Vec2, 10> outline;
    for (size_t i = 0; i < outline.size(); ++i) {
      float angle = engine::Pi * 0.5f + float(i) * engine::Pi / 5;
      float r = i % 2 == 0 ? outer : inner;
      outline[i] = {r * std::cos(angle), r * std::sin(angle)};
    }
    return PrismMesh(outline, depth);
  }

  std::map<std::tuple<int, int, int, int>, std::shared_ptr<Mesh>> _bodies;
};

MeshRenderer& Place(GameObject& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material,
                    Vec3 position, Color color, bool shadow = false, const char* name = "Piece") {
  return PlaceMesh(&parent, std::move(mesh), std::move(material), position, color, shadow, name);
}

// The centre of a rectangle of cells relative to the shape's pivot.
Vec2 RectCentre(const board::BlockShape& shape, const CellRect& rect) {
  Vec2 low{float(2 * rect.low.x - (shape.width - 1)), float(2 * rect.low.y - (shape.height - 1))};
  return low + Vec2(rect.size - 1);
}

// Rounded boxes over cells, added to parent; returns their renderers.
std::vector<MeshRenderer*> Shell(GameObject& parent, const board::BlockShape& shape, std::span<const IVec2> cells,
                                 float height, float inflate, const std::shared_ptr<engine::Material>& material,
                                 Color color, bool shadow) {
  BoxArt& art = BoxArt::Of();
  std::vector<MeshRenderer*> out;
  for (const CellRect& rect : CoverCells(cells))
    out.push_back(&Place(parent, art.Body(rect.size, height, inflate), material, {RectCentre(shape, rect), Lift}, color,
                         shadow, "Shell"));
  return out;
}

// The shape's cells rebased so that the lowest corner of the shape is (0, 0), as CoverCells expects.
std::vector<IVec2> Cells(const board::BlockShape& shape, int first, int count) {
  return {shape.cells.begin() + first, shape.cells.begin() + first + count};
}

Vec3 CellPosition(const board::BlockShape& shape, int index, float z) { return {shape.LocalCellPosition(index), z}; }

// Builds a box of shape on root (which already carries its entity component).
void BuildBox(GameObject& root, board::BlockEntity& box, const board::BlockShape& shape, bool tutorial) {
  BoxArt& art = BoxArt::Of();
  board::BlockTemplateParts& parts = box.parts;
  const int count = shape.CellCount();
  const Color plasticWhite = Color::Hex(0xFFFFFF);

  for (int i = 0; i < count; ++i) {
    GameObject& marker = GameObject::Create("Cell", &root);
    marker.transform().SetLocalPosition(CellPosition(shape, i, 0));
    marker.Add<board::BlockEntitySlot>();
  }
  GameObject& colliderObject = GameObject::Create("Collider", &root);
  colliderObject.SetLayer(board::BlockPhysicsLayer);
  colliderObject.transform().SetLocalPosition({-float(shape.width - 1), -float(shape.height - 1), 0});
  auto& collider = colliderObject.Add<engine::CellCollider2D>();
  collider.SetCells(shape.cells);
  collider.SetMaterial({.friction = 0, .restitution = 0});

  // The box's own visual: tray, its two halves, wells, slots, shutters, ice, arrows.
  GameObject& visual = GameObject::Create("Visual", &root);
  visual.transform().SetLocalPosition({0, 0, -Lift});
  parts.visualHolder = &visual;
  GameObject& lookObject = GameObject::Create("Look", &visual);
  auto& look = lookObject.Add<BoxLook>();
  parts.look = &look;
  std::vector<IVec2> all = Cells(shape, 0, count);
  look.body = Shell(lookObject, shape, all, BodyHeight, 0, art.plastic, plasticWhite, true);
  if (shape.segmentSplit > 0) {
    const int split = shape.segmentSplit;
    // A multi-colour tray is one cream tray with a coloured compartment per segment, parted by a cream ridge.
    for (int half = 0; half < 2; ++half) {
      auto cells = half == 0 ? Cells(shape, 0, split) : Cells(shape, split, count - split);
      look.segments[size_t(half)] =
          Shell(lookObject, shape, cells, BodyHeight + 0.015f, -0.14f, art.plastic, plasticWhite, false);
    }
  }
  const float top = Lift - BodyHeight;
  GameObject& slots = GameObject::Create("Slots", &lookObject);
  slots.transform().SetLocalPosition({0, 0, top});
  parts.segments.assign(shape.segmentSplit > 0 ? 2 : 0, {});
  for (int i = 0; i < count; ++i) {
    float wellTop = shape.segmentSplit > 0 ? top - 0.015f : top;
    MeshRenderer& well = Place(lookObject, art.well, art.plastic, CellPosition(shape, i, wellTop), plasticWhite);
    look.wells.push_back(&well);
    MeshRenderer& emblem =
        Place(lookObject, art.quad, art.emblem, CellPosition(shape, i, wellTop - 0.03f), plasticWhite);
    emblem.transform().SetLocalScale(0.72f);
    look.emblems.push_back(&emblem);
    if (shape.segmentSplit > 0) {
      look.segmentWells[i < shape.segmentSplit ? 0 : 1].push_back(&well);
      look.segmentEmblems[i < shape.segmentSplit ? 0 : 1].push_back(&emblem);
    }
    GameObject& slot = GameObject::Create("Slot", &slots);
    slot.transform().SetLocalPosition(CellPosition(shape, i, -0.1f));
    slot.Add<board::DummySlot>();
    parts.itemSlots.push_back(&slot);
    if (shape.segmentSplit > 0) parts.segments[i < shape.segmentSplit ? 0 : 1].slots.push_back(&slot);

    // A shutter rolls down over the well from a hinge at its far edge: its local z runs down the board, so a z
    // scale of 0 rolls it away.
    GameObject& lid = GameObject::Create("Shutter", &lookObject);
    lid.transform().SetLocalPosition(CellPosition(shape, i, top - 0.04f) + Vec3(0, 0.78f, 0));
    lid.transform().SetLocalRotation(engine::EulerDegrees(-90, 0, 0));
    lid.transform().SetLocalScale({1, 1, 0});
    auto& shutterLook = lid.Add<ShutterLook>();
    shutterLook.pieces.push_back(&Place(lid, art.shutter, art.metal, {0, 0, 0}, Color::Hex(0xC9D3E6)));
    for (int s = 0; s < 4; ++s)
      shutterLook.pieces.push_back(
          &Place(lid, art.slat, art.metal, {0, 0.05f, -0.22f - 0.37f * float(s)}, Color::Hex(0x8E9BB8)));
    parts.lids.push_back(&lid);
  }

  // Arrows at both ends of the axis a one-axis box moves along, on the cells that end the tray there.
  auto arrows = [&](bool horizontal) {
    std::vector<GameObject*> out;
    for (float side : {1.0f, -1.0f}) {
      float best = -1e9f, across = 0;
      int atEnd = 0;
      for (int i = 0; i < count; ++i) {
        Vec2 p = shape.LocalCellPosition(i);
        float along = side * (horizontal ? p.x : p.y);
        if (along > best + 0.01f) best = along, across = 0, atEnd = 0;
        if (along > best - 0.01f) across += horizontal ? p.y : p.x, ++atEnd;
      }
      across /= float(atEnd);
      float edge = side * (best + 1 - Gap - 0.22f);
      Vec2 at = horizontal ? Vec2(edge, across) : Vec2(across, edge);
      float angle = horizontal ? (side > 0 ? 0.0f : 180.0f) : (side > 0 ? 90.0f : 270.0f);
      MeshRenderer& chevron = Place(lookObject, art.arrow, art.plastic, {at, top - 0.02f}, Color::White());
      chevron.transform().SetLocalRotation(engine::EulerDegrees(0, 0, angle));
      out.push_back(&chevron.gameObject());
    }
    return out;
  };
  parts.horizontalMovementIndicators = arrows(true);
  parts.verticalMovementIndicators = arrows(false);

  GameObject& ice = GameObject::Create("Ice", &lookObject);
  Shell(ice, shape, all, BodyHeight + 0.25f, 0.06f, art.ice, Color::Hex(0xCFEFFF).WithAlpha(0.72f), false);
  look.ice = &ice;
  ice.SetActive(false);
  GameObject& highlight = GameObject::Create("Highlight", &lookObject);
  Shell(highlight, shape, all, 0.05f, 0.22f, art.glow, Color::Hex(0xFFF7B0).WithAlpha(0.55f), false);
  highlight.transform().SetLocalPosition({0, 0, 0.02f});
  look.highlight = &highlight;
  highlight.SetActive(false);

  // The star marker: a gold star on a darker rim, on the wall corner of the tray's top-right cell, where no cup
  // covers it.
  int corner = 0;
  for (int i = 1; i < count; ++i) {
    Vec2 p = shape.LocalCellPosition(i), best = shape.LocalCellPosition(corner);
    if (p.y > best.y + 0.01f || (p.y > best.y - 0.01f && p.x > best.x)) corner = i;
  }
  GameObject& star = GameObject::Create("Star", &lookObject);
  star.transform().SetLocalPosition(CellPosition(shape, corner, top - 0.02f) + Vec3(0.62f, 0.62f, 0));
  star.transform().SetLocalEulerAngles({0, 0, -12});
  Place(star, art.starRim, art.plastic, {0, 0, 0}, Color::Hex(0xD98A1E));
  Place(star, art.star, art.plastic, {0, 0, -0.1f}, Color::Hex(0xFFC93A));
  look.star = &star;
  star.SetActive(false);

  // Riveted stone for a box that can never move.
  GameObject& stone = GameObject::Create("Stone", &visual);
  Shell(stone, shape, all, BodyHeight, 0, art.stone, Color::Hex(0x8D8A86), true);
  for (int i = 0; i < count; ++i)
    for (Vec2 corner : {Vec2(-0.55f, -0.55f), Vec2(0.55f, -0.55f), Vec2(-0.55f, 0.55f), Vec2(0.55f, 0.55f)})
      Place(stone, art.rivet, art.metal, CellPosition(shape, i, top) + Vec3(corner, 0), Color::Hex(0x5D5A57));
  parts.movementBlockedLayer = &stone;
  stone.SetActive(false);

  // The outer layer: a taller, narrower shell in the outer colour with wells of its own, standing in the box so
  // that the inner colour shows as a rim around its foot.
  GameObject& layer = GameObject::Create("Layer", &root);
  layer.transform().SetLocalPosition({0, 0, -Lift});
  parts.layerHolder = &layer;
  GameObject& layerLookObject = GameObject::Create("LayerLook", &layer);
  auto& layerLook = layerLookObject.Add<BoxLook>();
  parts.layerLook = &layerLook;
  layerLook.body = Shell(layerLookObject, shape, all, LayerHeight, -0.2f, art.plastic, plasticWhite, true);
  const float layerTop = Lift - LayerHeight;
  for (int i = 0; i < count; ++i) {
    layerLook.wells.push_back(
        &Place(layerLookObject, art.well, art.plastic, CellPosition(shape, i, layerTop), plasticWhite));
    MeshRenderer& emblem =
        Place(layerLookObject, art.quad, art.emblem, CellPosition(shape, i, layerTop - 0.03f), plasticWhite);
    emblem.transform().SetLocalScale(0.72f);
    layerLook.emblems.push_back(&emblem);
    GameObject& slot = GameObject::Create("LayerSlot", &layerLookObject);
    slot.transform().SetLocalPosition(CellPosition(shape, i, layerTop - 0.1f));
    parts.itemLayerSlots.push_back(&slot);
  }
  layer.SetActive(false);

  // Holders where the mechanics put their pieces, over the middle of the tray.
  auto holder = [&](const char* name, float z) {
    GameObject& object = GameObject::Create(name, &visual);
    object.transform().SetLocalPosition({0, 0, top + z});
    return &object;
  };
  parts.iceCounterHolder = holder("IceCounter", -0.3f);
  parts.keyLayer = holder("Key", 0);
  parts.lockLayer = holder("Lock", 0);
  parts.lockVisual = holder("LockVisual", -0.3f);
  parts.bombLayer = holder("Bomb", 0);
  parts.screwdriverLayer = holder("Screwdriver", 0);
  parts.screwLockLayer = holder("ScrewLock", 0);
  parts.gateKeyPivot = holder("GateKey", -0.2f);
  for (GameObject* part : {parts.keyLayer, parts.lockLayer, parts.bombLayer, parts.screwdriverLayer,
                           parts.screwLockLayer, parts.gateKeyPivot})
    part->SetActive(false);
  DressBoxMechanics(parts, shape);

  if (tutorial) {
    auto& tutorialBox = static_cast<board::TutorialBlockEntity&>(box);
    GameObject& hint = GameObject::Create("Hint", &root);
    hint.transform().SetLocalPosition({0, 0, -Lift - BodyHeight - 0.6f});
    MeshRenderer& ring = Place(hint, art.ring, art.glow, {0, 0, 0}, Color::White().WithAlpha(0.8f));
    MeshRenderer& pointer = Place(hint, art.arrow, art.glow, {0, 1.9f, -0.3f}, Color::White());
    pointer.transform().SetLocalRotation(engine::EulerDegrees(0, 0, 270));
    pointer.transform().SetLocalScale(2.2f);
    auto& pulse = hint.Add<HintPulse>();
    pulse.ring = &ring.gameObject();
    pulse.pointer = &pointer.gameObject();
    pulse.pointerRest = pointer.transform().LocalPosition();
    tutorialBox.blockTutorialHolderObject = &hint;
    hint.SetActive(false);
  }
}

void BuildConnector(GameObject& root, IVec2 offset) {
  BoxArt& art = BoxArt::Of();
  root.Add<board::BlockJoinedVisualObject>();
  const float z = Lift - BodyHeight - Lift - 0.05f;
  const Color steel = Color::Hex(0xB8C2D6);
  bool corner = offset.x != 0 && offset.y != 0;
  Vec2 direction(offset);
  if (corner) {
    Place(root, art.clampCorner, art.metal, {direction * 0.86f, z}, steel);
    Place(root, art.bolt, art.metal, {direction * 0.82f, z - 0.2f}, Color::Hex(0x6F7A91));
    return;
  }
  MeshRenderer& plate = Place(root, art.clamp, art.metal, {direction * 0.78f, z}, steel);
  if (offset.y != 0) plate.transform().SetLocalRotation(engine::EulerDegrees(0, 0, 90));
  Place(root, art.bolt, art.metal, {direction * 0.66f, z - 0.2f}, Color::Hex(0x6F7A91));
}

void SetColors(std::span<MeshRenderer* const> renderers, Color color) {
  for (MeshRenderer* renderer : renderers) renderer->SetColor(color);
}

// The colour's emblem, a deeper shade of the tray, in each of the wells.
void SetEmblems(std::span<MeshRenderer* const> renderers, int colorId, Color color) {
  bool shown = BoxArt::Of().emblem->texture != nullptr && colorId >= 0;
  for (MeshRenderer* renderer : renderers) {
    renderer->SetEnabled(shown);
    renderer->SetColor(Color::Lerp(color, Color::Black(), 0.3f).WithAlpha(0.85f));
    renderer->SetTextureTransform(board::EmblemCell(colorId));
  }
}

}  // namespace

Color BoxColor(int colorId) {
  if (colorId < 0 || colorId >= int(palette.size())) return Color::Hex(0xFFFFFF);
  if (data::ConfigDataManager::Exists()) {
    auto& config = data::ConfigDataManager::Instance();
    if (config.IsDataLoaded()) return config.GetBlockItemEntityColorItemData(data::EntityColorType(colorId));
  }
  return Color::Hex(palette[size_t(colorId)]);
}

void BoxLook::ShowSegments(bool segmented) {
  _showsSegments = segmented && !segments[0].empty();
  if (_showsSegments) SetColors(body, Color::Hex(0xFFF1D6));
  for (auto& half : segments)
    for (MeshRenderer* renderer : half) renderer->gameObject().SetActive(_showsSegments);
}

namespace {
// The warning mark draws a tray towards red; the tray keeps reading as its own colour.
Color Warned(Color color, bool warn) { return warn ? Color::Lerp(color, Color::Hex(0xF2504B), 0.45f) : color; }
}  // namespace

void BoxLook::SetColor(int colorId) {
  ShowSegments(false);
  _colorIds[2] = colorId;
  Color color = BoxColor(colorId);
  SetColors(body, Warned(color, _warn));
  SetColors(wells, Color::Lerp(color, Color::White(), 0.3f));
  SetEmblems(emblems, colorId, color);
}

void BoxLook::SetSegmentColor(int segment, int colorId) {
  if (segment < 0 || segment > 1 || segments[0].empty()) return;
  ShowSegments(true);
  _colorIds[size_t(segment)] = colorId;
  Color color = BoxColor(colorId);
  SetColors(segments[size_t(segment)], Warned(color, _warn));
  SetColors(segmentWells[segment], Color::Lerp(color, Color::White(), 0.3f));
  SetEmblems(segmentEmblems[segment], colorId, color);
}

void SetBoxEmblemAtlas(std::shared_ptr<engine::Texture> atlas) {
  BoxArt::Of().emblem->texture = std::move(atlas);
  if (auto* render = engine::Runtime::Current().FindSystem<engine::RenderSystem>()) render->MarkDirty();
}

void BoxLook::SetOutline(bool on) {
  _outlined = on;
  // The board's outline pass draws what its settings list; without settings (a gallery) the look moves onto the
  // outlined layer itself.
  if (board::OutlineSettings::Instance()) {
    gameObject().GetOrAdd<board::SetBoxColor>().SetAddOutLine(on);
    return;
  }
  for (GameObject* child : gameObject().Children())
    if (child->Get<MeshRenderer>()) child->SetLayer(on ? OutlinedLayer : 0);
}

void BoxLook::SetWarn(bool warn, bool) {
  if (warn == _warn) return;
  _warn = warn;
  if (_showsSegments) {
    for (size_t half = 0; half < 2; ++half) SetColors(segments[half], Warned(BoxColor(_colorIds[half]), warn));
  } else {
    SetColors(body, Warned(BoxColor(_colorIds[2]), warn));
  }
}

void BoxLook::SetIce(bool on) {
  if (ice) ice->SetActive(on);
}

void BoxLook::SetStar(bool on) {
  if (star) star->SetActive(on);
}

void BoxLook::SetHighlight(bool on) {
  if (highlight) highlight->SetActive(on);
}

void BoxLook::SetFlyOut(bool on) {
  for (auto* list : {&body, &segments[0], &segments[1]})
    for (MeshRenderer* renderer : *list) renderer->SetContactShadow(!on);
}

// The burst comes 0.75 s into the clear, when a flying box hangs lifted over the board; a box that a booster takes
// away sooner bursts where it was last seen, as it goes.
engine::Task<> BoxLook::OnBoxClear(engine::CancellationToken token) {
  engine::Weak<BoxLook> self(*this);
  engine::Vec3 at = transform().Position();
  float elapsed = 0;
  while (elapsed < ClearBurstDelay) {
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    if (!self || !self->gameObject().ActiveInHierarchy()) break;
    at = self->transform().Position();
    elapsed += engine::Time().deltaTime;
  }
  if (!self || !core::PoolManager::Exists()) co_return;
  bool segmented = self->_showsSegments;
  engine::Color first = BoxColor(segmented ? self->_colorIds[0] : self->_colorIds[2]);
  engine::Color second = BoxColor(segmented ? self->_colorIds[1] : self->_colorIds[2]);
  engine::GameObject* effect = co_await core::PoolManager::Instance().Get(std::string(ClearBurstKey), token);
  if (auto* burst = effect ? effect->Get<ClearBurst>() : nullptr)
    burst->Play(at + engine::Vec3(0, 0, -1), first, second);
}

void RegisterBoxTemplates(engine::World& world) {
  RegisterMechanicTemplates(world);  // the counters, tools, bombs and effects the boxes spawn
  for (const board::BlockShape& shape : board::AllBlockShapes()) {
    world.RegisterTemplate(data::Constant::GetAddressableBlockEntityKey(shape.type, false), [&shape](GameObject& root) {
      BuildBox(root, root.Add<board::BlockEntity>(), shape, false);
    });
  }
  const board::BlockShape& three = board::GetBlockShape(data::BlockType::Three);
  world.RegisterTemplate(
      data::Constant::GetAddressableBlockEntityKey(data::BlockType::Three, true),
      [&three](GameObject& root) { BuildBox(root, root.Add<board::TutorialBlockEntity>(), three, true); });
  world.RegisterTemplate(board::BlocksJoinedGroupKey,
                         [](GameObject& root) { root.Add<board::BlocksJoinedGroupEntity>(); });
  for (IVec2 offset :
       {IVec2{0, 1}, IVec2{0, -1}, IVec2{-1, 0}, IVec2{1, 0}, IVec2{1, 1}, IVec2{-1, 1}, IVec2{1, -1}, IVec2{-1, -1}})
    world.RegisterTemplate(board::BlockJoinedVisualKey(offset),
                           [offset](GameObject& root) { BuildConnector(root, offset); });
}

}  // namespace content
