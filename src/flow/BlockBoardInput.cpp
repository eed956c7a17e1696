/*
 * Turns what the drag input and the boosters ask of the board into calls on the grid manager,
 * physics world, entities manager and camera. A physics test finds the boxes under a world point
 * and hands them out as wrappers; these later return as arguments and are cast down to the real
 * box, so only wrappers made by this board may be passed in. They are cached, so a box keeps the
 * same pointer until Clear. The hammer, bomb and rocket shows share one path: await the visuals,
 * stop if the token was cancelled, then land the shake and the haptic pulse.
 */
#include "flow/BlockBoardInput.h"

#include <algorithm>
#include <array>

#include "board/box/BlockDragger.h"
#include "board/box/BlockEntity.h"
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/mechanics/BoosterVisuals.h"
#include "core/CoreState.h"
#include "core/GameInitializer.h"
#include "data/config/ConfigDataManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/LevelScreens.h"
#include "platform/Device.h"

namespace flow {

using engine::IVec2;
using engine::Vec2;
using engine::Vec3;

namespace {

// A cup a booster took from a gate; it may go back to its pool before the booster is done with it.
class GateCup final : public BoosterCup {
 public:
  explicit GateCup(board::ColorItemEntity& cup) : _cup(cup) {}
  // The weak handle is read when the break runs, not when the cup was taken; a cup that has gone
  // by then makes this an empty task.
  engine::Task<> CupBreak(engine::CancellationToken token) override {
    if (board::ColorItemEntity* cup = _cup.Get()) co_await cup->CupBreak(token);
  }
  void Dispose() override {
    if (board::ColorItemEntity* cup = _cup.Get()) cup->Dispose();
  }

 private:
  engine::Weak<board::ColorItemEntity> _cup;
};

// Owns the wrappers of the cups it has handed out, so the raw BoosterCup pointers in a booster's
// list stay good until Clear destroys this target.
class GateTarget final : public BoosterGate {
 public:
  explicit GateTarget(board::GridGateEntity& gate) : gate(&gate) {}
  int CountColorOnGate(int colorId) const override { return gate->CountColorOnGate(colorId); }
  engine::Task<> FillTheBlock(BoosterBox& box, std::vector<BoosterCup*>& cups,
                              engine::CancellationToken token) override {
    std::vector<board::ColorItemEntity*> taken;
    // The gate reports the real cups it moved in `taken`; they are wrapped only once the whole
    // fill is over. The cast holds because the boosters get their boxes from BlockTargets.
    co_await gate->FillTheBlock(static_cast<BlockTarget&>(box).Box(), taken, token);
    for (board::ColorItemEntity* cup : taken) {
      _cups.push_back(std::make_unique<GateCup>(*cup));
      cups.push_back(_cups.back().get());
    }
  }
  // Starts the new layout and returns at once; the caller does not learn when the queue has
  // settled.
  void Rearrange(engine::CancellationToken token) override { engine::Spawn(gate->Rearrange(token), token); }

  // Public so that Gates() can find the target that already stands for a gate.
  board::GridGateEntity* gate;

