/*
 * Drives the lives widget and its manager through lost lives, elapsed time and pauses, then reads
 * the result from the widget's texts and panels. Time moves when a test advances the fixture's
 * clock, and a frame must run afterwards before the widget is read. Changes made straight in local
 * data are followed by a raised LivesResourceUpdated event where the widget is expected to notice
 * them.
 */
#include <gtest/gtest.h>

#include "data/local/LocalDataFixture.h"
#include "flow/GameEventDispatcher.h"
#include "flow/LivesResourceManager.h"

namespace flow {
namespace {

using engine::GameObject;

// Assembles the widget by hand, one child object per panel, button and countdown, then hands it to
// the manager. Initialize is left to each test, so lives can be removed before the first display.
class LivesTest : public data::testing::LocalDataTest {
 protected:
  LivesTest() {
    GameObject& root = GameObject::Create("Lives");
    element = &root.Add<LivesResourceElement>();
    // Fills the caller's text reference with a new child's Text and returns the panel object, so
    // one call wires both fields.
    auto panel = [&](const char* name, engine::Weak<engine::Text>& text) -> GameObject& {
      GameObject& object = GameObject::Create(name, &root);
      text = GameObject::Create("Count", &object).Add<engine::Text>();
      return object;
    };
    element->fullLivesStatusPanelObject = panel("Full", element->fullLivesText);
    element->notFullLivesStatusPanelObject = panel("NotFull", element->currentLivesText);
    // The unlimited panel shows no count, but the helper still needs somewhere to put its text.
    engine::Weak<engine::Text> unused;
    element->unlimitedLivesStatusPanelObject = panel("Unlimited", unused);
    element->refillLivesButton = GameObject::Create("Refill", &root).Add<engine::Button>();
    auto countdown = [&](const char* name) {
      auto& timer = GameObject::Create(name, &root).Add<LivesCountdown>();
      timer.timeText = timer.gameObject().Add<engine::Text>();
      return engine::Weak<LivesCountdown>(timer);
    };
    element->restoreNextLivesTimeRemainElement = countdown("Next");
    element->unlimitedRemainTimeRemainElement = countdown("UnlimitedTime");
    manager = &GameObject::Create("LivesResourceManager").Add<LivesResourceManager>();
    manager->livesResourceElement = *element;
  }
  void LoseLives(int count) {
    Local().RemoveResource(data::ResourceType::Lives, count, data::ResourceSpendSourceType::Cheat, false, false);
  }
  // The whole interval lands in a single frame, so a countdown may jump straight past its end.
  void Pass(int seconds) {
    clock.Advance(platform::Seconds(seconds));
    Frames(1);
  }
  bool Showing(const engine::Weak<GameObject>& panel) const { return panel->ActiveSelf(); }

  LivesResourceElement* element = nullptr;
  LivesResourceManager* manager = nullptr;
};

// A life takes 30 minutes. 5 minutes in play plus 70 away make 75: two lives (1 + 2 = 3) and 15
// minutes into the next period, leaving 15:00.
TEST_F(LivesTest, AResumeGrantsTheLivesEarnedWhileAwayAndCountsOnFromThePartPeriod) {
  LoseLives(4);
  Local().GetRestoreNextLifeRemainingTime();  // the next-life countdown starts now
  manager->Initialize({});
  EXPECT_EQ(element->Status(), LivesResourceStatusType::NotFull);
  EXPECT_EQ(element->currentLivesText->text, "1");
  EXPECT_EQ(element->restoreNextLivesTimeRemainElement->timeText->text, "30:00");
  Pass(5 * 60);
  runtime.SetPaused(true);
  clock.Advance(platform::Seconds(70 * 60));
  runtime.SetPaused(false);
  Frames(1);
  EXPECT_EQ(element->currentLivesText->text, "3");
  EXPECT_EQ(element->restoreNextLivesTimeRemainElement->timeText->text, "15:00");
  EXPECT_TRUE(Showing(element->notFullLivesStatusPanelObject));
  EXPECT_FALSE(Showing(element->fullLivesStatusPanelObject));

  runtime.SetPaused(true);
  // Two hours would cover four more lives, after 15, 45, 75 and 105 minutes, but the count must
  // stop at the full 5.
  clock.Advance(platform::Seconds(2 * 3600));
  runtime.SetPaused(false);
  Frames(1);
  EXPECT_EQ(element->Status(), LivesResourceStatusType::Full);
  EXPECT_EQ(element->fullLivesText->text, "5");
  EXPECT_EQ(Local().GetResource(data::ResourceType::Lives), 5);
}

TEST_F(LivesTest, TheCountdownsEndInTheirGrantsAndTheWidgetFollows) {
  LoseLives(1);
  manager->Initialize({});
  EXPECT_EQ(element->currentLivesText->text, "4");
  // One second short of the 1800-second period, so the text reads 00:01 and the life is not
  // granted yet. The next second grants it without the test raising an event.
  Pass(1799);
  EXPECT_EQ(element->restoreNextLivesTimeRemainElement->timeText->text, "00:01");
  EXPECT_EQ(element->Status(), LivesResourceStatusType::NotFull);
  Pass(1);
  EXPECT_EQ(element->Status(), LivesResourceStatusType::Full);
  EXPECT_EQ(Local().GetResource(data::ResourceType::Lives), 5);

  Local().AddUnlimitedLivesEndTime(600);
  // Adding unlimited time is paired with this event before the widget is read; 600 seconds then
  // show as 10:00. When they run out, the status falls back to Full because the stored lives are
  // still 5.
  flow::EventDispatcher()->LivesResourceUpdated.Raise();
  EXPECT_EQ(element->Status(), LivesResourceStatusType::Unlimited);
  EXPECT_TRUE(Showing(element->unlimitedLivesStatusPanelObject));
  EXPECT_EQ(element->unlimitedRemainTimeRemainElement->timeText->text, "10:00");
  Pass(600);
  EXPECT_FALSE(Local().IsInUnlimitedLivesStatus());
  EXPECT_EQ(element->Status(), LivesResourceStatusType::Full);
}

TEST_F(LivesTest, TheRefillButtonKeepsOneListenerAndATakenDownWidgetIgnoresTheHub) {
  LoseLives(2);
  manager->Initialize({});
  // A repeated set-up and a hub event on top of Initialize give the button several chances to
  // collect extra listeners. One click must still produce one request.
  element->SetUp();
  flow::EventDispatcher()->LivesResourceUpdated.Raise();
  int requests = 0;
  // Kept in a named variable so the subscription is still held when the button is clicked.
  engine::Subscription counted = element->refillRequested.Subscribe([&](const char* key) {
    EXPECT_STREQ(key, "prefab_modal_refill_lives");
    ++requests;
  });
  element->refillLivesButton->onClick.Raise();
  EXPECT_EQ(requests, 1);

  element->Deinitialize();
  element->Deinitialize();  // not set up: nothing
  // Five lives minus two gave the 3 on display. This loss brings the stored count to 2, so a text
  // still reading 3 proves that the widget no longer reacts to the event.
  LoseLives(1);
  flow::EventDispatcher()->LivesResourceUpdated.Raise();
  EXPECT_EQ(element->currentLivesText->text, "3");  // not rebuilt
  EXPECT_FALSE(element->IsInited());
}

}  // namespace
}  // namespace flow
