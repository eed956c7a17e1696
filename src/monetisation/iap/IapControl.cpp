/*
 * Starts the store with a price list, sends it one purchase at a time and turns each purchase it
 * reports into goods. A report reaches OnPurchased, which either grants it through Process or
 * queues it in `_waiting`; OnPhase pumps the store and drains that queue. Process records the
 * goods together with the transaction id, and FinishOnceSaved closes the transaction with the
 * store after both are on disk. Between those steps `_unsaved` holds the granted transaction and
 * blocks other grants.
 */
#include "monetisation/iap/IapControl.h"

#include <fmt/format.h>

#include <array>

#include "core/CoreState.h"
#include "core/GameInitializer.h"
#include "core/Messenger.h"
#include "core/ui/Toast.h"
#include "data/analytics/AttributionEvents.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/core/Log.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "liveops/BattlePassManager.h"
#include "monetisation/iap/SandboxStoreDialog.h"
#include "monetisation/shop/PackElements.h"
#include "platform/Device.h"
#include "platform/local/LocalStore.h"
#include "ui/navigation/ScreenNavigator.h"

namespace monetisation {
namespace {

using data::SellPackType;
using engine::LogError;
using engine::LogInfo;
using engine::LogWarning;
using platform::PurchaseFailureReason;

// Used by the lookup by type when the table has no row for it; the lookup by product id answers 0
// instead.
constexpr float DefaultBasePrice = 0.99f;

struct PackPrice {
  SellPackType type;
  float price;
};
// One base price per pack type, in US dollars: shown until the store gives its own, and recorded as the value.
constexpr std::array<PackPrice, 24> packPrices{{
    {SellPackType::RemoveAdsPack, 2.99f}, {SellPackType::RemoveAdsBundle, 5.99f}, {SellPackType::CoinPack_1, 0.99f},
    {SellPackType::CoinPack_2, 4.99f},    {SellPackType::CoinPack_3, 9.99f},      {SellPackType::CoinPack_4, 19.99f},
    {SellPackType::CoinPack_5, 39.99f},   {SellPackType::CoinPack_6, 79.99f},     {SellPackType::CoinBundle_1, 4.99f},
    {SellPackType::CoinBundle_2, 9.99f},  {SellPackType::CoinBundle_3, 14.99f},   {SellPackType::LoseOffer_1, 1.99f},
    {SellPackType::Wooden_Pass, 4.99f},   {SellPackType::StarterPack, 1.99f},     {SellPackType::LimitedPack, 2.99f},
    {SellPackType::NoTimer, 1.99f},       {SellPackType::PiggyBank, 2.99f},       {SellPackType::BoosterPack, 1.99f},
    {SellPackType::Pinata_0, 0.99f},      {SellPackType::Pinata_1, 1.99f},        {SellPackType::Pinata_2, 4.99f},
    {SellPackType::Pinata_3, 9.99f},      {SellPackType::Halloween, 4.99f},       {SellPackType::ThanksGiving, 7.99f},
}};

constexpr int64_t NoTimerPackSeconds = 172800;  // 48 hours of levels without a timer

// Said when a paid purchase is kept for later instead of granted now.
constexpr std::string_view KeptForLaterText = "Your purchase is safe and will arrive as soon as it can be used.";

void Toast(std::string text) { core::ToastManager::Instance().Show(std::move(text)); }

// Does nothing while no navigator exists, so purchases can be reported before the screens are up.
void SetWait(bool on) {
  if (!ui::ScreenNavigator::Exists()) return;
  if (on) {
    ui::ScreenNavigator::Instance().StartWait();
  } else {
    ui::ScreenNavigator::Instance().StopWait();
  }
}

bool IsRemoveAdsProduct(std::string_view id) {
  return id == data::Constant::PACK_REMOVE_ADS || id == data::Constant::PACK_REMOVE_ADS_BUNDLE ||
         id == data::Constant::PACK_REMOVE_ADS_2 || id == data::Constant::PACK_REMOVE_ADS_BUNDLE_2;
}

// Every record written by the last save step: a grant may touch any of them.
bool AllOnDisk(const data::PlayerDataService& records) {
  for (std::string_view name :
       {data::PlayerAuthenticationData::FileName, data::PlayerBasicInfoData::FileName,
        data::PlayerConsumeInfoData::FileName, data::PlayerMonetData::FileName, data::PlayerSeasonalSaleData::FileName,
        data::PlayerSettingData::FileName, data::PlayerBattlePassData::FileName,
        data::PlayerMirrowRaceInfoData::FileName, data::PlayerBalloonStreakInfoData::FileName})
    if (records.SaveState(name).IsNeedSave()) return false;
  return true;
}

}  // namespace

// `_store` refers to the object `_owned` holds, so `_owned` must be declared before it in the
// class: members are initialised in declaration order.
IapControl::IapControl(std::unique_ptr<platform::Store> store, platform::local::LocalStore* sandbox)
    : _owned(std::move(store)), _store(*_owned), _sandbox(sandbox) {}

// The dialog lives in the world rather than in this object, so it has to be removed here if it is
// still open.
IapControl::~IapControl() {
  if (engine::GameObject* dialog = _dialog.Get()) engine::Destroy(*dialog);
}

// May be called again, as RestorePurchases does while the store is not ready; the price list is
// rebuilt from scratch each time. It does nothing while a purchase is running.
void IapControl::Initialize() {
  // A new start drops what the store was asked; the running purchase would then never be answered.
  if (_inProgress) {
    LogInfo("Please wait, purchase in progress");
    return;
  }
  _started = true;
  _productPrices.clear();
  std::vector<platform::StoreProductDefinition> products;
  for (const auto& [type, price] : packPrices) {
    // A pack type without a product id is left out of both lists, so the store is not asked for it
    // and GetBasePrice by id does not find it.
    auto id = data::Constant::GetSellPackIdByUserType(type, false);
    if (!id) continue;
    _productPrices.emplace_back(std::string(*id), price);
    products.push_back({.id = std::string(*id), .basePrice = price});
  }
  platform::StoreListener listener;
  listener.ready = [] {
    LogInfo("The store is ready");
    core::Messenger::Publish(core::StoreInitializedMessage{});
    core::Messenger::Publish(IAPInitializedMessage{});
  };
  listener.startFailed = [](platform::StoreStartFailureReason reason) {
    LogWarning("Billing failed to initialize!");
    switch (reason) {
      case platform::StoreStartFailureReason::PurchasingUnavailable:
        LogWarning("Billing disabled!");
        break;
      case platform::StoreStartFailureReason::NoProductsAvailable:
        LogWarning("No products available for purchase!");
        break;
      case platform::StoreStartFailureReason::AppNotKnown:
        LogError("Is your App correctly uploaded on the relevant publisher console?");
        break;
    }
  };
  listener.purchased = [this](const platform::StorePurchase& purchase) { OnPurchased(purchase); };
  listener.purchaseFailed = [this](const std::string& id, PurchaseFailureReason reason) {
    OnPurchaseFailed(id, reason);
  };
  _store.Start(std::move(products), std::move(listener));
}

void IapControl::OnPhase(engine::FramePhase phase) {
  // The work is done in one phase only, so the store is pumped once per frame even though other
  // phases are reported here too.
  if (phase != engine::FramePhase::EarlyUpdate) return;
  if (!_started) Initialize();
  _store.Pump();
  // Tries again to finish a grant whose records were not yet written. This comes before the queue
  // is looked at, since a finish here lets the next waiting purchase through in the same frame.
  if (!_unsaved.empty()) FinishOnceSaved();
  // Purchases reported while the game was still setting up, or while a granted one waited for its save, are
  // granted in the order reported.
  if (!_waiting.empty() && CanGrant()) {
    // The queue is moved out first, because each grant can close the gate again by setting
    // `_unsaved`. With A, B and C waiting and A granted but not yet on disk, the loop stops at i =
    // 1 and puts B and C back.
    std::vector<platform::StorePurchase> waiting = std::exchange(_waiting, {});
    for (size_t i = 0; i < waiting.size(); ++i) {
      if (CanGrant()) {
        Process(waiting[i]);
      } else {
        _waiting.insert(_waiting.end(), waiting.begin() + std::ptrdiff_t(i), waiting.end());
        break;
      }
    }
  }
  // Testing `_dialog` keeps a second dialog from being opened on each frame while the first is
  // still waiting for an answer.
  if (_sandbox && _sandbox->Asking() && !_dialog) ShowSandboxDialog();
}

// A click that is turned away by one of the three checks calls neither callback; it is only
// logged. Once the purchase is sent, the callbacks are held until TakeRunning hands them out.
void IapControl::PurchaseButtonClick(std::string_view productId, Succeeded succeeded, Failed failed) {
  if (_inProgress) {
    LogInfo("Please wait, purchase in progress");
    return;
  }
  if (!_store.IsReady()) {
    LogError("Purchasing is not initialized");
    return;
  }
  if (!_store.FindProduct(productId)) {
    LogError("No product has id {}", productId);
    return;
  }
  // The running purchase is noted before the store is asked, because the store's answer is matched
  // against `_runningProduct`.
  _inProgress = true;
  _runningProduct = std::string(productId);
  _succeeded = std::move(succeeded);
  _failed = std::move(failed);
  _store.Purchase(productId);
  SetWait(true);
}

// Ends the running purchase if it is the one for `productId` and hands its callbacks to the
// caller. They are moved out and the state is cleared first, so a callback may start the next
// purchase. For another product, such as one left over from an earlier run, it returns false and
// leaves the running purchase alone.
bool IapControl::TakeRunning(std::string_view productId, Succeeded& succeeded, Failed& failed) {
  if (!_inProgress || _runningProduct != productId) return false;
  _inProgress = false;
  _runningProduct.clear();
  succeeded = std::exchange(_succeeded, nullptr);
  failed = std::exchange(_failed, nullptr);
  SetWait(false);
  return true;
}

bool IapControl::CanGrant() const {
  // The record keeps one granted, unfinished transaction at a time: the next grant waits for its finish.
  return _unsaved.empty() && core::GameInitializer::IsSettingThingsUp() &&
         data::DataManager::Current().HasPlayerService();
}

void IapControl::OnPurchased(const platform::StorePurchase& purchase) {
  // The transaction that is already granted but unfinished is let through, since Process will not
  // grant it twice and tries the save again. With `_unsaved` at "T1", a repeat of "T1" goes on to
  // Process while "T2" is queued.
  if (!CanGrant() && purchase.transactionId != _unsaved) {
    _waiting.push_back(purchase);
    // Only a failing disk holds a grant back once the game is up: the player is not kept behind the wait screen
    // for it, and the goods come when the records can be written, or at the next start.
    Succeeded succeeded;
    Failed failed;
    // When the game is merely not set up yet, `_unsaved` is empty and the purchase stays the
    // running one: the wait screen remains and Process calls its callback later. When a save is
    // pending, the purchase stops being the running one here, so its later grant has no callback
    // to call.
    if (!_unsaved.empty() && TakeRunning(purchase.product.id, succeeded, failed)) Toast(std::string(KeptForLaterText));
    return;
  }
  Process(purchase);
}

void IapControl::Process(const platform::StorePurchase& purchase) {
  const std::string& id = purchase.product.id;
  data::PlayerDataService& records = data::DataManager::Current().PlayerService();
  data::PlayerBasicInfoData& basic = *records.Player().BasicInfo();
  Succeeded succeeded;
  Failed failed;
  // Taken before the grant is tried, so the wait screen ends even if the grant is refused. It is
  // false for a purchase the player did not just start; that one is still granted, but without a
  // callback.
  bool running = TakeRunning(id, succeeded, failed);
  // A matching id means the goods were granted and saved earlier but the transaction was not
  // finished. Tracking, goods and purchase totals are then skipped, and only the save and finish
  // below are done.
  if (basic.GrantedTransactionId != purchase.transactionId) {
    if (!CollectIapResource(id)) {
      // Left unfinished: the store reports it again at a later start, when it may be granted. The caller hears
      // neither outcome: it is not lost, and it has not arrived.
      LogWarning("The purchase of {} cannot be granted yet; it stays with the store", id);
      Toast(std::string(KeptForLaterText));
      return;
    }
    data::AttributionEventTracking::TrackPurchase({.productId = id,
                                                   .localizedPrice = purchase.product.price,
                                                   .isoCurrencyCode = purchase.product.currency,
                                                   .transactionId = purchase.transactionId,
                                                   .receipt = purchase.receipt});
    data::LocalDataManager& local = data::LocalDataManager::Instance();
    local.SetUpLatestIAPPurchasedDate();
    // The value recorded is the base price in dollars, while the tracking above carries the
    // store's own price and currency.
    local.OnIAPProduct(id, GetBasePrice(id));
    // Set before the save, so that the id is stored along with the goods. If the game stops before
    // the transaction is finished, this id is what prevents a second grant at the next start.
    basic.GrantedTransactionId = purchase.transactionId;
    records.Save();
  }
  // Set before FinishOnceSaved, which passes this id to the store. If the records are not on disk
  // yet it stays set, and OnPhase keeps trying.
  _unsaved = purchase.transactionId;
  records.SaveToDevice();
  FinishOnceSaved();
  // Runs last and does not wait for the disk: the goods are in the records by now, even if the
  // transaction is still unfinished.
  if (running && succeeded) succeeded();
}

void IapControl::FinishOnceSaved() {
  data::PlayerDataService& records = data::DataManager::Current().PlayerService();
  // Finished only once the grant and its transaction id are on disk. Until then the store keeps the purchase
  // and reports it again at the next start, to be finished then without a second grant.
  if (!AllOnDisk(records)) return;
  // The store is told first and the id cleared after. In the reverse order, a stop in between
  // would leave the store reporting a purchase the record no longer knows, and it would be granted
  // twice.
  _store.FinishTransaction(_unsaved);
  _unsaved.clear();
  records.Player().BasicInfo()->GrantedTransactionId.clear();
  records.Save();
  // At once, so that the record names no transaction the store has already let go.
  records.SaveToDevice();
}

void IapControl::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) {
  LogInfo("The purchase of {} failed: {}", productId, platform::NameOf(reason));
  Succeeded succeeded;
  Failed failed;
  // TakeRunning is called first because it also ends the wait screen, even when no failure
  // callback was given. A failure for a product that is not running is only logged.
  if (TakeRunning(productId, succeeded, failed) && failed) failed(productId, reason);
}

