/*
 * Drives the main menu's offer buttons: each decides whether it is shown, keeps its text or fill
 * bar current and opens its popup on a click. The setup calls read the local save and the remote
 * config and either hide the button or show and fill it; after that, a per-frame Update limited to
 * about once a second, or a coroutine for the piggy bank, keeps it fresh. Clicks are subscribed
 * once and reach the button through a weak handle, so setup can be repeated. Popups run as tasks
 * on the screen navigator, not on the button.
 */
#include "ui/menu/MenuOfferButtons.h"

#include <algorithm>
#include <chrono>

#include "core/time/TimeManager.h"
#include "core/ui/Toast.h"
#include "data/config/GameConfigData.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "monetisation/offers/OfferPackModals.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"
#include "util/TimeText.h"

namespace ui {
namespace {

using data::Constant;
using util::live::SetText;

// Opens key without waiting; a modal that is not in the game opens nothing.
void OpenModal(std::string_view key, std::shared_ptr<ModalData> data = nullptr) {
  // Played before the checks, so a click is heard even when there is no modal to open.
  UiServices::Current().PlaySound("sfx_click_button");
  // The template is looked up first, so that a missing modal ends in a log line and never reaches
  // the navigator.
  if (!ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("menu: no modal {} to open", key);
    return;
  }
  ScreenNavigator& navigator = ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}, std::move(data)));
}

void SetFill(const engine::Weak<engine::Image>& image, float fill) {
  if (engine::Image* i = image.Get()) {
    i->fillAmount = fill;
    // An empty bar is switched off completely, not drawn at zero width.
    i->SetEnabled(fill > 0);
  }
}

}  // namespace

void MenuOfferButtonElement::BindClick(std::function<void()> handler) {
  // The first handler stays for good: later calls return here, so repeated setups do not make one
  // click fire twice. If the button was missing, nothing was subscribed and the next call tries
  // again.
  if (_click.Active()) return;
  if (engine::Button* b = _button.Get()) _click = b->onClick.Subscribe(std::move(handler));
}

// ---- Countdown buttons -----------------------------------------------------------------------------------------

void MenuCountdownButtonElement::Start() {
  // The handler is held by the button's event and may outlive this element; the weak handle then
  // makes a click do nothing.
  engine::Weak<MenuCountdownButtonElement> self(*this);
  BindClick([self] {
    if (MenuCountdownButtonElement* button = self.Get()) button->OpenPopup();
  });
}

void MenuCountdownButtonElement::StartCountdown(platform::DateTime end) {
  _endTime = end;
  // Show has to come before Refresh, which hides the button again when end has already passed. The
  // other way round, an expired offer would stay visible.
  Show();
  Refresh();
}

void MenuCountdownButtonElement::Update() {
  // Unscaled time keeps the countdown going while game time is paused.
  if (engine::Time().unscaledTime - _lastUpdateTime > 1) Refresh();
}

// Returns whether the offer is still running. The remaining time is worked out anew from the end
// time, not counted down, so skipped frames or a long pause add no error.
bool MenuCountdownButtonElement::Refresh() {
  platform::Duration remaining = _endTime - core::TimeManager::Now();
  if (remaining <= platform::Duration::zero()) {
    Hide();
    return false;
  }
  // The member string is emptied and refilled, so its storage can serve again at the next refresh.
  _text.clear();
  core::AppendDayHourMinute(_text, remaining);
  SetText(_timeDurationText, _text);
  _lastUpdateTime = engine::Time().unscaledTime;
  return true;
}

void MenuLimitedPackButtonElement::OpenPopup() { OpenModal(Constant::MODAL_LIMITED_PACK); }

// No end date is stored: each setup counts to the coming Monday.
void MenuPinataPackButtonElement::Setup() { StartCountdown(core::TimeManager::NextMonday()); }

void MenuPinataPackButtonElement::OpenPopup() { OpenModal(Constant::MODAL_PINATA_PACK); }

void MenuSeasonalSalePackButtonElement::Setup() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Availability is asked first, so an unavailable pack never starts a countdown.
  if (!local.IsSeasonalSalePackAvailable(_type)) {
    Hide();
    return;
  }
  StartCountdown(local.GetSeasonalPackEndTime(_type));
}

