// The grid manager's booster handlers: each goes to the level's boosters on the board. The magnet operation, which
// no booster of the game starts, is played here directly on the live boxes.
#include <algorithm>
#include <memory>

#include "board/box/BlockEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridEntity.h"
#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicFeedback.h"
#include "core/CoreState.h"
#include "core/GameInitializer.h"
#include "engine/async/Scheduler.h"
#include "engine/render/Camera.h"
#include "flow/BoardClearing.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "platform/Device.h"

namespace flow {

void GridManager::HandleOnHammerBoosterStarted() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnHammerBoosterStarted();
}

void GridManager::HandleOnBombBoosterStarted() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBombBoosterStarted();
}

void GridManager::HandleOnHammerBoosterStopped() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBoosterStopped();
}

void GridManager::HandleOnMagnetBoosterStopped() {
  if (GridManagerInput* input = Input()) input->Boosters().HandleOnBoosterStopped();
}

namespace {

class ClearedBlockEntity final : public ClearedBox {
 public:
  explicit ClearedBlockEntity(board::BlockEntity& box) : _box(&box) {}
  void CheckDeductCoveredIce() override { _box->CheckDeductCoveredIce(); }
  void ToggleGate(engine::CancellationToken token) override { engine::Spawn(_box->ToggleGate(token), token); }
  bool IsKey() const override { return _box->OwnerModel().IsKey(); }
  bool IsScrewdriver() const override { return _box->OwnerModel().IsScrewdriver(); }
  int ScrewdriverId() const override { return _box->OwnerModel().ScrewdriverId(); }
  void ClearCoveredKeyWithUnlockAnimation(std::function<void()> arrived) override {
    _box->ClearCoveredKeyWithUnlockAnimation(std::move(arrived));
  }
  void ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> done) override {
    _box->ClearCoveredScrewdriverWithRemoveScrewAnimation(std::move(done));
  }
  void CheckDeductCoveredLocked() override { _box->CheckDeductCoveredLocked(); }
  void CheckDeductCoveredScrewLocked(int id) override { _box->CheckDeductCoveredScrewLocked(id); }

 private:
  board::BlockEntity* _box;
};

class ClearedGateEntity final : public ClearedGate {
 public:
  explicit ClearedGateEntity(board::GridGateEntity& gate) : _gate(&gate) {}
  void UpdateStatusOnBlockCleared() override { _gate->UpdateStatusOnBlockCleared(); }

 private:
  board::GridGateEntity* _gate;
};

// The post-clear checks on the live board: its gates in the grid's order, its boxes in the entities manager's,
// the boxes asked again when a key or screwdriver arrives.
void CheckAfterClearing(GridManager& manager, board::BlockEntity& cleared) {
  std::vector<std::unique_ptr<ClearedGateEntity>> gateWrappers;
  std::vector<ClearedGate*> gates;
  if (board::GridEntity* grid = manager.GridEntity())
    for (const auto& entry : grid->GridGateEntities())
      if (engine::GameObject* object = entry.object.Get())
        if (auto* gate = object->Get<board::GridGateEntity>()) {
          gateWrappers.push_back(std::make_unique<ClearedGateEntity>(*gate));
          gates.push_back(gateWrappers.back().get());
        }
  auto store = std::make_shared<std::vector<std::unique_ptr<ClearedBlockEntity>>>();
  auto boxes = [store] {
    store->clear();
    std::vector<ClearedBox*> found;
    for (board::BlockEntity* box : LiveBlockEntities()) {
      store->push_back(std::make_unique<ClearedBlockEntity>(*box));
      found.push_back(store->back().get());
    }
    return found;
  };
  ClearedBlockEntity clearedBox(cleared);
  TriggerCheckBlockEntitiesAfterClearingBlock(clearedBox, gates, boxes, manager.GameFlowCancellationToken);
}

// The boxes that still need clearing: every live box whose movement is not blocked.
int CountClearableBoxes() {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  if (!entities) return 0;
  int count = 0;
  for (board::BlockEntity* box : entities->BlockEntities())
    if (box && !box->OwnerModel().hasMovementBlocked) ++count;
  return count;
}
}  // namespace

void GridManager::TriggerCheckBlockEntitiesAfterClearingBlock(board::BlockEntity& cleared) {
  CheckAfterClearing(*this, cleared);
}

void GridManager::StartWinWatchdog() {
  engine::Spawn(CheckIfWin(CountClearableBoxes, GameFlowCancellationToken), GameFlowCancellationToken);
}

// ---- The magnet ----

