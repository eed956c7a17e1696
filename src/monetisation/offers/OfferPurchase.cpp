/*
 * Runs one offer's purchase from press to outcome against the store system of the current engine
 * runtime. BuyOffer logs the press, then gives the store two callbacks; whichever runs logs its
 * outcome first and calls the offer's own callback last. Without a store, prices fall back to the
 * static base price and a purchase ends at once.
 */
#include "monetisation/offers/OfferPurchase.h"

#include <utility>

#include "core/localization/LocalizationUtils.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "monetisation/iap/IapControl.h"

namespace monetisation {
namespace {

using TrackOfferPurchase = data::IapTrackRecord;

void LogStep(TrackOfferPurchase::ACTION_NAME step, const std::string& productId,
             std::optional<std::string> error = {}) {
  TrackOfferPurchase record;
  record.action_name = step;
  record.action_type = TrackOfferPurchase::ACTION_TYPE::_action;
  record.product_id = productId;
  record.placement = TrackOfferPurchase::PLACEMENT::_shop_popup;
  record.type_shop = TrackOfferPurchase::TYPE_SHOP::_shop;
  record.error_message = std::move(error);
  data::Tracker::LogEvent(record);
}

IapControl* Store() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindSystem<IapControl>() : nullptr;
}

}  // namespace

std::string OfferPriceText(data::SellPackType type) {
  if (IapControl* store = Store()) return store->GetLocalizedPriceString(type);
  return IapControl::GetBasePriceString(type);
}

void BuyOffer(OfferPurchase purchase) {
  IapControl* store = Store();
  // This check comes before the click record, so a press without a store leaves an error in the
  // log but no analytics record, and neither callback runs.
  if (!store) {
    engine::LogError("No store to buy {} from", purchase.productId);
    return;
  }
  if (purchase.logClick) LogStep(TrackOfferPurchase::ACTION_NAME::_click_button_iap, purchase.productId);
  // The success callback takes its own copy, because the purchase is gone once this function
  // returns.
  std::string id = purchase.productId;
  store->PurchaseButtonClick(
      id,
      [id, succeeded = std::move(purchase.succeeded)] {
        LogStep(TrackOfferPurchase::ACTION_NAME::_purchase_success, id);
        if (succeeded) succeeded();
      },
      [failed = std::move(purchase.failed)](const std::string& productId, platform::PurchaseFailureReason reason) {
        // The failure record uses the product id the store reports, not the one captured at the
        // press.
        LogStep(TrackOfferPurchase::ACTION_NAME::_purchase_error, productId, std::string(platform::NameOf(reason)));
        core::ToastManager::Instance().Show(core::LocalizationUtils::GetGeneralLocalized(FailToPurchaseKey));
        if (failed) failed(reason);
      });
}

}  // namespace monetisation
