/*
 * Builds the race states for the gallery and restores the records they overwrite. Each state's
 * function calls Stage, which creates and starts a fresh race stage in the shared
 * LocalDataManager, and some then change single fields. Building the list writes nothing; the
 * records change when a state's function runs. A RaceRecordKeeper must therefore be made before
 * the first function runs and outlive the last.
 */
#include "app/DriverRaceStates.h"

#include <algorithm>

#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"

namespace app {
namespace {

using C = data::Constant;

data::LocalDataManager& Local() { return data::LocalDataManager::Instance(); }

// A running stage of that index, the player's and the bots' true and shown counts as given.
void Stage(int32_t stage, int32_t player, int32_t playerShown, std::vector<std::pair<int32_t, int32_t>> bots) {
  data::LocalDataManager& local = Local();
  // The race shows from its unlock level on.
  local.SetCurrentLevel(
      std::max(local.RealCurrentLevel(), data::FirebaseManager::Instance().MirrowRaceConfig().LevelUnlock()));
  local.CreateNewMirrowRaceData();
  data::PlayerMirrowRaceInfoData& race = local.MirrowRace();
  // The stage number is set before the stage is created, and the counts after it has started, so
  // that the given counts are what remains.
  race.CurrentStage = stage;
  local.CreateNewMirrowRaceStage();
  local.StartMirrowRaceStage();
  race.TrueLevel = player;
  race.CurrentLevel = playerShown;
  if (race.Drivers) {
    auto& drivers = *race.Drivers;
    // Bots beyond the drivers are dropped, and drivers beyond the bots keep what the new stage
    // gave them; in {3, 2} the true count is 3 and the shown one 2.
    for (size_t i = 0; i < bots.size() && i < drivers.size(); ++i) {
      drivers[i].TrueLevel = bots[i].first;
      drivers[i].CurrentLevel = bots[i].second;
    }
  }
  race.HasCompletedAllStageToday = false;
}

}  // namespace

std::vector<GalleryState> RaceGalleryStates() {
  return {
      {"race: the second stage to play", C::MODAL_MIRROW_RACE, [] { Stage(1, 0, 0, {}); }},
      {"race: the day's stages won", C::MODAL_MIRROW_RACE,
       [] {
         Stage(0, 0, 0, {});
         Local().SetCompleteAllMirrowRaceStageToday(true);
       }},
      {"race start: the week's head start", C::MODAL_MIRROW_RACE_STARTED,
       [] {
         Stage(0, 0, 0, {});
         Local().MirrowRace().StageStartTimeInSecond = 0;
         Local().MirrowRace().HasReceivedUnlimitedHeart = false;
       }},
      {"race start: looking for rivals", C::MODAL_MIRROW_RACE_STARTED,
       [] {
         Stage(0, 0, 0, {});
         Local().MirrowRace().StageStartTimeInSecond = 0;
         Local().MirrowRace().HasReceivedUnlimitedHeart = true;
       }},
      {"race progress: under way", C::MODAL_MIRROW_RACE_PROGRESS,
       [] { Stage(0, 2, 1, {{3, 2}, {1, 1}, {2, 0}, {0, 0}}); }},
      {"race progress: won", C::MODAL_MIRROW_RACE_PROGRESS, [] { Stage(1, 7, 7, {{4, 4}, {6, 6}, {2, 2}}); }},
      {"race progress: lost", C::MODAL_MIRROW_RACE_PROGRESS, [] { Stage(2, 5, 5, {{9, 9}, {7, 7}}); }},
      {"win: the race's standings", C::MODAL_RESULT_WIN, [] { Stage(0, 3, 3, {{4, 4}, {2, 2}, {1, 1}, {3, 3}}); }},
  };
}

RaceRecordKeeper::RaceRecordKeeper() : _race(Local().MirrowRace()), _level(Local().RealCurrentLevel()) {}

RaceRecordKeeper::~RaceRecordKeeper() {
  Local().MirrowRace() = _race;
  // Stage can raise the level, from 5 to 20 with an unlock level of 20, so it too goes back before
  // Save.
  Local().SetCurrentLevel(_level);
  Local().Save();
}

}  // namespace app
