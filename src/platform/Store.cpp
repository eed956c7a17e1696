/*
 * Maps failure reasons to their log names, through a table for purchases and a switch for store
 * starts.
 */
#include "platform/Store.h"

#include <array>

namespace platform {

std::string_view NameOf(PurchaseFailureReason reason) {
  // The enum's value is the index, so the names must follow its numbering: UserCancelled is 4 and
  // picks the fifth entry. A new reason needs its name here and a higher
  // PurchaseFailureReasonCount; a forgotten name would leave an empty entry at the end.
  static constexpr std::array<std::string_view, PurchaseFailureReasonCount> names{"PurchasingUnavailable",
                                                                                  "ExistingPurchasePending",
                                                                                  "ProductUnavailable",
                                                                                  "SignatureInvalid",
                                                                                  "UserCancelled",
                                                                                  "PaymentDeclined",
                                                                                  "DuplicateTransaction",
                                                                                  "ValidationFailure",
                                                                                  "StoreNotConnected",
                                                                                  "PurchaseMissing",
                                                                                  "Unknown"};
  // A negative value converts to a huge size_t, so one comparison guards both ends: -1 and 11 both
  // give "Unknown".
  auto index = size_t(reason);
  return index < names.size() ? names[index] : "Unknown";
}

std::string_view NameOf(StoreStartFailureReason reason) {
  switch (reason) {
    case StoreStartFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case StoreStartFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case StoreStartFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  // An enum with a fixed underlying type can hold values without a name, such as 3, and those end
  // here.
  return "Unknown";
}

}  // namespace platform
