#pragma once
// The weekly race during play. A level manager of the director: it keeps a weekly event alive, moves the bots on
// when a level is torn down, counts the player's won levels while a stage runs, and flies a counted win to the
// menu's race button. The race's rules and record are the local data facade's (data/local/LocalDataManager.h);
// its screens are in liveops/race. Main thread only.
#include <cstdint>
#include <vector>

#include "data/records/PlayerRecords.h"
#include "engine/async/Task.h"
#include "engine/scene/Object.h"
#include "flow/BaseManager.h"

namespace ui {
class MenuScreenMirrowRaceButton;
}

namespace liveops {

class LiveOpsManager final : public flow::BaseManager {
 public:
  // The director's race manager, or null outside the game scene.
  static LiveOpsManager* Current();

  // The bots are moved on (by the time spent away) or, when the event is over and no stage runs, a new one starts.
  void Initialize(engine::CancellationToken token) override;
  // A new event when the old one is over and no stage runs.
  void ReinitializeByLevelLoad(engine::CancellationToken token) override;
  void HandleOnLevelDestroyed() override { RefreshDriver(); }

  bool IsMirrowRaceStageStarted() const;
  int32_t TruePlayerMirrowRaceLevelReached() const;
  int32_t CurrentPlayerMirrowRaceLevelReached() const;
  int32_t CurrentMirrowRaceStage() const;
  int32_t CurrentMirrowRaceStageLevelTarget() const;
  const std::vector<data::DriverInfo>& MirrowRaceDrivers() const;
  bool MirrowRaceFxIsPlaying() const { return _mirrowRaceFxIsPlaying; }
  // A counted win waits to fly to the menu's button.
  bool NeedsToPlayTweenFx() const { return _needToPlayTweenFx; }
  // The remote race switch and the player's level both allow the race.
  static bool IsUnlocked();

  void PartialMirrowRaceInitialize();
  // Moves the bots on while the race is unlocked, more than 10 s of the event are left and a stage runs.
  void RefreshDriver();
  void CreateNewMirrowRaceEvent();
  // After a settled stage: the same stage index with new bots, or a new weekly event once the week is over.
  void CreateNewMirrowRaceStage();
  void StartMirrowRaceStage();
  void MirrowRaceAdvanceToNextStage();
  // Counts a won level: only while the race is unlocked, more than 10 s of the event are left and a stage runs.
  // A stage this decides asks the menu for the stage-progress modal.
  void UpdateMirrowRaceEventOnWin();
  // The level-win modal's count: once per level load, and only after a real win (a modal opened for a look, or
  // opened again, counts nothing).
  void CountLevelWin();
  // Flies the last counted win to the race button: the button shows the count before it, the icon flies, the
  // button bounces. Input is blocked meanwhile. Ends at once when no win waits or the button is gone.
  static engine::Task<> PlayMirrowRaceTweenFx(engine::Weak<LiveOpsManager> self);

  // The menu's race button registers itself here whenever it is set up.
  void SetButton(ui::MenuScreenMirrowRaceButton& button);
  // A stage that was decided when the game started asks the first menu for its progress modal, so that a reward
  // left unclaimed by a quit is offered again. True once, then false.
  bool TakeStartUpProgressRequest() { return std::exchange(_progressOnStartUp, false); }

  // The longest the fly effect may take before the button bounces anyway.
  static constexpr float FlyLimitSeconds = 4;

 private:
  // The stored end more than a week away (the clock was set back) comes back to the next Monday.
  void ClampEventEnd();
  engine::Weak<ui::MenuScreenMirrowRaceButton> _mirrowRaceBtn;
  bool _needToPlayTweenFx = false;
  bool _mirrowRaceFxIsPlaying = false;
  bool _progressOnStartUp = false;
  bool _levelWinCounted = false;
};

}  // namespace liveops
