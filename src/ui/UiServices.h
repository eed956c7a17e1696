#pragma once
// What the screens ask of the services around them that they must not know directly: sounds, haptics, ads and
// the director's context switches. One set per runtime (core::Of<UiServices>()); the game scene fills it in when it
// puts the services together. Each member may be left empty: a missing sound or haptic does nothing, a missing
// context switch goes to the director (logged when there is none), a missing rewarded ad reports that no ad is ready,
// and a missing interstitial completes at once, so that a player is never stuck behind a service that is not there.
#include <functional>
#include <string>
#include <string_view>

#include "core/CoreState.h"
#include "engine/async/Task.h"

namespace ui {

struct UiServices {
  // Plays a sound effect by key ("sfx_win_game").
  std::function<void(std::string_view key)> playSound;
  // A medium haptic pulse, when the player's setting allows it.
  std::function<void()> haptic;
  // Shows a rewarded video for placement; calls onReward only when the reward is earned. When no ad is ready the
  // ad layer shows its own toast and calls nothing.
  std::function<void(std::string_view placement, std::function<void()> onReward)> showRewardVideo;
  // Shows an interstitial for placement when one is due; calls onDone afterwards, or at once when none shows.
  std::function<void(std::string_view placement, std::function<void()> onDone)> showInterstitial;
  // The director: start the current level from the menu, or leave the level for the menu, behind the transition.
  std::function<void()> loadLevelAndSwitchContext;
  std::function<void()> goHomeAndSwitchContext;
  // True while some box of the board is flying off it (the clock waits for it before it ends the level).
  std::function<bool()> anyBoxMovingOut;
  // The board camera stops or resumes drawing the board while a level is rebuilt.
  std::function<void()> pauseRender;
  std::function<void()> continueRender;
  // The board's entities scale in one by one after a level appears; completes at once when unset.
  std::function<engine::Task<>()> runShowEntityAnimation;

  static UiServices& Current() { return core::Of<UiServices>(); }
  // Each uses its member when set, else the service that serves it when there is one (the audio controller, the
  // director, the entities manager).
  void PlaySound(std::string_view key) const;
  void Haptic() const;
  void LoadLevelAndSwitchContext() const;
  void GoHomeAndSwitchContext() const;
  engine::Task<> RunShowEntityAnimation() const;
  bool AnyBoxMovingOut() const;
  // The camera manager's, when there is one; the pause is started and not awaited.
  void PauseRender() const;
  void ContinueRender() const;
};

}  // namespace ui
