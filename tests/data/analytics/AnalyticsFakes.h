#pragma once
// A backend that records what reaches it.
#include <string>
#include <utility>
#include <vector>

#include <functional>

#include "data/analytics/AttributionSdk.h"
#include "data/remote/BackendAnalytics.h"

namespace data::testing {

struct LoggedEvent {
  std::string name;
  // Pairs in a vector, not a map, so that comparisons also see the order and any repeated name.
  std::vector<std::pair<std::string, std::string>> parameters;
};

class RecordingBackend final : public IBackendAnalytics {
 public:
  void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override {
    LoggedEvent& event = events.emplace_back(LoggedEvent{std::string(eventName), {}});
    // Copies name and value, since the span is only sure to be valid during this call.
    for (const auto& parameter : parameters) event.parameters.emplace_back(parameter.name, parameter.value);
  }
  void SetUserProperty(std::string_view propertyName, std::string_view value) override {
    properties.emplace_back(std::string(propertyName), std::string(value));
  }
  std::vector<LoggedEvent> events;
  std::vector<std::pair<std::string, std::string>> properties;
};

// An attribution service that records what reaches it and keeps the answer callbacks unanswered.
class RecordingAttribution final : public IAttributionSdk {
 public:
  void Start(const AttributionStartOptions& options) override { starts.push_back(options); }
  void TrackEvent(const AttributionEvent& event) override { events.push_back(event); }
  void TrackAdRevenue(const AttributionAdRevenue& revenue) override { adRevenues.push_back(revenue); }
  void RequestAdvertisingId(std::function<void(const std::string&)> answer) override {
    // The callback is moved in and not run, which lets a test choose when, or whether, the answer
    // comes.
    idAnswers.push_back(std::move(answer));
  }
  void RequestAttribution(std::function<void(const std::string&)> answer) override {
    attributionAnswers.push_back(std::move(answer));
  }
  std::vector<AttributionStartOptions> starts;
  std::vector<AttributionEvent> events;
  std::vector<AttributionAdRevenue> adRevenues;
  std::vector<std::function<void(const std::string&)>> idAnswers;
  std::vector<std::function<void(const std::string&)>> attributionAnswers;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace data::testing
