#pragma once
// What the level's modals remember between openings, one copy per runtime.
#include "core/CoreState.h"
#include "flow/GameDirector.h"

namespace levelui {

struct LevelUiState {
  // An ad revive was taken in this play; cleared when the player gives up from a lose modal.
  bool hasReviveWithAds = false;
};

inline LevelUiState& State() { return core::Of<LevelUiState>(); }

}  // namespace levelui
