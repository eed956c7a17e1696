#pragma once
// The gift-code modal, opened from the settings: the player types a code and redeems it through the gift-code
// client, which tells the outcome with a toast; the modal stays open. While a claim runs the redeem button rests,
// so a double tap claims once.
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "ui/navigation/Modal.h"

namespace ui {

class GiftcodeModal final : public Modal<ModalData> {
 public:
  engine::Weak<engine::InputField> _codeInputfield;
  engine::Weak<engine::Button> _redeemButton, _closeButton;

  void OnClickRedeemButton();

 protected:
  engine::Task<> Initialize(std::shared_ptr<ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  void SetRedeemInteractable(bool interactable);
  engine::SubscriptionBag _clicks;
};

}  // namespace ui
