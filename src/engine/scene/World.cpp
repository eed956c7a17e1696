/*
 * Runs the life of game objects and their components, from creation through the per-frame hooks to
 * destruction. Enabling a component lists it for updates and, until it has started, for Start;
 * disabling it empties its slot. Destroy only marks and queues ids, and FlushDestroyed later frees
 * the objects, so hooks can destroy things while a pass is running. Scenes are swapped the same
 * way: the old one is kept until its objects have been flushed.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* Scene::Find(std::string_view name) const {
  for (GameObject* root : _roots)
    if (root->Name() == name && !root->IsDestroying()) return root;
  return nullptr;
}

World::World(ObjectTable& table) : _table(table), _active(new Scene("")), _persistent(new Scene("DontDestroyOnLoad")) {}

World::~World() { Clear(); }

void World::Clear() {
  // DestroyNow must take the object out of _roots, which it does through DetachFromParent;
  // otherwise these loops would not end.
  for (Scene* scene : {_active.get(), _persistent.get()}) {
    while (!scene->_roots.empty()) DestroyNow(*scene->_roots.back());
  }
  for (auto& scene : _unloading)
    while (!scene->_roots.empty()) DestroyNow(*scene->_roots.back());
  _unloading.clear();
  _pendingDestroy.clear();
  Compact();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto* object = new GameObject(std::move(name), *this);
  ++_objectCount;
  if (parent) {
    object->_parent = parent;
    parent->_children.push_back(object);
    // A child starts with its parent's active state and layer. It gets no _scene here, since that
    // pointer is set for roots.
    object->_activeInHierarchy = parent->_activeInHierarchy;
    object->_layer = parent->_layer;
  } else {
    AddRoot(*object, *_active);
  }
  return *object;
}

void World::AddRoot(GameObject& object, Scene& scene) {
  object._scene = &scene;
  scene._roots.push_back(&object);
}

void World::RemoveRoot(GameObject& object) {
  if (!object._scene) return;
  auto& roots = object._scene->_roots;
  roots.erase(std::find(roots.begin(), roots.end(), &object));
  object._scene = nullptr;
}

// Runs one hook so that a std::exception from it is logged and reported without stopping the hooks
// of other components. The component must still exist after the call, because the message reads
// its object's name; Destroy keeps to this by only queuing.
template <class F>
void World::Guard(Component& c, const char* hook, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    std::string what = fmt::format("{} of a component on '{}' failed: {}", hook, c.gameObject().Name(), e.what());
    LogError("{}", what);
    if (onFault) onFault(what);
  }
}

void World::Created(Component& c) {
  if (c._created) return;
  // Set before the hook, so a hook that throws or leads back here is not run a second time.
  c._created = true;
  Guard(c, "OnCreate", [&] { c.OnCreate(); });
}

void World::Activate(Component& c) {
  // An index of size_t(-1) means the component is not in _updating, which makes a repeated
  // Activate or Deactivate harmless.
  if (c._updateIndex != size_t(-1)) return;
  c._updateIndex = _updating.size();
  _updating.push_back(&c);
  ++_activeCount;
  if (!c._started) _starting.push_back(&c);
  // Listing and flag are complete before OnEnable runs, so a component that disables itself inside
  // the hook is removed properly and gets its OnDisable.
  c._onEnableCalled = true;
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::Deactivate(Component& c) {
  if (c._updateIndex == size_t(-1)) return;
  // The slot is nulled rather than erased: erasing would shift the later components, making their
  // stored indices wrong and a running pass skip one. Compact closes the gaps afterwards.
  _updating[c._updateIndex] = nullptr;
  c._updateIndex = size_t(-1);
  --_activeCount;
  _needsCompact = true;
  if (c._onEnableCalled) {
    c._onEnableCalled = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::RunStarts() {
  // Components enabled during a Start get theirs in the same pass.
  for (size_t i = 0; i < _starting.size(); ++i) {
    Component* c = _starting[i];
    // Enabling, disabling and enabling again before the first Start lists a component twice;
    // _started lets only the first entry through.
    if (c->_started || c->_updateIndex == size_t(-1)) continue;
    c->_started = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
  // Those disabled before their Start stay listed by Activate when enabled again.
  _starting.clear();
}

void World::RunUpdates() {
  size_t count = _updating.size();  // added during the pass wait for the next frame
  // Loops by index because a hook may enable a component and make the vector reallocate. With
  // three entries at the start, a fourth lands at index 3 and is not visited in this pass.
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _updating[i]; c && c->_started) Guard(*c, "Update", [&] { c->Update(); });
}

void World::RunLateUpdates() {
  // Counted afresh, so an already started component that was enabled again during Update is
  // included here.
  size_t count = _updating.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _updating[i]; c && c->_started) Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
}

void World::RunFixedUpdates() {
  size_t count = _updating.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _updating[i]; c && c->_started) Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
}

void World::BroadcastPause(bool paused) {
  size_t count = _updating.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _updating[i]) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
  size_t count = _updating.size();
  for (size_t i = 0; i < count; ++i)
    if (Component* c = _updating[i]) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void World::Destroy(GameObject& object) {
  if (object._destroying) return;
  // The whole subtree counts as destroying from now on.
  struct Mark {
    static void Run(GameObject& o) {
      o._destroying = true;
      for (GameObject* child : o._children) Run(*child);
    }
  };
  Mark::Run(object);
  // The id is queued, not the pointer, because the object may be freed before its turn comes.
  // Destroying an object and then one of its components queues both; the object takes the
  // component with it, and the second id finds nothing.
  _pendingDestroy.push_back(object.Id());
}

void World::Destroy(Component& component) {
  if (component._destroying) return;
  component._destroying = true;
  _pendingDestroy.push_back(component.Id());
}

void World::FlushDestroyed() {
  // Destroy hooks may destroy more; keep going until nothing is pending.
  while (!_pendingDestroy.empty()) {
    // Hooks append to _pendingDestroy while this batch is walked, so the batch is moved out first.
    // The clear makes the moved-from vector definitely empty.
    auto pending = std::move(_pendingDestroy);
    _pendingDestroy.clear();
    for (ObjectId id : pending) {
      Object* object = _table.Find(id);
      if (!object) continue;  // went with an ancestor
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(*go);
      } else {
        // The cast holds because the two Destroy overloads queue nothing but game objects and
        // components.
        DestroyNow(static_cast<Component&>(*object));
      }
    }
  }
  // Comes after the loop because roots awaiting destruction still point to their old scene.
  _unloading.clear();
  if (_needsCompact) Compact();
}

// OnDisable comes before OnDestroy, then the cancellations. The component must leave _starting
// before it is erased from its owner, or RunStarts would follow a dangling pointer.
void World::DestroyNow(Component& c) {
  c._destroying = true;
  Deactivate(c);
  if (c._created) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  c._routineSource.Cancel();
  c._destroySource.Cancel();
  std::erase(_starting, &c);
  auto& list = c._owner->_components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // frees the component
}

void World::DestroyNow(GameObject& object) {
  object._destroying = true;
  // Children first, last child first.
  while (!object._children.empty()) DestroyNow(*object._children.back());
  if (object._activeInHierarchy) {
    object._activeInHierarchy = false;
    // All components are disabled before the first OnDestroy, so none is still enabled when a
    // sibling is torn down.
    for (auto& c : object._components) Deactivate(*c);
  }
  for (auto& c : object._components) {
    c->_destroying = true;
    if (c->_created) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    c->_routineSource.Cancel();
    c->_destroySource.Cancel();
  }
  if (!_starting.empty()) std::erase_if(_starting, [&](Component* c) { return &c->gameObject() == &object; });
  object._destroySource.Cancel();
  object.DetachFromParent();
  object._components.clear();
  --_objectCount;
  delete &object;
}

// Closes the gaps in enabling order: A, null, C becomes A, C, and C's index changes from 2 to 1.
// Must not run during a pass over _updating, whose count and positions would no longer fit.
void World::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < _updating.size(); ++i) {
    if (!_updating[i]) continue;
    _updating[i]->_updateIndex = out;
    _updating[out++] = _updating[i];
  }
  _updating.resize(out);
  _needsCompact = false;
}

// The first match wins, so a later registration under the same key is not found. The pointer holds
// only until the list grows.
const World::Builder* World::FindBuilder(const std::vector<Builder>& list, std::string_view key) const {
  for (auto& b : list)
    if (b.key == key) return &b;
  return nullptr;
}

void World::RegisterScene(std::string key, SceneBuilder builder) {
  _scenes.push_back({std::move(key), std::move(builder), {}});
}

bool World::HasScene(std::string_view key) const { return FindBuilder(_scenes, key) != nullptr; }

bool World::LoadScene(std::string_view key) {
  const Builder* builder = FindBuilder(_scenes, key);
  if (!builder) {
    std::string what = fmt::format("No scene has the key '{}'", key);
    LogError("{}", what);
    if (onFault) onFault(what);
    return false;
  }
  // Destroy only marks and queues, so _roots does not change under this loop.
  for (GameObject* root : _active->_roots) Destroy(*root);
  _unloading.push_back(std::move(_active));
  // The new scene must be in place before its builder runs, because CreateObject puts new roots
  // into the active scene. Listeners are told once it is built.
  _active.reset(new Scene(std::string(key)));
  builder->scene(*_active);
  activeSceneChanged.Raise(*_active);
  return true;
}

namespace {
// The key is taken by value so that the coroutine keeps its own copy across the wait; the world is
// held by reference and must outlive the task.
Task<bool> LoadAfterFrame(World& world, std::string key) {
  co_await NextFrame(FramePhase::PreUpdate);
  co_return world.LoadScene(key);
}
}  // namespace

Task<bool> World::LoadSceneAsync(std::string key) { return LoadAfterFrame(*this, std::move(key)); }

void World::RegisterTemplate(std::string key, TemplateBuilder builder) {
  _templates.push_back({std::move(key), {}, std::move(builder)});
}

bool World::HasTemplate(std::string_view key) const { return FindBuilder(_templates, key) != nullptr; }

std::vector<std::string> World::TemplateKeys(std::string_view prefix) const {
  std::vector<std::string> keys;
  for (const Builder& builder : _templates)
    if (builder.key.starts_with(prefix) && std::find(keys.begin(), keys.end(), builder.key) == keys.end())
      keys.push_back(builder.key);
  return keys;
}

GameObject* World::Instantiate(std::string_view key, GameObject* parent) {
  const Builder* builder = FindBuilder(_templates, key);
  if (!builder) {
    std::string what = fmt::format("No template has the key '{}'", key);
    LogError("{}", what);
    if (onFault) onFault(what);
    return nullptr;
  }
  GameObject& root = CreateObject(std::string(key), parent);
  builder->tree(root);
  return &root;
}

}  // namespace engine
