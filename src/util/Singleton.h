#pragma once
// A component singleton without a lock or persistence: the one T of the scene, found or made on first use. T names
// its object: `static constexpr std::string_view SingletonName = "IAPControl";`. The instance is kept by the
// runtime's helpers, so it goes with the runtime. A T that overrides OnCreate or OnDestroy calls these first.
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "util/Utilities.h"

namespace util {

template <class T>
class Singleton : public engine::Component {
 public:
  // The instance: the registered one while it lives, else the first active T of the scene, else a T on a new
  // object named T::SingletonName.
  static T& Instance() {
    if (T* current = Registered()) return *current;
    T* found = engine::Runtime::Current().world().FindObjectOfType<T>();
    if (!found) found = &engine::GameObject::Create(std::string(T::SingletonName)).template Add<T>();
    Shared().SetSingleton(typeid(T), found->Id());
    return *found;
  }

 protected:
  // The first T becomes the instance; a later one destroys its own object.
  void OnCreate() override {
    T* current = Registered();
    if (!current) {
      Shared().SetSingleton(typeid(T), Id());
    } else if (current != this) {
      engine::Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    if (Shared().SingletonOf(typeid(T)) == Id()) Shared().SetSingleton(typeid(T), {});
  }

 private:
  // Only T itself derives from Singleton<T>.
  Singleton() = default;
  friend T;

  static T* Registered() {
    engine::ObjectId id = Shared().SingletonOf(typeid(T));
    auto* object = static_cast<T*>(engine::CurrentObjectTable().Find(id));
    return object && !object->IsDestroying() ? object : nullptr;
  }
};

}  // namespace util
