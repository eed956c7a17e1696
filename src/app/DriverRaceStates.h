#pragma once
// The weekly race's screens in their main states, for the driver's gallery: each state sets the race record and
// opens one modal; a keeper puts the record back afterwards, so that drawing the gallery changes no save.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/PlayerRecords.h"

namespace app {

struct GalleryState {
  std::string caption;
  std::string_view modal;
  std::function<void()> set;  // puts the records into the state
};

std::vector<GalleryState> RaceGalleryStates();

// Keeps a copy of the race record and of the player's level while it lives, and puts them back when it goes.
class RaceRecordKeeper {
 public:
  RaceRecordKeeper();
  ~RaceRecordKeeper();
  RaceRecordKeeper(const RaceRecordKeeper&) = delete;
  RaceRecordKeeper& operator=(const RaceRecordKeeper&) = delete;

 private:
  data::PlayerMirrowRaceInfoData _race;
  int32_t _level;
};

}  // namespace app
