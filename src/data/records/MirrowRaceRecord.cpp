// The weekly race record's own rules: events, stages and the bots' pace.
#include <algorithm>
#include <string>

#include "core/time/TimeManager.h"
#include "data/definitions/DriverDummiesData.h"
#include "data/records/PlayerRecords.h"
#include "util/Collections.h"
#include "util/Utilities.h"

namespace data {
namespace {

constexpr size_t MaxWinTimes = 10;

bool IsStage(int32_t stage) { return stage >= 0 && stage < int32_t(Constant::MIRROW_RACE_LEVEL_COUNT.size()); }

// Moves the value into the range from low to high and tells whether that changed it. std::exchange
// returns the old value: 7 with a range of 0 to 5 stores 5 and returns true.
bool Clamp(int32_t& value, int32_t low, int32_t high) {
  int32_t kept = std::clamp(value, low, high);
  return std::exchange(value, kept) != kept;
}

}  // namespace

void DriverInfo::GenerateTimeCompleteNextLevelByStage(int32_t xFactor, int32_t stage) {
  constexpr std::array<int32_t, 3> fastest = {60, 50, 40};
  // An unknown stage leaves the driver's time as it was and keeps the lookup below inside its
  // array.
  if (!IsStage(stage)) return;
  int32_t least = fastest[size_t(stage)];
  // At stage 0 an xFactor of 30 gives 30 plus a draw from Range(60, 81). The sum is made in 64
  // bits, so a large xFactor cannot overflow it.
  TimeToCompleteNextLevel = int64_t(xFactor) + util::EngineRandom().Range(least, least + 21);
}

void PlayerMirrowRaceInfoData::CreateNewEventData() {
  // Must be set before CreateNewStageData, which picks the number of drivers by the stage.
  CurrentStage = 0;
  TimeStampEventEnd = core::TimeManager::NextWeekdayInSeconds(platform::DayOfWeek::Monday);
  CreateNewStageData();
}

void PlayerMirrowRaceInfoData::CreateNewStageData() {
  TrueLevel = 0;
  CurrentLevel = 0;
  // Each stage shuffles the names afresh from the runtime's list source, so rivals change from stage to stage
  // and a run with the same seed meets the same ones.
  std::vector<std::string_view> names(DriverDummiesData::DriverNames.begin(), DriverDummiesData::DriverNames.end());
  util::Shuffle(names);
  // An unknown stage uses the count of stage 0 so that the index stays valid.
  int32_t count = Constant::MIRROW_RACE_DRIVERS[size_t(IsStage(CurrentStage) ? CurrentStage : 0)];
  Drivers.emplace();
  for (int32_t i = 0; i < count; ++i) Drivers->push_back({.Name = std::string(names[size_t(i)])});
  // Both times stay zero until StartStageData sets them to the same moment.
  StageStartTimeInSecond = 0;
  LastDriversUpdateTimeInSecond = 0;
}

void PlayerMirrowRaceInfoData::StartStageData() {
  StageStartTimeInSecond = core::TimeManager::NowInSeconds();
  LastDriversUpdateTimeInSecond = StageStartTimeInSecond;
}

void PlayerMirrowRaceInfoData::UpdateXFactor(int32_t timeLevel) {
  while (XFactors.size() >= MaxWinTimes) XFactors.erase(XFactors.begin());
  XFactors.push_back(timeLevel);
}

// Brings a loaded record back within its rules and returns whether anything had to change. The
// stage is checked first because the later checks use it as an index.
bool PlayerMirrowRaceInfoData::Repair() {
  bool changed = false;
  if (!IsStage(CurrentStage)) {
    CurrentStage = 0;
    CreateNewStageData();
    changed = true;
  }
  int32_t target = Constant::MIRROW_RACE_LEVEL_COUNT[size_t(CurrentStage)];
  // A wrong number of drivers restarts the stage, the player's own progress in it included; the
  // stage itself stays, so `target` is still right.
  if (!Drivers || Drivers->size() != size_t(Constant::MIRROW_RACE_DRIVERS[size_t(CurrentStage)])) {
    CreateNewStageData();
    changed = true;
  }
  // TrueLevel goes first, as it is the upper bound for CurrentLevel. With a target of 5, levels of
  // 9 and 7 become 5 and 5.
  changed |= Clamp(TrueLevel, 0, target);
  changed |= Clamp(CurrentLevel, 0, TrueLevel);
  if (Drivers)  // the stage's new data always holds its drivers
    for (DriverInfo& driver : *Drivers) {
      changed |= Clamp(driver.TrueLevel, 0, target);
      changed |= Clamp(driver.CurrentLevel, 0, driver.TrueLevel);
      if (driver.TimeToCompleteNextLevel < 0) {
        driver.TimeToCompleteNextLevel = 0;
        changed = true;
      }
    }
  if (XFactors.size() > MaxWinTimes) {
    // Drops the oldest entries, which are at the front: of 13 the first 3 go.
    XFactors.erase(XFactors.begin(), XFactors.end() - ptrdiff_t(MaxWinTimes));
    changed = true;
  }
  return changed;
}

}  // namespace data