// Gives the goods of one product. False means it cannot be granted now and nothing was changed, so
// the purchase can be tried again as a whole; true lets Process record the transaction and finish
// it.
bool IapControl::CollectIapResource(std::string_view productId) {
  using data::Constant;
  // Returns true although there is nothing to give, so the purchase is finished rather than
  // reported again at later starts.
  if (productId.empty()) {
    Toast(fmt::format("The Purchase is invalid {}!", productId));
    return true;
  }
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (productId == Constant::PACK_WOODEN_PASS) {
    // The cast gives null both when there is no manager and when it is of another type; either way
    // the pass stays with the store until it can be granted.
    auto* pass = dynamic_cast<liveops::BattlePassManager*>(flow::GameDirector::GetBattlePassManager());
    if (!pass || pass->IsLevelLocked()) return false;
    pass->BuyDeluxe();
    return true;
  }
  // Contents are added first, and the branches below add what a product does beyond them. A
  // product with contents but no branch of its own is complete after this step.
  if (auto contents = Constant::GetProductResourcesData(productId); contents && !contents->empty())
    local.AddResources({contents->begin(), contents->end()}, data::ResourceEarnSourceType::IAP, true, true, productId);
  if (IsRemoveAdsProduct(productId)) {
    local.SetUpHasBoughtRemoveAds();
  } else if (productId == Constant::PACK_STARTER) {
    local.SetUpHasBoughtStarterPack();
    flow::RaiseGameAction(data::GameActionType::OnBoughtStarterPack);
  } else if (productId == Constant::PACK_LIMITED) {
    local.OnLimitedPackBought();
    flow::RaiseGameAction(data::GameActionType::OnBoughtLimitedPack);
  } else if (productId == Constant::PACK_PINATA_1 || productId == Constant::PACK_PINATA_2 ||
             productId == Constant::PACK_PINATA_3) {
    local.OnPinataPackBought();
    flow::RaiseGameAction(data::GameActionType::OnBoughtPinataPack);
  } else if (productId == Constant::PACK_HALLOWEEN) {
    local.OnSeasonalSalePackBought(data::SeasonalType::Halloween);
    flow::RaiseGameAction(data::GameActionType::OnSeasonalSalePackBought);
  } else if (productId == Constant::PACK_THANKS_GIVING) {
    local.OnSeasonalSalePackBought(data::SeasonalType::ThanksGiving);
    flow::RaiseGameAction(data::GameActionType::OnSeasonalSalePackBought);
  } else if (productId == Constant::PACK_NO_TIMER) {
    local.AddNoTimerTime(NoTimerPackSeconds);
  } else if (productId == Constant::PACK_PIGGY_BANK) {
    local.BreakThePig();
  }
  return true;
}

