/*
 * Stands in for an attribution service by logging each call and queueing its answer as a closure.
 * Requests only add to `_pending`; Pump is where handlers run, so a caller never gets its answer
 * inside its own call. Event answers go to the handler given to Start, while the two id and
 * campaign requests carry their own.
 */
#include "platform/local/LocalAttribution.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/FileLog.h"

namespace platform::local {

namespace {
// A name that appears twice keeps its last value.
nlohmann::json Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [name, value] : pairs) object[name] = value;
  return object;
}
}  // namespace

LocalAttribution::LocalAttribution(AttributionOptions options, const Clock& clock, std::filesystem::path logFile,
                                   size_t logLimitBytes)
    : _options(std::move(options)), _clock(clock), _log(std::move(logFile), logLimitBytes) {}

LocalAttribution::~LocalAttribution() = default;

void LocalAttribution::Start(std::string_view environment, std::function<void(const AttributionEventAnswer&)> onEvent) {
  _started = true;
  _onEvent = std::move(onEvent);
  Write("start", JsonMembers({{"environment", environment}}));
}

void LocalAttribution::TrackEvent(const AttributionEventRecord& event) {
  nlohmann::json fields = {{"event", event.label}};
  if (!event.partnerParameters.empty()) fields["partner"] = Pairs(event.partnerParameters);
  if (!event.callbackParameters.empty()) fields["callback"] = Pairs(event.callbackParameters);
  if (event.revenue) {
    fields["revenue"] = *event.revenue;
    fields["currency"] = event.currency;
  }
  if (!event.productId.empty()) fields["product_id"] = event.productId;
  // The purchase token proves a purchase: only whether there was one is logged.
  if (event.revenue) fields["purchase_token"] = !event.purchaseToken.empty();
  Write("track_event", JsonMembers(fields));
  // Events tracked before Start are logged but get no answer, then or later.
  if (!_started || !_onEvent) return;
  // The timestamp is the moment of tracking, not of delivery.
  AttributionEventAnswer answer{.token = event.token,
                                .timestamp = _clock.UtcNow().ToIso8601(),
                                .success = true,
                                .message = "Event tracked",
                                .jsonResponse = "{}"};
  // The handler is looked up on delivery, so if Start is called again before the next Pump, the
  // new handler gets this answer.
  _pending.push_back([this, answer = std::move(answer)] {
    if (_onEvent) _onEvent(answer);
  });
}

void LocalAttribution::TrackAdRevenue(const AttributionAdRevenueRecord& revenue) {
  Write("track_ad_revenue", JsonMembers({{"source", revenue.source},
                                         {"revenue", revenue.revenue},
                                         {"currency", revenue.currency},
                                         {"network", revenue.network},
                                         {"unit", revenue.unit},
                                         {"placement", revenue.placement}}));
}

void LocalAttribution::RequestAdvertisingId(std::function<void(const std::string&)> answer) {
  Write("request_advertising_id", {});
  // With no handler the request is logged and nothing is queued.
  if (!answer) return;
  _pending.push_back([answer = std::move(answer), id = _options.advertisingId] { answer(id); });
}

void LocalAttribution::RequestAttribution(std::function<void(const std::string&)> answer) {
  // The log line says whether the options allow an answer.
  Write("request_attribution", JsonMembers({{"answered", _options.answer}}));
  if (!answer || !_options.answer) return;
  _pending.push_back([answer = std::move(answer), campaign = _options.campaign] { answer(campaign); });
}

void LocalAttribution::Pump() {
  // A handler may call back in and queue more: those wait for the next frame.
  _delivering.swap(_pending);
  // Handlers push onto `_pending`, never onto the list being walked, which a push could reallocate
  // under the loop. The swap also lets the two vectors reuse each other's storage.
  for (auto& deliver : _delivering) deliver();
  _delivering.clear();
}

// The time logged is the clock's own elapsed time, in seconds.
void LocalAttribution::Write(std::string_view call, std::string_view fields) {
  _log.Write(call, TotalSeconds(_clock.Elapsed()), fields);
}

}  // namespace platform::local
