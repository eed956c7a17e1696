/*
 * Passes finished texts to the connected backend and builds the live-ops feature events. Each use
 * of the backend pointer is guarded, so a call before Connect or after Disconnect returns without
 * effect. User properties are read from their sources at the moment they are sent and are not
 * cached. The feature functions fill a FeaturesTrackRecord for Tracker::LogEvent, which walks it
 * into Append and then sends both properties again.
 */
#include "data/analytics/AnalyticsTracker.h"

namespace data {

std::string_view UserSegmentedTypeName(UserSegmentedType type) {
  switch (type) {
    case UserSegmentedType::Blended:
      return "Blended";
    case UserSegmentedType::OrganicAds:
      return "OrganicAds";
    case UserSegmentedType::Ads:
      return "Ads";
    case UserSegmentedType::OrganicAdsPurchase:
      return "OrganicAdsPurchase";
    case UserSegmentedType::AdsPurchase:
      return "AdsPurchase";
    case UserSegmentedType::BlendedAds:
      return "BlendedAds";
    case UserSegmentedType::BlendedPurchase:
      return "BlendedPurchase";
    case UserSegmentedType::IAP:
      return "IAP";
  }
  // Reached only by a value outside the cases above; the empty name is then sent as the property's
  // text.
  return {};
}

// _count, not the vector's size, marks the live entries. After an event of 10 parameters, one of 4
// overwrites entries 0 to 3 and leaves old text in the rest, which the span in LogRecord cuts off.
// The texts must be copied, because AppendNumber passes a view of a local buffer.
void AnalyticsTracker::Append(std::string_view name, std::string_view value) {
  if (_count == _parameters.size()) _parameters.emplace_back();
  AnalyticsParameter& parameter = _parameters[_count++];
  parameter.name.assign(name);
  parameter.value.assign(value);
}

void AnalyticsTracker::SetUserProperties(const UserPropertiesRecord& property) {
  if (_backend) _backend->SetUserProperty(NameOf(property.user_properties), property.value);
}

void AnalyticsTracker::TrackUserProperties() {
  TrackUserUnlockLevelProperty();
  TrackUserSegmentedTypeProperty();
}

void AnalyticsTracker::TrackUserUnlockLevelProperty() {
  // The source is asked only when a backend can take the answer; calling an empty std::function
  // would throw.
  if (!_backend || !_unlockLevel) return;
  SetUserProperties({UserPropertiesRecord::USER_PROPERTIES_TYPE::unlock_level, std::to_string(_unlockLevel())});
}

void AnalyticsTracker::TrackUserSegmentedTypeProperty() {
  if (!_backend || !_segment) return;
  SetUserProperties({UserPropertiesRecord::USER_PROPERTIES_TYPE::user_segmented_type,
                     std::string(UserSegmentedTypeName(_segment()))});
}

// Prepared parameters pass straight through, so a value of "NONE" is not left out as it is in
// LogRecord.
void AnalyticsTracker::LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
  if (_backend) _backend->LogEvent(eventName, parameters);
}

void AnalyticsTracker::SetUserProperty(std::string_view propertyName, std::string_view propertyValue) {
  if (_backend) _backend->SetUserProperty(propertyName, propertyValue);
}

namespace {
using Track = FeaturesTrackRecord;

// Shared by milestone and claim, which differ only in the action's name. view_from and currency
// stay NONE and so out of the event.
void TrackRewardStep(Track::ACTION_NAME action, Track::FEATURE_NAME feature, Track::PLACEMENT placement,
                     int placementId, int points) {
  Tracker::LogEvent(Track{.action_type = Track::ACTION_TYPE::_action,
                          .action_name = action,
                          .feature_name = feature,
                          .placement_id = placementId,
                          .point = points,
                          .placement = placement});
}
}  // namespace

// For _daily_quest with `automatic` true the event carries "_start", "_impression", "_daily_quest"
// and "_auto", plus "0" for both numbers.
void AppEventTracker::Feature_Track_ViewPopUp(Feature featureName, bool automatic) {
  Tracker::LogEvent(Track{.action_type = Track::ACTION_TYPE::_start,
                          .action_name = Track::ACTION_NAME::_impression,
                          .feature_name = featureName,
                          .view_from = automatic ? Track::VIEW_FROM::_auto : Track::VIEW_FROM::_click_icon});
}

void AppEventTracker::Feature_Track_Milestone(Feature featureName, Placement placement, int placement_id,
                                              int event_points) {
  TrackRewardStep(Track::ACTION_NAME::_complete_milestone, featureName, placement, placement_id, event_points);
}

void AppEventTracker::Feature_Track_Claim(Feature featureName, Placement placement, int placement_id,
                                          int event_points) {
  TrackRewardStep(Track::ACTION_NAME::_claim_reward, featureName, placement, placement_id, event_points);
}

void AppEventTracker::Feature_Track_ClosePopUp(Feature featureName) {
  Tracker::LogEvent(Track{
      .action_type = Track::ACTION_TYPE::_end, .action_name = Track::ACTION_NAME::_close, .feature_name = featureName});
}

}  // namespace data
