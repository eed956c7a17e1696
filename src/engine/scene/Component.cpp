/*
 * Connects a component to its owner, the world and the scheduler, and ties the asynchronous work
 * it starts to one of two cancellation sources.
 */
#include "engine/scene/Component.h"

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform& Component::transform() const { return _owner->transform(); }

bool Component::IsActiveAndEnabled() const { return _enabled && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // Under an inactive object only the flag changes; UpdateActiveInHierarchy reads it when the
  // object becomes active.
  if (!_owner->ActiveInHierarchy() || IsDestroying()) return;
  World& world = Runtime::Current().world();
  if (enabled) {
    world.Activate(*this);
  } else {
    world.Deactivate(*this);
  }
}

CancellationToken Component::DestroyToken() { return _destroySource.Token(); }

void Component::Run(Task<> task) { Spawn(std::move(task), _destroySource.Token()); }

void Component::StartRoutine(Task<> routine) { Spawn(std::move(routine), _routineSource.Token()); }

void Component::StopRoutines() {
  _routineSource.Cancel();
  // Later routines take their token from this new source, not from the cancelled one.
  _routineSource = CancellationSource();
}

uint64_t Component::Invoke(float delay, std::function<void()> action, TimeKind kind) {
  return CurrentScheduler().Invoke(delay, std::move(action), _destroySource.Token(), kind);
}

}  // namespace engine
