/*
 * Fills the pre-level modal and turns its taps into a booster choice and a level start. Initialize
 * clears the choice held by the PreBoosterManager, sets up the toggles, hands out the first-visit
 * gift and lays out the win streak, in that order. After SetUp a toggle does not repaint itself on
 * a tap: it asks the manager to add or remove its booster, and the PreBoosterActivated event
 * changes the look. The modal's own clicks live in _clicks until Cleanup, while the toggles stop
 * listening as soon as Close is called.
 */
#include "levelui/PreLevelModal.h"

#include <algorithm>
#include <string>

#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/GameDirector.h"
#include "flow/PreBoosterManager.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::GameplayFeatureType;
using data::PreBoosterType;

namespace {

using util::live::SetActive;
using util::live::SetText;
// Replaces a button's handlers by one.
void Bind(engine::SubscriptionBag& bag, const Weak<engine::Button>& button, std::function<void()> handler) {
  // A dead handle binds nothing. The subscription lasts as long as the bag keeps it, so the bag
  // has to be cleared before the same button is bound for another opening.
  if (engine::Button* b = button.Get()) bag += b->onClick.Subscribe(std::move(handler));
}

int PreBoosterUnlockLevel() { return data::FirebaseManager::Instance().pre_booster_unlock_lv; }
int WinStreakUnlockLevel() { return data::FirebaseManager::Instance().win_streak_unlock_lv; }

// Callers test the result for null; without a manager, choosing, unchoosing and clearing do
// nothing.
flow::PreBoosterManager* Choice() { return flow::GameDirector::GetPreBoosterManager(); }

}  // namespace

// ---- The toggle -------------------------------------------------------------------------------------------------

void GamePrepareBoosterButton::SetUp() {
  // SetUp runs at every opening, so the old subscriptions go first; otherwise one tap would be
  // handled twice.
  Close();
  int level = data::LocalDataManager::Instance().RealCurrentLevel();
  Weak<GamePrepareBoosterButton> self(*this);
  // Wraps a method as a handler that holds only a weak reference, so an event that comes after the
  // toggle has gone does nothing.
  auto call = [self](void (GamePrepareBoosterButton::*method)()) {
    return [self, method] {
      if (GamePrepareBoosterButton* button = self.Get()) (button->*method)();
    };
  };
  // The unlock level itself is already open: with an unlock level of 8, level 7 shows the lock and
  // level 8 the toggle. A locked toggle does not listen to the hub.
  if (level < PreBoosterUnlockLevel()) {
    SetActive(_lockButtonObject, true);
    SetActive(_buttonObject, false);
    Bind(_handlers, _lockBoosterButton, call(&GamePrepareBoosterButton::OnLockPreBoosterClicked));
    return;
  }
  SetActive(_lockButtonObject, false);
  SetActive(_buttonObject, true);
  // The look starts as not chosen without asking the manager, which is right only because
  // Initialize has cleared the choice before calling SetUp.
  SetActive(_unactiveButtonObject, true);
  SetActive(_activeButtonObject, false);
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    _handlers += hub->PreBoosterActivated.Subscribe([self](PreBoosterType type, bool active) {
      if (GamePrepareBoosterButton* button = self.Get()) button->OnBoosterActivated(type, active);
    });
    _handlers += hub->ResourceUpdated.Subscribe([self](const flow::ResourceEventData& data) {
      if (GamePrepareBoosterButton* button = self.Get()) button->OnResourceUpdated(data);
    });
  }
  // The first button chooses the booster and the second takes the choice back.
  Bind(_handlers, _activeBoosterButton, call(&GamePrepareBoosterButton::OnActivePreBoosterClicked));
  Bind(_handlers, _deactiveBoosterButton, call(&GamePrepareBoosterButton::OnDeactivePreBoosterClicked));
  CheckAmount();
}

void GamePrepareBoosterButton::Close() { _handlers.Clear(); }

