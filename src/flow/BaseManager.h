#pragma once
// A level manager: a scene component with one handler for each phase of a level. The director calls a handler on
// every manager of its fixed list, front to back, when that phase comes; the load step alone is awaited on four
// named managers, one after another. Every body here does nothing except storing the flow token.
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace board {
class BlockEntity;
}

namespace flow {

class BaseManager : public engine::Component {
 public:
  // The current level flow's token; a new one at start-up and at every level load, the old one cancelled when its
  // level is torn down. A manager ties its asynchronous work of a level to it.
  engine::CancellationToken GameFlowCancellationToken;

  virtual void Initialize(engine::CancellationToken token) { GameFlowCancellationToken = std::move(token); }
  virtual void ReinitializeByLevelLoad(engine::CancellationToken token) {
    GameFlowCancellationToken = std::move(token);
  }
  virtual engine::Task<> RunLoadLevelAsync(bool isFirstSessionPlay) {
    (void)isFirstSessionPlay;
    co_return;
  }
  virtual void HandleOnLevelAppeared() {}
  virtual void HandleOnLevelDestroyed() {}
  virtual void HandleOnLevelLost() {}
  virtual void HandleLevelCountDownStarted() {}
  virtual void HandleOnLevelRevivedBombExploded() {}
  virtual void HandleOnLevelRevivedFailedGate() {}
  virtual void HandleOnLevelRevivedFailedBoxClose() {}
  virtual void HandleOnLevelRevivedFailedWrongBoxOrder() {}
  virtual void HandleOnHammerBoosterStarted() {}
  virtual void HandleOnBombBoosterStarted() {}
  virtual void HandleOnHammerBoosterStopped() {}
  virtual void HandleOnMagnetBoosterStopped() {}
  virtual void HandleOnBlockRemoved(board::BlockEntity& block) { (void)block; }
  // Called by the manager on itself when the application is paused (true) or resumed (false).
  virtual void HandleOnApplicationPause(bool paused) { (void)paused; }
};

}  // namespace flow
