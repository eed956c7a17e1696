/*
 * Describes failures as text and keeps the list of clear functions through which all registered
 * buses are emptied.
 */
#include "core/sdk/EventBus.h"

namespace core {

std::string detail::DescribeCurrentFailure() {
  try {
    // Rethrows the exception being handled, so call this only inside a catch block; elsewhere it
    // terminates the program.
    throw;
  } catch (const std::exception& failure) {
    return std::string(failure.what()) + "\n" + FullTypeName(typeid(failure));
  } catch (...) {
    return "unknown failure\n";
  }
}

void EventBusRegistry::Add(const std::string& name, void (*clear)()) {
  _names.push_back(name);
  _clears.push_back(clear);
  engine::LogInfo("Initialized EventBus<{}>", name);
}

void EventBusRegistry::ClearAllBuses() {
  engine::LogInfo("Clearing all buses...");
  // Walks a copy, so a bus registered during clearing cannot invalidate the loop.
  auto clears = Of<EventBusRegistry>()._clears;
  for (auto clear : clears) clear();
}

}  // namespace core
