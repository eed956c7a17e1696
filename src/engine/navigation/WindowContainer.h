#pragma once
// A named stack of windows of one kind, on its own scene object under which the windows are created. Windows are
// pushed by template key (World::Instantiate) and popped from the top, with a transition per kind:
//   Screen: the new screen cross-fades over the old, which is then hidden until it is on top again.
//   Modal:  the modal pops in (scale and fade) over a backdrop that dims everything below it.
//   Sheet:  the sheet slides in from the right over the old, which is then hidden.
// Operations run one at a time in the order they were asked for: a push asked for during a transition starts
// when that transition has ended. Input is blocked while an operation runs. Destroying an operation's task
// cancels it: its turn and its input block are released, and a window caught mid-transition is left at rest.
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/navigation/Window.h"
#include "engine/scene/Component.h"

namespace engine {

class Backdrop;
class InputBlocker;

enum class ContainerKind { Screen, Modal, Sheet };

struct PushOptions {
  std::string key;  // template key
  bool animate = true;
  // Called once the window has been created and loaded, before its entry transition.
  std::function<void(Window&)> onLoaded = nullptr;
  // Opacity of the modal's backdrop; negative: the container's backdropAlpha.
  float backdropAlpha = -1;
};

class WindowContainer final : public Component {
 public:
  explicit WindowContainer(ContainerKind kind) : _kind(kind) {}

  ContainerKind Kind() const { return _kind; }
  // The name it is found by: its object's name.
  const std::string& Name() const;

  // Transition lengths in unscaled seconds, and the look of the transitions.
  float duration = 0.25f;
  float backdropAlpha = 0.7f;
  float modalStartScale = 0.85f;
  float slideDistance = 720;  // how far a sheet travels, in its parent's units

  // Creates the window of options.key under this container, loads it with argument and shows it on top.
  // Completes with the window once its entry transition has ended. Fails (std::runtime_error) when the key has
  // no template or its root has no Window; a failure in a hook ends the push with that failure, and a window
  // that was created is then destroyed.
  Task<Window*> Push(PushOptions options, std::shared_ptr<WindowArgument> argument = nullptr);
  // Puts a window that already sits under this container (built with the scene, like a root screen) on top of
  // the stack without a transition: runs its load hook with argument, then WillPush and DidPush. key names it.
  Task<> Adopt(Window& window, std::string key, std::shared_ptr<WindowArgument> argument = nullptr);
  // Pops the top window; nothing when the stack is empty.
  Task<> Pop(bool animate = true);

  // Bottom first. Windows being popped stay listed until their exit transition has ended.
  std::span<const Weak<Window>> Windows() const { return _stack; }
  size_t Count() const { return _stack.size(); }
  Window* Top() const { return _stack.empty() ? nullptr : _stack.back().Get(); }
  // True while an operation runs or waits for its turn.
  bool IsBusy() const { return !_turns.empty(); }
  // The backdrop under window (modals only), or null.
  Backdrop* BackdropOf(const Window& window) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  class Turn;
  Task<Turn> WaitForTurn();
  Task<> PopTop(bool animate);
  Task<> Animate(Window& entering, Window* leaving, Backdrop* backdrop, float backdropTarget, bool forward);
  Window* Create(const std::string& key);
  void Retire(Window& window);
  InputBlocker* Blocker() const;

  ContainerKind _kind;
  std::vector<Weak<Window>> _stack;
  std::vector<std::pair<Weak<Window>, Weak<Backdrop>>> _backdrops;
  std::vector<Weak<Window>> _reusable;  // popped windows kept for their key
  std::deque<uint64_t> _turns;          // operations in order; the front one runs
  uint64_t _nextTurn = 1;
};

// A container by name among those of the current runtime's Navigation, or null.
WindowContainer* FindContainer(std::string_view name);

}  // namespace engine
