#pragma once
// How the install campaign that the attribution SDK reports sorts a new player into an audience segment.
#include <string>
#include <string_view>

#include "data/definitions/Definitions.h"

namespace flow {

struct CampaignSegment {
  data::UserSegmentedType segment = data::UserSegmentedType::Blended;
  std::string campaignName;  // as stored with the segment
  bool tellsRemoteConfig = true;
};

// An empty name is an organic install: Blended, stored as "Organic", and the remote configuration is not told.
// Otherwise, on the upper-cased name: "IAP" gives IAP; else "BLD", "BLENDED" or "HYBRID" gives Blended; else Ads.
// The name is stored as received.
CampaignSegment SegmentOfCampaign(std::string_view campaign);

}  // namespace flow
