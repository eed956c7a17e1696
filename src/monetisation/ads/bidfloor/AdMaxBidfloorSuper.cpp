/*
 * Runs the bid-floor ad mode over the mediation service, in two stages. Init publishes this object
 * and its helpers as global services, hooks up the callbacks, sets the service's parameters and
 * starts it. When the service reports its start, OnSdkInitialized makes the interstitial, rewarded
 * and banner units, and show requests are passed on to them from then on. Until that report the
 * units are null, so each request checks for them. Callbacks that may outlive this object hold a
 * weak reference to _alive and do nothing once it is gone.
 */
#include "monetisation/ads/bidfloor/AdMaxBidfloorSuper.h"

#include "core/sdk/EventBus.h"
#include "core/sdk/ServiceLocator.h"
#include "data/analytics/AdTracking.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/mediation/MaxMaster.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {

namespace {
// A failure of the service while switching its retries off changes nothing for the mode.
void SetNoAutoRetries(platform::MediationFormat format, const std::string& adId) {
  try {
    if (platform::Mediation* sdk = MediationSdk())
      sdk->SetAdUnitExtraParameter(format, adId, "disable_auto_retries", "true");
  } catch (const std::exception& failure) {
    VANTOREL_AD_LOG_INFO(failure.what());
  }
}
}  // namespace

void InterstitialBidfloorSuper::DisableAutoRetry(const std::string& adId) {
  SetNoAutoRetries(platform::MediationFormat::Interstitial, adId);
}

void RewardedBidfloorSuper::DisableAutoRetry(const std::string& adId) {
  SetNoAutoRetries(platform::MediationFormat::Rewarded, adId);
}

bool RewardedBidfloorSuper::ShowRewarded(std::function<void()> onReceive) {
  // Show gives back the unit it chose, and the reward callback is attached to that unit. When it
  // gives none, onReceive is dropped without being run.
  AdUnitRewarded* unit = Show(nullptr);
  if (!unit) return false;
  unit->SetOnReceived(std::move(onReceive));  // the ad reaches the screen on a later frame
  return true;
}

AdMaxBidfloorSuper::AdMaxBidfloorSuper() = default;
AdMaxBidfloorSuper::~AdMaxBidfloorSuper() = default;

void AdMaxBidfloorSuper::Init() {
  if (_initialized) return;
  // Leaves before _initialized is set, so Init can be called again once a configuration has been
  // given.
  if (!Config) {
    core::AdLogError("Config is null");
    return;
  }
  _initialized = true;
  AdStatic::SetAdProvider(EAdProvider::MaxBidfloorSuper);
  core::GlobalService<IDebuggerInterstitialProvider>::Register(*this);
  core::GlobalService<IDebuggerRewardProvider>::Register(*this);
  _ecpmPrizeDictionary = std::make_unique<AdUnitEcpmDictionary>();
  core::GlobalService<IAdEcpmProvider>::Register(*_ecpmPrizeDictionary);
  _revenueTracking = std::make_unique<data::AdRevenueTracking>();
  AdCallback::RegisterOnAdRevenuePaidEvent(
      AdCallback::ANY_ID,
      [tracking = _revenueTracking.get(), alive = std::weak_ptr(_alive)](EAdFormat format, const data::AdInfo& info) {
        // The raw tracking pointer belongs to this object, so it is used only while _alive still
        // exists.
        if (alive.lock()) tracking->ImpressionSuccessEvent(&info, format);
      });
  _biddingIds = std::make_unique<AdmobBiddingIdsProvider>();
  core::GlobalService<IAdmobBiddingIdsProvider>::Register(*_biddingIds);
  _eventRaiser = std::make_unique<AdEventBusRaiser>();

  platform::Mediation* sdk = MediationSdk();
  // The registrations above stay in place without a service. No units are ever made then, so the
  // ready queries answer false.
  if (!sdk) return;
  // Registered before Initialize is called, so the report is not missed even if it comes during
  // that call.
  AdCallback::RegisterOnSdkInitialized([this, alive = std::weak_ptr(_alive)] {
    if (alive.lock()) OnSdkInitialized();
  });
  sdk->SetExtraParameter("disable_b2b_ad_unit_ids", OwnUnitList(*Config));
  sdk->SetTestDeviceAdvertisingIds(AdsTestDevicesProvider::TestDevices());
  MaxSegmentManager::UpdateSegmentCollection(*sdk);
  sdk->Initialize();
}

