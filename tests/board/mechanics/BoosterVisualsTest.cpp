// The boosters' show: each model is seen only while it plays, the hammer's hit sounds once near the end of its
// swing, the rocket grows at mid-flight and lands on its target, and a show cut short by the level's end leaves
// its model hidden.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/mechanics/BoosterVisuals.h"
#include "board/mechanics/MechanicsFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace board {
namespace {

using engine::GameObject;
using engine::Vec3;

class Boosters : public testing::MechanicsTest {
 protected:
  Boosters() {
    GameObject& root = GameObject::Create("Boosters");
    visuals = &root.Add<BoosterVisuals>();
    for (auto* model : {&visuals->hammerObject, &visuals->bomberObject, &visuals->rocketObject}) {
      GameObject& object = GameObject::Create("Model", &root);
      object.SetActive(false);
      *model = object;
    }
    for (auto* vfx : {&visuals->hammerVfx, &visuals->bomberVfx, &visuals->rocketVfx}) {
      auto& system = GameObject::Create("Vfx", &root).Add<engine::ParticleSystem>();
      system.Stop(true);
      *vfx = system;
    }
  }
  size_t Count(std::string_view sound) const { return size_t(std::count(Sounds().begin(), Sounds().end(), sound)); }

  BoosterVisuals* visuals = nullptr;
};

TEST_F(Boosters, HammerSwingsOnceAndHides) {
  auto swing = visuals->PlayHammerSwing({2, 2, 0}, engine::Color::White(), LevelToken());
  EXPECT_TRUE(visuals->hammerObject->ActiveSelf());
  Seconds(visuals->hammerSwingDuration - visuals->hammerHitSoundLead - 0.05f);
  EXPECT_EQ(Count("sfx_booster_hammer_hit"), 0u);
  Seconds(0.3f);
  EXPECT_TRUE(swing.IsDone());
  EXPECT_EQ(Count("sfx_booster_hammer_hit"), 1u);
  EXPECT_FALSE(visuals->hammerObject->ActiveSelf());
  EXPECT_TRUE(visuals->hammerVfx->IsPlaying());
}

TEST_F(Boosters, RocketGrowsMidFlightAndLandsOnItsTarget) {
  const Vec3 from{0, 20, -10}, target{4, -2, 0};
  auto flight = visuals->PlayRocketFlight(from, target, {0, 0, -1}, LevelToken());
  Seconds(visuals->rocketFlightDuration * 2 / 3);  // half way along its eased path
  EXPECT_NEAR(visuals->rocketObject->transform().LocalScale().x, 0.7f, 0.01f);
  Seconds(visuals->rocketFlightDuration / 3 + 0.1f);
  EXPECT_TRUE(flight.IsDone());
  EXPECT_FALSE(visuals->rocketObject->ActiveSelf());
  EXPECT_NEAR(glm::distance(visuals->rocketVfx->transform().Position(), target + visuals->rocketOffset), 0, 0.2f);
  EXPECT_EQ(Count("sfx_booster_magnet_trigger"), 1u);
}

TEST_F(Boosters, AShowCutShortLeavesNothingBehind) {
  auto drop = visuals->PlayBombDrop({0, -20, -10}, {0, 0, 0}, LevelToken());
  Seconds(0.5f);
  EXPECT_TRUE(visuals->bomberObject->ActiveSelf());
  NextLevel();
  Frames(2);
  EXPECT_TRUE(drop.IsDone());
  EXPECT_FALSE(visuals->bomberObject->ActiveSelf());
  EXPECT_FALSE(visuals->bomberVfx->IsPlaying());
  EXPECT_EQ(Count("sfx_booster_magnet_trigger"), 0u);
}

}  // namespace
}  // namespace board
