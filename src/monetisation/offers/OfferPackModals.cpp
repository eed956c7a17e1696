/*
 * Drives the offer popups from opening to cleanup: each fills its texts, binds its buttons and
 * listens until it goes. The packs with contents share one flow, in which a subclass supplies the
 * offer and the way it is marked as seen. Purchases started here go through BuyOffer, while the
 * pinata and remove-ads modals leave buying to a shop element and close on the game event that
 * reports it. Callbacks hold weak handles, because a purchase or an event can arrive after its
 * modal is gone.
 */
#include "monetisation/offers/OfferPackModals.h"

#include <cmath>
#include <limits>

#include "core/time/TimeManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "flow/GameEventDispatcher.h"
#include "monetisation/offers/OfferPurchase.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"
#include "util/TimeText.h"

namespace monetisation {
namespace {

using data::Constant;
using data::GameActionType;
using data::SellPackType;

using util::live::SetActive;
using util::live::SetText;

// The id depends on the pack and also on whether the player counts as a new-type user, so it is
// looked up when needed. A pack without an id gives an empty string.
std::string ProductId(SellPackType type) {
  auto id = Constant::GetSellPackIdByUserType(type, data::LocalDataManager::Instance().IsNewIapTypeUser());
  return id ? std::string(*id) : std::string();
}

void ClickSound() { ui::UiServices::Current().PlaySound("sfx_click_button"); }

// Wires a button to a handler of the modal that owns it, for as long as the bag holds the subscription.
template <class Modal, class Handler>
void Bind(engine::SubscriptionBag& bag, const Weak<engine::Button>& button, Modal& modal, Handler handler) {
  engine::Button* b = button.Get();
  if (!b) return;
  // The handler reaches the modal through a weak handle, so a click after the modal is gone does
  // nothing. An unset button is skipped above.
  Weak<Modal> self(modal);
  bag += b->onClick.Subscribe([self, handler] {
    if (Modal* m = self.Get()) (m->*handler)();
  });
}

// Seconds from now to the next 00:00 UTC, when the day's reset re-opens a paid-out bank.
int SecondsToMidnight() {
  // At 22:30 UTC, for example, this gives 90 minutes, or 5400 seconds.
  platform::DateTime midnight = core::TimeManager::Today() + std::chrono::days(1);
  return int(std::chrono::duration_cast<std::chrono::seconds>(midnight - core::TimeManager::Now()).count());
}

}  // namespace

// ---- Packs with contents ---------------------------------------------------------------------------------------

engine::Task<> PackOfferModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  // Initialize may run again on the same modal; without this, a press would be handled once for
  // each run.
  _clicks.Clear();
  // Asked before anything is bound or marked: a modal without an offer gets no working buttons and
  // does not count as seen.
  std::optional<Offer> offer = CurrentOffer();
  if (!offer) {
    // Past its window or its last purchase: nothing to sell. It goes as soon as it has been pushed.
    if (ui::ScreenNavigator::Exists()) ui::ScreenNavigator::Instance().ClosePopModal(*this, false);
    co_await AwaitableModal::Initialize(std::move(data));
    co_return;
  }
  _pack = offer->pack;
  bool coinsShown = false;
  size_t row = 0;
  for (const data::ResourceData& entry : offer->contents) {
    if (entry.resourceType == data::ResourceType::Coin) {
      // Only the first coin entry is shown; a later one would overwrite its amount.
      if (!coinsShown) SetText(_coinResourceText, ui::GroupedNumber(entry.amount));
      coinsShown = true;
    } else if (data::IsBoosterType(entry.resourceType) && row < _boosterResourceElements.size()) {
      // The row advances even when its element is gone, so the later boosters keep their places.
      // Boosters beyond the last row are not shown.
      if (ResourceElement* element = _boosterResourceElements[row++].Get())
        element->SetUp(entry.resourceType, entry.amount, DestroyToken());
    }
  }
  Bind(_clicks, _buyButton, *this, &PackOfferModal::OnClickBuyButton);
  Bind(_clicks, _closeButton, *this, static_cast<void (PackOfferModal::*)()>(&PackOfferModal::Close));
  // The end time alone decides whether a pack is timed. Without one, the countdown and the
  // purchases left are never written.
  _timed = offer->endTime.has_value();
  if (_timed) {
    _endTime = *offer->endTime;
    // With 3 purchases allowed and 1 made this reads "2/3 AVAILABLE". The lower bound of 0 matters
    // if the allowed number falls below what was already bought.
    SetText(_boughtTimeCountText, std::to_string(std::max(0, offer->maxBuys - offer->bought)) + "/" +
                                      std::to_string(offer->maxBuys) + " AVAILABLE");
    // The first frame always writes the countdown.
    _lastUpdateTime = -std::numeric_limits<float>::infinity();
    RefreshCountdown();
  }
  SetText(_priceText, OfferPriceText(_pack));
  MarkShown();
  co_await AwaitableModal::Initialize(std::move(data));
}

