/*
 * Keeps the tree of game objects consistent: parent and child links, the scene pointer held by
 * roots, and the cached active flag that decides when components are created, activated and
 * deactivated. Changes of the own active flag or of the parent end in UpdateActiveInHierarchy,
 * which walks the subtree and calls the world for the components it finds.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/scene/World.h"

namespace engine {

GameObject& GameObject::Create(std::string name, GameObject* parent) {
  return Runtime::Current().world().CreateObject(std::move(name), parent);
}

GameObject::GameObject(std::string name, World& world) : _world(world), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer, bool includeChildren) {
  _layer = layer;
  if (includeChildren)
    for (GameObject* child : _children) child->SetLayer(layer, true);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  // A root counts as having an active parent, so its own flag alone decides.
  UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && _activeSelf;
  // An unchanged result ends the walk, since the children depend only on this flag and their own.
  // Turning on a child of an inactive parent therefore activates nothing yet.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  if (now) {
    // Parents before children, so a child's OnCreate can rely on its parent's.
    for (size_t i = 0; i < _components.size(); ++i) {
      Component& c = *_components[i];
      if (!c._created) _world.Created(c);
      // The flags are read after Created because OnCreate may disable or destroy the component, or
      // deactivate this object.
      if (c._enabled && _activeInHierarchy && !c.IsDestroying()) _world.Activate(c);
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
  } else {
    // Children are shut down before this object's own components, the reverse of activation.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(false);
    for (size_t i = 0; i < _components.size(); ++i) {
      _world.Deactivate(*_components[i]);
      _components[i]->StopRoutines();
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Must be set before Created, since hooks reach their object through _owner.
  c._owner = this;
  _components.push_back(std::move(component));
  if (_activeInHierarchy) {
    _world.Created(c);
    if (c._enabled && _activeInHierarchy && !c.IsDestroying() && !IsDestroying()) _world.Activate(c);
  }
}

void GameObject::DetachFromParent() {
  if (_parent) {
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
  } else if (_scene) {
    _world.RemoveRoot(*this);
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPose) {
  // Refusing a descendant as parent keeps the tree free of cycles; the loops that climb _parent
  // would otherwise never end.
  if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) return;
  Vec3 position = _transform.Position();
  Quat rotation = _transform.Rotation();
  Vec3 scale = _transform.LossyScale();
  // Looked up while still attached: scene() reads the root's _scene, and a child just detached has
  // none of its own.
  Scene* scene = &this->scene();
  DetachFromParent();
  if (parent) {
    _parent = parent;
    parent->_children.push_back(this);
  } else {
    _world.AddRoot(*this, *scene);
  }
  if (keepWorldPose) {
    if (parent) {
      Quat parentRotation = parent->transform().Rotation();
      Vec3 parentScale = parent->transform().LossyScale();
      // A world scale of 6 under a parent scale of 2 becomes a local 3; a parent scale of 0 gives
      // 0 instead of a division by zero.
      auto safeDivide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
      _transform.SetLocal(
          parent->transform().InverseTransformPoint(position), glm::inverse(parentRotation) * rotation,
          {safeDivide(scale.x, parentScale.x), safeDivide(scale.y, parentScale.y), safeDivide(scale.z, parentScale.z)});
    } else {
      _transform.SetLocal(position, rotation, scale);
    }
  } else {
    _transform.MarkDirty();
  }
  UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

int GameObject::SiblingIndex() const {
  if (!_parent) {
    auto roots = scene().Roots();
    return int(std::find(roots.begin(), roots.end(), this) - roots.begin());
  }
  auto& s = _parent->_children;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
  std::vector<GameObject*>& list = _parent ? _parent->_children : scene()._roots;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts places after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
  // Negative values mean the front, values past the end the back.
  size_t at = index < 0 ? 0 : std::min(size_t(index), list.size());
  list.insert(list.begin() + std::ptrdiff_t(at), this);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* p = _parent; p; p = p->_parent)
    if (p == &ancestor) return true;
  return false;
}

// An empty path returns this object. The first live child with a matching name is taken without
// backtracking: for "a/b" with two children named a, only the first is searched for b.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : at->_children)
      if (child->_name == name && !child->IsDestroying()) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return *o;
}

Scene& GameObject::scene() const {
  const GameObject* o = this;
  while (o->_parent) o = o->_parent;
  return *o->_scene;
}

void GameObject::MakePersistent() {
  // Only roots carry a scene, so calling this on a child moves its whole tree.
  GameObject& root = Root();
  if (root._scene == &_world.PersistentScene()) return;
  _world.RemoveRoot(root);
  _world.AddRoot(root, _world.PersistentScene());
}

CancellationToken GameObject::DestroyToken() { return _destroySource.Token(); }

void Destroy(GameObject& object) { Runtime::Current().world().Destroy(object); }

void Destroy(Component& component) { Runtime::Current().world().Destroy(component); }

}  // namespace engine