 private:
  // Held through unique_ptr, so growing the vector moves the owners and not the cups that callers
  // point to.
  std::vector<std::unique_ptr<GateCup>> _cups;
};

}  // namespace

BlockBoardInput::BlockBoardInput(GridManager& manager, engine::PhysicsWorld& physics)
    : _manager(&manager),
      _physics(&physics),
      // Seeded from the runtime's source, so a run repeats.
      _random(engine::Runtime::Current().random().NextUInt()) {}

// Pieces, boxes, gates and booster cups handed out earlier all dangle after this, so no held piece
// or running booster may still use them.
void BlockBoardInput::Clear() {
  _pieces.Clear();
  _targets.Clear();
  _gateTargets.clear();
}

board::BoosterVisuals* BlockBoardInput::Visuals() const { return _manager->boosterVisuals.Get(); }

// Climbs from each collider hit to the nearest object above it that carries a box. Two colliders
// of box A and one of box B give {A, B}, in the order of the hits.
std::vector<board::BlockEntity*> BlockBoardInput::BlocksAt(Vec2 world) {
  // Room for 16 colliders, not 16 boxes: a box made of several colliders takes several places.
  std::array<engine::Collider2D*, 16> hits{};
  // The query takes a bit mask, so the layer number is shifted into one: layer 3 would become 8.
  int count = _physics->OverlapPoint(world, hits, 1u << board::BlockPhysicsLayer);
  std::vector<board::BlockEntity*> found;
  for (int i = 0; i < count; ++i)
    for (engine::GameObject* object = &hits[size_t(i)]->gameObject(); object; object = object->Parent())
      if (auto* box = object->Get<board::BlockEntity>()) {
        if (std::find(found.begin(), found.end(), box) == found.end()) found.push_back(box);
        // Ends the climb at the innermost box; without it an outer box holding this one would be
        // reported too.
        break;
      }
  return found;
}

std::vector<DragPiece*> BlockBoardInput::PiecesAt(Vec2 world) {
  std::vector<DragPiece*> pieces;
  for (board::BlockEntity* box : BlocksAt(world)) pieces.push_back(_pieces.PieceOf(*box));
  return pieces;
}

// A press where no box stands finds the locked ad tile group covering that cell, and offers its ad.
board::GridAdGroupEntity* BlockBoardInput::AdGroupAt(Vec2 world) {
  // Boxes are not looked for here: the caller has to rule them out before it offers the ad.
  board::GridEntity* grid = _manager->GridEntity();
  if (!grid) return nullptr;
  board::GridCoordinate cell = board::NearestGridCoordinate(*grid, {world.x, world.y, 0});
  for (board::GridAdGroupEntity* group : grid->GridAdGroupEntities())
    if (group && group->IsLocked() && std::ranges::find(group->Cells(), cell) != group->Cells().end()) return group;
  return nullptr;
}

// Where boxes overlap, the first one hit is taken; null when the point is on no box.
BoosterBox* BlockBoardInput::BoxAt(Vec2 world) {
  std::vector<board::BlockEntity*> boxes = BlocksAt(world);
  return boxes.empty() ? nullptr : _targets.TargetOf(*boxes.front());
}

bool BlockBoardInput::IsPointerOverUI() const {
  auto* input = engine::Runtime::Current().FindSystem<engine::Input>();
  return input && input->IsPointerOverUI();
}

std::vector<IVec2> BlockBoardInput::CellsUnder(DragPiece& piece) {
  // The manager gives a view of its cells; the copy stays as it was when the board changes
  // afterwards.
  std::span<const board::GridCoordinate> cells = _manager->GetBlockGridCoordinates(DraggerOf(piece));
  return {cells.begin(), cells.end()};
}

// One bad cell is enough to refuse the piece. The occupancy test is not told which piece asks, so
// cells the piece still holds itself count as taken until ClearCells frees them. Without a grid
// only the placeable test applies.
bool BlockBoardInput::CanFit(DragPiece& piece) {
  board::GridEntity* grid = _manager->GridEntity();
  for (IVec2 cell : CellsUnder(piece))
    if (!_manager->IsSlotPlacableInLikeEver(cell) || (grid && grid->OwnerModel().IsOccupied(cell))) return false;
  return true;
}

// The piece stands on `cells` whenever the drag input places it, so the board takes them where it stands.
void BlockBoardInput::PlaceCells(DragPiece& piece, const std::vector<IVec2>&) {
  _manager->OccupyBlockOnGrid(DraggerOf(piece));
}

void BlockBoardInput::ClearCells(DragPiece& piece) { _manager->ClearBlockFromGrid(DraggerOf(piece)); }

Vec3 BlockBoardInput::SnapPosition(DragPiece& piece) { return _manager->GetBlockCenterWorldPosition(DraggerOf(piece)); }

// The colour-path barriers of the held piece's colours open while it is held.
void BlockBoardInput::OnPicked(DragPiece& piece) {
  if (board::GridEntity* grid = _manager->GridEntity()) grid->UpdateGridSlotsOnBlockDraggerPicked(DraggerOf(piece));
}

// The counterpart of OnPicked. It names no piece, so it is up to the grid to know which barriers
// to close.
void BlockBoardInput::OnDropped() {
  if (board::GridEntity* grid = _manager->GridEntity()) grid->UpdateGridSlotsOnBlockDraggerDropped();
}

void BlockBoardInput::OpenUnlockSpaceModal(board::GridAdGroupEntity& group) {
  if (!GameDirector::Exists()) return;
  if (LevelNavigation* navigation = GameDirector::Instance()._navigation.Get()) navigation->OpenUnlockSpaceModal(group);
}

// Frozen time counts as playing time: with 0 seconds left and 3 seconds of freeze the player can
// still act. Without a director there is no clock, and acting is allowed.
bool BlockBoardInput::CanAct() const {
  if (!GameDirector::Exists()) return true;
  return GameDirector::Instance().GetPlayDurationLeft() > 0 || GameDirector::Flags().FreezingTimeLeft > 0;
}

std::vector<BoosterBox*> BlockBoardInput::Boxes() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? _targets.TargetsOf(entities->BlockEntities()) : std::vector<BoosterBox*>{};
}

