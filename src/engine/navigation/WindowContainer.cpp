/*
 * Runs the window stack of one container. Push, Adopt and Pop are coroutines that first wait for a
 * Turn and hold it until they end, so two operations do not change the stack at the same time.
 * Create supplies a kept or new window, Animate moves it between hidden and at rest, and Retire
 * keeps or destroys it after a pop. Since a container or window can be destroyed during a wait,
 * the operations hold Weak handles and look again after waiting.
 */
#include "engine/navigation/WindowContainer.h"

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/navigation/Backdrop.h"
#include "engine/navigation/Navigation.h"

namespace engine {

namespace {

// Starts fast and slows towards the end; 0 and 1 map to themselves, and 0.5 gives 1 - 0.25 = 0.75.
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }

// The pose of the window a transition brings in (or takes out) at progress 0 (hidden) .. 1 (at rest).
WindowPose MovingPose(const WindowContainer& c, float p) {
  // At p = 0.75 a modal has opacity 0.75 and three quarters of its growth done, and a sheet still
  // stands a quarter of slideDistance to the side.
  switch (c.Kind()) {
    case ContainerKind::Modal:
      return {.alpha = p, .scale = Lerp(c.modalStartScale, 1, p)};
    case ContainerKind::Sheet:
      return {.offset = {c.slideDistance * (1 - p), 0}};
    case ContainerKind::Screen:
      return {.alpha = p};
  }
  return {};
}

// The window below fades out under a new screen; modals and sheets leave it as it is.
WindowPose BelowPose(const WindowContainer& c, float p) {
  return c.Kind() == ContainerKind::Screen ? WindowPose{.alpha = 1 - p} : WindowPose{};
}

}  // namespace

// The right of one operation to change the stack. Operations are served in the order they asked; the turn ends
// when this is destroyed, also when the operation's task is cancelled while it waits or works.
class WindowContainer::Turn {
 public:
  Turn(WindowContainer& owner, uint64_t id) : _owner(owner), _id(id) {}
  // A moved-from turn gets id 0, which tells its destructor to leave the queue alone; the entry
  // now belongs to the new object.
  Turn(Turn&& other) noexcept
      : _owner(other._owner), _id(std::exchange(other._id, 0)), _block(std::move(other._block)) {}
  Turn& operator=(Turn&&) = delete;
  // Removes the id wherever it stands in the queue, so an operation cancelled while waiting does
  // not hold up those behind it.
  ~Turn() {
    if (WindowContainer* owner = _owner.Get(); owner && _id) std::erase(owner->_turns, _id);
  }
  bool IsFront() const {
    WindowContainer* owner = _owner.Get();
    return owner && !owner->_turns.empty() && owner->_turns.front() == _id;
  }
  void Block(InputBlocker* blocker) {
    if (blocker) _block = blocker->Acquire();
  }

 private:
  Weak<WindowContainer> _owner;
  uint64_t _id;
  InputBlock _block;
};

namespace {

// Ends the operation quietly when the container was destroyed while it waited.
void ExpectAlive(const Weak<WindowContainer>& self) {
  if (!self.Get()) throw TaskCanceled{};
}

}  // namespace

const std::string& WindowContainer::Name() const { return gameObject().Name(); }

void WindowContainer::OnCreate() {
  if (Navigation* navigation = Runtime::Current().FindSystem<Navigation>()) {
    navigation->Register(*this);
  } else {
    LogWarning("window container '{}' made without a Navigation system: it cannot be found by name", Name());
  }
}

void WindowContainer::OnDestroy() {
  if (Navigation* navigation = Runtime::Current().FindSystem<Navigation>()) navigation->Unregister(*this);
}

// Null without a Navigation system; operations then still take turns but block no input.
InputBlocker* WindowContainer::Blocker() const {
  Navigation* navigation = Runtime::Current().FindSystem<Navigation>();
  return navigation ? &navigation->Blocker() : nullptr;
}

Backdrop* WindowContainer::BackdropOf(const Window& window) const {
  for (auto& [w, b] : _backdrops)
    if (w.Get() == &window) return b.Get();
  return nullptr;
}

// The Turn is built before its id is queued, so its destructor takes the id out again if the wait
// is cancelled. Input is blocked only once the turn has come, and dead windows are cleared from
// the stack before the operation looks at it.
Task<WindowContainer::Turn> WindowContainer::WaitForTurn() {
  Turn turn(*this, _nextTurn);
  _turns.push_back(_nextTurn++);
  if (!turn.IsFront()) co_await WaitUntil([&turn] { return turn.IsFront(); }, DestroyToken());
  turn.Block(Blocker());
  std::erase_if(_stack, [](const Weak<Window>& w) { return !w.IsAlive(); });
  co_return std::move(turn);
}