void GamePrepareBoosterButton::CheckAmount() {
  int64_t owned = data::LocalDataManager::Instance().GetResource(data::ConvertToResourceType(_boosterType));
  // With none owned the text keeps its old number, which is hidden along with its panel.
  if (owned > 0) SetText(_amountText, std::to_string(owned));
  SetActive(_amountPanelObject, owned > 0);
  SetActive(_buyPanelObject, owned <= 0);
}

void GamePrepareBoosterButton::OnLockPreBoosterClicked() {
  core::ToastManager::Instance().Show("Unlock at Level " + std::to_string(PreBoosterUnlockLevel()));
}

void GamePrepareBoosterButton::OnActivePreBoosterClicked() {
  if (data::LocalDataManager::Instance().GetResource(data::ConvertToResourceType(_boosterType)) > 0) {
    ActiveBooster();
    return;
  }
  // The popup hands back no result. A purchase shows up through the resource event, where
  // OnResourceUpdated chooses the booster.
  Run(ShowPreBoosterModalPopup());
}

void GamePrepareBoosterButton::OnDeactivePreBoosterClicked() { DeactiveBooster(); }

void GamePrepareBoosterButton::ActiveBooster() {
  if (flow::PreBoosterManager* choice = Choice()) choice->AddBoosterToUse(_boosterType);
}

void GamePrepareBoosterButton::DeactiveBooster() {
  if (flow::PreBoosterManager* choice = Choice()) choice->RemoveBoosterToUse(_boosterType);
}

engine::Task<> GamePrepareBoosterButton::ShowPreBoosterModalPopup() {
  std::string key(_boosterType == PreBoosterType::Rocket ? data::Constant::MODAL_PRE_BOOSTER_ROCKET
                                                         : data::Constant::MODAL_PRE_BOOSTER_TIMER);
  // Without a template for the purchase modal the player gets a toast instead, and nothing is
  // opened.
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    core::ToastManager::Instance().Show("None left: win levels to earn more!");
    co_return;
  }
  co_await ui::ScreenNavigator::Instance().DisplayPopupAsync(std::move(key));
}

void GamePrepareBoosterButton::OnBoosterActivated(PreBoosterType type, bool active) {
  // The hub's event reaches the toggles of both boosters, so each one drops the other's type.
  if (type != _boosterType) return;
  SetActive(_unactiveButtonObject, !active);
  SetActive(_activeButtonObject, active);
}

void GamePrepareBoosterButton::OnResourceUpdated(const flow::ResourceEventData& data) {
  // The kind of resource is tested first, so that only pre-booster resources reach the conversion;
  // coins and lives stop here.
  if (!data::IsPreBoosterType(data.resourceType) || data::ConvertToPreBoosterType(data.resourceType) != _boosterType)
    return;
  // An update with a positive number also chooses the booster, so the player need not tap again
  // after a purchase. The amount shown is then read from the local data, not from the event.
  if (data.resourceNumber > 0) ActiveBooster();
  CheckAmount();
}

// ---- The modal --------------------------------------------------------------------------------------------------

