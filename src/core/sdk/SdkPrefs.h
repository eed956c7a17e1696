#pragma once
// A typed preference of the SDK: one value kept as JSON text under a key in the preference store, read from the
// store once and then served from memory, with a default that is never written and a notification on every
// write. T is bool, int, double or std::string.
//
// Each instance serves its own cache: once it has read, it does not see writes made through another instance
// of the same key. Main thread only.
#include <optional>
#include <string>
#include <utility>

#include "core/PreferenceStore.h"
#include "engine/core/Event.h"

namespace core {

namespace detail {
std::string ToJson(bool value);
std::string ToJson(int value);
std::string ToJson(double value);
std::string ToJson(const std::string& value);
// The value of `text`, or nothing when it is not JSON of that type.
bool FromJson(std::string_view text, bool& out);
bool FromJson(std::string_view text, int& out);
bool FromJson(std::string_view text, double& out);
bool FromJson(std::string_view text, std::string& out);
void LogUnreadable(const std::string& key, const char* typeName);
}  // namespace detail

template <class T>
class SdkPrefs {
 public:
  // `store` must outlive this preference.
  SdkPrefs(PreferenceStore& store, std::string key, T fallback)
      : _store(store), _key(std::move(key)), _default(detail::ToJson(fallback)), _cache(std::move(fallback)) {}

  // The stored value, the cached one after the first read, or the default when nothing is stored. A stored text
  // that does not parse yields the default and one info log line.
  T Value() {
    if (!_store.Has(_key)) return Default();
    if (_cached) return _cache;
    _cached = true;
    _cache = Parse(_store.GetString(_key, ""));
    return _cache;
  }
  // Stores and caches the value, then tells every handler, even when the value did not change. A handler's
  // failure reaches the caller after the store and cache are updated.
  void SetValue(const T& value) {
    _store.SetString(_key, detail::ToJson(value));
    _cache = value;
    _changed.Raise(_cache);
  }
  bool HasKey() const { return _store.Has(_key); }
  // Removes the stored value; the cache keeps the old one, but reads give the default while nothing is stored.
  void Delete() { _store.Delete(_key); }
  // The handler lives as long as the subscription.
  [[nodiscard]] engine::Subscription OnValueChange(std::function<void(const T&)> handler) {
    return _changed.Subscribe(std::move(handler));
  }
  const std::string& Key() const { return _key; }

 private:
  T Default() const {
    T value{};
    detail::FromJson(_default, value);
    return value;
  }
  T Parse(const std::string& text) const {
    T value{};
    if (detail::FromJson(text, value)) return value;
    detail::LogUnreadable(_key, TypeName());
    return Default();
  }
  static const char* TypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, int>) return "int";
    if constexpr (std::is_same_v<T, double>) return "double";
    return "std::string";
  }

  PreferenceStore& _store;
  std::string _key;
  std::string _default;  // JSON text of the default
  bool _cached = false;
  T _cache;
  engine::Event<const T&> _changed;
};

}  // namespace core
