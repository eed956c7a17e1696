#pragma once
// The ad layer's shared state: which provider started last, the placement and format of the last fullscreen
// request, whether a fullscreen ad is on screen, and the throttle of not-ready reports. One per runtime.
#include <string>
#include <string_view>

#include "monetisation/ads/AdTypes.h"

namespace monetisation {

class AdStatic {
 public:
  // Not-ready reports closer together than this, in seconds of game time, are dropped (all formats together).
  static constexpr float NotReadyReportInterval = 5.0f;

  static EAdProvider CurrentAdProvider();
  static const std::string& CurrentAdPosition();
  static EAdFormat CurrentAdFormat();
  static bool IsFullscreenAdsShowing();
  static void SetFullscreenAdsShowing(bool showing);

  // Stores the provider and sets the "ad_provider" user property; a failing property write is only warned of.
  static void SetAdProvider(EAdProvider provider);
  static void SetCurrentAdPosition(std::string_view position, EAdFormat format);
  // The stored placement while the stored format is Interstitial or RewardedVideo; empty otherwise.
  static std::string GetAdsPosition();
  // The game wanted an ad that was not ready: tracks it and opens a new opportunity of the format, at most once
  // per NotReadyReportInterval; nothing during the first interval of a run.
  static void RaiseAdShowFailNotReady(std::string_view position, EAdFormat format);
};

}  // namespace monetisation
