/*
 * Fills the cards of the packs on sale and buys what they show. The base card asks its subclass
 * for product, price type and contents and builds texts, booster rows and purchase from the
 * answers, so the subclasses are mainly catalogue lookups with a few extra steps. A press passes
 * the guard, is logged and goes to the store; the outcome comes back in a callback that holds the
 * card weakly. The pass entry stands apart: it prefers to open a modal and goes to the store
 * itself only without one. Both kinds need their set-up call before the button does anything.
 */
#include "monetisation/shop/PackElements.h"

#include <algorithm>

#include "core/localization/LocalizationUtils.h"
#include "core/time/TimeManager.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameDirector.h"
#include "liveops/BattlePassManager.h"
#include "monetisation/iap/IapControl.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace monetisation {
namespace {

using data::Constant;
using data::IapTrackRecord;
using data::ResourceData;
using data::ResourceType;

// The controller of this runtime, when the game has one (unit tests of the pages run without a store).
IapControl* Control() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  return engine::Runtime::Current().FindSystem<IapControl>();
}

std::string PriceOf(data::SellPackType type) {
  if (IapControl* control = Control()) return control->GetLocalizedPriceString(type);
  return IapControl::GetBasePriceString(type);
}

using util::live::SetText;

// Copies the catalogue's entries, so the caller owns what it gets.
std::vector<ResourceData> ToVector(Constant::Resources resources) { return {resources.begin(), resources.end()}; }

// The first entry of the type wins and a missing type counts as 0, so a pack without coins writes
// 0 into its coin text if it has one.
int32_t FirstAmount(const std::vector<ResourceData>& contents, ResourceType type) {
  auto found = std::find_if(contents.begin(), contents.end(),
                            [type](const ResourceData& entry) { return entry.resourceType == type; });
  return found == contents.end() ? 0 : found->amount;
}

void Toast(std::string text) { core::ToastManager::Instance().Show(std::move(text)); }

}  // namespace

// ---- Common -------------------------------------------------------------------------------------------------------

std::string PackElement::HoursText(int32_t minutes) { return std::to_string(minutes / 60) + "h"; }

std::string PackElement::HoursOrMinutesText(int32_t minutes) {
  // Whole division drops the rest: 59 gives "59m", 60 and 90 both give "1h".
  return minutes >= 60 ? HoursText(minutes) : std::to_string(minutes) + "m";
}

void PackElement::WriteCoins(engine::Text& text, int32_t coins) const { text.text = ui::GroupedNumber(coins); }

void PackElement::SetUp(bool isInShopMenu) {
  NoteSetUp();
  _isInShopMenu = isInShopMenu;
  std::vector<ResourceData> contents = Contents();
  if (engine::Text* coins = _coinResourceText.Get()) WriteCoins(*coins, FirstAmount(contents, ResourceType::Coin));
  if (_unlimitedPlayTimeResourceText)
    SetText(_unlimitedPlayTimeResourceText, UnlimitedTimeText(FirstAmount(contents, ResourceType::UnlimitedPlayTime)));
  // Counts booster entries only, not all entries: for coins, booster A, booster B the rows 0 and 1
  // get A and B. Rows beyond the pack's boosters are left untouched.
  size_t row = 0;
  for (const ResourceData& entry : contents) {
    if (!data::IsBoosterType(entry.resourceType)) continue;
    if (row < _boosterResourceElements.size()) {
      if (ResourceElement* element = _boosterResourceElements[row].Get())
        element->SetUp(entry.resourceType, entry.amount, DestroyToken());
    } else {
      engine::LogWarning("The {} pack shows fewer boosters than it holds", ProductId());
    }
    // Advances even when the row's element is absent, so a missing row leaves its booster out
    // instead of shifting the later ones.
    ++row;
  }
  // Dropping the old subscription first keeps a repeated set-up at one purchase per press, and
  // leaves none behind if the button is gone.
  _click.Reset();
  if (engine::Button* button = _buyButton.Get()) _click = button->onClick.Subscribe([this] { OnClickBuyButton(); });
  // A virtual call: a subclass that overrides it adds its own texts during the base set-up.
  UpdatePriceVisual();
}

void PackElement::UpdatePriceVisual() { SetText(_priceText, PriceOf(SellPack())); }

