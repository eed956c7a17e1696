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

namespace {

GateKeyLock* FindLock(GameObject& gate) {
  std::vector<Component*> components;
  gate.GetAllInChildren(components, true);
  for (Component* component : components)
    if (auto* lock = dynamic_cast<GateKeyLock*>(component)) return lock;
  return nullptr;
}

}  // namespace

Task<> BlockGateKeyObject::FlyToTheGate(int keyId, std::vector<Weak<GameObject>> gates, CancellationToken token) {
  for (const Weak<GameObject>& gateHandle : gates) {
    GameObject* gate = gateHandle.Get();
    GateKeyLock* lock = gate ? FindLock(*gate) : nullptr;
    if (!lock || !lock->IsLockedWith(keyId)) continue;
    GameObject* pivot = keyPivot.Get();
    if (!pivot) co_return;
    GameObject& lockPivot = lock->LockPivot();
    pivot->SetParent(&lockPivot, true);
    // The hop rises along the padlock pivot's own down axis.
    util::TweenLocalJump(pivot->transform(), Vec3(0), {0, -1, 0}, 2, 0.5f).SetToken(token);
    co_await TweenRotate(pivot->transform(), Quat(1, 0, 0, 0), 0.5f, Space::Local).SetToken(token).Completion(token);
    // The gate may have gone with the level while the key flew.
    gate = gateHandle.Get();
    if (!gate || !(lock = FindLock(*gate))) continue;
    co_await lock->PlayUnlock(token);
    gate = gateHandle.Get();
    if (gate && (lock = FindLock(*gate))) lock->Unlock();
  }
}

}  // namespace board
