#pragma once
// One listener on the mediation service that routes each report by ad-unit id: first to the handlers
// registered under that id, then to those under ANY_ID ("*"). Handlers of one id run in registration order and
// stay for the run; a handler may register others or call the service while it runs.
//
// The listener attaches to the registered mediation service at the first registration (or the first one after
// a service appears). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "monetisation/ads/AdTypes.h"

namespace monetisation {

class AdCallback {
 public:
  static constexpr std::string_view ANY_ID = "*";

  using InfoHandler = std::function<void(EAdFormat, const data::AdInfo&)>;
  using ErrorHandler = std::function<void(EAdFormat, const data::AdErrorInfo&)>;
  using DisplayFailedHandler = std::function<void(EAdFormat, const data::AdErrorInfo&, const data::AdInfo&)>;
  using RewardHandler = std::function<void(EAdFormat, const platform::MediationReward&, const data::AdInfo&)>;

  static void RegisterOnAdLoadedEvent(std::string_view id, InfoHandler handler);
  static void RegisterOnAdLoadFailedEvent(std::string_view id, ErrorHandler handler);
  static void RegisterOnAdDisplayedEvent(std::string_view id, InfoHandler handler);
  static void RegisterOnAdDisplayFailedEvent(std::string_view id, DisplayFailedHandler handler);
  static void RegisterOnAdClickedEvent(std::string_view id, InfoHandler handler);
  static void RegisterOnAdRevenuePaidEvent(std::string_view id, InfoHandler handler);
  static void RegisterOnAdReceivedRewardEvent(std::string_view id, RewardHandler handler);
  static void RegisterOnAdHiddenEvent(std::string_view id, InfoHandler handler);
  // The mediation service reported that it has started.
  static void RegisterOnSdkInitialized(std::function<void()> handler);

  // Attaches to the registered mediation service now, when not yet attached; true once attached.
  static bool Attach();
};

}  // namespace monetisation