engine::Task<> GamePrepareModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  bool preBoosterHintShown = local.CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType::PreBooster);
  bool winStreakHintShown = local.CheckHasShowNewFeatureUnlockedModal(GameplayFeatureType::WinStreak);
  int level = local.RealCurrentLevel();
  int preBoosterLevel = PreBoosterUnlockLevel(), winStreakLevel = WinStreakUnlockLevel();
  // Both hint flags are read before either is set below, so one opening can show both hints. With
  // unlock levels 5 and 8 and no hint shown yet, level 5 gives the booster gift and level 8 the
  // streak hint, while a player who first opens this at level 9 gets neither.
  bool firstVisit = !(preBoosterHintShown && winStreakHintShown) && level <= std::max(preBoosterLevel, winStreakLevel);
  _played = false;
  _clicks.Clear();
  Weak<GamePrepareModal> self(*this);

  // The choice is cleared before the toggles are set up, because they draw themselves as not
  // chosen.
  if (flow::PreBoosterManager* choice = Choice()) choice->ClearAllBooster();
  for (const Weak<GamePrepareBoosterButton>& button : _boosterButtons)
    if (GamePrepareBoosterButton* b = button.Get()) b->SetUp();

  SetActive(_preBoosterTutObject, false);
  // This has to come after SetUp: the toggles must already be subscribed for ActiveBooster to
  // change their look.
  if (firstVisit && !preBoosterHintShown && level >= preBoosterLevel) {
    SetActive(_preBoosterTutObject, true);
    for (const Weak<GamePrepareBoosterButton>& button : _boosterButtons) {
      GamePrepareBoosterButton* b = button.Get();
      if (!b) continue;
      local.AddResource(data::ConvertToResourceType(b->Type()), 1, data::ResourceEarnSourceType::Free, true, true);
      b->ActiveBooster();
    }
    // Recording the hint is also what keeps the gift from being given again at the next opening.
    local.SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType::PreBooster);
    Bind(_clicks, _preBoosterTutCloseButton, [self] {
      if (GamePrepareModal* modal = self.Get()) SetActive(modal->_preBoosterTutObject, false);
    });
  }

  SetUpWinStreak(level, winStreakLevel, firstVisit, winStreakHintShown);

  Bind(_clicks, _playButton, [self] {
    if (GamePrepareModal* modal = self.Get()) modal->OnClickPlay();
  });
  Bind(_clicks, _closeButton, [self] {
    if (GamePrepareModal* modal = self.Get()) modal->Close(true);
  });
  SetText(_leveText, "Level " + std::to_string(level));
  co_await Modal::Initialize(std::move(data));
}

// Adds its handlers to _clicks, so it must run after Initialize has cleared that bag. Below the
// unlock level it returns before binding the info button, and ShownStreak reports -1.
void GamePrepareModal::SetUpWinStreak(int level, int unlockLevel, bool firstVisit, bool hintShown) {
  SetActive(_winStreakTutObject, false);
  SetActive(_winStreakInfoObject, false);
  if (level < unlockLevel) {
    SetActive(_winStreakLockObject, true);
    SetActive(_winStreakObject, false);
    SetText(_winStreakLockLevelText, "Unlock Level " + std::to_string(unlockLevel));
    _shownStreak = -1;
    return;
  }
  SetActive(_winStreakLockObject, false);
  SetActive(_winStreakObject, true);
  Weak<GamePrepareModal> self(*this);
  if (firstVisit && !hintShown) {
    SetActive(_winStreakTutObject, true);
    data::LocalDataManager::Instance().SetShowedNewFeatureUnlockedModalBitmask(GameplayFeatureType::WinStreak);
    Bind(_clicks, _winStreakTutCloseButton, [self] {
      if (GamePrepareModal* modal = self.Get()) SetActive(modal->_winStreakTutObject, false);
    });
  }
  // A saved value out of range (an old or damaged save) shows as the nearest step.
  int streak = std::clamp(data::LocalDataManager::Instance().GetWinStreakCount(), 0, MaxWinStreak);
  // The clamp keeps the index inside the six progress entries. A saved 3 shows "3/5", a bar at 0.6
  // and picture 3; a saved 9 shows as 5, and -1 as 0.
  _shownStreak = streak;
  SetText(_winStreakText, std::to_string(streak) + "/" + std::to_string(MaxWinStreak));
  // Calling an empty std::function throws, so a modal without a bar skips this step.
  if (setProgress) setProgress(_streakProgresses[size_t(streak)]);
  // All pictures are switched off first, since an earlier opening may have left another step's
  // picture on. The list is filled elsewhere and may be shorter than six, hence the size test
  // below.
  for (const Weak<engine::GameObject>& powerUp : _streakPowerUps) SetActive(powerUp, false);
  if (size_t(streak) < _streakPowerUps.size()) SetActive(_streakPowerUps[size_t(streak)], true);
  Bind(_clicks, _infoButton, [self] {
    if (GamePrepareModal* modal = self.Get()) modal->OpenInfoPanel();
  });
  for (const Weak<engine::Button>& button : _closeInfoButtons)
    Bind(_clicks, button, [self] {
      if (GamePrepareModal* modal = self.Get()) modal->CloseInfoPanel();
    });
}

