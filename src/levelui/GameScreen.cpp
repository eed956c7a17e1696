/*
 * Drives the level HUD: the countdown and its warning, the coin counter, the difficulty label, the
 * freezer and no-timer displays, and the top buttons. The event hub leads it through a level:
 * LevelPreloaded resets everything and hides the canvas, LevelStarted brings it in, and LevelEnded
 * stops the warning. Between these, Update passes frame time to Tick while the director's
 * countdown runs, and Tick raises the loss when the time is used up. `_playDuration` is the time
 * left and `_levelPlayTimeDuration` the time played; the revive, skip and extra-time calls change
 * the first between ticks. Buttons that open a modal raise PauseLevel first.
 */
#include "levelui/GameScreen.h"

#include <algorithm>
#include <cmath>

#include "core/ui/InputBlocker.h"
#include "core/ui/Toast.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameDirector.h"
#include "levelui/LevelTracking.h"
#include "levelui/LevelUiState.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"
#include "util/TimeText.h"

namespace levelui {

using data::GameActionType;
using data::LevelEndType;

namespace {

using util::live::SetActive;
using util::live::SetText;

void RaiseGameScreenAction(GameActionType action) {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->GameActionProceeded.Raise(action);
}

bool GameScreenHasTemplate(std::string_view key) { return engine::Runtime::Current().world().HasTemplate(key); }

}  // namespace

// Each loop takes 5% of the configured time off, with a floor of 30 seconds. 200 seconds after 2
// loops gives 200 - 20 = 180; 100 seconds after 20 loops would give 0 and becomes 30. With no
// timer the result is a fixed 1800, whatever the level says.
float GameScreen::LevelPlayTime(int32_t playTime, int32_t loops, bool noTimer) {
  if (noTimer) return 1800;
  float t = float(playTime);
  float time = t + (t * -0.05f) * float(loops);
  return std::max(time, 30.0f);
}

std::string GameScreen::ClockText(float seconds) {
  // Time below zero shows as zero. In the default rounding mode halves go to the even second, so
  // 12.5 shows as 12 and 13.5 as 14.
  double rounded = std::nearbyint(double(std::max(0.0f, seconds)));
  return util::GetFormatTimeDuration(rounded);
}

// ---- PreloadedScreen ----------------------------------------------------------------------------------------------

void GameScreen::Initialize() {
  PreloadedScreen::Initialize();
  // Taken before any flash can run, because the flash tween changes this colour; StopWarning and
  // OnLevelEnded put it back from here.
  if (engine::Text* warning = _warningTimeText.Get()) _warningTimeTextOriginalColor = warning->color;
  // Clearing first keeps a second Initialize from binding each button and hub event twice.
  _handlers.Clear();
  if (engine::Button* b = _settingsButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickSettingsButton(); });
  if (engine::Button* b = _replayButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickReplayButton(); });
  if (engine::Button* b = _returnButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickReturnButton(); });
  if (engine::Button* b = _closeHammerBoosterUsageButton.Get())
    _handlers += b->onClick.Subscribe([this] { OnClickCloseHammerBoosterUsageButton(); });
  if (engine::Button* b = _boosterHintButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickBoosterHint(); });
  if (engine::Button* b = _noTimerButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickNoTimerButton(); });
  if (engine::Button* b = _noTimerTutButton.Get())
    _handlers += b->onClick.Subscribe([this] {
      SetActive(_noTimerTutorialPanel, false);
      OnClickNoTimerButton();
    });
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    _handlers += hub->LevelPreloaded.Subscribe([this] { OnLevelPreloaded(); });
    _handlers += hub->LevelStarted.Subscribe([this] { Run(OnLevelStarted()); });
    _handlers += hub->LevelEnded.Subscribe([this](LevelEndType type) { OnLevelEnded(type); });
  }
  if (GameScreenBoosterOfferButton* offer = _boosterOfferButton.Get()) offer->Setup();
  if (ui::ScreenNavigator::Exists()) {
    // The navigator may outlive this screen, so the rule holds it weakly, and Deinitialize removes
    // the rule as well.
    Weak<GameScreen> self(*this);
    ui::ScreenNavigator::Instance().boosterTutorialRule = [self](ui::ScreenNavigator& navigator) {
      if (GameScreen* screen = self.Get()) screen->QueueBoosterTutorials(navigator);
    };
  }
  RefreshCoins(data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin));
}

