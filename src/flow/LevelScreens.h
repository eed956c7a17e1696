#pragma once
// What the level flow asks of the two panels of the root screen, of the screen navigator and of the sound. The
// panels and the navigator implement these; the game scene hands them to the director when it places it. Every
// body here does nothing, so a panel implements only what it shows. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace board {
class GridAdGroupEntity;
}

namespace flow {

// A panel of the root screen: the menu or the in-level screen. `isWin` tells the panel whether it is shown
// after a won level.
class ContextPanel {
 public:
  virtual ~ContextPanel() = default;
  virtual void ShowPanel(bool isWin) { (void)isWin; }
  virtual void HidePanel(bool isWin) { (void)isWin; }
};

// The in-level screen: the clock, the booster buttons and the booster views.
class LevelScreen : public ContextPanel {
 public:
  virtual void TriggerStartUsingBombBooster(bool isFromTutorial) { (void)isFromTutorial; }
  virtual void TriggerStartUsingHammerBooster(bool isFromTutorial) { (void)isFromTutorial; }
  virtual void TriggerStartUsingFreezerBooster() {}
  virtual void TriggerStopUsingFreezerBooster() {}
  virtual void TriggerStopUsingHammerBooster() {}
  virtual void TriggerStopUsingMagnetBooster() {}
  // The level has no timer from now on: the freezer view ends, the clock hides, the freezer button is disabled.
  virtual void TriggerNoTimerLevel() {}
  // Grants the play time of a revive after the clock ran out.
  virtual void SetUpReviveLevel() {}
  // Flies the clock icon and adds `seconds` of play time; ends early when `token` is cancelled.
  virtual engine::Task<> PlayPreBoosterTimerAnimation(int seconds, engine::CancellationToken token) {
    (void)seconds;
    (void)token;
    co_return;
  }
  // Offers a booster when the level calls for one; ends with `token`.
  virtual engine::Task<> RunTaskProcessBoosterOffer(engine::CancellationToken token) {
    (void)token;
    co_return;
  }
  // Seconds of play time left, seconds played, revives, the last revive's time and the level's time limit.
  virtual float LevelPlayTimeLeft() const { return 0; }
  virtual float LevelPlayTimeDuration() const { return 0; }
  virtual int LevelPlayReviveTimes() const { return 0; }
  virtual float LevelPlayReviveTimeConfig() const { return 0; }
  virtual float LevelPlayTimeConfig() const { return 0; }
  // Developer tools: skips `seconds` of play time.
  virtual void SkipPlayTime(float seconds) { (void)seconds; }
};

// What the level flow opens through the screen navigator.
class LevelNavigation {
 public:
  virtual ~LevelNavigation() = default;
  // Whether a modal is open or opening; the freezer stands still meanwhile.
  virtual bool IsOpeningAModal() const { return false; }
  // Opens the modal that unlocks an ad-locked cell group, with that group set on it.
  virtual void OpenUnlockSpaceModal(board::GridAdGroupEntity& group) { (void)group; }
  // Opens the stage-complete modal and waits for it to load; CloseStageCompletePopup closes it with animation.
  virtual engine::Task<> DisplayStageCompletePopupAsync() { co_return; }
  virtual void CloseStageCompletePopup() {}
  // The hard-level warning of a new stage; not awaited by the flow.
  virtual engine::Task<> ShowingHardLevelWarningPanelAsync() { co_return; }
};

// Plays a named sound effect through the hook set with SetSoundEffectPlayer, else through the game's audio
// controller when there is one; otherwise nothing.
void PlaySoundEffect(std::string_view name);
// Where PlaySoundEffect goes in the current runtime (tests listen here); an empty function restores the default.
void SetSoundEffectPlayer(std::function<void(std::string_view)> player);

}  // namespace flow
