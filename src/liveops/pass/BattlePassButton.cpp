/*
 * Runs the pass button on the home page and the bonus chest bar. The button's look is recomputed
 * from the pass manager at each Setup, which also starts the one-second countdown loop. The bar's
 * progress has no field of its own: it is read back from the image fill, so flying points can
 * carry it on from wherever it stands. The chest starts from a point kept in the preferences and
 * counts up to the manager's total. Loops and callbacks that may outlive a component hold it
 * weakly and look it up again at each run.
 */
#include "liveops/pass/BattlePassButton.h"

#include <algorithm>

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "core/localization/LocalizationUtils.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"
#include "liveops/BattlePassManager.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "presentation/fly/FlySprites.h"
#include "presentation/fly/RewardChest.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace liveops {

using engine::Weak;

namespace {

using util::live::SetText;
int32_t LevelUnlock() { return data::FirebaseManager::Instance().BattlePassConfig().LevelUnlock(); }

// The punch of an arrival: scale back to 1, then a springy kick that ignores the time scale.
void Punch(engine::RectTransform* target) {
  // A running tween on the object is killed and the scale put back to 1 first, so arrivals in
  // quick succession each kick from the same size. A null target is accepted, which lets callers
  // pass a weak handle's result straight in.
  if (!target) return;
  if (auto* tweens = engine::Runtime::Current().FindSystem<engine::TweenSystem>())
    tweens->KillTarget(target->gameObject());
  target->transform().SetLocalScale(1.0f);
  engine::TweenPunch(target->transform(), engine::TransformChannel::Scale, {0.1f, 0.1f, 0.1f}, 0.4f, 10, 1)
      .SetEase(engine::Ease::OutElastic)
      .SetUnscaled()
      .SetTarget(target->gameObject());
}

}  // namespace

// ---- The home button ------------------------------------------------------------------------------------------------

// The scene sets the parts after adding the component, so the click is bound at the first set-up.
void BattlePassButton::BindClick() {
  if (_bound) return;
  // The flag is set even when the button or the manager is absent, so both must be in place before
  // the first Setup; later calls return above.
  _bound = true;
  Weak<BattlePassButton> self(*this);
  if (engine::Button* b = button.Get())
    _click = b->onClick.Subscribe([self] {
      if (BattlePassButton* me = self.Get()) me->OnClickButton();
    });
  if (BattlePassManager* manager = PassManager()) manager->SetHomeButton(this);
}

void BattlePassButton::OnDisable() { StopLoop(); }

void BattlePassButton::StopLoop() {
  // Cancelling ends the loop at its wait; the reset then makes IsLoopRunning false. A second call
  // finds no timer and does nothing.
  if (_timer) _timer->Cancel();
  _timer.reset();
}

