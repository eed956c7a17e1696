#pragma once
// The look of the shop: the list of packs shared by the menu's shop page and the shop modal, and the modal itself.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "monetisation/shop/PackElements.h"

namespace content {

// The elements of one shop list, for its page or modal to keep.
struct ShopPackViews {
  engine::Weak<monetisation::FreeCoinWatchAdsElement> freeCoins;
  engine::Weak<monetisation::PinataPackElement> pinata;
  engine::Weak<monetisation::RemoveAdsBundlePackElement> removeAdsBundle;
  engine::Weak<monetisation::RemoveAdsPackElement> removeAds;
  std::vector<engine::Weak<monetisation::BundlePackElement>> bundles;
  std::vector<engine::Weak<monetisation::CoinPackElement>> coins;
  std::vector<engine::Weak<monetisation::BattlePassPackElement>> passes;
};

// Adds a card for every pack to a scrolling list's content, each `width` wide: free coins, the week's pinata, the
// ad-removal bundle and pack, the three bundles, the six coin packs and the deluxe-pass entries.
ShopPackViews BuildShopPacks(engine::GameObject& list, float width);

// A card of the store's booster pack, `width` wide, for the in-level booster shops.
engine::Weak<monetisation::BoosterPackElement> BuildBoosterPackCard(engine::GameObject& parent, float width);

// Registers the shop modal's template.
void RegisterShopModal(engine::World& world);

}  // namespace content
