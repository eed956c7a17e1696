#pragma once
// The scheduler resumes waiting tasks at their frame phase, runs delayed calls and keeps detached tasks with their
// owners. One lives in each runtime; the free functions below reach the current one.
#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// A wait in progress, living inside the waiting coroutine's frame. It unlinks itself when the frame is
// destroyed, so a cancelled task leaves nothing behind.
class WaitNode {
 public:
  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  virtual ~WaitNode() { Unlink(); }

  // True when the waiting task should resume in this phase of this frame.
  virtual bool Ready(const FrameTime& time) = 0;

  void Unlink() {
    prev->next = next;
    next->prev = prev;
    prev = next = this;
  }
  bool Linked() const { return next != this; }
  void InsertBefore(WaitNode& at) {
    Unlink();
    prev = at.prev;
    next = &at;
    at.prev->next = this;
    at.prev = this;
  }

  std::coroutine_handle<> handle;
  bool cancelled = false;
  WaitNode* prev = this;
  WaitNode* next = this;
};

struct ListHead final : WaitNode {
  bool Ready(const FrameTime&) override { return false; }
  bool Empty() const { return next == this; }
};

}  // namespace detail

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Resumes the waits of this phase. Called by the runtime's frame loop.
  void RunPhase(FramePhase phase, const FrameTime& time);

  // Keeps a started task running until it ends or the token is cancelled. A failure is logged; a cancellation is
  // silent. When cancelled, the frame is destroyed before any other wait resumes.
  template <class T>
  void Spawn(Task<T> task, const CancellationToken& owner) {
    if (task.IsDone()) {
      ReportFinished(task.IsFaulted() ? task.Release().promise().exception : nullptr);
      return;
    }
    auto handle = task.Release();
    Adopt(handle, handle.promise(), owner);
  }

  // Calls action after delay seconds, unless the token is cancelled first. Returns an id for CancelCall.
  uint64_t Invoke(float delay, std::function<void()> action, CancellationToken owner = {},
                  TimeKind kind = TimeKind::Scaled);
  void CancelCall(uint64_t id);

  void Enqueue(FramePhase phase, detail::WaitNode& node);
  size_t DetachedCount() const;
  size_t WaitingCount() const;
  size_t PendingCallCount() const { return _calls.size(); }
  // Destroys every detached task now (at shutdown).
  void Clear();

  // Called with the failure of a detached task or delayed call (besides the log); the driver lists these.
  std::function<void(std::string_view)> onFault;

 private:
  friend void detail::OnDetachedFinished(detail::DetachedTask* record) noexcept;
  void Adopt(std::coroutine_handle<> handle, detail::PromiseBase& promise, const CancellationToken& owner);
  void ReportFinished(const std::exception_ptr& failure);
  void RequestReap();
  void Reap();
  void RunCalls(const FrameTime& time);

  struct DelayedCall {
    uint64_t id;
    float wakeAt;
    TimeKind kind;
    std::function<void()> action;
    CancellationToken owner;
  };

  std::array<detail::ListHead, size_t(FramePhase::Count)> _lists;
  std::vector<std::unique_ptr<detail::DetachedTask>> _detached;
  std::vector<DelayedCall> _calls;
  std::vector<DelayedCall> _dueCalls;
  FrameTime _time;
  uint64_t _nextCallId = 0;
  int _resumeDepth = 0;
  bool _reapRequested = false;
};

// The current runtime's scheduler.
Scheduler& CurrentScheduler();

// Starts owning a task; see Scheduler::Spawn.
template <class T>
void Spawn(Task<T> task, const CancellationToken& owner = {}) {
  CurrentScheduler().Spawn(std::move(task), owner);
}

inline uint64_t Invoke(float delay, std::function<void()> action, CancellationToken owner = {},
                       TimeKind kind = TimeKind::Scaled) {
  return CurrentScheduler().Invoke(delay, std::move(action), std::move(owner), kind);
}

namespace detail {

// Shared shape of the waits: links a node at await time and throws TaskCanceled when its token fired.
template <class Node>
class WaitAwaiter {
 public:
  template <class... A>
  WaitAwaiter(FramePhase phase, CancellationToken token, A&&... args)
      : _node(std::forward<A>(args)...), _phase(phase), _token(std::move(token)) {}
  WaitAwaiter(const WaitAwaiter&) = delete;

  bool await_ready() {
    if (_token.IsCancelled()) return true;
    return _node.ReadyAtOnce();
  }
  void await_suspend(std::coroutine_handle<> h) {
    _node.handle = h;
    if (_token.CanBeCancelled()) _cancel = _token.OnCancel([this] { _node.cancelled = true; });
    CurrentScheduler().Enqueue(_phase, _node);
  }
  void await_resume() {
    _cancel.Reset();
    if (_token.IsCancelled()) throw TaskCanceled{};
  }

 private:
  Node _node;
  FramePhase _phase;
  CancellationToken _token;
  Subscription _cancel;
};

struct FrameNode final : WaitNode {
  explicit FrameNode(uint64_t minFrame) : minFrame(minFrame) {}
  bool ReadyAtOnce() const { return false; }
  bool Ready(const FrameTime& t) override { return cancelled || t.frameCount >= minFrame; }
  uint64_t minFrame;
};

struct DelayNode final : WaitNode {
  DelayNode(float wakeAt, TimeKind kind, float seconds) : wakeAt(wakeAt), kind(kind), seconds(seconds) {}
  bool ReadyAtOnce() const { return seconds <= 0; }
  bool Ready(const FrameTime& t) override { return cancelled || t.Now(kind) >= wakeAt; }
  float wakeAt;
  TimeKind kind;
  float seconds;
};

struct ConditionNode final : WaitNode {
  ConditionNode(std::function<bool()> condition, bool until) : condition(std::move(condition)), until(until) {}
  bool ReadyAtOnce() const { return condition() == until; }
  bool Ready(const FrameTime&) override { return cancelled || condition() == until; }
  std::function<bool()> condition;
  bool until;
};

}  // namespace detail

// Waits for the next time the frame loop reaches phase (possibly later in this same frame).
detail::WaitAwaiter<detail::FrameNode> Yield(FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Waits until phase of the next frame.
detail::WaitAwaiter<detail::FrameNode> NextFrame(FramePhase phase = FramePhase::Update, CancellationToken token = {});
// Waits seconds of scaled or real time. Zero or less does not wait.
detail::WaitAwaiter<detail::DelayNode> Delay(float seconds, TimeKind kind = TimeKind::Scaled,
                                             CancellationToken token = {});
// Waits until condition holds, checked now and then once a frame at phase.
detail::WaitAwaiter<detail::ConditionNode> WaitUntil(std::function<bool()> condition, CancellationToken token = {},
                                                     FramePhase phase = FramePhase::Update);
detail::WaitAwaiter<detail::ConditionNode> WaitWhile(std::function<bool()> condition, CancellationToken token = {},
                                                     FramePhase phase = FramePhase::Update);

// Waits for the first task to end and returns its index; the others are destroyed (cancelled).
Task<size_t> WhenAny(std::vector<Task<>> tasks);
// Waits for work at most seconds. The work goes on under owner when time runs out. True when it ended in time.
Task<bool> Timeout(Task<> work, float seconds, CancellationToken owner = {}, TimeKind kind = TimeKind::Unscaled);

}  // namespace engine
