#pragma once
// The platform's in-app purchasing service as the game calls it: a catalogue of consumable products, purchase
// requests, the completion of reported purchases, and the reasons a start or a purchase fails. No call answers
// inside itself: every result is queued and delivered by Pump, which the owner calls once a frame on the main
// thread. A reported purchase stays unfinished, and is reported again at the next start, until the game
// finishes its transaction; the game finishes it only once what it bought is safely kept.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why a purchase failed, by the store's numbering.
enum class PurchaseFailureReason : int32_t {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  ValidationFailure = 7,
  StoreNotConnected = 8,
  PurchaseMissing = 9,
  Unknown = 10,
};
inline constexpr int32_t PurchaseFailureReasonCount = 11;

// Why the store could not start.
enum class StoreStartFailureReason : int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };

// The reason's name as callers log it ("UserCancelled"); "Unknown" for a value out of range.
std::string_view NameOf(PurchaseFailureReason reason);
std::string_view NameOf(StoreStartFailureReason reason);

// One consumable product the game offers, with the base price in US dollars that is shown until the store
// gives its own price text.
struct StoreProductDefinition {
  std::string id;
  float basePrice = 0;
};

// A product as the store knows it once it has started.
struct StoreProduct {
  std::string id;
  std::string priceText;    // the store's localized price, formatted for display ("$1.99")
  double price = 0;         // the localized price as a number
  std::string currency;     // ISO 4217 code
  bool hasReceipt = false;  // the store holds a finished purchase of it
};

// A purchase the store reports as paid; it stays unfinished until FinishTransaction names its transaction.
struct StorePurchase {
  std::string transactionId;  // unique for every purchase, across runs
  StoreProduct product;
  std::string receipt;  // the store's proof of the purchase, as text
};

// What the store reports; each runs from Pump. Any may be unset.
struct StoreListener {
  std::function<void()> ready;
  std::function<void(StoreStartFailureReason)> startFailed;
  std::function<void(const StorePurchase&)> purchased;
  std::function<void(const std::string& productId, PurchaseFailureReason)> purchaseFailed;
};

class Store {
 public:
  virtual ~Store() = default;
  // Starts the store with the game's catalogue; it answers ready or startFailed. Once ready, it reports every
  // purchase that is still unfinished from an earlier run. A second start replaces the listener and the catalogue.
  virtual void Start(std::vector<StoreProductDefinition> products, StoreListener listener) = 0;
  // Whether the store has answered ready.
  virtual bool IsReady() const = 0;
  // The product of `productId` once the store is ready; null before, or for an id it does not list. The pointer
  // is valid until the next Start.
  virtual const StoreProduct* FindProduct(std::string_view productId) const = 0;
  // Asks for the purchase of a product; it answers purchased or purchaseFailed for that product.
  virtual void Purchase(std::string_view productId) = 0;
  // Finishes a reported purchase: it will not be reported again. An unknown id is ignored.
  virtual void FinishTransaction(std::string_view transactionId) = 0;
  // Delivers the answers queued before this call; answers queued meanwhile wait for the next Pump.
  virtual void Pump() = 0;
};

}  // namespace platform
