/*
 * Stands in for the analytics backend in tests by storing events and user properties in arrival
 * order. Both overrides copy what they are given into owned strings, because the views and the
 * span may point at memory that ends with the call.
 */
#pragma once
// A backend that records what reaches it.
#include <string>
#include <utility>
#include <vector>

#include "data/BackendAnalytics.h"

namespace data::testing {

struct LoggedEvent {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;
};

class RecordingBackend final : public IBackendAnalytics {
 public:
  void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override {
    LoggedEvent& event = events.emplace_back(LoggedEvent{std::string(eventName), {}});
    // The reference into events stays valid here, since nothing is appended to that vector during
    // the loop.
    for (const auto& parameter : parameters) event.parameters.emplace_back(parameter.name, parameter.value);
  }
  void SetUserProperty(std::string_view propertyName, std::string_view value) override {
    properties.emplace_back(std::string(propertyName), std::string(value));
  }
  std::vector<LoggedEvent> events;
  std::vector<std::pair<std::string, std::string>> properties;
};

using Parameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace data::testing
