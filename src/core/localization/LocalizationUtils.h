#pragma once
// The game runs in English: start-up selects the English locale whatever the device's language, and the short
// texts that code builds itself (toasts, level titles, lock hints) come from a fixed English map.
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/scene/Component.h"

namespace core {

struct LocalizeTable {
  static constexpr std::string_view GENERAL = "General";
  static constexpr std::string_view LANGUAGE = "Language";
};

struct LocalizeKeys {
  static constexpr std::string_view LEVEL = "Level";
  static constexpr std::string_view PURCHASE_RESTORED = "Purchase Restored";
  static constexpr std::string_view FAIL_TO_PURCHASE = "Fail To Purchase";
  static constexpr std::string_view NOT_ENOUGH_COINS = "Not Enough Coins";
  static constexpr std::string_view COMING_SOON = "Coming Soon";
  static constexpr std::string_view COINS = "Coins";
  static constexpr std::string_view UNLOCK_AT_LEVEL = "Unlock at level";
};

struct LocalizationUtils {
  // Selects the first available locale whose name contains "English"; without one the selection stays. Needs
  // the runtime's Localization system; without it nothing happens.
  static void Initialize();
  // The fixed English text of a key: "Level" is "Level " (callers append the number), "Unlock at level" keeps
  // its "{0}" for the caller to fill; any other key comes back as it is.
  static std::string GetGeneralLocalized(std::string_view keyLocalize);
  // The entry of the table in the selected locale, formatted with args; an empty entry gives an empty text
  // without touching the tables.
  template <class... A>
  static std::string GetLanguageLocalized(std::string_view key, const A&... args) {
    return ToLocalized(LocalizeTable::LANGUAGE, key, args...);
  }
  template <class... A>
  static std::string GetQuestLocalized(std::string_view key, const A&... args) {
    return ToLocalized(LocalizeTable::GENERAL, key, args...);
  }
  template <class... A>
  static std::string ToLocalized(std::string_view table, std::string_view entry, const A&... args);
};

// Selects the locale whose code is "en" once the localization system has finished starting, or logs
// "English locale not found!".
class ForceEnglish final : public engine::Component {
 protected:
  void Start() override;

 private:
  static engine::Task<> SelectEnglish(engine::CancellationToken token);
};

}  // namespace core

#include "engine/localization/Localization.h"

template <class... A>
std::string core::LocalizationUtils::ToLocalized(std::string_view table, std::string_view entry, const A&... args) {
  if (entry.empty()) return {};
  auto* localization = engine::Runtime::Current().FindSystem<engine::Localization>();
  if (!localization) return std::string(entry);
  return localization->Format(table, entry, args...);
}
