#pragma once
// The key-value preference store as the game sees it: the platform's store in the game, a memory store in
// tests. Values are read and written in memory; the platform store reaches its file on its own Save.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class Preferences;
}

namespace core {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual bool Has(std::string_view key) const = 0;
  // The value under key, or fallback when there is none or it is of another type.
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual bool GetBool(std::string_view key, bool fallback = false) const = 0;
  // Stores a value, replacing any value under key.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  // Removes the value; a missing key is ignored.
  virtual void Delete(std::string_view key) = 0;
};

// The platform's store; `preferences` must outlive this.
class PlatformPreferenceStore final : public PreferenceStore {
 public:
  explicit PlatformPreferenceStore(platform::Preferences& preferences) : _preferences(preferences) {}
  bool Has(std::string_view key) const override;
  int GetInt(std::string_view key, int fallback) const override;
  float GetFloat(std::string_view key, float fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;
  bool GetBool(std::string_view key, bool fallback) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetBool(std::string_view key, bool value) override;
  void Delete(std::string_view key) override;

 private:
  platform::Preferences& _preferences;
};

// A store that lives in memory only, for tests and tools. Like the platform store, a whole float value reads
// as an int only when stored as an int.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool Has(std::string_view key) const override { return _values.contains(key); }
  int GetInt(std::string_view key, int fallback) const override { return Read<int>(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return Read<std::string>(key, std::string(fallback));
  }
  bool GetBool(std::string_view key, bool fallback) const override { return Read<bool>(key, fallback); }
  void SetInt(std::string_view key, int value) override { _values[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { _values[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    _values[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value) override { _values[std::string(key)] = value; }
  void Delete(std::string_view key) override;
  size_t Count() const { return _values.size(); }

 private:
  using Value = std::variant<int, float, std::string, bool>;
  template <class T>
  T Read(std::string_view key, T fallback) const {
    auto found = _values.find(key);
    if (found == _values.end()) return fallback;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
  }
  std::map<std::string, Value, std::less<>> _values;
};

}  // namespace core
