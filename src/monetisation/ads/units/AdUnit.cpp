/*
 * Drives one ad unit through load, show and close by sending requests to the mediation service and
 * reacting to its reports. Load and Show only send the request and note the state; the outcome
 * arrives through the handlers that RegisterCallback adds under `_adId`. Between them, those
 * handlers track events, update the unit and run the one-shot callbacks. The id must be set before
 * Init, because the handlers are registered under the id held at that moment.
 */
#include "monetisation/ads/units/AdUnit.h"

#include <utility>

#include "core/sdk/SdkHost.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {
namespace {

// Runs and clears a one-shot callback; the callback may set a new one while it runs.
template <class Callback, class... Args>
void RunOnce(Callback& callback, Args&&... args) {
  // The stored callback is emptied before the call, so one set from inside the call is kept
  // instead of being wiped afterwards.
  if (Callback taken = std::exchange(callback, nullptr)) taken(std::forward<Args>(args)...);
}

// A handler that calls `member` of the unit while the unit lives.
template <class Unit, class Member>
auto Bound(Unit* unit, const std::weak_ptr<const bool>& alive, Member member) {
  // The unnamed first parameter swallows the format, so `member` receives only the arguments after
  // it.
  return [unit, alive, member](auto, const auto&... args) {
    if (alive.lock()) (unit->*member)(args...);
  };
}

}  // namespace

bool AdUnit::IsReady() const { return _firstLoadSent && IsReadyInternal(); }

bool AdUnit::IsReadyInternal() const {
  platform::Mediation* sdk = MediationSdk();
  return sdk && sdk->IsAdReady(MediationFormatOf(Format()), _adId);
}

void AdUnit::InternalLoad() {
  if (platform::Mediation* sdk = MediationSdk()) sdk->LoadAd(MediationFormatOf(Format()), _adId);
}

void AdUnit::InternalShow() {
  if (platform::Mediation* sdk = MediationSdk()) sdk->ShowAd(MediationFormatOf(Format()), _adId);
}

void AdUnit::RegisterCallback() {
  AdCallback::RegisterOnAdLoadedEvent(_adId, [this, alive = Alive()](EAdFormat, const data::AdInfo& info) {
    if (alive.lock()) OnLoaded(info);
  });
  AdCallback::RegisterOnAdLoadFailedEvent(_adId, [this, alive = Alive()](EAdFormat, const data::AdErrorInfo& error) {
    if (alive.lock()) OnLoadFailed(&error);
  });
  AdCallback::RegisterOnAdDisplayedEvent(_adId, [this, alive = Alive()](EAdFormat, const data::AdInfo&) {
    if (alive.lock()) OnShowSuccess();
  });
  AdCallback::RegisterOnAdDisplayFailedEvent(
      _adId, [this, alive = Alive()](EAdFormat, const data::AdErrorInfo& error, const data::AdInfo&) {
        if (alive.lock()) OnDisplayFailed(error);
      });
  AdCallback::RegisterOnAdHiddenEvent(_adId, Bound(this, Alive(), &AdUnit::OnHidden));
  AdCallback::RegisterOnAdClickedEvent(_adId, Bound(this, Alive(), &AdUnit::OnClicked));
}

void AdUnit::Load(InfoCallback onSuccess, ErrorCallback onFail) {
  if (IsReady()) {
    if (onFail) onFail(nullptr);
    return;
  }
  _isLoading = true;
  _onLoadSuccess = std::move(onSuccess);
  _onLoadFail = std::move(onFail);
  _state = EAdUnitState::Loading;
  data::AdTrackMax::TrackAdRequestEvent(Format(), _adId);
  _firstLoadSent = true;
  InternalLoad();
}

void AdUnit::OnLoaded(const data::AdInfo& info) {
  _adInfo = info;
  _isLoading = false;
  // A revenue of 0.004 for the one impression gives an eCPM of 4. It is set before the success
  // callback, which may read Ecpm().
  _ecpm = info.revenue * 1000;
  RunOnce(_onLoadSuccess, &_adInfo);
  _state = EAdUnitState::Loaded;
  data::AdTrackMax::TrackAdLoadSuccessEvent(Format(), &_adInfo, _bidPrice);
}

void AdUnit::OnLoadFailed(const data::AdErrorInfo* error) {
  data::AdTrackMax::TrackAdLoadFailEvent(Format(), _adId, error);
  _isLoading = false;
  RunOnce(_onLoadFail, error);
  _state = EAdUnitState::LoadFailed;
}

bool AdUnit::Show() {
  if (!IsReady()) return false;
  _state = EAdUnitState::Showing;
  data::AdTrackMax::TrackAdShowEvent(Format(), &_adInfo);
  // The unit may be destroyed during the delay, so the token is tested when the call comes due.
  core::SdkHost::Instance().InvokeDelay(
      [this, alive = Alive()] {
        if (alive.lock()) InternalShow();
      },
      ShowDelay());
  return true;
}

void AdUnit::OnShowSuccess() {
  // The callback reads a copy, so a load that completes while it runs cannot change the record
  // under it.
  const data::AdInfo shown = _adInfo;
  RunOnce(_onShowSuccess, &shown);
  _adInfo = {};
  _state = EAdUnitState::Displayed;
  _ecpm = 0;
}

void AdUnit::OnDisplayFailed(const data::AdErrorInfo& error) {
  // A failed display also counts as a close: the close callback runs first, then the failure
  // callback, both before the state changes.
  InvokeOnClose();
  RunOnce(_onShowFail, &error);
  _state = EAdUnitState::DisplayFailed;
}

void AdUnit::OnHidden(const data::AdInfo& info) {
  data::AdTrackMax::TrackAdShowEndEvent(Format(), &info);
  InvokeOnClose();
}

void AdUnit::OnClicked(const data::AdInfo& info) { data::AdTrackMax::TrackAdClickEvent(Format(), &info); }

void AdUnit::InvokeOnClose() { RunOnce(_onClose); }

void AdUnitRewarded::RegisterCallback() {
  AdUnit::RegisterCallback();
  AdCallback::RegisterOnAdReceivedRewardEvent(
      AdId(), [this, alive = Alive()](EAdFormat, const platform::MediationReward&, const data::AdInfo&) {
        if (alive.lock()) RunOnce(_onReceived);
      });
}

}  // namespace monetisation
