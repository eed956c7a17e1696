/*
 * Forwards the game's ad calls to the provider the derived service returns at that moment, and
 * answers the host's optional hooks with a default. Provider() is asked again in each call and its
 * null handled there, so a provider may appear at any time. A fullscreen show stores its placement
 * in AdStatic before the provider is called, because the tracking callback set up by OnCreate
 * reads it back from there.
 */
#include "monetisation/ads/AdService.h"
#include "core/CoreState.h"
#include "core/sdk/ServiceLocator.h"
#include "core/sdk/Settings.h"
#include "engine/core/Log.h"
#include "monetisation/ads/AdStatic.h"

namespace monetisation {
namespace {

// Callers must test the result for null; that test is where each hook's default is decided.
template <class Service>
Service* Hook() {
  return core::ServiceLocator::Global().TryGet<Service>();
}

}  // namespace

void AdServiceBase::OnCreate() {
  core::GlobalService<IAdService>::Register(*this);
  // Ad analytics name the placement of the fullscreen request in progress.
  data::AdTrackState& tracking = core::Of<data::AdTrackState>();
  // A callback that is already set stays. This one ignores its format argument and reads AdStatic
  // when it is called, so it reports the latest stored request.
  if (!tracking.currentPlacement) tracking.currentPlacement = [](EAdFormat) { return AdStatic::GetAdsPosition(); };
}

bool AdServiceBase::IsInterstitialReady() {
  IAdProvider* provider = Provider();
  return provider && provider->IsInterstitialReady();
}

bool AdServiceBase::ShowInterstitial(std::string_view placement, std::function<void()> onClose) {
  if (IsRemoveAds()) {
    if (onClose) onClose();
    return false;
  }
  // Stored ahead of the provider lookup, so the placement changes even when no provider exists and
  // nothing is shown.
  AdStatic::SetCurrentAdPosition(placement, EAdFormat::Interstitial);
  IAdProvider* provider = Provider();
  if (!provider) {
    // Nothing can show before a provider runs: the caller is told at once, as for an ad that is not ready.
    if (onClose) onClose();
    return false;
  }
  return provider->ShowInterstitial(std::move(onClose));
}

bool AdServiceBase::IsRewardedVideoReady() {
  IAdProvider* provider = Provider();
  return provider && provider->IsRewardedVideoReady();
}

void AdServiceBase::ShowRewardedVideo(std::string_view placement, std::function<void()> onReceive) {
  AdStatic::SetCurrentAdPosition(placement, EAdFormat::RewardedVideo);
  // Without a provider onReceive is dropped uncalled, since running it would grant a reward for no
  // ad.
  if (IAdProvider* provider = Provider()) provider->ShowRewardedVideo(std::move(onReceive));
}

bool AdServiceBase::IsBannerShowing() {
  IAdProvider* provider = Provider();
  return provider && provider->IsBannerShowing();
}

void AdServiceBase::ShowBanner() {
  if (IAdProvider* provider = Provider())
    provider->ShowBanner();
  else
    engine::LogWarning("Ad provider is not initialized.");
}

void AdServiceBase::HideBanner() {
  if (IAdProvider* provider = Provider())
    provider->HideBanner();
  else
    engine::LogWarning("Ad provider is not initialized.");
}

void AdServiceBase::DestroyBanner() {
  if (IAdProvider* provider = Provider())
    provider->DestroyBanner();
  else
    engine::LogWarning("Ad provider is not initialized.");
}

bool AdServiceBase::IsRemoveAds() { return RemoveAdsStatus::IsRemoveAds(); }

bool RemoveAdsStatus::IsRemoveAds() {
  IRemoveAdsStatus* status = Hook<IRemoveAdsStatus>();
  return status && status->IsRemoveAds();
}

bool AdLoadPermission::CanLoadInterstitial() {
  IAdInterstitialLoadPermission* permission = Hook<IAdInterstitialLoadPermission>();
  // Absence means permission here, the reverse of the remove-ads default: with no hook the left
  // side is true and CanLoad is not reached.
  return !permission || permission->CanLoad();
}

bool AdLoadPermission::CanLoadRewarded() {
  IAdRewardedLoadPermission* permission = Hook<IAdRewardedLoadPermission>();
  return !permission || permission->CanLoad();
}

bool TestEnvironment::IsTestEnvironment() {
  ITestEnvironment* environment = Hook<ITestEnvironment>();
  return environment && environment->IsTestEnvironment();
}

std::vector<std::string> AdsTestDevicesProvider::TestDevices() {
  // Looked up without the settings loader's log: most builds ship no test devices.
  if (!core::Setting<AdsTestDevicesProvider>::IsExist()) return {};
  const AdsTestDevicesProvider* settings = core::Setting<AdsTestDevicesProvider>::Instance();
  // Returns a copy, so callers may change their list without touching the settings object.
  return settings ? settings->testDevices : std::vector<std::string>{};
}

}  // namespace monetisation
