#pragma once
// The key a key box carries: it flies into the lock of a locked box when its box clears.
#include "board/mechanics/BlockToolVisualObject.h"
#include "board/mechanics/MechanicFeedback.h"

namespace board {

class BlockKeyVisualObject final : public BlockToolVisualObject {
 public:
  // Flies into the lock at lockVisualPosition (world) and turns; onCompleted runs on arrival.
  void PlayUnlockAnimation(engine::Vec3 lockVisualPosition, std::function<void()> onCompleted) {
    PlayFlight(lockVisualPosition, std::move(onCompleted));
  }

 protected:
  // A key ends a little below the lock's centre, in its keyhole, and turns once.
  Kind Describe() const override { return {{0, -0.325f, 0}, 1, sfx::KeyCleared, effects::KeyCleared}; }
};

}  // namespace board