void MenuSeasonalSalePackButtonElement::OpenPopup() {
  if (_type == data::SeasonalType::Halloween) OpenModal(Constant::MODAL_HALLOWEEN_PACK);
}

// ---- No timer --------------------------------------------------------------------------------------------------

void MenuNoTimerButtonElement::Setup() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The unlock depends on the player's level and saved no-timer state, so setup has to run again
  // after either changes for the button to follow.
  if (!data::FirebaseManager::Instance().NoTimerConfig().IsUnlockedIAP(local.RealCurrentLevel(), local.NoTimer())) {
    Hide();
    return;
  }
  Show();
  engine::Weak<MenuNoTimerButtonElement> self(*this);
  BindClick([self] {
    if (MenuNoTimerButtonElement* button = self.Get()) button->OnNoTimerButtonClick();
  });
}

void MenuNoTimerButtonElement::OnNoTimerButtonClick() {
  // While bought time is still running, a toast takes the place of the shop. The click sound is
  // played here because OpenModal, which otherwise plays it, is not reached.
  if (data::LocalDataManager::Instance().CheckNoTimerRemainingTime() > 0) {
    UiServices::Current().PlaySound("sfx_click_button");
    core::ToastManager::Instance().Show(std::string(StillRunningToast));
    return;
  }
  OpenModal(Constant::MODAL_NO_TIMER_IAP, std::make_shared<ModalData>());
}

// ---- Piggy bank ------------------------------------------------------------------------------------------------

void MenuScreenPiggyBankButtonElement::Setup() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (!data::FirebaseManager::Instance().PiggyConfig().IsUnlocked(local.RealCurrentLevel())) {
    _coolDownUpdateSource.reset();
    Hide();
    return;
  }
  Show();
  // This click has its own subscription, apart from the one BindClick guards. The dedicated button
  // is used when one is assigned, else the common one.
  if (!_piggyClick.Active()) {
    engine::Weak<engine::Button> button = _piggyButton ? _piggyButton : _button;
    engine::Weak<MenuScreenPiggyBankButtonElement> self(*this);
    if (engine::Button* b = button.Get())
      _piggyClick = b->onClick.Subscribe([self] {
        if (MenuScreenPiggyBankButtonElement* piggy = self.Get()) piggy->ShowPiggyPopup();
      });
  }
  // Each setup gives its loop a token from a new source, replacing the one the earlier loop was
  // given; a locked bank drops the source without starting a loop.
  _coolDownUpdateSource.emplace();
  Run(RunProcessCoolDown(engine::Weak<MenuScreenPiggyBankButtonElement>(*this), _coolDownUpdateSource->Token()));
}

// Takes a weak handle and looks the button up again after each wait, since it may be gone by then.
// A broken bank shows the time to midnight with an empty bar; once the save no longer reports it
// broken, the loop ends and the coins are written once. A bank that is not broken goes straight to
// the coins.
engine::Task<> MenuScreenPiggyBankButtonElement::RunProcessCoolDown(engine::Weak<MenuScreenPiggyBankButtonElement> self,
                                                                    engine::CancellationToken token) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  while (local.HasBreakPiggy()) {
    MenuScreenPiggyBankButtonElement* piggy = self.Get();
    if (!piggy) co_return;
    // Today plus one day is the coming midnight: at 23:58:30 the text is given 90 seconds.
    platform::DateTime midnight = core::TimeManager::Today() + std::chrono::days(1);
    int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(midnight - core::TimeManager::Now()).count());
    SetText(piggy->_piggyBankText, util::AppendSecsToHMSNoText(util::Empty(), seconds));
    SetFill(piggy->_piggyProgressFill, 0);
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
  MenuScreenPiggyBankButtonElement* piggy = self.Get();
  if (!piggy) co_return;
  int32_t coins = local.PiggyBankCoin();
  int32_t maximum = data::FirebaseManager::Instance().PiggyConfig().MaxCoins();
  // 150 coins of 1000 read "150/1000".
  SetText(piggy->_piggyBankText, std::to_string(coins) + "/" + std::to_string(maximum));
  SetFill(piggy->_piggyProgressFill, monetisation::PiggyBankModal::Fill(coins, maximum));
}

