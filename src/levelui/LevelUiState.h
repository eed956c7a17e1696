#pragma once
// What the level's modals remember between openings, one copy per runtime.
#include "core/CoreState.h"
#include "flow/GameDirector.h"

namespace levelui {

struct LevelUiState {
  // An ad revive was taken in this play; cleared when the player gives up from a lose modal.
  bool hasReviveWithAds = false;
  // The present level's clock is off (a no-timer period, or the in-level offer taken); set by the HUD.
  bool isNoTimerLevel = false;
};

inline LevelUiState& State() { return core::Of<LevelUiState>(); }

// The director keeps the flag when there is one.
inline bool HasReviveWithAds() {
  return flow::GameDirector::Exists() ? flow::GameDirector::Instance().HasReviveWithAds() : State().hasReviveWithAds;
}
inline void SetHasReviveWithAds(bool value) {
  State().hasReviveWithAds = value;
  if (flow::GameDirector::Exists()) flow::GameDirector::Instance().SetHasReviveWithAds(value);
}

}  // namespace levelui
