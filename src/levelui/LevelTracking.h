#pragma once
// The level-track records that the level's screens log: the end of a play given up, and a revive.
#include "data/analytics/AnalyticsRecords.h"
#include "data/definitions/Definitions.h"

namespace levelui {

// The lose reason of a given-up level by its end type: out of time, a bomb, or any other failure.
data::LevelTrackRecord::LOSE_REASON LoseReasonOf(data::LevelEndType endType);
// Logs the end of the present play as lost for reason.
void LogLevelEnd(data::LevelTrackRecord::LOSE_REASON reason);
// Logs a revive paid with coins or an ad.
void LogRevive(data::LevelTrackRecord::REVIVE_TYPE type);

}  // namespace levelui
