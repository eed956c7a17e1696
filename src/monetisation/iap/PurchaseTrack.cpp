/*
 * Turns one moment of a purchase into a filled analytics record and hands it to the tracker. The
 * record is built apart from the logging, so it can be made and inspected without sending
 * anything.
 */
#include "monetisation/iap/PurchaseTrack.h"

#include <string>

#include "data/analytics/AnalyticsTracker.h"

namespace monetisation {

using Track = data::IapTrackRecord;

Track PurchaseTrack(PurchaseMoment moment, PurchaseSite site, std::string_view productId,
                    std::optional<platform::PurchaseFailureReason> reason) {
  Track record;
  switch (moment) {
    case PurchaseMoment::Click:
      record.action_name = Track::ACTION_NAME::_click_button_iap;
      break;
    case PurchaseMoment::Success:
      record.action_name = Track::ACTION_NAME::_purchase_success;
      break;
    case PurchaseMoment::Failure:
      record.action_name = Track::ACTION_NAME::_purchase_error;
      // Without a reason the message keeps the record's default, and a reason passed with another
      // moment is ignored.
      if (reason) record.error_message = std::string(platform::NameOf(*reason));
      break;
  }
  record.action_type = Track::ACTION_TYPE::_action;
  record.product_id = std::string(productId);
  // The site sets two fields together. A success at Popup, for example, gives _purchase_success
  // with _shop_popup and _shop: the popup shares its shop type with the shop page and differs from
  // it by placement.
  switch (site) {
    case PurchaseSite::ShopPage:
      record.placement = Track::PLACEMENT::_shop_menu;
      record.type_shop = Track::TYPE_SHOP::_shop;
      break;
    case PurchaseSite::Popup:
      record.placement = Track::PLACEMENT::_shop_popup;
      record.type_shop = Track::TYPE_SHOP::_shop;
      break;
    case PurchaseSite::DeluxePass:
      record.placement = Track::PLACEMENT::_battle_pass;
      record.type_shop = Track::TYPE_SHOP::_battle_pass;
      break;
  }
  return record;
}

void LogPurchaseTrack(PurchaseMoment moment, PurchaseSite site, std::string_view productId,
                      std::optional<platform::PurchaseFailureReason> reason) {
  data::Tracker::LogEvent(PurchaseTrack(moment, site, productId, reason));
}

}  // namespace monetisation
