/*
 * Drives the shop page: sets up the pack elements, refreshes prices once purchasing is
 * initialised, and logs when the page is opened and left. Initialize does the full setup;
 * afterwards the message, page selection and game actions each redo only the part they affect.
 * Element handles are checked before use, so a pack that is absent from the scene is skipped.
 * Selecting and leaving belong together: the first stamps the start time, the second reports the
 * time spent.
 */
#include "ui/menu/MenuScreenShopPanel.h"

#include <fmt/format.h>

#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace ui {

using data::IapTrackRecord;

namespace {

template <class Element>
void SetUpPack(const engine::Weak<Element>& element) {
  if (Element* e = element.Get()) e->SetUp(true);
}

template <class Element>
void UpdatePrice(const engine::Weak<Element>& element) {
  if (Element* e = element.Get()) e->UpdatePriceVisual();
}

// Shared by the show and end events so that both carry the same placement; duration stays empty
// until OnPanelDeselected fills it in.
IapTrackRecord ShopTrack(IapTrackRecord::ACTION_NAME name, IapTrackRecord::ACTION_TYPE type) {
  return {.action_name = name,
          .action_type = type,
          .product_id = "",
          .placement = IapTrackRecord::PLACEMENT::_shop_menu,
          .type_shop = IapTrackRecord::TYPE_SHOP::NONE,
          .error_message = "",
          .duration = "",
          .view_from = ""};
}

}  // namespace

void MenuScreenShopPanel::Initialize() {
  // Subscribed before the first setup, so an initialisation reported during that setup still
  // refreshes the prices.
  _iapInitializedMessageRegistry = core::Messenger::Subscribe<monetisation::IAPInitializedMessage>(
      [this](const monetisation::IAPInitializedMessage&) { OnIAPInitialized(); });
  SetUpPackContents();
}

void MenuScreenShopPanel::SetUpPackContents() {
  if (auto* offer = _freeCoinWatchAdsElement.Get()) offer->SetUp(true, nullptr);
  SetUpPack(_removeAdsBundlePackElement);
  SetUpPack(_removeAdsPackElement);
  for (const auto& pack : _bundlePackElements) SetUpPack(pack);
  for (const auto& pack : _coinPackElements) SetUpPack(pack);
  SetUpPassEntries();
  SetUpPinata();
}

void MenuScreenShopPanel::SetUpPassEntries() {
  for (const auto& entry : _battlePassPackElements)
    if (monetisation::BattlePassPackElement* e = entry.Get()) e->Setup();
}

void MenuScreenShopPanel::SetUpPinata() {
  monetisation::PinataPackElement* pinata = _pinataPackElement.Get();
  if (!pinata) return;
  // Read again at each selection, because the unlock state can change while the menu exists. A
  // locked pinata is hidden and not set up.
  bool unlocked = data::LocalDataManager::Instance().IsPinataUnlocked();
  pinata->gameObject().SetActive(unlocked);
  if (unlocked) pinata->SetUp(true);
}

void MenuScreenShopPanel::OnIAPInitialized() {
  UpdatePrice(_removeAdsBundlePackElement);
  UpdatePrice(_removeAdsPackElement);
  for (const auto& pack : _bundlePackElements) UpdatePrice(pack);
  for (const auto& pack : _coinPackElements) UpdatePrice(pack);
  // The pass entries have no separate price update here, so they go through their whole Setup.
  SetUpPassEntries();
  // A hidden pinata can be left alone, since SetUpPinata sets it up in full when it shows it.
  if (monetisation::PinataPackElement* pinata = _pinataPackElement.Get())
    if (pinata->gameObject().ActiveSelf()) pinata->UpdatePriceVisual();
}

void MenuScreenShopPanel::OnPanelSelected() {
  // The base call comes first because it stamps startActiveTime, which the duration in
  // OnPanelDeselected is measured from.
  MenuScreenPanel::OnPanelSelected();
  SetUpPinata();
  if (engine::ScrollRect* list = _packsScroller.Get()) list->SetNormalizedPosition({0, 1});
  data::Tracker::LogEvent(ShopTrack(IapTrackRecord::ACTION_NAME::_show, IapTrackRecord::ACTION_TYPE::_start));
}

void MenuScreenShopPanel::OnPanelDeselected() {
  MenuScreenPanel::OnPanelDeselected();
  IapTrackRecord track = ShopTrack(IapTrackRecord::ACTION_NAME::_end, IapTrackRecord::ACTION_TYPE::_end);
  // Scaled engine seconds: selected at 12.5 and left at 20 gives "7.5".
  track.duration = fmt::format("{}", engine::Time().time - startActiveTime);
  data::Tracker::LogEvent(track);
}

void MenuScreenShopPanel::HandleGameActionProceeded(data::GameActionType action) {
  switch (action) {
    case data::GameActionType::BuyRemoveAdsPack:
      // The action does not say which of the two packs was bought, so both are set up again.
      SetUpPack(_removeAdsBundlePackElement);
      SetUpPack(_removeAdsPackElement);
      break;
    case data::GameActionType::TriggerBattlePass:
    case data::GameActionType::RemoteConfigLoaded:
      SetUpPassEntries();
      break;
    case data::GameActionType::SwitchUserSegmentedType:
      if (auto* offer = _freeCoinWatchAdsElement.Get()) offer->SetUp(true, nullptr);
      break;
    case data::GameActionType::OnBoughtPinataPack:
      // With a max_buy_count of 3 the pack stays at a count of 2 and is hidden at 3. This relies
      // on the purchase being counted before the action is sent.
      if (monetisation::PinataPackElement* pinata = _pinataPackElement.Get())
        if (data::LocalDataManager::Instance().PinataBoughtCount() >=
            data::FirebaseManager::Instance().PinataPackConfig().max_buy_count)
          pinata->gameObject().SetActive(false);
      break;
    default:
      break;
  }
}

}  // namespace ui
