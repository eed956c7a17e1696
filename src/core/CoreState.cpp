/*
 * Finds or adds the current runtime's core state, and makes reading an unset clock or preference
 * store throw a logic_error naming the missing call instead of dereferencing null.
 */
#include "core/CoreState.h"

#include <stdexcept>

namespace core {

platform::Clock& CoreState::clock() const {
  if (!_clock) throw std::logic_error("the game core has no clock: call CoreState::SetClock first");
  return *_clock;
}

PreferenceStore& CoreState::preferences() const {
  if (!_preferences) throw std::logic_error("the game core has no preference store: call SetPreferences first");
  return *_preferences;
}

CoreState& State() {
  engine::Runtime& runtime = engine::Runtime::Current();
  if (CoreState* state = runtime.FindSystem<CoreState>()) return *state;
  return runtime.AddSystem<CoreState>();
}

}  // namespace core
