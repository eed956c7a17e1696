#pragma once
// The shop page of the menu: the free-coins offer and the packs on sale in one vertical list. It sets the packs up
// once, reads their prices again when the store has initialised, follows purchases and configuration changes, and
// logs when the player opens and leaves it.
#include <vector>

#include "core/Messenger.h"
#include "engine/ui/ScrollRect.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "monetisation/shop/PackElements.h"
#include "ui/menu/MenuScreenPanel.h"

namespace ui {

class MenuScreenShopPanel final : public MenuScreenPanel {
 public:
  // Set by the scene.
  engine::Weak<monetisation::FreeCoinWatchAdsElement> _freeCoinWatchAdsElement;
  engine::Weak<monetisation::RemoveAdsBundlePackElement> _removeAdsBundlePackElement;
  engine::Weak<monetisation::RemoveAdsPackElement> _removeAdsPackElement;
  engine::Weak<monetisation::PinataPackElement> _pinataPackElement;
  std::vector<engine::Weak<monetisation::BundlePackElement>> _bundlePackElements;
  std::vector<engine::Weak<monetisation::CoinPackElement>> _coinPackElements;
  std::vector<engine::Weak<monetisation::BattlePassPackElement>> _battlePassPackElements;
  engine::Weak<engine::ScrollRect> _packsScroller;

  void Initialize() override;
  void Deinitialize() override { _iapInitializedMessageRegistry.Dispose(); }
  // Logs the page's opening (an "iap_track" _show) and brings the list back to its top.
  void OnPanelSelected() override;
  // Logs the page's closing with the seconds it stayed open.
  void OnPanelDeselected() override;
  void HandleGameActionProceeded(data::GameActionType gameActionType) override;

  void SetUpPackContents();
  void OnIAPInitialized();

 private:
  void SetUpPinata();
  void SetUpPassEntries();
  core::MessageRegistration _iapInitializedMessageRegistry;
};

}  // namespace ui