namespace {

constexpr std::string_view MagnetSound = "sfx_booster_magnet_trigger";

// The heavy pulse every booster hit gives, when the player's setting allows it.
void HeavyPulse() {
  if (!core::Of<core::Haptics>().enabled) return;
  if (platform::Device* device = core::State().device()) device->Haptic(platform::HapticKind::Heavy);
}

// One pulse for each magnetised box, a delay apart.
engine::Task<> PlayMagnetizedVibrationAsync(int pulses, float delay, engine::CancellationToken token) {
  for (int i = 0; i < pulses; ++i) {
    co_await engine::Delay(delay, engine::TimeKind::Scaled, token);
    HeavyPulse();
  }
}

bool IsLockedBox(const board::BlockEntity& box) {
  return (box.OwnerModel().IsLock() && box.StillHasLockedCovered()) ||
         (box.OwnerModel().IsScrewLock() && box.StillHasScrewLockedCovered());
}

// Where the magnet hangs: in the level camera's frame, or the board's middle without a camera.
engine::Vec3 MagnetPosition(const board::BoosterVisuals& visuals) {
  CameraManager* cameras = GameDirector::GetCameraManager();
  engine::Camera* camera = cameras ? cameras->camera() : nullptr;
  if (!camera) return engine::Vec3(0, 0, -10);
  const engine::Transform& pose = camera->transform();
  return pose.Position() + pose.Rotation() * visuals.magnetOffset;
}

// A magnet hit on box; a broken lock or screw lock takes a key or a screwdriver from the first box that has one.
void MagnetHit(board::BlockEntity& box) {
  board::BlockGetMagnetizedData hit = box.GetMagnetized();
  if (!hit.hasMagnetizedOnLockedBlock && !hit.hasMagnetizedOnScrewLockedBlock) return;
  for (board::BlockEntity* other : LiveBlockEntities()) {
    const board::BlockModel& model = other->OwnerModel();
    if (hit.hasMagnetizedOnLockedBlock && model.IsKey() && other->StillHasKeyCovered()) {
      other->ClearCoveredKey();
      return;
    }
    if (hit.hasMagnetizedOnScrewLockedBlock && model.IsScrewdriver() && other->StillHasScrewdriverCovered()) {
      other->ClearCoveredScrewdriver();
      return;
    }
  }
}

}  // namespace

void GridManager::RunOperationOnMagnetizedBlockEntities(std::vector<board::BlockEntity*> boxes) {
  engine::Spawn(RunOperationOnMagnetizedBlockEntitiesAsync(std::move(boxes)), GameFlowCancellationToken);
}

engine::Task<> GridManager::RunOperationOnMagnetizedBlockEntitiesAsync(std::vector<board::BlockEntity*> boxes) {
  engine::CancellationToken token = GameFlowCancellationToken;
  // The boxes may leave the board while the magnet swings in.
  std::vector<engine::Weak<board::BlockEntity>> targets(boxes.begin(), boxes.end());
  SetUpGridHandlingType(GridHandlingType::Bomb);
  engine::Weak<board::BoosterVisuals> visuals = boosterVisuals;
  float swing = visuals ? visuals->magnetAnimationDuration : 0.7f;
  float linger = visuals ? visuals->magnetCompleteDuration : 0.6f;
  float pulseDelay = visuals ? visuals->magnetVibrationDelay : 0.08f;
  if (visuals) visuals->ShowMagnet(MagnetPosition(*visuals), token);
  // The magnet goes however the operation ends, the level's end included.
  struct Hide {
    engine::Weak<board::BoosterVisuals> visuals;
    ~Hide() {
      if (auto* live = visuals.Get()) live->HideMagnet();
    }
  } hide{visuals};
  board::PlayMechanicSound(MagnetSound);
  co_await engine::Delay(swing, engine::TimeKind::Scaled, token);

  std::erase_if(targets, [](const engine::Weak<board::BlockEntity>& box) { return !box || box->IsLeaving(); });
  // Locked and screw-locked boxes first, each group in the order given.
  std::vector<engine::Weak<board::BlockEntity>> ordered;
  ordered.reserve(targets.size());
  for (bool locked : {true, false})
    for (const engine::Weak<board::BlockEntity>& box : targets)
      if (IsLockedBox(*box) == locked) ordered.push_back(box);
  for (engine::Weak<board::BlockEntity>& box : ordered)
    if (box) MagnetHit(*box);
  engine::Spawn(PlayMagnetizedVibrationAsync(int(ordered.size()), pulseDelay, token), token);

  co_await engine::Delay(linger, engine::TimeKind::Scaled, token);
  if (auto* live = visuals.Get()) live->HideMagnet();
  SetGridHandlingTypeOnly(GridHandlingType::None);
  if (GameEventDispatcher* hub = EventDispatcher())
    hub->GameActionProceeded.Raise(data::GameActionType::StoppedBombBooster);
}

}  // namespace flow
