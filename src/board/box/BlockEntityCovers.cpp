// The box's cover mechanics: ice, locks and keys, screw locks and screwdrivers, timed and move-count bombs, and the
// pooled objects that show them. Every flight, countdown and explosion is bound to the level the box was set up
// for, so none of them acts on the next level or on the menu.
#include <cmath>
#include <string>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/mechanics/BlockBombVisual.h"
#include "board/mechanics/BlockGateKeyObject.h"
#include "board/mechanics/BlockKeyVisualObject.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/MechanicColors.h"
#include "board/mechanics/MechanicFeedback.h"
#include "core/ui/InputBlocker.h"
#include "engine/animation/Animator.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"
#include "flow/GameDirector.h"

namespace board {

using engine::CancellationToken;
using engine::GameObject;
using engine::Task;
using engine::Vec3;
using engine::Weak;

namespace {

// Pool keys. Each must name a template in the world: TakeFromPool warns about one that does not,
// and the box is then set up without that object.
constexpr const char* IceCounterKey = "BlockIceCounterText";
constexpr const char* LockedCounterKey = "BlockLockedCounterText";
constexpr const char* BombCounterKey = "BlockBombCounterText";
constexpr const char* KeyObjectKey = "BlockKeyObject";
constexpr const char* ScrewdriverObjectKey = "BlockScrewdriverObject";
constexpr const char* MoveBasedBombKey = "MoveBasedBomb";
constexpr float ReviveBombDuration = 20;  // seconds a timed bomb gets again after a revive
constexpr float LockBreakDelay = 0.5f;    // from the lock's unlock animation to its break

void SetCoverActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Lets an effect or counter still appear at the caller's fallback, which the callers here set to
// the box's own position, when a box has no such layer or holder.
Vec3 PositionOf(GameObject* object, Vec3 fallback) { return object ? object->transform().Position() : fallback; }

// Does nothing when the counter was never spawned or is already back in the pool, so callers may
// report a count without checking for one first.
void ShowCount(const Weak<GameObject>& counter, int value) {
  if (GameObject* object = counter.Get())
    if (auto* text = object->GetInChildren<engine::TextRenderer>(true)) text->SetText(std::to_string(value));
}

// Resets the handle after the return, so a second call finds it empty and the same object is not
// given back to the pool twice.
void ReturnToPool(Weak<GameObject>& object) {
  if (GameObject* o = object.Get()) core::PoolManager::Instance().Return(*o);
  object.Reset();
}

// For objects that end themselves through their own Dispose, where ReturnToPool hands a plain
// object straight to the pool. The handle is emptied here too, so repeating the call is harmless.
template <class T>
void DisposeVisual(Weak<T>& visual) {
  if (T* v = visual.Get()) v->Dispose();
  visual.Reset();
}

void BombVisuals(GameObject* bombLayer, std::vector<BlockBombVisual*>& out) {
  if (bombLayer) bombLayer->GetAllInChildren(out, true);
}

// An object of the pool under key; null, with a warning, when the game has no template for it, so that a missing
// piece of art never stops a box's set-up.
Task<GameObject*> TakeFromPool(std::string key, CancellationToken token) {
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogWarning("No template for the box mechanic object '{}'", key);
    co_return nullptr;
  }
  co_return co_await core::PoolManager::Instance().Get(std::move(key), token);
}

// Takes an object from the pool and stands it upright at a world position, then under parent keeping that pose.
Task<GameObject*> SpawnUpright(std::string key, Vec3 position, GameObject* parent, CancellationToken token) {
  GameObject* object = co_await TakeFromPool(std::move(key), token);
  if (!object) co_return nullptr;
  // World position and rotation are set before parenting, and the parent call keeps that pose, so
  // a rotated or moved holder does not tilt or shift the object.
  object->transform().SetPosition(position);
  object->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  if (parent) object->SetParent(parent, true);
  co_return object;
}

// The timed bomb's countdown: the duration falls while the level clock runs and the box is free of ice; at zero the
// bomb explodes and loses the level. It lives under the box's countdown source, which the box cancels when the bomb
// is cleared, hit, released or restarted, and which is linked to the level. The input blocker and the level's
// pause are scope guards, so a countdown cut short anywhere leaves neither behind.
Task<> RunBlockBombMechanicTimeCounter(BlockEntity& box, float& duration, bool& terminated, Weak<GameObject> counter,
                                       CancellationToken token) {
  // The duration and terminated arguments are references to the box's own fields, so other methods
  // see the time fall, and the coroutine must end before the box does. A duration already at zero
  // or below skips the loop and explodes at once.
  while (duration > 0) {
    if (flow::GameDirector::IsGameplayCountDownRunning() && !box.StillHasIceCovered()) {
      duration -= engine::Time().deltaTime;
      // Rounds up, so 9.2 seconds left reads 10 and the text reaches 0 only when the time is
      // really gone. The clamp keeps a last frame that overshoots, such as -0.01, from being
      // rounded as a negative.
      ShowCount(counter, int(std::ceil(std::max(duration, 0.0f))));
    }
    // Awaited even in frames where nothing was deducted: without it a stopped clock or an iced box
    // would spin here forever, and a cancel would not be noticed.
    co_await engine::NextFrame(engine::FramePhase::Update, token);
  }
  // The counter is left in place, not returned to the pool, so a revive can show its new time on
  // the same text.
  ShowCount(counter, 0);
  // Set before the first wait of the explosion, so IsTriggeringBomb is already false while the
  // effect plays and a booster no longer treats the box as one with a running bomb.
  terminated = true;
  PlayMechanicSound(sfx::BombExploded);
  core::BlockScope blockInput;
  LevelPauseScope pause(box.LevelToken());
  GameObject* bombLayer = box.parts.bombLayer;
  SetCoverActive(bombLayer, false);
  co_await ShowEffectAsync(effects::BombTimeEndExploded,
                           PositionOf(bombLayer, box.transform().Position()) + Vec3(0, 0, -0.75f), token);
  co_await engine::Delay(0.5f, engine::TimeKind::Scaled, token);
  // Pause and input blocker are let go before the level is ended, so the level's end does not
  // begin under this bomb's own pause or blocked input.
  pause.Release();
  blockInput.Release();
  EndLevelUnlessEnded(data::LevelEndType::FailedBombExplode);
}

// The gate key's flight, bounded by both the box's own flight source and the level.
Task<> FlyGateKey(Weak<BlockGateKeyObject> carrier, int keyId, std::vector<std::shared_ptr<GateKeyLock>> gates,
                  CancellationToken flight, CancellationToken level) {
  // The linked source is a local of the coroutine, so it lives for as long as the flight is
  // awaited. Cancelling either token stops the key.
  engine::CancellationSource both = engine::CancellationSource::Linked({flight, level});
  if (auto* key = carrier.Get()) co_await key->FlyToTheGate(keyId, std::move(gates), both.Token());
}

}  // namespace

