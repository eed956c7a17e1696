#pragma once
// The tokens this game registers with the attribution service. They are settings, read from the shipped
// configuration (assets/config/attribution.json) and provided with core::ProvideSetting, never written in
// code: another build with its own attribution account supplies its own file.
#include <map>
#include <string>
#include <string_view>

#include "core/sdk/Platform.h"
#include "data/analytics/AttributionSdk.h"
#include "platform/Result.h"

namespace data {

// The event tokens of the game's own attribution events.
struct AttributionTokens {
  std::string levelWon{};
  std::string purchaseRevenue{};
  std::string engagementTime{};
  // Extra events for particular store products, by product id.
  std::map<std::string, std::string, std::less<>> productEvents{};
  // Milestone events, by the level just won.
  std::map<int, std::string> levelMilestones{};
};

// The SDK attribution module's settings: the app token and the purchase-revenue token per platform.
struct AttributionConfig {
  std::string appTokenAndroid{};
  std::string iapTokenAndroid{};
  std::string appTokenIos{};
  std::string iapTokenIos{};
  AttributionEnvironment environment = AttributionEnvironment::Production;

  // The field of `platform`; the desktop build has none and gets the empty text.
  std::string_view AppToken(core::SdkPlatform platform = core::BuildPlatform) const;
  std::string_view IapToken(core::SdkPlatform platform = core::BuildPlatform) const;
};

struct AttributionSettings {
  AttributionTokens tokens;
  AttributionConfig config;
};

// Reads the configuration file's text: {"events": {"level_won", "purchase_revenue", "engagement_time",
// "products": {id: token}, "milestones": {"level": token}}, "sdk": {"app_token_android", "iap_token_android",
// "app_token_ios", "iap_token_ios", "environment": "sandbox"|"production"}}. Missing members stay empty.
platform::Result<AttributionSettings> ParseAttributionSettings(std::string_view json);

}  // namespace data
