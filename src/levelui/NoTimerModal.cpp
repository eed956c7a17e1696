/*
 * Sells switching the clock off for the present level. The first opening is free and marks the
 * feature as shown; later ones take the configured price. Initialize sets that price before
 * OnUpdateResources draws the balance and picks the enabled or disabled button, and the same
 * refresh runs when the shop closes. Buying removes the coins, raises the event for the rest of
 * the game and logs the use. Every cleanup raises ContinueLevel, bought or not.
 */
#include "levelui/NoTimerModal.h"

#include <string>

#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/LevelUiState.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::GameActionType;

namespace {

void RaiseNoTimerAction(GameActionType action) {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->GameActionProceeded.Raise(action);
}
using util::live::SetActive;
using util::live::SetText;

void LogNoTimerUse() {
  using Track = data::BoosterTrackRecord;
  // One use is logged as two records, an in and an out, alike but for the action name: the booster
  // is gained and spent in the same moment.
  for (Track::ACTION_NAME name : {Track::ACTION_NAME::_in, Track::ACTION_NAME::_out}) {
    Track record;
    record.placement = Track::PLACEMENT::_gameplay;
    record.action_type = Track::ACTION_TYPE::_action;
    record.value = 1;
    record.action_name = name;
    record.booster_name = Track::BOOSTER_NAME::_no_timer;
    if (flow::GameDirector::Exists()) {
      record.duration = flow::GameDirector::Instance().GetLevelPlayDuration();
      record.progress = flow::GameDirector::Instance().GetLevelBlocksClearedProgress();
    }
    data::Tracker::LogEvent(record);
  }
}

}  // namespace

engine::Task<> NoTimerModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  _bought = false;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  Weak<NoTimerModal> self(*this);
  // The feature's shown mark doubles as the sign that the free use has been offered.
  if (local.CheckHasShowNewFeatureUnlockedModal(data::GameplayFeatureType::NoTimer)) {
    _requiredToUseCoins = data::FirebaseManager::Instance().NoTimerConfig().Prices();
    SetActive(_buyCoinObject, true);
    // Has to follow the price, which decides the label and which of the two buttons is visible.
    OnUpdateResources();
    if (engine::Button* b = _buyCoinButton.Get())
      _clicks += b->onClick.Subscribe([self] {
        if (NoTimerModal* modal = self.Get()) modal->RequestShopModal();
      });
  } else {
    _requiredToUseCoins = 0;
    SetActive(_buyCoinObject, false);
    // Marked on opening, not on buying: a player who closes the free offer is asked for the price
    // next time.
    local.SetShowedNewFeatureUnlockedModalBitmask(data::GameplayFeatureType::NoTimer);
    OnUpdateResources();
  }
  if (engine::Button* b = _buyButton.Get())
    _clicks += b->onClick.Subscribe([self] {
      if (NoTimerModal* modal = self.Get()) modal->OnBuyButtonClick();
    });
  if (engine::Button* b = _closeButton.Get())
    _clicks += b->onClick.Subscribe([self] {
      if (NoTimerModal* modal = self.Get()) modal->Close();
    });
  co_await AwaitableModal::Initialize(std::move(data));
}

engine::Task<> NoTimerModal::Cleanup() {
  _clicks.Clear();
  co_await AwaitableModal::Cleanup();
  // Raised after the base cleanup has finished, so the level resumes only once the modal is done.
  RaiseNoTimerAction(GameActionType::ContinueLevel);
}

void NoTimerModal::OnUpdateResources() {
  int64_t coins = data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin);
  SetText(_currentCoinsText, ui::GroupedNumber(coins));
  // An exact balance is enough: 900 coins buy at a price of 900, while 899 show the disabled
  // button.
  bool enough = coins >= _requiredToUseCoins;
  SetActive(_useByCoinButtonObject, enough);
  SetActive(_useByCoinButtonDisabledObject, !enough);
  // A price of zero or less reads "FREE".
  std::string price = _requiredToUseCoins <= 0 ? "FREE" : ui::GroupedNumber(_requiredToUseCoins);
  SetText(_requiredToUseCoinsText, price);
  SetText(_requiredToUseCoinsDisabledText, price);
}

void NoTimerModal::OnBuyButtonClick() {
  // Later presses in the same opening do nothing, so the coins can't be taken twice.
  if (_bought) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The balance is read again here, since it may have changed after the labels were drawn. A price
  // of zero passes with an empty purse.
  if (local.GetResource(data::ResourceType::Coin) < _requiredToUseCoins) {
    RequestShopModal();
    return;
  }
  _bought = true;
  // The clock may have gone off meanwhile (an earlier opening, a purchase): nothing more to sell.
  if (!State().isNoTimerLevel) {
    // The free use removes no coins but is still announced and logged below.
    if (_requiredToUseCoins > 0)
      local.RemoveResource(data::ResourceType::Coin, _requiredToUseCoins, data::ResourceSpendSourceType::BuyBooster,
                           true, true);
    RaiseNoTimerAction(GameActionType::OnNoTimerLevelBought);
    LogNoTimerUse();
  }
  // Also reached when the clock was already off; the modal then closes with no charge and no
  // record.
  Close();
}

void NoTimerModal::RequestShopModal() {
  // Where the world has no shop template, a toast stands in and this modal stays open.
  if (!engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_SHOP)) {
    ShowToast("Not enough coins");
    return;
  }
  Weak<NoTimerModal> self(*this);
  // Runs when the shop closes, so coins bought there show up and can enable the buy button. The
  // weak handle covers this modal having gone first.
  auto data = std::make_shared<ui::ModalData>([self] {
    if (NoTimerModal* modal = self.Get()) modal->OnUpdateResources();
  });
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(data::Constant::MODAL_SHOP)}, std::move(data)));
}

}  // namespace levelui