// ---- Set-up and release ----

Task<> BlockEntity::RunSetUpMechanicsAsync(CancellationToken token) {
  BlockModel& model = OwnerModel();
  // A fresh countdown, and a bomb that is whole again: a reused box keeps nothing of its last bomb.
  _runBombMechanicCancellationTokenSource = engine::CancellationSource();
  _hasTerminatedBomb = false;

  if (model.HasIce()) {
    _currentIceCount = model.IceCount();
    // The spawns are awaited one after another, so the code further down runs only once the
    // counters and visuals above it have arrived or turned out to have no template.
    co_await RunSpawnBlockIceCounterObjectAsync(token);
  }
  if (model.HasBomb()) {
    SetUpBombDefaultVisual();
    co_await RunSpawnBlockBombCounterObjectAsync(token);
  }
  // Runs even when the new model has no move-count bomb: it clears one left from the box's last
  // use, and the spawn below would otherwise overwrite the handle to it.
  DisposeVisual(_moveBasedBombObject);
  if (model.HasMoveBasedBomb()) co_await RunSpawnBlockMoveBasedBombObjectAsync(token);
  if (model.IsKey()) co_await RunSpawnBlockKeyVisualObjectAsync(token);
  if (model.IsLock()) {
    _currentLockedCount = model.LockedCount();
    co_await RunSpawnBlockLockedCounterObjectAsync(token);
  }
  if (model.IsScrewdriver()) co_await RunSpawnBlockScrewdriverVisualObjectAsync(token);
  // Plain locks and screw locks share this one count; the model's screw-lock data decides it
  // whenever the box is screw-locked.
  if (model.IsScrewLock()) _currentLockedCount = model.ScrewLockedCount();

  if (parts.gateKeyObject) parts.gateKeyObject->SetUpKeyData(model.IsHoldingGateKey(), model.GateKeyId());

  // Ice look, screw sets, lock animation at its start.
  if (parts.look) parts.look->SetIce(!model.hasMovementBlocked && model.HasIce());
  if (model.hasMovementBlocked && parts.layerLook) parts.layerLook->SetIce(false);
  SetCoverActive(parts.screwLockLayer, model.IsScrewLock());
  const auto& matched = model.ScrewsMatchedData();
  // Null for a box without a screw lock or without match data. The entry count is then 0 and the
  // loop below hides each set, including those shown in an earlier use.
  const std::vector<LevelBlockScrewMatchedData>* screws = model.IsScrewLock() && matched ? &*matched : nullptr;
  size_t entries = screws ? screws->size() : 0;
  for (size_t i = 0; i < parts.screwSetVisuals.size(); ++i) {
    BlockScrewSetVisual* set = parts.screwSetVisuals[i];
    if (!set) continue;
    // Sets and entries are paired by index. With four sets and two entries, sets 0 and 1 are
    // coloured and shown while 2 and 3 are hidden. Entries beyond the last set get no visual, a
    // case CheckDeductCoveredScrewLocked copes with.
    if (i < entries) {
      engine::Color main, shadow;
      int id = (*screws)[i].screwdriverId;
      ScrewColors(id, main, shadow);
      set->SetUp(id, main, shadow);
      set->SetVisibility(true);
    } else {
      set->SetVisibility(false);
    }
  }
  ResetLockObjectAnimationUnlock();
}

