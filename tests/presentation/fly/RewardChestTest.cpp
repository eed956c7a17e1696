/*
 * Drives the reward chest popup from opening to grant, along with the reward view, the circle
 * layout and the rising item effect it is shown with. A chest enters through TweenRewards with a
 * grant callback, a tap or the countdown reveals its views, and closing runs the callback. The
 * tests count those callbacks, since rewards must be handed over once however the popup ends. Time
 * passes only through Frames, Seconds, Settle and Finish, so the waits are part of each check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "liveops/RewardChestAnimator.h"
#include "presentation/fly/FlyFixture.h"
#include "presentation/fly/ItemTweenMoveFx.h"

namespace presentation::testing {
namespace {

using data::ResourceType;

// Builds a reward view with just the parts the tests need. The popup and the item effect both call
// it through their make hooks, so each view they ask for is a new object under the parent they
// pass.
ItemRewardUI& View(GameObject& parent) {
  GameObject& object = Rect(parent, "Reward", {0, 0}, {200, 200});
  auto& view = object.Add<ItemRewardUI>();
  view.icon = Rect(object, "Icon", {100, 100}, {150, 150}).Add<engine::Image>();
  view.rewardDesc = Rect(object, "Amount", {100, 20}, {200, 60}).Add<engine::Text>();
  return view;
}

// Adds a hand-built popup to the fly fixture and hands it to fx, so that TweenRewards has a chest
// to show.
class ChestTest : public FlyTest {
 protected:
  ChestTest() {
    GameObject& object = Rect(canvas, "Chest", {540, 960}, {1080, 1920});
    popup = &object.Add<PopupRewardChest>();
    popup->canvasGroup = object.Add<engine::CanvasGroup>();
    popup->closeBtn = Rect(object, "Close", {540, 200}, {400, 150}).Add<engine::Button>();
    popup->openBtn = Rect(object, "Open", {540, 960}, {1080, 1920}).Add<engine::Button>();
    popup->txtTapToOpen = Rect(object, "Prompt", {540, 300}, {800, 100}).Add<engine::Text>();
    for (int i = 0; i < 2; ++i) {
      GameObject& chest = Rect(object, "Animated", {540, 960}, {400, 400});
      popup->animChests.emplace_back(chest.Add<liveops::RewardChestAnimator>());
    }
    GameObject& fan = Rect(object, "Fan", {540, 960}, {10, 10});
    popup->rwViewsAlignment = fan.Add<UICircleArranger>();
    popup->makeRewardView = [](GameObject& parent) -> ItemRewardUI& { return View(parent); };
    fx->popupRewardChest = *popup;
    // The popup starts hidden; the tests rely on TweenRewards to show it.
    object.SetActive(false);
  }
  // Opens a chest of rewards; the count of its grants. The grant holds its count, as a chest still showing when the
  // test ends is handed over as the popup goes, after the test's own fields.
  int& OpenChest(std::vector<data::ResourceData> rewards, bool fly = false) {
    // The count lives on the heap, so the reference returned stays good when a later call grows
    // the vector. One test reads the first chest's count after opening a second.
    auto grants = grantCounts.emplace_back(std::make_shared<int>(0));
    fx->TweenRewards(std::move(rewards), 0, false, fly, [grants] { ++*grants; });
    Frames(1);
    return *grants;
  }
  // Opens it and runs the reveal to its end.
  void Reveal() {
    // Back stands for the tap that opens a closed chest. The 150 frames, 2.5 s at 60 a second,
    // cover the opening and the reveal of the views.
    popup->Back();
    Frames(150);
  }
  std::vector<std::shared_ptr<int>> grantCounts;
  PopupRewardChest* popup = nullptr;
};

TEST_F(ChestTest, EachChestGrantsExactlyOnce) {
  // A second tap on Close while the popup fades grants nothing more.
  int& first = OpenChest({{ResourceType::Coin, 10}, {ResourceType::Lives, 1}});
  Reveal();
  ASSERT_TRUE(popup->closeBtn->interactable);
  popup->closeBtn->Click();
  popup->closeBtn->Click();
  popup->Close();
  // Half a second lets the fade end; only then is the popup's object inactive.
  Frames(30);
  EXPECT_EQ(first, 1);
  EXPECT_FALSE(popup->gameObject().ActiveSelf());

  // A chest opened over one still showing hands the first over before it takes its place.
  int& under = OpenChest({{ResourceType::Coin, 10}, {ResourceType::Lives, 1}});
  Reveal();
  int& over = OpenChest({{ResourceType::Coin, 20}, {ResourceType::BombBooster, 1}});
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 0);
  EXPECT_EQ(popup->ShownViews(), 0) << "the new chest starts closed";
  Reveal();
  EXPECT_EQ(popup->ShownViews(), 2);
  // No frame runs between Close and the checks, so the grant has to happen inside Close and not at
  // the end of the fade.
  popup->Close();
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);

  // A popup destroyed with its chest still closed hands that chest over as it goes, once.
  int& lost = OpenChest({{ResourceType::Coin, 30}, {ResourceType::Lives, 1}});
  // The popup pointer must not be used after this; only the count, which the fixture keeps, is
  // still read.
  engine::Destroy(popup->gameObject());
  Frames(2);
  EXPECT_EQ(lost, 1);
}

TEST_F(ChestTest, OpensOncePerChestByTapOrCountdown) {
  OpenChest({{ResourceType::Coin, 10}, {ResourceType::Lives, 1}, {ResourceType::HammerBooster, 1}});
  EXPECT_FALSE(popup->closeBtn->interactable) << "nothing to collect before the chest opens";
  EXPECT_EQ(popup->txtTapToOpen->text, PopupRewardChest::PromptText);
  // Five seconds without a tap, long enough to show that a countdown of 0 means none.
  Frames(300);
  EXPECT_FALSE(popup->Opening()) << "autoOpenAfter 0 never opens by itself";

  popup->Back();
  Frames(3);
  EXPECT_TRUE(popup->Opening());
  popup->Back();  // a tap during the opening does nothing
  Frames(120);
  EXPECT_TRUE(popup->Opened());
  EXPECT_FALSE(popup->Opening());
  EXPECT_EQ(popup->ShownViews(), 3);
  // The fixture's sound list is never cleared within a test, so this count adds up: 1 after the
  // first chest and 2 after the second.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_collect_booster"), 1);
  EXPECT_TRUE(popup->closeBtn->interactable);

  popup->autoOpenAfter = 0.5f;
  OpenChest({{ResourceType::Coin, 5}, {ResourceType::Lives, 1}});
  // 40 frames are about 0.67 s, just past the 0.5 s countdown, so the chest may still be opening
  // or already be open. The 200 frames after it leave time for a wrong second opening to add its
  // sound.
  Frames(40);
  EXPECT_TRUE(popup->Opening() || popup->Opened()) << "the countdown opens it";
  Frames(200);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_collect_booster"), 2) << "and only once";
}

TEST_F(ChestTest, ClosingWithEffectsGrantsFirstThenFliesBoostersToThePlayButton) {
  std::vector<std::string> order;
  // The callback writes the rewards into the records itself, so the coin total is already the new
  // one when the coins take off, and the counter has to catch up with it.
  fx->TweenRewards({{ResourceType::FreezerBooster, 1}, {ResourceType::Coin, 40}}, 0, false, true, [&] {
    order.push_back("granted");
    Local().AddResources({{ResourceType::FreezerBooster, 1}, {ResourceType::Coin, 40}},
                         data::ResourceEarnSourceType::Undefined, false, false);
  });
  Frames(1);
  Reveal();
  popup->Close();
  // Checked before any frame runs: the grant comes first, and the flights that Settle waits for
  // come after it.
  ASSERT_EQ(order.size(), 1u);
  Settle();
  // The button has no ScalePunch of its own in the fixture, so finding one here is the sign of a
  // landing.
  auto* punch = play->Get<ScalePunch>();
  EXPECT_NE(punch, nullptr) << "the booster landed on the play button";
  EXPECT_EQ(money->Shown(), Local().GetResource(ResourceType::Coin)) << "the coins counted up to the total";
}

TEST_F(ChestTest, RewardViewShowsOneRewardWithItsAmountAndSeveralAsTheChest) {
  ItemRewardUI& view = View(canvas);
  view.SetReward({ResourceType::Coin, 1500});
  EXPECT_TRUE(view.rewardDesc->gameObject().ActiveSelf());
  EXPECT_EQ(view.rewardDesc->text, "1500");
  // With an amount shown the icon sits 25 units up; as a chest, with the amount hidden, it goes
  // back to the middle.
  EXPECT_EQ(view.IconTransform()->anchoredPosition, Vec2(0, 25));
  view.SetRewards({{ResourceType::Coin, 10}, {ResourceType::Lives, 2}}, 1);
  EXPECT_FALSE(view.rewardDesc->gameObject().ActiveSelf());
  EXPECT_EQ(view.IconTransform()->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(view.Rewards().size(), 2u);
  EXPECT_EQ(view.ChestIndex(), 1);
}

TEST_F(ChestTest, CircleLayoutSplitsTheRewardsOverTwoArcs) {
  struct Case {
    int targets, outer;
    std::vector<float> outerAngles;  // degrees, empty: not checked
  };
  // Up to five rewards stay on the outer arc in these cases. Of 7, 9 and 12 rewards, 5, 6 and 8
  // are outside, two thirds to the nearest whole, which leaves 2, 3 and 4 inside.
  for (const Case& c : {Case{1, 1, {90}}, Case{3, 3, {60, 90, 120}}, Case{5, 5, {45, 67.5f, 90, 112.5f, 135}},
                        Case{7, 5, {}}, Case{9, 6, {}}, Case{12, 8, {}}}) {
    SCOPED_TRACE(c.targets);
    GameObject& fan = Rect(canvas, "Fan", {540, 960}, {10, 10});
    auto& arranger = fan.Add<UICircleArranger>();
    for (int i = 0; i < c.targets; ++i) Rect(fan, "Item", {0, 0}, {10, 10});
    arranger.CalculatePositions();
    ASSERT_EQ(arranger.Positions().size(), size_t(c.targets));
    for (int i = 0; i < c.targets; ++i) {
      float length = glm::length(arranger.Positions()[size_t(i)]);
      // The outer arc comes first in the list, at radius 500, and the inner one follows at 300.
      // With 7 targets, indexes 0 to 4 are outside and 5 and 6 inside.
      EXPECT_NEAR(length, i < c.outer ? 500 : 300, 0.01f) << i;
    }
    for (size_t i = 0; i < c.outerAngles.size(); ++i) {
      Vec2 p = arranger.Positions()[i];
      // Angles run counterclockwise from the right, so 90 is straight up and the first reward is
      // the rightmost. Three rewards lie 30 degrees apart, five lie 22.5 apart.
      EXPECT_NEAR(glm::degrees(std::atan2(p.y, p.x)), c.outerAngles[i], 0.01f) << i;
    }
    engine::Destroy(fan);
  }
}

TEST_F(ChestTest, ItemMoveRisesShowsItsRowAndFadesAway) {
  GameObject& object = Rect(canvas, "Rise", {540, 960}, {400, 200});
  auto& effect = object.Add<ItemTweenMoveFx>();
  auto& group = object.Add<engine::CanvasGroup>();
  effect.canvasGroup = group;
  GameObject& root = Rect(object, "Root", {200, 100}, {400, 200});
  effect.root = *root.Get<engine::RectTransform>();
  effect.makeItem = [](GameObject& parent) -> ItemRewardUI& { return View(parent); };
  effect.SetRewards({{ResourceType::Coin, 10}, {ResourceType::Lives, 1}, {ResourceType::BombBooster, 1}});
  EXPECT_EQ(effect.ShownItems(), 3);
  // A new reward replaces the row set before it and does not add to it: three items become one.
  effect.SetReward({ResourceType::Coin, 5});
  EXPECT_EQ(effect.ShownItems(), 1);

  // Read before Play starts, because the rise is measured from where the root stood.
  float y = root.Get<engine::RectTransform>()->anchoredPosition.y;
  engine::Task<> play = effect.Play();
  Finish(play, 60);
  ASSERT_TRUE(play.IsDone());
  EXPECT_EQ(effect.ShownItems(), 0);
  EXPECT_NEAR(root.Get<engine::RectTransform>()->anchoredPosition.y, y + ItemTweenMoveFx::Rise, 0.01f);
  // The task is done while the group is still mostly visible. The fade runs on for about a second,
  // so the object has to outlive the task.
  EXPECT_GT(group.alpha, 0.5f);
  Seconds(1.05f);
  EXPECT_EQ(group.alpha, 0);
}

}  // namespace
}  // namespace presentation::testing
