/*
 * Times a single fly copy: the rise of its icons, their move to the target, the label and the
 * hand-back at the end. The copy is played directly and not through the effect system's queue.
 * Request builds a config whose callbacks stamp game time into icons, and the tests compare those
 * stamps with the item's own durations. Most stamps can fall only on a frame, hence the tolerance
 * of one and a half frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "presentation/fly/FlyFixture.h"

namespace presentation::testing {
namespace {

constexpr float frame = 1.0f / 60;

class MoveItemTest : public FlyTest {
 protected:
  MoveItemTest() {
    // Made through the fixture's factory, so its icons come from the same makeIcon hook as in a
    // queued flight.
    item = &fx->makeFly(FlyKind::Any, canvas);
    label = &Rect(item->gameObject(), "Value", {540, 960}, {300, 100}).Add<engine::Text>();
    item->txtValue = *label;
    // Takes the place of the pool: it counts how often the copy is given back, and when.
    item->onPlayDone = [this](TweenFXMoveItem&) {
      ++returned;
      returnedAt = engine::Time().time;
    };
    from = Rect(canvas, "From", {540, 200}, {100, 100}).Get<engine::RectTransform>();
    to = Rect(canvas, "To", {540, 1700}, {100, 100}).Get<engine::RectTransform>();
  }

  // One entry per icon: when its sequence started and when it landed (-1: not yet), and its landings.
  struct Icon {
    float started = -1, landed = -1;
    int landings = 0;
  };
  TweenFXMoveItem::Config Request(int count, std::string label = "", float delay = 0) {
    // Clears the stamps of the play before. The callbacks write into this one list, so build a new
    // request only after the last play has run out. An index beyond count throws in at() and fails
    // the test.
    icons.assign(size_t(count), {});
    TweenFXMoveItem::Config config;
    config.moveFrom = *from;
    config.moveTo = *to;
    config.count = count;
    config.displayValue = std::move(label);
    config.additionalModeDelay = delay;
    config.onStarted = [this](int i) { icons.at(size_t(i)).started = engine::Time().time; };
    config.onFinished = [this](int i) {
      icons.at(size_t(i)).landed = engine::Time().time;
      ++icons.at(size_t(i)).landings;
    };
    return config;
  }
  // Stops after 600 frames, 10 s, so a copy that never lands fails the checks that follow instead
  // of hanging the run.
  void RunOut() {
    for (int i = 0; i < 600 && item->Moving(); ++i) Frames(1);
  }

  TweenFXMoveItem* item = nullptr;
  engine::Text* label = nullptr;
  engine::RectTransform* from = nullptr;
  engine::RectTransform* to = nullptr;
  std::vector<Icon> icons;
  int returned = 0;
  float returnedAt = -1;
};

// The single icon rises straight up from the start, so it has left its column exactly when its move begins.
TEST_F(MoveItemTest, ASingleIconMovesAfterItsRiseTheMoveDelayAndTheExtraDelay) {
  for (float delay : {0.0f, 0.4f}) {
    SCOPED_TRACE(delay);
    // Puts the target in another column. With both at x 540 the icon's x would never change and
    // the start of the move could not be seen.
    to->anchoredPosition = {900, 1700};
    float begun = engine::Time().time;
    item->Play(Request(1, "", delay));
    engine::Image* icon = item->fxItems.at(0).Get();
    float startX = 0, movedAt = -1;
    for (int i = 0; i < 600 && item->Moving(); ++i) {
      Frames(1);
      float x = icon->rectTransform().anchoredPosition.x;
      if (i == 0) startX = x;
      if (movedAt < 0 && std::abs(x - startX) > 0.01f) movedAt = engine::Time().time;
    }
    // Scaling up and fading in run side by side, so the longer of the two sets the length of the
    // rise.
    float rise = std::max(item->scaleUpDuration, item->fadeInDuration);
    EXPECT_NEAR(movedAt - begun, rise + item->moveDelay + delay, 1.5f * frame);
    EXPECT_EQ(icons[0].landings, 1);
  }
}

// The move runs at the item's speed in units per second of a 0.016 s frame, so at 60 frames a second it takes
// a twenty-fourth longer than distance over speed.
TEST_F(MoveItemTest, TheMoveTimeFollowsTheDistanceAndTheFrameTime) {
  item->Play(Request(1));
  // That is 1500 units plus startYOffset, as the icon sets out from below the start rectangle.
  float distance = 1700 - (200 - item->startYOffset);  // from the scatter point below the start, straight up
  float expected = item->GetWarmUpDuration() + distance / float(item->moveSpeed) * (frame / 0.016f);
  RunOut();
  EXPECT_NEAR(icons[0].landed - icons[0].started, expected, 1.5f * frame);
  // GetDuration counts only the 1500 units between the two rectangles and leaves startYOffset out,
  // so it differs from the measured flight.
  EXPECT_NEAR(item->GetDuration(), item->GetWarmUpDuration() + 1500.0f / float(item->moveSpeed) * (frame / 0.016f),
              0.001f);
}

TEST_F(MoveItemTest, FiveIconsSetOutATenthApartAndTheCopyGoesBackAfterTheLast) {
  item->Play(Request(5, "x5"));
  EXPECT_TRUE(item->Moving());
  EXPECT_TRUE(item->Emitting());
  bool emittingAfterRise = false;
  for (int i = 0; i < 600 && item->Moving(); ++i) {
    Frames(1);
    // Moving is asked again after the frame, since the copy goes back in the same frame in which
    // it stops moving.
    if (item->Moving()) EXPECT_EQ(returned, 0) << "nothing goes back while an icon is in the air";
    // Two frames of slack after the last icon's fade-in, so that the frame in which emitting is
    // switched off does not count against it.
    if (icons[4].started >= 0 && engine::Time().time > icons[4].started + item->fadeInDuration + 2 * frame)
      emittingAfterRise = emittingAfterRise || item->Emitting();
  }
  EXPECT_FALSE(emittingAfterRise) << "emitting ends with the last icon's rise";
  // A tenth of a second is six frames, so the fifth icon starts about 0.4 s after the first.
  for (size_t i = 1; i < icons.size(); ++i) EXPECT_NEAR(icons[i].started - icons[i - 1].started, 0.1f, 1.5f * frame);
  for (const Icon& icon : icons) {
    EXPECT_EQ(icon.landings, 1);
    EXPECT_LE(icon.landed, icons[4].landed);
  }
  EXPECT_EQ(returned, 1);
  // Both stamps read the same clock, so equality means the copy went back in the very frame of the
  // last landing.
  EXPECT_FLOAT_EQ(returnedAt, icons[4].landed);
  EXPECT_EQ(item->ShownIcons(), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_booster_appear"), 5);
}

TEST_F(MoveItemTest, TheLabelShowsOnlyForAValueAndFadesAwayAfterASecond) {
  item->Play(Request(1, "+30s"));
  EXPECT_TRUE(label->Enabled());
  EXPECT_EQ(label->text, "+30s");
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  // 1.1 s after the start in all, just past the second for which the label is shown.
  Seconds(0.6f);
  EXPECT_FALSE(label->Enabled());
  RunOut();
  item->Play(Request(2));
  EXPECT_FALSE(label->Enabled()) << "an empty value hides the label for that play";
  RunOut();
}

TEST_F(MoveItemTest, AReplayFliesTheLastRequestWithoutItsCallbacksAndStaysOutOfThePool) {
  item->Play(Request(3, "x3"));
  RunOut();
  ASSERT_EQ(returned, 1);
  // Play without a config reuses the stored request, count included. No new Request is made here,
  // so icons still holds the first play's landings and would show a second one.
  item->Play();
  EXPECT_TRUE(item->Moving());
  EXPECT_EQ(item->Count(), 3);
  RunOut();
  EXPECT_FALSE(item->Moving());
  for (const Icon& icon : icons) EXPECT_EQ(icon.landings, 1) << "the replay calls nothing";
  EXPECT_EQ(returned, 1);
}

TEST_F(MoveItemTest, ItCanBePutOverAnotherRectangle) {
  // The holder is offset from the canvas, so copying the target's anchored position would miss;
  // the match has to be made in screen space.
  GameObject& holder = Rect(canvas, "Holder", {300, 400}, {200, 200});
  GameObject& small = Rect(holder, "Small", {20, 30}, {50, 50});
  small.Get<engine::RectTransform>()->pivot = {0.5f, 0.5f};  // its position is its centre
  auto& moved = small.Add<TweenFXMoveItem>();
  moved.SetUIPositionToMatch(*to);
  engine::Vec2 centre = small.Get<engine::RectTransform>()->ScreenRect().Center();
  EXPECT_NEAR(centre.x, to->ScreenRect().Center().x, 0.01f);
  EXPECT_NEAR(centre.y, to->ScreenRect().Center().y, 0.01f);
}

}  // namespace
}  // namespace presentation::testing
