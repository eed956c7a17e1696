#pragma once
// The game's analytics: records (AnalyticsRecords.h) become backend events. Nothing reaches the backend until
// it is connected, which the backend module does once its dependency check has passed; until then every event
// and user property is dropped. The tracker is also the SDK's tracking service (IFirebaseTracking); the app
// registers it in the global locator.
//
//   core::Of<data::AnalyticsTracker>().Connect(backend);   // after the dependency check
//   data::Tracker::LogEvent(data::LevelTrackRecord{.action_type = ..., .level = 12});
//
// Main thread only, one event at a time (the scratch parameter list is shared).
#include <charconv>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CoreState.h"
#include "data/analytics/AnalyticsRecords.h"
#include "data/analytics/TrackingScript.h"
#include "data/definitions/Definitions.h"
#include "data/remote/BackendAnalytics.h"

namespace data {

// "Blended", "OrganicAds", ...: the member's name as it is logged in the "user_segmented_type" property.
std::string_view UserSegmentedTypeName(UserSegmentedType type);

class AnalyticsTracker final : public IFirebaseTracking {
 public:
  // The value that marks an unset member; a member whose text equals it is left out.
  static constexpr std::string_view Unset = "NONE";

  // Starts sending to `backend`, which must stay alive until Disconnect or the end of the runtime.
  void Connect(IBackendAnalytics& backend) { _backend = &backend; }
  void Disconnect() { _backend = nullptr; }
  bool IsReady() const { return _backend != nullptr; }

  // Where the user properties come from: the player's unlocked level and audience segment. Unset sources
  // leave their property alone.
  void SetUserPropertySources(std::function<int()> unlockLevel, std::function<UserSegmentedType()> segment) {
    _unlockLevel = std::move(unlockLevel);
    _segment = std::move(segment);
  }

  // Sends `record` as its event: each member in declared order, as text, leaving out NONE and unset texts.
  template <class Record>
  void LogRecord(const Record& record) {
    if (!_backend) return;
    _count = 0;
    std::string_view eventName;
    record.ForEachMember([&](std::string_view name, const auto& value) {
      if constexpr (std::is_enum_v<std::decay_t<decltype(value)>>) {
        if (name == "eventName") {
          eventName = NameOf(value);
          return;
        }
      }
      AppendMember(name, value);
    });
    _backend->LogEvent(eventName, std::span<const AnalyticsParameter>(_parameters.data(), _count));
  }

  // The property named by the record's first member takes its value.
  void SetUserProperties(const UserPropertiesRecord& property);
  // Both user properties from their sources.
  void TrackUserProperties();
  void TrackUserUnlockLevelProperty();
  void TrackUserSegmentedTypeProperty();

  using IFirebaseTracking::LogEvent;
  // The SDK's prepared events and properties; dropped while not connected.
  void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view propertyName, std::string_view propertyValue) override;

 private:
  template <class Value>
  void AppendMember(std::string_view name, const Value& value) {
    if constexpr (std::is_enum_v<Value>) {
      std::string_view text = NameOf(value);
      if (text.empty()) {
        AppendNumber(name, static_cast<int64_t>(value));  // a value outside the vocabulary
      } else if (text != Unset) {
        Append(name, text);
      }
    } else if constexpr (std::is_integral_v<Value>) {
      AppendNumber(name, static_cast<int64_t>(value));
    } else {
      if (value && *value != Unset) Append(name, *value);
    }
  }
  void AppendNumber(std::string_view name, int64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Append(name, std::string_view(digits, size_t(end - digits)));
  }
  // Reuses the entries of earlier events, so a steady stream of events allocates nothing here.
  void Append(std::string_view name, std::string_view value);

  IBackendAnalytics* _backend = nullptr;
  std::vector<AnalyticsParameter> _parameters;
  size_t _count = 0;
  std::function<int()> _unlockLevel;
  std::function<UserSegmentedType()> _segment;
};

// The game's way in: the runtime's tracker.
struct Tracker {
  // Sends the record, then refreshes both user properties.
  template <class Record>
  static void LogEvent(const Record& record) {
    AnalyticsTracker& tracker = core::Of<AnalyticsTracker>();
    tracker.LogRecord(record);
    tracker.TrackUserUnlockLevelProperty();
    tracker.TrackUserSegmentedTypeProperty();
  }
  static void TrackUserProperties() { core::Of<AnalyticsTracker>().TrackUserProperties(); }
  // The member's name as an event without parameters (also held back until the backend is connected).
  static void LogEventML(ML_EVENT_TYPE eventName) { core::Of<AnalyticsTracker>().LogEvent(NameOf(eventName), {}); }
  static void SetUserProperties(const UserPropertiesRecord& property) {
    core::Of<AnalyticsTracker>().SetUserProperties(property);
  }
};

// The live-ops feature events.
struct AppEventTracker {
  using Feature = FeaturesTrackRecord::FEATURE_NAME;
  using Placement = FeaturesTrackRecord::PLACEMENT;
  // A feature's popup opened, by itself (`automatic`) or from its icon.
  static void Feature_Track_ViewPopUp(Feature featureName, bool automatic);
  static void Feature_Track_Milestone(Feature featureName, Placement placement, int placement_id, int event_points);
  static void Feature_Track_Claim(Feature featureName, Placement placement, int placement_id, int event_points);
  static void Feature_Track_ClosePopUp(Feature featureName);
};

}  // namespace data