// Walks the grid's entries anew at each call, so the list follows the grid's order and skips
// entries whose object is gone or carries no gate. Only the wrappers are reused.
std::vector<BoosterGate*> BlockBoardInput::Gates() {
  std::vector<BoosterGate*> gates;
  board::GridEntity* grid = _manager->GridEntity();
  if (!grid) return gates;
  for (const auto& entry : grid->GridGateEntities()) {
    engine::GameObject* object = entry.object.Get();
    auto* gate = object ? object->Get<board::GridGateEntity>() : nullptr;
    if (!gate) continue;
    auto known = std::find_if(_gateTargets.begin(), _gateTargets.end(),
                              [gate](const auto& target) { return static_cast<GateTarget&>(*target).gate == gate; });
    if (known == _gateTargets.end()) {
      _gateTargets.push_back(std::make_unique<GateTarget>(*gate));
      // The push may have moved the vector's storage, which makes the old iterator invalid; it is
      // set again to the element just added.
      known = _gateTargets.end() - 1;
    }
    gates.push_back(known->get());
  }
  return gates;
}

void BlockBoardInput::SetUpGridHandlingType(GridHandlingType type) {
  ResetSelectedBlockEntity();
  _manager->SetGridHandlingTypeOnly(type);
}

// Does nothing until `drag` is set.
void BlockBoardInput::ResetSelectedBlockEntity() {
  if (drag) drag->ResetSelectedBlockEntity();
}