// Can be called again without harm, since each handle is emptied as its object goes. The countdown
// is cancelled and the bomb marked terminated, so nothing can start it again until the next set-up
// or a revive.
void BlockEntity::ReleaseMechanics(bool /*leavingBoard*/) {
  ReturnToPool(_blockIceElementCounterText);
  ReturnToPool(_blockLockElementCounterText);
  ReturnToPool(_blockBombElementCounterText);
  DisposeVisual(_blockKeyVisualObject);
  DisposeVisual(_moveBasedBombObject);
  DisposeVisual(_blockScrewdriverVisualObject);
  _runBombMechanicCancellationTokenSource.Cancel();
  _hasTerminatedBomb = true;
}

// Called as the box begins to clear: a held gate key sets off for the gates, and a timed bomb is
// stopped so that it cannot lose the level while its box is on the way out.
void BlockEntity::OnStartClear() {
  const BlockModel& model = OwnerModel();
  if (model.IsHoldingGateKey() && parts.gateKeyObject)
    engine::Spawn(FlyGateKey(parts.gateKeyObject, model.GateKeyId(),
                             Board() ? Board()->GateLocks() : std::vector<std::shared_ptr<GateKeyLock>>{},
                             GateKeyFlightToken(), _levelToken),
                  GateKeyFlightToken());
  if (model.HasBomb()) {
    _runBombMechanicCancellationTokenSource.Cancel();
    _hasTerminatedBomb = true;
    PlayDisappearBombVisualization();
    ReturnToPool(_blockBombElementCounterText);
  }
}

// ---- Ice ----

void BlockEntity::CheckDeductCoveredIce() {
  if (!_stillHasIceCovered) return;
  --_currentIceCount;
  if (_currentIceCount > 0) Run(RunSpawnBlockIceLightBreakEffectObjectsAsync());
  ShowCount(_blockIceElementCounterText, _currentIceCount);
  if (_currentIceCount > 0) return;
  _stillHasIceCovered = false;
  RemoveIceVisual();
  ReturnToPool(_blockIceElementCounterText);
}