void AdMaxBidfloorSuper::OnSdkInitialized() {
  if (_sdkInitialized || !Config) return;  // a service reports its start once; a second report changes nothing
  _sdkInitialized = true;
  const BFSuperConfig& config = *Config;
  // An invalid unit configuration stops here: the later formats are not made and no event is raised.
  try {
    auto interstitial = std::make_unique<InterstitialBidfloorSuper>();
    interstitial->Init(config.Interstitial ? &*config.Interstitial : nullptr);
    // Stored only after its Init succeeded, so a unit with a bad configuration never becomes
    // visible to the ready and show methods. If the rewarded one throws, the interstitial stays in
    // use.
    _interstitial = std::move(interstitial);
    auto rewarded = std::make_unique<RewardedBidfloorSuper>();
    rewarded->Init(config.Rewarded ? &*config.Rewarded : nullptr);
    _rewardedVideo = std::move(rewarded);
  } catch (const std::invalid_argument& failure) {
    core::AdLogError(failure.what());
    return;
  }
  _banner = std::make_unique<BannerMax>();
  _banner->Init(config.Banner.value_or(""));
  // Raised last, so listeners find all three formats already made.
  core::EventBus<core::MaxInitializedEvent>::Raise({});
}

bool AdMaxBidfloorSuper::IsInterstitialReady() { return _interstitial && _interstitial->IsReady(); }

// Returns true only when the unit took the request. On every path that does not reach the unit,
// onClose runs here at once, so a caller waiting on it carries on. Owning ad removal is a normal
// case and logs nothing.
bool AdMaxBidfloorSuper::ShowInterstitial(std::function<void()> onClose) {
  if (!IsRemoveAds()) {
    if (!_initialized) {
      core::AdLogError("The mediation service is not initialized");
    } else if (IsInterstitialReady()) {
      return _interstitial->ShowInterstitial(std::move(onClose));
    } else {
      core::AdLogError("Interstitial is not ready");
    }
  }
  if (onClose) onClose();
  return false;
}

bool AdMaxBidfloorSuper::IsRewardedVideoReady() { return _rewardedVideo && _rewardedVideo->IsReady(); }

// Unlike an interstitial's onClose, onReceive is not run when no video can be shown, since it
// stands for an earned reward.
void AdMaxBidfloorSuper::ShowRewardedVideo(std::function<void()> onReceive) {
  if (!_initialized) {
    core::AdLogError("The mediation service is not initialized");
  } else if (!_rewardedVideo) {
    core::AdLogError("Rewarded is not initialized");
  } else {
    _rewardedVideo->ShowRewarded(std::move(onReceive));
  }
}

// Before the service's start there is no banner object: the query answers false and the calls
// below do nothing.
bool AdMaxBidfloorSuper::IsBannerShowing() { return _banner && _banner->IsBannerShowing(); }
void AdMaxBidfloorSuper::ShowBanner() {
  if (_banner) _banner->Show();
}
void AdMaxBidfloorSuper::HideBanner() {
  if (_banner) _banner->Hide();
}
void AdMaxBidfloorSuper::DestroyBanner() {
  if (_banner) _banner->DestroyBanner();
}

std::vector<AdUnit*> AdMaxBidfloorSuper::InterstitialIds() {
  return _interstitial ? _interstitial->Units() : std::vector<AdUnit*>{};
}
std::vector<AdUnit*> AdMaxBidfloorSuper::RewardIds() {
  return _rewardedVideo ? _rewardedVideo->Units() : std::vector<AdUnit*>{};
}

void AdServiceMaxBidfloorSuper::Init() {
  auto provider = std::make_unique<AdMaxBidfloorSuper>();
  // Must come before Init, which stops with an error when the provider has no configuration.
  if (_config) provider->Configure(*_config);
  _provider = std::move(provider);
  _provider->Init();
}

// The provider comes back configured but not started; calling Init is left to the caller.
std::unique_ptr<AdMaxBidfloorSuper> MakeBidfloorProvider(std::string_view adMaxData, const AdUnitData& fallback) {
  // Without a "BidfloorConfig" every unit comes from the fallback ids.
  BFSuperConfig config = ParseBidfloorConfig(adMaxData).value_or(BFSuperConfig{});
  auto provider = std::make_unique<AdMaxBidfloorSuper>();
  provider->Configure(WithFallbacks(
      std::move(config),
      {.Interstitial = fallback.interstitialId, .Rewarded = fallback.rewardedVideoId, .Banner = fallback.bannerId}));
  return provider;
}

// The two mode hooks are only stored here and run when the mode is used, while the loaded-revenue
// provider is started at once.
void RegisterBidfloorMode() {
  AdModes& modes = AdModes::Current();
  modes.makeBidfloor = [](engine::Component&, std::string_view adMaxData,
                          const AdUnitData& fallback) -> std::unique_ptr<IAdProvider> {
    return MakeBidfloorProvider(adMaxData, fallback);
  };
  modes.initFloor = [] { WaterfallManager::InitFloor(); };
  AdRevenueLoadedProvider::Init();
}

}  // namespace monetisation
