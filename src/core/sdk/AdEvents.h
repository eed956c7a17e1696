#pragma once
// The ad events that the ad-mediation layer raises on the SDK event bus and the game's ad placement layer
// listens to.
#include <string>

namespace core {

enum class AdFormat { None = -1, Interstitial = 0, RewardedVideo = 1, Banner = 2, AppOpen = 3 };

// The mediation SDK is initialised and its ad units exist: the banner may show.
struct MaxInitializedEvent {};
struct AdLoadedEvent {
  std::string adUnit;
  AdFormat format = AdFormat::None;
};
// An ad was displayed at `position`, the current placement name.
struct AdImpressionEvent {
  std::string adUnit;
  AdFormat format = AdFormat::None;
  std::string position;
};
struct AdPaidEvent {
  AdFormat format = AdFormat::None;
  double revenue = 0;
};
struct AdClickEvent {
  AdFormat format = AdFormat::None;
};

}  // namespace core
