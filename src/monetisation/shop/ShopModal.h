#pragma once
// The popup shop, opened from the booster shops, the lose and refill modals and the menu when coins run short: the
// player's coins, free coins for a video, the ad-removal packs, the bundles, the coin packs, the deluxe-pass
// entries and the week's pinata. It follows purchases while open and logs how long it stayed open.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "monetisation/shop/PackElements.h"
#include "ui/navigation/Modal.h"

namespace monetisation {

class ShopModal final : public ui::Modal<ui::ModalData> {
 public:
  // Set by the scene.
  engine::Weak<FreeCoinWatchAdsElement> _freeCoinWatchAdsElement;
  engine::Weak<RemoveAdsBundlePackElement> _removeAdsBundlePackElement;
  engine::Weak<RemoveAdsPackElement> _removeAdsPackElement;
  std::vector<engine::Weak<BundlePackElement>> _bundlePackElements;
  std::vector<engine::Weak<CoinPackElement>> _coinPackElements;
  std::vector<engine::Weak<BattlePassPackElement>> _battlePassPackElements;
  engine::Weak<PinataPackElement> _pinataPackElement;
  engine::Weak<engine::Button> _closeButton;
  engine::Weak<engine::Text> _currentCoinsText;     // may be absent
  engine::Weak<engine::ScrollRect> _packsScroller;  // may be absent; brought back to the top at each opening

  void SetUpPackContents();
  void OnGameActionProceeded(data::GameActionType type);
  void OnClickCloseButton();
  // Game time at which this opening finished initialising.
  float StartActiveTime() const { return _startActiveTime; }

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  // Writes the coins whenever they differ from what is shown.
  void LateUpdate() override;

 private:
  void SetUpPinata();

  float _startActiveTime = 0;
  int64_t _currentCoin = -1;
  engine::Subscription _closeClick;
  engine::Subscription _actions;
};

}  // namespace monetisation
