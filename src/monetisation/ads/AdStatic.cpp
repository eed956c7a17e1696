/*
 * Keeps the ad layer's state in one record obtained through core::Of and throttles the not-ready
 * reports. A request writes position and format together, and analytics read them back later, so
 * each new request replaces the one before.
 */
#include "monetisation/ads/AdStatic.h"

#include <exception>

#include "core/CoreState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace monetisation {
namespace {

struct AdStaticState {
  EAdProvider provider = EAdProvider::Default;
  std::string position;
  EAdFormat format = EAdFormat::Interstitial;
  bool fullscreenShowing = false;
  float lastNotReadyReport = 0;
};

AdStaticState& State() { return core::Of<AdStaticState>(); }

}  // namespace

EAdProvider AdStatic::CurrentAdProvider() { return State().provider; }
// Refers to the live string: the next SetCurrentAdPosition changes what the caller sees, so copy
// it to keep it.
const std::string& AdStatic::CurrentAdPosition() { return State().position; }
EAdFormat AdStatic::CurrentAdFormat() { return State().format; }
bool AdStatic::IsFullscreenAdsShowing() { return State().fullscreenShowing; }
void AdStatic::SetFullscreenAdsShowing(bool showing) { State().fullscreenShowing = showing; }

void AdStatic::SetAdProvider(EAdProvider provider) {
  State().provider = provider;
  try {
    // Runs after the provider is stored, so a throwing tracker leaves the new provider in place.
    data::AdProviderPropertyTracking::TrackAdProvider(provider);
  } catch (const std::exception& failure) {
    engine::LogWarning("Failed to track ad provider: {}", failure.what());
  }
}

void AdStatic::SetCurrentAdPosition(std::string_view position, EAdFormat format) {
  State().position = std::string(position);
  State().format = format;
}

std::string AdStatic::GetAdsPosition() {
  const EAdFormat format = State().format;
  return format == EAdFormat::Interstitial || format == EAdFormat::RewardedVideo ? State().position : std::string();
}

void AdStatic::RaiseAdShowFailNotReady(std::string_view position, EAdFormat format) {
  const float now = engine::Time().time;
  // A dropped report does not move the stored time. With reports at 6, 9 and 11.5 s, the second is
  // dropped (3 < 5) and the third passes (11.5 - 6 = 5.5).
  if (now - State().lastNotReadyReport < NotReadyReportInterval) return;
  State().lastNotReadyReport = now;
  data::AdTrack::TrackAdShowFailNotReadyEvent(position, format);
  data::AdTrack::StartOpportunity(format);
}

}  // namespace monetisation
