#pragma once
// The packs on sale in the shop: each shows what it holds and its price, and buys itself through the store when
// its button is pressed. Until the game has a store the price is the pack's list price and a press says the store
// is not available; the store announces itself with IAPInitializedMessage, after which prices are read again.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace monetisation {

// Published on the message bus once the store has its products.
struct IAPInitializedMessage {};

class PackElement : public engine::Component {
 public:
  // Set by the scene.
  std::string productId;
  std::string listPrice;  // shown while the store has no price of its own
  engine::Weak<engine::Text> priceText;
  engine::Weak<engine::Button> buyButton;

  // Binds the buy button once and shows the price; isInShopMenu tells where the pack is shown.
  virtual void SetUp(bool isInShopMenu);
  // Writes the price again (after the store has initialised).
  void UpdatePriceVisual();
  void OnClickBuyButton();
  // How many times SetUp has run (the shop's refreshes are counted by tests).
  int SetUpCount() const { return _setUps; }

 private:
  engine::Subscription _click;
  int _setUps = 0;
};

class CoinPackElement final : public PackElement {};
class BundlePackElement final : public PackElement {};
// The ad-removal packs hide themselves once ad removal is owned.
class RemoveAdsPackElement final : public PackElement {
 public:
  void SetUp(bool isInShopMenu) override;
};
class RemoveAdsBundlePackElement final : public PackElement {
 public:
  void SetUp(bool isInShopMenu) override;
};
class PinataPackElement final : public PackElement {};

}  // namespace monetisation
