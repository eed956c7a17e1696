/*
 * Connects the code field and buttons to the shared GiftCodeManager, which does the claiming. The
 * redeem button is off while a claim runs and comes back on through claimEnded.
 */
#include "ui/modals/GiftcodeModal.h"

#include "core/CoreState.h"
#include "platform/Device.h"
#include "ui/giftcode/GiftCodeManager.h"

namespace ui {

engine::Task<> GiftcodeModal::Initialize(std::shared_ptr<ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Drops earlier subscriptions, so initialising again does not make one click redeem twice.
  _clicks.Clear();
  if (engine::Button* b = _redeemButton.Get()) _clicks += b->onClick.Subscribe([this] { OnClickRedeemButton(); });
  if (engine::Button* b = _closeButton.Get()) _clicks += b->onClick.Subscribe([this] { Close(true); });
  // Codes are often pasted from a message.
  if (engine::InputField* field = _codeInputfield.Get(); field && !field->clipboard)
    field->clipboard = [] {
      platform::Device* device = core::State().device();
      return device ? device->ClipboardText() : std::string();
    };
  GiftCodeManager& manager = GiftCodeManager::Instance();
  _clicks += manager.claimEnded.Subscribe([this] { SetRedeemInteractable(true); });
  // A claim may already be running when the modal opens, so the button starts from the manager's
  // state.
  SetRedeemInteractable(!manager.IsClaiming());
}

engine::Task<> GiftcodeModal::Cleanup() {
  // Cleared before waiting for the base cleanup, so neither a click nor claimEnded reaches the
  // modal while it closes.
  _clicks.Clear();
  co_await Modal::Cleanup();
}

void GiftcodeModal::OnClickRedeemButton() {
  engine::InputField* field = _codeInputfield.Get();
  std::string code = field ? field->Text() : std::string();
  if (GiftCodeManager::Instance().ClaimGiftCode(code)) SetRedeemInteractable(false);
}

void GiftcodeModal::SetRedeemInteractable(bool interactable) {
  if (engine::Button* b = _redeemButton.Get()) b->interactable = interactable;
}

}  // namespace ui
