#include "flow/BlockBoardInput.h"

#include <array>

#include "board/box/BlockBoard.h"
#include "board/box/BlockDragger.h"
#include "board/box/BlockEntity.h"
#include "board/mechanics/BoosterVisuals.h"
#include "core/CoreState.h"
#include "core/GameInitializer.h"
#include "data/config/ConfigDataManager.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "platform/Device.h"

namespace flow {

using engine::IVec2;
using engine::Vec2;
using engine::Vec3;

BlockBoardInput::BlockBoardInput(board::BlockBoard& board, engine::PhysicsWorld& physics, BlockBoardHooks hooks)
    : _board(&board),
      _physics(&physics),
      _hooks(std::move(hooks)),
      // Seeded from the runtime's source, so a run repeats.
      _random(engine::Runtime::Current().random().NextUInt()) {}

void BlockBoardInput::Clear() {
  _pieces.Clear();
  _targets.Clear();
}

std::vector<board::BlockEntity*> BlockBoardInput::BlocksAt(Vec2 world) {
  std::array<engine::Collider2D*, 16> hits{};
  int count = _physics->OverlapPoint(world, hits, 1u << board::BlockPhysicsLayer);
  std::vector<board::BlockEntity*> found;
  for (int i = 0; i < count; ++i)
    for (engine::GameObject* object = &hits[size_t(i)]->gameObject(); object; object = object->Parent())
      if (auto* box = object->Get<board::BlockEntity>()) {
        if (std::find(found.begin(), found.end(), box) == found.end()) found.push_back(box);
        break;
      }
  return found;
}

std::vector<DragPiece*> BlockBoardInput::PiecesAt(Vec2 world) {
  std::vector<DragPiece*> pieces;
  for (board::BlockEntity* box : BlocksAt(world)) pieces.push_back(_pieces.PieceOf(*box));
  return pieces;
}

board::GridAdGroupEntity* BlockBoardInput::AdGroupAt(Vec2 world) {
  return _hooks.adGroupAt ? _hooks.adGroupAt(world) : nullptr;
}

BoosterBox* BlockBoardInput::BoxAt(Vec2 world) {
  std::vector<board::BlockEntity*> boxes = BlocksAt(world);
  return boxes.empty() ? nullptr : _targets.TargetOf(*boxes.front());
}

bool BlockBoardInput::IsPointerOverUI() const { return _hooks.isPointerOverUI && _hooks.isPointerOverUI(); }

std::vector<IVec2> BlockBoardInput::CellsUnder(DragPiece& piece) {
  std::span<const board::GridCoordinate> cells = _board->GetBlockGridCoordinates(DraggerOf(piece));
  return {cells.begin(), cells.end()};
}

bool BlockBoardInput::CanFit(DragPiece& piece) {
  for (IVec2 cell : CellsUnder(piece))
    if (!_board->IsSlotPlacableInLikeEver(cell) || (_hooks.isTaken && _hooks.isTaken(cell))) return false;
  return true;
}

// The piece stands on `cells` whenever the drag input places it, so the board takes them where it stands.
void BlockBoardInput::PlaceCells(DragPiece& piece, const std::vector<IVec2>&) {
  _board->OccupyBlockOnGrid(DraggerOf(piece));
}

void BlockBoardInput::ClearCells(DragPiece& piece) { _board->ClearBlockFromGrid(DraggerOf(piece)); }

Vec3 BlockBoardInput::SnapPosition(DragPiece& piece) { return _board->GetBlockCenterWorldPosition(DraggerOf(piece)); }

void BlockBoardInput::OnPicked(DragPiece& piece) {
  if (_hooks.onPicked) _hooks.onPicked(DraggerOf(piece));
}

void BlockBoardInput::OnDropped() {
  if (_hooks.onDropped) _hooks.onDropped();
}

void BlockBoardInput::OpenUnlockSpaceModal(board::GridAdGroupEntity& group) {
  if (_hooks.openUnlockSpaceModal) _hooks.openUnlockSpaceModal(group);
}

bool BlockBoardInput::CanAct() const {
  if (_hooks.canAct) return _hooks.canAct();
  if (!GameDirector::Exists()) return true;
  return GameDirector::Instance().GetPlayDurationLeft() > 0 || GameDirector::Flags().FreezingTimeLeft > 0;
}

std::vector<BoosterBox*> BlockBoardInput::Boxes() {
  return _hooks.boxes ? _targets.TargetsOf(_hooks.boxes()) : std::vector<BoosterBox*>{};
}

std::vector<BoosterGate*> BlockBoardInput::Gates() {
  return _hooks.gates ? _hooks.gates() : std::vector<BoosterGate*>{};
}

void BlockBoardInput::SetUpGridHandlingType(GridHandlingType type) {
  ResetSelectedBlockEntity();
  if (_hooks.setMode) _hooks.setMode(type);
}

void BlockBoardInput::ResetSelectedBlockEntity() {
  if (drag) drag->ResetSelectedBlockEntity();
}

namespace {

enum class Shake { Hammer, Bomber };

// What every booster hit does besides its show: the camera shakes and the device gives a heavy pulse.
void LandHit(Shake shake) {
  if (CameraManager* cameras = GameDirector::GetCameraManager())
    shake == Shake::Hammer ? cameras->OnHammerShake() : cameras->OnBomberShake();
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
  return camera->ScreenToWorld(Vec2(screen.x * x, screen.y * (1 - y)), depth, int(screen.x), int(screen.y));
}

// The hammer's particles take the colour of what it breaks: the ice, nothing for a ticking bomb, else the box's
// colour (none for a box of two colours).
engine::Color HammerTint(BoosterBox& target) {
  constexpr engine::Color None{0, 0, 0, 0};
  board::BlockEntity& box = static_cast<BlockTarget&>(target).Box();
  bool loaded = data::ConfigDataManager::Exists() && data::ConfigDataManager::Instance().IsDataLoaded();
  if (!loaded) return None;
  const auto& config = data::ConfigDataManager::Instance();
  if (box.StillHasIceCovered()) return config.GetBlockIceColor();
  if (box.IsTriggeringBomb()) return None;
  int id = box.CurrentMatchedGateId();
  if (id < 0) return None;
  return config.GetBlockEntityColorItemData(data::EntityColorType(id)).mainColor;
}

}  // namespace

engine::Task<> BlockBoardInput::PlayHammerSwing(BoosterBox& box, Vec3 position, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = _hooks.visuals ? _hooks.visuals() : nullptr;
  if (visuals) co_await visuals->PlayHammerSwing(position, HammerTint(box), token);
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Hammer);
}

