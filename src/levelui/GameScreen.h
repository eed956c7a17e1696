#pragma once
// The in-level HUD: the level label in its difficulty's style, the level clock with its warning flash, the frozen
// view of the freezer, the settings, replay and give-up buttons, the coin counter and the booster bar. It owns the
// level clock: while the director's countdown runs it counts the remaining play time down each frame and ends the
// level with FailedOutOfTime when none is left. The director reads the clock back and drives the HUD through the
// hub's events and the calls below. The second panel of the root screen.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/LevelScreens.h"
#include "ui/screens/PreloadedScreen.h"

namespace levelui {

using engine::Weak;

class GameScreen final : public ui::PreloadedScreen, public flow::LevelScreen {
 public:
  // ---- The view, set by the template ----
  Weak<engine::GameObject> _normalLevelPanel, _hardLevelPanel, _superHardLevelPanel;
  Weak<engine::Text> _levelText, _hardLevelText, _superHardLevelText;
  Weak<engine::Text> _timeText, _warningTimeText, _freezedTimeText, _freezedCountDownTimeText;
  Weak<engine::GameObject> _timePanelObject, _clockObject, _freezedTimePanelObject;
  Weak<engine::Button> _settingsButton, _replayButton, _returnButton;
  Weak<engine::GameObject> _nonInteractableReplayVisualObject;
  Weak<engine::GameObject> _noTimerObject;  // shown instead of the clock during a no-timer period
  // The no-timer offer: its button, shown while the offer is unlocked and the level still has its clock, and its
  // hint, shown until the offer's modal has opened once.
  Weak<engine::GameObject> _noTimerButtonObject, _noTimerTutorialPanel;
  Weak<engine::Button> _noTimerButton, _noTimerTutButton;
  Weak<engine::GameObject> _boostersHolderObject, _freezerBackgroundObject, _topBar;
  Weak<engine::Text> _coinsText;
  struct BoosterButton {
    data::BoosterType type = data::BoosterType::Freezer;
    Weak<engine::Button> button;
    Weak<engine::Text> count;
    Weak<engine::GameObject> plus;  // shown instead of the count when none is owned
  };
  std::vector<BoosterButton> _boosterButtons;

  // The warning starts at or below this many seconds left; the flash's half-cycle, colour and scale.
  float _timeWarningDuration = 10;
  float _timeWarningFlashAnimationDuration = 0.35f;
  engine::Color _timeWarningFlashAnimationColor = engine::Color::Hex(0xFF3B30);
  float _timeWarningFlashAnimationScale = 1.18f;

  // ---- The clock ----
  float PlayDuration() const { return _playDuration; }  // seconds left
  float LevelPlayTimeLeft() const override { return _playDuration; }
  float LevelPlayTimeConfig() const override { return _levelPlayTimeConfig; }              // seconds given
  float LevelPlayReviveTimeConfig() const override { return _levelPlayReviveTimeConfig; }  // the last revive's
  float LevelPlayTimeDuration() const override { return _levelPlayTimeDuration; }          // seconds counted
  int LevelPlayReviveTimes() const override { return _levelPlayReviveTimes; }
  bool IsWarningShown() const { return _hasFlashedTimeWarningAnimation; }
  bool IsNoTimerLevel() const { return _isNoTimerThisLevel; }

  // The play time of a level: playTime less 5 % for each replay loop, at least 30 s; 1800 s under no-timer.
  static float LevelPlayTime(int32_t playTime, int32_t loops, bool noTimer);
  // The clock text of a remaining time: rounded to the nearest second, a half to the even one.
  static std::string ClockText(float seconds);

  // ---- PreloadedScreen ----
  void Initialize() override;
  void Deinitialize() override;
  void OnGameActionProceeded(data::GameActionType gameActionType) override;
  void OnResourceUpdated(const flow::ResourceEventData& resourceEventData) override;

  // ---- The level's road ----
  void OnLevelPreloaded();
  engine::Task<> OnLevelStarted();
  void OnLevelEnded(data::LevelEndType endType);
  // One counted frame of the clock, when the director's countdown runs (the per-frame update calls it).
  void Tick(float deltaTime);

  // ---- Calls of the director ----
  void ShowPanel(bool isWin) override { SetContextVisibility(true, isWin); }
  void HidePanel(bool isWin) override { SetContextVisibility(false, isWin); }
  void TriggerStartUsingFreezerBooster() override;
  void TriggerStopUsingFreezerBooster() override;
  void TriggerNoTimerLevel() override;
  void StopTriggerNoTimer();
  // After a loss by time: 20 s more, the normal clock shown again, the warning ready to flash anew.
  void SetUpReviveLevel() override;
  // Adds extraTime seconds once the clock has pulsed; cancelling token adds nothing.
  engine::Task<> PlayPreBoosterTimerAnimation(int extraTime, engine::CancellationToken token) override;
  void SkipPlayTime(float seconds) override { TimeSkip(seconds); }
  void TimeSkip(float seconds);
  void AddPlayTime(float seconds);
  void ShowCanvas();
  void HideCanvas();

  // ---- Buttons ----
  void OnClickSettingsButton();
  void OnClickReturnButton();
  void OnClickReplayButton();
  void OnClickBoosterButton(data::BoosterType type);
  void OnClickNoTimerButton();

 protected:
  void Update() override;

 private:
  void StopWarning();
  void RefreshTimeText();
  void SetBoostersInteractable(bool interactable);
  void RefreshBoosters();
  void RefreshCoins(int64_t shown);
  void SetCanvasAlpha(float alpha);
  void PauseAndOpen(std::string_view key, bool single);
  void CheckNoTimerOffer();

  float _playDuration = 0;
  float _levelPlayTimeConfig = 0, _levelPlayReviveTimeConfig = 0, _levelPlayTimeDuration = 0;
  int _levelPlayReviveTimes = 0;
  bool _isTriggeringBooster = false;
  data::BoosterType _triggeredBoosterType = data::BoosterType::Freezer;
  bool _hasFlashedTimeWarningAnimation = false;
  bool _isNoTimerThisLevel = false;
  bool _endRequested = false;
  engine::Tween _timeWarningFlashAnimationTween, _timeWarningScaleAnimationTween, _coinTween;
  engine::Color _warningTimeTextOriginalColor = engine::Color::White();
  engine::SubscriptionBag _handlers;
};

}  // namespace levelui