void BattlePassButton::Setup() {
  BindClick();
  BattlePassManager* manager = PassManager();
  if (!manager || !manager->IsShowHomeButton()) {
    StopLoop();
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(true);
  // While locked no loop runs, so nothing here notices the player reaching the level: another
  // Setup call is needed to unlock the button.
  if (manager->IsLevelLocked()) {
    StopLoop();
    util::live::SetActive(lockObj, true);
    util::live::SetActive(timerObj, false);
    SetText(lockLevelText, "Level " + std::to_string(LevelUnlock()));
    return;
  }
  bool halloween = manager->BattlePassType() == data::BattlePassType::Halloween;
  util::live::SetActive(icon, !halloween);
  util::live::SetActive(iconHlw, halloween);
  util::live::SetActive(lockObj, false);
  util::live::SetActive(timerObj, true);
  // Setup may be called repeatedly; the old loop is cancelled first so that only one ticks.
  StopLoop();
  _timer.emplace();
  Run(TimerHeld(Weak<BattlePassButton>(*this), _timer->Token()));
  // This is the baseline for TargetAnimationProgress. A Setup that runs after points were added
  // but before that call absorbs the stage change, and the step then no longer includes it.
  _previoursStage = manager->GetCurrentStageFromPoint(manager->BattlePassCachePoint());
}

engine::Task<> BattlePassButton::TimerHeld(Weak<BattlePassButton> self, engine::CancellationToken token) {
  while (true) {
    // Button and manager are looked up again on each pass, because either may have gone during the
    // wait.
    BattlePassButton* me = self.Get();
    BattlePassManager* manager = PassManager();
    if (!me || !manager || !manager->IsShowHomeButton()) co_return;
    if (data::LocalDataManager::Instance().RealCurrentLevel() >= LevelUnlock()) {
      // The event is checked before the text is built, so the countdown belongs to the event that
      // is current after the check.
      manager->CheckEvent();
      SetText(me->timerText, PassCountdownText(*manager));
    }
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
}

void BattlePassButton::UpdateUI() {
  Setup();
  // Later calls leave the bar where it was, since the flying points move it by steps measured from
  // its old place.
  if (_firstTimeSetup) {
    _firstTimeSetup = false;
    RefreshProgression();
  }
  CheckClaimable();
}

void BattlePassButton::RefreshProgression() {
  if (BattlePassManager* manager = PassManager())
    SetFillProgression(manager->GetCurrentProcessPercentage(manager->BattlePassCachePoint()));
}

void BattlePassButton::CheckClaimable() {
  BattlePassManager* manager = PassManager();
  int count = 0;
  if (manager && !manager->IsLevelLocked()) {
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    // The current stage's index equals the number of stages behind it: at index 3, stages 0, 1 and
    // 2 are checked. A completed pass adds its last stage, and the loop's limit keeps the index
    // inside the table. A stage counts once even when both its rewards wait.
    int32_t reached =
        manager->GetCurrentStageFromPoint(manager->BattlePassCachePoint()) + (manager->IsCompletedBattlePass() ? 1 : 0);
    bool deluxe = manager->HasDeluxePass();
    for (int32_t i = 0; i < std::min(reached, manager->StageCount()); ++i)
      if (!local.IsBattlePassRewardClaimed(i) || (deluxe && !local.IsBattlePassDeluxeClaimed(i))) ++count;
  }
  util::live::SetActive(stageObj, count > 0);
  if (count > 0) SetText(stageText, std::to_string(count));
}

void BattlePassButton::OnClickButton() {
  BattlePassManager* manager = PassManager();
  if (!manager) return;
  if (manager->IsLevelLocked()) {
    std::string text = core::LocalizationUtils::GetGeneralLocalized(core::LocalizeKeys::UNLOCK_AT_LEVEL);
    std::string level = std::to_string(LevelUnlock());
    if (size_t at = text.find("{0}"); at != std::string::npos) {
      text.replace(at, 3, level);
    } else {
      // A translation without the placeholder still shows the level, added at the end.
      text += " " + level;
    }
    if (core::ToastManager::Exists()) core::ToastManager::Instance().Show(text);
    return;
  }
  std::string_view key = data::Constant::GetBattlePassModal(int32_t(manager->BattlePassType()));
  if (!ui::ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) return;
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
  data::AppEventTracker::Feature_Track_ViewPopUp(data::AppEventTracker::Feature::_battle_pass, false);
}

// Makes the same theme choice as Setup, so the punch lands on the visible icon.
engine::RectTransform* BattlePassButton::IconTransform() const {
  BattlePassManager* manager = PassManager();
  bool halloween = manager && manager->BattlePassType() == data::BattlePassType::Halloween;
  engine::GameObject* shown = (halloween ? iconHlw : icon).Get();
  return shown ? shown->Get<engine::RectTransform>() : nullptr;
}

float BattlePassButton::FillProgression() const {
  engine::Image* fill = progressionFill.Get();
  if (!fill) return 0;
  // The inverse of SetFillProgression: a fill of 0.3 reads as (0.3 - 0.1) / 0.8 = 0.25, and a fill
  // below 0.1 reads as 0.
  return std::clamp((fill->fillAmount - 0.1f) / 0.8f, 0.0f, 1.0f);
}

void BattlePassButton::SetFillProgression(float progress) {
  if (engine::Image* fill = progressionFill.Get()) fill->fillAmount = 0.1f + 0.8f * std::clamp(progress, 0.0f, 1.0f);
}

float BattlePassButton::TargetAnimationProgress(int count) {
  BattlePassManager* manager = PassManager();
  if (!manager || count <= 0) return 0;
  int32_t cache = manager->BattlePassCachePoint();
  int32_t stage = manager->GetCurrentStageFromPoint(cache);
  float percentage = manager->GetCurrentProcessPercentage(cache);
  // The exchange moves the baseline on, so call this once per batch of points. Example: the bar
  // stands at 0.8, the new progress is 0.4 one stage later, and 2 points fly: (0.4 + 1 - 0.8) / 2
  // = 0.3. Bounce then takes the bar to 1.1, which wraps to 0.1, and on to 0.4.
  int32_t old = std::exchange(_previoursStage, stage);
  return (percentage + float(stage - old) - FillProgression()) / float(count);
}

void BattlePassButton::Bounce(float step) {
  Punch(IconTransform());
  AddProgression(step);
}

void BattlePassButton::AddProgression(float step) {
  float next = FillProgression() + step;
  // Exactly 1 stays a full bar; only more wraps. One call crosses at most one stage boundary, so a
  // step should not exceed 1.
  SetFillProgression(next > 1 ? next - 1 : next);
}

// ---- The bonus chest ------------------------------------------------------------------------------------------------

int32_t BattlePassBonusChestUIFrame::LastBattlePassBonusPoint() {
  return core::State().preferences().GetInt(TEMP_BATTLE_PASS_BONUS_CHEST_POINT, 0);
}

void BattlePassBonusChestUIFrame::SetLastBattlePassBonusPoint(int32_t value) {
  core::State().preferences().SetInt(TEMP_BATTLE_PASS_BONUS_CHEST_POINT, value);
}

void BattlePassBonusChestUIFrame::BindClick() {
  if (_bound) return;
  _bound = true;
  Weak<BattlePassBonusChestUIFrame> self(*this);
  if (engine::Button* b = chestButton.Get())
    _click = b->onClick.Subscribe([self] {
      BattlePassBonusChestUIFrame* me = self.Get();
      if (!me) return;
      engine::GameObject* tip = me->toolTipGO.Get();
      if (tip && tip->ActiveSelf()) {
        me->CloseTooltip();
      } else {
        me->ShowTooltip();
      }
    });
  util::live::SetActive(toolTipGO, false);
}

void BattlePassBonusChestUIFrame::OnDisable() {
  if (_animation) _animation->Cancel();
  _animation.reset();
}

void BattlePassBonusChestUIFrame::SetTooltipCoins(int32_t points) {
  // The division comes first and drops the unfinished chest: 2500 points give 2500 / 1000 * 40 =
  // 80 coins. GetCoinReward uses the same formula, so keep the two in step.
  if (presentation::ItemRewardUI* view = toolTipItemReward.Get())
    view->SetReward({data::ResourceType::Coin, points / STAGE_POINT * COIN_PER_STAGE});
}

void BattlePassBonusChestUIFrame::Show(int32_t value) {
  // 12340 points show as 340/1000, and 3000 as an empty next chest. At the maximum the remainder
  // would be 0 too, so that case is set to a full bar.
  int32_t inChest = value >= MAX_POINT ? STAGE_POINT : value % STAGE_POINT;
  SetText(progressionText, std::to_string(inChest) + "/" + std::to_string(STAGE_POINT));
  if (engine::Image* fill = bonusChestProgressionFill.Get()) fill->fillAmount = float(inChest) / float(STAGE_POINT);
}

void BattlePassBonusChestUIFrame::UIInitiation() {
  BindClick();
  int32_t last = LastBattlePassBonusPoint();
  SetTooltipCoins(last);
  // The old value is drawn first, so the bar has a starting point during the delay before the
  // count-up.
  Show(last);
  if (last < MAX_POINT) PlayAnimation();
}

void BattlePassBonusChestUIFrame::PlayAnimation() {
  BattlePassManager* manager = PassManager();
  if (!manager) return;
  int32_t from = LastBattlePassBonusPoint();
  int32_t unclamped = manager->BattlePassBonusPoint();
  int32_t to = std::clamp(unclamped, 0, MAX_POINT);
  // The start was read above, before this line overwrites it. Storing the goal before the tween
  // means a count-up cut short by OnDisable is not played again.
  SetLastBattlePassBonusPoint(to);
  if (from >= to) return;
  if (_animation) _animation->Cancel();
  _animation.emplace();
  Weak<BattlePassBonusChestUIFrame> self(*this);
  // The remainder seen at the last update, shared between calls of the tween's callback.
  auto last = std::make_shared<int32_t>(from % STAGE_POINT);
  engine::TweenFloat(float(from), float(to), 1.5f,
                     [self, last](float value) {
                       BattlePassBonusChestUIFrame* me = self.Get();
                       if (!me) return;
                       int32_t v = int32_t(value);
                       int32_t m = v % STAGE_POINT;
                       me->Show(v);
                       // A smaller remainder means a chest was filled: going from 1900 to 2100 it
                       // drops from 900 to 100, and a coin flies. One update launches at most one
                       // flight.
                       if (m < *last) me->TweenFx();
                       *last = m;
                       me->SetTooltipCoins(v);
                     })
      .SetDelay(1.5f)
      .SetToken(_animation->Token())
      .OnComplete([self, unclamped] {
        SetLastBattlePassBonusPoint(unclamped);
        if (BattlePassBonusChestUIFrame* me = self.Get()) {
          me->SetTooltipCoins(unclamped);
          if (unclamped > MAX_POINT - 1) me->Show(MAX_POINT);
        }
      });
}

void BattlePassBonusChestUIFrame::TweenFx() {
  presentation::VorlaxSystem* system = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = system ? system->UIFXSystem() : nullptr;
  engine::RectTransform* from = fromTween.Get();
  engine::RectTransform* to = targetTween.Get();
  // If a part is absent only the coin flight is skipped; the bar and tooltip go on counting.
  if (!fx || !from || !to) return;
  presentation::TweenFXMoveItem::Config config;
  config.moveFrom = *from;
  config.moveTo = *to;
  config.count = 1;
  Weak<engine::RectTransform> target(*to);
  // The flight can outlast the frame, so the target is held weakly and Punch ignores it once gone.
  config.onFinished = [target](int) { Punch(target.Get()); };
  config.icon = presentation::FlySprites::Current().Get("coin");
  config.displayValue = "x" + std::to_string(COIN_PER_STAGE);
  fx->QueueTweenFX(false, presentation::FlyKind::Money, std::move(config));
}

void BattlePassBonusChestUIFrame::Refresh() {
  BattlePassManager* manager = PassManager();
  // Without a manager the chest shows as locked and without the deluxe pass.
  bool deluxe = manager && manager->HasDeluxePass();
  util::live::SetActive(noDeluxeGO, !deluxe);
  util::live::SetActive(hasDeluxeGO, deluxe);
  util::live::SetActive(lockObj, !(manager && manager->IsCompletedBattlePass()));
}

void BattlePassBonusChestUIFrame::ShowTooltip() {
  BattlePassManager* manager = PassManager();
  // The tooltip opens only when Refresh would show the chest as deluxe and unlocked; otherwise a
  // click has no effect.
  if (manager && manager->HasDeluxePass() && manager->IsCompletedBattlePass()) util::live::SetActive(toolTipGO, true);
}

void BattlePassBonusChestUIFrame::CloseTooltip() { util::live::SetActive(toolTipGO, false); }

}  // namespace liveops
