#pragma once
// The SDK's event bus: one bus per event type T (a small value struct) carries it from a raiser to every
// registered binding. A failing handler is caught and logged, so one listener cannot stop the others.
//
// A binding holds a typed handler list and a no-argument handler list; either may be empty. It deregisters
// itself when destroyed, so keep it as a member of the listener. Main thread only.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/CoreState.h"
#include "core/TypeName.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace core {

template <class T>
class EventBinding;

namespace detail {

template <class T>
struct BusState {
  struct Entry {
    EventBinding<T>* binding;
    uint64_t id;
    std::weak_ptr<const char> life;  // expires when the binding is destroyed
    bool operator==(const Entry& o) const { return binding == o.binding && id == o.id; }
  };
  std::vector<Entry> bindings;
  uint64_t nextId = 0;
  bool Contains(const Entry& entry) const {
    return std::find(bindings.begin(), bindings.end(), entry) != bindings.end();
  }
};

template <class T>
struct BusHolder {
  std::shared_ptr<BusState<T>> state = std::make_shared<BusState<T>>();
};

// "message\ntrace" of the failure being handled; C++ carries no stack trace, so the trace names its type.
std::string DescribeCurrentFailure();

}  // namespace detail

template <class T>
class EventBinding {
 public:
  explicit EventBinding(std::function<void(const T&)> handler) { _own = onEvent.Subscribe(std::move(handler)); }
  explicit EventBinding(std::function<void()> handler) { _own = onEventNoArgs.Subscribe(std::move(handler)); }
  EventBinding(const EventBinding&) = delete;
  EventBinding& operator=(const EventBinding&) = delete;
  ~EventBinding();

  // Further handlers; each lives as long as its subscription.
  [[nodiscard]] engine::Subscription Add(std::function<void(const T&)> handler) {
    return onEvent.Subscribe(std::move(handler));
  }
  [[nodiscard]] engine::Subscription Add(std::function<void()> handler) {
    return onEventNoArgs.Subscribe(std::move(handler));
  }

  engine::Event<const T&> onEvent;
  engine::Event<> onEventNoArgs;

 private:
  template <class>
  friend class EventBus;
  engine::Subscription _own;
  std::weak_ptr<detail::BusState<T>> _bus;  // set while registered
  uint64_t _id = 0;
  std::shared_ptr<const char> _life = std::make_shared<const char>('\0');
};

template <class T>
class EventBus {
 public:
  // Adds the binding; one already registered is not added twice.
  static void Register(EventBinding<T>& binding) {
    auto& state = *State();
    if (binding._bus.lock()) return;
    binding._id = ++state.nextId;
    binding._bus = State();
    state.bindings.push_back({&binding, binding._id, binding._life});
  }
  // Removes the binding; one not registered is ignored.
  static void Deregister(EventBinding<T>& binding) {
    if (auto state = binding._bus.lock())
      std::erase(state->bindings, typename detail::BusState<T>::Entry{&binding, binding._id, {}});
    binding._bus.reset();
  }
  // Calls the bindings registered when the raise began and still registered when their turn comes, in
  // registration order: the typed handlers, then the no-argument ones, each list guarded on its own. A binding
  // whose typed handlers deregister it still gets its no-argument handlers called; one they destroy does not.
  static void Raise(const T& event) {
    std::shared_ptr<detail::BusState<T>> state = State();
    std::vector<typename detail::BusState<T>::Entry> snapshot = state->bindings;
    for (auto& entry : snapshot) {
      if (!state->Contains(entry)) continue;
      try {
        entry.binding->onEvent.Raise(event);
      } catch (...) {
        engine::LogError("Error in event handler for {}: {}", ShortTypeName<T>(), detail::DescribeCurrentFailure());
      }
      if (entry.life.expired()) continue;  // the typed handler destroyed its own binding
      try {
        entry.binding->onEventNoArgs.Raise();
      } catch (...) {
        engine::LogError("Error in no-args event handler for {}: {}", ShortTypeName<T>(),
                         detail::DescribeCurrentFailure());
      }
    }
  }
  static size_t BindingCount() { return State()->bindings.size(); }
  // Logs "Clearing T bindings" and drops every binding.
  static void Clear() {
    engine::LogInfo("Clearing {} bindings", ShortTypeName<T>());
    for (auto& entry : State()->bindings) entry.binding->_bus.reset();
    State()->bindings.clear();
  }

 private:
  static const std::shared_ptr<detail::BusState<T>>& State() { return Of<detail::BusHolder<T>>().state; }
};

template <class T>
EventBinding<T>::~EventBinding() {
  EventBus<T>::Deregister(*this);
}

// The game's own event types, listed once at start-up (there is no run-time type discovery):
// `EventBusRegistry::Initialize<LevelEvent, ShopEvent>()`. The SDK's own event types are not listed.
class EventBusRegistry {
 public:
  template <class... E>
  static void Initialize() {
    auto& registry = Of<EventBusRegistry>();
    registry._names.clear();
    registry._clears.clear();
    (registry.Add(ShortTypeName<E>(), &EventBus<E>::Clear), ...);
  }
  // Logs "Clearing all buses..." and clears every listed bus in order.
  static void ClearAllBuses();
  static const std::vector<std::string>& EventTypes() { return Of<EventBusRegistry>()._names; }

 private:
  void Add(const std::string& name, void (*clear)());
  std::vector<std::string> _names;
  std::vector<void (*)()> _clears;
};

}  // namespace core
