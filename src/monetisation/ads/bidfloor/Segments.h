#pragma once
// Audience segments of the bid-floor ad mode. The revenue of the last loaded interstitial and rewarded ad is kept
// across runs; once per run, before the mediation service starts, MaxSegmentManager turns each into the nearest
// waterfall type of its format, hands the matching segments to the service and prices every bid-floor unit
// from that type's column of the floor table. Main thread only; the state lives in the runtime (core::Of).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sdk/AdEvents.h"
#include "monetisation/ads/bidfloor/Waterfall.h"
#include "platform/Mediation.h"

namespace monetisation {

class MaxSegmentManager {
 public:
  static constexpr int32_t INTER_DEFAULT_SEGMENT_KEY = 8601;
  static constexpr int32_t INTER_BIDFLOOR_SEGMENT_KEY = 8602;
  static constexpr int32_t REWARDED_DEFAULT_SEGMENT_KEY = 8301;
  static constexpr int32_t REWARDED_BIDFLOOR_SEGMENT_KEY = 8302;

  // Chooses both formats' types when "max_segment_permission" is "1" and, when either leads to a segment,
  // hands the collection to `mediation` (which must not have started yet).
  static void UpdateSegmentCollection(platform::Mediation& mediation);
  // The unit's floor under its format's chosen type; -1 for a format other than interstitial or rewarded.
  static double GetFloor(std::string_view adUnitId, core::AdFormat adFormat);
  // The segment of a format and type. Throws std::out_of_range for another format and for None or Default.
  static platform::MediationSegment GetMaxSegment(core::AdFormat adFormat, EWaterfallType waterfallType);
  static std::string GetDebugInfo();

  static EWaterfallType InterstitialWaterfallType();
  static EWaterfallType RewardedWaterfallType();
  // The collection last handed to the service; nothing before.
  static const std::optional<std::vector<platform::MediationSegment>>& SegmentCollection();
};

// The revenue of the last loaded interstitial and rewarded ad, per thousand impressions, in the preferences
// "last_interstitial_revenue_loaded" and "last_rewarded_revenue_loaded".
class AdRevenueLoadedProvider {
 public:
  static constexpr std::string_view InterstitialKey = "last_interstitial_revenue_loaded";
  static constexpr std::string_view RewardedKey = "last_rewarded_revenue_loaded";

  // Listens to the loads of every ad unit. Once per runtime; a second call does nothing.
  static void Init();
  // Stores revenue x 1000 for interstitial and rewarded loads; other formats store nothing.
  static void OnAdLoaded(core::AdFormat adFormat, double revenue);
  // The stored value, nothing when its preference was never written or for another format.
  static std::optional<double> GetLastRevenueLoaded(core::AdFormat adFormat);
  // "Interstitial: V\nRewarded: V\n", with N/A for a value never written.
  static std::string GetDebugInfo();
};

// A remote list of bidding ad-unit ids, offered to other SDK parts.
class IAdmobBiddingIdsProvider {
 public:
  virtual ~IAdmobBiddingIdsProvider() = default;
  virtual std::optional<std::vector<std::string>> Ids() = 0;
  // Whether the list holds the id, letter case ignored.
  virtual bool ContainsId(std::string_view id) = 0;
};

// Reads "id_Admob_Bidding" ("id|id|..."; spaces and empty pieces dropped) at every question. Without a
// remote-configuration service the list from the last read stays.
class AdmobBiddingIdsProvider final : public IAdmobBiddingIdsProvider {
 public:
  static constexpr std::string_view KEY_ADMOB_BIDDING_IDS = "id_Admob_Bidding";
  std::optional<std::vector<std::string>> Ids() override;
  bool ContainsId(std::string_view id) override;

 private:
  void CheckAdmobBiddingIds();
  std::optional<std::vector<std::string>> _admobBiddingIds;
};

}  // namespace monetisation
