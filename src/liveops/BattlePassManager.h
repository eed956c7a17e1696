#pragma once
// The monthly pass during a level: collects the points a win earns. Its modals and rewards come later; for now it
// keeps the points of this run so the level flow has somewhere to put them.
#include <cstdint>

#include "engine/async/Task.h"
#include "flow/BaseManager.h"

namespace liveops {

class BattlePassManager final : public flow::BaseManager {
 public:
  // Adds pass points earned by a win.
  void AddBattlePassPoint(int32_t points) { _points += points; }
  int32_t PointsThisRun() const { return _points; }
  // Below the pass's unlock level of the remote configuration (the built-in record never unlocks).
  bool IsLevelLocked() const;
  // The deluxe pass, as bought: saved on the player's pass record.
  void BuyDeluxe();
  // Loads the pass modal ahead of its first use; nothing to load yet.
  engine::Task<> PreloadBattlePassModal() { co_return; }

 private:
  int32_t _points = 0;
};

}  // namespace liveops