engine::Task<> BlockBoardInput::PlayBombDrop(Vec3 target, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = _hooks.visuals ? _hooks.visuals() : nullptr;
  if (visuals) co_await visuals->PlayBombDrop(ScreenPoint(0.5f, -0.2f, 10), target, token);
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Bomber);
}

engine::Task<> BlockBoardInput::PlayRocketFlight(Vec3 target, engine::CancellationToken token) {
  board::BoosterVisuals* visuals = _hooks.visuals ? _hooks.visuals() : nullptr;
  if (visuals) {
    float degrees = engine::Runtime::Current().random().Range(-45.0f, 45.0f);
    Vec3 arc = glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)) * Vec3(0, 0, -1);
    co_await visuals->PlayRocketFlight(ScreenPoint(0.5f, 0.1f, 10), target, arc, token);
  }
  if (token.IsCancelled()) co_return;
  LandHit(Shake::Bomber);
}

void BlockBoardInput::PlayBoxBreak(Vec3 position) {
  if (board::BoosterVisuals* visuals = _hooks.visuals ? _hooks.visuals() : nullptr) visuals->PlayBoxBreak(position);
}

PointerFrame PointerTracker::Next(const engine::Input& input, const std::function<Vec2(Vec2)>& toWorld) {
  bool down = input.IsPointerDown(0);
  PointerFrame frame{.pressed = down && !_wasDown,
                     .held = down,
                     .released = !down && _wasDown,
                     .world = toWorld(input.PointerPosition(0))};
  _wasDown = down;
  return frame;
}

}  // namespace flow