void GameScreen::Deinitialize() {
  PreloadedScreen::Deinitialize();
  _handlers.Clear();
  if (ui::ScreenNavigator::Exists()) ui::ScreenNavigator::Instance().boosterTutorialRule = nullptr;
}

void GameScreen::OnGameActionProceeded(GameActionType action) {
  switch (action) {
    // The countdown has begun, so the inactive replay picture gives way to the real button, except
    // on level 1, which has no replay. The boosters, disabled at preload, open here too.
    case GameActionType::CountDownLevel:
      SetActive(_replayButton, data::LocalDataManager::Instance().RealCurrentLevel() != 1);
      SetActive(_nonInteractableReplayVisualObject, false);
      EnableBoosterButtons();
      break;
    case GameActionType::EndLevel:
      CheckResetBoostersUsage();
      HideBoosterHint();
      break;
    case GameActionType::OnBlockHammered:
      // A hammer that has hit can no longer be called back.
      SetActive(_closeHammerBoosterUsageButton, false);
      break;
    case GameActionType::DebugFeatureUnlockedValues:
      SetUpBoosterButtons();
      break;
    case GameActionType::OnNoTimerLevelBought:
      TriggerNoTimerLevel();
      break;
    default:
      break;
  }
}

void GameScreen::OnResourceUpdated(const flow::ResourceEventData& change) {
  // Changes that arrive while the screen is hidden are dropped. The coin counter catches up at the
  // next preload, which reads the stored amount.
  if (!isVisible || !change.updateVisual) return;
  switch (change.resourceType) {
    case data::ResourceType::FreezerBooster:
    case data::ResourceType::HammerBooster:
    case data::ResourceType::BombBooster:
      UpdateBoostersVisual();
      break;
    case data::ResourceType::Coin: {
      int64_t current = data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin);
      // Coins spent show at once; only a gain is counted up.
      if (!change.isAdded) {
        RefreshCoins(current);
        break;
      }
      // The stored amount already includes the gain. With 500 stored and 100 gained, the counter
      // is set back to 400 and climbs to 500.
      int64_t start = current - change.resourceNumber;
      if (change.showEffect && playCoinCollectEffect) playCoinCollectEffect(start, current);
      RefreshCoins(start);
      // An earlier count still running would keep writing its own numbers over this one.
      _coinTween.Kill();
      Weak<GameScreen> self(*this);
      // The time since the last tick sound, shared by the calls of the setter. With frames of 20
      // ms it passes 0.05 on the third, so the sound and the haptic come every third frame and not
      // on each.
      auto last = std::make_shared<float>(0.0f);
      _coinTween = engine::TweenFloat(float(start), float(current), 0.75f,
                                      [self, last](float v) {
                                        GameScreen* screen = self.Get();
                                        if (!screen) return;
                                        screen->RefreshCoins(int64_t(v));
                                        *last += engine::Time().unscaledDeltaTime;
                                        if (*last > 0.05f) {
                                          *last = 0;
                                          ui::UiServices::Current().PlaySound("sfx_coin");
                                          ui::UiServices::Current().Haptic();
                                        }
                                      })
                       .SetDelay(1.0f)
                       .SetUnscaled()
                       .SetTarget(*this)
                       .OnStart([] { ui::UiServices::Current().PlaySound("sfx_coin"); })
                       .OnComplete([] { ui::UiServices::Current().PlaySound("sfx_receive_coin"); });
      break;
    }
    default:
      break;
  }
}

// ---- The level's road ---------------------------------------------------------------------------------------------

