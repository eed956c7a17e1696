#pragma once
// The SDK's side of analytics: self-describing events (ITrackingScript, TrackingScriptBase) and the tracking
// service they are sent through (IFirebaseTracking), found in the global service locator. The game's
// AnalyticsTracker is that service.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/remote/BackendAnalytics.h"

namespace data {

class ITrackingScript {
 public:
  virtual ~ITrackingScript() = default;
  virtual std::string EventName() const = 0;
  // The event's parameters, in order.
  virtual std::vector<AnalyticsParameter> Parameters() const = 0;
};

class IFirebaseTracking {
 public:
  virtual ~IFirebaseTracking() = default;
  // Sends one event; `parameters` are borrowed for the call.
  virtual void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) = 0;
  // Reads the record's name, then its parameters (once each, in that order), and sends them.
  void LogEvent(const ITrackingScript& trackingElement) {
    std::string name = trackingElement.EventName();
    std::vector<AnalyticsParameter> parameters = trackingElement.Parameters();
    LogEvent(name, parameters);
  }
  virtual void SetUserProperty(std::string_view propertyName, std::string_view propertyValue) = 0;
};

class TrackingScriptBase : public ITrackingScript {
 public:
  // Hands the record to the registered tracking service; without one the locator logs "IFirebaseTracking is
  // null!" and the event is dropped.
  void Track() const;
};

// Facade that checks for the tracking service first.
struct FirebaseTrackingUtility {
  // Whether a tracking service is registered; when none is, logs "FirebaseTracking is not initialized".
  static bool Exist();
  static void LogEvent(const ITrackingScript& trackingElement);
  static void SetUserProperty(std::string_view propertyName, std::string_view propertyValue);
};

}  // namespace data