engine::Task<> PackOfferModal::Cleanup() {
  _clicks.Clear();
  co_await AwaitableModal::Cleanup();
}

void PackOfferModal::Update() {
  if (_timed) RefreshCountdown();
}

void PackOfferModal::RefreshCountdown() {
  float now = engine::Time().unscaledTime;
  // Runs every frame but passes about once a second, on unscaled time, so a changed time scale
  // does not affect it. On the first call, now minus negative infinity is infinity, which passes.
  if (now - _lastUpdateTime <= 1) return;
  _lastUpdateTime = now;
  _countdown.clear();
  core::AppendDayHourMinute(_countdown, _endTime - core::TimeManager::Now());
  // The text is assigned only when it differs, since a countdown in days, hours and minutes stays
  // the same for many of these passes.
  if (engine::Text* text = _timeDurationText.Get(); text && text->text != _countdown) text->text = _countdown;
}

void PackOfferModal::OnClickBuyButton() {
  ClickSound();
  Weak<PackOfferModal> self(*this);
  BuyOffer({.productId = ProductId(_pack), .succeeded = [self] {
              if (PackOfferModal* modal = self.Get()) modal->Close();
            }});
}

std::optional<PackOfferModal::Offer> HalloweenPackModal::CurrentOffer() const {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (!local.IsSeasonalSalePackAvailable(data::SeasonalType::Halloween)) return std::nullopt;
  return Offer{.pack = SellPackType::Halloween,
               .contents = Constant::HALLOWEEN_PACK_RESOURCES_DATA(),
               .endTime = local.GetSeasonalPackEndTime(data::SeasonalType::Halloween),
               .maxBuys = data::FirebaseManager::Instance().SeasonalSaleConfig().HalloweenPack.MaxBuyCount,
               .bought = local.GetSeasonalSalePackBoughtCount(data::SeasonalType::Halloween)};
}

void HalloweenPackModal::MarkShown() const {
  data::LocalDataManager::Instance().MarkHasShowSeasonalPack(data::SeasonalType::Halloween);
}

std::optional<PackOfferModal::Offer> LimitedPackModal::CurrentOffer() const {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  return Offer{.pack = SellPackType::LimitedPack,
               .contents = Constant::LIMITED_PACK_RESOURCES_DATA(),
               .endTime = local.GetTimeLimitedPackEnd(),
               .maxBuys = data::FirebaseManager::Instance().LimitedPackConfig().MaxBuycount(),
               .bought = local.LimitedPackBoughtCount()};
}

void LimitedPackModal::MarkShown() const { data::LocalDataManager::Instance().SetShowLimitedPack(true); }

std::optional<PackOfferModal::Offer> StarterPackModal::CurrentOffer() const {
  // No end time is given, so the base modal treats this pack as untimed.
  return Offer{.pack = SellPackType::StarterPack, .contents = Constant::STARTER_PACK_RESOURCES_DATA()};
}

void StarterPackModal::MarkShown() const { data::LocalDataManager::Instance().SetShowStarterPack(true); }

// ---- Piggy bank ------------------------------------------------------------------------------------------------

float PiggyBankModal::Fill(int64_t coins, int64_t maximum) {
  // Guards the division against a zero maximum. Otherwise 250 of 1000 gives 0.25, and 1200 of 1000
  // is held at 1.
  if (maximum <= 0 || coins <= 0) return 0;
  return std::min(1.0f, float(coins) / float(maximum));
}

namespace {

// The bank's coins against what it can hold, as text and as the bar's fill.
void ShowBankProgress(const Weak<engine::Text>& text, const Weak<engine::Image>& bar, int32_t coins, int32_t maximum) {
  SetText(text, std::to_string(coins) + "/" + std::to_string(maximum));
  if (engine::Image* fill = bar.Get()) {
    fill->fillAmount = PiggyBankModal::Fill(coins, maximum);
    fill->SetEnabled(fill->fillAmount > 0);
  }
}

}  // namespace

