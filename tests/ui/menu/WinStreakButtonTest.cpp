// The menu's balloon button: its bar climbs towards the next milestone.
#include <gtest/gtest.h>

#include "ui/menu/MenuOfferButtons.h"

namespace ui {
namespace {

TEST(MenuWinStreakButton, FillsTowardsTheNextMilestone) {
  struct Case {
    int32_t reached, next;
    float fill;
  } cases[] = {
      {12, 15, 0.8f},  // on the way
      {45, -1, 1.0f},  // past the last milestone: full
      {0, 3, 0.0f},    // nothing yet
      {0, 0, 0.0f},    // a table whose first milestone is 0 divides by nothing
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(MenuScreenWinStreakButtonElement::Progress(c.reached, c.next), c.fill)
        << c.reached << " " << c.next;
}

}  // namespace
}  // namespace ui
