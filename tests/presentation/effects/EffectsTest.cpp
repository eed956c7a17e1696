/*
 * Checks three tween or frame driven effects by running the clock and reading the scene objects.
 * The coin effect is given a range with SetData, switches on hidden icons in Play and raises its
 * value as they land. The background strip and the clock hand need no start call and move once
 * frames run.
 */
#include <gtest/gtest.h>

#include "core/CoreFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "presentation/effects/CurrencyCollectEffect.h"
#include "presentation/effects/DecorativeEffects.h"

namespace presentation::testing {
namespace {

class EffectsTest : public core::testing::CoreTest {
 protected:
  EffectsTest() { runtime.AddSystem<engine::TweenSystem>(); }

  // Icons start inactive, so those found active after Play are the ones the play used. Their
  // number is the upper limit for one play.
  CurrencyCollectEffect& CoinEffect(int icons) {
    auto& root = engine::GameObject::Create("coins");
    root.Add<engine::RectTransform>();
    auto& effect = root.Add<CurrencyCollectEffect>();
    for (int i = 0; i < icons; ++i) {
      auto& icon = engine::GameObject::Create("coin", &root);
      icon.Add<engine::RectTransform>();
      auto& image = icon.Add<engine::Image>();
      icon.SetActive(false);
      effect.currencyImages.push_back(image);
    }
    return effect;
  }
  static int ActiveIcons(const CurrencyCollectEffect& effect) {
    int n = 0;
    for (auto& image : effect.currencyImages) n += image->gameObject().ActiveSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(EffectsTest, CoinPlayShowsOneIconPerCoinUpToThePoolAndStepsTheValue) {
  struct Case {
    int64_t from, to;
    int icons;
    int64_t landed;  // the value once every icon has landed: the remainder of the division is never added
  };
  // The gain is shared by whole-number division. From 0 to 25 with ten icons each adds 2, so the
  // value ends at 20; a gain of 3 uses three icons of 1. No gain or a loss shows no icon and
  // leaves the starting value.
  for (const Case& c :
       {Case{100, 160, 10, 160}, Case{0, 3, 3, 3}, Case{0, 25, 10, 20}, Case{50, 50, 0, 50}, Case{50, 20, 0, 50}}) {
    SCOPED_TRACE(c.to - c.from);
    CurrencyCollectEffect& effect = CoinEffect(10);
    effect.SetData(nullptr, c.from, c.to);
    effect.Play();
    EXPECT_EQ(ActiveIcons(effect), c.icons);
    Seconds(2);
    EXPECT_EQ(effect.CurrentValue(), c.landed);
    for (int i = 0; i < c.icons; ++i) EXPECT_EQ(effect.currencyImages[size_t(i)]->color.a, 0.0f) << "faded out";
    engine::Destroy(effect.gameObject());
  }
}

TEST_F(EffectsTest, SecondCoinPlayStopsTheFirstAndRestartsFromTheCentre) {
  CurrencyCollectEffect& effect = CoinEffect(5);
  effect.SetData(nullptr, 0, 5);
  effect.Play();
  // The handle is kept from before the second play, to prove that the old sequence was ended and
  // not just replaced.
  engine::Sequence first = effect.Running();
  Seconds(0.5f);
  EXPECT_NE(effect.currencyImages[0]->transform().LocalPosition(), engine::Vec3(0));
  effect.SetData(nullptr, 0, 5);
  effect.Play();
  EXPECT_FALSE(first.IsActive());
  // Read before another frame runs, so Play itself must put the icons back to the centre at scale
  // 0.
  for (auto& icon : effect.currencyImages) {
    EXPECT_EQ(icon->transform().LocalPosition(), engine::Vec3(0));
    EXPECT_EQ(icon->transform().LocalScale(), engine::Vec3(0));
  }
  Seconds(2);
  EXPECT_EQ(effect.CurrentValue(), 5) << "only the second play counted";
}

TEST_F(EffectsTest, BackgroundJumpsToZeroAndClockHandTurnsOnceIn5Point2Seconds) {
  auto& strip = engine::GameObject::Create("strip");
  auto& rect = strip.Add<engine::RectTransform>();
  auto& scroll = strip.Add<ContinuousBackgroundScroll>();
  // A speed of 60 moves the strip one unit in a frame of 1/60 s. The limit is 50 - 100 = -50 and
  // is tested before the move: -50 is not below it and goes on to -51, and the next frame finds
  // -51 and jumps to 0.
  scroll.speed = 60;
  scroll.spriteWidth = 100;
  scroll.originX = 50;
  rect.anchoredPosition.x = -49;
  Frames(1);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -50.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -51.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0.0f) << "below originX - spriteWidth: back to 0, not to originX";

  auto& hand = engine::GameObject::Create("hand").Add<ClockHandAnim>();
  // A quarter turn takes 1.3 s. At 0.05 s into the next one the hand is still within half a
  // degree, where a steady turn would already be about 3.5 degrees further.
  Seconds(1.3f + 0.05f);
  EXPECT_NEAR(engine::ToEulerDegrees(hand.transform().LocalRotation()).z, -90.0f, 0.5f);
  Seconds(5.2f - 1.3f);
  engine::Quat turned = hand.transform().LocalRotation();
  // After a full circle the quaternion may have w at 1 or -1, both meaning the same rotation,
  // hence the absolute value.
  EXPECT_NEAR(std::fabs(turned.w), 1.0f, 1e-3f) << "four quarter turns: a full circle";
}

}  // namespace
}  // namespace presentation::testing