Window* WindowContainer::Create(const std::string& key) {
  for (auto it = _reusable.begin(); it != _reusable.end(); ++it) {
    // Retire leaves the key on a kept window, which is what makes it match here. It becomes the
    // last sibling, as a newly made one would.
    Window* kept = it->Get();
    if (kept && !kept->IsDestroying() && kept->Key() == key) {
      _reusable.erase(it);
      kept->gameObject().SetAsLastSibling();
      kept->gameObject().SetActive(true);
      return kept;
    }
  }
  GameObject* root = Runtime::Current().world().Instantiate(key, &gameObject());
  if (!root) throw std::runtime_error(fmt::format("no window template '{}'", key));
  Window* window = root->Get<Window>();
  if (!window) {
    Destroy(*root);
    throw std::runtime_error(fmt::format("template '{}' has no Window at its root", key));
  }
  window->_key = key;
  // Poses are offsets from this position, so it is read before the first pose is applied.
  window->_restPosition = root->transform().LocalPosition();
  return window;
}

void WindowContainer::Retire(Window& window) {
  window._onStack = false;
  window._container = {};
  if (window.reuseOnClose) {
    // Returns the window to its rest position and full opacity, so its next use starts from there
    // without measuring again.
    window.ApplyPose({});
    window.gameObject().SetActive(false);
    _reusable.emplace_back(window);
  } else {
    Destroy(window.gameObject());
  }
}

Task<> WindowContainer::Animate(Window& top, Window* below, Backdrop* backdrop, float backdropTarget, bool showing) {
  // Whatever ends the transition, cancellation included, leaves both windows at rest in their final pose.
  struct Settle {
    const WindowContainer& container;
    Weak<Window> top, below;
    Weak<Backdrop> backdrop;
    float backdropTarget;
    bool showing;
    ~Settle() {
      float p = showing ? 1.0f : 0.0f;
      if (Window* w = top.Get()) w->ApplyPose(MovingPose(container, p));
      if (Window* w = below.Get()) w->ApplyPose(BelowPose(container, p));
      if (Backdrop* b = backdrop.Get()) b->SetAlpha(backdropTarget * p);
    }
  } settle{*this, top, below, backdrop, backdropTarget, showing};

  Weak<WindowContainer> self(this);
  float elapsed = 0;
  while (true) {
    // A duration of zero gives t = 1 at once: the final pose is shown and the loop ends without
    // waiting a frame.
    float t = duration > 0 ? Clamp01(elapsed / duration) : 1.0f;
    // Hiding runs t backwards through the same curve. A quarter of the way in, showing has p = 1 -
    // 0.5625 = 0.4375, while hiding has p = 1 - 0.0625 = 0.9375.
    float p = OutQuad(showing ? t : 1 - t);
    if (Window* w = settle.top.Get()) w->ApplyPose(MovingPose(*this, p));
    if (Window* w = settle.below.Get()) w->ApplyPose(BelowPose(*this, p));
    if (Backdrop* b = settle.backdrop.Get()) b->SetAlpha(backdropTarget * p);
    if (t >= 1) break;
    co_await NextFrame(FramePhase::Update, DestroyToken());
    ExpectAlive(self);
    elapsed += Time().unscaledDeltaTime;
  }
}

Task<Window*> WindowContainer::Push(PushOptions options, std::shared_ptr<WindowArgument> argument) {
  Weak<WindowContainer> self(this);
  Turn turn = co_await WaitForTurn();
  ExpectAlive(self);

  Weak<Window> window = Create(options.key);
  Weak<Window> below = Top();
  Weak<Backdrop> backdrop;
  // A negative option means the container's own default.
  float backdropTarget = options.backdropAlpha >= 0 ? options.backdropAlpha : backdropAlpha;
  // Until the push is complete, a failure removes what it made.
  struct Undo {
    Weak<Window> window;
    Weak<Backdrop> backdrop;
    bool armed = true;
    // Runs before the turn is given up, because locals are destroyed in reverse order, so the next
    // operation does not start among leftovers.
    ~Undo() {
      if (!armed) return;
      if (Backdrop* b = backdrop.Get()) Destroy(b->gameObject());
      if (Window* w = window.Get()) Destroy(w->gameObject());
    }
  } undo{window, {}};

  // Hidden before the first wait, so the window does not show at rest while OnLoad is still
  // working.
  window->ApplyPose(MovingPose(*this, 0));
  co_await window->OnLoad(std::move(argument));
  ExpectAlive(self);
  if (!window) throw TaskCanceled{};
  if (options.onLoaded) options.onLoaded(*window);
  // The callback is foreign code and may have destroyed the window.
  if (!window) throw TaskCanceled{};

  if (_kind == ContainerKind::Modal) {
    GameObject& layer = Runtime::Current().world().CreateObject("Backdrop", &gameObject());
    // Takes the window's own place among the siblings, which puts the layer directly beneath it.
    layer.SetSiblingIndex(window->gameObject().SiblingIndex());
    Backdrop& b = layer.Add<Backdrop>();
    // Must be set before the backdrop's first Update, which destroys a backdrop without a live
    // owner.
    b._owner = window;
    backdrop = b;
    undo.backdrop = backdrop;
    _backdrops.emplace_back(window, backdrop);
  }
  window->_container = Id();
  window->_onStack = true;
  _stack.emplace_back(window);
  // From here the window belongs to the stack: a later cancellation leaves it there, and a pop
  // takes it off.
  undo.armed = false;

  co_await window->WillPush();
  ExpectAlive(self);
  if (!window) throw TaskCanceled{};
  if (options.animate) {
    co_await Animate(*window, below.Get(), backdrop.Get(), backdropTarget, true);
  } else {
    window->ApplyPose(MovingPose(*this, 1));
    if (below) below->ApplyPose(BelowPose(*this, 1));
    if (backdrop) backdrop->SetAlpha(backdropTarget);
  }
  ExpectAlive(self);
  // A covered screen or sheet is hidden until it is on top again.
  if (below && _kind != ContainerKind::Modal) below->gameObject().SetActive(false);
  if (!window) throw TaskCanceled{};
  co_await window->DidPush();
  co_return window.Get();
}

