#pragma once
// Multicast events. Handlers may subscribe, unsubscribe and destroy their owners while the event is being
// raised: a handler removed during a dispatch is not called again, one added during it waits for the next.
// Raising allocates nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCore {
  virtual ~EventCore() = default;
  virtual void Remove(uint32_t id) = 0;
};
}  // namespace detail

// Ends a subscription when it goes out of scope or on Reset. Keep it as a member of the handler's owner, so
// the handler ends with the owner. Safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventCore> core, uint32_t id) : _core(std::move(core)), _id(id) {}
  Subscription(Subscription&& other) noexcept : _core(std::move(other._core)), _id(std::exchange(other._id, 0)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _core = std::move(other._core);
      _id = std::exchange(other._id, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto core = _core.lock(); core && _id) core->Remove(_id);
    _core.reset();
    _id = 0;
  }
  bool Active() const { return _id != 0 && !_core.expired(); }

 private:
  std::weak_ptr<detail::EventCore> _core;
  uint32_t _id = 0;
};

// Collects subscriptions so that an owner can end them all at once.
class SubscriptionBag {
 public:
  SubscriptionBag& operator+=(Subscription s) {
    _items.push_back(std::move(s));
    return *this;
  }
  void Clear() { _items.clear(); }

 private:
  std::vector<Subscription> _items;
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _core(std::make_shared<Core>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Adds a handler; it lives as long as the returned subscription.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    uint32_t id = ++_core->nextId;
    _core->slots.push_back({id, std::move(handler)});
    return Subscription(_core, id);
  }

  // Calls every handler present when the dispatch began and still subscribed when its turn comes. A handler that
  // throws ends the dispatch and the exception reaches the caller.
  void Raise(Args... args) const {
    std::shared_ptr<Core> core = _core;  // the event may be destroyed by a handler
    size_t count = core->slots.size();
    ++core->depth;
    struct DepthGuard {
      Core& c;
      ~DepthGuard() {
        if (--c.depth == 0 && c.dirty) c.Compact();
      }
    } guard{*core};
    for (size_t i = 0; i < count; ++i) {
      if (core->slots[i].id == 0) continue;
      core->slots[i].handler(args...);
    }
  }

  bool HasHandlers() const {
    for (auto& s : _core->slots)
      if (s.id) return true;
    return false;
  }
  size_t HandlerCount() const {
    size_t n = 0;
    for (auto& s : _core->slots) n += s.id ? 1 : 0;
    return n;
  }
  void Clear() {
    for (auto& s : _core->slots) s.id = 0;
    _core->dirty = true;
    if (_core->depth == 0) _core->Compact();
  }

 private:
  struct Slot {
    uint32_t id;
    Handler handler;
  };
  struct Core final : detail::EventCore {
    // A deque, so that a handler subscribed during a dispatch never moves the one that is running.
    std::deque<Slot> slots;
    uint32_t nextId = 0;
    int depth = 0;
    bool dirty = false;
    void Remove(uint32_t id) override {
      for (auto& s : slots) {
        if (s.id != id) continue;
        s.id = 0;
        if (depth == 0) {
          Compact();
        } else {
          dirty = true;  // the function object may be running right now: free it after the dispatch
        }
        return;
      }
    }
    void Compact() {
      std::erase_if(slots, [](const Slot& s) { return s.id == 0; });
      dirty = false;
    }
  };
  std::shared_ptr<Core> _core;
};

}  // namespace engine
