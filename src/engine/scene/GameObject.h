#pragma once
// A named scene object with ordered children, an active flag, a transform and components.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
 public:
  // Creates an active object under parent (or at the root of the active scene).
  static GameObject& Create(std::string name, GameObject* parent = nullptr);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }

  // Physics and camera layer, 0..31.
  int Layer() const { return _layer; }
  void SetLayer(int layer, bool includeChildren = false);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  GameObject* Parent() const { return _parent; }
  std::span<GameObject* const> Children() const { return _children; }
  size_t ChildCount() const { return _children.size(); }
  GameObject* Child(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
  // Moves this object under parent (null: scene root). With keepWorldPose the world position, rotation and
  // scale stay as they are.
  void SetParent(GameObject* parent, bool keepWorldPose = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const GameObject& ancestor) const;
  // A descendant by a "/"-separated path of names, or null.
  GameObject* Find(std::string_view path) const;
  GameObject& Root();

  // The scene this object belongs to (that of its root).
  Scene& scene() const;
  // Keeps the object (a root) when another scene loads.
  void MakePersistent();

  // Adds a component; its OnCreate runs at once when the object is active.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : _components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) return p;
    return nullptr;
  }
  template <class T>
  T& GetOrAdd() {
    if (T* p = Get<T>()) return *p;
    return Add<T>();
  }
  template <class T>
  void GetAll(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) out.push_back(p);
  }
  // Depth first, this object included.
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* p = Get<T>()) return p;
    for (GameObject* child : _children)
      if (T* p = child->GetInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetAll(out);
    for (GameObject* child : _children) child->GetAllInChildren(out, includeInactive);
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* p = o->Get<T>()) return p;
    return nullptr;
  }
  std::span<const std::unique_ptr<Component>> Components() const { return _components; }

  // Cancelled when this object is destroyed.
  CancellationToken DestroyToken();

  ~GameObject() override;

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  GameObject(std::string name, World& world);
  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void DetachFromParent();

  World& _world;
  std::string _name;
  Transform _transform{*this};
  GameObject* _parent = nullptr;
  Scene* _scene = nullptr;  // set on roots only
  std::vector<GameObject*> _children;
  std::vector<std::unique_ptr<Component>> _components;
  CancellationSource _destroySource;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
};

// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);

template <class T>
T* Component::Get() const {
  return _owner->Get<T>();
}

}  // namespace engine
