// The weekly race's members of the local data facade.
#include <cmath>
#include <numeric>

#include "core/time/TimeManager.h"
#include "data/local/LocalDataManager.h"
#include "util/Utilities.h"

namespace data {

// Keeps the weekly race as arithmetic on one saved record, with no timer or state of its own here.
// Stage set-up and start prepare the bots; after that, UpdateOtherDriverProgress turns the time
// since the last stamp into bot levels, and TryUpdateMirrowRaceEventOnWin calls it before counting
// the player's win. Whether a stage is won or lost is not stored but worked out from the true
// counts against the stage target, so both answers change as soon as a count does.
PlayerMirrowRaceInfoData& LocalDataManager::MirrowRace() const { return *Player().MirrowRace(); }

int32_t LocalDataManager::CurrentMirrowRaceStage() const { return MirrowRace().CurrentStage; }

// The clamp keeps a saved stage outside the table from indexing past it: a stage of 5 reads as
// index 2, so the target is 9.
int32_t LocalDataManager::MirrowRaceStageLevelTarget() const {
  int32_t stage = std::clamp(MirrowRace().CurrentStage, 0, int32_t(Constant::MIRROW_RACE_LEVEL_COUNT.size()) - 1);
  return Constant::MIRROW_RACE_LEVEL_COUNT[size_t(stage)];
}

int32_t LocalDataManager::TrueMirrowRaceStageLevelWin() const { return MirrowRace().TrueLevel; }
int32_t LocalDataManager::CurrentMirrowRaceStageLevelWin() const { return MirrowRace().CurrentLevel; }

// Whole-number mean, summed in 64 bits so that large saved times cannot overflow. Times of 50, 70
// and 90 give 70; 45 and 60 give 52, which is raised to 60.
int32_t LocalDataManager::XFactor() const {
  const std::vector<int32_t>& times = MirrowRace().XFactors;
  if (times.empty()) return 60;
  int64_t mean = std::accumulate(times.begin(), times.end(), int64_t(0)) / int64_t(times.size());
  return mean < 61 ? 60 : int32_t(std::min<int64_t>(mean, INT32_MAX));
}

const std::vector<DriverInfo>& LocalDataManager::MirrowRaceDrivers() const {
  static const std::vector<DriverInfo> none;
  const auto& drivers = MirrowRace().Drivers;
  return drivers ? *drivers : none;
}

int64_t LocalDataManager::MirrowRaceEventTimeEndInSeconds() const {
  return MirrowRace().TimeStampEventEnd - core::TimeManager::NowInSeconds();
}

int64_t LocalDataManager::MirrowRaceStartTime() const { return MirrowRace().StageStartTimeInSecond; }

bool LocalDataManager::HasShowMirrowRacePopup() const { return MirrowRace().HasShowEventStartPopup; }

void LocalDataManager::SetHasShowMirrowRacePopup() {
  MirrowRace().HasShowEventStartPopup = true;
  Save();
}

bool LocalDataManager::HasReceiveMirrowRaceUnlimitedHeart() const { return MirrowRace().HasReceivedUnlimitedHeart; }

void LocalDataManager::SetHasReceiveMirrowRaceUnlimitedHeart() {
  MirrowRace().HasReceivedUnlimitedHeart = true;
  Save();
}

bool LocalDataManager::HasCompletedAllMirrowRaceStageToday() const { return MirrowRace().HasCompletedAllStageToday; }

void LocalDataManager::SetCompleteAllMirrowRaceStageToday(bool value) {
  MirrowRace().HasCompletedAllStageToday = value;
  Save();
}

void LocalDataManager::CreateNewMirrowRaceData() {
  MirrowRace().CreateNewEventData();
  Save();
}

void LocalDataManager::CreateNewMirrowRaceStage() {
  MirrowRace().CreateNewStageData();
  Save();
}

void LocalDataManager::StartMirrowRaceStage() {
  PlayerMirrowRaceInfoData& race = MirrowRace();
  race.StartStageData();
  if (race.Drivers)
    for (DriverInfo& driver : *race.Drivers) driver.GenerateTimeCompleteNextLevelByStage(XFactor(), race.CurrentStage);
  Save();
}

void LocalDataManager::UpdateOtherDriverProgress() {
  if (IsMirrowRaceStageCompleted() || IsMirrowRaceStageFailed()) return;
  PlayerMirrowRaceInfoData& race = MirrowRace();
  const int32_t pace = XFactor();
  const int32_t target = MirrowRaceStageLevelTarget();
  const int64_t now = core::TimeManager::NowInSeconds();
  const int64_t elapsed = now - race.LastDriversUpdateTimeInSecond;
  bool finished = false;
  if (race.Drivers) {
    for (DriverInfo& driver : *race.Drivers) {
      // A long absence carries a bot through several levels; each level needs at least 40 s, so this ends.
      int64_t left = elapsed;
      // Time left over from one level is spent on the next. With 100 s elapsed and 30 s to go, the
      // bot gains a level and carries 70 s; if the next draw is 80 s, it stops with 10 s to go. A
      // clock set back makes the elapsed time negative, and the loop is skipped.
      while (left >= 1 && driver.TrueLevel < target) {
        driver.TimeToCompleteNextLevel -= left;
        if (driver.TimeToCompleteNextLevel > 0) break;
        left = -driver.TimeToCompleteNextLevel;
        driver.TimeToCompleteNextLevel = 0;
        ++driver.TrueLevel;
        if (driver.TrueLevel >= target) {
          finished = true;
          break;
        }
        driver.GenerateTimeCompleteNextLevelByStage(pace, race.CurrentStage);
      }
      // Bots later in the list are not advanced by time once one has finished, so list order
      // decides between bots that could finish in the same span.
      if (finished) break;
    }
    // The winner crossed the line: the bots behind it are caught somewhere along the track.
    if (finished)
      for (DriverInfo& driver : *race.Drivers)
        if (driver.TrueLevel < target) driver.TrueLevel = util::EngineRandom().Range(driver.TrueLevel, target);
  }
  // Moved on at every pass, even without bots, so the same seconds are never charged twice.
  race.LastDriversUpdateTimeInSecond = now;
  Save();
}

bool LocalDataManager::TryUpdateMirrowRaceEventOnWin(float lastWinDuration) {
  if (IsMirrowRaceStageCompleted() || IsMirrowRaceStageFailed()) return false;
  UpdateOtherDriverProgress();
  PlayerMirrowRaceInfoData& race = MirrowRace();
  // Tested again because the advance just made may have let a bot finish; the player's win then
  // does not count, though its time is still recorded below.
  bool lost = IsMirrowRaceStageFailed();
  if (!lost && race.TrueLevel < MirrowRaceStageLevelTarget()) ++race.TrueLevel;
  // To the nearest second, halves to even; a time outside the record's range is kept at its edge.
  double seconds = std::nearbyint(double(lastWinDuration));
  // Clamped before the cast, since converting an out-of-range double to an integer is undefined;
  // NaN or infinity is recorded as 0.
  race.UpdateXFactor(int32_t(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, double(INT32_MAX))));
  Save();
  return !lost;
}