void MenuScreenPiggyBankButtonElement::ShowPiggyPopup() {
  OpenModal(Constant::MODAL_PIGGY_BANK, std::make_shared<ModalData>());
}

// ---- Starter pack ----------------------------------------------------------------------------------------------

void MenuStarterPackButtonElement::Start() {
  engine::Weak<MenuStarterPackButtonElement> self(*this);
  BindClick([self] {
    if (MenuStarterPackButtonElement* button = self.Get()) button->OpenPopup();
  });
}

void MenuStarterPackButtonElement::OpenPopup() {
  UiServices::Current().PlaySound("sfx_click_button");
  // Without a navigator the click is still heard, but nothing opens.
  if (!ScreenNavigator::Exists()) return;
  ScreenNavigator& navigator = ScreenNavigator::Instance();
  navigator.Run(navigator.DisplayStarterPackPopupAsync());
}

// ---- The balloon streak ----------------------------------------------------------------------------------------

float MenuScreenWinStreakButtonElement::Progress(int32_t reached, int32_t nextMilestone) {
  // A negative milestone means there is none left, so the bar is full; zero is caught next, before
  // it could divide. Otherwise 3 of 5 gives 0.6, and 7 of 5 is held at 1.
  if (nextMilestone < 0) return 1;
  if (nextMilestone == 0) return 0;
  return std::clamp(float(reached) / float(nextMilestone), 0.0f, 1.0f);
}

// Decides only whether the button is seen; Setup, which differs in one capital, fills it in.
void MenuScreenWinStreakButtonElement::SetUp() {
  if (!data::LocalDataManager::Instance().BalloonStreak().IsShowable()) {
    Hide();
    return;
  }
  Show();
  Setup();
}

void MenuScreenWinStreakButtonElement::Setup() {
  auto& streak = data::LocalDataManager::Instance().BalloonStreak();
  bool unlocked = streak.IsUnlocked();
  if (engine::GameObject* o = lockObj.Get()) o->SetActive(!unlocked);
  if (engine::GameObject* o = unlockObj.Get()) o->SetActive(unlocked);
  if (!unlocked)
    SetText(txtLock, "Level " + std::to_string(data::FirebaseManager::Instance().BalloonStreakConfig().LevelUnlock()));
  int32_t reached = streak.MaxStreakAchieved();
  SetFill(imgProgress, Progress(reached, streak.Table().GetNextStreakStageRequried(reached)));
  SetText(txtStreak, std::to_string(streak.CurrentStreakCached()));
  // Far enough back that the next Update passes its one-second test at once, so an unlocked button
  // gets its time text without delay.
  _lastUpdateTime = -10;
  engine::Weak<MenuScreenWinStreakButtonElement> self(*this);
  BindClick([self] {
    if (MenuScreenWinStreakButtonElement* button = self.Get()) button->ShowPopupWinstreak();
  });
}

void MenuScreenWinStreakButtonElement::Update() {
  if (!data::LocalDataManager::Exists()) return;
  auto& streak = data::LocalDataManager::Instance().BalloonStreak();
  if (!streak.IsUnlocked()) return;
  float now = engine::Time().time;
  if (now - _lastUpdateTime <= 1) return;
  _lastUpdateTime = now;
  // The menu's popups may have started a fresh event since the button was set up.
  int32_t reached = streak.MaxStreakAchieved();
  SetFill(imgProgress, Progress(reached, streak.Table().GetNextStreakStageRequried(reached)));
  SetText(txtStreak, std::to_string(streak.CurrentStreakCached()));
  auto left =
      std::chrono::duration_cast<std::chrono::seconds>(core::TimeManager::NextMonday() - core::TimeManager::Now())
          .count();
  // The cast to whole seconds drops the fraction, so the last part-second already reads "Ended".
  SetText(txtTime, left <= 0 ? std::string("Ended") : core::DayHourMinute(platform::Seconds(double(left))));
}

void MenuScreenWinStreakButtonElement::ShowPopupWinstreak() {
  // Tested at the click because a locked button is still shown and subscribed; it then stays
  // silent and opens nothing.
  if (!data::LocalDataManager::Instance().BalloonStreak().IsUnlocked()) return;
  OpenModal(Constant::MODAL_WIN_STREAK);
}

}  // namespace ui
