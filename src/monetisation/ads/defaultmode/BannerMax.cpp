/*
 * Drives a single banner unit of the mediation service from two sides: the game's Show and Hide,
 * and the unit's own load and paid-impression events. Both requests are stored first and then
 * applied, so every load can apply the latest one again. Whether the banner counts as showing is
 * tracked apart from the request, because asking for a banner does not yet put an ad on screen.
 */
#include "monetisation/ads/defaultmode/BannerMax.h"

#include "engine/core/Log.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {

void BannerMax::Init(std::string bannerId) {
  _bannerId = std::move(bannerId);
  // The handlers stay registered after this object has gone, so they lock this token before
  // touching `this`.
  std::weak_ptr<const bool> alive = _alive;
  AdCallback::RegisterOnAdRevenuePaidEvent(_bannerId, [this, alive](EAdFormat format, const data::AdInfo&) {
    if (alive.lock() && format == EAdFormat::Banner) OnBannerDisplayed();
  });
  AdCallback::RegisterOnAdLoadedEvent(_bannerId, [this, alive](EAdFormat format, const data::AdInfo&) {
    if (alive.lock() && format == EAdFormat::Banner) OnBannerLoaded();
  });
  CreateBanner();
}

void BannerMax::CreateBanner() {
  if (_created) return;
  _created = true;
  if (RemoveAdsStatus::IsRemoveAds()) return;
  engine::LogInfo("CreateBannerNormal");
  if (platform::Mediation* sdk = MediationSdk()) {
    sdk->CreateBanner(_bannerId, platform::BannerPosition::BottomCenter);
    sdk->SetAdUnitExtraParameter(platform::MediationFormat::Banner, _bannerId, "adaptive_banner", "true");
  }
}

void BannerMax::Show() {
  _wanted = Wanted::Show;
  ApplyWanted();
}

void BannerMax::Hide() {
  _wanted = Wanted::Hide;
  ApplyWanted();
}

void BannerMax::ApplyWanted() {
  // A banner that loads before any Show still has Wanted::Unknown and takes the hide branch.
  if (_wanted == Wanted::Show)
    RealShow();
  else
    RealHide();
}

void BannerMax::RealShow() {
  if (RemoveAdsStatus::IsRemoveAds()) return;
  if (!_created) CreateBanner();
  if (platform::Mediation* sdk = MediationSdk()) sdk->ShowBanner(_bannerId);
  // Unknown is left only by a paid impression; after that, show and hide switch the state
  // directly.
  if (_showing != Showing::Unknown) _showing = Showing::Yes;
}

void BannerMax::RealHide() {
  if (platform::Mediation* sdk = MediationSdk()) sdk->HideBanner(_bannerId);
  if (_showing != Showing::Unknown) _showing = Showing::No;
}

void BannerMax::OnBannerLoaded() {
  engine::LogInfo("OnBannerLoaded");
  // A fresh banner stays hidden unless the game asked for it.
  ApplyWanted();
}

void BannerMax::OnBannerDisplayed() {
  engine::LogInfo("OnBannerDisplayed");
  _showing = Showing::Yes;
}

void BannerMax::DestroyBanner() {
  if (platform::Mediation* sdk = MediationSdk()) sdk->DestroyBanner(_bannerId);
  _showing = Showing::Unknown;
  _created = false;
}

}  // namespace monetisation