engine::Task<> PiggyBankModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  Bind(_clicks, _closeButton, *this, static_cast<void (PiggyBankModal::*)()>(&PiggyBankModal::Close));
  Bind(_clicks, _buyButton, *this, &PiggyBankModal::OnBuyButtonClick);
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int32_t coins = local.PiggyBankCoin();
  int32_t maximum = data::FirebaseManager::Instance().PiggyConfig().MaxCoins();
  // Written here as well as in ShowBuyState, because a bank that is resting does not reach that
  // state until its cooldown ends.
  ShowBankProgress(_progressText, _progressionFill, coins, maximum);
  _coolDownUpdateSource.emplace();
  // The task gets a weak handle and a token instead of the modal itself, because it can still be
  // waiting when the modal goes. Resetting the source stops it.
  Run(CheckCoolDownProcess(Weak<PiggyBankModal>(*this), _coolDownUpdateSource->Token()));
  local.SetPiggyShowed(true);
  co_await AwaitableModal::Initialize(std::move(data));
}

// Starts in the cooldown look and leaves it once the bank is no longer marked as broken. For a
// bank that was not broken, the loop is skipped and the buy state follows without a wait.
engine::Task<> PiggyBankModal::CheckCoolDownProcess(Weak<PiggyBankModal> self, engine::CancellationToken token) {
  if (PiggyBankModal* modal = self.Get()) {
    SetActive(modal->_buyObject, false);
    SetActive(modal->_coolDownObject, true);
  }
  while (data::LocalDataManager::Instance().HasBreakPiggy()) {
    // Resolved again on each round: the modal may have been destroyed during the delay, so a
    // pointer must not be kept across it.
    PiggyBankModal* modal = self.Get();
    if (!modal) co_return;
    SetText(modal->_coolDownText, util::AppendSecsToHMSNoText(util::Empty(), SecondsToMidnight()));
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
  if (PiggyBankModal* modal = self.Get()) modal->ShowBuyState();
}

void PiggyBankModal::ShowBuyState() {
  SetActive(_buyObject, true);
  SetActive(_coolDownObject, false);
  SetText(_pricesText, OfferPriceText(SellPackType::PiggyBank));
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int32_t coins = local.PiggyBankCoin();
  int32_t maximum = data::FirebaseManager::Instance().PiggyConfig().MaxCoins();
  // The day's reset may have emptied the bank while the modal was open.
  ShowBankProgress(_progressText, _progressionFill, coins, maximum);
  // Half full is enough: with a maximum of 1000, 500 coins can be broken out and 499 cannot.
  // OnBuyButtonClick uses the same limit, so change both together.
  bool canBreak = Fill(coins, maximum) >= 0.5f;
  SetActive(_canBreakObject, canBreak);
  SetActive(_cannotBreakObject, !canBreak);
  // Counts towards the half that is needed and not the full bank: 300 coins with a maximum of 1000
  // read "300/500".
  if (!canBreak) SetText(_notEnoughBankText, std::to_string(coins) + "/" + std::to_string(maximum / 2));
}

void PiggyBankModal::OnBuyButtonClick() {
  ClickSound();
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Checked again with the present coins and maximum, as either may have changed since the buy
  // state was drawn.
  if (Fill(local.PiggyBankCoin(), data::FirebaseManager::Instance().PiggyConfig().MaxCoins()) < 0.5f) {
    ShowToast(std::string(CannotBreakToast));
    return;
  }
  Weak<PiggyBankModal> self(*this);
  BuyOffer({.productId = ProductId(SellPackType::PiggyBank), .logClick = false, .succeeded = [self] {
              if (PiggyBankModal* modal = self.Get()) modal->Close();
            }});
}

void PiggyBankModal::Close(bool playAnimation) {
  AwaitableModal::Close(playAnimation);
  _coolDownUpdateSource.reset();
}

engine::Task<> PiggyBankModal::Cleanup() {
  _clicks.Clear();
  // Repeats the reset in Close for a modal that goes without it; resetting an empty source does
  // nothing.
  _coolDownUpdateSource.reset();
  co_await AwaitableModal::Cleanup();
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher())
    hub->GameActionProceeded.Raise(GameActionType::ContinueLevel);
}

