/*
 * Runs the opportunity cycle against the tracker: opening one, marking it served when an ad is
 * ready, and opening the next after a display or a reported failure.
 */
#include "monetisation/ads/mediation/AdProviderBase.h"

namespace monetisation {

void AdProviderBase::StartOpportunity() {
  // Opened before the readiness check, so that a served mark belongs to the new opportunity.
  data::AdTrack::StartOpportunity(Format());
  if (IsOpportunitySuccess()) OpportunitySuccess(nullptr);
}

void AdProviderBase::CheckOpportunitySuccess() {
  if (IsOpportunitySuccess()) OpportunitySuccess(nullptr);
}

void AdProviderBase::OpportunitySuccess(const data::AdInfo* /*info*/) { data::AdTrack::OpportunitySuccess(Format()); }

void AdProviderBase::OpportunityShowSuccess(const data::AdInfo* /*info*/) { StartOpportunity(); }

void AdProviderBase::OpportunityShowFail(const data::AdErrorInfo* error) {
  if (!error) return;
  data::AdTrackMax::TrackAdShowFailEvent(Format(), error);
  StartOpportunity();
}

}  // namespace monetisation