// Takes all remaining layers at once, whatever the count. The hammer uses this, so ice of 5 goes
// in a single hit.
void BlockEntity::RemoveCoveredIce() {
  if (!_stillHasIceCovered) return;
  _currentIceCount = 0;
  ShowCount(_blockIceElementCounterText, 0);
  _stillHasIceCovered = false;
  RemoveIceVisual();
  ReturnToPool(_blockIceElementCounterText);
}

void BlockEntity::CheckDestroyCoveredIce() {
  if (!_stillHasIceCovered) return;
  _currentIceCount = 0;
  _stillHasIceCovered = false;
  RemoveIceVisual();
  ReturnToPool(_blockIceElementCounterText);
}

// All three ice methods clear _stillHasIceCovered before coming here, so the material and look are
// updated for a box that already counts as free.
void BlockEntity::RemoveIceVisual() {
  UpdateDefaultMaterial();
  if (parts.look) parts.look->SetIce(false);
  Run(RunSpawnBlockIceBreakEffectObjectsAsync());
}

// Effect and sound alone: neither the ice count nor the cover flag changes.
void BlockEntity::RemoveOneIceLayerVisual() { Run(RunSpawnBlockIceLightBreakEffectObjectsAsync()); }

// ---- Locks and keys ----

void BlockEntity::CheckDeductCoveredLocked() {
  // The flag guards against a lock being opened twice, which would replay its animation, break
  // effect and sound.
  if (!_stillHasLockedCovered) return;
  --_currentLockedCount;
  ShowCount(_blockLockElementCounterText, std::max(_currentLockedCount, 0));
  if (_currentLockedCount > 0) return;
  // The box counts as unlocked at once, although the lock layer stays visible until the delayed
  // HideLockObject. Game logic should read the flag, not the layer.
  ShowPlayLockObjectAnimationUnlock();
  _stillHasLockedCovered = false;
  ReturnToPool(_blockLockElementCounterText);
  PlayMechanicSound(sfx::LockOpen);
}

// Opens the lock whatever its count, for the magnet; the hammer goes through
// CheckDeductCoveredLocked and takes off just one.
void BlockEntity::CheckDestroyCoveredLocked() {
  if (!_stillHasLockedCovered) return;
  _currentLockedCount = 0;
  ShowPlayLockObjectAnimationUnlock();
  _stillHasLockedCovered = false;
  ReturnToPool(_blockLockElementCounterText);
  PlayMechanicSound(sfx::LockOpen);
}

void BlockEntity::ShowPlayLockObjectAnimationUnlock() {
  SetCoverActive(parts.lockLayer, true);
  if (parts.lockLayer)
    if (auto* animator = parts.lockLayer->GetInChildren<engine::Animator>(true);
        animator && animator->HasState("Unlock"))
      animator->Play("Unlock");
  // The break runs on its own timer, not on the animation's end, so a lock with no animator or no
  // Unlock state is still hidden. The weak handle covers a box that is gone by then, and the level
  // token a level that has ended.
  Weak<BlockEntity> self(this);
  engine::Invoke(
      LockBreakDelay,
      [self] {
        if (auto* box = self.Get()) box->HideLockObject();
      },
      _levelToken);
}

void BlockEntity::HideLockObject() {
  SetCoverActive(parts.lockLayer, false);
  Run(RunSpawnBlockLockBreakEffectObjectsAsync());
}

// Puts the animation back to its start, since a reused box may have played Unlock in its last use
// and would otherwise show an opened lock.
void BlockEntity::ResetLockObjectAnimationUnlock() {
  if (!parts.lockLayer) return;
  if (auto* animator = parts.lockLayer->GetInChildren<engine::Animator>(true)) {
    animator->Stop();
    animator->Rewind();
  }
}

void BlockEntity::RemoveLockVisual() { Run(RunSpawnBlockLockBreakEffectObjectsAsync()); }

void BlockEntity::ClearCoveredKeyWithUnlockAnimation(std::function<void()> onCompleted) {
  if (!_stillHasKeyCovered) return;
  if (auto* key = _blockKeyVisualObject.Get()) {
    key->PlayUnlockAnimation(Board() ? Board()->LockVisualPosition() : Vec3(0), std::move(onCompleted));
  } else if (onCompleted) {
    onCompleted();  // a key that never came still opens its locks
  }
  // The box lets go of the key while it is still animating, so a later ReleaseMechanics does not
  // dispose of it halfway through.
  _blockKeyVisualObject.Reset();
  SetCoverActive(parts.keyLayer, false);
  _stillHasKeyCovered = false;
}