void PackElement::LogTrack(IapTrackRecord::ACTION_NAME action, std::string_view error) const {
  IapTrackRecord track{
      .action_name = action,
      .action_type = IapTrackRecord::ACTION_TYPE::_action,
      .product_id = std::string(ProductId()),
      .placement = _isInShopMenu ? IapTrackRecord::PLACEMENT::_shop_menu : IapTrackRecord::PLACEMENT::_shop_popup,
      .type_shop = IapTrackRecord::TYPE_SHOP::_shop,
  };
  // The error field stays unset unless there is a text, so click and success records carry none.
  if (!error.empty()) track.error_message = std::string(error);
  data::Tracker::LogEvent(track);
}

void PackElement::OnClickBuyButton() {
  // A card outside a list makes its own guard at the first press. Cards meant to share one must be
  // given it before that, or each would guard only itself.
  if (!_pressGuard) _pressGuard = std::make_shared<PackPressGuard>();
  float now = engine::Time().unscaledTime;
  // After a press at 20.0 a press at 20.3 is dropped, also on another card with the same guard,
  // and one at 20.5 is taken. Dropped presses return before the mark is set, so tapping on does
  // not lengthen the wait.
  if (_pressGuard->pressedAt >= 0 && now - _pressGuard->pressedAt < RepeatGuardSeconds) return;
  _pressGuard->pressedAt = now;
  std::string product(ProductId());
  LogTrack(IapTrackRecord::ACTION_NAME::_click_button_iap);
  IapControl* control = Control();
  // The click is already recorded here, so a press without a controller still counts as a press.
  if (!control) {
    engine::LogError("Purchasing is not initialized");
    return;
  }
  // The purchase can finish after the page has closed, so the callbacks must not hold the card by
  // plain pointer.
  engine::Weak<PackElement> self(*this);
  control->PurchaseButtonClick(
      product,
      [self] {
        if (PackElement* element = self.Get()) {
          element->LogTrack(IapTrackRecord::ACTION_NAME::_purchase_success);
          element->OnPurchaseSucceeded();
        }
      },
      [self](const std::string&, platform::PurchaseFailureReason reason) {
        if (PackElement* element = self.Get())
          element->LogTrack(IapTrackRecord::ACTION_NAME::_purchase_error, platform::NameOf(reason));
        // Outside the check on the card: the player is told of the failure even when the card is
        // gone, while the error record needs the card.
        Toast(core::LocalizationUtils::GetGeneralLocalized(core::LocalizeKeys::FAIL_TO_PURCHASE));
      });
}

// ---- Coins and bundles --------------------------------------------------------------------------------------------

std::string_view CoinPackElement::ProductId() const { return Constant::GetCoinPackId(_coinPackId); }
// All three lookups take the same id, which keeps the price shown, the contents listed and the
// product bought to one pack. The bundle's lookups below follow the same rule.
data::SellPackType CoinPackElement::SellPack() const { return Constant::GetCoinSellPackType(_coinPackId); }
std::vector<ResourceData> CoinPackElement::Contents() const { return Constant::GetCoinPackResourcesData(_coinPackId); }

std::string_view BundlePackElement::ProductId() const { return Constant::GetBundlePackId(_bundleId); }
data::SellPackType BundlePackElement::SellPack() const { return Constant::GetBundleSellPackType(_bundleId); }
std::vector<ResourceData> BundlePackElement::Contents() const {
  return ToVector(Constant::GetBundlePackResourcesData(_bundleId));
}

// ---- Boosters -----------------------------------------------------------------------------------------------------

void BoosterPackElement::SetUp(bool isInShopMenu, PackBought packBoughtAction) {
  // The one-argument overload arrives here with an empty callback, so setting the card up again
  // that way drops the holder's earlier one.
  PackBoughtAction = std::move(packBoughtAction);
  PackElement::SetUp(isInShopMenu);
}

std::string_view BoosterPackElement::ProductId() const {
  return Constant::GetSellPackId(SellPack()).value_or(std::string_view{});
}
std::vector<ResourceData> BoosterPackElement::Contents() const {
  return ToVector(Constant::BOOSTER_PACK_RESOURCES_DATA());
}

void BoosterPackElement::OnPurchaseSucceeded() {
  // Contents are read anew from the catalogue and handed over as the holder's own copy.
  if (PackBoughtAction) PackBoughtAction(Contents());
}

// ---- Ad removal ---------------------------------------------------------------------------------------------------

