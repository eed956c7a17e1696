#pragma once
// Cancellation: a source owned by whoever decides the end (an object, one level's flow), and tokens handed to
// the work that must end with it. A source cancels when it is destroyed.
#include <functional>
#include <memory>

#include "engine/core/Event.h"

namespace engine {

namespace detail {
struct CancelState {
  bool cancelled = false;
  Event<> onCancel;
};
}  // namespace detail

class CancellationToken {
 public:
  CancellationToken() = default;  // never cancelled

  bool IsCancelled() const { return _state && _state->cancelled; }
  bool CanBeCancelled() const { return _state != nullptr; }
  // Runs callback once when cancelled; at once if already cancelled (then the subscription is empty).
  [[nodiscard]] Subscription OnCancel(std::function<void()> callback) const;
  bool operator==(const CancellationToken& o) const { return _state == o._state; }

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::CancelState> _state;
};

class CancellationSource {
 public:
  CancellationSource() : _state(std::make_shared<detail::CancelState>()) {}
  CancellationSource(CancellationSource&&) noexcept = default;
  CancellationSource& operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
      Cancel();
      _state = std::move(other._state);
      _links = std::move(other._links);
    }
    return *this;
  }
  ~CancellationSource() { Cancel(); }

  CancellationToken Token() const { return CancellationToken(_state); }
  bool IsCancelled() const { return _state && _state->cancelled; }
  // Cancels once; later calls do nothing. Handlers run in subscription order.
  void Cancel();

  // A source that is also cancelled when any of the given tokens is.
  static CancellationSource Linked(std::initializer_list<CancellationToken> tokens);

 private:
  std::shared_ptr<detail::CancelState> _state;
  SubscriptionBag _links;
};

}  // namespace engine