// The key goes without opening anything: there is no completion callback here, unlike in
// ClearCoveredKeyWithUnlockAnimation.
void BlockEntity::ClearCoveredKey() {
  if (!_stillHasKeyCovered) return;
  if (auto* key = _blockKeyVisualObject.Get()) key->PlayDisappearAnimation();
  _blockKeyVisualObject.Reset();
  SetCoverActive(parts.keyLayer, false);
  _stillHasKeyCovered = false;
  PlayMechanicSound(sfx::KeyCleared);
}

// ---- Screw locks and screwdrivers ----

void BlockEntity::ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> onCompleted) {
  if (!_stillHasScrewdriverCovered) return;
  auto* screwdriver = _blockScrewdriverVisualObject.Get();
  // The visual knows its set id; the model's id stands in when the screwdriver was never spawned.
  int screwSetId = screwdriver ? screwdriver->ScrewSetVisualId() : OwnerModel().ScrewdriverId();
  auto [set, position] =
      Board() ? Board()->ScrewSetVisualPosition(screwSetId) : std::pair<BlockScrewSetVisual*, Vec3>{nullptr, Vec3(0)};
  if (screwdriver && set) {
    screwdriver->PlayRemoveScrewAnimation(position, std::move(onCompleted));
    // Marked as soon as the animation is started, not when it ends: GetBlockScrewSetVisualPosition
    // skips screwed sets, so another screwdriver of the same id is not sent to this one.
    set->MarkScrewed();
  } else {
    if (screwdriver) screwdriver->Dispose();
    // Without a screwdriver or a target set there is nothing to animate, yet the callback still
    // runs so that whatever waits on the screw goes on.
    if (onCompleted) onCompleted();
  }
  _blockScrewdriverVisualObject.Reset();
  SetCoverActive(parts.screwdriverLayer, false);
  _stillHasScrewdriverCovered = false;
}

void BlockEntity::CheckDeductCoveredScrewLocked(int clearedBlockScrewdriverId) {
  BlockModel& model = OwnerModel();
  // An id this lock does not need leaves the count alone, so clearing an unrelated screwdriver has
  // no effect.
  if (!_stillHasScrewLockedCovered || !model.CheckMatchScrewdriverId(clearedBlockScrewdriverId)) return;
  --_currentLockedCount;
  // The id is struck from the model along with the count, so both keep describing the same screws
  // still to come. With two screws left, this call leaves one and opens is false.
  model.RemoveMatchedScrewdriverId(clearedBlockScrewdriverId);
  engine::LogError("Screw_{}", _currentLockedCount);  // at error level: the game's log filter drops anything lower
  const bool opens = _currentLockedCount <= 0;
  Weak<BlockEntity> self(this);
  auto openLock = [self] {
    auto* box = self.Get();
    if (!box) return;
    SetCoverActive(box->parts.screwLockLayer, false);
    box->_stillHasScrewLockedCovered = false;
    PlayMechanicSound(sfx::LockOpen);
  };
  for (BlockScrewSetVisual* set : parts.screwSetVisuals) {
    if (!set || !set->IsShowingVisual() || set->ScrewSetId() != clearedBlockScrewdriverId) continue;
    // Only the last screw passes openLock. The layer and the cover flag therefore hold until that
    // callback runs, and the box still counts as screw-locked meanwhile.
    set->PlayDisappearAnimation(opens ? std::function<void()>(openLock) : std::function<void()>(), _levelToken);
    return;
  }
  // No set of that id shows: the count still drops, and at zero the lock opens with its layer left as it is.
  if (opens) {
    _stillHasScrewLockedCovered = false;
    PlayMechanicSound(sfx::LockOpen);
  }
}

void BlockEntity::CheckDeductCoveredScrewLockedOnHammered(int& randomMatchedScrewdriverId) {
  // The caller's id is -1 until a screw is chosen, so a hit on a box no longer covered reports no
  // screwdriver.
  randomMatchedScrewdriverId = -1;
  if (!_stillHasScrewLockedCovered) return;
  randomMatchedScrewdriverId = OwnerModel().GetRandomMatchedScrewdriverId();
  CheckDeductCoveredScrewLocked(randomMatchedScrewdriverId);
}

