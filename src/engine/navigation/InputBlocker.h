#pragma once
// Blocks the player's input while something must not be interrupted (a window sliding in). Blocks are counted:
// input is blocked while any InputBlock is alive, so a transition that is cancelled half way releases its block
// when its frame is destroyed.
#include <functional>
#include <memory>

namespace engine {

class InputBlock;

namespace detail {
struct BlockState {
  int count = 0;
  std::function<void(bool blocked)> changed;  // called when count leaves or returns to zero
  void Add(int delta) {
    bool was = count > 0;
    count += delta;
    if (was != (count > 0) && changed) changed(count > 0);
  }
};
}  // namespace detail

class InputBlocker {
 public:
  InputBlocker() : _state(std::make_shared<detail::BlockState>()) {}
  ~InputBlocker() { _state->changed = nullptr; }
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  // A block that lasts as long as the returned guard. The guard may outlive the blocker.
  [[nodiscard]] InputBlock Acquire();
  bool IsBlocked() const { return _state->count > 0; }
  int Count() const { return _state->count; }
  // Called with true when the first block begins and with false when the last one ends.
  void OnChanged(std::function<void(bool blocked)> changed) { _state->changed = std::move(changed); }

 private:
  std::shared_ptr<detail::BlockState> _state;
};

class InputBlock {
 public:
  InputBlock() = default;
  InputBlock(InputBlock&& other) noexcept : _state(std::move(other._state)) {}
  InputBlock& operator=(InputBlock&& other) noexcept {
    if (this != &other) {
      Release();
      _state = std::move(other._state);
    }
    return *this;
  }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;
  ~InputBlock() { Release(); }

  void Release() {
    if (auto state = std::move(_state)) state->Add(-1);
  }
  bool Holds() const { return _state != nullptr; }

 private:
  friend class InputBlocker;
  explicit InputBlock(std::shared_ptr<detail::BlockState> state) : _state(std::move(state)) { _state->Add(1); }
  std::shared_ptr<detail::BlockState> _state;
};

inline InputBlock InputBlocker::Acquire() { return InputBlock(_state); }

}  // namespace engine
