/*
 * Sells lives and then carries on with whatever the template's behaviour type asks for. Grants are
 * written to the LocalDataManager; the hub's LivesResourceUpdated event refreshes the texts and
 * looks and closes the modal once the lives are full, while ContinueByBehaviorType separately
 * starts or restarts the level. The flags _paid, _continued and _closing are reset by Initialize
 * and keep one opening from charging, continuing or closing twice. Cleanup ends the subscriptions,
 * the countdown and the ad button's rest.
 */
#include "levelui/RefillLivesModal.h"

#include "core/time/TimeManager.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/LevelTracking.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::ResourceType;

namespace {

using util::live::SetActive;
using util::live::SetText;
void LogRefillSpend() {
  using Record = data::HardCurrencyRecord;
  Record record;
  record.currency = Record::CURRENCY::_coin;
  record.action_name = Record::ACTION_NAME::_out;
  record.action_type = Record::ACTION_TYPE::_action;
  record.group_placement = Record::GROUP_PLACEMENT::_gameplay;
  record.value = RefillLivesModal::RefillCost;
  record.placement = std::string();
  data::Tracker::LogEvent(record);
}

// Rests a button for a while of real time; it comes back unless its opening has ended.
engine::Task<> RestButton(engine::Weak<engine::Button> button, float seconds) {
  if (engine::Button* b = button.Get()) b->interactable = false;
  // Unscaled time keeps running when the game's time is stopped, so the rest also ends over a
  // paused level.
  co_await engine::Delay(seconds, engine::TimeKind::Unscaled);
  // The handle is read again because the button may have been destroyed during the wait. If the
  // wait is cancelled the button stays off, and the next Initialize turns it on.
  if (engine::Button* b = button.Get()) b->interactable = true;
}

}  // namespace

engine::Task<> RefillLivesModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Cleanup cancelled the last opening's source; a fresh one is needed, or the next rest would
  // start with a cancelled token.
  _opening = engine::CancellationSource();
  _paid = _continued = _closing = false;
  _clicks.Clear();
  data::LocalDataManager& local = data::LocalDataManager::Instance();

  RefreshLives();
  RefreshRefillLooks();
  std::string price = ui::GroupedNumber(RefillCost);
  SetText(_requiredToRefillLivesCoinsText, price);
  SetText(_requiredToRefillLivesCoinsDisabledText, price);
  if (engine::Button* b = _refillLivesButton.Get()) {
    // A paid refill in an earlier opening left the button off. The click handlers hold a bare
    // this, so they must stay in _clicks, which Cleanup clears.
    b->interactable = true;
    _clicks += b->onClick.Subscribe([this] { OnClickRefillLivesButton(); });
  }
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });

  if (engine::Button* ad = _restoreOneLifeByWatchAdsButton.Get()) {
    int32_t from = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().EnabledRewardLivesLevel();
    // The level set by the remote configuration is included: with 10, level 9 hides the ad button
    // and level 10 shows it. A hidden button gets no handler.
    bool shown = local.RealCurrentLevel() >= from;
    ad->gameObject().SetActive(shown);
    ad->interactable = true;
    if (shown) _clicks += ad->onClick.Subscribe([this] { OnClickRestoreOneLifeByWatchAdsButton(); });
  }

  RestartCountdown();
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    engine::Weak<RefillLivesModal> self(*this);
    _livesUpdated = hub->LivesResourceUpdated.Subscribe([self] {
      if (RefillLivesModal* modal = self.Get()) modal->OnLivesResourceUpdated();
    });
  }
}

engine::Task<> RefillLivesModal::Cleanup() {
  // Clicks are dropped before the wait for the base clean-up, so that no tap can buy anything from
  // a modal on its way out.
  _clicks.Clear();
  co_await Modal::Cleanup();
  if (flow::LivesCountdown* countdown = _restoreNextLivesTimeRemainElement.Get()) countdown->Dispose();
  _livesUpdated = {};
  _opening.Cancel();
}

void RefillLivesModal::RefreshLives() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  SetText(_currentLivesText, std::to_string(local.GetResource(ResourceType::Lives)));
}

void RefillLivesModal::RefreshRefillLooks() {
  bool enough = data::LocalDataManager::Instance().IsEnoughResource(ResourceType::Coin, RefillCost);
  SetActive(_refillLivesButtonObject, enough);
  SetActive(_refillLivesButtonDisabledObject, !enough);
}

void RefillLivesModal::RestartCountdown() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  flow::LivesCountdown* countdown = _restoreNextLivesTimeRemainElement.Get();
  // Full or unlimited lives have no next life to wait for; reading the time would start a countdown.
  bool waiting = !local.IsInUnlimitedLivesStatus() && local.IsInNotFullLivesStatus();
  SetActive(_restoreNextLivesObject, waiting);
  if (!countdown) return;
  // Each lives event comes through here, so the running countdown is stopped before another
  // starts; when there is nothing to wait for it simply stays stopped.
  countdown->Dispose();
  // The countdown takes an end time, not a duration: at second 1000 with 90 seconds left it is
  // given 1090.
  if (waiting)
    countdown->StartCountdown(core::TimeManager::NowInSeconds() + local.GetRestoreNextLifeRemainingTime(), {});
}