bool LocalDataManager::IsMirrowRaceStageCompleted() const {
  return MirrowRace().TrueLevel >= MirrowRaceStageLevelTarget();
}

bool LocalDataManager::IsMirrowRaceStageFailed() const {
  // The player's finish takes precedence, so a stage is never both completed and failed.
  if (IsMirrowRaceStageCompleted()) return false;
  int32_t target = MirrowRaceStageLevelTarget();
  for (const DriverInfo& driver : MirrowRaceDrivers())
    if (driver.TrueLevel >= target) return true;
  return false;
}

void LocalDataManager::MirrowRaceAdvanceToNextStage() {
  PlayerMirrowRaceInfoData& race = MirrowRace();
  int32_t stages = int32_t(Constant::MIRROW_RACE_LEVEL_COUNT.size());
  // Must come before the index moves, because it tests the stage just finished: index 2 sets the
  // flag and then wraps to 0.
  if (race.CurrentStage >= stages - 1) race.HasCompletedAllStageToday = true;
  race.CurrentStage = (std::clamp(race.CurrentStage, 0, stages - 1) + 1) % stages;
  Save();
}

void LocalDataManager::SyncMirrowRaceDriversLevel() {
  PlayerMirrowRaceInfoData& race = MirrowRace();
  race.CurrentLevel = race.TrueLevel;
  if (race.Drivers)
    for (DriverInfo& driver : *race.Drivers) driver.SyncDriverLevel();
  Save();
}

void LocalDataManager::RepairMirrowRace() {
  if (MirrowRace().Repair()) Save();
}

}  // namespace data