void PiggyBankModal::OnDestroy() {
  _coolDownUpdateSource.reset();
  AwaitableModal::OnDestroy();
}

// ---- Pinata ----------------------------------------------------------------------------------------------------

engine::Task<> PinatasModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _handlers.Clear();
  if (PinataPackElement* element = _pinataPackElement.Get()) element->SetUp(false);
  Weak<PinatasModal> self(*this);
  if (engine::Button* b = _closeButton.Get())
    _handlers += b->onClick.Subscribe([self] {
      if (PinatasModal* modal = self.Get()) modal->Close(true);
    });
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher())
    _handlers += hub->GameActionProceeded.Subscribe([self](GameActionType type) {
      if (PinatasModal* modal = self.Get()) modal->OnGameActionProceeded(type);
    });
  co_await AwaitableModal::Initialize(std::move(data));
}

void PinatasModal::OnGameActionProceeded(GameActionType type) {
  if (type != GameActionType::OnBoughtPinataPack) return;
  // The bought count must already include this purchase when the event is raised. With a limit of
  // 3, the third purchase then closes the modal, and the first two leave it open.
  if (data::LocalDataManager::Instance().PinataBoughtCount() >=
      data::FirebaseManager::Instance().PinataPackConfig().MaxBuycount())
    Close(true);
}

void PinatasModal::Close(bool playAnimation) {
  AwaitableModal::Close(playAnimation);
  // Stops listening at once, without waiting for the cleanup.
  _handlers.Clear();
}

// However the modal goes (closing all modals too), it stops listening with it.
engine::Task<> PinatasModal::Cleanup() {
  _handlers.Clear();
  co_await AwaitableModal::Cleanup();
}

// ---- No timer --------------------------------------------------------------------------------------------------

engine::Task<> NoTimerIAPModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  SetText(_pricesText, OfferPriceText(SellPackType::NoTimer));
  Bind(_clicks, _buyButton, *this, &NoTimerIAPModal::RequestBuyProdutct);
  Weak<NoTimerIAPModal> self(*this);
  if (engine::Button* b = _closeButton.Get())
    _clicks += b->onClick.Subscribe([self] {
      if (NoTimerIAPModal* modal = self.Get()) modal->Close(true);
    });
  co_await AwaitableModal::Initialize(std::move(data));
}

engine::Task<> NoTimerIAPModal::Cleanup() {
  _clicks.Clear();
  co_await AwaitableModal::Cleanup();
}

void NoTimerIAPModal::RequestBuyProdutct() {
  ClickSound();
  Weak<NoTimerIAPModal> self(*this);
  BuyOffer({.productId = ProductId(SellPackType::NoTimer), .logClick = false, .succeeded = [self] {
              // A modal that is gone by now shows no toast either; the grant does not depend on
              // it.
              NoTimerIAPModal* modal = self.Get();
              if (!modal) return;
              modal->Close(true);
              modal->ShowToast(std::string(BoughtToast));
            }});
}

// ---- Remove ads ------------------------------------------------------------------------------------------------

engine::Task<> RemoveAdsModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _handlers.Clear();
  // The base is initialized first here, unlike in the other modals, so the button and the purchase
  // event have no effect until that has finished.
  co_await AwaitableModal::Initialize(std::move(data));
  if (RemoveAdsPackElement* element = _removeAdsBundlePackElement.Get()) element->SetUp(false);
  Weak<RemoveAdsModal> self(*this);
  if (engine::Button* b = _noThanksButton.Get())
    _handlers += b->onClick.Subscribe([self] {
      if (RemoveAdsModal* modal = self.Get()) modal->OnClickNoThanksButton();
    });
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher())
    _handlers += hub->GameActionProceeded.Subscribe([self](GameActionType type) {
      if (RemoveAdsModal* modal = self.Get()) modal->OnGameActionProceeded(type);
    });
}

void RemoveAdsModal::OnGameActionProceeded(GameActionType type) {
  // The purchase is made by the shop element, so this event is how the modal learns of it. Other
  // actions leave it open.
  if (type == GameActionType::BuyRemoveAdsPack) Close(true);
}

engine::Task<> RemoveAdsModal::Cleanup() {
  co_await AwaitableModal::Cleanup();
  _handlers.Clear();
}

}  // namespace monetisation
