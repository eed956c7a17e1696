#pragma once
// Task<T>: the engine's awaitable coroutine.
//
// - A task starts eagerly and runs to its first wait.
// - The Task object owns the coroutine frame: destroying it destroys the frame and so cancels the work; the
//   destructors of its locals (guards, subscriptions) run. Give it to Spawn to let it run on with an owner.
// - Awaiting a task yields its result or rethrows its failure.
// - Waits resume only from the scheduler's frame loop, never from inside another call, so a cancelled task is
//   never torn down while it is on the stack.
// - Never make a capturing lambda a coroutine: its captures die before the frame does. Write a function that
//   takes its inputs as parameters.
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

// Thrown out of a wait whose token was cancelled. It ends a detached task silently.
struct TaskCanceled : std::exception {
  const char* what() const noexcept override { return "task canceled"; }
};

namespace detail {

// Bookkeeping of a detached task, kept by the scheduler.
struct DetachedTask;
void OnDetachedFinished(DetachedTask* record) noexcept;

struct PromiseBase {
  std::coroutine_handle<> continuation;
  std::exception_ptr exception;
  DetachedTask* detached = nullptr;

  std::suspend_never initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.detached) OnDetachedFinished(p.detached);
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { exception = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  T Take() {
    if (exception) std::rethrow_exception(exception);
    // A task that finished without a failure has returned its value; only a task taken twice has none.
    if (!value) throw std::logic_error("the task's value was already taken");
    return std::move(*value);
  }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() noexcept {}
  void Take() {
    if (exception) std::rethrow_exception(exception);
  }
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::Promise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  // True when finished (or empty). A finished task keeps its result until taken.
  bool IsDone() const { return !_handle || _handle.done(); }
  bool IsFaulted() const { return _handle && _handle.done() && _handle.promise().exception; }
  // True when the task ended by a cancelled wait.
  bool IsCanceled() const {
    if (!IsFaulted()) return false;
    try {
      std::rethrow_exception(_handle.promise().exception);
    } catch (const TaskCanceled&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  // The result of a finished task; rethrows its failure.
  T Result() { return _handle.promise().Take(); }
  // Destroys the frame: the work stops where it waits.
  void Reset() {
    if (_handle) std::exchange(_handle, {}).destroy();
  }

  auto operator co_await() && noexcept {
    struct Awaiter {
      Handle handle;
      bool await_ready() const noexcept { return !handle || handle.done(); }
      void await_suspend(std::coroutine_handle<> awaiting) noexcept { handle.promise().continuation = awaiting; }
      T await_resume() { return handle.promise().Take(); }
    };
    return Awaiter{_handle};
  }

  // For the scheduler: hands over the frame.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Task(Handle handle) : _handle(handle) {}
  Handle _handle;
};

// A task that is already finished.
inline Task<> CompletedTask() { co_return; }
template <class T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace engine
