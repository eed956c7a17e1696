#pragma once
// The SDK's ad analytics: one "ad_track" event per step of an ad's life, all events of one opportunity of a
// format carrying the same opportunity id; the revenue of every paid impression, to analytics and to the
// attribution service; and the "ad_provider" user property. Called by the ad-mediation layer.
//
// Inputs the app wires once through core::Of<AdTrackState>(): whether the device is online, the placement of
// the ad being shown, and the mediation platform's names as analytics and attribution expect them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sdk/AdEvents.h"
#include "data/analytics/TrackingScript.h"

namespace data {

// The ad provider in use.
enum class EAdProvider { Default = 0, MaxDefault = 1, MaxBidfloor = 2, Admob = 3, MaxBidfloorSuper = 4 };
// The platform that served an ad: 0 is the mediation platform itself and is never written into an event.
enum class EAdPlatform { Mediation = 0, Admob = 1 };

// "interstitial", "rewarded_video", "banner", "open_ad"; any other value "unknown".
std::string_view AdFormatTrackingText(core::AdFormat format);

// What the mediation SDK reports about a loaded or shown ad.
struct AdInfo {
  std::string adUnitId{};
  std::string networkName{};
  double revenue = 0;
  std::string waterfallName{};
  std::string networkPlacement{};
};

// What the mediation SDK reports about a failure.
struct AdErrorInfo {
  std::string message{};
  std::string mediatedNetworkErrorMessage{};
};

enum class EOptStatus { Loading = 0, LoadSuccess = 1, ShowSuccess = 2, ShowFail = 3 };

// One ad opportunity.
struct OptData {
  std::string ID;
  EOptStatus Status = EOptStatus::Loading;
};

struct AdTrackState {
  // The current opportunity of each format that ever had one.
  std::map<core::AdFormat, OptData> OptMap;
  // Whether the device reports any network reachability; unset reads as offline.
  std::function<bool()> isOnline;
  // The placement of the interstitial or rewarded ad being shown.
  std::function<std::string(core::AdFormat)> currentPlacement;
  // The mediation platform as the revenue event's "ad_platform" (upper-cased there) and as the attribution
  // service's ad-revenue source.
  std::string mediationPlatformName = "mediation";
  std::string attributionRevenueSource = "mediation";
};

// The "ad_track" record.
class AdTrackScript final : public TrackingScriptBase {
 public:
  static constexpr const char* EVENT_NAME = "ad_track";
  enum class ACTION_NAME {
    opportunity,
    request,
    load_fail,
    sdk_success,
    load_success,
    show,
    show_fail,
    show_success,
    show_end,
    click
  };

  ACTION_NAME action_name = ACTION_NAME::opportunity;
  core::AdFormat ad_format = core::AdFormat::None;
  EAdPlatform ad_platform = EAdPlatform::Mediation;
  std::string ad_unit_id, ad_network, placement, opportunity_id, network_error_info, mediation_error_info;
  double value = 0;  // the ad's revenue
  double bid_price = 0;
  std::string waterfall_name;
  // Extra parameters, in insertion order.
  std::vector<std::pair<std::string, std::string>> additional_info;

  std::string EventName() const override { return EVENT_NAME; }
  // action_name, ad_format, ad_platform (unless 0), the texts that are set, status_internet, value and
  // bid_price when above 0, waterfall_name when set, then the additional pairs.
  std::vector<AnalyticsParameter> Parameters() const override;

  void AddAdInfo(core::AdFormat adFormat, std::string adUnitId, std::string placementName, EAdPlatform adPlatform,
                 std::string adNetwork);
  // A key already present is logged as an error and takes the new value.
  AdTrackScript& AddAdditionalInfo(std::string_view key, std::string_view text);
  AdTrackScript& AddBidPrice(double bidPrice) {
    bid_price = bidPrice;
    return *this;
  }
  AdTrackScript& AddWaterfallName(std::string waterfallName) {
    waterfall_name = std::move(waterfallName);
    return *this;
  }
};

struct AdTrack {
  // Opens a new opportunity with a fresh id (replacing the format's previous one) and reports it.
  static void StartOpportunity(core::AdFormat adFormat);
  // Reports once per opportunity that an ad is ready.
  static void OpportunitySuccess(core::AdFormat adFormat);
  // Reports a show at `position` that failed because no ad was ready; nothing without an opportunity.
  static void TrackAdShowFailNotReadyEvent(std::string_view position, core::AdFormat adFormat);
};

struct AdTrackMax {
  static AdTrackScript CreateNew(core::AdFormat format, AdTrackScript::ACTION_NAME actionName);
  // Unit id, network, revenue and waterfall from `adInfo`; null changes nothing.
  static void AddAdInfo(AdTrackScript& input, const AdInfo* adInfo);
  static void TrackAdRequestEvent(core::AdFormat adFormat, std::string_view adUnitId);
  static void TrackAdLoadSuccessEvent(core::AdFormat adFormat, const AdInfo* adInfo, double bidPrice);
  static void TrackAdLoadFailEvent(core::AdFormat adFormat, std::string_view adUnitId, const AdErrorInfo* errorInfo);
  static void TrackAdShowEvent(core::AdFormat format, const AdInfo* adInfo);
  static void TrackAdShowFailEvent(core::AdFormat adFormat, const AdErrorInfo* errorInfo);
  static void TrackAdShowEndEvent(core::AdFormat adFormat, const AdInfo* adInfo);
  static void TrackAdClickEvent(core::AdFormat adFormat, const AdInfo* adInfo);
};

// Revenue of paid impressions: to analytics as "paid_ad_impression" then "ad_impression" (through the
// AnalyticsTracker, so nothing goes out before the backend is connected), and to the attribution service.
class AdRevenueTracking {
 public:
  void OnInterstitialPaid(const AdInfo* adInfo) { ImpressionSuccessEvent(adInfo, core::AdFormat::Interstitial); }
  void OnRewardedPaid(const AdInfo* adInfo) { ImpressionSuccessEvent(adInfo, core::AdFormat::RewardedVideo); }
  void OnBannerPaid(const AdInfo* adInfo) { ImpressionSuccessEvent(adInfo, core::AdFormat::Banner); }
  // A null record sends nothing.
  void ImpressionSuccessEvent(const AdInfo* adInfo, core::AdFormat adFormat);
  // The parameters of the last revenue event.
  const std::vector<AnalyticsParameter>& parameters() const { return _parameters; }

 private:
  std::vector<AnalyticsParameter> _parameters;
};

struct AdProviderPropertyTracking {
  static constexpr const char* AD_PROVIDER_PROPERTY = "ad_provider";
  // "ad_provider" = the provider's name in snake case ("max_bidfloor_super").
  static void TrackAdProvider(EAdProvider adProvider);
};

}  // namespace data
