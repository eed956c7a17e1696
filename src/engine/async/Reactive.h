#pragma once
// A value that tells when it changes and can be awaited.
#include <functional>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/Event.h"

namespace engine {

template <class T>
class Reactive {
 public:
  Reactive() = default;
  explicit Reactive(T value) : _value(std::move(value)) {}
  Reactive(const Reactive&) = delete;
  Reactive& operator=(const Reactive&) = delete;

  const T& Value() const { return _value; }
  // Stores value and raises Changed when it differs from the current one.
  void Set(T value) {
    if (value == _value) return;
    _value = std::move(value);
    changed.Raise(_value);
  }
  Reactive& operator=(T value) {
    Set(std::move(value));
    return *this;
  }

  Event<const T&> changed;

 private:
  T _value{};
};

// Waits until the value satisfies the condition (checked at once, then each frame).
template <class T, class Condition>
auto WaitFor(const Reactive<T>& value, Condition condition, CancellationToken token = {}) {
  return WaitUntil([&value, condition = std::move(condition)] { return condition(value.Value()); }, std::move(token));
}

}  // namespace engine
