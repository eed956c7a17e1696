#pragma once
// The pass's button on the menu's home page: the pass icon of the month's theme, the event's countdown, the bar
// of the stage in progress and a badge counting reached stages whose rewards wait. Below the unlock level it shows
// the level at which the pass opens. Its one-second loop also renews the event when the month is over.
//
// The bonus chest sits above the last stage of the pass modal: a bar of 1000 bonus points per chest of 40 coins.
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace presentation {
class ItemRewardUI;
}

namespace liveops {

class BattlePassButton final : public engine::Component {
 public:
  // Set by the scene.
  engine::Weak<engine::Button> button;
  engine::Weak<engine::Image> progressionFill;
  engine::Weak<engine::GameObject> icon, iconHlw;
  engine::Weak<engine::Text> timerText, lockLevelText, stageText;
  engine::Weak<engine::GameObject> timerObj, lockObj, stageObj;
  engine::Weak<engine::RectTransform> battlePassFX_Position;

  // Shows or hides the button by level and (re)starts its loop.
  void Setup();
  // Setup, the bar on the first call, then the badge.
  void UpdateUI();
  void RefreshProgression();
  void CheckClaimable();
  void OnClickButton();

  engine::RectTransform* IconTransform() const;
  engine::RectTransform* FX_Position() const { return battlePassFX_Position.Get(); }
  // The bar's progress 0..1, stored in the fill as 0.1 + 0.8 p so that it never looks empty or full.
  float FillProgression() const;
  void SetFillProgression(float progress);
  void UpdateProgression(float progress) { SetFillProgression(progress); }
  // The step each of count flying points adds so that the bar ends on the new progress.
  float TargetAnimationProgress(int count);
  // One point landed: the icon punches and the bar moves on by step, wrapping into the next stage.
  void Bounce(float step);

  bool IsLoopRunning() const { return _timer.has_value(); }

 protected:
  void OnDisable() override;

 private:
  void BindClick();
  static engine::Task<> TimerHeld(engine::Weak<BattlePassButton> self, engine::CancellationToken token);
  void StopLoop();
  void AddProgression(float step);

  std::optional<engine::CancellationSource> _timer;
  engine::Subscription _click;
  bool _firstTimeSetup = true;
  bool _bound = false;
  int32_t _previoursStage = 0;
};

class BattlePassBonusChestUIFrame final : public engine::Component {
 public:
  static constexpr std::string_view TEMP_BATTLE_PASS_BONUS_CHEST_POINT = "tmp_bp_bn_p";
  static constexpr int32_t STAGE_POINT = 1000, COIN_PER_STAGE = 40, MAX_STAGE = 25, MAX_POINT = 25000;

  // Set by the scene.
  engine::Weak<engine::GameObject> noDeluxeGO, hasDeluxeGO, lockObj, toolTipGO;
  engine::Weak<engine::Text> progressionText;
  engine::Weak<engine::Image> bonusChestProgressionFill;
  engine::Weak<presentation::ItemRewardUI> toolTipItemReward;
  engine::Weak<engine::Button> chestButton;
  engine::Weak<engine::RectTransform> fromTween, targetTween;

  // The bonus points the chest showed last; kept across runs and events.
  static int32_t LastBattlePassBonusPoint();
  static void SetLastBattlePassBonusPoint(int32_t value);

  void UIInitiation();
  void Refresh();
  void ShowTooltip();
  void CloseTooltip();
  void ResetPoint() { SetLastBattlePassBonusPoint(0); }
  static int32_t GetCoinReward() { return LastBattlePassBonusPoint() / STAGE_POINT * COIN_PER_STAGE; }

 protected:
  void OnDisable() override;

 private:
  void BindClick();
  void PlayAnimation();
  void Show(int32_t value);
  void SetTooltipCoins(int32_t points);
  void TweenFx();
  engine::Subscription _click;
  bool _bound = false;
  std::optional<engine::CancellationSource> _animation;
};

}  // namespace liveops