void GameScreen::OnLevelPreloaded() {
  _tutorialBlock.reset();
  _isTriggeringBooster = false;
  // State of the last level has to go before the new one is shown: the tutorial's block, the
  // freezer flag, the end request and the warning.
  _endRequested = false;
  StopWarning();
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::ConfigDataManager& config = data::ConfigDataManager::Instance();
  int32_t level = local.RealCurrentLevel();
  bool notFirst = level != 1;
  // A button whose modal is not built does nothing useful; it stays hidden until it is.
  SetActive(_settingsButton, notFirst && GameScreenHasTemplate(data::Constant::MODAL_SETTINGS));
  // The replay button stays hidden until the countdown starts; from level 2 on, its inactive
  // picture holds the place.
  SetActive(_replayButton, false);
  SetActive(_returnButton, false);
  SetActive(_nonInteractableReplayVisualObject, notFirst);
  SetActive(_boostersHolderObject, notFirst);
  SetActive(_freezerBackgroundObject, false);
  DisableBoosterButtons();
  // Whatever the last level left showing of the bar goes with it.
  engine::CurrentScheduler().CancelCall(std::exchange(_scaleUpCall, 0));
  for (const Weak<GameScreenBoosterButton>& booster : _boosterButtons)
    if (GameScreenBoosterButton* b = booster.Get()) b->DoScaleUpAnimation(0);
  SetActive(_hammerBoosterUsageObject, false);
  SetActive(_bombBoosterUsageObject, false);
  HideBoosterHint();
  if (GameScreenBoosterOfferButton* offer = _boosterOfferButton.Get()) offer->HideAtOnce();

  auto difficulty = config.CurrentLevelDifficultyType();
  std::string label = "LEVEL " + std::to_string(level);
  // One panel is shown per difficulty and each has its own text, so it is enough to fill the one
  // that is visible.
  SetActive(_normalLevelPanel, difficulty == data::LevelDifficultyType::Normal);
  SetActive(_hardLevelPanel, difficulty == data::LevelDifficultyType::Hard);
  SetActive(_superHardLevelPanel, difficulty == data::LevelDifficultyType::SuperHard);
  switch (difficulty) {
    case data::LevelDifficultyType::Normal:
      SetText(_levelText, label);
      break;
    case data::LevelDifficultyType::Hard:
      SetText(_hardLevelText, label);
      break;
    case data::LevelDifficultyType::SuperHard:
      SetText(_superHardLevelText, label);
      break;
  }

  const std::optional<data::LevelData>& loaded = config.CurrentLoadedLevelData();
  // With no level loaded the play time is 0, which LevelPlayTime raises to its floor of 30
  // seconds.
  int32_t playTime = loaded ? loaded->playTime : 0;
  float time = LevelPlayTime(playTime, local.GetLooppedLevelTimes(), local.NoTimer());
  _playDuration = time;
  _levelPlayTimeConfig = time;
  _levelPlayTimeDuration = 0;
  _levelPlayReviveTimes = 0;
  RefreshTimeText();

  SetUpBoosterButtons();
  RefreshCoins(local.GetResource(data::ResourceType::Coin));
  SetActive(_returnButton, true);
  // Must follow the setting of `_playDuration`, since CheckNoTimerOffer writes the clock into the
  // hint. The no-timer state is set one way or the other here, so nothing carries over from the
  // last level.
  if (local.CheckNoTimerRemainingTime() >= 1) {
    TriggerNoTimerLevel();
  } else {
    StopTriggerNoTimer();
    CheckNoTimerOffer();
  }
  // The HUD stays invisible and rendering paused until OnLevelStarted undoes both.
  SetCanvasAlpha(0);
  ui::UiServices::Current().PauseRender();
}

engine::Task<> GameScreen::OnLevelStarted() {
  // Lives in the coroutine's frame, so it holds through both awaits until the entrance animation
  // is over.
  core::BlockScope block;
  co_await engine::Delay(0.1f, engine::TimeKind::Scaled, DestroyToken());
  SetCanvasAlpha(1);
  if (engine::GameObject* bar = _topBar.Get()) {
    // The current position is taken as the place to return to; the bar is lifted 260 units above
    // it and drops back.
    engine::Vec3 rest = bar->transform().LocalPosition();
    bar->transform().SetLocalPosition(rest + engine::Vec3(0, 260, 0));
    engine::TweenMove(bar->transform(), rest, 0.35f, engine::Space::Local).SetEase(engine::Ease::OutBack);
  }
  ui::UiServices& services = ui::UiServices::Current();
  services.ContinueRender();
  co_await services.RunShowEntityAnimation();
}

