#pragma once
// Settings objects of the SDK: each class is one object that the app provides under the class's bare name (as
// built-in resources are), read by the SDK on first use.
//
//   core::ProvideSetting(core::SdkSettings{.logLevel = core::SdkLogLevel::Warning});
//   const core::SdkSettings* settings = core::Setting<core::SdkSettings>::Instance();
#include <memory>
#include <string>
#include <unordered_map>

#include "core/CoreState.h"
#include "core/TypeName.h"
#include "engine/core/Log.h"

namespace core {

// The provided settings objects by name; part of the core state.
class SettingsCatalog {
 public:
  void Provide(const std::string& name, std::shared_ptr<const void> value) { _items[name] = std::move(value); }
  std::shared_ptr<const void> Find(const std::string& name) const {
    auto found = _items.find(name);
    return found == _items.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<const void>> _items;
};

// Makes `value` the settings object of its type, under the type's bare name. A reader that already holds the
// earlier one keeps it.
template <class T>
void ProvideSetting(T value) {
  Of<SettingsCatalog>().Provide(ShortTypeName<T>(), std::make_shared<const T>(std::move(value)));
}

template <class T>
class Setting {
 public:
  // The settings object, loaded once and then kept; null when none is provided, which is logged as
  // "Failed to get instance of T" and tried again at the next call.
  static const T* Instance() {
    auto& slot = Of<Slot>();
    if (!slot.value) {
      slot.value = std::static_pointer_cast<const T>(Of<SettingsCatalog>().Find(ShortTypeName<T>()));
      if (!slot.value) engine::LogInfo("Failed to get instance of {}", ShortTypeName<T>());
    }
    return slot.value.get();
  }
  // Whether a settings object is provided; looks each time and keeps nothing.
  static bool IsExist() { return Of<SettingsCatalog>().Find(ShortTypeName<T>()) != nullptr; }

 private:
  struct Slot {
    std::shared_ptr<const T> value;
  };
};

}  // namespace core
