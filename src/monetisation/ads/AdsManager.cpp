#include "monetisation/ads/AdsManager.h"

#include <memory>
#include <utility>

#include "core/Constants.h"
#include "core/sdk/ServiceLocator.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "monetisation/ads/AdService.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/Manager.h"

namespace monetisation {

namespace {

// The service, or null (logged by the locator) while the ad layer is not there: every show then counts as not
// ready, so no flow waits for an ad that cannot come.
IAdService* Ads() { return core::GlobalService<IAdService>::Global(); }

// Runs `action` on the first call only, so a service that reports an ad's end twice cannot finish a flow twice.
std::function<void()> Once(std::function<void()> action) {
  auto held = std::make_shared<std::function<void()>>(std::move(action));
  return [held] {
    std::function<void()> run = std::exchange(*held, nullptr);
    if (run) run();
  };
}

}  // namespace

void AdsManager::OnCreate() {
  PersistentSingleton::OnCreate();
  if (&Instance() != this) return;  // a duplicate, already on its way out
  _maxInitializedEventBinding =
      std::make_unique<core::EventBinding<core::MaxInitializedEvent>>(std::function<void()>([this] { ShowBanner(); }));
  _adImpressionEventBinding = std::make_unique<core::EventBinding<core::AdImpressionEvent>>(
      std::function<void(const core::AdImpressionEvent&)>([](const core::AdImpressionEvent& event) {
        data::LocalDataManager::Instance().OnAdImpression(event.format);
      }));
  core::EventBus<core::MaxInitializedEvent>::Register(*_maxInitializedEventBinding);
  core::EventBus<core::AdImpressionEvent>::Register(*_adImpressionEventBinding);
}

void AdsManager::OnDestroy() { _adsBreakFade.Kill(); }

// ---- Interstitials ------------------------------------------------------------------------------------------------

void AdsManager::ShowAdUnit(std::function<void()> actionDone, std::string_view position, bool ignoreAdsInterval) {
  std::function<void()> done = Once(std::move(actionDone));
  if (data::LocalDataManager::Instance().HasBoughtRemoveAds() || (!ignoreAdsInterval && !_doneAdsInterval)) {
    done();
    return;
  }
  IAdService* ads = Ads();
  if (ads && ads->IsInterstitialReady()) {
    // Held from here, so that a second request during the ad break passes straight through.
    _doneAdsInterval = false;
    _isAdsShowing = true;
    engine::Spawn(RunAdsBreak(std::move(done), std::string(position)), DestroyToken());
    return;
  }
  done();
  // Throttled by the ad layer, which also opens the format's next opportunity.
  AdStatic::RaiseAdShowFailNotReady(position, core::AdFormat::Interstitial);
}

engine::Task<> AdsManager::RunAdsBreak(std::function<void()> closed, std::string position) {
  ShowAdsBreak();
  co_await engine::Delay(AdsBreakSeconds, engine::TimeKind::Scaled, DestroyToken());
  engine::Weak<AdsManager> self(*this);
  std::function<void()> onClose = [self, closed = std::move(closed)] {
    closed();
    if (AdsManager* manager = self.Get()) manager->SetAdsInterval();
  };
  // The service runs onClose once: when the ad closes, when it fails to show, or at once when none is ready
  // any more. With no service at all the flow goes on here.
  if (IAdService* ads = Ads())
    ads->ShowInterstitial(position, Once(std::move(onClose)));
  else
    onClose();
  _isAdsShowing = false;
  HideAdsBreak();
}

// ---- Cooldown -----------------------------------------------------------------------------------------------------

void AdsManager::SetAdsInterval() {
  _doneAdsInterval = false;
  float seconds = float(data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().InterstitialCooldown());
  engine::Spawn(RunAdsInterval(seconds), DestroyToken());
}

engine::Task<> AdsManager::RunAdsInterval(float seconds) {
  // Real time: the wall seconds the frames stood for, whatever the game's time scale.
  float end = engine::Time().realtimeSinceStartup + seconds;
  co_await engine::WaitUntil([end] { return engine::Time().realtimeSinceStartup >= end; }, DestroyToken());
  _doneAdsInterval = true;
}

// ---- Rewarded videos ----------------------------------------------------------------------------------------------

bool AdsManager::IsRewardedAdsReady() {
  IAdService* ads = Ads();
  return ads && ads->IsRewardedVideoReady();
}

void AdsManager::ShowRewardVideo(std::function<void()> actionDone, std::string_view position) {
  IAdService* ads = Ads();
  if (ads && ads->IsRewardedVideoReady()) {
    engine::Weak<AdsManager> self(*this);
    ads->ShowRewardedVideo(position, Once([self, actionDone = std::move(actionDone)] {
                             if (actionDone) actionDone();
                             if (AdsManager* manager = self.Get()) manager->SetAdsInterval();
                           }));
    return;
  }
  Manager::Instance().ShowMessage(RewardFailedText);
  AdStatic::RaiseAdShowFailNotReady(position, core::AdFormat::RewardedVideo);
}

// ---- Banner -------------------------------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
  if (data::LocalDataManager::Instance().HasBoughtRemoveAds()) return;
  if (!data::FirebaseManager::Instance().IsBannerEnabled()) return;
  if (IAdService* ads = Ads()) ads->ShowBanner();
}

