/*
 * Runs the menu panel: each showing re-reads stored data and remote settings into the counters,
 * offer buttons and banner slot, and events between showings update single parts. The coin count
 * and the no-timer countdown are coroutines that hold only a weak handle to the menu and a token
 * from an optional cancellation source. Replacing or resetting that source is how an older run is
 * ended, so the two sources must be renewed before a new run starts. Button and hub subscriptions
 * share one bag, filled in Initialize and emptied in Deinitialize.
 */
#include "ui/screens/MenuScreen.h"

#include <algorithm>
#include <memory>

#include "core/time/TimeManager.h"
#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "liveops/BattlePassManager.h"
#include "liveops/pass/BattlePassButton.h"
#include "monetisation/ads/AdsManager.h"
#include "presentation/fly/FlyEffectSystem.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace ui {

using data::ResourceType;

namespace {

// Length of the count itself. A gain waits coinGainDelay first, so its final total stands about 1
// + 0.75 = 1.75 seconds after the change.
constexpr float coinCountSeconds = 0.75f;
constexpr float coinGainDelay = 1.0f;
constexpr std::string_view storeUnavailable = "The store is not available right now";

using util::live::SetActive;
using util::live::SetText;

// A template, so the offer buttons need no common base, only a SetUp method; an unset handle is
// skipped.
template <class Button>
void SetUpButton(const engine::Weak<Button>& button) {
  if (Button* b = button.Get()) b->SetUp();
}

template <class Button>
void HideButton(const engine::Weak<Button>& button) {
  if (Button* b = button.Get()) b->Hide();
}

}  // namespace

std::string MenuScreen::CompactDuration(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  constexpr int64_t hour = 3600, day = 24 * hour;
  auto pair = [](int64_t a, const char* unitA, int64_t b, const char* unitB) {
    return std::to_string(a) + unitA + " " + std::to_string(b) + unitB;
  };
  // Strictly above a day: 86400 falls through to the hours and reads "24h 0m", while 97200 gives
  // 97200 / 86400 = 1 and 10800 / 3600 = 3, so "1d 3h".
  if (seconds > day) return pair(seconds / day, "d", seconds % day / hour, "h");
  if (seconds >= hour) return pair(seconds / hour, "h", seconds % hour / 60, "m");
  return pair(seconds / 60, "m", seconds % 60, "s");
}

void MenuScreen::Initialize() {
  PreloadedScreen::Initialize();
  // Emptied before subscribing, so a repeated Initialize does not leave two handlers on a button.
  _handlers.Clear();
  if (engine::Button* b = _buyCoinsButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickBuyCoinsButton(); });
  if (engine::Button* b = _settingsButton.Get()) _handlers += b->onClick.Subscribe([this] { OnClickSettingsButton(); });
  if (engine::Button* b = _removeAdsButton.Get())
    _handlers += b->onClick.Subscribe([this] { OnClickRemoveAdsButton(); });
  SetUpAdsBanner();
  UpdateResourceTexts();
  for (const auto& panel : _menuScreenPanels)
    if (MenuScreenPanel* p = panel.Get()) p->Initialize();
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    _handlers += hub->ZenModeTimeUpdated.Subscribe([this] { OnNoTimerUpdate(); });
    _handlers += hub->BreakThePig.Subscribe([this] { OnBreakThePig(); });
  }
}

void MenuScreen::Deinitialize() {
  // The base goes first, so locale, action and resource events no longer reach the pages while
  // they are torn down.
  PreloadedScreen::Deinitialize();
  for (const auto& panel : _menuScreenPanels)
    if (MenuScreenPanel* p = panel.Get()) p->Deinitialize();
  _handlers.Clear();
  // _coinCountDone may stay false here; IsCountingCoins also asks whether a source exists, so it
  // still answers false.
  _coinCount.reset();
  _zenModeCountDownCancellationSource.reset();
}

