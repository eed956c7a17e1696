#pragma once
// The game core's share of the runtime: everything the game would otherwise keep in statics (singleton
// instances and their locks, the one-per-type service objects, the message handlers, the SDK's registries),
// and the outside inputs it reads (the clock, the preference store). A test that makes a runtime starts clean.
//
// State() adds the system to the current runtime on first use; the app sets the clock and the preference store
// right after creating the runtime. Main thread only.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Runtime.h"

namespace platform {
class Clock;
class Device;
}  // namespace platform

namespace core {

class PreferenceStore;

// One default-constructed object per type, made on first use and destroyed in reverse order of making.
class TypedStore {
 public:
  TypedStore() = default;
  TypedStore(const TypedStore&) = delete;
  TypedStore& operator=(const TypedStore&) = delete;
  ~TypedStore() { Clear(); }

  template <class T>
  T& Get() {
    auto found = _index.find(std::type_index(typeid(T)));
    if (found != _index.end()) return *static_cast<T*>(_items[found->second].get());
    auto item = std::make_shared<T>();
    T& ref = *item;
    _index.emplace(std::type_index(typeid(T)), _items.size());
    _items.push_back(std::move(item));
    return ref;
  }
  size_t Count() const { return _items.size(); }
  void Clear() {
    while (!_items.empty()) _items.pop_back();
    _index.clear();
  }

 private:
  std::unordered_map<std::type_index, size_t> _index;
  std::vector<std::shared_ptr<void>> _items;
};

class CoreState final : public engine::System {
 public:
  CoreState() = default;
  // Singleton slots, service objects and SDK registries.
  TypedStore& statics() { return _statics; }
  // The message bus's handler lists, kept apart from the other statics.
  TypedStore& messages() { return _messages; }

  // The source of the current moment; it must outlive the runtime. Throws when none was set.
  platform::Clock& clock() const;
  void SetClock(platform::Clock* clock) { _clock = clock; }
  // The key-value preference store; it must outlive the runtime. Throws when none was set.
  PreferenceStore& preferences() const;
  void SetPreferences(PreferenceStore* store) { _preferences = store; }
  // Facts about the device (reachability, memory, names) and link opening; it must outlive the runtime. Null
  // until the app sets it.
  platform::Device* device() const { return _device; }
  void SetDevice(platform::Device* device) { _device = device; }

 private:
  platform::Clock* _clock = nullptr;
  PreferenceStore* _preferences = nullptr;
  platform::Device* _device = nullptr;
  TypedStore _statics;
  TypedStore _messages;
};

// The core state of the current runtime, added to it on first use.
CoreState& State();

// The one object of type T in the current runtime, made with T's default constructor on first use.
template <class T>
T& Of() {
  return State().statics().Get<T>();
}
// The same, from the message bus's own store.
template <class T>
T& MessageOf() {
  return State().messages().Get<T>();
}

}  // namespace core
