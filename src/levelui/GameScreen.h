#pragma once
// The in-level HUD: the level label in its difficulty's style, the level clock with its warning flash, the frozen
// view of the freezer, the settings, replay and give-up buttons, the coin counter and the booster bar. It owns the
// level clock: while the director's countdown runs it counts the remaining play time down each frame and ends the
// level with FailedOutOfTime when none is left. The director reads the clock back and drives the HUD through the
// hub's events and the calls below. The second panel of the root screen.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/ui/InputBlocker.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/LevelScreens.h"
#include "levelui/BoosterButton.h"
#include "levelui/BoosterOfferButton.h"
#include "ui/screens/PreloadedScreen.h"

namespace ui {
class ScreenNavigator;
}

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
  Weak<engine::Text> _noTimerTutorialText;  // the hint's time left, as the clock shows it
  Weak<engine::Button> _noTimerButton, _noTimerTutButton;
  Weak<engine::GameObject> _boostersHolderObject, _freezerBackgroundObject, _topBar;
  Weak<engine::Text> _coinsText;
  // Plays the coins of a gain flying to the counter (start and end amounts); the counter counts by itself.
  std::function<void(int64_t start, int64_t end)> playCoinCollectEffect;
  // The booster bar: its buttons (laid out by unlock level), the offer, and the views while a hammer or a bomb
  // is in use.
  std::vector<Weak<GameScreenBoosterButton>> _boosterButtons;
  Weak<GameScreenBoosterOfferButton> _boosterOfferButton;
  Weak<engine::GameObject> _hammerBoosterUsageObject, _bombBoosterUsageObject;
  Weak<engine::Button> _closeHammerBoosterUsageButton;
  // The hint after a booster's tutorial: its picture over the button, a tap on which uses one.
  Weak<engine::GameObject> _boosterHintPanel, _boosterHintIconHolder;
  std::array<Weak<engine::GameObject>, 3> _boosterHintIcons;  // in type order (index = type - 1)
  Weak<engine::Button> _boosterHintButton;
  // The hazard stripes that run along the screen's edges while the clock is low.
  std::vector<Weak<engine::GameObject>> _warningBarObjects;
  float _hammerBoosterUsageDoAnimationScaleOtherBoostersDuration = 0.25f;
  float _waitForHammerBoosterUsageStopDuration = 0.3f;
  float _magnetBoosterUsageDoAnimationScaleOtherBoostersDuration = 0.25f;
  float _waitForMagnetBoosterUsageStopDuration = 0.3f;

  // The warning starts at or below this many seconds left; the flash's half-cycle, colour and scale.
  float _timeWarningDuration = 10;
  float _timeWarningFlashAnimationDuration = 0.35f;
  engine::Color _timeWarningFlashAnimationColor = engine::Color::Hex(0xFF3B30);
  float _timeWarningFlashAnimationScale = 1.18f;
  static constexpr float PreBoosterTimerFlightLimit = 5;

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
  void HidePanel(bool isWin) override {
    _tutorialBlock.reset();
    SetContextVisibility(false, isWin);
  }
  void TriggerStartUsingFreezerBooster() override;
  void TriggerStopUsingFreezerBooster() override;
  void TriggerNoTimerLevel() override;
  void StopTriggerNoTimer();
  // After a loss by time: 20 s more, the normal clock shown again, the warning ready to flash anew.
  void SetUpReviveLevel() override;
  // Adds extraTime seconds once their icon has flown to the clock (at most PreBoosterTimerFlightLimit seconds of
  // game time, should the flight never land); cancelling token adds nothing.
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

  // ---- The booster bar ----
  // Each button learns its unlock level, and the bar orders them from the earliest unlock to the latest.
  void SetUpBoosterButtons();
  void UpdateBoostersVisual();
  void DisableBoosterButtons();
  // All but the freezer of a level without a timer.
  void EnableBoosterButtons();
  // At the end of a level: a hammer or bomb view is stopped, a freezer view ends with a win.
  void CheckResetBoostersUsage();
  void TriggerStartUsingHammerBooster(bool isFromTutorial) override;
  void TriggerStartUsingBombBooster(bool isFromTutorial) override;
  void TriggerStopUsingHammerBooster() override;
  void TriggerStopUsingMagnetBooster() override;
  // After `wait` the other boosters scale back up over `duration` and the booster's aiming view goes.
  void ScaleBoostersBackAfter(float wait, float duration, Weak<engine::GameObject> usageView);
  void OnClickCloseHammerBoosterUsageButton();
  void OnClickCloseMagnetBoosterUsageButton();
  void CancelHammerBoosterUsage();
  void CancelBombBoosterUsage();
  // Once per level start: offers one booster for a video when the level calls for it, and takes the offer back
  // after a while. The offer goes with the level: however the run ends, a shown offer is hidden.
  engine::Task<> RunTaskProcessBoosterOffer(engine::CancellationToken token) override;
  // The booster that the offer loop would offer now, if any: the clock below the freezer's time, no box cleared
  // after the bomb's time, or a lose streak at the difficulty's threshold after the hammer's time.
  static std::optional<data::BoosterType> BoosterToOffer(float timeLeft, float timePlayed, float clearedProgress,
                                                         int loseStreak, data::LevelDifficultyType difficulty);
  // The booster unlock tutorials due now, queued on the navigator (the level-start popups call it).
  void QueueBoosterTutorials(ui::ScreenNavigator& navigator);
  void ShowBoosterHint(data::BoosterType type, engine::GameObject& button);
  // Puts `moved` (anchored and pivoted at the HUD's bottom left corner and its own middle) over `target`'s middle.
  bool PlaceOver(engine::RectTransform& moved, engine::GameObject& target);
  void OnClickBoosterHint();
  GameScreenBoosterButton* BoosterButtonOf(data::BoosterType type);
  bool IsTriggeringBooster() const { return _isTriggeringBooster; }
  void OnClickNoTimerButton();

 protected:
  void Update() override;

 private:
  void StopWarning();
  void RefreshTimeText();
  static engine::Task<> ShowBoosterTutorial(Weak<GameScreen> self, Weak<GameScreenBoosterButton> button, bool more);
  void SetUsageView(bool inUse);
  void HideBoosterHint();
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
  data::BoosterType _hintedBoosterType = data::BoosterType::Freezer;
  uint64_t _scaleUpCall = 0;
  std::optional<core::BlockScope> _tutorialBlock;
  engine::Tween _timeWarningFlashAnimationTween, _timeWarningScaleAnimationTween, _coinTween;
  engine::Color _warningTimeTextOriginalColor = engine::Color::White();
  engine::SubscriptionBag _handlers;
};

}  // namespace levelui