namespace {

// Shows or hides an ad-removal element with its holder; true while it is offered.
bool ShowWhileAdsRun(engine::GameObject& element, const engine::Weak<engine::GameObject>& holder) {
  bool offered = !data::LocalDataManager::Instance().HasBoughtRemoveAds();
  // Set in both directions, so a card hidden earlier comes back if it is offered again.
  element.SetActive(offered);
  if (engine::GameObject* h = holder.Get()) h->SetActive(offered);
  return offered;
}

}  // namespace

void RemoveAdsPackElement::SetUp(bool isInShopMenu) {
  if (ShowWhileAdsRun(gameObject(), _parentHolderObject)) {
    PackElement::SetUp(isInShopMenu);
  } else {
    // The base set-up counts itself; counting here as well keeps SetUpCount at one per call on
    // both branches.
    NoteSetUp();
  }
}
std::string_view RemoveAdsPackElement::ProductId() const {
  return Constant::GetSellPackId(SellPack()).value_or(std::string_view{});
}

void RemoveAdsBundlePackElement::SetUp(bool isInShopMenu) {
  if (ShowWhileAdsRun(gameObject(), _parentHolderObject)) {
    PackElement::SetUp(isInShopMenu);
  } else {
    NoteSetUp();
  }
}
std::string_view RemoveAdsBundlePackElement::ProductId() const {
  return Constant::GetSellPackId(SellPack()).value_or(std::string_view{});
}
std::vector<ResourceData> RemoveAdsBundlePackElement::Contents() const {
  return ToVector(Constant::REMOVE_ADS_BUNDLE_PACK_RESOURCES_DATA());
}

// ---- Pinata -------------------------------------------------------------------------------------------------------

std::string_view PinataPackElement::ProductId() const {
  // The tier is read from the player's data at each call and not kept in the card. Price type and
  // contents follow the same id, but the texts change only when they are written again.
  return Constant::GetPinataPackId(data::LocalDataManager::Instance().CurrentPinataId());
}
data::SellPackType PinataPackElement::SellPack() const {
  return Constant::GetPinataSellPack(data::LocalDataManager::Instance().CurrentPinataId());
}
std::vector<ResourceData> PinataPackElement::Contents() const {
  auto contents = Constant::GetProductResourcesData(ProductId());
  // A product the catalogue has no contents for gives an empty list, and the card then shows zero
  // amounts.
  return contents ? ToVector(*contents) : std::vector<ResourceData>{};
}

std::string_view PinataPackElement::PercentText(data::SellPackType tier) {
  return tier == data::SellPackType::Pinata_1 ? "80%" : "40%";
}

void PinataPackElement::SetUp(bool isInShopMenu) {
  // Runs first and already writes the percent label, through the UpdatePriceVisual override.
  PackElement::SetUp(isInShopMenu);
  UpdateAvailableVisual();
  CheckCoolDownProcess();
  _endTime = core::TimeManager::NextMonday();
}

void PinataPackElement::UpdatePriceVisual() {
  PackElement::UpdatePriceVisual();
  SetText(_percentValueText, std::string(PercentText(SellPack())));
}

void PinataPackElement::UpdateAvailableVisual() {
  int32_t max = data::FirebaseManager::Instance().PinataPackConfig().max_buy_count;
  // With a maximum of 3 and 1 bought the text is "2/3"; with 4 bought, possible once the
  // configured maximum is lowered, it stays at "0/3" instead of going negative.
  int32_t left = std::max(0, max - data::LocalDataManager::Instance().PinataBoughtCount());
  SetText(_availableText, std::to_string(left) + "/" + std::to_string(max));
}

void PinataPackElement::CheckCoolDownProcess() {
  // Ends the running countdown before a new one starts; otherwise each set-up would add another
  // loop writing to the same text.
  _timeRemainUpdateSource.reset();
  _timeRemainUpdateSource.emplace();
  Run(CountDown(engine::Weak<PinataPackElement>(*this), core::TimeManager::NextMonday(),
                _timeRemainUpdateSource->Token()));
}

