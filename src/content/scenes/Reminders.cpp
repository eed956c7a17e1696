/*
 * Fills a notification controller with fixed reminder texts, each a title and a body, in three
 * tables: one by weekday and two by length of absence. Nothing is scheduled here; the tables are
 * only assigned to the component, which stays on the object it was added to.
 */
#include "content/scenes/Reminders.h"

#include "core/notification/NotificationController.h"

namespace content {

// A text's place in its table is its only key, so moving an entry changes when it is used:
// "Midweek Refresher" is fourth, index 3, which counted from Sunday at 0 is Wednesday.
core::NotificationController& BuildNotificationController(engine::GameObject& root) {
  auto& controller = root.Add<core::NotificationController>();
  // By the day of the week the reminder fires on, Sunday first.
  controller.contents1 = {{
      {"Sunday at the Stand", "The sun is out and the trays are empty. Come and fill a few cups!"},
      {"A Fresh Week of Juice", "New puzzles are lined up on the conveyors. Start the week with a sip!"},
      {"The Stand Is Open", "Lemon, berry or leaf? The cups are waiting for their trays."},
      {"Midweek Refresher", "Take a little break by the sea and clear a board or two."},
      {"Cups on the Move", "The conveyors are rolling. Slide the trays and catch every cup!"},
      {"Friday Sunshine", "End the week with a cool puzzle at the drinks stand."},
      {"Weekend by the Sea", "The beach is busy and the stand could use a hand. Come and play!"},
  }};
  // For a player who has stayed away 4, 7, 14, 21 and 30 days; each reminder takes one of the two sets.
  controller.noactive_1 = {{
      {"We Miss You at the Stand", "The trays have been waiting for you. Drop by and fill a few cups!"},
      {"New Boards to Try", "Fresh puzzles have rolled in on the conveyors. Come and see!"},
      {"The Sea Breeze Is Back", "Grab a juice and clear a board. Your next level is ready."},
      {"Something New at the Stand", "Tricky trays and new levels are waiting on the counter."},
      {"Still Thirsty for Puzzles?", "A whole month of boards has piled up. Come back and play!"},
  }};
  // Runs parallel to noactive_1: the third entry in either set is for 14 days away. Keep both in
  // the same order.
  controller.noactive_2 = {{
      {"A Treat Is Waiting", "A cool drink and a new puzzle are waiting at the counter."},
      {"Ready for a Fresh Round", "Your lives have had a good rest. Jump back in and play!"},
      {"We Kept Your Spot", "Your level is right where you left it. Ready for another round?"},
      {"A Gift by the Sea", "Win a level today and the stand pays out in coins. Tap to play!"},
      {"Come Back for a Sip", "It has been a while! The cups and trays are ready when you are."},
  }};
  return controller;
}

}  // namespace content
