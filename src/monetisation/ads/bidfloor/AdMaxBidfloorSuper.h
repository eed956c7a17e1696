#pragma once
// The bid-floor mediation mode: each fullscreen format is served by a default unit plus a ladder of bid-floor
// units (AdUnitProviderBase), the banner by one unit. Init prepares the mediation service (the list of the
// mode's own units, test devices, audience segments) and starts it; once it reports ready, both formats start
// loading, the banner is made and MaxInitializedEvent is raised. Before that every query answers not
// ready and banner calls do nothing.
//
// RegisterBidfloorMode plugs the mode into the ad service for the current runtime; AdServiceMaxBidfloorSuper
// is a service that runs it alone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdTypes.h"
#include "monetisation/ads/bidfloor/BidfloorConfig.h"
#include "monetisation/ads/bidfloor/BidfloorUnitProvider.h"
#include "monetisation/ads/bidfloor/Segments.h"
#include "monetisation/ads/bidfloor/Waterfall.h"
#include "monetisation/ads/defaultmode/BannerMax.h"
#include "monetisation/ads/mediation/AdProviderBase.h"
#include "monetisation/ads/mediation/DebuggerProviders.h"
#include "monetisation/ads/units/AdListeners.h"
#include "monetisation/ads/units/AdUnit.h"

namespace data {
class AdRevenueTracking;
}

namespace monetisation {

class InterstitialBidfloorSuper final : public AdUnitProviderBase<AdUnitInterstitial, AdProviderBase> {
 public:
  EAdFormat Format() const override { return EAdFormat::Interstitial; }
  // Whether an ad was put up; onClose runs when it closes or fails to display, or at once when none is ready.
  bool ShowInterstitial(std::function<void()> onClose) { return Show(std::move(onClose)) != nullptr; }
  std::vector<AdUnit*> Units() const { return {AllIds().begin(), AllIds().end()}; }

 protected:
  bool CanLoad() override { return AdLoadPermission::CanLoadInterstitial(); }
  void DisableAutoRetry(const std::string& adId) override;
};

class RewardedBidfloorSuper final : public AdUnitProviderBase<AdUnitRewarded, AdProviderBase> {
 public:
  EAdFormat Format() const override { return EAdFormat::RewardedVideo; }
  // Whether a video was put up; onReceive runs only when its reward is earned.
  bool ShowRewarded(std::function<void()> onReceive);
  std::vector<AdUnit*> Units() const { return {AllIds().begin(), AllIds().end()}; }

 protected:
  bool CanLoad() override { return AdLoadPermission::CanLoadRewarded(); }
  void DisableAutoRetry(const std::string& adId) override;
};

class AdMaxBidfloorSuper final : public IAdProvider,
                                 public IDebuggerInterstitialProvider,
                                 public IDebuggerRewardProvider {
 public:
  AdMaxBidfloorSuper();
  ~AdMaxBidfloorSuper() override;

  void Configure(BFSuperConfig config) { Config = std::move(config); }
  // Set before Init; without it Init only reports "Config is null".
  std::optional<BFSuperConfig> Config;

  void Init() override;
  bool IsInterstitialReady() override;
  bool ShowInterstitial(std::function<void()> onClose) override;
  bool IsRewardedVideoReady() override;
  void ShowRewardedVideo(std::function<void()> onReceive) override;
  bool IsBannerShowing() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  // Default unit first, then the bid-floor units, lowest floor first; empty before the service has started.
  std::vector<AdUnit*> InterstitialIds() override;
  std::vector<AdUnit*> RewardIds() override;

  bool IsInitialized() const { return _initialized; }
  InterstitialBidfloorSuper* Interstitial() const { return _interstitial.get(); }
  RewardedBidfloorSuper* RewardedVideo() const { return _rewardedVideo.get(); }
  BannerMax* Banner() const { return _banner.get(); }
  const AdUnitEcpmDictionary* EcpmPrizeDictionary() const { return _ecpmPrizeDictionary.get(); }
  static bool IsRemoveAds() { return RemoveAdsStatus::IsRemoveAds(); }

 private:
  void OnSdkInitialized();

  bool _initialized = false;
  bool _sdkInitialized = false;
  std::unique_ptr<AdUnitEcpmDictionary> _ecpmPrizeDictionary;
  std::unique_ptr<data::AdRevenueTracking> _revenueTracking;
  std::unique_ptr<AdmobBiddingIdsProvider> _biddingIds;
  std::unique_ptr<AdEventBusRaiser> _eventRaiser;
  std::unique_ptr<InterstitialBidfloorSuper> _interstitial;
  std::unique_ptr<RewardedBidfloorSuper> _rewardedVideo;
  std::unique_ptr<BannerMax> _banner;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

// An ad service that always runs the bid-floor mode, with no wait for remote values. It hands the provider the
// configuration given through Configure before Init; without one the provider reports "Config is null" and
// serves no ads.
class AdServiceMaxBidfloorSuper final : public AdServiceBase {
 public:
  void Configure(BFSuperConfig config) { _config = std::move(config); }
  void Init() override;
  IAdProvider* Provider() override { return _provider.get(); }

 private:
  std::optional<BFSuperConfig> _config;
  std::unique_ptr<AdMaxBidfloorSuper> _provider;
};

// The bid-floor provider of an "ad_max_data" text: its "BidfloorConfig", each gap filled from `fallback`.
std::unique_ptr<AdMaxBidfloorSuper> MakeBidfloorProvider(std::string_view adMaxData, const AdUnitData& fallback);

// Lets the ad service run the bid-floor mode in this runtime, loads the floor table when it asks, and starts
// recording the revenue of every load. Once per runtime, before the ad service starts.
void RegisterBidfloorMode();

}  // namespace monetisation
