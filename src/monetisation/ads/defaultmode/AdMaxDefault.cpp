/*
 * Runs the default ad mode on top of the mediation service. Init registers the helper services,
 * hooks the callbacks and starts the service; the ad units are created only when OnSdkInitialized
 * hears of that start. Until then the ready questions answer false and banner calls do nothing.
 * Callbacks and the remote-configuration wait check a weak reference to _alive first, so one that
 * arrives late leaves a destroyed object alone.
 */
#include "monetisation/ads/defaultmode/AdMaxDefault.h"

#include <limits>

#include "core/sdk/EventBus.h"
#include "core/sdk/ServiceLocator.h"
#include "data/remote/RemoteConfig.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/bidfloor/Segments.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {

void CompareWithInterWhenShowRewardedPermission::Init(engine::Component& owner) { owner.Run(ReadWhenFetched(_alive)); }

engine::Task<> CompareWithInterWhenShowRewardedPermission::ReadWhenFetched(std::weak_ptr<const bool> alive) {
  co_await data::RemoteConfigUtility::WaitForRemoteConfig();
  // The object may have been destroyed during the wait, so this check must come before the write
  // to _canCompare.
  if (!alive.lock()) co_return;
  _canCompare = data::RemoteConfigUtility::GetRemoteConfigData(RemoteConfigKey, "0") == "1";
}

AdMaxDefault::AdMaxDefault(engine::Component& owner) : _owner(owner) {}
AdMaxDefault::~AdMaxDefault() = default;

void AdMaxDefault::Init() {
  AdStatic::SetAdProvider(EAdProvider::MaxDefault);
  core::GlobalService<IDebuggerInterstitialProvider>::Register(*this);
  core::GlobalService<IDebuggerRewardProvider>::Register(*this);
  _showingState = std::make_unique<AdFullscreenShowingState>();
  core::GlobalService<IAdFullScreenShowingState>::Register(*_showingState);
  _revenueTracking = std::make_unique<data::AdRevenueTracking>();
  // The lambda holds a plain pointer to the tracker, which is used only while _alive still exists.
  AdCallback::RegisterOnAdRevenuePaidEvent(
      AdCallback::ANY_ID,
      [tracking = _revenueTracking.get(), alive = std::weak_ptr(_alive)](EAdFormat format, const data::AdInfo& info) {
        if (alive.lock()) tracking->ImpressionSuccessEvent(&info, format);
      });
  _eventRaiser = std::make_unique<AdEventBusRaiser>();
  _biddingIds = std::make_unique<AdmobBiddingIdsProvider>();
  core::GlobalService<IAdmobBiddingIdsProvider>::Register(*_biddingIds);
  _compare.Init(_owner);

  // Without a mediation service the helpers above stay registered, but no ad unit is ever created.
  platform::Mediation* sdk = MediationSdk();
  if (!sdk) return;
  // Registered before Initialize so that the start report cannot be missed.
  AdCallback::RegisterOnSdkInitialized([this, alive = std::weak_ptr(_alive)] {
    if (alive.lock()) OnSdkInitialized();
  });
  sdk->SetTestDeviceAdvertisingIds(AdsTestDevicesProvider::TestDevices());
  sdk->Initialize();
}

void AdMaxDefault::OnSdkInitialized() {
  if (_initialized) return;  // a service reports its start once; a second report changes nothing
  _initialized = true;
  // A format without an id is left out: it stays not ready.
  if (!ADUnitData.interstitialId.empty())
    _interstitial = std::make_unique<InterstitialDefault>(ADUnitData.interstitialId);
  if (!ADUnitData.rewardedVideoId.empty())
    _rewardVideo = std::make_unique<RewardVideoDefault>(ADUnitData.rewardedVideoId);
  if (!ADUnitData.bannerId.empty()) {
    _banner = std::make_unique<BannerMax>();
    _banner->Init(ADUnitData.bannerId);
  }
  // Raised last, so listeners find the ad units already created.
  core::EventBus<core::MaxInitializedEvent>::Raise({});
}

bool AdMaxDefault::IsInterstitialReady() { return _interstitial && _interstitial->IsReady(); }

// When ads are removed or none is ready, onClose runs at once, so a caller waiting for it can go
// on.
bool AdMaxDefault::ShowInterstitial(std::function<void()> onClose) {
  if (!IsRemoveAds() && IsInterstitialReady()) return _interstitial->Show(std::move(onClose));
  if (onClose) onClose();
  return false;
}

bool AdMaxDefault::IsRewardedVideoReady() { return _rewardVideo && _rewardVideo->IsReady(); }

// With comparison allowed, an interstitial at 15 replaces a rewarded ad at 12, while equal values
// keep the rewarded ad. A rewarded ad that is not ready counts as the lowest double, so a ready
// interstitial takes its place. If nothing can be shown, onReceive is not called.
void AdMaxDefault::ShowRewardedVideo(std::function<void()> onReceive) {
  if (_compare.CanCompare()) {
    const double rewarded = IsRewardedVideoReady() ? _rewardVideo->Ecpm() : std::numeric_limits<double>::lowest();
    if (IsInterstitialReady() && _interstitial->Ecpm() > rewarded) {
      _interstitial->ShowForReward(std::move(onReceive));
      return;
    }
  }
  if (IsRewardedVideoReady()) _rewardVideo->Show(std::move(onReceive));
}

bool AdMaxDefault::IsBannerShowing() { return _banner && _banner->IsBannerShowing(); }
void AdMaxDefault::ShowBanner() {
  if (_banner) _banner->Show();
}
void AdMaxDefault::HideBanner() {
  if (_banner) _banner->Hide();
}
void AdMaxDefault::DestroyBanner() {
  if (_banner) _banner->DestroyBanner();
}

std::vector<AdUnit*> AdMaxDefault::InterstitialIds() {
  return _interstitial ? _interstitial->AllIds() : std::vector<AdUnit*>{};
}
std::vector<AdUnit*> AdMaxDefault::RewardIds() {
  return _rewardVideo ? _rewardVideo->AllIds() : std::vector<AdUnit*>{};
}

}  // namespace monetisation