// Stops the flashing but does not switch back from the warning text to the normal clock;
// StopWarning does that, at a revive or the next preload.
void GameScreen::OnLevelEnded(LevelEndType endType) {
  _tutorialBlock.reset();
  _timeWarningFlashAnimationTween.Kill();
  _timeWarningScaleAnimationTween.Kill();
  _hasFlashedTimeWarningAnimation = false;
  for (const Weak<engine::GameObject>& stripe : _warningBarObjects) SetActive(stripe, false);
  if (engine::Text* warning = _warningTimeText.Get()) {
    warning->color = _warningTimeTextOriginalColor;
    warning->transform().SetLocalScale(1.0f);
  }
  // A win also ends the freezer display and hides the HUD. Other endings leave the canvas as it
  // is.
  if (endType == LevelEndType::Won) {
    TriggerStopUsingFreezerBooster();
    SetCanvasAlpha(0);
  }
}

void GameScreen::Update() {
  if (flow::GameDirector::IsGameplayCountDownRunning()) {
    Tick(engine::Time().deltaTime);
  } else if (_isTriggeringBooster) {
    SetText(_freezedCountDownTimeText, std::to_string(int(std::ceil(flow::GameDirector::Flags().FreezingTimeLeft))));
  }
}

void GameScreen::Tick(float deltaTime) {
  // Counted before the no-timer check, so the time played keeps growing in a level whose clock is
  // off.
  _levelPlayTimeDuration += deltaTime;
  if (_isNoTimerThisLevel) return;
  RefreshTimeText();
  _playDuration -= deltaTime;
  // The flag makes this a single switch to the warning text. Without it, each frame below the
  // limit would start new endless tweens and play the sound again.
  if (!_hasFlashedTimeWarningAnimation && _playDuration <= _timeWarningDuration) {
    _hasFlashedTimeWarningAnimation = true;
    if (engine::Text* time = _timeText.Get()) time->gameObject().SetActive(false);
    if (engine::Text* warning = _warningTimeText.Get()) {
      warning->gameObject().SetActive(true);
      // Written here because RefreshTimeText fills the warning text only below the limit, and it
      // last ran before this frame's time was taken off.
      warning->text = ClockText(_playDuration);
      Weak<engine::Text> text(*warning);
      _timeWarningFlashAnimationTween =
          engine::TweenTo<engine::Color>([text] { return text ? text->color : engine::Color::White(); },
                                         [text](engine::Color c) {
                                           if (engine::Text* t = text.Get()) t->color = c;
                                         },
                                         _timeWarningFlashAnimationColor, _timeWarningFlashAnimationDuration)
              .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo)
              .SetTarget(*warning);
      _timeWarningScaleAnimationTween =
          engine::TweenScale(warning->transform(), _timeWarningFlashAnimationScale, _timeWarningFlashAnimationDuration)
              .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
    }
    for (const Weak<engine::GameObject>& stripe : _warningBarObjects) SetActive(stripe, true);
    ui::UiServices::Current().PlaySound("sfx_time_warning");
  }
  if (_playDuration <= 0) {
    _playDuration = 0;
    // A box on its way out holds the loss back. The clock stays at zero and the next tick asks
    // again, so the level can still end differently in the meantime.
    if (ui::UiServices::Current().AnyBoxMovingOut()) return;
    if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->LevelEnded.Raise(LevelEndType::FailedOutOfTime);
  }
}

// ---- Calls of the director ----------------------------------------------------------------------------------------

void GameScreen::StopWarning() {
  for (const Weak<engine::GameObject>& stripe : _warningBarObjects) SetActive(stripe, false);
  _timeWarningFlashAnimationTween.Kill();
  _timeWarningScaleAnimationTween.Kill();
  _hasFlashedTimeWarningAnimation = false;
  if (engine::Text* time = _timeText.Get()) time->gameObject().SetActive(true);
  if (engine::Text* warning = _warningTimeText.Get()) {
    warning->gameObject().SetActive(false);
    warning->color = _warningTimeTextOriginalColor;
    warning->transform().SetLocalScale(1.0f);
  }
}

