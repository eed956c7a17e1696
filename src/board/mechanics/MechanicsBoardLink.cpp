/*
 * Wraps each grid gate as a GateKeyLock, so that a gate key can test, approach and open padlocks
 * without knowing the gate's classes. Each call looks the gate up again through its weak
 * reference; a missing gate reads as not locked, has no pivot and makes unlocking do nothing.
 */
#include "board/mechanics/MechanicsBoardLink.h"

#include "board/gate/GridGateEntity.h"

namespace board {

namespace {

// A gate's padlock, reached through the gate's object each time, so that a gate gone with its level is "unlocked".
class GridGateKeyLock final : public GateKeyLock {
 public:
  explicit GridGateKeyLock(engine::Weak<engine::GameObject> gate) : _gate(gate) {}

  bool IsLockedWith(int keyId) const override {
    const GridGateEntity* gate = Gate();
    return gate && gate->OwnerModel().IsLocked && gate->OwnerModel().LockId == keyId;
  }
  engine::GameObject* LockPivot() override {
    GridGateEntity* gate = Gate();
    GridGateLockObject* lock = gate ? gate->_gateLockObject.Get() : nullptr;
    if (!lock) return nullptr;
    engine::GameObject* pivot = lock->lockPivot.Get();
    return pivot ? pivot : &lock->gameObject();
  }
  // Plays the animation only; this class clears the locked flag in Unlock alone.
  engine::Task<> PlayUnlock(engine::CancellationToken token) override {
    GridGateEntity* gate = Gate();
    if (GridGateLockObject* lock = gate ? gate->_gateLockObject.Get() : nullptr) co_await lock->PlayUnlockAnim(token);
  }
  void Unlock() override {
    if (GridGateEntity* gate = Gate()) gate->OwnerModel().IsLocked = false;
  }

 private:
  GridGateEntity* Gate() const {
    engine::GameObject* object = _gate.Get();
    // An object marked for destruction can still be reached, so it is treated as gone.
    return object && !object->IsDestroying() ? object->Get<GridGateEntity>() : nullptr;
  }
  engine::Weak<engine::GameObject> _gate;
};

}  // namespace

std::vector<std::shared_ptr<GateKeyLock>> GateKeyLocksOf(std::span<const engine::Weak<engine::GameObject>> gates) {
  std::vector<std::shared_ptr<GateKeyLock>> locks;
  locks.reserve(gates.size());
  // Unlocked and missing gates get a wrapper too, so index i matches gates[i].
  for (const auto& gate : gates) locks.push_back(std::make_shared<GridGateKeyLock>(gate));
  return locks;
}

}  // namespace board
