/*
 * Registers and builds a small playable scene: a board with resting trays, one tray the player can
 * drag, a HUD, toasts and a modal dialog. BuildSamples sets up the camera first, then the outline
 * camera, sky, board and canvas, since the later parts take their settings or pointer mapping from
 * it. Pointer events reach SampleDragger, which steers a physics body against the wall cells and
 * moves the held tray to the layer the outline camera draws. HUD and dialog buttons meet in the
 * container named "Modals", where one pushes the dialog and the others pop it.
 */
#include "content/samples/SamplesScene.h"
#include "flow/CameraManager.h"

#include "content/MeshPieces.h"
#include "content/screens/Toasts.h"

#include <array>

#include "content/kit/Kit.h"
#include "core/ui/Toast.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/Window.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace content {

using namespace engine;

namespace {

constexpr float SceneCell = 2;  // world units per board cell
// Keep both counts equal, because BuildBoard takes the floor, the frame and the wall ring from
// SceneColumns alone. Keep them even as well: the snapping in SampleDragger expects cell centres
// at odd coordinates (-7, -5 ... 7), and an odd count would shift them to even ones.
constexpr int SceneColumns = 8, SceneRows = 8;
constexpr float SceneCameraTilt = 18;
// Shared by SampleDragger, which moves the tray here while it is held, and OutlineMask, whose
// camera draws this layer and no other.
constexpr int HeldLayer = 8;

// Lives as a local in BuildBoard, so the pieces receive shared pointers that can outlast it.
struct Art {
  std::shared_ptr<Material> plastic = std::make_shared<Material>();
  std::shared_ptr<Material> white = std::make_shared<Material>();
  std::shared_ptr<Mesh> well = WellMesh(0.66f);
  std::shared_ptr<Mesh> cup = TumblerMesh(0.5f, 0.64f, 1.5f);
  std::shared_ptr<Mesh> straw = TumblerMesh(0.08f, 0.08f, 1.4f, 12);
  std::shared_ptr<Mesh> lid = LidMesh(0.7f, 0.22f);
};

// Fills an RGBA image by calling colorAt(x, y) for each texel, row by row. Channels must lie
// within 0 to 1, because they are multiplied by 255 and truncated to a byte.
std::shared_ptr<Texture> Pixels(int width, int height, auto colorAt, TextureFilter filter) {
  std::vector<uint8_t> pixels(size_t(width * height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Color c = colorAt(x, y);
      uint8_t* p = &pixels[size_t(y * width + x) * 4];
      p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = uint8_t(c.a * 255);
    }
  return Texture::FromPixels(width, height, pixels, {.filter = filter}).texture;
}

MeshRenderer& PlaceSample(GameObject* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                          Vec3 position, Color color = Color::White(), bool shadow = true) {
  return PlaceMesh(parent, std::move(mesh), std::move(material), position, color, shadow, "Piece");
}

// Measured from the board's centre, which is the world origin: cell (0, 0) gives (1 - 8, 1 - 8) =
// (-7, -7) and cell (7, 7) gives (7, 7).
Vec2 SceneCellCentre(IVec2 cell) {
  return (Vec2(cell) + 0.5f) * SceneCell - Vec2(SceneColumns, SceneRows) * (SceneCell * 0.5f);
}

// A tray over its cells (relative to the first), with a well per cell and tumblers in the first `cups` wells.
GameObject& SampleTray(const Art& art, std::span<const IVec2> cells, Color color, int cups) {
  // The cells must not be empty, since the first one seeds the bounds. The tray is left at its
  // creation position, for the caller to place.
  GameObject& tray = GameObject::Create("Tray");
  IVec2 low = cells[0], high = cells[0];
  for (IVec2 c : cells) low = glm::min(low, c), high = glm::max(high, c);
  // The middle of the bounding box, counted from the centre of cell (0, 0). For the L shape, low
  // (0, 0) and high (1, 2) give (1, 2), so its first cell sits at (-1, -2) from the tray's origin.
  // Callers that place a tray must work out the same point.
  Vec2 pivot = (Vec2(low + high) * 0.5f) * SceneCell;
  // One rounded tray per cell, merged by overlapping along shared edges, reads as one piece from above.
  for (size_t i = 0; i < cells.size(); ++i) {
    Vec2 at = Vec2(cells[i]) * SceneCell - pivot;
    PlaceSample(&tray, TrayMesh({SceneCell - 0.16f, SceneCell - 0.16f, 0.9f}, 0.55f, 0.3f, 0.5f), art.plastic, {at, 0},
                color);
    PlaceSample(&tray, art.well, art.plastic, {at, -0.4f}, Color::Lerp(color, Color::White(), 0.25f), false);
    // Which wells are filled depends on the order of the cells; the tray and well pieces above are
    // placed for every cell.
    if (int(i) >= cups) continue;
    PlaceSample(&tray, art.cup, art.plastic, {at, -0.42f}, Color::Lerp(color, Color::White(), 0.08f));
    // Negative z points up from the board: the cup starts at -0.42 and is 1.5 high, so its lid
    // goes at -1.92.
    PlaceSample(&tray, art.lid, art.plastic, {at, -1.92f}, Color::Lerp(color, Color::White(), 0.5f), false);
    MeshRenderer& straw =
        PlaceSample(&tray, art.straw, art.white, {at + Vec2(0.18f, 0.12f), -2.02f}, Color::White(), false);
    straw.transform().SetLocalRotation(EulerDegrees(-28, 14, 0));
  }
  return tray;
}

// Drags the tray under the pointer with the physics body: lifted and outlined while held.
class SampleDragger final : public Component {
 public:
  // firstCell: where the tray's first cell lies from its pivot; that cell is what settles on a cell.
  SampleDragger(Camera& camera, Rigidbody2D& body, Vec2 firstCell)
      : _camera(camera), _body(body), _firstCell(firstCell) {}

 protected:
  // The callback captures this, so the subscription is kept in a member and shares the component's
  // lifetime.
  void OnCreate() override {
    Input& input = Runtime::Current().Get<Input>();
    _pointer = input.pointer.Subscribe([this](const PointerInput& e) { OnPointer(e); });
  }
  // Pointer events merely record the target. Moving the body here repeats the request each frame,
  // so a tray held back by a wall keeps pressing towards a pointer that has stopped.
  void Update() override {
    if (!_held) return;
    _body->MovePosition(_target + _grabOffset);
  }

 private:
  void OnPointer(const PointerInput& e) {
    if (!_body) return;
    RenderSystem& render = Runtime::Current().Get<RenderSystem>();
    Vec2 world = Vec2(_camera->ScreenToPlane(e.position, 0, render.ScreenWidth(), render.ScreenHeight()));
    if (e.phase == PointerPhase::Down) {
      // A press on a widget belongs to the UI and must not pick up the tray behind it.
      if (Runtime::Current().Get<UiSystem>().IsPointerOverUI(e.position)) return;
      Vec2 at = Vec2(_body->transform().Position());
      // The grab area is a circle of 3.2 units around the tray's origin, not the outline of its
      // cells.
      if (glm::length(world - at) > SceneCell * 1.6f) return;
      _held = true;
      // Remembers where the tray was gripped, so that it does not jump to centre itself under the
      // pointer.
      _grabOffset = at - world;
      _target = world;
      // Dynamic while held, so that the walls can stop it; the release turns it back to Kinematic,
      // as BuildBoard set it up.
      _body->SetType(BodyType2D::Dynamic);
      Lift(true);
    } else if (_held && e.phase == PointerPhase::Move) {
      _target = world;
    } else if (_held && (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel)) {
      _held = false;
      // The drag velocity is cleared first, so that it does not carry on into the settling tween.
      _body->StopMoving();
      _body->SetType(BodyType2D::Kinematic);
      // Settle on the nearest cell.
      Vec2 first = Vec2(_body->transform().Position()) + _firstCell;
      // Rounds the first cell to a cell centre, then goes back to the tray's origin. With
      // _firstCell (-1, -2), a release at (0.7, -1.2) puts the first cell at (-0.3, -3.2), which
      // rounds to (-1, -3) and sends the origin to (0, -1).
      Vec2 snapped =
          glm::round((first - Vec2(SceneCell * 0.5f)) / SceneCell) * SceneCell + Vec2(SceneCell * 0.5f) - _firstCell;
      Vec3 p = _body->transform().Position();
      TweenMove(_body->transform(), {snapped, p.z}, 0.12f);
      Lift(false);
    }
  }
  // Calls must come in pairs, since each shifts the children by a relative 0.8 that the opposite
  // call takes back. The children are raised instead of the tray itself, so the body's own z stays
  // unchanged for the settling tween.
  void Lift(bool up) {
    GameObject& tray = _body->gameObject();
    tray.SetLayer(up ? HeldLayer : 0, true);
    for (GameObject* child : tray.Children()) {
      Vec3 p = child->transform().LocalPosition();
      child->transform().SetLocalPosition({p.x, p.y, p.z + (up ? -0.8f : 0.8f)});
    }
    TweenRotate(tray.transform(), up ? Vec3(-6, 4, 0) : Vec3(0), 0.12f);
  }

  Weak<Camera> _camera;
  Weak<Rigidbody2D> _body;
  Subscription _pointer;
  Vec2 _firstCell;
  Vec2 _target{0}, _grabOffset{0};
  bool _held = false;
};

// Both buttons close the dialog. BuildDialogTemplate fills the two fields, and Start subscribes to
// whichever of them is set.
class SampleDialog final : public Window {
 public:
  Weak<Button> close, refill;

 protected:
  void Start() override {
    Subscribe(close);
    Subscribe(refill);
  }

 private:
  void Subscribe(Weak<Button>& button) {
    if (!button) return;
    _clicks += button->onClick.Subscribe([this] {
      // Pops only while this window is on top, so a click cannot close another window that lies
      // above it.
      if (WindowContainer* modals = FindContainer("Modals"); modals && modals->Top() == this) Spawn(modals->Pop());
    });
  }
  SubscriptionBag _clicks;
};

void BuildDialogTemplate(GameObject& root) {
  root.GetOrAdd<RectTransform>().Stretch();
  // Added before the widgets, because the close and pay buttons write themselves into its fields
  // through the addresses passed below.
  auto& dialog = root.Add<SampleDialog>();
  root.Add<CanvasGroup>();
  kit::Dialog(root, {.title = "More Lives", .close = &dialog.close},
              {kit::Inset({740, 260}, {kit::Picture({.sprite = "heart", .size = {210, 210}})}),
               kit::Label({.text = "Next life in 12:34"}),
               kit::RewardRow({{.icon = "heart", .amount = "x5"},
                               {.icon = "infinity", .amount = "30m"},
                               {.icon = "freezer", .amount = "x1"}}),
               kit::Button({.style = kit::ButtonStyle::Pay, .label = "900", .icon = "coin", .out = &dialog.refill})});
}

// A row of widgets pinned to a place on the canvas.
GameObject& Strip(GameObject& canvas, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& strip = kit::Node(canvas, std::move(name), size);
  strip.GetOrAdd<RectTransform>().Place(anchor, position, size);
  auto& group = strip.Add<HorizontalLayoutGroup>();
  group.spacing = 24;
  group.childAlignment = {0.5f, 0.5f};
  // The children keep their own sizes and are centred as a group, instead of being stretched to
  // fill the strip.
  group.expandChildWidth = group.expandChildHeight = false;
  return strip;
}

// Keeps the HUD's handlers for as long as the HUD stands.
class SampleHud final : public Component {
 public:
  SubscriptionBag handlers;
};

void BuildSampleHud(GameObject& canvas) {
  GameObject& hud = Strip(canvas, "Hud", {0.5f, 1}, {0, -40}, {1000, 120});
  kit::CounterPill(hud, {.icon = "heart", .value = "5", .width = 280});
  kit::CounterPill(hud, {.icon = "coin", .value = "1,250", .width = 360});
  // Filled through .out while the button is built, so it can be used only after the kit call.
  Weak<Button> gear;
  kit::IconButton(hud, {.icon = "gear", .size = 110, .out = &gear});

  GameObject& bottom = Strip(canvas, "Actions", {0.5f, 0}, {0, 60}, {1000, 170});
  Weak<Button> open;
  kit::Button(bottom, {.style = kit::ButtonStyle::Go, .label = "Dialog", .out = &open});
  // The bag sits on a canvas component because the subscriptions must outlive this function.
  auto& handlers = canvas.Add<SampleHud>().handlers;
  handlers += gear->onClick.Subscribe([] { core::ToastManager::Instance().Show("Settings come with the menu"); });
  handlers += open->onClick.Subscribe([] {
    // Opens the dialog only when the container is empty, so repeated presses do not stack copies.
    if (WindowContainer* modals = FindContainer("Modals"); modals && modals->Count() == 0) {
      LogInfo("The sample dialog opens");
      Spawn(modals->Push({.key = SampleDialogKey, .backdropAlpha = 0}));
    }
  });
}

void BuildBoard(Camera& camera) {
  static_cast<void>(camera);
  Art art;
  auto floor = std::make_shared<Material>();
  // One texel per cell; nearest filtering keeps the squares hard-edged when stretched to 2 units
  // each.
  floor->texture = Pixels(
      SceneColumns, SceneRows, [](int x, int y) { return ((x + y) & 1) ? Color::Hex(0x44527E) : Color::Hex(0x3D4A73); },
      TextureFilter::Nearest);
  floor->rim = 0;
  floor->gloss = 0.05f;
  auto frame = std::make_shared<Material>();
  frame->color = Color::Hex(0xFFF1D6);
  float side = SceneColumns * SceneCell;
  MeshRenderer& ground =
      PlaceSample(nullptr, RoundedBoxMesh({side + 0.4f, side + 0.4f, 0.4f}, 0.6f, 0.15f), floor, {0, 0, 0.4f});
  // The floor is 0.2 units wider than the cells on each side. A scale of 16.4 / 16 = 1.025 and an
  // offset of -0.0125 make the chequer start at the first cell's edge rather than at the slab's.
  ground.SetTextureTransform({(side + 0.4f) / side, (side + 0.4f) / side, -0.2f / side, -0.2f / side});
  PlaceSample(nullptr, TrayMesh({side + 1.8f, side + 1.8f, 1.0f}, 1.3f, 0.7f, 0.95f), frame, {0, 0, 0.4f},
              Color::White(), false);

  // The frame and a few resting trays are walls for the dragged one.
  std::vector<IVec2> walls;
  // Running from -1 to 8 on all four sides closes the ring with its corners; each corner is listed
  // twice, so 40 entries cover 36 cells.
  for (int i = -1; i <= SceneColumns; ++i)
    walls.insert(walls.end(), {{i, -1}, {i, SceneRows}, {-1, i}, {SceneColumns, i}});

  struct Resting {
    std::vector<IVec2> cells;
    uint32_t color;
    int cups;
  };
  // Cells are board cells and must not overlap one another or the start of the dragged tray. The
  // tray without cups gets the counter.
  const Resting resting[] = {{{{0, 2}, {0, 3}, {0, 4}}, 0xF2504B, 2}, {{{2, 5}, {3, 5}, {2, 6}, {3, 6}}, 0x4CC93F, 3},
                             {{{4, 7}, {5, 7}, {6, 7}}, 0x4C8DFF, 1}, {{{5, 1}, {6, 1}}, 0xFFB020, 2},
                             {{{1, 0}, {2, 0}, {3, 0}}, 0x9B5CFF, 2}, {{{7, 3}, {7, 4}}, 0x2EC4C4, 0}};
  for (const Resting& r : resting) {
    GameObject& tray = SampleTray(art, r.cells, Color::Hex(r.color), r.cups);
    IVec2 low = r.cells[0], high = r.cells[0];
    for (IVec2 c : r.cells) low = glm::min(low, c), high = glm::max(high, c);
    // The middle between the two corner cells matches the pivot SampleTray subtracts, so each
    // piece lands on its own cell. Cells (0, 2) to (0, 4) have centres (-7, -3) and (-7, 1), which
    // puts the tray at (-7, -1).
    tray.transform().SetPosition({(SceneCellCentre(low) + SceneCellCentre(high)) * 0.5f, 0});
    walls.insert(walls.end(), r.cells.begin(), r.cells.end());
    if (r.cups == 0) {
      // A counter on the empty tray, as frosted ice would show its count.
      GameObject& label = GameObject::Create("Counter", &tray);
      label.transform().SetLocalPosition({0, 0, -1.2f});
      // Tilted by the camera's angle, so that the number faces the viewer.
      label.transform().SetLocalRotation(EulerDegrees(-SceneCameraTilt, 0, 0));
      auto& counter = label.Add<TextRenderer>();
      counter.SetText("12");
      counter.SetHeight(1.4f);
      counter.SetOutline(Color::Hex(0x3A2E5C), 0.12f);
      counter.SetSortingOrder(10);
    }
  }
  GameObject& wallObject = GameObject::Create("Walls");
  // The object stands at the board's lower-left corner, (-8, -8), so board cell indices can be
  // passed on as they are.
  wallObject.transform().SetPosition({-SceneColumns * SceneCell * 0.5f, -SceneRows * SceneCell * 0.5f, 0});
  wallObject.Add<CellCollider2D>().SetCells(walls);

  // The L-shaped tray the player can drag.
  const std::array<IVec2, 4> shape = {IVec2{0, 0}, {0, 1}, {0, 2}, {1, 0}};
  GameObject& held = SampleTray(art, shape, Color::Hex(0xFF6FA8), 3);
  // Repeats by hand the pivot SampleTray finds for this shape, here (1, 2), so it has to change
  // with the shape. The tray starts at (-1, -3) + (1, 2) = (0, -1), with its first cell on cell
  // (3, 2).
  Vec2 pivot = (Vec2(0, 0) + Vec2(1, 2)) * 0.5f * SceneCell;
  held.transform().SetPosition({SceneCellCentre({3, 2}) + pivot, 0});
  auto& body = held.Add<Rigidbody2D>();
  body.SetType(BodyType2D::Kinematic);
  // A turned tray would no longer line up with the cells; bullet mode keeps a quick drag from
  // skipping through a wall.
  body.SetFixedRotation(true);
  body.SetBullet(true);
  for (IVec2 c : shape) {
    GameObject& cell = GameObject::Create("Cell", &held);
    cell.transform().SetLocalPosition({Vec2(c) * SceneCell - pivot, 0});
    auto& collider = cell.Add<BoxCollider2D>();
    // At 1.94 units a box leaves 0.03 free on each side of a one-cell gap; the chamfer and zero
    // friction help it slip in without catching on corners.
    collider.SetSize(Vec2(SceneCell - 0.06f));
    collider.SetChamfer(0.3f);
    collider.SetMaterial({.friction = 0});
  }
  GameObject::Create("Dragger").Add<SampleDragger>(camera, body, -pivot);

  auto& bubbles = GameObject::Create("Bubbles").Add<ParticleSystem>();
  // Starts 2 units below the board's lower edge, so the bubbles drift up across it.
  bubbles.transform().SetPosition({0, -SceneRows * SceneCell * 0.5f - 2, -1});
  bubbles.settings.rate = 3;
  bubbles.settings.speed = {1.5f, 3};
  bubbles.settings.size = {0.4f, 1.0f};
  bubbles.settings.lifetime = {3, 5};
  bubbles.settings.colorA = Color::Hex(0xFFFFFF).WithAlpha(0.8f);
  bubbles.settings.colorB = Color::Hex(0xC9F0FF).WithAlpha(0.6f);
  bubbles.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
  bubbles.settings.direction = {0, 1, -0.2f};
  bubbles.settings.spread = 25;
}

// Owns the picture into which the outline camera draws the held tray's silhouette.
class OutlineMask final : public Component {
 public:
  explicit OutlineMask(Camera& main) : _main(main) {}

 protected:
  void OnCreate() override {
    RenderSystem& render = Runtime::Current().Get<RenderSystem>();
    // Sized to the screen once, when the component is created.
    _mask = std::make_unique<RenderTarget>(render.ScreenWidth(), render.ScreenHeight());
    auto& camera = gameObject().Add<Camera>();
    // Copied from the main camera at creation, so that camera must have its size and clip planes
    // before this component is added.
    camera.SetOrthographicSize(_main->OrthographicSize());
    camera.SetClipPlanes(_main->Near(), _main->Far());
    camera.SetDepth(-1);
    camera.SetTarget(_mask.get());
    camera.SetDrawSilhouettes(true);
    camera.SetBackgroundColor(Color::Clear());
    camera.SetCullingMask(1u << HeldLayer);
    render.SetOutline({.mask = _mask.get(), .color = Color::White(), .thickness = 2});
  }
  void OnDestroy() override {
    // The render system holds a plain pointer to the mask, so the outline is cleared before the
    // mask is freed. The system is looked up with a null check, as it may already be gone.
    if (RenderSystem* render = Runtime::Current().FindSystem<RenderSystem>()) render->SetOutline({});
  }

 private:
  Weak<Camera> _main;
  std::unique_ptr<RenderTarget> _mask;
};

void BuildSamples(Scene&) {
  auto& cameraObject = GameObject::Create("MainCamera");
  auto& camera = cameraObject.Add<Camera>();
  flow::PoseBoardCamera(camera, SceneCameraTilt, 40);
  camera.SetOrthographicSize(19);
  camera.SetBackgroundColor(Color::Hex(0x8FD3F8));
  // The outline camera rides on the main one, so that it always sees the same.
  GameObject::Create("OutlineCamera", &cameraObject).Add<OutlineMask>(camera);

  auto& sky = GameObject::Create("Sky").Add<SpriteRenderer>();
  // A gradient one texel wide; dividing by 63 makes the last of the 64 rows reach the second
  // colour exactly.
  sky.SetTexture(Pixels(
      1, 64, [](int, int y) { return Color::Lerp(Color::Hex(0x5AB8F5), Color::Hex(0xC9F0FF), float(y) / 63); },
      TextureFilter::Linear));
  sky.SetSize({80, 110});
  sky.SetSortingOrder(-100);
  sky.transform().SetPosition({0, 0, 20});
  BuildBoard(camera);

  GameObject& canvas = GameObject::Create("Canvas");
  canvas.Add<Canvas>();
  BuildSampleHud(canvas);
  GameObject& toasts = GameObject::Create("Toasts", &canvas);
  toasts.GetOrAdd<RectTransform>().Place({0.5f, 0}, {0, 290}, {1000, 160});
  // The gear button's handler shows its message through this manager.
  toasts.Add<core::ToastManager>().textPosition = toasts;
  GameObject& modals = GameObject::Create("Modals", &canvas);
  // FindContainer looks for this name from both the HUD and the dialog, so it must change in all
  // three places together.
  modals.GetOrAdd<RectTransform>().Stretch();
  modals.Add<WindowContainer>(ContainerKind::Modal);
}

}  // namespace

// Only registers builders: the scene and dialog are made when their keys are asked for. The
// dialog's key must be the one the HUD pushes.
void RegisterSamples(World& world) {
  world.RegisterScene(SamplesSceneKey, BuildSamples);
  world.RegisterTemplate(SampleDialogKey, BuildDialogTemplate);
  RegisterToasts(world);
}

}  // namespace content
