/*
 * Checks the numeric contract of easing functions and keyed curves by evaluating them directly,
 * with no runtime or frame stepping. The ease tests cover end values, input outside 0 to 1, a few
 * known points and name lookup. The curve tests build short key lists and compare samples with
 * values worked out by hand. Exact comparisons mark results that must carry no rounding, such as
 * ends, while interior samples get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryEaseIsPinnedAtBothEndsAndFinite) {
  // The loop casts plain integers to Ease, so it covers the whole enum only while values run
  // without gaps from 0 and InOutBounce stays last.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    auto ease = Ease(i);
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << i;
    EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f) << i;
    EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << i;
    EXPECT_EQ(Evaluate(ease, NAN), 0.0f) << i;
    for (float t = 0.01f; t < 1.0f; t += 0.01f) EXPECT_TRUE(std::isfinite(Evaluate(ease, t))) << i << " at " << t;
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // OutQuad at 0.5 is 1 - 0.5^2 = 0.75, and InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},           {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InCubic, 0.5f, 0.125f},         {Ease::InSine, 0.5f, 1.0f - std::cos(Pi / 4)},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << int(c.ease);
  EXPECT_EQ(DefaultEase, Ease::OutQuad);
  // Back overshoots below zero on the way in.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Ease, ParsesNamesCaseBlind) {
  Ease e{};
  EXPECT_TRUE(ParseEase("OutQuart", e));
  EXPECT_EQ(e, Ease::OutQuart);
  EXPECT_TRUE(ParseEase("inoutbounce", e));
  EXPECT_EQ(e, Ease::InOutBounce);
  EXPECT_FALSE(ParseEase("OutWobble", e));
}

TEST(Curve, HermiteKeysWithTangents) {
  Curve line = Curve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-5f);
  // Flat tangents give the smoothstep shape.
  Curve s = Curve::EaseInOut(0, 0, 1, 1);
  // With flat tangents the value is 3t^2 - 2t^3, here 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-5f);
  EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-5f);
  // The slope at a key follows its tangent.
  Curve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
  // The slope is measured over a tiny step: 4 is the first key's outgoing tangent, and the cubic
  // gives about 3.995 here.
  EXPECT_NEAR(steep.Evaluate(0.001f) / 0.001f, 4.0f, 0.05f);
  // Outside the keys the ends hold; unsorted keys are sorted.
  Curve unsorted({{1, 5, 0, 0}, {0, 2, 0, 0}});
  EXPECT_EQ(unsorted.Evaluate(-1), 2.0f);
  EXPECT_EQ(unsorted.Evaluate(3), 5.0f);
  EXPECT_EQ(unsorted.Evaluate(1), 5.0f);
  EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(Curve::Constant(3).Evaluate(10), 3.0f);
}