void BlockEntity::CheckDestroyCoveredScrewLocked() {
  if (!_stillHasScrewLockedCovered) return;
  _currentLockedCount = 0;
  // Here the flag falls at once and the sets vanish afterwards, whereas the one-screw path waits
  // for its callback.
  _stillHasScrewLockedCovered = false;
  ShowPlayScrewLockObjectAnimationUnlock();
  PlayMechanicSound(sfx::LockOpen);
}

void BlockEntity::ShowPlayScrewLockObjectAnimationUnlock() {
  std::vector<BlockScrewSetVisual*> showing;
  for (BlockScrewSetVisual* set : parts.screwSetVisuals)
    if (set && set->IsShowingVisual()) showing.push_back(set);
  if (showing.empty()) {
    SetCoverActive(parts.screwLockLayer, false);
    return;
  }
  Weak<BlockEntity> self(this);
  for (size_t i = 0; i < showing.size(); ++i) {
    std::function<void()> done;
    // Just the last set listed carries the callback, so the layer is hidden once and not by the
    // first set to finish.
    if (i + 1 == showing.size())
      done = [self] {
        if (auto* box = self.Get()) SetCoverActive(box->parts.screwLockLayer, false);
      };
    showing[i]->PlayDisappearAnimation(std::move(done), _levelToken);
  }
}

void BlockEntity::ClearCoveredScrewdriver() {
  if (!_stillHasScrewdriverCovered) return;
  if (auto* screwdriver = _blockScrewdriverVisualObject.Get()) screwdriver->PlayDisappearAnimation();
  _blockScrewdriverVisualObject.Reset();
  SetCoverActive(parts.screwdriverLayer, false);
  _stillHasScrewdriverCovered = false;
  PlayMechanicSound(sfx::ScrewdriverCleared);
}

// Returns the first set of that id not yet screwed. Callers must test the pointer, as the zero
// position that comes with null is no real place.
std::pair<BlockScrewSetVisual*, Vec3> BlockEntity::GetBlockScrewSetVisualPosition(int screwSetId) {
  for (BlockScrewSetVisual* set : parts.screwSetVisuals)
    if (set && set->ScrewSetId() == screwSetId && !set->IsScrewed()) return {set, set->transform().Position()};
  return {nullptr, Vec3(0)};
}

// ---- Bombs ----

bool BlockEntity::IsTriggeringBomb() const { return _currentBombDuration > 0 && !_hasTerminatedBomb; }

void BlockEntity::CheckStartBlockMechanicsOnCountDownStarted() {
  if (!OwnerModel().HasBomb()) return;
  // A bomb defused before the countdown started stays defused.
  if (_hasTerminatedBomb) return;
  // Linked to the box's destruction as well as to the level, because the coroutine holds
  // references to the box and its fields.
  _runBombMechanicCancellationTokenSource = engine::CancellationSource::Linked({_levelToken, DestroyToken()});
  CancellationToken token = _runBombMechanicCancellationTokenSource.Token();
  engine::Spawn(RunBlockBombMechanicTimeCounter(*this, _currentBombDuration, _hasTerminatedBomb,
                                                _blockBombElementCounterText, token),
                token);
}

void BlockEntity::CheckReviveBlockMechanicsOnLevelRevived() {
  BlockModel& model = OwnerModel();
  // Picks out bombs that ran out. One hit by a booster with 12 seconds left keeps its 12, fails
  // this test and stays defused through the revive.
  if (model.HasBomb() && _currentBombDuration <= 0) {
    SetCoverActive(parts.bombLayer, true);
    SetUpBombDefaultVisual();
    _currentBombDuration = ReviveBombDuration;
    _hasTerminatedBomb = false;  // it ran out; the revive arms it again
    // Must come after the flag is cleared, since the start returns early for a terminated bomb.
    CheckStartBlockMechanicsOnCountDownStarted();
  }
  if (model.HasMoveBasedBomb() && model.BombMoveCount() <= 0)
    if (auto* bomb = _moveBasedBombObject.Get()) {
      model.SetBombMoveCount(BlockMoveBasedBombObject::ReviveMoveCount);
      bomb->Setup(true, BlockMoveBasedBombObject::ReviveMoveCount, _levelToken);
    }
}

