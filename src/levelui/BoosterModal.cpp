/*
 * Sells a bundle of boosters for coins or for a watched ad. Initialize loads the goods, fills the
 * labels and binds the buttons; both ways of paying end in Sell, which grants the goods, charges
 * any coins, calls OnSold and closes the modal. The _sold flag and the stack check keep late taps
 * and callbacks from selling again, and _opening tells one showing of the modal from the next. The
 * in-level shop adds pausing the level while it is open and triggering the booster as soon as it
 * is sold.
 */
#include "levelui/BoosterModal.h"

#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/BoosterButton.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace levelui {

using data::ResourceType;

namespace {

using util::live::SetActive;
using util::live::SetText;
bool HasTemplate(std::string_view key) { return engine::Runtime::Current().world().HasTemplate(key); }

}  // namespace

// Goods for the in-level shop, taken from the player's segment row. adCount is not set here and
// keeps its default.
BoosterGoods InLevelBoosterGoods(data::BoosterType type) {
  const auto& row = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData();
  BoosterGoods goods{.resource = data::ConvertToResourceType(type), .placement = std::string(BoosterName(type))};
  int cost = 0;
  switch (type) {
    case data::BoosterType::Freezer:
      cost = row.booster_freeze_cost, goods.count = row.booster_freeze_count;
      break;
    case data::BoosterType::Hammer:
      cost = row.booster_hammer_cost, goods.count = row.booster_hammer_count;
      break;
    case data::BoosterType::Bomb:
      cost = row.booster_bomb_cost, goods.count = row.booster_bomb_count;
      break;
  }
  // A row without a bundle still sells one; a price never comes out negative.
  goods.count = std::max(1, goods.count);
  // The configured cost is for one unit: a cost of 500 with a count of 3 gives 1500. A count of 0
  // has already become 1, giving 500, and a negative cost gives 0.
  goods.price = std::max(0, cost) * goods.count;
  return goods;
}

// These prices are for the whole bundle and are not multiplied by the count: 1350 buys three Timer
// boosters, not one.
BoosterGoods PreLevelBoosterGoods(data::PreBoosterType type) {
  BoosterGoods goods{.resource = data::ConvertToResourceType(type), .placement = {}};
  switch (type) {
    case data::PreBoosterType::Timer:
      goods.price = 1350, goods.count = 3, goods.placement = "Timer";
      break;
    case data::PreBoosterType::Rocket:
      goods.price = 1400, goods.count = 2, goods.placement = "Rocket";
      break;
  }
  // An ad gives as many as the coins would buy.
  goods.adCount = goods.count;
  return goods;
}

// ---- Both shops -------------------------------------------------------------------------------------------------

engine::Task<> BoosterSaleModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Read anew at each opening, and before OnUpdateResources, which compares the coins with this
  // price.
  _goods = Goods();
  _sold = false;
  // Makes an ad callback from an earlier opening out of date.
  ++_opening;
  SetText(_boosterCountText, "x" + std::to_string(_goods.count));
  std::string price = ui::GroupedNumber(_goods.price);
  SetText(_requiredToUseBoosterCoinsText, price);
  SetText(_requiredToUseBoosterCoinsDisabledText, price);
  // The modal can be initialized again, and handlers left from last time would make one tap act
  // twice.
  _clicks.Clear();
  if (engine::Button* b = _buyCoinButton.Get()) {
    // Without a shop template there is nothing to open, so the button is hidden.
    b->gameObject().SetActive(HasTemplate(data::Constant::MODAL_SHOP));
    _clicks += b->onClick.Subscribe([this] { OnClickBuyCoinButton(); });
  }
  if (engine::Button* b = _useBoosterByCoinButton.Get())
    _clicks += b->onClick.Subscribe([this] { OnClickUseBoosterByCoinButton(); });
  if (engine::Button* b = _useBoosterByWatchAdsButton.Get())
    _clicks += b->onClick.Subscribe([this] { OnClickUseBoosterByWatchAdsButton(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickCloseButton(); });
  SetActive(_coinResourceObject, false);
  if (monetisation::FreeCoinWatchAdsElement* freeCoins = _freeCoinWatchAdsElement.Get()) {
    Weak<BoosterSaleModal> held(*this);
    freeCoins->SetUp(false, [held] {
      if (BoosterSaleModal* modal = held.Get()) modal->OnUpdateResources();
    });
  }
  OnUpdateResources();
  Weak<BoosterSaleModal> self(*this);
  // The coin counter appears after a delay counted in unscaled time, so a stopped game clock does
  // not hold it back. The destroy token drops the call if the modal is destroyed first.
  engine::Invoke(
      _showCoinResourceObjectDelay,
      [self] {
        if (BoosterSaleModal* modal = self.Get()) modal->ShowCoinResourceObject();
      },
      DestroyToken(), engine::TimeKind::Unscaled);
  // A tap on the dimmed backdrop closes the modal too; the coin counter goes with it.
  closeOnBackdropTap = true;
  SetUpCallbackOnModalClosed([self] {
    if (BoosterSaleModal* modal = self.Get()) SetActive(modal->_coinResourceObject, false);
  });
}

engine::Task<> BoosterSaleModal::Cleanup() {
  _clicks.Clear();
  // Raised here as well, so an ad that ends after the modal is taken down finds a different number
  // even if the modal is not opened again.
  ++_opening;
  co_await Modal::Cleanup();
}

