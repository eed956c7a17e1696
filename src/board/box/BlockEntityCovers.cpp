// The box's cover mechanics: ice, locks and keys, screw locks and screwdrivers, timed and move-count bombs, and
// the mechanic visuals they spawn. These bodies keep the box building until the mechanics are written.
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"

namespace board {

void BlockEntity::CheckDeductCoveredIce() {}
void BlockEntity::ClearCoveredKeyWithUnlockAnimation(std::function<void()> onCompleted) {
  if (_stillHasKeyCovered && parts.keyLayer) parts.keyLayer->SetActive(false);
  _stillHasKeyCovered = false;
  if (onCompleted) onCompleted();
}
void BlockEntity::CheckDeductCoveredLocked() {}
void BlockEntity::ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> onCompleted) {
  _stillHasScrewdriverCovered = false;
  if (onCompleted) onCompleted();
}
void BlockEntity::CheckDeductCoveredScrewLocked(int) {}
void BlockEntity::CheckDeductCoveredScrewLockedOnHammered(int& randomMatchedScrewdriverId) {
  randomMatchedScrewdriverId = -1;
}
void BlockEntity::RemoveCoveredIce() {}
void BlockEntity::CheckDestroyCoveredIce() {}
void BlockEntity::CheckDestroyCoveredLocked() {}
void BlockEntity::CheckDestroyCoveredScrewLocked() {}
void BlockEntity::ClearCoveredKey() {}
void BlockEntity::ClearCoveredScrewdriver() {}
void BlockEntity::CheckStartBlockMechanicsOnCountDownStarted() {}
void BlockEntity::CheckReviveBlockMechanicsOnLevelRevived() {}
void BlockEntity::OnBlockOut(BlockEntity&) {}
bool BlockEntity::IsTriggeringBomb() const { return _currentBombDuration > 0 && !_hasTerminatedBomb; }
void BlockEntity::SetUpBombDefaultVisual() {}
void BlockEntity::PlayDisappearBombVisualization() {}
void BlockEntity::ShowPlayLockObjectAnimationUnlock() {}
void BlockEntity::HideLockObject() {}
void BlockEntity::ResetLockObjectAnimationUnlock() {}
void BlockEntity::ShowPlayScrewLockObjectAnimationUnlock() {}
void BlockEntity::RemoveIceVisual() {}
void BlockEntity::RemoveOneIceLayerVisual() {}
void BlockEntity::RemoveLockVisual() {}
std::pair<BlockScrewSetVisual*, engine::Vec3> BlockEntity::GetBlockScrewSetVisualPosition(int) {
  return {nullptr, engine::Vec3(0)};
}

engine::Task<> BlockEntity::RunSetUpMechanicsAsync(engine::CancellationToken) {
  // A fresh countdown source, and a bomb that only a running countdown may defuse.
  _runBombMechanicCancellationTokenSource.Cancel();
  _runBombMechanicCancellationTokenSource = engine::CancellationSource();
  _hasTerminatedBomb = false;
  if (OwnerModel().HasIce()) _currentIceCount = OwnerModel().IceCount();
  if (OwnerModel().IsLock()) _currentLockedCount = OwnerModel().LockedCount();
  if (OwnerModel().IsScrewLock()) _currentLockedCount = OwnerModel().ScrewLockedCount();
  if (parts.look) parts.look->SetIce(!OwnerModel().hasMovementBlocked && OwnerModel().HasIce());
  if (parts.screwLockLayer) parts.screwLockLayer->SetActive(OwnerModel().IsScrewLock());
  co_return;
}

void BlockEntity::ReleaseMechanics(bool) {
  _runBombMechanicCancellationTokenSource.Cancel();
  _hasTerminatedBomb = true;
}

void BlockEntity::OnStartClear() {
  _runBombMechanicCancellationTokenSource.Cancel();
  _hasTerminatedBomb = true;
}

engine::Task<> BlockEntity::RunSpawnBlockIceCounterObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockLockedCounterObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockBombCounterObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockKeyVisualObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockScrewdriverVisualObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockMoveBasedBombObjectAsync(engine::CancellationToken) { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockIceLightBreakEffectObjectsAsync() { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockIceBreakEffectObjectsAsync() { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockLockBreakEffectObjectsAsync() { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockBombHammerBreakEffectObjectAsync() { co_return; }
engine::Task<> BlockEntity::RunSpawnBlockBombTimeEndExplodedEffectObjectAsync() { co_return; }

}  // namespace board
