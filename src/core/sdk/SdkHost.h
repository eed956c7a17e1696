#pragma once
// The SDK's host: one persistent scene object that gives plain SDK code a place for delayed calls, and a queue
// through which any thread hands work to the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/scene/Component.h"

namespace core {

// Actions for the main thread. Post may be called from any thread; Drain runs on the main thread and holds the
// lock while the actions run, so an action posted by another thread meanwhile waits for the drain to end, while
// one posted by an action on the main thread runs in the same drain.
class MainThreadQueue {
 public:
  // Appends the action; an empty one is ignored.
  void Post(std::function<void()> action);
  // Runs every queued action in order. A failing action is logged and the rest still run.
  void Drain();
  size_t Count() const;

 private:
  mutable std::recursive_mutex _lock;
  std::deque<std::function<void()>> _actions;
};

class SdkHost final : public engine::Component {
 public:
  static constexpr const char* ObjectName = "SdkHost";

  // The host: the last one created, else a new persistent object "SdkHost". Never searches the scene. Main
  // thread.
  static SdkHost& Instance();

  // Calls action after delay seconds of scaled time, unless the host is destroyed first.
  void InvokeDelay(std::function<void()> action, float delay);
  // Callable from any thread; the action runs on the main thread during the next frame's update.
  void InvokeOnMainThread(std::function<void()> action) { _queue->Post(std::move(action)); }
  // The queue itself, for a worker thread to keep: it stays valid after the host is gone (actions are lost).
  std::shared_ptr<MainThreadQueue> Queue() const { return _queue; }

 protected:
  void OnCreate() override;
  void Update() override { _queue->Drain(); }

 private:
  std::shared_ptr<MainThreadQueue> _queue = std::make_shared<MainThreadQueue>();
};

// Detaches its object from its parent and keeps it across scene loads.
class KeepAcrossScenes final : public engine::Component {
 protected:
  void OnCreate() override;
};

}  // namespace core