void BoosterSaleModal::SetUpScenario() {
  engine::Button* ad = _useBoosterByWatchAdsButton.Get();
  if (!ad) return;
  int level = data::LocalDataManager::Instance().RealCurrentLevel();
  int from = data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().EnabledRewardBoosterLevel();
  // The starting level itself counts: with a start of 5 the ad button is hidden at level 4 and
  // shown at level 5.
  ad->gameObject().SetActive(level >= from);
}

// Also the callback for the free-coin element, the coin shop and the booster pack, so it must be
// able to run at any time while the modal lives.
void BoosterSaleModal::OnUpdateResources() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  SetText(_currentCoinsText, ui::GroupedNumber(local.GetResource(ResourceType::Coin)));
  bool enough = local.IsEnoughResource(ResourceType::Coin, _goods.price);
  SetActive(_useBoosterByCoinButtonObject, enough);
  SetActive(_useBoosterByCoinButtonDisabledObject, !enough);
  SetUpScenario();
}

void BoosterSaleModal::ShowCoinResourceObject() {
  // The delay may end after a sale or after the modal has left the stack, when the counter must
  // stay hidden.
  if (_sold || !IsOnStack()) return;
  SetActive(_coinResourceObject, true);
}

// Does not check the balance; the caller must have done so. A price of 0, as for an ad, skips the
// charge.
void BoosterSaleModal::Sell(int count, data::ResourceEarnSourceType source, int price, bool animate) {
  // Set before anything else, so that a tap or callback arriving during the steps below is turned
  // away.
  _sold = true;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.AddResource(_goods.resource, count, source, true, true);
  if (price > 0) local.RemoveResource(ResourceType::Coin, price, data::ResourceSpendSourceType::BuyBooster, true, true);
  ui::UiServices::Current().PlaySound("sfx_collect_booster");
  // Runs after the grant, so a handler that uses the booster finds it owned.
  OnSold();
  Close(animate);
}

void BoosterSaleModal::OnClickUseBoosterByCoinButton() {
  if (_sold || !IsOnStack()) return;
  // Checked again at the tap, as the button's look dates from the last refresh. Too few coins lead
  // to the coin shop instead.
  if (!data::LocalDataManager::Instance().IsEnoughResource(ResourceType::Coin, _goods.price)) {
    OnClickBuyCoinButton();
    return;
  }
  Sell(_goods.count, data::ResourceEarnSourceType::Coin, _goods.price, true);
}

void BoosterSaleModal::OnClickUseBoosterByWatchAdsButton() {
  if (_sold || !IsOnStack()) return;
  auto& show = ui::UiServices::Current().showRewardVideo;
  if (!show) {
    ShowToast("Failed to load Reward Ad!");
    return;
  }
  Weak<BoosterSaleModal> self(*this);
  // A copy of the current number: if the ad starts in opening 3 and the modal is cleaned up and
  // opened again, the number is 5 by the time the ad ends, and the callback gives nothing.
  int opening = _opening;
  show(_goods.placement, [self, opening] {
    BoosterSaleModal* modal = self.Get();
    if (!modal || modal->_opening != opening || modal->_sold || !modal->IsOnStack()) return;
    modal->Sell(modal->_goods.adCount, data::ResourceEarnSourceType::Coin, 0, false);
  });
}

void BoosterSaleModal::OnClickBuyCoinButton() {
  if (!HasTemplate(data::Constant::MODAL_SHOP)) {
    ShowToast("Not enough coins");
    return;
  }
  Weak<BoosterSaleModal> self(*this);
  // Coins bought in the shop change the price button here, so the shop is handed a callback that
  // reads the balance again.
  auto data = std::make_shared<ui::ModalData>([self] {
    if (BoosterSaleModal* modal = self.Get()) modal->OnUpdateResources();
  });
  Run(ui::ScreenNavigator::Instance().LoadModal({.key = std::string(data::Constant::MODAL_SHOP)}, std::move(data)));
}

void BoosterSaleModal::OnClickCloseButton() {
  // Hidden at once rather than when the closed callback runs, so the counter does not linger
  // during the closing animation.
  SetActive(_coinResourceObject, false);
  Close(true);
}

// ---- The in-level shop ------------------------------------------------------------------------------------------

engine::Task<> BoosterModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await BoosterSaleModal::Initialize(std::move(data));
  if (monetisation::BoosterPackElement* pack = _boosterPackElement.Get()) {
    Weak<BoosterModal> self(*this);
    // The purchase has granted the boosters already; the shop only says so and shows the new counts.
    pack->SetUp(false, [self](const std::vector<data::ResourceData>&) {
      if (BoosterModal* modal = self.Get()) {
        modal->ShowToast("Purchase Success!");
        modal->OnUpdateResources();
      }
    });
  }
  // Paired with ContinueLevel in Cleanup; a path that skipped Cleanup would leave the level
  // paused.
  flow::RaiseGameAction(data::GameActionType::PauseLevel);
}

engine::Task<> BoosterModal::Cleanup() {
  co_await BoosterSaleModal::Cleanup();
  flow::RaiseGameAction(data::GameActionType::ContinueLevel);
}

// Raises the same event as a tap on the HUD button, so the player does not have to tap again after
// buying.
void BoosterModal::OnSold() {
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->BoosterTriggered.Raise(_boosterType, false);
}

}  // namespace levelui
