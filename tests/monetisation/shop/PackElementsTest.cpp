// The words a pack card writes of its own: unlimited lives as hours or minutes, and the pinata's discount by tier.
#include "monetisation/shop/PackElements.h"

#include <gtest/gtest.h>

namespace monetisation {
namespace {

TEST(PackElements, UnlimitedTimeReadsAsHoursOrMinutes) {
  struct Case {
    int32_t minutes;
    const char* bundle;  // whole hours only
    const char* pinata;  // minutes below an hour
  };
  for (Case c : {Case{180, "3h", "3h"}, Case{60, "1h", "1h"}, Case{90, "1h", "1h"}, Case{30, "0h", "30m"},
                 Case{15, "0h", "15m"}}) {
    SCOPED_TRACE(c.minutes);
    EXPECT_EQ(PackElement::HoursText(c.minutes), c.bundle);
    EXPECT_EQ(PackElement::HoursOrMinutesText(c.minutes), c.pinata);
  }
}

TEST(PackElements, OnlyTheFirstPinataTierIsEightyPercentOff) {
  EXPECT_EQ(PinataPackElement::PercentText(data::SellPackType::Pinata_1), "80%");
  EXPECT_EQ(PinataPackElement::PercentText(data::SellPackType::Pinata_2), "40%");
  EXPECT_EQ(PinataPackElement::PercentText(data::SellPackType::Pinata_3), "40%");
}

}  // namespace
}  // namespace monetisation
