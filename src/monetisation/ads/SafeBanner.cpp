/*
 * Turns the banner's visibility into a position: Start records where the element rests, and Update
 * polls the ad service and, on a change, sets that resting place plus the lift, so repeated shows
 * never add up.
 */
#include "monetisation/ads/SafeBanner.h"

#include "core/sdk/ServiceLocator.h"
#include "engine/scene/GameObject.h"
#include "monetisation/ads/AdService.h"
#include "platform/Mediation.h"

namespace monetisation {

float SafeBanner::GetBannerHeight() {
  float heightDp = StandardBannerDp;
  if (auto* mediation = core::ServiceLocator::Global().TryGet<platform::Mediation>()) {
    float adaptive = mediation->AdaptiveBannerHeight(Px2Dp(CanvasWidth));
    // An answer of zero or less keeps the standard height: 50 points become 131.25 units, and
    // 191.25 with the margin.
    if (adaptive > 0) heightDp = adaptive;
  }
  return Dp2Px(heightDp) + BannerMargin;
}

void SafeBanner::Start() {
  engine::RectTransform* rect = gameObject().Get<engine::RectTransform>();
  if (!rect) return;
  _rt = *rect;
  _startAnchoredPosition = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
  _startOffsetMin = rect->OffsetMin();
}

void SafeBanner::Update() {
  engine::RectTransform* rect = _rt.Get();
  // Empty when Start found no RectTransform or the element has since gone.
  if (!rect) return;
  // Read quietly: a frame without an ad layer is a banner that does not show.
  auto* ads = core::ServiceLocator::Global().TryGet<IAdService>();
  bool showing = ads && ads->IsBannerShowing();
  if (showing == _lastBannerActive) return;
  _lastBannerActive = showing;
  _lift = showing ? GetBannerHeight() : 0;
  if (rect->anchorMin.y != rect->anchorMax.y)
    rect->SetOffsetMin({_startOffsetMin.x, _startOffsetMin.y + _lift});
  else
    rect->anchoredPosition = {_startAnchoredPosition.x, _startAnchoredPosition.y + _lift};
}

}  // namespace monetisation
