#pragma once
// The game's synchronous message bus for small message structs: Publish hands the message to every handler of
// its type at once, in subscription order. Keep the registration Subscribe returns: the handler lives until it
// is disposed or destroyed.
//
// During a publish, a handler subscribed meanwhile is called in the same publish, and one disposed meanwhile is
// not called again. A handler that throws ends the publish and the failure reaches the publisher. Main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "core/CoreState.h"

namespace core {

template <class T>
class MessageHandlers;

// Ends one subscription. Move-only; safe to outlive the runtime.
class MessageRegistration {
 public:
  MessageRegistration() = default;
  MessageRegistration(MessageRegistration&& other) noexcept
      : _remove(std::move(other._remove)), _id(std::exchange(other._id, 0)) {}
  MessageRegistration& operator=(MessageRegistration&& other) noexcept {
    if (this != &other) {
      Dispose();
      _remove = std::move(other._remove);
      _id = std::exchange(other._id, 0);
    }
    return *this;
  }
  ~MessageRegistration() { Dispose(); }
  // Unsubscribes; a second call does nothing.
  void Dispose() {
    if (_id)
      if (auto remove = _remove.lock()) (*remove)(_id);
    _remove.reset();
    _id = 0;
  }
  bool Active() const { return _id != 0 && !_remove.expired(); }

 private:
  template <class>
  friend class MessageHandlers;
  MessageRegistration(std::weak_ptr<std::function<void(uint64_t)>> remove, uint64_t id)
      : _remove(std::move(remove)), _id(id) {}
  std::weak_ptr<std::function<void(uint64_t)>> _remove;
  uint64_t _id = 0;
};

// The handlers of one message type; one per type lives in the runtime's core state.
template <class T>
class MessageHandlers {
 public:
  MessageHandlers()
      : _core(std::make_shared<Core>()),
        _remove(
            std::make_shared<std::function<void(uint64_t)>>([core = _core.get()](uint64_t id) { core->Remove(id); })) {}

  [[nodiscard]] MessageRegistration Subscribe(std::function<void(const T&)> handler) {
    uint64_t id = ++_core->nextId;
    _core->entries.push_back({id, std::move(handler)});
    return MessageRegistration(_remove, id);
  }
  void Publish(const T& message) {
    std::shared_ptr<Core> core = _core;
    ++core->depth;
    struct DepthGuard {
      Core& c;
      ~DepthGuard() {
        if (--c.depth == 0) c.Compact();
      }
    } guard{*core};
    for (size_t i = 0; i < core->entries.size(); ++i)  // the length is read again: late subscribers are called
      if (core->entries[i].id) core->entries[i].handler(message);
  }
  bool IsEmpty() const {
    for (auto& entry : _core->entries)
      if (entry.id) return false;
    return true;
  }

 private:
  struct Entry {
    uint64_t id;
    std::function<void(const T&)> handler;
  };
  struct Core {
    std::deque<Entry> entries;  // a deque, so a subscription during a publish never moves the running handler
    uint64_t nextId = 0;
    int depth = 0;
    bool dirty = false;
    void Remove(uint64_t id) {
      for (auto& entry : entries)
        if (entry.id == id) entry.id = 0;
      dirty = true;
      if (depth == 0) Compact();
    }
    void Compact() {
      if (dirty) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
      dirty = false;
    }
  };
  std::shared_ptr<Core> _core;
  std::shared_ptr<std::function<void(uint64_t)>> _remove;  // registrations hold it weakly
};

class Messenger {
 public:
  template <class T>
  [[nodiscard]] static MessageRegistration Subscribe(std::function<void(const T&)> handler) {
    return MessageOf<MessageHandlers<T>>().Subscribe(std::move(handler));
  }
  template <class T>
  static void Publish(const T& message) {
    MessageOf<MessageHandlers<T>>().Publish(message);
  }
};

// Published by the purchase controller once the store is ready.
struct StoreInitializedMessage {};

}  // namespace core
