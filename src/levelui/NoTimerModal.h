#pragma once
// The in-level offer to finish the current level without its clock: free the first time the modal opens, for the
// remote price in coins after that (the free go is spent by that first opening, used or not). Too few coins opens
// the shop. The HUD pauses the level before it opens this; the modal's clean-up lets the level go on.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"

namespace levelui {

using engine::Weak;

class NoTimerModal final : public ui::AwaitableModal<ui::ModalData> {
 public:
  Weak<engine::Button> _closeButton, _buyButton;
  Weak<engine::GameObject> _useByCoinButtonObject, _useByCoinButtonDisabledObject;
  Weak<engine::Button> _buyCoinButton;
  Weak<engine::GameObject> _buyCoinObject;
  Weak<engine::Text> _currentCoinsText, _requiredToUseCoinsText, _requiredToUseCoinsDisabledText;
  int _requiredToUseCoins = 0;

  // The counters and the use button's look for the coins owned.
  void OnUpdateResources();
  // Charges the price (nothing when free) and turns the level's clock off, once per opening; with too few coins
  // opens the shop instead. A level whose clock is already off is not charged again.
  void OnBuyButtonClick();
  void RequestShopModal();
  using ui::ModalBase::Close;
  void Close() { Close(true); }
  // True once this opening has sold the level its no-timer.
  bool HasBought() const { return _bought; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
  bool _bought = false;
};

}  // namespace levelui
