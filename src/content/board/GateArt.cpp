#include "content/board/GateArt.h"
#include "content/MeshPieces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/render/ColorSetters.h"
#include "board/render/Renderers.h"
#include "core/CoreState.h"
#include "data/definitions/Constant.h"
#include "engine/core/Parallel.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineComponent.h"

namespace content {

using namespace engine;
using board::GridGateEntity;
using data::GridGateTrackDirectionType;

namespace {

constexpr Color Ink = Color::Hex(0x3A2E5C);
constexpr Color BeltColor = Color::Hex(0x4A5578);
constexpr Color RailColor = Color::Hex(0xFFF1D6);
constexpr Color DoorColor = Color::Hex(0xFFB020);
constexpr Color IceColor{0.82f, 0.94f, 1.0f, 0.62f};
constexpr Color MetalColor = Color::Hex(0xC9CED8);

// A flat-topped prism over a convex or star-shaped outline (counter-clockwise in x-y), from z = 0 up to -height.
std::shared_ptr<Mesh> GatePrismMesh(std::span<const Vec2> outline, float height) {
  auto mesh = std::make_shared<Mesh>();
  Vec2 centre(0);
  for (Vec2 p : outline) centre += p;
  centre /= float(outline.size());
  uint32_t top = 0;
  mesh->positions.push_back({centre, -height});
  mesh->normals.push_back({0, 0, -1});
  for (Vec2 p : outline) mesh->positions.push_back({p, -height}), mesh->normals.push_back({0, 0, -1});
  uint32_t n = uint32_t(outline.size());
  for (uint32_t i = 0; i < n; ++i) mesh->indices.insert(mesh->indices.end(), {top, top + 1 + (i + 1) % n, top + 1 + i});
  for (uint32_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n];
    Vec2 edge = glm::normalize(b - a);
    Vec3 normal{edge.y, -edge.x, 0};
    uint32_t base = uint32_t(mesh->positions.size());
    for (Vec3 p : {Vec3(a, 0), Vec3(b, 0), Vec3(b, -height), Vec3(a, -height)})
      mesh->positions.push_back(p), mesh->normals.push_back(normal);
    mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  mesh->MarkChanged();
  return mesh;
}

// A conveyor swept along the track: a dark belt with light slats between two cream rails.
std::shared_ptr<Mesh> ConveyorMesh(std::span<const Vec3> points) {
  Spline spline(points);
  // Across the belt, from the left rail's foot over the belt to the right rail's foot: (offset, height).
  constexpr Vec2 profile[] = {{-0.86f, 0},     {-0.86f, -0.42f}, {-0.64f, -0.42f}, {-0.64f, -0.12f},
                              {0.64f, -0.12f}, {0.64f, -0.42f},  {0.86f, -0.42f},  {0.86f, 0}};
  constexpr int edges = int(std::size(profile)) - 1;
  // The belt runs on a little past the track's start, under the last cup and the next one coming up.
  constexpr float Lead = 0.7f;
  float length = spline.Length();
  SplineSample start = spline.EvaluateAtDistance(0);
  int samples = std::max(2, int(std::ceil((length + Lead) / 0.3f)) + 1);
  auto mesh = std::make_shared<Mesh>();
  for (int e = 0; e < edges; ++e) {
    Vec2 a = profile[e], b = profile[e + 1];
    Vec2 d = glm::normalize(b - a);
    Vec2 n2{d.y, -d.x};  // outward in the (offset, height) plane
    bool belt = e == 3;
    uint32_t first = uint32_t(mesh->positions.size());
    for (int s = 0; s < samples; ++s) {
      float distance = (length + Lead) * float(s) / float(samples - 1) - Lead;
      SplineSample at = spline.EvaluateAtDistance(std::max(distance, 0.0f));
      if (distance < 0) at.position = start.position + start.tangent * distance;
      Vec3 side = glm::length(at.tangent) > 0 ? glm::normalize(Vec3(-at.tangent.y, at.tangent.x, 0)) : Vec3(1, 0, 0);
      Vec3 normal = glm::normalize(side * n2.x + Vec3(0, 0, n2.y));
      // Slats: a lighter band every 0.5 units, so the belt reads as moving parts.
      float slat = 0.5f + 0.5f * std::cos(distance * 6.2831853f / 0.5f);
      Color color = belt ? Color::Lerp(BeltColor, Color::Hex(0x6B769C), slat * slat) : RailColor;
      for (Vec2 p : {a, b}) {
        mesh->positions.push_back(at.position + side * p.x + Vec3(0, 0, p.y));
        mesh->normals.push_back(normal);
        mesh->colors.push_back(color);
      }
    }
    for (int s = 0; s + 1 < samples; ++s) {
      uint32_t i = first + uint32_t(s) * 2;
      mesh->indices.insert(mesh->indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    }
  }
  mesh->MarkChanged();
  return mesh;
}

// Low-polygon bodies: a hundred cups and a dozen gates must stay well inside the board's triangle budget, and at
// the board's size a dozen sides already read as round.
std::shared_ptr<Mesh> Round(float radius, int cornerSegments, std::initializer_list<ProfilePoint> profile) {
  return SweepMesh({.halfSize = {radius, radius}, .cornerRadius = radius, .cornerSegments = cornerSegments},
                   std::span<const ProfilePoint>(profile.begin(), profile.size()));
}

// A box of size (x, y, height) with rounded corners and one chamfer round its top.
std::shared_ptr<Mesh> Block(Vec3 size, float cornerRadius, float chamfer) {
  float inner = std::min(size.x, size.y) * 0.5f;
  return SweepMesh(
      {.halfSize = {size.x * 0.5f, size.y * 0.5f}, .cornerRadius = cornerRadius, .cornerSegments = 2},
      std::initializer_list<ProfilePoint>{{0, 0}, {0, size.z - chamfer}, {chamfer, size.z}, {inner, size.z}});
}

// A tapered tumbler with a rolled rim; its top is left open under the lid.
std::shared_ptr<Mesh> Tumbler(float bottomRadius, float topRadius, float height) {
  return Round(topRadius, 3,
               {{topRadius - bottomRadius, 0}, {0, height}, {-0.05f, height + 0.03f}, {0.1f, height + 0.05f}});
}

// Meshes and materials shared by every gate and cup of a runtime.
struct GateArtCache {
  std::shared_ptr<Material> plastic = [] {
    auto m = std::make_shared<Material>();
    m->gloss = 0.35f;
    return m;
  }();
  std::shared_ptr<Material> lidPlastic = [] {
    auto m = std::make_shared<Material>();
    m->color = Color{0.9f, 0.9f, 0.9f, 1};
    m->gloss = 0.55f;
    return m;
  }();
  std::shared_ptr<Material> flat = [] {
    auto m = std::make_shared<Material>();
    m->emission = 0.55f;
    m->rim = 0.1f;
    return m;
  }();
  std::shared_ptr<Material> ice = [] {
    auto m = std::make_shared<Material>();
    m->translucent = true;
    m->gloss = 0.8f;
    m->rim = 0.6f;
    return m;
  }();
  std::shared_ptr<Material> emblem = [] {
    auto m = std::make_shared<Material>();
    m->translucent = true;
    m->emission = 0.7f;
    return m;
  }();

  std::shared_ptr<Mesh> cupBody = Tumbler(0.4f, 0.54f, 1.25f);
  std::shared_ptr<Mesh> cupLid = Round(0.6f, 3, {{0, 0}, {0.06f, 0.12f}, {0.6f, 0.18f}});
  std::shared_ptr<Mesh> straw = Round(0.07f, 1, {{0, 0}, {0, 0.9f}, {0.07f, 0.9f}});
  std::shared_ptr<Mesh> emblemQuad = QuadMesh();

  std::shared_ptr<Mesh> chuteFloor = Block({1.86f, 1.9f, 0.28f}, 0.3f, 0.08f);
  std::shared_ptr<Mesh> chuteWall = Block({0.34f, 1.9f, 0.95f}, 0.16f, 0.08f);
  std::shared_ptr<Mesh> arrow = [] {
    const Vec2 chevron[] = {{0, 0.42f},     {-0.5f, -0.08f}, {-0.22f, -0.08f}, {-0.22f, -0.4f},
                            {0.22f, -0.4f}, {0.22f, -0.08f}, {0.5f, -0.08f}};
    return GatePrismMesh(chevron, 0.06f);
  }();
  std::shared_ptr<Mesh> door = Block({0.62f, 0.3f, 1.05f}, 0.12f, 0.06f);
  std::shared_ptr<Mesh> iceBlock = Block({2.0f, 2.0f, 1.5f}, 0.45f, 0.25f);
  std::shared_ptr<Mesh> lockBody = Block({0.9f, 0.7f, 0.36f}, 0.18f, 0.08f);
  std::shared_ptr<Mesh> shackleSide = Block({0.14f, 0.46f, 0.14f}, 0.06f, 0.02f);
  std::shared_ptr<Mesh> shackleTop = Block({0.6f, 0.14f, 0.14f}, 0.06f, 0.02f);
  // Belts by shape and length, built the first time a queue needs them.
  std::map<std::pair<int, int>, std::shared_ptr<Mesh>> tracks;

  const std::shared_ptr<Mesh>& Track(GridGateTrackDirectionType type, size_t cups) {
    std::shared_ptr<Mesh>& mesh = tracks[{int(type), GateTrackSlots(type, cups)}];
    if (!mesh) mesh = ConveyorMesh(GateTrackPoints(type, cups));
    return mesh;
  }
};

GateArtCache& Art() { return core::Of<GateArtCache>(); }

MeshRenderer& Piece(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vec3 position, Color color = Color::White(),
                    bool shadow = false) {
  return PlaceMesh(&parent, std::move(mesh), std::move(material), position, color, shadow, name);
}

void BuildColorItem(GameObject& root) {
  GateArtCache& art = Art();
  auto& cup = root.Add<board::ColorItemEntity>();
  GameObject& visual = GameObject::Create("Visual", &root);
  auto& setter = visual.Add<board::SetCupColor>();
  // The entity scales the cup to CupScale; the art is modelled in world units under an inverse scale.
  GameObject& model = GameObject::Create("Model", &visual);
  Vec3 scale = board::ColorItemEntity::CupScale;
  model.transform().SetLocalScale({1 / scale.x, 1 / scale.y, 1 / scale.z});
  MeshRenderer& body = Piece(model, "Body", art.cupBody, art.plastic, {0, 0, 0}, Color::White(), true);
  MeshRenderer& lid = Piece(model, "Lid", art.cupLid, art.lidPlastic, {0, 0, -1.25f});
  // The straw stands at the lid's edge, leaning outwards, and the emblem sits off-centre away from it, so that the
  // two never cross whichever way the cup is turned about its axis.
  MeshRenderer& straw = Piece(model, "Straw", art.straw, art.flat, {0.36f, 0, -1.36f}, Color::Hex(0xFF8FB1));
  straw.transform().SetLocalRotation(EulerDegrees(0, -24, 0));
  MeshRenderer& emblem = Piece(model, "Emblem", art.emblemQuad, art.emblem, {-0.1f, 0, -1.44f}, Color::White());
  emblem.transform().SetLocalScale({0.64f, 0.64f, 1});
  if (!art.emblem->texture) emblem.gameObject().SetActive(false);
  setter.meshRenderers = {body, lid};
  if (art.emblem->texture) setter.emblemRenderers = {emblem};
  cup.visualHolder = visual;
  cup.colorSetter = setter;
  // A splash of droplets when a booster breaks the cup.
  GameObject& splash = GameObject::Create("Break", &root);
  splash.transform().SetLocalPosition({0, 0, -0.3f});
  auto& burst = splash.Add<ParticleSystem>();
  burst.settings.playOnEnable = false;
  burst.settings.duration = 0.2f;
  burst.settings.bursts = {{.time = 0, .count = 12}};
  burst.settings.maxParticles = 16;
  burst.settings.lifetime = {0.35f, 0.6f};
  burst.settings.speed = {3, 6};
  burst.settings.size = {0.15f, 0.32f};
  burst.settings.colorA = Color::White();
  burst.settings.colorB = Color::Hex(0xC9F0FF);
  burst.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  burst.settings.sizeOverLifetime = LifetimeCurve::Line(1, 0.4f);
  burst.settings.gravity = {0, 0, 9};
  burst.settings.spread = 180;
  cup.breakVfx = burst;
}

void AddTrack(GameObject& root, GridGateEntity& gate, GridGateTrackDirectionType type) {
  GameObject& track = GameObject::Create("Track", &root);
  auto& spline = track.Add<SplineComponent>();
  auto& belt = track.Add<MeshRenderer>();
  belt.SetMaterial(Art().plastic);
  belt.SetContactShadow(false);
  // Each level sizes the track to its queue, so that no belt runs on empty and no cup waits on top of another.
  auto fit = [type, spline = Weak<SplineComponent>(spline), belt = Weak<MeshRenderer>(belt)](size_t cups) {
    if (spline) spline->SetPoints(GateTrackPoints(type, cups));
    if (belt) belt->SetMesh(Art().Track(type, cups));
  };
  fit(GateTrackReach(type));
  track.SetActive(false);
  gate.trackSplines.push_back({.trackType = type, .trackGO = track, .splineComputer = spline, .fitToQueue = fit});
}

void BuildGridGate(GameObject& root) {
  GateArtCache& art = Art();
  auto& gate = root.Add<GridGateEntity>();
  GameObject& slot = GameObject::Create("Slot", &root);
  slot.Add<board::GridGateEntitySlot>();

  GameObject& visual = GameObject::Create("Visual", &root);
  auto& renderer = visual.Add<board::GridGateRendererVisual>();
  auto& setter = visual.Add<board::SetCupColor>();
  MeshRenderer& floor = Piece(visual, "Floor", art.chuteFloor, art.plastic, {0, 0, 0}, Color::White(), true);
  MeshRenderer& left = Piece(visual, "WallLeft", art.chuteWall, art.plastic, {-0.78f, 0, 0});
  MeshRenderer& right = Piece(visual, "WallRight", art.chuteWall, art.plastic, {0.78f, 0, 0});
  setter.meshRenderers = {floor, left, right};
  renderer.cupColor = setter;
  gate._gridGateRendererVisual = renderer;

  MeshRenderer& arrow = Piece(visual, "Arrow", art.arrow, art.flat, {0, 0.52f, -0.29f}, Color::White());
  arrow.transform().SetLocalScale({0.7f, 0.7f, 1});
  gate._arrowDirectionObject = arrow.gameObject();

  // Two doors meeting in the middle of the mouth; opening squeezes each towards its wall.
  GameObject& doors = GameObject::Create("OpenClose", &root);
  doors.transform().SetLocalPosition({0, 0.72f, 0});
  GameObject* halves[2] = {};
  for (int side = 0; side < 2; ++side) {
    float sign = side == 0 ? -1.0f : 1.0f;
    GameObject& pivot = GameObject::Create(side == 0 ? "LeftHalf" : "RightHalf", &doors);
    pivot.transform().SetLocalPosition({sign * 0.62f, 0, 0});
    Piece(pivot, "Door", art.door, art.plastic, {-sign * 0.31f, 0, 0}, DoorColor);
    halves[side] = &pivot;
  }
  doors.SetActive(false);
  gate._openCloseMechanicVisualObject = doors;
  gate._openCloseMechanicLeftGateTransform = *halves[0];
  gate._openCloseMechanicRightGateTransform = *halves[1];

  MeshRenderer& ice = Piece(root, "Ice", art.iceBlock, art.ice, {0, 0, 0}, IceColor);
  ice.gameObject().SetActive(false);
  gate._iceGO = ice.gameObject();
  GameObject& counter = GameObject::Create("IceCounter", &root);
  counter.transform().SetLocalPosition({0, 0, -0.4f});
  gate._iceLayerCounterTextHolderTransform = counter;
  for (Vec3 at : {Vec3(-0.5f, 0.4f, -0.8f), Vec3(0.5f, -0.4f, -0.8f)}) {
    GameObject& anchor = GameObject::Create("IceBreak", &root);
    anchor.transform().SetLocalPosition(at);
    gate._iceLayerBreakEffectTransforms.push_back(anchor);
  }

  GameObject& lockRoot = GameObject::Create("Lock", &root);
  auto& lock = lockRoot.Add<board::GridGateLockObject>();
  GameObject& padlock = GameObject::Create("Padlock", &lockRoot);
  padlock.transform().SetLocalPosition({0, 0.1f, -1.1f});
  auto& lockColor = padlock.Add<board::SetCupColor>();
  MeshRenderer& body = Piece(padlock, "Body", art.lockBody, art.plastic, {0, -0.12f, 0}, Color::White(), true);
  Piece(padlock, "ShackleLeft", art.shackleSide, art.plastic, {-0.23f, 0.35f, -0.12f}, MetalColor);
  Piece(padlock, "ShackleRight", art.shackleSide, art.plastic, {0.23f, 0.35f, -0.12f}, MetalColor);
  Piece(padlock, "ShackleTop", art.shackleTop, art.plastic, {0, 0.55f, -0.12f}, MetalColor);
  Piece(padlock, "Keyhole", art.emblemQuad, art.flat, {0, -0.12f, -0.37f}, Ink)
      .transform()
      .SetLocalScale({0.16f, 0.26f, 1});
  lockColor.meshRenderers = {body};
  lock.lockGO = padlock;
  lock.lockPivot = padlock;
  lock.setcolor = lockColor;
  padlock.SetActive(false);
  gate._gateLockObject = lock;

  for (int type = 0; type < 5; ++type) AddTrack(root, gate, GridGateTrackDirectionType(type));

  GameObject& waiting = GameObject::Create("WaitingCount", &root);
  auto& count = waiting.Add<TextRenderer>();
  count.SetHeight(0.8f);
  count.SetBold(true);
  count.SetColor(Color::White());
  count.SetOutline(Ink, 0.14f);
  waiting.SetActive(false);
  gate._waitingCounter = count;
}

void BuildIceCounter(GameObject& root) {
  auto& text = root.Add<TextRenderer>();
  text.SetHeight(0.9f);
  text.SetBold(true);
  text.SetColor(Color::White());
  text.SetOutline(Ink, 0.12f);
}

}  // namespace

int GateTrackReach(GridGateTrackDirectionType type) {
  switch (type) {
    // A straight track stands straight out from the board, mostly into the little room a portrait screen has
    // above and below it: it shows the five cups a player needs and no more.
    case GridGateTrackDirectionType::Straight:
      return 5;
    case GridGateTrackDirectionType::Right:
    case GridGateTrackDirectionType::Left:
      return 9;
    case GridGateTrackDirectionType::Short_Right:
    case GridGateTrackDirectionType::Short_Left:
      return 6;
  }
  return 6;
}

int GateTrackSlots(GridGateTrackDirectionType type, size_t cups) {
  constexpr int Fewest = 4;
  return std::clamp(int(std::min(cups, size_t(64))), Fewest, GateTrackReach(type));
}

std::vector<Vec3> GateTrackPoints(GridGateTrackDirectionType type, size_t cups) {
  // The cup reaches the gate a little behind its mouth, so it stands in the chute. A bent track turns a quarter
  // circle just past the board's frame and runs along it as close as its cups clear the walls: on a side of the
  // board every unit it stands out costs the whole board width on a narrow screen.
  constexpr float End = -0.2f, Run = -2.0f;
  float length = float(GateTrackSlots(type, cups) - 1) * data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM;
  if (type == GridGateTrackDirectionType::Straight) return {{0, End - length, 0}, {0, End, 0}};
  float side = type == GridGateTrackDirectionType::Right || type == GridGateTrackDirectionType::Short_Right ? 1 : -1;
  auto bent = [&](float reach) {
    return std::vector<Vec3>{
        {side * reach, Run, 0}, {side * 1.1f, Run, 0}, {side * 0.32f, -1.68f, 0}, {0, -0.9f, 0}, {0, End, 0}};
  };
  // The run along the frame takes whatever length the bend leaves; the bend is the same for every length, so a
  // few corrections of the run's end land on the length.
  float reach = 1.1f + length;
  for (int step = 0; step < 4; ++step) {
    std::vector<Vec3> points = bent(reach);
    reach = std::max(1.3f, reach + length - Spline(points).Length());
  }
  return bent(reach);
}

std::shared_ptr<Texture> BuildEmblemAtlas(const platform::Assets& assets, std::span<const std::string> names) {
  constexpr int cell = 128;
  int width = cell * board::EmblemColumns, height = cell * board::EmblemRows;
  std::vector<uint8_t> pixels(size_t(width * height) * 4, 0);
  size_t count = std::min(names.size(), size_t(board::EmblemColumns * board::EmblemRows));
  std::vector<std::string> drawings;
  for (size_t i = 0; i < count; ++i) {
    auto svg = assets.Read("svg/emblem_" + names[i] + ".svg");
    if (!svg) return nullptr;
    drawings.push_back(std::move(svg).Value());
  }
  // A small margin keeps neighbouring cells from bleeding in under filtering.
  std::vector<std::optional<Bitmap>> bitmaps = engine::ParallelMap(count, [&](size_t i) -> std::optional<Bitmap> {
    const std::string& text = drawings[i];
    auto bitmap =
        RasteriseSvg({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, names[i], cell - 12, cell - 12);
    if (!bitmap) return std::nullopt;
    return std::move(bitmap).Value();
  });
  for (size_t i = 0; i < count; ++i) {
    const std::optional<Bitmap>& bitmap = bitmaps[i];
    if (!bitmap) return nullptr;
    const Bitmap& picture = *bitmap;
    int x0 = int(i) % board::EmblemColumns * cell + 6, y0 = int(i) / board::EmblemColumns * cell + 6;
    for (int y = 0; y < picture.height && y0 + y < height; ++y)
      for (int x = 0; x < picture.width && x0 + x < width; ++x) {
        size_t to = (size_t(y0 + y) * size_t(width) + size_t(x0 + x)) * 4;
        size_t from = (size_t(y) * size_t(picture.width) + size_t(x)) * 4;
        for (size_t c = 0; c < 4; ++c) pixels[to + c] = picture.rgba[from + c];
      }
  }
  return Texture::FromPixels(width, height, pixels, {.filter = TextureFilter::Mipmapped, .premultiply = false}).texture;
}

void SetEmblemAtlas(std::shared_ptr<Texture> atlas) { Art().emblem->texture = std::move(atlas); }

void RegisterGateTemplates(World& world) {
  world.RegisterTemplate(GridGateTemplateKey, BuildGridGate);
  world.RegisterTemplate(ColorItemTemplateKey, BuildColorItem);
  world.RegisterTemplate(GridGateIceCounterKey, BuildIceCounter);
}

}  // namespace content
