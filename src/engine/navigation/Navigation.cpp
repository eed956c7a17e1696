/*
 * Keeps a list of weak handles to window containers for lookup by name, and ties the input blocker
 * to a shield object that is switched on and off with it.
 */
#include "engine/navigation/Navigation.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

Navigation::Navigation() {
  _blocker.OnChanged([this](bool blocked) {
    // Does nothing until CreateInputShield has made the shield, or once it is being destroyed.
    if (GameObject* shield = _shield.Get(); shield && !shield->IsDestroying()) shield->SetActive(blocked);
  });
}

void Navigation::CreateInputShield(int sortOrder) {
  if (_shield.IsAlive()) return;
  GameObject& root = Runtime::Current().world().CreateObject("InputShield");
  root.MakePersistent();
  Canvas& canvas = root.Add<Canvas>();
  canvas.sortOrder = sortOrder;
  GameObject& cover = Runtime::Current().world().CreateObject("Cover", &root);
  cover.Add<RectTransform>().Stretch();
  cover.Add<Image>().color = Color::Clear();
  // The callback reports only changes, so a block taken before the shield existed has to be read
  // here.
  root.SetActive(_blocker.IsBlocked());
  _shield = root;
}

WindowContainer* Navigation::Find(std::string_view name) const {
  // Skipping containers under destruction lets a new one of the same name be found already.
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
  // Clears handles of dead containers, so the list does not grow with them.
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
