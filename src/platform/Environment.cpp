/*
 * Looks a variable up in the live process or in a fixed map, treating empty as unset.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> Environment::Get(std::string_view name) const {
  if (_process) {
    // getenv needs a null-terminated name.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value) return std::nullopt;
    return std::string(value);
  }
  const auto found = _variables.find(name);
  if (found == _variables.end() || found->second.empty()) return std::nullopt;
  return found->second;
}

}  // namespace platform
