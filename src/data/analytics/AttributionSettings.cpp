/*
 * Turns the text of the attribution configuration into tokens and an environment, and picks the
 * token that belongs to a platform. Parsing is strict about structure and lenient about content: a
 * wrong container, milestone or environment name gives an Error, while a missing token is left as
 * empty text. The settings are filled in one pass and handed out only when the whole text was
 * accepted.
 */
#include "data/analytics/AttributionSettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace data {

// The view points into this object's own string, so it is valid only while the config lives and
// the field is unchanged; copy it to keep it.
std::string_view AttributionConfig::AppToken(core::SdkPlatform platform) const {
  switch (platform) {
    case core::SdkPlatform::Ios:
      return appTokenIos;
    case core::SdkPlatform::Android:
      return appTokenAndroid;
    case core::SdkPlatform::Windows:
      return {};
  }
  return {};
}

std::string_view AttributionConfig::IapToken(core::SdkPlatform platform) const {
  switch (platform) {
    case core::SdkPlatform::Ios:
      return iapTokenIos;
    case core::SdkPlatform::Android:
      return iapTokenAndroid;
    case core::SdkPlatform::Windows:
      return {};
  }
  return {};
}

namespace {
// A missing member and one of another type look the same to the caller: both give empty text, not
// an error.
std::string Text(const nlohmann::json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
}  // namespace

platform::Result<AttributionSettings> ParseAttributionSettings(std::string_view json) {
  // With exceptions turned off, malformed text yields a discarded value, which is not an object,
  // so the check below covers bad syntax as well.
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object()) return platform::Error{"attribution settings: not a JSON object"};
  AttributionSettings settings;
  // A missing section becomes an empty object and passes; a section that is present but null or a
  // list is rejected.
  const nlohmann::json events = root.value("events", nlohmann::json::object());
  const nlohmann::json sdk = root.value("sdk", nlohmann::json::object());
  if (!events.is_object() || !sdk.is_object())
    return platform::Error{"attribution settings: \"events\" and \"sdk\" must be objects"};
  settings.tokens.levelWon = Text(events, "level_won");
  settings.tokens.purchaseRevenue = Text(events, "purchase_revenue");
  settings.tokens.engagementTime = Text(events, "engagement_time");
  // A product whose token is not text is skipped, whereas a bad milestone fails the whole parse.
  if (auto products = events.find("products"); products != events.end() && products->is_object())
    for (auto& [id, token] : products->items())
      if (token.is_string()) settings.tokens.productEvents[id] = token.get<std::string>();
  if (auto milestones = events.find("milestones"); milestones != events.end() && milestones->is_object()) {
    for (auto& [key, token] : milestones->items()) {
      int level = 0;
      // The whole key must be a decimal integer that fits an int: "10" gives level 10, while "10a"
      // stops before the end and "" reads no digits, so both are errors.
      auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level);
      if (error != std::errc() || end != key.data() + key.size() || !token.is_string())
        return platform::Error{"attribution settings: bad milestone \"" + key + "\""};
      settings.tokens.levelMilestones[level] = token.get<std::string>();
    }
  }
  settings.config.appTokenAndroid = Text(sdk, "app_token_android");
  settings.config.iapTokenAndroid = Text(sdk, "iap_token_android");
  settings.config.appTokenIos = Text(sdk, "app_token_ios");
  settings.config.iapTokenIos = Text(sdk, "iap_token_ios");
  std::string environment = Text(sdk, "environment");
  // The comparison is exact, so "Sandbox" is an unknown environment; a missing one means
  // production.
  if (environment == "sandbox") {
    settings.config.environment = AttributionEnvironment::Sandbox;
  } else if (environment.empty() || environment == "production") {
    settings.config.environment = AttributionEnvironment::Production;
  } else {
    return platform::Error{"attribution settings: unknown environment \"" + environment + "\""};
  }
  return settings;
}

}  // namespace data
