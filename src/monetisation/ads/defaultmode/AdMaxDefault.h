#pragma once
// The default mediation mode: one ad unit per format, with the ids of one AdUnitData record. Init starts the
// mediation service; once it reports ready, the interstitial, the rewarded video and the banner are made and
// MaxInitializedEvent is raised. Before that every query answers not ready and banner calls do nothing.
#include <memory>
#include <optional>
#include <vector>

#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdTypes.h"
#include "monetisation/ads/defaultmode/BannerMax.h"
#include "monetisation/ads/defaultmode/DefaultFormats.h"
#include "monetisation/ads/mediation/DebuggerProviders.h"
#include "monetisation/ads/units/AdListeners.h"

namespace monetisation {

class AdmobBiddingIdsProvider;

// The remote switch under which a better-paying interstitial may stand in for a rewarded video.
class CompareWithInterWhenShowRewardedPermission {
 public:
  static constexpr std::string_view RemoteConfigKey = "compare_with_inter_when_show_rewarded_permission";
  // Reads the switch once the remote configuration has arrived (or its wait has given up). `owner` ends the
  // wait with it.
  void Init(engine::Component& owner);
  // Only the remote text "1" turns it on; false until read.
  bool CanCompare() const { return _canCompare; }

 private:
  engine::Task<> ReadWhenFetched(std::weak_ptr<const bool> alive);
  bool _canCompare = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

class AdMaxDefault final : public IAdProvider, public IDebuggerInterstitialProvider, public IDebuggerRewardProvider {
 public:
  // `owner` is the ad service component; the provider's waits end with it.
  explicit AdMaxDefault(engine::Component& owner);
  ~AdMaxDefault() override;

  void Configure(AdUnitData ids) { ADUnitData = std::move(ids); }
  AdUnitData ADUnitData;

  void Init() override;
  bool IsInterstitialReady() override;
  bool ShowInterstitial(std::function<void()> onClose) override;
  bool IsRewardedVideoReady() override;
  // With the compare switch on, a ready interstitial that pays strictly more stands in; it pays onReceive only
  // when it was displayed.
  void ShowRewardedVideo(std::function<void()> onReceive) override;
  bool IsBannerShowing() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  std::vector<AdUnit*> InterstitialIds() override;
  std::vector<AdUnit*> RewardIds() override;

  const std::string& BannerId() const { return ADUnitData.bannerId; }
  static bool IsRemoveAds() { return RemoveAdsStatus::IsRemoveAds(); }
  InterstitialDefault* Interstitial() const { return _interstitial.get(); }
  RewardVideoDefault* RewardVideo() const { return _rewardVideo.get(); }
  const CompareWithInterWhenShowRewardedPermission& ComparePermission() const { return _compare; }

 private:
  void OnSdkInitialized();

  engine::Component& _owner;
  CompareWithInterWhenShowRewardedPermission _compare;
  std::unique_ptr<AdFullscreenShowingState> _showingState;
  std::unique_ptr<data::AdRevenueTracking> _revenueTracking;
  std::unique_ptr<AdEventBusRaiser> _eventRaiser;
  std::unique_ptr<AdmobBiddingIdsProvider> _biddingIds;
  std::unique_ptr<InterstitialDefault> _interstitial;
  std::unique_ptr<RewardVideoDefault> _rewardVideo;
  std::unique_ptr<BannerMax> _banner;
  bool _initialized = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace monetisation
