#pragma once
// A component: behaviour attached to a game object. The engine calls the hooks below; override those you need.
//
// Order for one component: OnCreate (when added to an active object, else at its first activation), OnEnable,
// Start (before its first Update), then Update / LateUpdate / FixedUpdate every frame while enabled, OnDisable,
// OnDestroy (at the end of the frame in which it was destroyed).
#include <functional>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *_owner; }
  Transform& transform() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Cancelled when this component is destroyed: the token for everything it starts.
  CancellationToken DestroyToken();

  // Runs a task owned by this component: it ends with the component.
  void Run(Task<> task);
  // Runs a routine: like Run, but it also stops when the object is deactivated or StopRoutines is called.
  void StartRoutine(Task<> routine);
  void StopRoutines();
  // Calls action after delay seconds unless the component is destroyed first.
  uint64_t Invoke(float delay, std::function<void()> action, TimeKind kind = TimeKind::Scaled);

  template <class T>
  T* Get() const;

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* _owner = nullptr;
  CancellationSource _destroySource;
  CancellationSource _routineSource;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  size_t _updateIndex = size_t(-1);  // place in the world's update list, or none
  bool _onEnableCalled = false;
};

}  // namespace engine
