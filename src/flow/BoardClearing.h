#pragma once
// What happens around the clearing of boxes: the checks every gate and box run after a clear, the fly-out that
// carries a cleared box off the board, and the win watchdog. The grid manager calls these for the live board.
// Main thread only.
#include <functional>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}

namespace flow {

// A gate as the post-clear checks see it.
class ClearedGate {
 public:
  virtual ~ClearedGate() = default;
  // An open-close gate switches, then an iced gate counts its ice down.
  virtual void UpdateStatusOnBlockCleared() = 0;
};

// A box as the post-clear checks see it.
class ClearedBox {
 public:
  virtual ~ClearedBox() = default;
  virtual void CheckDeductCoveredIce() = 0;
  // A limited lid that is not leaving opens or closes; returns at once.
  virtual void ToggleGate(engine::CancellationToken token) = 0;
  virtual bool IsKey() const { return false; }
  virtual bool IsScrewdriver() const { return false; }
  virtual int ScrewdriverId() const { return -1; }
  // The key flies to its lock (the screwdriver removes its screws) and `arrived` runs when it is there.
  virtual void ClearCoveredKeyWithUnlockAnimation(std::function<void()> arrived) = 0;
  virtual void ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> done) = 0;
  virtual void CheckDeductCoveredLocked() {}
  virtual void CheckDeductCoveredScrewLocked(int screwdriverId) { (void)screwdriverId; }
};

// The checks after `cleared` (or its outer layer) was cleared. `boxes` is asked again when a key or screwdriver
// arrives, so the locks counted are those of that later moment.
void TriggerCheckBlockEntitiesAfterClearingBlock(ClearedBox& cleared, const std::vector<ClearedGate*>& gates,
                                                 std::function<std::vector<ClearedBox*>()> boxes,
                                                 engine::CancellationToken token);

// The fly-out of a cleared box's visual: lift, hold, swing out 20 units to a random side, fall. Writes the tilt's
// sign into `signVelocity` (which must outlive the task). Ends with `token` or the visual. 1.8 s.
engine::Task<> MoveBlockOutOfTheWay(engine::Weak<engine::GameObject> visual, engine::Vec3& signVelocity,
                                    engine::CancellationToken token);

// The win watchdog: after 10 s, once a second, counts the boxes that need clearing (`countClearable`: the level's
// boxes whose movement is not blocked) and reports Won when there are none. It keeps checking until the director
// has accepted a win, so a board emptied while the level stood lost is won once a revive lets play go on. Ends
// with `token`.
engine::Task<> CheckIfWin(std::function<int()> countClearable, engine::CancellationToken token);

}  // namespace flow
