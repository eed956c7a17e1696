/*
 * Wires the buttons of the battle pass popups and carries the player from one to the next.
 * Initialize drops old click subscriptions before binding, so a popup set up again does not run a
 * handler twice per click. Follow-up popups are found by template key, with CurrentType picking
 * the variant. The deluxe popup and the manager share a flag saying that the purchase began at the
 * lose panel; it must be read before the deluxe popup closes, since closing clears it.
 */
#include "liveops/pass/BattlePassPopups.h"

#include "core/localization/LocalizationUtils.h"
#include "data/analytics/AnalyticsRecords.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameEventDispatcher.h"
#include "liveops/BattlePassManager.h"
#include "monetisation/iap/IapControl.h"
#include "platform/Store.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace liveops {

using engine::Weak;

namespace {

using util::live::SetText;

// Subscribes a member function to a button for as long as the bag keeps the subscription. An unset
// button is skipped. The lambda holds a weak handle, not a pointer, because the button could fire
// after the modal is destroyed.
template <class Modal>
void Bind(engine::SubscriptionBag& bag, Modal& modal, const Weak<engine::Button>& button, void (Modal::*action)()) {
  engine::Button* b = button.Get();
  if (!b) return;
  Weak<Modal> self(modal);
  bag += (b->onClick.Subscribe([self, action] {
    if (Modal* m = self.Get()) (m->*action)();
  }));
}

// Starts loading a popup without waiting for it. With no navigator or no template under this key
// it returns silently, and the data passed in, callback included, goes unused.
void OpenPassPopup(std::string_view key, std::shared_ptr<ui::ModalData> data = nullptr) {
  if (!ui::ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) return;
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}, std::move(data)));
}

// Type 0 is used when there is no manager, so callers still have a key to look up.
int32_t CurrentType() {
  BattlePassManager* manager = PassManager();
  return manager ? int32_t(manager->BattlePassType()) : 0;
}

}  // namespace

// ---- Start ----------------------------------------------------------------------------------------------------------

engine::Task<> StartBattlePassModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  Bind(_clicks, *this, startButton, &StartBattlePassModal::OnClickStart);
  Bind(_clicks, *this, closeButton, &StartBattlePassModal::OnClickClose);
  if (_countdown) _countdown->Cancel();
  _countdown.emplace();
  Run(RunCountdown(Weak<StartBattlePassModal>(*this), _countdown->Token()));
  co_await AwaitableModal::Initialize(std::move(data));
}

engine::Task<> StartBattlePassModal::Cleanup() {
  if (_countdown) _countdown->Cancel();
  _countdown.reset();
  co_await AwaitableModal::Cleanup();
}

// Rewrites the timer once a second until the token is cancelled or the modal or manager is gone.
// It can outlive the modal, so both pointers are fetched again after each delay.
engine::Task<> StartBattlePassModal::RunCountdown(Weak<StartBattlePassModal> self, engine::CancellationToken token) {
  while (true) {
    StartBattlePassModal* modal = self.Get();
    BattlePassManager* manager = PassManager();
    if (!modal || !manager) co_return;
    int32_t unlock = data::FirebaseManager::Instance().BattlePassConfig().LevelUnlock();
    // Below the unlock level the text is set once and the loop ends, so a level gained meanwhile
    // shows after the next Initialize. With an unlock level of 20, level 19 stops here and level
    // 20 gets the countdown.
    if (data::LocalDataManager::Instance().RealCurrentLevel() < unlock) {
      SetText(modal->timer, "Unlock at level " + std::to_string(unlock));
      co_return;
    }
    SetText(modal->timer, PassCountdownText(*manager));
    co_await engine::Delay(1, engine::TimeKind::Scaled, token);
  }
}

void StartBattlePassModal::OnClickStart() {
  Close(true);
  OpenPassPopup(data::Constant::GetBattlePassModal(CurrentType()));
  data::AppEventTracker::Feature_Track_ViewPopUp(data::AppEventTracker::Feature::_battle_pass, true);
}

// ---- End ------------------------------------------------------------------------------------------------------------

engine::Task<> EndBattlePassModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _closed = false;
  _clicks.Clear();
  Bind(_clicks, *this, closeBtn, &EndBattlePassModal::ClosePanel);
  Bind(_clicks, *this, continueBtn, &EndBattlePassModal::ClosePanel);
  co_await AwaitableModal::Initialize(std::move(data));
}

