/*
 * Keeps the hub in a slot of the runtime's core state; lookups return null until the first create
 * call fills that slot.
 */
#include "flow/GameEventDispatcher.h"

#include "core/CoreState.h"

namespace flow {
namespace {
struct DispatcherSlot {
  std::unique_ptr<GameEventDispatcher> hub;
};
}  // namespace

GameEventDispatcher* EventDispatcher() { return core::Of<DispatcherSlot>().hub.get(); }

GameEventDispatcher& CreateEventDispatcher() {
  auto& slot = core::Of<DispatcherSlot>();
  if (!slot.hub) slot.hub = std::make_unique<GameEventDispatcher>();
  return *slot.hub;
}

}  // namespace flow
