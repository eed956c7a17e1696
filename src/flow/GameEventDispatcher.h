#pragma once
// The game's event hub: thirteen multicast events through which the board, the level managers, the player data
// and the screens tell each other what happened without holding references to one another. One hub exists per
// runtime; the game director creates it at start-up, so a raiser asks EventDispatcher() and skips raising while
// it is null. Raising calls every subscriber at once, on the caller's thread, in subscription order; an event
// without subscribers does nothing. Main thread only.
#include <cstdint>
#include <memory>

#include "data/definitions/Definitions.h"
#include "engine/core/Event.h"

namespace board {
class BlockEntity;
}

namespace flow {

// The payload of ResourceUpdated: one change of what the player owns.
struct ResourceEventData {
  ResourceEventData(data::ResourceType resourceType, int64_t resourceNumber, bool isAdded, bool updateVisual,
                    bool showEffect)
      : resourceType(resourceType),
        resourceNumber(resourceNumber),
        isAdded(isAdded),
        updateVisual(updateVisual),
        showEffect(showEffect) {}

  data::ResourceType resourceType;
  int64_t resourceNumber;  // the amount of this change, not the new total
  bool isAdded;            // true for a gain, false for a loss
  bool updateVisual;       // the counters shown should refresh
  bool showEffect;         // an effect should accompany the refresh
};

class GameEventDispatcher {
 public:
  engine::Event<> LevelPreloaded;
  engine::Event<> LevelStarted;
  engine::Event<data::LevelEndType> LevelEnded;
  engine::Event<data::GameActionType> GameActionProceeded;
  engine::Event<data::BoosterType, bool /*isFromTutorial*/> BoosterTriggered;
  engine::Event<data::PreBoosterType, bool /*active*/> PreBoosterActivated;
  engine::Event<board::BlockEntity&> BlockedRemoved;
  engine::Event<board::BlockEntity&> BlockOut;
  engine::Event<const ResourceEventData&> ResourceUpdated;
  engine::Event<data::LevelEndType> LevelResultCalculated;
  engine::Event<> LivesResourceUpdated;
  engine::Event<> ZenModeTimeUpdated;
  engine::Event<> BreakThePig;
};

// The hub of the current runtime, or null before the director has created it.
GameEventDispatcher* EventDispatcher();
// Creates the hub of the current runtime, which owns it until it ends; a later call returns the same hub.
GameEventDispatcher& CreateEventDispatcher();

// Tells the current hub's GameActionProceeded subscribers of the action; nothing while there is no hub.
inline void RaiseGameAction(data::GameActionType action) {
  if (GameEventDispatcher* hub = EventDispatcher()) hub->GameActionProceeded.Raise(action);
}

}  // namespace flow