float IapControl::GetBasePrice(SellPackType type) {
  for (const auto& row : packPrices)
    if (row.type == type) return row.price;
  return DefaultBasePrice;
}

// Knows only the ids handed to the store by Initialize, so before the first start, or for any
// other id, the answer is 0.
float IapControl::GetBasePrice(std::string_view productId) const {
  for (const auto& [id, price] : _productPrices)
    if (id == productId) return price;
  return 0;
}

// A price of 4.99f becomes "$4.99".
std::string IapControl::GetBasePriceString(SellPackType type) { return fmt::format("${}", GetBasePrice(type)); }

// Falls back to the dollar price when the type has no product id or the store does not list that
// id, so there is a text to show before the store is ready.
std::string IapControl::GetLocalizedPriceString(SellPackType type) const {
  if (auto id = data::Constant::GetSellPackId(type))
    if (const platform::StoreProduct* product = _store.FindProduct(*id)) return product->priceText;
  return GetBasePriceString(type);
}

// Unlike the lookup by type, this has no fallback: an empty text means the store does not list the
// product.
std::string IapControl::PriceText(std::string_view productId) const {
  const platform::StoreProduct* product = _store.FindProduct(productId);
  return product ? product->priceText : std::string();
}

// Gives back the no-ads right from a receipt the store holds. If the store is not ready, this call
// only tries to start it, and the receipts are looked at by a later call.
void IapControl::RestorePurchases() {
  if (!_store.IsReady()) {
    platform::Device* device = core::State().device();
    // With no device to ask, the game is taken to be online and the start is tried.
    if (!device || device->Facts().online) Initialize();
    return;
  }
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.HasBoughtRemoveAds()) return;
  // One receipt is enough, so the loop stops at the first. Only the no-ads flag is set; other
  // contents of the bundle are not given again.
  for (std::string_view id : {data::Constant::PACK_REMOVE_ADS, data::Constant::PACK_REMOVE_ADS_BUNDLE}) {
    const platform::StoreProduct* product = _store.FindProduct(id);
    if (!product || !product->hasReceipt) continue;
    local.SetUpHasBoughtRemoveAds();
    Toast("Purchase Restored");
    return;
  }
}

void IapControl::ShowSandboxDialog() {
  const std::optional<std::string>& asking = _sandbox->Asking();
  if (!asking) return;
  // Copied, because `asking` refers to a value inside the sandbox, while the id is still needed
  // after the dialog has been created.
  const std::string id = *asking;
  engine::GameObject* dialog = engine::Runtime::Current().world().Instantiate(SandboxDialogKey);
  if (!dialog) {
    // Without its dialog the sandbox cannot ask: the purchase is declined rather than left hanging.
    LogError("The sandbox store's dialog is missing");
    _sandbox->Answer({.approve = false, .reason = PurchaseFailureReason::PurchasingUnavailable});
    return;
  }
  // Kept so that OnPhase sees the open dialog and the destructor can remove it.
  _dialog = *dialog;
  const platform::StoreProduct* product = _store.FindProduct(id);
  if (auto* view = dialog->Get<SandboxStoreDialog>()) {
    // The answer handler captures the sandbox pointer rather than this object, so the sandbox must
    // outlive the dialog.
    view->Show(id, product ? product->priceText : std::string(),
               [sandbox = _sandbox](platform::local::SandboxAnswer answer) { sandbox->Answer(answer); });
  }
}

}  // namespace monetisation
