/*
 * Resolves services by type through locators tracked in one shared LocatorState, which holds the
 * global locator and the configured scene locators. A ServiceManager stores the services of one
 * locator, and Next decides where a missed look-up continues. Bootstrappers fill the state when
 * they are created, or earlier when Global or ForSceneOf needs their locator. Locators are held
 * weakly, and a destroyed one counts as absent.
 */
#include "core/sdk/ServiceLocator.h"

#include <algorithm>

#include "core/Live.h"
#include "engine/scene/World.h"

namespace core {

namespace {

struct LocatorState {
  engine::Weak<ServiceLocator> global;
  struct SceneEntry {
    const engine::Scene* scene;
    engine::Weak<ServiceLocator> locator;
  };
  std::vector<SceneEntry> scenes;

  // Null means either no entry or an entry whose locator has been destroyed; ConfigureForScene has
  // to handle both.
  ServiceLocator* ForScene(const engine::Scene& scene) {
    for (auto& entry : scenes)
      if (entry.scene == &scene && LiveOrNull(entry.locator)) return entry.locator.Get();
    return nullptr;
  }
};

LocatorState& Locators() { return Of<LocatorState>(); }

ServiceLocator* LiveLocator(ServiceLocator* locator) { return IsLive(locator) ? locator : nullptr; }

}  // namespace

// Looks the service up by its id and never touches the service pointer, which may already dangle.
// A service without an id is always taken as live, and entries are never removed, so such an
// object must outlive the look-ups.
bool ServiceManager::Live(const Entry& entry) const {
  if (!entry.object) return true;
  const engine::Object* object = engine::CurrentObjectTable().Find(entry.object);
  return IsLive(object);
}

void ServiceManager::Add(std::type_index type, const std::string& name, void* service, engine::ObjectId object) {
  for (auto& entry : _entries) {
    if (entry.type != type) continue;
    if (Live(entry)) {
      engine::LogError("ServiceManager.Register: Service of type {} already registered", name);
      return;
    }
    // Reusing the entry keeps one per type, and the newcomer inherits its place in the order of
    // RegisteredServices.
    entry.service = service;  // the first service was a scene object that has been destroyed
    entry.object = object;
    return;
  }
  _entries.push_back({type, service, object});
}

// Matches the exact type it was registered under; a look-up by a base class of that type finds
// nothing. That match is also what makes the cast from void* back to T* in TryGet valid.
void* ServiceManager::Find(std::type_index type) const {
  for (auto& entry : _entries)
    if (entry.type == type) return Live(entry) ? entry.service : nullptr;
  return nullptr;
}

std::vector<void*> ServiceManager::RegisteredServices() const {
  std::vector<void*> out;
  for (auto& entry : _entries)
    if (Live(entry)) out.push_back(entry.service);
  return out;
}

ServiceLocator& ServiceLocator::Global() {
  LocatorState& state = Locators();
  if (LiveOrNull(state.global)) return *state.global;
  engine::World& world = engine::Runtime::Current().world();
  auto* bootstrapper = world.FindObjectOfType<GlobalLocatorBootstrapper>();
  if (!IsLive(bootstrapper)) bootstrapper = nullptr;
  if (!bootstrapper) {
    engine::GameObject& object = engine::GameObject::Create(GlobalObjectName);
    object.Add<ServiceLocator>();
    bootstrapper = &object.Add<GlobalLocatorBootstrapper>();
  }
  // Does nothing if the bootstrapper has already run, for instance from its own OnCreate.
  bootstrapper->BootstrapOnDemand();
  if (!LiveOrNull(state.global)) {
    // A bootstrapper that ran before another global existed and was refused: make this one global.
    bootstrapper->Container().ConfigureAsGlobal(bootstrapper->persistent);
  }
  return *state.global;
}

ServiceLocator& ServiceLocator::ForSceneOf(const engine::Component& component) {
  const engine::Scene& scene = component.gameObject().scene();
  LocatorState& state = Locators();
  // When Next calls this, the component is itself a locator; skipping it sends the search outward
  // instead of back to the same place.
  if (ServiceLocator* found = state.ForScene(scene); found && found != &component) return *found;
  // Walks a copy, since Container may add a component and bootstrapping runs further code during
  // the loop. Only bootstrappers sitting directly on a root object are found here.
  std::vector<engine::GameObject*> roots(scene.Roots().begin(), scene.Roots().end());
  for (engine::GameObject* root : roots) {
    if (!IsLive(root)) continue;
    auto* bootstrapper = root->Get<SceneLocatorBootstrapper>();
    if (!bootstrapper) continue;
    ServiceLocator& container = bootstrapper->Container();
    if (&container == &component) continue;
    bootstrapper->BootstrapOnDemand();
    return container;
  }
  return Global();
}

ServiceLocator& ServiceLocator::For(const engine::Component& component) {
  if (auto* nearest = LiveLocator(component.gameObject().GetInParent<ServiceLocator>())) return *nearest;
  return ForSceneOf(component);
}

bool ServiceLocator::IsGlobal() const { return Locators().global.Get() == this; }

ServiceLocator* ServiceLocator::Next() {
  if (IsGlobal()) return nullptr;
  ServiceLocator* next = nullptr;
  // Starts at the parent because GetInParent would find this locator on its own object.
  if (engine::GameObject* parent = gameObject().Parent()) next = LiveLocator(parent->GetInParent<ServiceLocator>());
  // Without a scene locator this ends in Global, so a missed look-up can create the global locator
  // object.
  if (!next) next = &ForSceneOf(*this);
  // Global may have just made this very locator the global one; the walk then ends instead of
  // searching it twice.
  return next == this ? nullptr : LiveLocator(next);
}

// The first live global stays: a second locator is refused with an error, and repeating the call
// on the current one only warns.
void ServiceLocator::ConfigureAsGlobal(bool persistent) {
  LocatorState& state = Locators();
  if (state.global.Get() == this) {
    engine::LogWarning("ServiceLocator.ConfigureAsGlobal: Already configured as global");
    return;
  }
  if (LiveOrNull(state.global)) {
    engine::LogError("ServiceLocator.ConfigureAsGlobal: Another ServiceLocator is already configured as global");
    return;
  }
  state.global = *this;
  if (persistent) gameObject().MakePersistent();
}

void ServiceLocator::ConfigureForScene() {
  LocatorState& state = Locators();
  const engine::Scene& scene = gameObject().scene();
  if (state.ForScene(scene)) {
    engine::LogError("ServiceLocator.ConfigureForScene: Another ServiceLocator is already configured for this scene");
    return;
  }
  // Drops an entry left by a destroyed locator, so a scene never has two.
  std::erase_if(state.scenes, [&](const LocatorState::SceneEntry& e) { return e.scene == &scene; });
  state.scenes.push_back({&scene, *this});
}

void ServiceLocator::OnDestroy() {
  LocatorState& state = Locators();
  if (state.global.Get() == this) {
    state.global.Reset();
    return;
  }
  std::erase_if(state.scenes, [&](const LocatorState::SceneEntry& e) { return e.locator.Get() == this; });
}

ServiceLocator& LocatorBootstrapper::Container() {
  // Looked up again if the locator was destroyed since the last call.
  if (!LiveOrNull(_container)) _container = gameObject().GetOrAdd<ServiceLocator>();
  return *_container;
}

void LocatorBootstrapper::BootstrapOnDemand() {
  if (_bootstrapped) return;
  // Set before Bootstrap runs, so a nested call returns at once. It also stays set when the
  // locator is refused, so Bootstrap is not tried again.
  _bootstrapped = true;
  Bootstrap();
}

}  // namespace core
