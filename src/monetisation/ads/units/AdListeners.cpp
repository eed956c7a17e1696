/*
 * Both constructors subscribe to the reports of every ad unit and pass them on: one raises typed
 * events on the event bus, the other mirrors display and hide in its own flag and in AdStatic.
 * AdCallback keeps handlers for the run, so each one holds a weak reference to its owner's token
 * and does nothing once the owner is gone.
 */
#include "monetisation/ads/units/AdListeners.h"

#include "core/sdk/EventBus.h"
#include "monetisation/ads/AdStatic.h"
#include "monetisation/ads/units/AdCallback.h"

namespace monetisation {

AdEventBusRaiser::AdEventBusRaiser() {
  std::weak_ptr<const bool> alive = _alive;
  AdCallback::RegisterOnAdLoadedEvent(AdCallback::ANY_ID, [alive](EAdFormat format, const data::AdInfo& info) {
    if (alive.lock()) core::EventBus<core::AdLoadedEvent>::Raise({.adUnit = info.adUnitId, .format = format});
  });
  AdCallback::RegisterOnAdDisplayedEvent(AdCallback::ANY_ID, [alive](EAdFormat format, const data::AdInfo& info) {
    if (alive.lock())
      core::EventBus<core::AdImpressionEvent>::Raise(
          {.adUnit = info.adUnitId, .format = format, .position = AdStatic::GetAdsPosition()});
  });
  AdCallback::RegisterOnAdRevenuePaidEvent(AdCallback::ANY_ID, [alive](EAdFormat format, const data::AdInfo& info) {
    if (alive.lock()) core::EventBus<core::AdPaidEvent>::Raise({.format = format, .revenue = info.revenue});
  });
  AdCallback::RegisterOnAdClickedEvent(AdCallback::ANY_ID, [alive](EAdFormat format, const data::AdInfo&) {
    if (alive.lock()) core::EventBus<core::AdClickEvent>::Raise({.format = format});
  });
}

AdFullscreenShowingState::AdFullscreenShowingState() {
  std::weak_ptr<const bool> alive = _alive;
  // The token is tested before `_showing` is touched, because the handler can outlive this object.
  // Both flags change together, so IsShowing() and AdStatic agree.
  AdCallback::RegisterOnAdDisplayedEvent(AdCallback::ANY_ID, [this, alive](EAdFormat, const data::AdInfo&) {
    if (!alive.lock()) return;
    _showing = true;
    AdStatic::SetFullscreenAdsShowing(true);
  });
  AdCallback::RegisterOnAdHiddenEvent(AdCallback::ANY_ID, [this, alive](EAdFormat, const data::AdInfo&) {
    if (!alive.lock()) return;
    _showing = false;
    AdStatic::SetFullscreenAdsShowing(false);
  });
}

}  // namespace monetisation
