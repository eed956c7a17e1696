#pragma once
// Where the ad layer takes its configuration: the remote "ad_max_data" (the ids of the default mode and the
// bid-floor mode's configuration) and two settings objects with built-in ids, the fallback of the remote data
// (AdConfigMax, assets/config/ad_config_max.json) and the fixed ids of a default-only service
// (AdConfigMaxDefault, assets/config/ad_config_default.json).
#include <optional>
#include <string>
#include <string_view>

#include "monetisation/ads/AdTypes.h"
#include "platform/Result.h"

namespace monetisation {

struct AdConst {
  static constexpr std::string_view AD_PROVIDER_KEY = "ad_provider_key";
  static constexpr std::string_view AD_DATA_KEY = "ad_max_data";
  static constexpr std::string_view AD_UNIT_BIDFLOOR_DICTIONARY_KEY = "ad_unit_bidfloor_dictionary";
};

struct SdkVersionProvider {
  static constexpr std::string_view SdkVersion = "3.1.0";
};

// The remote "ad_max_data". A member that is absent (or not an object) stays empty.
struct AdData {
  std::optional<AdUnitData> DefaultAdUnitData;
  // The "BidfloorConfig" object as JSON text, read by the bid-floor mode.
  std::optional<std::string> BidfloorConfig;
  // The text it was read from, whole.
  std::string raw;
  bool IsDefaultConfigValid() const { return true; }
  bool IsBidfloorConfigValid() const { return true; }
};

// Reads "ad_max_data": an error for empty text ("Raw data is empty or null.") or text that is not a JSON object
// ("Failed to parse raw data: " and why). Id members that are not strings are left empty.
platform::Result<AdData> ParseAdData(std::string_view text);

// The ids of `remote` with each empty one taken from `fallback`.
AdUnitData WithFallback(AdUnitData remote, const AdUnitData& fallback);

struct AdConfigMax {
  AdUnitData fallbackAndroid;
  AdUnitData fallbackIos;
  // The record of the platform the game is built for.
  const AdUnitData& Fallback() const;
};

struct AdConfigMaxDefault {
  AdUnitData android;
  AdUnitData ios;
  // The record of the platform the game is built for.
  const AdUnitData& UnitData() const;
};

// The settings files: {"android": {ids}, "ios": {ids}}, ids as in "DefaultAdUnitData". Each record must name
// an interstitial, a rewarded and a banner unit.
platform::Result<AdConfigMax> ParseAdConfigMax(std::string_view json);
platform::Result<AdConfigMaxDefault> ParseAdConfigMaxDefault(std::string_view json);

}  // namespace monetisation
