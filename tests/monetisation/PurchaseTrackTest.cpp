// The purchase analytics record is filled alike by every buy button: what each moment and site write.
#include "monetisation/iap/PurchaseTrack.h"

#include <gtest/gtest.h>

namespace monetisation {
namespace {

using Track = data::IapTrackRecord;

// Three rows walk through click, success and failure, each from a different site, so a field
// filled from the wrong argument shows up. The site decides both placement and type_shop: the shop
// page and the popup share _shop but differ in placement.
TEST(PurchaseTrack, EachMomentAndSiteFillTheirFields) {
  struct Case {
    PurchaseMoment moment;
    PurchaseSite site;
    Track::ACTION_NAME name;
    Track::PLACEMENT placement;
    Track::TYPE_SHOP typeShop;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {PurchaseMoment::Click, PurchaseSite::ShopPage, Track::ACTION_NAME::_click_button_iap,
       Track::PLACEMENT::_shop_menu, Track::TYPE_SHOP::_shop, std::nullopt},
      {PurchaseMoment::Success, PurchaseSite::Popup, Track::ACTION_NAME::_purchase_success,
       Track::PLACEMENT::_shop_popup, Track::TYPE_SHOP::_shop, std::nullopt},
      {PurchaseMoment::Failure, PurchaseSite::DeluxePass, Track::ACTION_NAME::_purchase_error,
       Track::PLACEMENT::_battle_pass, Track::TYPE_SHOP::_battle_pass, "PaymentDeclined"},
  };
  for (const Case& c : cases) {
    // The trace prints the action's number, which tells the rows apart when a check fails.
    SCOPED_TRACE(int(c.name));
    // The failure reason is passed in every row, even for a click and a success, so the empty
    // error_message expected there shows that the reason is dropped, not that it was missing.
    Track record = PurchaseTrack(c.moment, c.site, "coin_pack_2", platform::PurchaseFailureReason::PaymentDeclined);
    EXPECT_EQ(record.action_name, c.name);
    EXPECT_EQ(record.action_type, Track::ACTION_TYPE::_action);
    EXPECT_EQ(record.product_id, "coin_pack_2");
    EXPECT_EQ(record.placement, c.placement);
    EXPECT_EQ(record.type_shop, c.typeShop);
    EXPECT_EQ(record.error_message, c.error) << "only a failure names its reason";
    EXPECT_FALSE(record.view_from.has_value());
    EXPECT_FALSE(record.duration.has_value());
  }
}

}  // namespace
}  // namespace monetisation
