/*
 * Runs callbacks on cancellation, through a state shared by a source and its tokens. The flag is
 * set before the callbacks run, so cancelling again from one of them does nothing.
 */
#include "engine/async/Cancellation.h"

namespace engine {

Subscription CancellationToken::OnCancel(std::function<void()> callback) const {
  if (!_state) return {};
  // Too late to subscribe, so the callback runs inside this call.
  if (_state->cancelled) {
    callback();
    return {};
  }
  return _state->onCancel.Subscribe(std::move(callback));
}

void CancellationSource::Cancel() {
  if (!_state || _state->cancelled) return;
  auto state = _state;  // a handler may destroy this source
  state->cancelled = true;
  state->onCancel.Raise();
  state->onCancel.Clear();
}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> tokens) {
  CancellationSource source;
  std::weak_ptr<detail::CancelState> weak = source._state;
  for (const auto& token : tokens) {
    if (token.IsCancelled()) {
      source.Cancel();
      break;
    }
    // The weak pointer keeps a parent token's callback list from holding the linked state alive.
    source._links += token.OnCancel([weak] {
      if (auto s = weak.lock(); s && !s->cancelled) {
        s->cancelled = true;
        s->onCancel.Raise();
        s->onCancel.Clear();
      }
    });
  }
  return source;
}

}  // namespace engine
