/*
 * Keeps one ad unit per fullscreen format loaded and carries each show through to its close. Start
 * gives the unit its first request and a repeating reload; the outcome of each request either
 * marks the opportunity served or schedules a retry. A show installs fresh callbacks on the unit
 * first, and its close ends by loading the next ad. Delayed and unit callbacks hold a weak token
 * and do nothing once the object has gone.
 */
#include "monetisation/ads/defaultmode/DefaultFormats.h"

#include <algorithm>
#include <cmath>

#include "core/sdk/SdkHost.h"

namespace monetisation {

float DefaultFormatBase::RetryDelay(int failures) {
  // One failure gives 2 s and three give 8 s; ten are clamped to 6 and give 64 s.
  return std::pow(2.0f, float(std::clamp(failures, 0, MaxRetryExponent)));
}

void DefaultFormatBase::Start(std::unique_ptr<AdUnit> unit) {
  // The unit must be in place first: opening the opportunity asks it for its format and readiness.
  _unit = std::move(unit);
  _unit->Init();
  StartOpportunity();
  Load();
  core::SdkHost::Instance().InvokeDelay(
      [this, alive = Alive()] {
        if (alive.lock()) ReloadTick();
      },
      ReloadInterval);
}

void DefaultFormatBase::ReloadTick() {
  // A request in flight or a pending retry already covers this minute.
  if (!_unit->IsLoading() && !_retryPending) Load();
  core::SdkHost::Instance().InvokeDelay(
      [this, alive = Alive()] {
        if (alive.lock()) ReloadTick();
      },
      ReloadInterval);
}

void DefaultFormatBase::Load() {
  if (_unit->IsReady()) return;
  _unit->Load(
      [this, alive = Alive()](const data::AdInfo* info) {
        if (alive.lock()) OnLoaded(info);
      },
      [this, alive = Alive()](const data::AdErrorInfo*) {
        if (alive.lock()) OnLoadFailed();
      });
}

void DefaultFormatBase::OnLoaded(const data::AdInfo* info) {
  // A load that succeeds ends the run of failures, so the next failure waits 2 s again.
  _retryCount = 0;
  OpportunitySuccess(info);
}

void DefaultFormatBase::OnLoadFailed() {
  // A failure during a pending retry still counts, but it neither adds a timer nor changes the one
  // running.
  ++_retryCount;
  if (_retryPending) return;
  _retryPending = true;
  core::SdkHost::Instance().InvokeDelay(
      [this, alive = Alive()] {
        if (!alive.lock()) return;
        // Cleared before Load, so that a failure of this very request can schedule the next retry.
        _retryPending = false;
        Load();
      },
      RetryDelay(_retryCount));
}

InterstitialDefault::InterstitialDefault(std::string id) {
  auto unit = std::make_unique<AdUnitInterstitial>();
  unit->SetAdId(std::move(id));
  Start(std::move(unit));
}

bool InterstitialDefault::Show(std::function<void()> onClose) { return ShowWith(std::move(onClose), false); }

bool InterstitialDefault::ShowForReward(std::function<void()> onReceive) {
  return ShowWith(std::move(onReceive), true);
}

bool InterstitialDefault::ShowWith(std::function<void()> onClose, bool onlyIfDisplayed) {
  if (!IsReady() || IsShowOnItsWay()) {
    if (onClose && !onlyIfDisplayed) onClose();
    return false;
  }
  // Stored only past the check above, so a refused show leaves the callback of the running one
  // untouched.
  _onClose = std::move(onClose);
  _onlyIfDisplayed = onlyIfDisplayed;
  _displayed = false;
  Unit().SetOnClose([this, alive = Alive()] {
    if (alive.lock()) OnClosed();
  });
  Unit().SetOnShowSuccess([this, alive = Alive()](const data::AdInfo* info) {
    if (!alive.lock()) return;
    _displayed = true;
    OpportunityShowSuccess(info);
  });
  Unit().SetOnShowFail([this, alive = Alive()](const data::AdErrorInfo* error) {
    if (alive.lock()) OpportunityShowFail(error);
  });
  return Unit().Show();
}

void InterstitialDefault::OnClosed() {
  // The callback is taken out and the decision made before it runs, since it may start another
  // show that sets these same fields.
  std::function<void()> onClose = std::exchange(_onClose, nullptr);
  const bool run = !_onlyIfDisplayed || _displayed;
  if (onClose && run) onClose();
  Load();
}

RewardVideoDefault::RewardVideoDefault(std::string id) {
  auto unit = std::make_unique<AdUnitRewarded>();
  unit->SetAdId(std::move(id));
  Start(std::move(unit));
}

void RewardVideoDefault::Load() {
  // The base skips only when an ad is held; this also skips while a request is out.
  if (Unit().IsLoading()) return;
  DefaultFormatBase::Load();
}

bool RewardVideoDefault::Show(std::function<void()> onReceive) {
  if (!IsReady() || IsShowOnItsWay()) return false;
  Unit().SetOnClose([this, alive = Alive()] {
    if (alive.lock()) OnClosed();
  });
  Rewarded().SetOnReceived(std::move(onReceive));
  Unit().SetOnShowSuccess([this, alive = Alive()](const data::AdInfo* info) {
    if (alive.lock()) OpportunityShowSuccess(info);
  });
  Unit().SetOnShowFail([this, alive = Alive()](const data::AdErrorInfo* error) {
    if (alive.lock()) OpportunityShowFail(error);
  });
  return Unit().Show();
}

void RewardVideoDefault::OnClosed() {
  // The reward comes before the close: one still held now was not earned, and must not pay a later show.
  Rewarded().SetOnReceived(nullptr);
  if (std::function<void()> onClose = std::exchange(_onClose, nullptr)) onClose();
  Load();
}

}  // namespace monetisation
