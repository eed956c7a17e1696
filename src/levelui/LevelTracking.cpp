/*
 * Fills level-track records and hands them to the tracker. Both log functions start from Common,
 * which reads the level, the lives status and the stage from the data managers, and then add the
 * fields of their own event. Play figures such as the duration come from the director at the
 * moment of the call, so log a level's end before asking for a restart or leaving for the menu.
 */
#include "levelui/LevelTracking.h"

#include <string>

#include "data/analytics/AnalyticsTracker.h"
#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "flow/GameDirector.h"

namespace levelui {

using Track = data::LevelTrackRecord;

namespace {

Track Common() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  Track record;
  record.level = local.RealCurrentLevel();
  record.is_unlimited_heart =
      local.IsInUnlimitedLivesStatus() ? Track::IS_UNLIMITED_HEART::_1 : Track::IS_UNLIMITED_HEART::_0;
  // The stage index counts from zero and the record from one: index 0 is logged as "1".
  record.step = std::to_string(data::ConfigDataManager::Instance().CurrentStageIndex() + 1);
  return record;
}

}  // namespace

Track::LOSE_REASON LoseReasonOf(data::LevelEndType endType) {
  switch (endType) {
    case data::LevelEndType::FailedOutOfTime:
      return Track::LOSE_REASON::_time_out;
    case data::LevelEndType::FailedBombExplode:
    case data::LevelEndType::FailedMoveBombExplode:
      return Track::LOSE_REASON::_bomb_explode;
    // An end type without a case of its own is logged as a gate failure, so a new kind of loss
    // needs a case here.
    default:
      return Track::LOSE_REASON::_gate_fail;
  }
}

void LogLevelEnd(Track::LOSE_REASON reason) {
  Track record = Common();
  record.result = Track::RESULT::_lose;
  record.action_type = Track::ACTION_TYPE::_end;
  record.action_name = Track::ACTION_NAME::_end;
  record.lose_reason = reason;
  record.is_view_ads = Track::IS_VIEW_ADS::_0;
  record.is_use_booster = Track::IS_USE_BOOSTER::_0;
  // Without a director these five fields keep the record's defaults, and the event is logged all
  // the same.
  if (flow::GameDirector::Exists()) {
    const flow::GameDirector& director = flow::GameDirector::Instance();
    record.revive_num = director.GetLevelReviveTimes();
    record.duration = director.GetLevelPlayDuration();
    record.config_time_revive = director.GetLevelConfigTimeRevive();
    record.time_config = director.GetLevelTimeConfig();
    record.progress = director.GetLevelBlocksClearedProgress();
  }
  data::Tracker::LogEvent(record);
}

void LogRevive(Track::REVIVE_TYPE type) {
  Track record = Common();
  record.action_type = Track::ACTION_TYPE::_action;
  record.action_name = Track::ACTION_NAME::_revive;
  record.revive_type = type;
  data::Tracker::LogEvent(record);
}

}  // namespace levelui