void MenuScreen::SetContextVisibility(bool visible, bool isWin) {
  PreloadedScreen::SetContextVisibility(visible, isWin);
  for (const auto& panel : _menuScreenPanels)
    if (MenuScreenPanel* p = panel.Get()) p->SetContextVisibility(visible);
  // Hiding ends here and cancels neither the coin count nor the countdown; the next showing
  // replaces both with fresh values.
  if (!visible) return;
  if (NavigationScrollSnapBehaviour* pager = _controlledNavigationScrollSnapBehaviour.Get()) pager->SetToHomePage();
  SetUpAdsBanner();
  UpdateResourceTexts();

  SetUpOfferButtons();
  SetUpButton(_mirrowRaceButton);
  SetUpButton(_winStreakButton);
  OnNoTimerUpdate();
  RefeshSeasonalPacks();
  // Points won since the last visit fly to the pass button first; the popups wait for them, and are not shown
  // at all when the player has gone on into a level meanwhile.
  if (FlyPassPoints()) {
    // Hiding the menu does not cancel this call, hence the visibility check when it fires. The
    // token ties it to the panel's destruction.
    engine::Invoke(
        animationPlayBattlePassDuration,
        [self = engine::Weak<MenuScreen>(*this)] {
          MenuScreen* menu = self.Get();
          if (menu && menu->IsVisible() && ScreenNavigator::Exists())
            ScreenNavigator::Instance().CheckToShowMenuScreenAwaitablePopUps();
        },
        DestroyToken());
  } else if (ScreenNavigator::Exists()) {
    ScreenNavigator::Instance().CheckToShowMenuScreenAwaitablePopUps();  // the menu's popups
  }
}

bool MenuScreen::FlyPassPoints() {
  liveops::BattlePassManager* pass = liveops::PassManager();
  if (!pass || pass->IsLevelLocked() || pass->CountFXReceive() <= 0) return false;
  // Taken off the pending count before the flight, so the next visit does not fly the same points
  // again.
  pass->ResetCountFx();
  liveops::BattlePassButton* button = pass->HomeButton();
  presentation::VorlaxSystem* system = presentation::VorlaxSystem::Instance();
  presentation::VorlaxUIFxSystem* fx = system ? system->UIFXSystem() : nullptr;
  if (!button || !fx) return false;
  button->UpdateUI();
  engine::RectTransform* icon = button->IconTransform();
  if (!icon) return false;
  fx->battlePassIcon = *icon;
  // The gain is the distance between the pass's cached points and the points the effect has
  // already shown: 120 against 100 leaves 20 to fly.
  int32_t gain = pass->BattlePassCachePoint() - fx->currentBattlePassPoint;
  if (gain <= 0) {
    // Nothing left to fly (the counters caught up already): the bar shows the points at once.
    button->RefreshProgression();
    return false;
  }
  // One step serves the whole flight, with the gain capped at 10: a gain of 4 passes 4, a gain of
  // 25 passes 10.
  float step = button->TargetAnimationProgress(gain >= 10 ? 10 : std::max(gain, 1));
  // The effect system keeps the callback, which may outlast the button, so it holds a weak handle.
  // It is set before the tween starts, so the first landing already finds it.
  engine::Weak<liveops::BattlePassButton> held(*button);
  fx->onPassPointLanded = [held, step] {
    if (liveops::BattlePassButton* b = held.Get()) b->Bounce(step);
  };
  fx->TweenBattlePass(button->FX_Position());
  return true;
}

void MenuScreen::OnLocaleChanged(const engine::Locale&) {
  for (const auto& panel : _menuScreenPanels)
    if (MenuScreenPanel* p = panel.Get()) p->SyncLocaleInfo();
}

void MenuScreen::OnGameActionProceeded(data::GameActionType action) {
  std::vector<engine::Weak<MenuScreenPanel>> panels = _menuScreenPanels;  // a page may change the list
  for (const auto& panel : panels)
    if (MenuScreenPanel* p = panel.Get()) p->HandleGameActionProceeded(action);
  switch (action) {
    // Either event can change whether ads and seasonal offers apply: one through the purchase, the
    // other through new remote values.
    case data::GameActionType::BuyRemoveAdsPack:
    case data::GameActionType::RemoteConfigLoaded:
      SetUpAdsBanner();
      RefeshSeasonalPacks();
      break;
    case data::GameActionType::OnSeasonalSalePackBought:
      RefeshSeasonalPacks();
      break;
    case data::GameActionType::OnBoughtStarterPack:
      HideButton(_starterPackButton);
      break;
    case data::GameActionType::OnBoughtLimitedPack:
      // This pack can be bought more than once, so its button stays until the maximum is reached.
      if (data::LocalDataManager::Instance().IsLimitedPackBoughtMax()) HideButton(_limitedPackButton);
      break;
    case data::GameActionType::OnBoughtPinataPack:
      if (!data::LocalDataManager::Instance().IsPinataUnlocked()) HideButton(_pinataPackButton);
      break;
    default:
      break;
  }
}