void BlockEntity::OnBlockOut(BlockEntity& blockEntity) {
  // A box already moving out no longer counts moves, and a box's own exit does not count against
  // its bomb.
  if (_isMovingOut || &blockEntity == this) return;
  BlockModel& model = OwnerModel();
  auto* bomb = _moveBasedBombObject.Get();
  bool playTimeLeft = Board() ? Board()->HasPlayTimeLeft() : !flow::GameDirector::Flags().IsGameEnded;
  // Ice holds the count still, as it does for the timed bomb. A count already at 0 is turned away,
  // so further boxes leaving cannot set off the explosion again.
  if (!model.HasMoveBasedBomb() || !playTimeLeft || _stillHasIceCovered || model.BombMoveCount() <= 0 || !bomb) return;
  model.SetBombMoveCount(model.BombMoveCount() - 1);
  bomb->UpdateMoveCount(model.BombMoveCount());
  // From 1, this exit brings the count to 0 and the bomb goes off in the same call; from 3 it only
  // shows 2.
  if (model.BombMoveCount() <= 0) bomb->StartExplosion();
}

void BlockEntity::SetUpBombDefaultVisual() {
  std::vector<BlockBombVisual*> visuals;
  BombVisuals(parts.bombLayer, visuals);
  for (BlockBombVisual* visual : visuals) visual->SetUp();
}

void BlockEntity::PlayDisappearBombVisualization() {
  std::vector<BlockBombVisual*> visuals;
  BombVisuals(parts.bombLayer, visuals);
  // With no visual to play there would be no callback to hide the layer, so it is hidden directly.
  if (visuals.empty()) {
    SetCoverActive(parts.bombLayer, false);
    return;
  }
  Weak<BlockEntity> self(this);
  for (size_t i = 0; i < visuals.size(); ++i) {
    std::function<void()> done;
    if (i + 1 == visuals.size())
      done = [self] {
        if (auto* box = self.Get()) SetCoverActive(box->parts.bombLayer, false);
      };
    visuals[i]->PlayDisappearAnimation(std::move(done));
  }
}

// ---- Spawn routines ----

Task<> BlockEntity::RunSpawnBlockIceCounterObjectAsync(CancellationToken token) {
  GameObject* holder = parts.iceCounterHolder;
  Vec3 at = PositionOf(holder, transform().Position()) + Vec3(0, 0, -1.75f);
  _blockIceElementCounterText = co_await SpawnUpright(IceCounterKey, at, holder, token);
  ShowCount(_blockIceElementCounterText, OwnerModel().IceCount());
}

Task<> BlockEntity::RunSpawnBlockLockedCounterObjectAsync(CancellationToken token) {
  // Falls back to the ice counter's holder. On an iced box that means a y offset of -0.325 - 0.6 =
  // -0.925 instead of -0.325.
  GameObject* holder = parts.lockedCounterHolder ? parts.lockedCounterHolder : parts.iceCounterHolder;
  Vec3 at = PositionOf(holder, transform().Position()) + Vec3(0, -0.325f, -1.75f);
  // Sharing its holder with an ice counter, it steps down far enough for both numbers to read.
  if (OwnerModel().HasIce() && holder == parts.iceCounterHolder) at.y -= 0.6f;
  _blockLockElementCounterText = co_await SpawnUpright(LockedCounterKey, at, holder, token);
  ShowCount(_blockLockElementCounterText, OwnerModel().LockedCount());
}

Task<> BlockEntity::RunSpawnBlockBombCounterObjectAsync(CancellationToken token) {
  GameObject* layer = parts.bombLayer;
  Vec3 at = PositionOf(layer, transform().Position()) + Vec3(0, 0, -1.25f);
  _blockBombElementCounterText = co_await SpawnUpright(BombCounterKey, at, layer, token);
  ShowCount(_blockBombElementCounterText, int(OwnerModel().BombDuration()));  // the fraction dropped
}

