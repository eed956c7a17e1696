#pragma once
// The gate key a box may carry: shown on the box in the colour of the padlock it opens, and flown into every gate
// padlocked with its id when the box clears.
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace board {

// A padlocked gate as the key sees it, made by whoever knows the board's gates. It holds its gate weakly: once the
// gate is gone it answers "not locked" and no pivot.
class GateKeyLock {
 public:
  virtual ~GateKeyLock() = default;
  // The gate is still there and locked, with this id.
  virtual bool IsLockedWith(int keyId) const = 0;
  // Where the key flies to (the key is parented under it); null once the gate is gone.
  virtual engine::GameObject* LockPivot() = 0;
  // The padlock's unlock animation, bounded by token.
  virtual engine::Task<> PlayUnlock(engine::CancellationToken token) = 0;
  // The gate hands out cups again.
  virtual void Unlock() = 0;
};

class BlockGateKeyObject final : public engine::Component {
 public:
  // Parts set on the template.
  engine::Weak<engine::GameObject> keyObject;  // the visible key; every renderer in it takes the padlock colour
  engine::Weak<engine::GameObject> keyParent;  // the key's home on the box
  engine::Weak<engine::GameObject> keyPivot;   // the part that flies; under keyParent while at home

  // At the box's set-up: shows the key exactly when enabled, in the colour of keyId, and brings it home.
  void SetUpKeyData(bool enable, int keyId);
  // Brings the flying part back under its home: local position 0, no rotation, scale 1.
  void ResetKeyPivot();
  // Flies the key to each of `gates` (in order) locked with keyId, opening them one after another. Gates the key
  // has not reached when token is cancelled stay locked; one that is gone is skipped.
  engine::Task<> FlyToTheGate(int keyId, std::vector<std::shared_ptr<GateKeyLock>> gates,
                              engine::CancellationToken token);
};

}  // namespace board