engine::Task<> PinataPackElement::CountDown(engine::Weak<PinataPackElement> self, platform::DateTime end,
                                            engine::CancellationToken token) {
  while (!token.IsCancelled()) {
    // Resolved again each round, because the card may be destroyed during the delay.
    PinataPackElement* element = self.Get();
    if (!element) co_return;
    if (engine::Text* text = element->_timeRemainText.Get()) {
      element->_timeText.clear();
      core::AppendDayHourMinute(element->_timeText, end - core::TimeManager::Now());
      // Writes only a changed text, which spares the label an update on ticks that read the same.
      if (text->text != element->_timeText) text->text = element->_timeText;
    }
    // Scaled time stands still while the game's time is stopped. The remainder is worked out from
    // the clock each round rather than counted down, so the next tick is right again after a
    // pause.
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
}

// ---- The pass -----------------------------------------------------------------------------------------------------

namespace {

liveops::BattlePassManager* PassManager() { return liveops::PassManager(); }

data::BattlePassType RunningPassType() {
  return data::FirebaseManager::Instance().BattlePassConfig().Type(core::TimeManager::Now());
}

}  // namespace

bool BattlePassPackElement::IsOffered() const {
  liveops::BattlePassManager* pass = PassManager();
  // The null check must stay ahead of the level check, which goes through the pointer.
  if (!pass || data::LocalDataManager::Instance().HasDeluxe() || pass->IsLevelLocked()) return false;
  return RunningPassType() == _battlePassType;
}

void BattlePassPackElement::Setup() {
  _click.Reset();
  if (engine::Button* button = _buyButton.Get())
    _click = button->onClick.Subscribe([this] { ShowBuyBattlePassPanel(); });
  // The button is bound whether or not the entry is offered; only visibility and price depend on
  // it, so a later Setup can show the entry again.
  bool offered = IsOffered();
  gameObject().SetActive(offered);
  // The price belongs to the same fixed pass the direct purchase below buys, whatever
  // _battlePassType is.
  if (offered) SetText(_priceText, PriceOf(data::SellPackType::Wooden_Pass));
}

void BattlePassPackElement::ShowBuyBattlePassPanel() {
  // Asked again at the press, since the deluxe pass may have been gained elsewhere after the last
  // Setup.
  if (data::LocalDataManager::Instance().HasDeluxe()) return;
  std::string_view modal = Constant::GetBattlePassDeluxeModal(int32_t(RunningPassType()));
  // Both the modal's template and a navigator are needed; if either is missing, control falls
  // through to the direct purchase.
  if (engine::Runtime::Current().world().HasTemplate(modal) && ui::ScreenNavigator::Exists()) {
    // The deluxe popup sells it; bought from here, closing its thanks also revives a lost level.
    if (liveops::BattlePassManager* pass = PassManager()) pass->SetBuyBPFromLosePanel(true);
    ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
    navigator.Run(navigator.LoadModal({.key = std::string(modal)}));
    return;
  }
  // No deluxe-pass modal to buy it in: the entry buys the pass through the store itself.
  IapTrackRecord track{
      .action_name = IapTrackRecord::ACTION_NAME::_click_button_iap,
      .action_type = IapTrackRecord::ACTION_TYPE::_action,
      .product_id = std::string(Constant::PACK_WOODEN_PASS),
      .placement = _isInShopMenu ? IapTrackRecord::PLACEMENT::_shop_menu : IapTrackRecord::PLACEMENT::_shop_popup,
      .type_shop = IapTrackRecord::TYPE_SHOP::_shop,
  };
  data::Tracker::LogEvent(track);
  IapControl* control = Control();
  if (!control) return;
  engine::Weak<BattlePassPackElement> self(*this);
  control->PurchaseButtonClick(
      Constant::PACK_WOODEN_PASS,
      [self, track]() mutable {
        // Each callback changes its own copy of the click record, so product and placement match
        // from press to outcome. Unlike the cards above, the record does not depend on the entry
        // still existing.
        track.action_name = IapTrackRecord::ACTION_NAME::_purchase_success;
        data::Tracker::LogEvent(track);
        // Setting up again re-evaluates the offer, which hides the entry once the deluxe pass is
        // owned.
        if (BattlePassPackElement* element = self.Get()) element->Setup();
      },
      [track](const std::string&, platform::PurchaseFailureReason reason) mutable {
        track.action_name = IapTrackRecord::ACTION_NAME::_purchase_error;
        track.error_message = std::string(platform::NameOf(reason));
        data::Tracker::LogEvent(track);
        Toast(core::LocalizationUtils::GetGeneralLocalized(core::LocalizeKeys::FAIL_TO_PURCHASE));
      });
}

}  // namespace monetisation