void EndBattlePassModal::ClosePanel() {
  // Both buttons lead here, and a second click before the popup is gone would ask for the
  // remaining rewards again.
  if (_closed) return;
  _closed = true;
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->LivesResourceUpdated.Raise();
  if (BattlePassManager* manager = PassManager()) manager->ShowClaimRemainReward();
  Close(true);
}

// ---- Deluxe ---------------------------------------------------------------------------------------------------------

engine::Task<> DeluxeBattlePassModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  Bind(_clicks, *this, buyButton, &DeluxeBattlePassModal::OnClickIAP);
  Bind(_clicks, *this, closeButton, &DeluxeBattlePassModal::OnClickClose);
  auto* control = engine::Runtime::Current().FindSystem<monetisation::IapControl>();
  SetText(priceText, control ? control->GetLocalizedPriceString(data::SellPackType::Wooden_Pass)
                             : monetisation::IapControl::GetBasePriceString(data::SellPackType::Wooden_Pass));
  co_await Modal::Initialize(std::move(data));
}

void DeluxeBattlePassModal::OnClickIAP() {
  using Track = data::IapTrackRecord;
  // The constant pack id is the fallback when the lookup has no value; tracking and purchase share
  // the result.
  std::string product(
      data::Constant::GetSellPackId(data::SellPackType::Wooden_Pass).value_or(data::Constant::PACK_WOODEN_PASS));
  Track track{.action_name = Track::ACTION_NAME::_click_button_iap,
              .action_type = Track::ACTION_TYPE::_action,
              .product_id = product,
              .placement = Track::PLACEMENT::_battle_pass,
              .type_shop = Track::TYPE_SHOP::_battle_pass};
  data::Tracker::LogEvent(track);
  auto* control = engine::Runtime::Current().FindSystem<monetisation::IapControl>();
  if (!control) return;
  // The store may answer after the popup has closed. Each callback owns a copy of the track
  // record, so the result is logged either way, and the weak handle guards just the popup's own
  // reaction.
  Weak<DeluxeBattlePassModal> self(*this);
  control->PurchaseButtonClick(
      product,
      [self, track]() mutable {
        track.action_name = Track::ACTION_NAME::_purchase_success;
        data::Tracker::LogEvent(track);
        if (DeluxeBattlePassModal* modal = self.Get()) modal->OnBuySuccess();
      },
      [self, track](const std::string&, platform::PurchaseFailureReason reason) mutable {
        track.action_name = Track::ACTION_NAME::_purchase_error;
        track.error_message = std::string(platform::NameOf(reason));
        data::Tracker::LogEvent(track);
        if (DeluxeBattlePassModal* modal = self.Get())
          modal->ShowToast(core::LocalizationUtils::GetGeneralLocalized(core::LocalizeKeys::FAIL_TO_PURCHASE));
      });
}

// The lose panel flag decides whether the thanks popup gets a revive callback, so it is read
// before OnClickClose below resets it. Without a manager the plain thanks popup opens.
void DeluxeBattlePassModal::OnBuySuccess() {
  BattlePassManager* manager = PassManager();
  std::string_view bought = data::Constant::GetBattlePassBoughtModal(CurrentType());
  if (manager && manager->IsBuyBattlePassFromLosePanel()) {
    // Bought on the way out of a lost level: closing the thanks revives it. The director ignores the revive
    // when no lost level is waiting, so a purchase from the menu revives nothing.
    OpenPassPopup(bought, std::make_shared<ui::ModalData>([] {
                    flow::RaiseGameAction(data::GameActionType::ReviveLevel);
                    if (ui::ScreenNavigator::Exists()) ui::ScreenNavigator::Instance().PopAllModals();
                  }));
  } else {
    OpenPassPopup(bought);
  }
  OnClickClose();
  flow::RaiseGameAction(data::GameActionType::TriggerBattlePass);
}

void DeluxeBattlePassModal::OnClickClose() {
  // Clearing the flag on close keeps a later purchase from the menu from being taken for one made
  // at the lose panel.
  if (BattlePassManager* manager = PassManager()) manager->SetBuyBPFromLosePanel(false);
  Close(true);
}

// ---- Bought ---------------------------------------------------------------------------------------------------------

engine::Task<> BoughtBattlePassModal::Initialize(std::shared_ptr<ui::ModalData> data) {
  _clicks.Clear();
  Bind(_clicks, *this, closeButton, &BoughtBattlePassModal::OnClickClose);
  Bind(_clicks, *this, okButton, &BoughtBattlePassModal::OnClickClose);
  co_await Modal::Initialize(std::move(data));
}

}  // namespace liveops
