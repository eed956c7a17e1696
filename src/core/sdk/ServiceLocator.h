#pragma once
// The SDK's service locator: modules publish themselves by interface and find each other without knowing the
// implementing class. There is one global locator, at most one per scene, and any object may carry one for its
// subtree. A look-up that misses walks outward: the nearest ancestor's locator, the scene's, then the global one.
//
// Services are not owned: the locator keeps a pointer. A service that is a scene object (a component) is held
// by its handle, so once destroyed it counts as absent and a new registration may take its place.
//
// SDK modules go through GlobalService<T>: `GlobalService<AdService>::Register(*this)`, `::Global()`.
// Main thread only.
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "core/CoreState.h"
#include "core/TypeName.h"
#include "core/sdk/SdkLog.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"

namespace core {

// One locator's registry: interface type -> service. The first registration of a type wins.
class ServiceManager {
 public:
  // Registers `service` under T unless T is taken, which is logged as an error. Returns this registry.
  template <class T>
  ServiceManager& Register(T& service) {
    const engine::Object* object = nullptr;
    if constexpr (std::is_polymorphic_v<T>) object = dynamic_cast<const engine::Object*>(&service);
    Add(typeid(T), FullTypeName<T>(), const_cast<void*>(static_cast<const void*>(&service)),
        object ? object->Id() : engine::ObjectId{});
    return *this;
  }
  // The service under T, or null.
  template <class T>
  T* TryGet() const {
    return static_cast<T*>(Find(typeid(T)));
  }
  // The service under T; throws std::invalid_argument when there is none.
  template <class T>
  T& Get() const {
    if (T* service = TryGet<T>()) return *service;
    throw std::invalid_argument("ServiceManager.Get: Service of type " + FullTypeName<T>() + " not registered");
  }
  // The live registered services, in registration order.
  std::vector<void*> RegisteredServices() const;

 private:
  struct Entry {
    std::type_index type;
    void* service;
    engine::ObjectId object;  // set when the service is a scene object
  };
  bool Live(const Entry& entry) const;
  void Add(std::type_index type, const std::string& name, void* service, engine::ObjectId object);
  void* Find(std::type_index type) const;
  std::vector<Entry> _entries;
};

class ServiceLocator final : public engine::Component {
 public:
  // The global locator: the one configured, else that of the first GlobalLocatorBootstrapper in the loaded
  // scenes, else a new persistent object "ServiceLocator [Global]".
  static ServiceLocator& Global();
  // The locator of the component's scene, else the global one.
  static ServiceLocator& ForSceneOf(const engine::Component& component);
  // The nearest locator on the component's object or an ancestor, else ForSceneOf.
  static ServiceLocator& For(const engine::Component& component);

  template <class T>
  ServiceLocator& Register(T& service) {
    _services.Register<T>(service);
    return *this;
  }
  // The service under T here or further out, or null.
  template <class T>
  T* TryGet() {
    for (ServiceLocator* locator = this; locator; locator = locator->Next())
      if (T* service = locator->_services.TryGet<T>()) return service;
    return nullptr;
  }
  // The same; throws std::invalid_argument "Could not resolve type 'T'." on a miss.
  template <class T>
  T& Get() {
    if (T* service = TryGet<T>()) return *service;
    throw std::invalid_argument("Could not resolve type '" + FullTypeName<T>() + "'.");
  }
  const ServiceManager& services() const { return _services; }
  bool IsGlobal() const;

  static constexpr const char* GlobalObjectName = "ServiceLocator [Global]";

 protected:
  void OnDestroy() override;

 private:
  friend class GlobalLocatorBootstrapper;
  friend class SceneLocatorBootstrapper;
  // The locator a miss here goes on to, or null from the global one.
  ServiceLocator* Next();
  void ConfigureAsGlobal(bool persistent);
  void ConfigureForScene();

  ServiceManager _services;
};

// Configures the locator on its object, once: when created, or earlier when a look-up needs it. Adds the
// locator to its object when missing.
class LocatorBootstrapper : public engine::Component {
 public:
  ServiceLocator& Container();
  void BootstrapOnDemand();
  bool HasBootstrapped() const { return _bootstrapped; }

 protected:
  void OnCreate() override { BootstrapOnDemand(); }
  virtual void Bootstrap() = 0;

 private:
  engine::Weak<ServiceLocator> _container;
  bool _bootstrapped = false;
};

class GlobalLocatorBootstrapper final : public LocatorBootstrapper {
 public:
  bool persistent = true;  // the object survives scene loads

 protected:
  void Bootstrap() override { Container().ConfigureAsGlobal(persistent); }
};

class SceneLocatorBootstrapper final : public LocatorBootstrapper {
 protected:
  void Bootstrap() override { Container().ConfigureForScene(); }
};

// The short road to the global locator for SDK services.
template <class T>
struct GlobalService {
  // The service, or null after the SDK error log "T is null!".
  static T* Global() {
    T* service = ServiceLocator::Global().TryGet<T>();
    if (!service) SdkLog::Error(ShortTypeName<T>() + " is null!");
    return service;
  }
  // Whether the service is registered; logs nothing.
  static bool Exist() { return ServiceLocator::Global().TryGet<T>() != nullptr; }
  static void Register(T& service) { ServiceLocator::Global().Register<T>(service); }
};

}  // namespace core
