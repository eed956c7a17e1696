/*
 * Sends self-describing events and user properties to whichever tracking service is registered,
 * and drops them when there is none. The two routes differ in what they log in that case.
 */
#include "data/analytics/TrackingScript.h"

#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"

namespace data {

void TrackingScriptBase::Track() const {
  // Passing the record itself selects the overload that reads its name and parameters.
  if (IFirebaseTracking* tracking = core::GlobalService<IFirebaseTracking>::Global()) tracking->LogEvent(*this);
}

bool FirebaseTrackingUtility::Exist() {
  if (core::GlobalService<IFirebaseTracking>::Exist()) return true;
  core::SdkLog::Error("FirebaseTracking is not initialized");
  return false;
}

void FirebaseTrackingUtility::LogEvent(const ITrackingScript& trackingElement) {
  // Exist has to come first: it logs the absence and guards the dereference.
  if (Exist()) core::GlobalService<IFirebaseTracking>::Global()->LogEvent(trackingElement);
}

void FirebaseTrackingUtility::SetUserProperty(std::string_view propertyName, std::string_view propertyValue) {
  if (Exist()) core::GlobalService<IFirebaseTracking>::Global()->SetUserProperty(propertyName, propertyValue);
}

}  // namespace data
