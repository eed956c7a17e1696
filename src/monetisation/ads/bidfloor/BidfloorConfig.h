#pragma once
// The configuration of the bid-floor ad mode: per fullscreen format a default (floor-less) ad unit and a ladder
// of bid-floor units, and one banner unit. It arrives as the "BidfloorConfig" object of the remote "ad_max_data";
// the floors themselves come from the floor table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace monetisation {

// Reloading of bid-floor rounds on a timer. The same fixed values in every configuration: off, one cached ad.
struct BFSuperAutoReloadConfig {
  bool Enable = false;
  int ReloadInterval = 99999;  // seconds
  int ReloadCount = -1;        // -1: unlimited
  int MaxCacheCount = 1;       // the most bid-floor ads held loaded
};

struct BFSuperAdUnitConfig {
  std::string DefaultId;
  std::vector<std::string> BidfloorIds;
  int BidFloorLoadCount = 3;       // the window of floors one round may try
  bool BidFloorAutoRetry = false;  // keep the mediation service's own retries on bid-floor units
  BFSuperAutoReloadConfig AutoReloadConfig;

  // DefaultId, then every bid-floor id.
  std::vector<std::string> AllIds() const;
};

struct BFSuperConfig {
  std::optional<BFSuperAdUnitConfig> Interstitial;
  std::optional<BFSuperAdUnitConfig> Rewarded;
  std::optional<std::string> Banner;
};

// The ad-unit ids to stand in for what a remote configuration lacks.
struct BFSuperFallbackIds {
  std::string Interstitial, Rewarded, Banner;
};

// The configuration with every gap filled: a missing unit section or one with an empty DefaultId becomes the
// fallback unit alone (no bid-floor units), a missing or empty banner the fallback banner. A gap whose fallback
// is empty too stays as it was.
BFSuperConfig WithFallbacks(BFSuperConfig config, const BFSuperFallbackIds& fallback);

// All ids the mode serves itself, interstitial units then rewarded units, joined with "," (empty ids left
// out): the value of the mediation service's "disable_b2b_ad_unit_ids".
std::string OwnUnitList(const BFSuperConfig& config);

// The "BidfloorConfig" member of an "ad_max_data" text. Nothing when the text is not a JSON object or has no
// such object member; `error` (when given) then says why. Members of the wrong type keep their defaults, as if
// absent; empty ids inside "BidfloorIds" are dropped.
std::optional<BFSuperConfig> ParseBidfloorConfig(std::string_view adMaxData, std::string* error = nullptr);

}  // namespace monetisation