void GamePrepareModal::CloseBoosterButtons() {
  for (const Weak<GamePrepareBoosterButton>& button : _boosterButtons)
    if (GamePrepareBoosterButton* b = button.Get()) b->Close();
}

void GamePrepareModal::Close(bool playAnimation) {
  // The toggles are released before the base close begins, so events that arrive while the modal
  // animates away no longer repaint them. The choice is not cleared here, because the level start
  // still needs it.
  CloseBoosterButtons();
  Modal::Close(playAnimation);
}

engine::Task<> GamePrepareModal::Cleanup() {
  // However the modal went (its buttons, the back key, the backdrop), nothing may still listen to a closed modal.
  CloseBoosterButtons();
  _clicks.Clear();
  co_await Modal::Cleanup();
}

void GamePrepareModal::OnClickPlay() {
  // The play button stays bound until Cleanup, so a second tap during the closing animation is
  // stopped here. Initialize resets the flag.
  if (_played) return;
  _played = true;
  Close(true);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Unlimited lives are enough even with a count of 0.
  if (local.IsInUnlimitedLivesStatus() || local.GetResource(data::ResourceType::Lives) > 0) {
    ui::UiServices::Current().LoadLevelAndSwitchContext();
    return;
  }
  // This modal is already closing, so the navigator runs the load of the next one.
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  if (engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME))
    navigator.Run(navigator.LoadModal({.key = std::string(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME)}));
  else
    core::ToastManager::Instance().Show("No lives left: wait for the next one");
}

void GamePrepareModal::OpenInfoPanel() {
  engine::CanvasGroup* backdrop = _infoBackdrop.Get();
  // The backdrop ignores taps until its fade has ended, so a quick second tap cannot close the
  // panel while it is still opening.
  if (backdrop) backdrop->blocksRaycasts = false;
  SetActive(_winStreakInfoObject, true);
  if (engine::GameObject* content = _winStreakInfoContent.Get()) {
    // Starts from nothing and, with OutBack, grows a little past full size before settling. The
    // destroy token ends the tween with the modal.
    content->transform().SetLocalScale(0.0f);
    engine::TweenScale(content->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack).SetToken(DestroyToken());
  }
  if (!backdrop) return;
  backdrop->alpha = 0;
  // The tween's callbacks hold the backdrop weakly, as it may be destroyed before they run.
  Weak<engine::CanvasGroup> held(*backdrop);
  engine::TweenFloat(0, 1, 0.2f,
                     [held](float alpha) {
                       if (engine::CanvasGroup* group = held.Get()) group->alpha = alpha;
                     })
      .OnComplete([held] {
        if (engine::CanvasGroup* group = held.Get()) group->blocksRaycasts = true;
      })
      .SetToken(DestroyToken());
}

void GamePrepareModal::CloseInfoPanel() {
  // Further backdrop taps are shut out at once, so they do not start the closing again while the
  // panel shrinks.
  if (engine::CanvasGroup* backdrop = _infoBackdrop.Get()) backdrop->blocksRaycasts = false;
  engine::GameObject* content = _winStreakInfoContent.Get();
  // With no content to shrink there is no tween whose end could hide the panel, so it is hidden
  // directly.
  if (!content) {
    SetActive(_winStreakInfoObject, false);
    return;
  }
  Weak<GamePrepareModal> self(*this);
  // The panel is hidden only when the tween completes; hiding it earlier would cut the shrinking
  // off.
  engine::TweenScale(content->transform(), 0.0f, 0.3f)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self] {
        if (GamePrepareModal* modal = self.Get()) SetActive(modal->_winStreakInfoObject, false);
      })
      .SetToken(DestroyToken());
}

}  // namespace levelui