namespace {

// Chooses the camera shake; the rocket shares Bomber with the bomb.
enum class Shake { Hammer, Bomber };

// What every booster hit does besides its show: the camera shakes and the device gives a heavy pulse.
void LandHit(Shake shake) {
  if (CameraManager* cameras = GameDirector::GetCameraManager())
    shake == Shake::Hammer ? cameras->OnHammerShake() : cameras->OnBomberShake();
  // The haptics setting silences only the pulse; the shake above has already been asked for.
  if (!core::Of<core::Haptics>().enabled) return;
  if (platform::Device* device = core::State().device()) device->Haptic(platform::HapticKind::Heavy);
}

// The world point `depth` units in front of the level camera under the screen point at (x, y) parts of the
// screen from its bottom left (y below 0 lies under the screen); the origin without a camera.
Vec3 ScreenPoint(float x, float y, float depth) {
  CameraManager* cameras = GameDirector::GetCameraManager();
  engine::Camera* camera = cameras ? cameras->camera() : nullptr;
  auto* ui = engine::Runtime::Current().FindSystem<engine::UiSystem>();
  if (!camera || !ui) return Vec3(0);
  Vec2 screen = ui->ScreenSize();
  // Flips y, as the camera counts pixels from the top. On a 1000 by 2000 screen (0.5, -0.2)
  // becomes (500, 2400), 400 pixels below the bottom edge, and (0.5, 0.1) becomes (500, 1800).
  return camera->ScreenToWorld(Vec2(screen.x * x, screen.y * (1 - y)), depth, int(screen.x), int(screen.y));
}

// The hammer's particles take the colour of what it breaks: the ice, nothing for a ticking bomb, else the box's
// colour (none for a box of two colours).
engine::Color HammerTint(BoosterBox& target) {
  constexpr engine::Color None{0, 0, 0, 0};
  board::BlockEntity& box = static_cast<BlockTarget&>(target).Box();
  // Exists is asked first, so that Instance is not reached without a manager; before the data is
  // loaded there is no tint.
  bool loaded = data::ConfigDataManager::Exists() && data::ConfigDataManager::Instance().IsDataLoaded();
  if (!loaded) return None;
  const auto& config = data::ConfigDataManager::Instance();
  // Ice comes before the bomb test, so an iced box with a ticking bomb still gives the ice colour.
  if (box.StillHasIceCovered()) return config.GetBlockIceColor();
  if (box.IsTriggeringBomb()) return None;
  int id = box.CurrentMatchedGateId();
  if (id < 0) return None;
  return config.GetBlockEntityColorItemData(data::EntityColorType(id)).mainColor;
}

}  // namespace

engine::Task<> BlockBoardInput::PlayHammerSwing(BoosterBox& box, Vec3 position, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = Visuals();
  // The tint is worked out before the swing starts, so it shows the box as it was before the hit.
  if (visuals) co_await visuals->PlayHammerSwing(position, HammerTint(box), token);
  // A cancelled show lands no hit, so nothing shakes or buzzes once the level's token has ended.
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Hammer);
}

engine::Task<> BlockBoardInput::PlayBombDrop(Vec3 target, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = Visuals();
  if (visuals) co_await visuals->PlayBombDrop(ScreenPoint(0.5f, -0.2f, 10), target, token);
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Bomber);
}

engine::Task<> BlockBoardInput::PlayRocketFlight(Vec3 target, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = Visuals();
  if (visuals) {
    // Drawn from the runtime's source and not from _random, so the show does not shift the
    // sequence the boosters choose boxes with.
    float degrees = engine::Runtime::Current().random().Range(-45.0f, 45.0f);
    // Turns the -z direction about the y axis: 0 degrees leaves (0, 0, -1), 45 degrees gives about
    // (-0.71, 0, -0.71). The y part stays 0.
    Vec3 arc = glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)) * Vec3(0, 0, -1);
    co_await visuals->PlayRocketFlight(ScreenPoint(0.5f, 0.1f, 10), target, arc, token);
  }
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Bomber);
}

void BlockBoardInput::FadeBackground(bool armed) {
  if (CameraManager* cameras = GameDirector::GetCameraManager())
    cameras->FadeBackground(armed ? _manager->_backgroundImageRunFadeValue : 1.0f,
                            _manager->_backgroundImageRunFadeAnimationDuration);
}

void BlockBoardInput::PlayBoxBreak(Vec3 position) {
  if (board::BoosterVisuals* visuals = Visuals()) visuals->PlayBoxBreak(position);
}

// Call it once a frame, as each call moves the edge on. For a pointer that is up, down, down, up,
// `pressed` is true in the second frame, `held` in the second and third, `released` in the fourth.
PointerFrame PointerTracker::Next(const engine::Input& input, const std::function<Vec2(Vec2)>& toWorld) {
  bool down = input.IsPointerDown(0);
  PointerFrame frame{.pressed = down && !_wasDown,
                     .held = down,
                     .released = !down && _wasDown,
                     .world = toWorld(input.PointerPosition(0))};
  // Stored only after the frame is built; set earlier, neither edge would ever show.
  _wasDown = down;
  return frame;
}

}  // namespace flow
