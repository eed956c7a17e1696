/*
 * Carries the attribution interface over to the local service: each call is converted to the
 * service's own types and forwarded at once. Answers travel the other way when the frame loop
 * reaches OnPhase, which pumps the service. The adapter itself keeps no state beyond that service.
 */
#include "data/analytics/LocalAttributionSdk.h"

namespace data {

namespace {
// Keeps the order and any repeated names, which a map would merge.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<AnalyticsParameter>& parameters) {
  std::vector<std::pair<std::string, std::string>> pairs;
  pairs.reserve(parameters.size());
  for (const auto& parameter : parameters) pairs.emplace_back(parameter.name, parameter.value);
  return pairs;
}
}  // namespace

LocalAttributionSdk::LocalAttributionSdk(platform::local::AttributionOptions options, const platform::Clock& clock,
                                         std::filesystem::path logFile)
    : _service(std::move(options), clock, std::move(logFile)) {}

void LocalAttributionSdk::Start(const AttributionStartOptions& options) {
  // The app token stays with the caller: the local service needs no account.
  auto onOutcome = options.onEventOutcome;
  // The lambda holds its own copy of the callback, because the options may be a temporary that is
  // gone when an outcome arrives.
  _service.Start(options.environment == AttributionEnvironment::Sandbox ? "sandbox" : "production",
                 [onOutcome](const platform::local::AttributionEventAnswer& answer) {
                   // The callback is optional; calling an empty std::function would throw.
                   if (onOutcome)
                     onOutcome({answer.token, answer.timestamp, answer.success, answer.message, answer.jsonResponse});
                 });
}

void LocalAttributionSdk::TrackEvent(const AttributionEvent& event) {
  _service.TrackEvent({.label = event.label,
                       .token = event.token,
                       .partnerParameters = Pairs(event.partnerParameters),
                       .callbackParameters = Pairs(event.callbackParameters),
                       .revenue = event.revenue,
                       .currency = event.currency,
                       .productId = event.productId,
                       .purchaseToken = event.purchaseToken});
}

void LocalAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& revenue) {
  // These values are matched by position. Most are strings, so a swapped pair would still compile
  // and send wrong data.
  _service.TrackAdRevenue(
      {revenue.source, revenue.revenue, revenue.currency, revenue.network, revenue.unit, revenue.placement});
}

void LocalAttributionSdk::RequestAdvertisingId(std::function<void(const std::string&)> answer) {
  _service.RequestAdvertisingId(std::move(answer));
}

void LocalAttributionSdk::RequestAttribution(std::function<void(const std::string&)> answer) {
  _service.RequestAttribution(std::move(answer));
}

void LocalAttributionSdk::OnPhase(engine::FramePhase phase) {
  // Pumping in one phase only gives each frame a single, early point of delivery.
  if (phase == engine::FramePhase::EarlyUpdate) _service.Pump();
}

}  // namespace data
