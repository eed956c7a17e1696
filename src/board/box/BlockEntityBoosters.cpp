// The box under boosters: a hit takes off one protection, in a fixed order (a running timed bomb, a move-count
// bomb, the lock, the screw lock, the ice), and answers what it hit; only an answer of nothing lets the booster
// clear the box. A box already leaving the board is never hit: it answers nothing and nothing changes.
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "engine/tween/TweenTransform.h"

namespace board {

namespace {

void SetPartActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

BlockGetHammeredData BlockEntity::GetHammered() {
  BlockGetHammeredData hit;
  if (IsLeaving()) return hit;
  BlockModel& model = OwnerModel();
  if (model.HasBomb() && IsTriggeringBomb()) {
    hit.hasHammeredOnBombBlock = true;
    _runBombMechanicCancellationTokenSource.Cancel();
    _hasTerminatedBomb = true;
    SetPartActive(parts.bombLayer, false);
    Run(RunSpawnBlockBombHammerBreakEffectObjectAsync());
    if (auto* counter = _blockBombElementCounterText.Get()) core::PoolManager::Instance().Return(*counter);
    _blockBombElementCounterText.Reset();
  } else if (model.HasMoveBasedBomb()) {
    hit.hasHammeredOnBombBlock = true;
    _runBombMechanicCancellationTokenSource.Cancel();
    model.SetHasMoveBasedBomb(false);
    // The defused bomb returns itself; the box lets go of it at once so that it is never released twice.
    if (auto* bomb = _moveBasedBombObject.Get()) bomb->StartDefuse();
    _moveBasedBombObject.Reset();
  } else if (model.IsLock() && _stillHasLockedCovered) {
    hit.hasHammeredOnLockedBlock = true;
    CheckDeductCoveredLocked();
  } else if (model.IsScrewLock() && _stillHasScrewLockedCovered) {
    hit.hasHammeredOnScrewLockedBlock = true;
    CheckDeductCoveredScrewLockedOnHammered(hit.hammeredScrewLockedBlockScrewdriverId);
  } else if (model.HasIce() && _stillHasIceCovered) {
    hit.hasHammeredOnIceBlock = true;
    RemoveCoveredIce();
  }
  return hit;
}

BlockGetMagnetizedData BlockEntity::GetMagnetized() {
  BlockGetMagnetizedData hit;
  if (IsLeaving()) return hit;
  BlockModel& model = OwnerModel();
  if (model.HasBomb() && IsTriggeringBomb()) {
    hit.hasMagnetizedOnBombBlock = true;
    _runBombMechanicCancellationTokenSource.Cancel();
    _hasTerminatedBomb = true;
    PlayDisappearBombVisualization();
    if (auto* counter = _blockBombElementCounterText.Get()) core::PoolManager::Instance().Return(*counter);
    _blockBombElementCounterText.Reset();
  } else if (model.HasMoveBasedBomb()) {
    hit.hasMagnetizedOnBombBlock = true;
    _runBombMechanicCancellationTokenSource.Cancel();
    model.SetHasMoveBasedBomb(false);
    if (auto* bomb = _moveBasedBombObject.Get()) bomb->StartDefuse();
    _moveBasedBombObject.Reset();
  } else if (model.IsLock() && _stillHasLockedCovered) {
    hit.hasMagnetizedOnLockedBlock = true;
    CheckDestroyCoveredLocked();
  } else if (model.IsScrewLock() && _stillHasScrewLockedCovered) {
    hit.hasMagnetizedOnScrewLockedBlock = true;
    CheckDestroyCoveredScrewLocked();
  } else if (model.HasIce() && _stillHasIceCovered) {
    hit.hasMagnetizedOnIceBlock = true;
    CheckDestroyCoveredIce();
  }
  return hit;
}

void BlockEntity::SetHighlightVisibilityOnBoosterUsage(bool isVisible) {
  if (parts.look) parts.look->SetHighlight(isVisible);
}

void BlockEntity::DisposeByMagnetized(engine::Vec3 magnetPosition, float moveToMagnetDuration, engine::Ease moveEase,
                                      engine::Ease scaleEase) {
  engine::Weak<BlockEntity> self(this);
  engine::TweenMove(transform(), magnetPosition, moveToMagnetDuration).SetEase(moveEase).SetToken(_levelToken);
  engine::TweenScale(transform(), engine::Vec3(0), moveToMagnetDuration)
      .SetEase(scaleEase)
      .SetToken(_levelToken)
      .OnComplete([self] {
        if (auto* box = self.Get()) box->Dispose();
      });
}

void BlockEntity::DisposeByThroughGate(engine::Vec3 clearedMovementDirection, float offsetClearedMoveDistance,
                                       float clearedMoveDuration, engine::Ease clearedMoveEase) {
  SetPartActive(parts.shadow, false);
  engine::Weak<BlockEntity> self(this);
  engine::Vec3 end = transform().Position() + clearedMovementDirection * offsetClearedMoveDistance;
  engine::TweenMove(transform(), end, clearedMoveDuration)
      .SetEase(clearedMoveEase)
      .SetToken(_levelToken)
      .OnComplete([self] {
        if (auto* box = self.Get()) box->Dispose();
      });
}

}  // namespace board
