/*
 * Colours and shows a box's gate key, and flies its pivot from padlock to padlock by parenting it
 * under each in turn. After a flight the pivot stays under the last lock it visited until
 * ResetKeyPivot brings it home, which SetUpKeyData also does.
 */
#include "board/mechanics/BlockGateKeyObject.h"

#include "board/mechanics/MechanicColors.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "util/TweenExtensions.h"

namespace board {

using namespace engine;

void BlockGateKeyObject::SetUpKeyData(bool enable, int keyId) {
  if (auto* key = keyObject.Get()) {
    // keyId is read only when enabled, so a box without a key may pass any value.
    if (enable) {
      std::vector<MeshRenderer*> renderers;
      key->GetAllInChildren(renderers, true);
      for (MeshRenderer* renderer : renderers) renderer->SetColor(BlockItemColor(keyId));
    }
    key->SetActive(enable);
  }
  ResetKeyPivot();
}

void BlockGateKeyObject::ResetKeyPivot() {
  GameObject* pivot = keyPivot.Get();
  GameObject* home = keyParent.Get();
  if (!pivot || !home) return;
  pivot->SetParent(home, true);
  pivot->transform().SetLocal(Vec3(0), Quat(1, 0, 0, 0), Vec3(1));
}

Task<> BlockGateKeyObject::FlyToTheGate(int keyId, std::vector<std::shared_ptr<GateKeyLock>> gates,
                                        CancellationToken token) {
  for (const std::shared_ptr<GateKeyLock>& lock : gates) {
    // Asked again for each gate as its turn comes, since the earlier flights took time and its
    // state may have changed.
    if (!lock || !lock->IsLockedWith(keyId)) continue;
    GameObject* pivot = keyPivot.Get();
    GameObject* lockPivot = lock->LockPivot();
    // Without the pivot nothing can fly, so the whole routine ends; a missing lock pivot skips
    // just that gate.
    if (!pivot) co_return;
    if (!lockPivot) continue;
    pivot->SetParent(lockPivot, true);
    // The hop rises along the padlock pivot's own down axis.
    util::TweenLocalJump(pivot->transform(), Vec3(0), {0, -1, 0}, 2, 0.5f).SetToken(token);
    co_await TweenRotate(pivot->transform(), Quat(1, 0, 0, 0), 0.5f, Space::Local).SetToken(token).Completion(token);
    co_await lock->PlayUnlock(token);
    lock->Unlock();
  }
}

}  // namespace board
