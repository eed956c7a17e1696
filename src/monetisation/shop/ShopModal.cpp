/*
 * Fills the shop's entries when the popup opens and refreshes the affected ones as game actions
 * arrive. Initialize sets up the packs, subscribes to the close button and the game event hub, and
 * logs the opening; Cleanup drops the hub subscription and logs the end with the time spent open.
 * In between, LateUpdate polls the coin balance. Widgets are held weakly and looked up before use,
 * so a scene that lacks one skips that step.
 */
#include "monetisation/shop/ShopModal.h"

#include <fmt/format.h>

#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "flow/GameEventDispatcher.h"
#include "util/IntegerText.h"

namespace monetisation {
namespace {

using data::GameActionType;
using data::IapTrackRecord;

// Works for any element with a SetUp(bool), so the different pack classes share one null check.
template <class Element>
void SetUpPack(const engine::Weak<Element>& element) {
  if (Element* e = element.Get()) e->SetUp(false);
}

void LogShop(IapTrackRecord::ACTION_NAME name, IapTrackRecord::ACTION_TYPE type, std::optional<float> duration) {
  IapTrackRecord track{.action_name = name,
                       .action_type = type,
                       .placement = IapTrackRecord::PLACEMENT::_shop_popup,
                       .type_shop = IapTrackRecord::TYPE_SHOP::NONE};
  if (duration) track.duration = fmt::format("{}", *duration);
  data::Tracker::LogEvent(track);
}

}  // namespace

engine::Task<> ShopModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  SetUpPackContents();
  if (engine::ScrollRect* list = _packsScroller.Get()) list->SetNormalizedPosition({0, 1});
  // Reset first, so that a missing button does not leave an earlier subscription in place.
  _closeClick.Reset();
  if (engine::Button* close = _closeButton.Get())
    _closeClick = close->onClick.Subscribe([this] { OnClickCloseButton(); });
  // Taken after the awaited base work, which therefore does not count towards the logged duration.
  _startActiveTime = engine::Time().time;
  _actions.Reset();
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher())
    _actions = hub->GameActionProceeded.Subscribe([this](GameActionType type) { OnGameActionProceeded(type); });
  LogShop(IapTrackRecord::ACTION_NAME::_show, IapTrackRecord::ACTION_TYPE::_start, std::nullopt);
}

engine::Task<> ShopModal::Cleanup() {
  co_await Modal::Cleanup();
  // The handler stays subscribed while the base cleanup is awaited, so an action arriving then
  // still refreshes the packs.
  _actions.Reset();
  LogShop(IapTrackRecord::ACTION_NAME::_end, IapTrackRecord::ACTION_TYPE::_end, engine::Time().time - _startActiveTime);
}

void ShopModal::SetUpPackContents() {
  if (FreeCoinWatchAdsElement* offer = _freeCoinWatchAdsElement.Get()) offer->SetUp(false, nullptr);
  SetUpPack(_removeAdsBundlePackElement);
  SetUpPack(_removeAdsPackElement);
  for (const auto& pack : _bundlePackElements) SetUpPack(pack);
  for (const auto& pack : _coinPackElements) SetUpPack(pack);
  for (const auto& entry : _battlePassPackElements)
    if (BattlePassPackElement* e = entry.Get()) e->Setup();
  SetUpPinata();
}

void ShopModal::SetUpPinata() {
  PinataPackElement* pinata = _pinataPackElement.Get();
  if (!pinata) return;
  bool unlocked = data::LocalDataManager::Instance().IsPinataUnlocked();
  pinata->gameObject().SetActive(unlocked);
  if (unlocked) pinata->SetUp(false);
}

void ShopModal::OnGameActionProceeded(GameActionType type) {
  switch (type) {
    // The action does not say which of the two packs was bought, so both are refreshed.
    case GameActionType::BuyRemoveAdsPack:
      SetUpPack(_removeAdsBundlePackElement);
      SetUpPack(_removeAdsPackElement);
      break;
    case GameActionType::TriggerBattlePass:
    case GameActionType::RemoteConfigLoaded:
      for (const auto& entry : _battlePassPackElements)
        if (BattlePassPackElement* e = entry.Get()) e->Setup();
      break;
    case GameActionType::SwitchUserSegmentedType:
      if (FreeCoinWatchAdsElement* offer = _freeCoinWatchAdsElement.Get()) offer->SetUp(false, nullptr);
      break;
    case GameActionType::OnBoughtPinataPack:
      // With a limit of 3, a count of 2 leaves the entry as it is and a count of 3 hides it.
      if (PinataPackElement* pinata = _pinataPackElement.Get())
        if (data::LocalDataManager::Instance().PinataBoughtCount() >=
            data::FirebaseManager::Instance().PinataPackConfig().max_buy_count)
          pinata->gameObject().SetActive(false);
      break;
    default:
      break;
  }
}

void ShopModal::OnClickCloseButton() { Close(true); }

void ShopModal::LateUpdate() {
  engine::Text* text = _currentCoinsText.Get();
  if (!text) return;
  int64_t coins = data::LocalDataManager::Instance().GetResource(data::ResourceType::Coin);
  // The shown value starts at -1, so a balance of 0 is written too; later the text is rebuilt only
  // on a change.
  if (coins == _currentCoin) return;
  _currentCoin = coins;
  util::SetText(*text, coins);
}

}  // namespace monetisation
