/*
 * Runs a booster button of the HUD and the unlock rules behind it. Init stores the unlock level,
 * binds the tap and draws the button from LocalDataManager, which holds the owned counts and the
 * tutorial and gift flags. A tap then ends in a toast, a BoosterTriggered event or the sale modal,
 * depending on the lock and the owned count. A small table ties each booster type to its name and
 * modal keys, and other code reaches it through the free functions.
 */
#include "levelui/BoosterButton.h"

#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "data/remote/UserSegmentation.h"
#include "engine/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameEventDispatcher.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

namespace {

using util::live::SetActive;

struct BoosterKeys {
  data::BoosterType type;
  std::string_view name, sale, tutorial;
};

constexpr BoosterKeys boosterKeys[] = {
    {data::BoosterType::Freezer, "Freezer", data::Constant::MODAL_BOOSTER_FREEZER,
     data::Constant::MODAL_BOOSTER_FREEZER_TUTORIAL},
    {data::BoosterType::Hammer, "Hammer", data::Constant::MODAL_BOOSTER_HAMMER,
     data::Constant::MODAL_BOOSTER_HAMMER_TUTORIAL},
    {data::BoosterType::Bomb, "Bomb", data::Constant::MODAL_BOOSTER_BOMB, data::Constant::MODAL_BOOSTER_BOMB_TUTORIAL},
};

// A type that is not in the table gets the first row, Freezer, so the returned reference is valid
// for any input.
const BoosterKeys& KeysOf(data::BoosterType type) {
  for (const BoosterKeys& keys : boosterKeys)
    if (keys.type == type) return keys;
  return boosterKeys[0];
}

}  // namespace

int BoosterUnlockLevel(data::BoosterType type) {
  data::FeatureType feature = data::ConvertToFeatureType(type);
  int level = data::FirebaseManager::Instance().GetFeatureUnlockedValue(feature);
  // Zero or less counts as not configured and falls through to the built-in text.
  if (level > 0) return level;
  return data::FeatureUnlockLevel(data::ParseFeatureUnlocks(data::DefaultFeatureUnlockedValues), feature);
}

void MeetBoostersUnlockedBefore(int level) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  for (const BoosterKeys& keys : boosterKeys) {
    // A booster that unlocks exactly at the starting level keeps its tutorial and gift: starting
    // at 10, one that unlocks at 8 is marked and one that unlocks at 10 is not.
    if (BoosterUnlockLevel(keys.type) >= level) continue;
    local.SetShowedBoosterUnlockedTutorialBitmask(keys.type);
    // Marks the gift as received without adding any resource, so CheckUpdateUnlockedStatus will
    // not give it later.
    local.SetHasReceivedBoosterTutorialRewardBitmask(keys.type);
  }
}

std::string_view BoosterSaleModalKey(data::BoosterType type) { return KeysOf(type).sale; }
std::string_view BoosterTutorialModalKey(data::BoosterType type) { return KeysOf(type).tutorial; }
std::string_view BoosterName(data::BoosterType type) { return KeysOf(type).name; }

void GameScreenBoosterButton::Init(int unlockedLevel) {
  // Stored first, because both refreshes below read it.
  _unlockedLevel = unlockedLevel;
  // Dropping the old subscription lets Init run again without one tap acting twice.
  _click.Reset();
  if (engine::Button* button = _useBoosterButton.Get())
    _click = button->onClick.Subscribe([this] { OnClickBoosterButton(); });
  SetUpUI();
  UpdateUnlockStatus();
}

void GameScreenBoosterButton::SetUpUI() {
  int64_t owned = data::LocalDataManager::Instance().GetResource(data::ConvertToResourceType(_boosterType));
  if (engine::Text* amount = _amountText.Get()) amount->text = std::to_string(owned);
  SetActive(_amountPanelObject, owned > 0);
  SetActive(_buyPanelObject, owned < 1);
  if (engine::Text* level = _unlockedLevelText.Get()) level->text = "Level " + std::to_string(_unlockedLevel);
}

void GameScreenBoosterButton::UpdateUnlockStatus() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  _isUnlocked = local.CheckHasShownBoosterUnlockedTutorial(_boosterType) && local.RealCurrentLevel() >= _unlockedLevel;
  SetActive(_unlockedHolder, _isUnlocked);
  SetActive(_lockedHolder, !_isUnlocked);
}

