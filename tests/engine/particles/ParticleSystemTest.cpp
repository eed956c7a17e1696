/*
 * Runs particle systems with given seeds and time steps and checks positions, live counts and
 * curve values. Simulated steps a whole Runtime to compare seeds, while the counting test advances
 * a system directly with Simulate.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Emits 45 particles in all: bursts of 20 and 10, and 15 from half a second at 30 per second.
ParticleSettings Burst() {
  ParticleSettings s;
  s.bursts = {{0, 20}, {0.25f, 10}};
  s.rate = 30;
  s.duration = 0.5f;
  s.gravity = {0, -9.8f, 0};
  s.speed = {1, 5};
  s.lifetime = {0.5f, 1.5f};
  return s;
}

// Positions of every particle after `frames` frames of a runtime seeded with seed.
std::vector<Vec3> Simulated(uint64_t seed, int frames) {
  Runtime runtime({.seed = seed});
  GameObject& object = GameObject::Create("burst");
  auto& particles = object.Add<ParticleSystem>();
  particles.settings = Burst();
  particles.Play();
  for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60);
  std::vector<Vec3> positions;
  particles.Positions(positions);
  return positions;
}

TEST(ParticleSystem, RunsRepeatForASeedAndDifferAcrossSeeds) {
  std::vector<Vec3> first = Simulated(7, 20), again = Simulated(7, 20), other = Simulated(8, 20);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST(ParticleSystem, BurstsRateAndLifetimeCountParticles) {
  Runtime runtime;
  auto& particles = GameObject::Create("p").Add<ParticleSystem>();
  particles.settings = Burst();
  // A fixed life of 10 seconds keeps particles from dying while the emitted ones are counted.
  particles.settings.lifetime = {10, 10};
  particles.settings.playOnEnable = false;
  particles.Play();
  EXPECT_EQ(particles.AliveCount(), 20) << "the burst at time 0 fires on Play";
  particles.Simulate(0.25f);
  // A quarter second at 30 per second is 7.5, of which 7 whole particles have come out.
  EXPECT_EQ(particles.AliveCount(), 20 + 10 + 7) << "second burst and a quarter second at 30 per second";
  particles.Simulate(1.0f);
  EXPECT_FALSE(particles.IsPlaying()) << "emission ends after its duration";
  EXPECT_EQ(particles.AliveCount(), 20 + 10 + 15);
  particles.Simulate(10.0f);
  EXPECT_EQ(particles.AliveCount(), 0);
  EXPECT_FALSE(particles.IsAnimating());

  particles.settings.maxParticles = 5;
  // Asks for 50, but maxParticles stops it at 5.
  particles.Emit(50);
  EXPECT_EQ(particles.AliveCount(), 5);
}

TEST(ParticleSystem, CurvesInterpolateAndHoldTheirEnds) {
  // Time 0.4 is halfway from 0.2 to 0.6 and gives 0.5; 0.8 is halfway from 0.6 to 1 and gives
  // 0.75. A curve without keys gives 1.
  LifetimeCurve curve{{Vec2(0.2f, 0), Vec2(0.6f, 1), Vec2(1, 0.5f)}, 3};
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.4f), 0.5f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.8f), 0.75f);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 0.5f);
  EXPECT_FLOAT_EQ(LifetimeCurve{}.Evaluate(0.3f), 1);
}

}  // namespace
}  // namespace engine