void MenuScreen::OnResourceUpdated(const flow::ResourceEventData& change) {
  // Changes that arrive while the menu is hidden are dropped without loss, because
  // SetContextVisibility reads the stored totals again on the next showing.
  if (!isVisible || !change.updateVisual) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  switch (change.resourceType) {
    case ResourceType::Lives:
      SetLivesText();
      break;
    case ResourceType::Coin: {
      // The stored total already includes the change, so the old one is worked out backwards. A
      // gain of 50 that leaves 150 counts from 100 to 150; a loss of 20 that leaves 80 counts from
      // 100 to 80.
      int64_t current = local.GetResource(ResourceType::Coin);
      if (change.isAdded) {
        int64_t start = current - change.resourceNumber;
        if (change.showEffect && playCoinCollectEffect) playCoinCollectEffect(start, current);
        CountCoins(start, current, coinGainDelay, true);
      } else {
        CountCoins(current + change.resourceNumber, current, 0, false);
      }
      break;
    }
    default:
      break;
  }
}

void MenuScreen::CountCoins(int64_t start, int64_t end, float delay, bool withSound) {
  // Whatever count came before belongs to an older total: it stops where it stands.
  _coinCount.emplace();
  // Cleared before Run, as the coroutine sets it back to true when it reaches the end.
  _coinCountDone = false;
  Run(RunCoinCount(engine::Weak<MenuScreen>(*this), start, end, delay, withSound, _coinCount->Token()));
}

// Static and given a weak handle, because the menu may be destroyed during either wait; the handle
// is resolved again after each one before use.
engine::Task<> MenuScreen::RunCoinCount(engine::Weak<MenuScreen> self, int64_t start, int64_t end, float delay,
                                        bool withSound, engine::CancellationToken token) {
  // Unscaled here and in the tween, so a time scale of 0 does not hold up the count.
  co_await engine::Delay(delay, engine::TimeKind::Unscaled, token);
  const UiServices& services = UiServices::Current();
  if (withSound) services.PlaySound("sfx_coin");
  // Real time since the last tick sound. It sits behind a pointer so that the callback can change
  // it and copies of the callback share one sum.
  auto gathered = std::make_shared<float>(0.0f);
  engine::Tween count =
      engine::TweenFloat(float(start), float(end), coinCountSeconds, [self, gathered, withSound](float value) {
        MenuScreen* menu = self.Get();
        if (!menu) return;
        SetText(menu->_coinsText, GroupedNumber(std::llround(value)));
        if (!withSound) return;
        // Limits the ticks to a steady rate instead of one per frame. At 0.02 seconds a frame,
        // three updates gather 0.06 and the fourth plays the tick and starts again from 0.
        if (*gathered > 0.05f) {
          *gathered = 0;
          UiServices::Current().PlaySound("sfx_coin");
          UiServices::Current().Haptic();
        } else {
          *gathered += engine::Time().unscaledDeltaTime;
        }
      });
  count.SetUnscaled().SetToken(token);
  co_await count.Completion(token);
  MenuScreen* menu = self.Get();
  if (!menu) co_return;
  // Written once more from the integer: the tween works in float, which cannot hold every whole
  // number above 16777216, so its last value may be off for large totals.
  SetText(menu->_coinsText, GroupedNumber(end));
  menu->_coinCountDone = true;
  if (withSound) UiServices::Current().PlaySound("sfx_receive_coin");
}

void MenuScreen::UpdateResourceTexts() {
  // The count is ended before the text is written; otherwise its next step would overwrite the
  // stored total with an older value.
  _coinCount.reset();
  _coinCountDone = true;
  SetText(_coinsText, GroupedNumber(data::LocalDataManager::Instance().GetResource(ResourceType::Coin)));
  SetLivesText();
}

void MenuScreen::SetLivesText() {
  SetText(_livesText, std::to_string(data::LocalDataManager::Instance().GetResource(ResourceType::Lives)));
}

void MenuScreen::SetUpAdsBanner() {
  bool bought = data::LocalDataManager::Instance().HasBoughtRemoveAds();
  if (engine::Button* b = _removeAdsButton.Get()) b->gameObject().SetActive(!bought);
  if (bought) {
    SetActive(_activeOffsetBottomAdsBannerSlotObject, false);
    monetisation::AdsManager::Instance().HideBanner();
    return;
  }
  // Without the purchase, the room at the bottom follows the remote banner switch; this line only
  // reserves the space and does not ask for a banner.
  SetActive(_activeOffsetBottomAdsBannerSlotObject, data::FirebaseManager::Instance().IsBannerEnabled());
}

