/*
 * Translates ad formats, providers and mediation records between the game, the mediation service
 * and analytics, and looks up the mediation service itself. Apart from that lookup the functions
 * keep no state and depend only on their arguments.
 */
#include "monetisation/ads/AdTypes.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "core/sdk/ServiceLocator.h"

namespace monetisation {
namespace {

// Indexed by the enumerator's value, so the order must follow EAdProvider; both NameOf and
// ParseAdProvider rely on it.
constexpr std::array<std::string_view, 5> ProviderNames = {"Default", "MaxDefault", "MaxBidfloor", "Admob",
                                                           "MaxBidfloorSuper"};

}  // namespace

std::string_view ToTrackingString(EAdFormat format) { return data::AdFormatTrackingText(format); }

int AdTrackConverter::ToAdFormat(EAdFormat format) {
  switch (format) {
    case EAdFormat::Interstitial:
    case EAdFormat::RewardedVideo:
    case EAdFormat::Banner:
      return int(format);
    default:
      throw std::out_of_range("format");
  }
}

std::string_view NameOf(EAdProvider provider) {
  // A negative value turns into a huge index, so the single upper-bound check below covers both
  // ends.
  const auto index = size_t(provider);
  return index < ProviderNames.size() ? ProviderNames[index] : std::string_view{};
}

bool ParseAdProvider(std::string_view text, EAdProvider& out) {
  for (size_t i = 0; i < ProviderNames.size(); ++i)
    if (text == ProviderNames[i]) {
      out = EAdProvider(i);
      return true;
    }
  // A number names a member by its value; any integer is taken, as an enumeration's parse takes it.
  int number = 0;
  const char* end = text.data() + text.size();
  // from_chars accepts a minus but no plus, hence the skip: "+2" is read as 2, MaxBidfloor. The
  // whole text must be used up, so "3x" fails, and a failure leaves out untouched.
  auto [last, error] = std::from_chars(text.data() + (!text.empty() && text[0] == '+'), end, number);
  if (text.empty() || error != std::errc{} || last != end) return false;
  // The result may have no name: "9" is accepted, and NameOf then returns an empty view for it.
  out = EAdProvider(number);
  return true;
}

EAdFormat AdFormatOf(platform::MediationFormat format) {
  switch (format) {
    case platform::MediationFormat::Interstitial:
      return EAdFormat::Interstitial;
    case platform::MediationFormat::Rewarded:
      return EAdFormat::RewardedVideo;
    case platform::MediationFormat::Banner:
      return EAdFormat::Banner;
  }
  // Reached only by a value outside the three cases above.
  return EAdFormat::None;
}

platform::MediationFormat MediationFormatOf(EAdFormat format) {
  switch (format) {
    case EAdFormat::RewardedVideo:
      return platform::MediationFormat::Rewarded;
    case EAdFormat::Banner:
      return platform::MediationFormat::Banner;
    default:
      return platform::MediationFormat::Interstitial;
  }
}

data::AdInfo AdInfoOf(const platform::MediationAdInfo& info) {
  return {.adUnitId = info.adUnitId, .networkName = info.networkName, .revenue = info.revenue};
}

data::AdErrorInfo AdErrorInfoOf(const platform::MediationError& error) {
  return {.message = error.message, .mediatedNetworkErrorMessage = error.mediatedNetworkMessage};
}

platform::Mediation* MediationSdk() {
  platform::Mediation* sdk = core::ServiceLocator::Global().TryGet<platform::Mediation>();
  // Logged again on each call that finds no service, so a caller that polls repeats the error.
  if (!sdk) core::AdLogError("The ad-mediation service is not registered");
  return sdk;
}

}  // namespace monetisation
