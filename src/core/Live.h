#pragma once
// Whether a scene object still counts: not destroyed, not about to be at the end of the frame, and (for a
// component) not on an object that is. Singletons, locators and pools treat a dying object as absent.
#include "engine/scene/GameObject.h"

namespace core {

inline bool IsLive(const engine::Object* object) {
  if (!object || object->IsDestroying()) return false;
  auto* component = dynamic_cast<const engine::Component*>(object);
  return !component || !component->gameObject().IsDestroying();
}

// The object behind the handle while it is live, else null.
template <class T>
T* LiveOrNull(const engine::Weak<T>& handle) {
  T* object = handle.Get();
  return IsLive(object) ? object : nullptr;
}

}  // namespace core