bool GameScreenBoosterButton::CheckUpdateUnlockedStatus() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.RealCurrentLevel() < _unlockedLevel) return false;
  // Set even while the tutorial is still to be shown; the holders wait for it, but
  // OnClickBoosterButton already treats the button as unlocked. A later UpdateUnlockStatus works
  // the flag out again from both conditions.
  _isUnlocked = true;
  // The saved flag makes the gift a single one: the first call at or above the unlock level adds 2
  // and sets the flag, and later calls skip this block.
  if (!local.CheckHasReceivedBoosterTutorialReward(_boosterType)) {
    local.AddResource(data::ConvertToResourceType(_boosterType), BoosterUnlockGift, data::ResourceEarnSourceType::Free,
                      true, true);
    local.SetHasReceivedBoosterTutorialRewardBitmask(_boosterType);
  }
  bool shown = local.CheckHasShownBoosterUnlockedTutorial(_boosterType);
  if (shown) {
    SetActive(_unlockedHolder, true);
    SetActive(_lockedHolder, false);
  }
  return !shown;
}

void GameScreenBoosterButton::OnClickBoosterButton() {
  if (!_interactable) return;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  if (!_isUnlocked) {
    core::ToastManager::Instance().Show("Unlocks at level " + std::to_string(_unlockedLevel));
    return;
  }
  // The second tap of a quick double tap would use a second booster, or open the shop for the one just used.
  float now = engine::Time().unscaledTime;
  // A negative _lastUse means no use yet. After a use at 10.0 a tap at 10.4 is ignored and one at
  // 10.7 is taken. Unscaled time keeps the guard the same length when game time is slowed or
  // stopped.
  if (_lastUse >= 0 && now - _lastUse < UseGuardSeconds) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.IsEnoughResource(data::ConvertToResourceType(_boosterType), 1)) {
    _lastUse = now;
    // The button removes nothing from the record itself; it raises the event and then reads the
    // owned count again.
    if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->BoosterTriggered.Raise(_boosterType, false);
    SetUpUI();
    return;
  }
  std::string_view key = BoosterSaleModalKey(_boosterType);
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    core::ToastManager::Instance().Show("No boosters of this kind left");
    return;
  }
  Run(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(key)}));
}

// Separate from the lock: a locked button can stay interactable, so that a tap can tell the player
// the unlock level.
void GameScreenBoosterButton::SetInteractability(bool interactable) {
  _interactable = interactable;
  if (engine::CanvasGroup* group = _holderCanvasGroup.Get()) {
    group->alpha = interactable ? 1 : _uninteractableCanvasGroupAlphaValue;
    group->interactable = interactable;
    group->blocksRaycasts = interactable;
  }
}

void GameScreenBoosterButton::DoScaleDownAnimation(float duration) {
  engine::CanvasGroup* visual = _visualHolder.Get();
  if (!visual) return;
  // Two tweens must not drive the same scale.
  _scaleTween.Kill();
  // The completion handler holds the group weakly, as the group may be gone when the tween ends.
  Weak<engine::CanvasGroup> held(*visual);
  _scaleTween = engine::TweenScale(visual->transform(), 0.0f, duration)
                    .SetEase(engine::Ease::InBack)
                    .SetTarget(*visual)
                    .OnComplete([held] {
                      if (engine::CanvasGroup* group = held.Get()) {
                        group->alpha = 0;
                        group->interactable = false;
                        group->blocksRaycasts = false;
                      }
                    });
}

void GameScreenBoosterButton::DoScaleUpAnimation(float duration) {
  engine::CanvasGroup* visual = _visualHolder.Get();
  if (!visual) return;
  // A shrink left running would hide the picture again when it completed.
  _scaleTween.Kill();
  // Undoes what a finished shrink has set; otherwise the picture would grow back while still
  // invisible.
  visual->alpha = 1;
  visual->interactable = true;
  visual->blocksRaycasts = true;
  _scaleTween =
      engine::TweenScale(visual->transform(), 1.0f, duration).SetEase(engine::Ease::OutBack).SetTarget(*visual);
}

void GameScreenBoosterButton::OnDestroy() {
  _scaleTween.Kill();
  // The click handler captures a plain this, so it must not outlive the button.
  _click.Reset();
}

}  // namespace levelui
