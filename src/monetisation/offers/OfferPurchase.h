#pragma once
// How an offer buys itself: the purchase record of each step, the store call, and the toast when it fails. The
// offers sit in popups, so their records carry the popup placement of the shop.
#include <functional>
#include <string>
#include <string_view>

#include "data/definitions/Definitions.h"
#include "platform/Store.h"

namespace monetisation {

// The store's price text of a pack, or its base price while the game has no store.
std::string OfferPriceText(data::SellPackType type);

struct OfferPurchase {
  std::string productId{};
  // Whether the press itself is recorded (some offers record only the outcome).
  bool logClick = true;
  // After the success record; the goods are granted and saved by then.
  std::function<void()> succeeded{};
  // After the error record and the failure toast.
  std::function<void(platform::PurchaseFailureReason)> failed{};
};

// Starts the purchase through the store. A refused start (another purchase running, the store not ready, an
// unknown product) calls neither callback and shows nothing.
void BuyOffer(OfferPurchase purchase);

// The toast of a failed purchase.
inline constexpr std::string_view FailToPurchaseKey = "Fail To Purchase";

}  // namespace monetisation