void GameScreen::RefreshTimeText() {
  std::string text = ClockText(_playDuration);
  if (_playDuration < _timeWarningDuration) SetText(_warningTimeText, text);
  // The no-timer hint keeps to the clock while it shows (extra seconds may land after it opened).
  if (engine::GameObject* hint = _noTimerTutorialPanel.Get(); hint && hint->ActiveSelf())
    SetText(_noTimerTutorialText, text);
  // Comes last because it moves the string away; the warning and the hint above still need it.
  SetText(_timeText, std::move(text));
}

// Changes the display alone: the frozen panel keeps the time left at this moment, and
// `_isTriggeringBooster` lets Update show the freeze running down.
void GameScreen::TriggerStartUsingFreezerBooster() {
  SetText(_freezedTimeText, ClockText(_playDuration));
  SetActive(_timePanelObject, false);
  SetActive(_freezedTimePanelObject, true);
  _isTriggeringBooster = true;
  _triggeredBoosterType = data::BoosterType::Freezer;
  SetActive(_freezerBackgroundObject, true);
}

void GameScreen::TriggerStopUsingFreezerBooster() {
  // The clock comes back only in a level that has one, as this also runs on a win and on the way
  // into no-timer play.
  SetActive(_timePanelObject, !_isNoTimerThisLevel);
  SetActive(_freezedTimePanelObject, false);
  _isTriggeringBooster = false;
  SetActive(_freezerBackgroundObject, false);
}

void GameScreen::TriggerNoTimerLevel() {
  // Has to come before the time panel is hidden below. The no-timer flag is usually still false
  // here, so this call shows the panel again.
  TriggerStopUsingFreezerBooster();
  _isNoTimerThisLevel = true;
  State().isNoTimerLevel = true;
  SetActive(_timePanelObject, false);
  SetActive(_noTimerObject, true);
  // The freezer has no clock left to stop in such a level.
  if (GameScreenBoosterButton* freezer = BoosterButtonOf(data::BoosterType::Freezer))
    freezer->SetInteractability(false);
  // A level whose clock is off has nothing more to buy.
  SetActive(_noTimerButtonObject, false);
  SetActive(_noTimerTutorialPanel, false);
}

void GameScreen::StopTriggerNoTimer() {
  _isNoTimerThisLevel = false;
  State().isNoTimerLevel = false;
  SetActive(_timePanelObject, true);
  SetActive(_noTimerObject, false);
}

// Gives a fixed 20 seconds, whatever the level's own time was. `_levelPlayTimeDuration` is not
// reset, so the time played runs on across revives.
void GameScreen::SetUpReviveLevel() {
  _playDuration = 20;
  _levelPlayReviveTimeConfig = 20;
  ++_levelPlayReviveTimes;
  // The warning of the lost clock is over: the normal clock shows the new time, and the warning flashes again
  // once the time runs low.
  StopWarning();
  RefreshTimeText();
}

engine::Task<> GameScreen::PlayPreBoosterTimerAnimation(int extraTime, engine::CancellationToken token) {
  presentation::VorlaxSystem* module = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = module ? module->UIFXSystem() : nullptr;
  engine::GameObject* clock = _clockObject.Get();
  engine::RectTransform* target = clock ? clock->Get<engine::RectTransform>() : nullptr;
  if (fx && target) {
    // The extra seconds fly to the clock and count once they land.
    auto landed = std::make_shared<bool>(false);
    fx->TweenPreBoosterTimer(nullptr, target, extraTime, [landed] { *landed = true; });
    // The limit ensures that the extra time is granted even when the flight never reports its
    // landing.
    float until = engine::Time().time + PreBoosterTimerFlightLimit;
    co_await engine::WaitUntil([landed, until] { return *landed || engine::Time().time >= until; }, token);
  } else {
    // No flight to watch: the clock pulses as the extra time lands.
    if (clock)
      engine::TweenPunch(clock->transform(), engine::TransformChannel::Scale, engine::Vec3(0.3f), 0.5f, 6, 0.6f)
          .SetToken(token);
    co_await engine::Delay(0.5f, engine::TimeKind::Scaled, token);
  }
  AddPlayTime(float(extraTime));
}