// Lives that are full, or unlimited, have nothing to buy: nothing is charged and no video is played for them.
bool RefillLivesModal::NothingToBuy() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (!local.IsInFullLifeStatus() && !local.IsInUnlimitedLivesStatus()) return false;
  ShowToast(std::string(FullLivesText));
  return true;
}

void RefillLivesModal::OnClickRefillLivesButton() {
  // NothingToBuy shows a toast, so it is tested last; taps ignored because of a flag stay silent.
  if (_paid || _continued || _closing || NothingToBuy()) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (!local.IsEnoughResource(ResourceType::Coin, RefillCost)) {
    if (!engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_SHOP)) {
      ShowToast("Not enough coins");
      return;
    }
    // The shop may outlive this modal, so its closing callback holds the modal weakly. Coming back
    // only refreshes the looks; the player has to tap again to buy.
    engine::Weak<RefillLivesModal> self(*this);
    auto shopData = std::make_shared<ui::ModalData>([self] {
      if (RefillLivesModal* modal = self.Get()) modal->OnCloseShopModal();
    });
    Run(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(data::Constant::MODAL_SHOP)},
                                                  std::move(shopData)));
    return;
  }
  // Set before the coins and lives move, since those changes can raise events. For ToOpenStatus,
  // which never sets _continued, this flag is what prevents a second charge.
  _paid = true;
  if (engine::Button* b = _refillLivesButton.Get()) b->interactable = false;
  local.RemoveResource(ResourceType::Coin, RefillCost, data::ResourceSpendSourceType::Revive, true, true);
  // Full lives close the modal through the lives event.
  local.AddResource(ResourceType::Lives, local.MaxLives(), data::ResourceEarnSourceType::Coin, true, true);
  LogRefillSpend();
  // The lives event may already have set _closing by now, so the continuation does not test that
  // flag.
  ContinueByBehaviorType();
}

void RefillLivesModal::OnClickRestoreOneLifeByWatchAdsButton() {
  if (_continued || _closing) return;
  engine::Button* ad = _restoreOneLifeByWatchAdsButton.Get();
  // A button that is off is still resting after the last video, so the request is dropped.
  if ((ad && !ad->interactable) || NothingToBuy()) return;
  auto& show = ui::UiServices::Current().showRewardVideo;
  if (!show) {
    ShowToast("Failed to load Reward Ad!");
    return;
  }
  engine::Weak<RefillLivesModal> self(*this);
  show(AdPlacement, [self] {
    // The video was watched: its life is the player's even if the modal has gone meanwhile.
    data::LocalDataManager::Instance().AddResource(ResourceType::Lives, AdLives, data::ResourceEarnSourceType::Ads,
                                                   true, true);
    if (RefillLivesModal* modal = self.Get()) modal->OnAdLifeEarned();
  });
}

void RefillLivesModal::OnAdLifeEarned() {
  // If the modal was closed while the video played, the life is kept but no level starts or
  // restarts.
  if (_continued || !IsOnStack()) return;
  // Tied to this opening's token, so Cleanup ends the rest and it cannot switch the button in a
  // later opening.
  engine::Spawn(RestButton(_restoreOneLifeByWatchAdsButton, AdButtonRest), _opening.Token());
  ContinueByBehaviorType();
}

void RefillLivesModal::ContinueByBehaviorType() {
  // Returns without setting _continued, so a modal opened only for its status can grant several ad
  // lives in one opening.
  if (_refillLivesBehaviorType == RefillLivesBehaviorType::ToOpenStatus) return;
  if (_continued) return;
  _continued = true;
  switch (_refillLivesBehaviorType) {
    case RefillLivesBehaviorType::ToPlayGame:
      ui::UiServices::Current().LoadLevelAndSwitchContext();
      break;
    case RefillLivesBehaviorType::ToReplayGame:
      // A retry in the middle of a level ends that attempt, so its end is logged before the
      // restart is raised.
      LogLevelEnd(data::LevelTrackRecord::LOSE_REASON::_replay);
      flow::RaiseGameAction(data::GameActionType::ReplayLevel);
      break;
    case RefillLivesBehaviorType::ToReplayGameAfterLost:
      // The loss was logged when the lose modal closed.
      flow::RaiseGameAction(data::GameActionType::ReplayLevel);
      break;
    case RefillLivesBehaviorType::ToOpenStatus:
      break;
  }
}

void RefillLivesModal::OnCloseShopModal() { RefreshRefillLooks(); }

void RefillLivesModal::OnClickCloseButton() {
  if (_closing || _continued) return;
  _closing = true;
  // Inside a started level the modal goes without animation, because the switch to the menu
  // follows at once.
  if (flow::GameDirector::Flags().IsGameplayStarted) {
    Close(false);
    ui::UiServices::Current().GoHomeAndSwitchContext();
    return;
  }
  Close(true);
}

void RefillLivesModal::OnLivesResourceUpdated() {
  // The texts are refreshed before the test for full lives, so the closing modal already shows the
  // new count.
  RefreshLives();
  RefreshRefillLooks();
  if (data::LocalDataManager::Instance().IsInFullLifeStatus()) {
    // A further event during the closing animation must not close the modal again.
    if (_closing) return;
    _closing = true;
    Close(true);
    return;
  }
  RestartCountdown();
}

}  // namespace levelui