void MenuScreen::SetUpOfferButtons() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::FirebaseManager& remote = data::FirebaseManager::Instance();
  int32_t level = local.RealCurrentLevel();
  if (MenuStarterPackButtonElement* starter = _starterPackButton.Get()) {
    if (level >= remote.starter_pack_level_show_popup && !local.HasBoughtStarterPack()) {
      starter->Show();
    } else {
      starter->Hide();
    }
  }
  if (MenuLimitedPackButtonElement* limited = _limitedPackButton.Get()) {
    const data::LimitedPackConfigData& config = remote.LimitedPackConfig();
    platform::DateTime end = local.GetTimeLimitedPackEnd();
    // The transaction limit counts only until HasShowLimitedPack turns true; after that, further
    // purchases do not hide the offer. The level, end time and purchase maximum apply in both
    // cases, and an end equal to now is already over.
    bool hidden = (!local.HasShowLimitedPack() && local.TotalTransactionsCount() > config.MaxIapCountCanShowPopup()) ||
                  level < config.LevelUnlock() || !(end > core::TimeManager::Now()) || local.IsLimitedPackBoughtMax();
    if (hidden) {
      limited->Hide();
    } else {
      limited->Setup(end);
    }
  }
  if (MenuPinataPackButtonElement* pinata = _pinataPackButton.Get()) {
    if (local.IsPinataUnlocked()) {
      pinata->Setup();
    } else {
      pinata->Hide();
    }
  }
  SetUpButton(_noTimerButton);
  SetUpButton(_piggyButton);
}

void MenuScreen::RefeshSeasonalPacks() {
  for (const auto& button : _seasonalSalePackButtons) SetUpButton(button);
}

void MenuScreen::OnBreakThePig() { SetUpButton(_piggyButton); }

void MenuScreen::OnNoTimerUpdate() {
  int64_t left = data::LocalDataManager::Instance().CheckNoTimerRemainingTime();
  if (left <= 0) {
    // Ends a countdown still under way, which would otherwise go on writing to the hidden text.
    _zenModeCountDownCancellationSource.reset();
    SetActive(_noTimerObject, false);
    return;
  }
  SetActive(_noTimerObject, true);
  // Replaces the earlier source, so two countdowns never write to the same text; this method runs
  // on each showing as well as on each time update.
  _zenModeCountDownCancellationSource.emplace();
  Run(RunNoTimerCountDown(engine::Weak<MenuScreen>(*this), left, _zenModeCountDownCancellationSource->Token()));
}

engine::Task<> MenuScreen::RunNoTimerCountDown(engine::Weak<MenuScreen> self, int64_t seconds,
                                               engine::CancellationToken token) {
  // Counts down a local number and does not read storage again; the next OnNoTimerUpdate brings it
  // back in line. From 3 it shows "0m 3s", "0m 2s" and "0m 1s", then hides the object.
  while (seconds > 0) {
    if (MenuScreen* menu = self.Get()) SetText(menu->_noTimerCountDownText, CompactDuration(seconds));
    // Scaled time, unlike the coin count: a time scale of 0 holds the countdown.
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
    --seconds;
  }
  if (MenuScreen* menu = self.Get()) SetActive(menu->_noTimerObject, false);
}

void MenuScreen::OnClickBuyCoinsButton() {
  NavigationScrollSnapBehaviour* pager = _controlledNavigationScrollSnapBehaviour.Get();
  if (!pager || pager->IsAtShopPageNow()) return;
  pager->LerpToPage(pager->shopPageIndex);
}

void MenuScreen::OpenModal(std::string_view key, std::string_view whenMissing) {
  UiServices::Current().PlaySound("sfx_click_button");
  // Checked before loading, but after the click sound, so the button still responds when the modal
  // is missing. With an empty whenMissing, as for settings, only the log tells of it.
  if (!engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("menu: no modal {} to open", key);
    if (!whenMissing.empty()) core::ToastManager::Instance().Show(std::string(whenMissing));
    return;
  }
  Run(ScreenNavigator::Instance().LoadModal({.key = std::string(key)}));
}

void MenuScreen::OnClickSettingsButton() { OpenModal(data::Constant::MODAL_MENU_SETTINGS, {}); }
void MenuScreen::OnClickRemoveAdsButton() { OpenModal(data::Constant::MODAL_REMOVE_ADS, storeUnavailable); }

}  // namespace ui