// Skipped time counts as played: skipping 10 with 60 left and 5 played gives 50 and 15. Falling to
// zero does not end the level here; the next Tick sees it.
void GameScreen::TimeSkip(float seconds) {
  _playDuration -= seconds;
  _levelPlayTimeDuration += seconds;
  RefreshTimeText();
}

// Adds to the time left and not to the time played.
void GameScreen::AddPlayTime(float seconds) {
  _playDuration += seconds;
  RefreshTimeText();
}

void GameScreen::SetCanvasAlpha(float alpha) {
  if (engine::CanvasGroup* group = ownerCanvasGroup.Get()) group->alpha = alpha;
}
void GameScreen::ShowCanvas() { SetCanvasAlpha(1); }
void GameScreen::HideCanvas() { SetCanvasAlpha(0); }

// ---- The bar ------------------------------------------------------------------------------------------------------

void GameScreen::RefreshCoins(int64_t shown) { SetText(_coinsText, ui::GroupedNumber(shown)); }

// ---- Buttons ------------------------------------------------------------------------------------------------------

void GameScreen::PauseAndOpen(std::string_view key, bool single) {
  // The level is paused before the modal is asked for, so the clock does not run on while it
  // loads.
  RaiseGameScreenAction(GameActionType::PauseLevel);
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  ui::WindowOptions options{.key = std::string(key)};
  Run(single ? navigator.LoadSingleModal(std::move(options)) : navigator.LoadModal(std::move(options)));
}

void GameScreen::OnClickSettingsButton() { PauseAndOpen(data::Constant::MODAL_SETTINGS, false); }

void GameScreen::OnClickReturnButton() {
  if (GameScreenHasTemplate(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL)) {
    PauseAndOpen(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL, false);
  } else {
    // With no warning modal to show, the return button leaves the level straight away.
    ui::UiServices::Current().GoHomeAndSwitchContext();
  }
}

void GameScreen::OnClickReplayButton() {
  // Before the countdown has begun there is no attempt to give up, so the tap goes home without
  // logging a loss or raising a replay.
  if (!flow::GameDirector::Flags().IsGameCountDownStarted) {
    ui::UiServices::Current().GoHomeAndSwitchContext();
    return;
  }
  if (data::LocalDataManager::Instance().IsInUnlimitedLivesStatus() ||
      !GameScreenHasTemplate(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL)) {
    // With unlimited lives, or no modal to warn with, the restart is immediate. The loss is logged
    // before the replay is raised, while the figures of this attempt still stand.
    LogLevelEnd(data::LevelTrackRecord::LOSE_REASON::_replay);
    RaiseGameScreenAction(GameActionType::ReplayLevel);
    return;
  }
  PauseAndOpen(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL, true);
}

void GameScreen::CheckNoTimerOffer() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  bool unlocked = data::FirebaseManager::Instance().NoTimerConfig().IsUnlocked(local.RealCurrentLevel(),
                                                                               local.CheckNoTimerRemainingTime() >= 1);
  // The hint shows when the feature is unlocked and its introduction has not been recorded as
  // shown; the button needs only the unlock.
  bool hint = unlocked && !local.CheckHasShowNewFeatureUnlockedModal(data::GameplayFeatureType::NoTimer);
  SetActive(_noTimerTutorialPanel, hint);
  // RefreshTimeText fills the hint only while it is active, so its first text is written here.
  if (hint) SetText(_noTimerTutorialText, ClockText(_playDuration));
  SetActive(_noTimerButtonObject, unlocked);
}

void GameScreen::OnClickNoTimerButton() {
  // A level whose clock is already off has nothing to buy, so the tap neither pauses it nor opens
  // the modal.
  if (_isNoTimerThisLevel || !GameScreenHasTemplate(data::Constant::MODAL_NO_TIMER)) return;
  PauseAndOpen(data::Constant::MODAL_NO_TIMER, false);
}

}  // namespace levelui
