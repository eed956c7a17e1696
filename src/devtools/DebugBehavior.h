#pragma once
// The base of every cheat page of the developer panel, and the list of them. A behaviour describes its page with
// an explicit list of fields and commands, shown while the behaviour is enabled; the list of behaviour types
// stands in for a scan of the game's types, so a new cheat page is one class and one line of that list.
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/debug/DebugPanel.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace devtools {

class DebugBehavior : public engine::Component {
 public:
  // The page: its title and its fields (bound to this behaviour's members) and commands.
  virtual engine::DebugPage DescribePage() = 0;

 protected:
  // The page is listed while the behaviour is enabled; it needs the runtime's panel, and is absent without one.
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::DebugPanel::PageId _page = 0;
};

// A type the panel can add: concrete and derived from DebugBehavior. (A class template is not a type, so the
// list can hold no generic one.)
template <class T>
constexpr bool IsValidDebugBehaviourType =
    std::is_base_of_v<DebugBehavior, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

struct DebugBehaviorType {
  std::string_view name;
  DebugBehavior& (*add)(engine::GameObject& object);
};

// Every cheat page, in the order the panel lists them.
std::span<const DebugBehaviorType> DebugBehaviorTypes();

}  // namespace devtools
