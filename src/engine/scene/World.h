#pragma once
// The world holds every game object: the active scene, the persistent objects, scene and template builders, and
// the per-frame calls of the components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ObjectTable;

// A loaded scene: a key and its root objects.
class Scene {
 public:
  const std::string& Key() const { return _key; }
  std::span<GameObject* const> Roots() const { return _roots; }
  // A root object by name, or null.
  GameObject* Find(std::string_view name) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* root : _roots)
      if (!root->IsDestroying())
        if (T* p = root->GetInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (GameObject* root : _roots)
      if (!root->IsDestroying()) root->GetAllInChildren(out, includeInactive);
  }

 private:
  friend class World;
  friend class GameObject;
  explicit Scene(std::string key) : _key(std::move(key)) {}
  std::string _key;
  std::vector<GameObject*> _roots;
};

class World {
 public:
  using SceneBuilder = std::function<void(Scene& scene)>;
  using TemplateBuilder = std::function<void(GameObject& root)>;

  explicit World(ObjectTable& table);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  Scene& ActiveScene() { return *_active; }
  Scene& PersistentScene() { return *_persistent; }

  // First component of type T in the active scene, then among the persistent objects.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (T* p = _active->FindObjectOfType<T>(includeInactive)) return p;
    return _persistent->FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    _active->FindObjectsOfType(out, includeInactive);
    _persistent->FindObjectsOfType(out, includeInactive);
  }

  void RegisterScene(std::string key, SceneBuilder builder);
  bool HasScene(std::string_view key) const;
  // Replaces the active scene at once: its objects are destroyed at the end of this frame and the new scene's
  // builder runs now. False (and logged) for an unknown key; the old scene then stays.
  bool LoadScene(std::string_view key);
  // The same after one frame, as the asynchronous loading of a real asset would be.
  Task<bool> LoadSceneAsync(std::string key);
  Event<Scene&> activeSceneChanged;

  // Templates: object trees made by key (the pooled objects, modals, effects).
  void RegisterTemplate(std::string key, TemplateBuilder builder);
  bool HasTemplate(std::string_view key) const;
  // The keys of the registered templates that begin with prefix (all with an empty one), each once, in order of first
  // registration.
  std::vector<std::string> TemplateKeys(std::string_view prefix = {}) const;
  // A new tree named after key under parent; null, logged and reported as a fault for an unknown key.
  GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);

  void Destroy(GameObject& object);
  void Destroy(Component& component);

  // Frame hooks, called by the runtime.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  // Destroys everything now (at shutdown).
  void Clear();

  size_t ObjectCount() const { return _objectCount; }
  size_t ActiveComponentCount() const { return _activeCount; }
  // Called with the text of a failure caught in a component hook (besides the log).
  std::function<void(std::string_view)> onFault;

 private:
  friend class GameObject;
  friend class Component;

  struct Builder {
    std::string key;
    SceneBuilder scene;
    TemplateBuilder tree;
  };
  const Builder* FindBuilder(const std::vector<Builder>& list, std::string_view key) const;
  template <class F>
  void Guard(Component& c, const char* hook, F&& call);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void Created(Component& c);
  void AddRoot(GameObject& object, Scene& scene);
  void RemoveRoot(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Compact();

  ObjectTable& _table;
  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  std::vector<std::unique_ptr<Scene>> _unloading;
  std::vector<Builder> _scenes;
  std::vector<Builder> _templates;
  std::vector<Component*> _updating;  // enabled components of active objects, in enabling order; null: removed
  std::vector<Component*> _starting;
  std::vector<ObjectId> _pendingDestroy;
  size_t _objectCount = 0;
  size_t _activeCount = 0;
  bool _needsCompact = false;
};

}  // namespace engine
