#pragma once
// A runtime with tweens, the game's hub and flags, and a record of what the mechanics told the level: actions,
// ends and sounds.
#include <string>
#include <vector>

#include "board/mechanics/MechanicFeedback.h"
#include "core/CoreFixture.h"
#include "core/CoreState.h"
#include "core/ui/InputBlocker.h"
#include "engine/async/Cancellation.h"
#include "engine/tween/TweenSystem.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"

namespace board::testing {

class MechanicsTest : public core::testing::CoreTest {
 protected:
  MechanicsTest() {
    runtime.AddSystem<engine::TweenSystem>();
    flow::GameEventDispatcher& hub = flow::CreateEventDispatcher();
    subscriptions += hub.GameActionProceeded.Subscribe([this](data::GameActionType a) { actions.push_back(a); });
    subscriptions += hub.LevelEnded.Subscribe([this](data::LevelEndType e) { ends.push_back(e); });
    level.emplace();
  }
  ~MechanicsTest() override { subscriptions.Clear(); }

  engine::CancellationToken LevelToken() const { return level->Token(); }
  // The level ends and the next one begins.
  void NextLevel() { level.emplace(); }
  int Blocked() const { return core::ScreenInteractionBlocker::Instance().Count(); }
  const std::vector<std::string>& Sounds() const { return core::Of<MechanicSoundLog>().played; }

  std::optional<engine::CancellationSource> level;
  std::vector<data::GameActionType> actions;
  std::vector<data::LevelEndType> ends;
  engine::SubscriptionBag subscriptions;
};

}  // namespace board::testing
