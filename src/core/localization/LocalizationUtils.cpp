/*
 * Selects English in the localization system and serves fixed texts from a table built into the
 * code. Initialize picks a locale by its display name right away, while ForceEnglish waits for the
 * system to start and then picks by code. The fixed texts do not depend on either selection.
 */
#include "core/localization/LocalizationUtils.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace core {

namespace {

constexpr std::string_view englishName = "English";

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> generalTexts = {{
    {LocalizeKeys::NOT_ENOUGH_COINS, "Not enough coins!"},
    {LocalizeKeys::LEVEL, "Level "},
    {LocalizeKeys::FAIL_TO_PURCHASE, "Failed to buy the purchase!"},
    {LocalizeKeys::COMING_SOON, "Coming Soon"},
    {LocalizeKeys::UNLOCK_AT_LEVEL, "Unlock at level {0}"},
    {LocalizeKeys::COINS, "Coins"},
    {LocalizeKeys::PURCHASE_RESTORED, "Purchase Restored"},
}};

}  // namespace

void LocalizationUtils::Initialize() {
  auto* localization = engine::Runtime::Current().FindSystem<engine::Localization>();
  if (!localization) return;
  for (const engine::Locale& locale : localization->AvailableLocales()) {
    // A substring match, so a name such as "English (United States)" also counts; the first match
    // in list order wins.
    if (locale.name.find(englishName) == std::string::npos) continue;
    localization->Select(locale.code);
    return;
  }
}

// Keys match exactly, including case: "Coins" is found, while "coins" comes back unchanged.
std::string LocalizationUtils::GetGeneralLocalized(std::string_view keyLocalize) {
  for (const auto& [key, text] : generalTexts)
    if (key == keyLocalize) return std::string(text);
  return std::string(keyLocalize);
}

// The destroy token ties the wait to this component's life.
void ForceEnglish::Start() { Run(SelectEnglish(DestroyToken())); }

engine::Task<> ForceEnglish::SelectEnglish(engine::CancellationToken token) {
  auto* localization = engine::Runtime::Current().FindSystem<engine::Localization>();
  if (!localization) co_return;
  co_await localization->WhenInitialized(token);
  if (!localization->Select(engine::Localization::kFallbackCode)) engine::LogError("English locale not found!");
}

}  // namespace core