// Puts an existing window on the stack, with its current position as its rest position. It plays
// no transition and makes no backdrop, and a failure does not destroy the window.
Task<> WindowContainer::Adopt(Window& window, std::string key, std::shared_ptr<WindowArgument> argument) {
  Weak<WindowContainer> self(this);
  Weak<Window> handle(window);
  Turn turn = co_await WaitForTurn();
  ExpectAlive(self);
  if (!handle) throw TaskCanceled{};
  // Tested only after the wait, since an operation ahead in the queue may have put the window on a
  // stack.
  if (handle->IsOnStack()) throw std::logic_error(fmt::format("window '{}' is on a stack already", key));
  handle->_key = std::move(key);
  handle->_restPosition = handle->transform().LocalPosition();
  co_await handle->OnLoad(std::move(argument));
  ExpectAlive(self);
  if (!handle) throw TaskCanceled{};
  Window* below = Top();
  handle->_container = Id();
  handle->_onStack = true;
  _stack.emplace_back(handle);
  if (below && _kind != ContainerKind::Modal) below->gameObject().SetActive(false);
  co_await handle->WillPush();
  if (handle) handle->ApplyPose(MovingPose(*this, 1));
  if (handle) co_await handle->DidPush();
}

// Takes no turn itself, so the caller must hold one, as Pop does. An empty stack is no error.
Task<> WindowContainer::PopTop(bool animate) {
  Weak<WindowContainer> self(this);
  std::erase_if(_stack, [](const Weak<Window>& w) { return !w.IsAlive(); });
  Weak<Window> window = Top();
  if (!window) co_return;
  Weak<Window> below = _stack.size() >= 2 ? _stack[_stack.size() - 2].Get() : nullptr;
  Weak<Backdrop> backdrop = BackdropOf(*window);
  // Fades from the opacity the backdrop has now, since its push may have overridden the default.
  float backdropStart = backdrop ? backdrop->Alpha() : 0;
  if (below && _kind != ContainerKind::Modal) {
    // The covered window was switched off by the push. It is shown again in its covered pose, so a
    // screen starts at opacity 0 and does not flash up before the transition.
    below->gameObject().SetActive(true);
    below->ApplyPose(BelowPose(*this, 1));
  }

  co_await window->WillPop();
  ExpectAlive(self);
  if (window && animate) co_await Animate(*window, below.Get(), backdrop.Get(), backdropStart, false);
  ExpectAlive(self);
  // Animate would have left the window below in this pose; without it the pose is set here.
  if (!animate) {
    if (below) below->ApplyPose(BelowPose(*this, 0));
  }
  // Only now does the window leave the stack, so during WillPop and the exit transition it still
  // counts as the top. DidPop runs with it off the stack but not yet retired.
  std::erase(_stack, window);
  std::erase_if(_backdrops, [&](auto& entry) { return entry.first == window || !entry.first.Get(); });
  if (Backdrop* b = backdrop.Get()) Destroy(b->gameObject());
  if (!window) co_return;
  co_await window->DidPop();
  ExpectAlive(self);
  if (Window* w = window.Get()) Retire(*w);
}

Task<> WindowContainer::Pop(bool animate) {
  Weak<WindowContainer> self(this);
  Turn turn = co_await WaitForTurn();
  ExpectAlive(self);
  co_await PopTop(animate);
}

}  // namespace engine
