#pragma once
// Singleton components: at most one live instance of T, found in the loaded scenes or made on first access. A
// later duplicate destroys its own object when it is created; the first stays.
//
// - SceneSingleton<T> belongs to the scene it sits in and goes with it; one made by Instance() is named
//   "[Singleton]T".
// - PersistentSingleton<T> survives scene loads: one placed in a scene is renamed "[PersistentSingleton] T" when
//   created; one made by Instance() is named "T".
//
// Derive as `class PoolManager : public core::SceneSingleton<PoolManager>`. A subclass that overrides OnCreate
// calls the base's OnCreate first. Instances and locks live in the runtime's core state. The lock is
// re-entrant, since making the component inside Instance runs its creation step on the same thread.
#include <mutex>
#include <string>

#include "core/CoreState.h"
#include "core/Live.h"
#include "core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace core {

namespace detail {

template <class T>
struct SingletonSlot {
  engine::Weak<T> instance;
  std::recursive_mutex lock;
  T* Live() const { return LiveOrNull(instance); }
};

// Finds an active T in the loaded scenes or makes one; `made` renames and places a new object.
template <class T, class Made>
T& FindOrMake(Made&& made) {
  auto& slot = Of<SingletonSlot<T>>();
  if (T* live = slot.Live()) return *live;
  std::lock_guard guard(slot.lock);
  slot.instance = engine::Runtime::Current().world().FindObjectOfType<T>();
  if (!slot.Live()) {
    engine::GameObject& object = engine::GameObject::Create({});
    T& component = object.Add<T>();
    slot.instance = component;
    made(object);
  }
  return *slot.instance.Get();
}

// Registers `self` when no instance is live; destroys the object of a duplicate. True when self is the one.
template <class T>
bool Register(T& self) {
  auto& slot = Of<SingletonSlot<T>>();
  std::lock_guard guard(slot.lock);
  if (!slot.Live()) {
    slot.instance = self;
    return true;
  }
  if (slot.instance.Get() != &self) engine::Destroy(self.gameObject());
  return false;
}

}  // namespace detail

template <class T>
class SceneSingleton : public engine::Component {
 public:
  // The live instance; never missing. Main thread.
  static T& Instance() {
    return detail::FindOrMake<T>(
        [](engine::GameObject& object) { object.SetName("[Singleton]" + ShortTypeName<T>()); });
  }
  // Whether an instance is registered and alive, without making one.
  static bool Exists() { return Of<detail::SingletonSlot<T>>().Live() != nullptr; }
  virtual void Dispose() {}

 protected:
  void OnCreate() override { detail::Register(static_cast<T&>(*this)); }

 private:
  // Only T itself derives from SceneSingleton<T>.
  SceneSingleton() = default;
  friend T;
};

template <class T>
class PersistentSingleton : public engine::Component {
 public:
  static T& Instance() {
    return detail::FindOrMake<T>([](engine::GameObject& object) {
      object.SetName(ShortTypeName<T>());
      object.MakePersistent();
    });
  }
  static bool Exists() { return Of<detail::SingletonSlot<T>>().Live() != nullptr; }

 protected:
  void OnCreate() override {
    auto& self = static_cast<T&>(*this);
    auto& slot = Of<detail::SingletonSlot<T>>();
    std::lock_guard guard(slot.lock);
    if (!detail::Register(self)) return;
    gameObject().MakePersistent();
    gameObject().SetName("[PersistentSingleton] " + ShortTypeName<T>());
  }

 private:
  // Only T itself derives from PersistentSingleton<T>.
  PersistentSingleton() = default;
  friend T;
};

}  // namespace core
