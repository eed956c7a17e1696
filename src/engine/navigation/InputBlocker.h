#pragma once
// Blocks the player's input while something must not be interrupted (a window sliding in). Blocks are counted:
// input is blocked while any InputBlock is alive, so a transition that is cancelled half way releases its block
// when its frame is destroyed.
#include <memory>

namespace engine {

class InputBlock;

class InputBlocker {
 public:
  InputBlocker() : _count(std::make_shared<int>(0)) {}
  InputBlocker(const InputBlocker&) = delete;
  InputBlocker& operator=(const InputBlocker&) = delete;

  // A block that lasts as long as the returned guard. The guard may outlive the blocker.
  [[nodiscard]] InputBlock Acquire();
  bool IsBlocked() const { return *_count > 0; }
  int Count() const { return *_count; }

 private:
  std::shared_ptr<int> _count;
};

class InputBlock {
 public:
  InputBlock() = default;
  InputBlock(InputBlock&& other) noexcept : _count(std::move(other._count)) {}
  InputBlock& operator=(InputBlock&& other) noexcept {
    if (this != &other) {
      Release();
      _count = std::move(other._count);
    }
    return *this;
  }
  InputBlock(const InputBlock&) = delete;
  InputBlock& operator=(const InputBlock&) = delete;
  ~InputBlock() { Release(); }

  void Release() {
    if (_count) --*_count;
    _count.reset();
  }
  bool Holds() const { return _count != nullptr; }

 private:
  friend class InputBlocker;
  explicit InputBlock(std::shared_ptr<int> count) : _count(std::move(count)) { ++*_count; }
  std::shared_ptr<int> _count;
};

inline InputBlock InputBlocker::Acquire() { return InputBlock(_count); }

}  // namespace engine
