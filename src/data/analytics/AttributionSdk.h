#pragma once
// The attribution service as the game sees it: events with a token, partner and callback parameters and an
// optional revenue; ad-revenue records; the advertising id and the campaign the player came from. Answers
// arrive on a later frame, never inside the call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/remote/BackendAnalytics.h"

namespace data {

enum class AttributionEnvironment { Sandbox, Production };

struct AttributionEvent {
  // The event's name in the game's token settings. Logs name the event by it; the token is never logged.
  std::string label{};
  std::string token{};
  std::vector<AnalyticsParameter> partnerParameters{};
  std::vector<AnalyticsParameter> callbackParameters{};
  std::optional<double> revenue{};  // in `currency`
  std::string currency{};
  std::string productId{};
  std::string purchaseToken{};
};

struct AttributionAdRevenue {
  std::string source{};  // the ad-mediation platform
  double revenue = 0;
  std::string currency{};
  std::string network{};
  std::string unit{};
  std::string placement{};
};

// The service's report on one tracked event.
struct AttributionEventOutcome {
  std::string token{};
  std::string timestamp{};
  bool success = false;
  std::string message{};
  std::string jsonResponse{};  // a JSON object as text
};

struct AttributionStartOptions {
  std::string appToken{};
  AttributionEnvironment environment = AttributionEnvironment::Production;
  // Called for every outcome the service reports, on the main thread.
  std::function<void(const AttributionEventOutcome&)> onEventOutcome;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;
  virtual void Start(const AttributionStartOptions& options) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
  // `answer` receives the advertising id on a later frame.
  virtual void RequestAdvertisingId(std::function<void(const std::string&)> answer) = 0;
  // `answer` receives the campaign of the current attribution on a later frame; a service with no attribution
  // to report never calls it.
  virtual void RequestAttribution(std::function<void(const std::string&)> answer) = 0;
};

}  // namespace data