Task<> BlockEntity::RunSpawnBlockKeyVisualObjectAsync(CancellationToken token) {
  GameObject* layer = parts.keyLayer;
  Vec3 at = PositionOf(layer, transform().Position()) + Vec3(0, 0, -0.9f);
  GameObject* object = co_await SpawnUpright(KeyObjectKey, at, layer, token);
  // The handle is set only when the pooled object carries the key component. Otherwise it stays
  // empty, which the clearing methods accept.
  if (auto* key = object ? object->Get<BlockKeyVisualObject>() : nullptr) {
    key->Init(_levelToken);
    _blockKeyVisualObject = key;
  }
}

Task<> BlockEntity::RunSpawnBlockScrewdriverVisualObjectAsync(CancellationToken token) {
  GameObject* object = co_await TakeFromPool(ScrewdriverObjectKey, token);
  if (!object) co_return;
  // Parented first, unlike in SpawnUpright, because the position that follows is local to the
  // layer; set earlier, it would be relative to something else.
  if (parts.screwdriverLayer) object->SetParent(parts.screwdriverLayer, true);
  object->transform().SetLocalPosition({0, 0, -0.95f});
  object->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  if (auto* screwdriver = object->Get<BlockScrewdriverVisualObject>()) {
    screwdriver->Init(OwnerModel().ScrewdriverId(), _levelToken);
    _blockScrewdriverVisualObject = screwdriver;
  }
}

Task<> BlockEntity::RunSpawnBlockMoveBasedBombObjectAsync(CancellationToken token) {
  GameObject* object = co_await TakeFromPool(MoveBasedBombKey, token);
  if (!object) co_return;
  GameObject* visual = parts.look ? &parts.look->gameObject() : &gameObject();
  object->SetParent(visual, true);
  // The bomb hangs under the look, or the box itself when there is none; the bomb layer merely
  // supplies the world position, so hiding that layer does not by itself hide this bomb.
  object->transform().SetPosition(PositionOf(parts.bombLayer, transform().Position()) + Vec3(0, 0, -1.2f));
  object->transform().SetRotation(engine::Quat(1, 0, 0, 0));
  if (auto* bomb = object->Get<BlockMoveBasedBombObject>()) {
    bomb->Setup(true, OwnerModel().BombMoveCount(), _levelToken);
    _moveBasedBombObject = bomb;
  }
}

namespace {

// One effect over each cell of the box, after the ice-break sound.
void SpawnOverCells(std::span<BlockEntitySlot* const> cells, std::string_view effect) {
  // Played once per call, outside the loop, so a box of six cells gives six effects but one sound.
  PlayMechanicSound(sfx::IceBreak);
  for (BlockEntitySlot* cell : cells) SpawnEffect(effect, cell->Position() + Vec3(0, 0, -0.75f));
}

}  // namespace

// Nothing is awaited in this or the effect routines below; the co_return makes each a coroutine,
// giving the Task that Run is handed.
Task<> BlockEntity::RunSpawnBlockIceLightBreakEffectObjectsAsync() {
  SpawnOverCells(_blockEntitySlots, effects::IceLightBreak);
  co_return;
}

Task<> BlockEntity::RunSpawnBlockIceBreakEffectObjectsAsync() {
  SpawnOverCells(_blockEntitySlots, effects::IceBreak);
  co_return;
}

Task<> BlockEntity::RunSpawnBlockLockBreakEffectObjectsAsync() {
  SpawnEffect(effects::LockBreak, PositionOf(parts.lockVisual, transform().Position()) + Vec3(0, 0, -1.25f));
  co_return;
}

Task<> BlockEntity::RunSpawnBlockBombHammerBreakEffectObjectAsync() {
  SpawnEffect(effects::BombHammerBreak, PositionOf(parts.bombLayer, transform().Position()) + Vec3(0, 0, -0.75f));
  co_return;
}

Task<> BlockEntity::RunSpawnBlockBombTimeEndExplodedEffectObjectAsync() {
  SpawnEffect(effects::BombTimeEndExploded, PositionOf(parts.bombLayer, transform().Position()) + Vec3(0, 0, -0.75f));
  co_return;
}

}  // namespace board
