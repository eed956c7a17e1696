/*
 * Drives the guide panel and the reward chest through simulated time and checks their state
 * between the steps. Both tests build their objects by hand, assign the component's references,
 * then advance frames or seconds. Each sequence runs twice on the same component, so state left
 * over from the first run would show in the second.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/ui/RectTransform.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "liveops/RewardChestAnimator.h"

namespace liveops::testing {
namespace {

using engine::GameObject;

class GuideTest : public core::testing::CoreTest {};

TEST_F(GuideTest, CloseIsIgnoredUntilEveryItemHasAppearedAndReopeningStartsOver) {
  GameObject& object = GameObject::Create("Guide");
  object.Add<engine::RectTransform>();
  auto& guide = object.Add<PanelLiveOpsGuide>();
  GameObject& closeObject = GameObject::Create("Close", &object);
  closeObject.Add<engine::RectTransform>();
  guide.buttonClose = closeObject.Add<engine::Button>();
  for (int i = 0; i < 3; ++i) guide.itemsList.emplace_back(GameObject::Create("Item", &object));
  // Starts hidden, the same state that closing leaves behind for the second round.
  object.SetActive(false);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    guide.Show();
    Frames(1);
    for (auto& item : guide.itemsList) EXPECT_EQ(item->transform().LocalScale().x, 0) << "items start invisible";
    guide.buttonClose->Click();  // during the fade
    Seconds(0.4f);
    guide.buttonClose->Click();  // while the items pop
    Seconds(0.1f);
    EXPECT_TRUE(object.ActiveSelf());
    // About 0.5 seconds in, both early clicks must have left the panel open, and in round two the
    // done flag must read false again.
    EXPECT_FALSE(guide.IsShowDone());
    Seconds(0.35f);
    ASSERT_TRUE(guide.IsShowDone());
    guide.buttonClose->Click();
    Seconds(0.3f);
    EXPECT_FALSE(object.ActiveSelf());
  }
}

TEST_F(GuideTest, ChestRunsItsOpenCallbackOnceAfterTheLidDelay) {
  GameObject& object = GameObject::Create("Chest");
  auto& chest = object.Add<RewardChestAnimator>();
  chest.closeObject = GameObject::Create("Closed", &object);
  chest.openObject = GameObject::Create("Open", &object);
  // Called once both objects are assigned, and leaves the closed one active and the open one
  // inactive.
  chest.Rebind();
  EXPECT_TRUE(chest.closeObject->ActiveSelf());
  EXPECT_FALSE(chest.openObject->ActiveSelf());

  int opened = 0;
  chest.onOpen = [&] { ++opened; };
  engine::Task<> first = chest.OpenChest();
  Seconds(0.1f);
  EXPECT_EQ(opened, 0);
  // Brings the total to 0.25 seconds, so the callback must fall between 0.1 and 0.25.
  Seconds(0.15f);
  EXPECT_TRUE(first.IsDone());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(chest.openObject->ActiveSelf());
  EXPECT_EQ(chest.State(), "Open");

  chest.Rebind();
  engine::Task<> second = chest.OpenChest();  // no callback set for this opening
  Seconds(0.3f);
  EXPECT_TRUE(second.IsDone());
  // The count stays at 1 because the callback from the first opening does not carry over.
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace liveops::testing
