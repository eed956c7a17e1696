#include "engine/navigation/Navigation.h"

namespace engine {

WindowContainer* Navigation::Find(std::string_view name) const {
  for (auto& c : _containers)
    if (WindowContainer* container = c.Get(); container && !container->IsDestroying() && container->Name() == name)
      return container;
  return nullptr;
}

std::vector<WindowContainer*> Navigation::Containers() const {
  std::vector<WindowContainer*> out;
  for (auto& c : _containers)
    if (c.IsAlive()) out.push_back(c.Get());
  return out;
}

void Navigation::Register(WindowContainer& container) {
  std::erase_if(_containers, [](const Weak<WindowContainer>& c) { return !c.Get(); });
  _containers.emplace_back(container);
}

void Navigation::Unregister(WindowContainer& container) {
  std::erase_if(_containers, [&](const Weak<WindowContainer>& c) { return !c.Get() || c.Get() == &container; });
}

WindowContainer* FindContainer(std::string_view name) {
  Navigation* navigation = Runtime::Current().FindSystem<Navigation>();
  return navigation ? navigation->Find(name) : nullptr;
}

}  // namespace engine