void AdsManager::HideBanner() {
  if (IAdService* ads = Ads()) ads->HideBanner();
}

bool AdsManager::CheckInternet() const { return core::Constants::CheckInternet(); }

// ---- The ad-break overlay -----------------------------------------------------------------------------------------

engine::CanvasGroup* AdsManager::AdsBreak() {
  if (engine::CanvasGroup* group = _adsBreak.Get()) return group;
  if (_adsBreakLooked) return nullptr;
  _adsBreakLooked = true;
  engine::World& world = engine::Runtime::Current().world();
  if (!world.HasTemplate(AdsBreakKey)) return nullptr;
  engine::GameObject* overlay = world.Instantiate(AdsBreakKey, &gameObject());
  if (!overlay) return nullptr;
  engine::CanvasGroup& group = overlay->GetOrAdd<engine::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  overlay->SetActive(false);
  _adsBreak = group;
  return &group;
}

void AdsManager::FadeAdsBreak(float alpha, bool blocks, float seconds) {
  engine::CanvasGroup* group = AdsBreak();
  if (!group) return;
  _adsBreakFade.Kill();
  engine::GameObject& overlay = group->gameObject();
  group->blocksRaycasts = blocks;
  group->interactable = blocks;
  if (blocks) overlay.SetActive(true);
  engine::Weak<engine::CanvasGroup> held(*group);
  auto hideWhenClear = [held, blocks] {
    engine::CanvasGroup* g = held.Get();
    if (g && !blocks) g->gameObject().SetActive(false);
  };
  // Without a tween system (a bare runtime) the overlay changes at once rather than never.
  if (seconds <= 0 || !engine::Runtime::Current().FindSystem<engine::TweenSystem>()) {
    group->alpha = alpha;
    hideWhenClear();
    return;
  }
  _adsBreakFade = engine::TweenFloat(group->alpha, alpha, seconds,
                                     [held](float value) {
                                       if (engine::CanvasGroup* g = held.Get()) g->alpha = value;
                                     })
                      .SetUnscaled()
                      .SetTarget(overlay)
                      .OnComplete(hideWhenClear);
}

void AdsManager::ShowAdsBreak() { FadeAdsBreak(1, true, AdsBreakFadeSeconds); }
void AdsManager::HideAdsBreak() { FadeAdsBreak(0, false, AdsBreakFadeSeconds); }
void AdsManager::InstantHideAdsBreak() { FadeAdsBreak(0, false, 0); }

bool AdsManager::IsAdsBreakShowing() const {
  engine::CanvasGroup* group = _adsBreak.Get();
  return group && group->gameObject().ActiveInHierarchy() && group->blocksRaycasts;
}

// ---- Debug --------------------------------------------------------------------------------------------------------

void AdsManager::TestInter() {
  ShowAdUnit([] { engine::LogInfo("Inter"); }, "ShowIN", false);
}

void AdsManager::TestReward() {
  ShowRewardVideo([] { engine::LogInfo("Inter"); }, "ShowRW");
}

}  // namespace monetisation
