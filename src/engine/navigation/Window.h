#pragma once
// A window: the component at the root of every screen, modal and sheet template. The container that pushes it
// calls the hooks below in this order: OnLoad (with the push's argument), WillPush, the entry transition,
// DidPush; and when it is popped: WillPop, the exit transition, DidPop, then the object is destroyed (or kept
// for the next push of the same key when ReuseOnClose). Every hook may wait; the container waits for it.
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class WindowContainer;

// The base of what a push hands to the window it opens. Windows cast it to the type they expect.
struct WindowArgument {
  virtual ~WindowArgument() = default;
};

// How a window stands during a transition: opacity 0..1, uniform scale, and an offset in its parent's units
// from where it rests.
struct WindowPose {
  float alpha = 1;
  float scale = 1;
  Vec2 offset{0, 0};
  bool operator==(const WindowPose&) const = default;
};

class Window : public Component {
 public:
  // The key it was pushed with, and the container holding it; empty and null while it is not on a stack.
  const std::string& Key() const { return _key; }
  WindowContainer* Container() const;
  bool IsOnStack() const { return _onStack; }

  // Kept inactive by its container after it is popped and handed out again for the next push of its key.
  bool reuseOnClose = false;

  // The pose of the last transition frame.
  const WindowPose& Pose() const { return _pose; }
  // Shows a transition frame. The base scales and offsets the transform; a window drawn by the UI also sets
  // the opacity of its canvas group here.
  virtual void ApplyPose(const WindowPose& pose);

 protected:
  friend class WindowContainer;
  // By value: the overrides are coroutines, whose reference parameters would not outlive their first wait.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual Task<> OnLoad(std::shared_ptr<WindowArgument> /*argument*/) { return CompletedTask(); }
  virtual Task<> WillPush() { return CompletedTask(); }
  virtual Task<> DidPush() { return CompletedTask(); }
  virtual Task<> WillPop() { return CompletedTask(); }
  virtual Task<> DidPop() { return CompletedTask(); }

 private:
  std::string _key;
  ObjectId _container;
  Vec3 _restPosition{0};
  WindowPose _pose;
  bool _onStack = false;
};

}  // namespace engine
