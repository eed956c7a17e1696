#pragma once
// The purchase analytics record ("iap_track") as every buy button fills it: the press, then the outcome the
// store gave. The shop's own opening and closing records are its own.
#include <optional>
#include <string_view>

#include "data/analytics/AnalyticsRecords.h"
#include "platform/Store.h"

namespace monetisation {

// Where the buy button sits: the menu's shop page, the deluxe-pass modal, or any other modal.
enum class PurchaseSite { ShopPage, Popup, DeluxePass };

// The moment of a purchase that is recorded.
enum class PurchaseMoment { Click, Success, Failure };

// The record of `moment` for `productId` bought at `site`; `reason` names the failure (used for Failure only).
data::IapTrackRecord PurchaseTrack(PurchaseMoment moment, PurchaseSite site, std::string_view productId,
                                   std::optional<platform::PurchaseFailureReason> reason = std::nullopt);

// Logs that record through the tracker.
void LogPurchaseTrack(PurchaseMoment moment, PurchaseSite site, std::string_view productId,
                      std::optional<platform::PurchaseFailureReason> reason = std::nullopt);

}  // namespace monetisation
