#pragma once
// The ad layer's shared vocabulary: formats, providers, the id record of one set of ad units, and the
// conversions between the mediation service's records and the ones analytics reads.
#include <string>
#include <string_view>

#include "core/sdk/AdEvents.h"
#include "data/analytics/AdTracking.h"
#include "platform/Mediation.h"

namespace monetisation {

using EAdFormat = core::AdFormat;
using EAdProvider = data::EAdProvider;

// The ad-unit ids of one mode. Member names are also the JSON keys of the remote ad data.
struct AdUnitData {
  std::string interstitialId;
  std::string rewardedVideoId;
  std::string bannerId;
  std::string aoaId;  // an app-open unit: carried, never used
};

// "interstitial", "rewarded_video", "banner", "open_ad"; any other value "unknown".
std::string_view ToTrackingString(EAdFormat format);

struct AdTrackConverter {
  // Interstitial, RewardedVideo and Banner as the tracking format of the same number (0, 1, 2); any other value
  // throws std::out_of_range naming "format".
  static int ToAdFormat(EAdFormat format);
};

// "Default", "MaxDefault", ... : the provider's member name.
std::string_view NameOf(EAdProvider provider);
// A member name (matched with case) or a member's number; nothing otherwise.
bool ParseAdProvider(std::string_view text, EAdProvider& out);

// The game's format of a mediation format, and back (None and AppOpen map to Interstitial).
EAdFormat AdFormatOf(platform::MediationFormat format);
platform::MediationFormat MediationFormatOf(EAdFormat format);

data::AdInfo AdInfoOf(const platform::MediationAdInfo& info);
data::AdErrorInfo AdErrorInfoOf(const platform::MediationError& error);

// The game's ad-mediation service; null, after an "Ads" error, when none is registered.
platform::Mediation* MediationSdk();

}  // namespace monetisation
