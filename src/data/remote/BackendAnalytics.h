#pragma once
// What the game's analytics need from the mobile backend: named events with text parameters, and user
// properties. The backend module implements it; the tracker holds it without owning it.
#include <span>
#include <string>
#include <string_view>

namespace data {

// One event parameter. Every value goes out as text: numbers in decimal, enumerations by member name.
struct AnalyticsParameter {
  std::string name;
  std::string value;
  bool operator==(const AnalyticsParameter&) const = default;
};

class IBackendAnalytics {
 public:
  virtual ~IBackendAnalytics() = default;
  // Sends one event; `parameters` are in order and only borrowed for the call.
  virtual void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) = 0;
  // Sets one user property to `value`.
  virtual void SetUserProperty(std::string_view propertyName, std::string_view value) = 0;
};

}  // namespace data
