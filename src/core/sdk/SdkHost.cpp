/*
 * Keeps track of one live host in the core state and runs work posted to the host's queue.
 * Instance reuses the tracked host or builds a persistent one; each frame the host's Update drains
 * its queue. Every host has a queue of its own, so actions left in a destroyed host's queue do not
 * move to its successor.
 */
#include "core/sdk/SdkHost.h"

#include "core/CoreState.h"
#include "core/Live.h"
#include "core/TypeName.h"
#include "engine/scene/GameObject.h"

namespace core {

namespace {
struct HostSlot {
  engine::Weak<SdkHost> host;
};
}  // namespace

void MainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard guard(_lock);
  _actions.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  std::lock_guard guard(_lock);
  while (!_actions.empty()) {
    // Taken off the queue before it runs, so an action that throws is not run again and one that
    // posts finds the queue consistent. The lock is recursive because such a Post locks it again
    // on this thread.
    std::function<void()> action = std::move(_actions.front());
    _actions.pop_front();
    try {
      action();
    } catch (const std::exception& failure) {
      // typeid on the reference gives the thrown object's own class, not std::exception.
      engine::LogError("{}: {}", FullTypeName(typeid(failure)), failure.what());
    } catch (...) {
      engine::LogError("a main-thread action failed");
    }
  }
}

size_t MainThreadQueue::Count() const {
  std::lock_guard guard(_lock);
  return _actions.size();
}

SdkHost& SdkHost::Instance() {
  auto& slot = Of<HostSlot>();
  if (LiveOrNull(slot.host)) return *slot.host;
  engine::GameObject& object = engine::GameObject::Create(ObjectName);
  SdkHost& host = object.Add<SdkHost>();
  // Written here too, so the next call finds this host whenever OnCreate runs.
  slot.host = host;
  object.MakePersistent();
  return host;
}

// A host added to an object by other code becomes the tracked one as well, but this does not make
// it persistent.
void SdkHost::OnCreate() { Of<HostSlot>().host = *this; }

void SdkHost::InvokeDelay(std::function<void()> action, float delay) {
  if (!action) return;
  Invoke(delay, std::move(action), engine::TimeKind::Scaled);
}

void KeepAcrossScenes::OnCreate() {
  gameObject().SetParent(nullptr);
  gameObject().MakePersistent();
}

}  // namespace core
