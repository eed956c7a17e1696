/*
 * Drives a move-counting bomb through its whole use: the falling count, the thickening smoke, the
 * last-move flash, the explosion and the defusing. The fixture builds the parts the bomb writes to
 * and sets it up at 3; the tests then step the clock and read back text, colour, smoke rate and
 * scale. What an explosion tells the level is read from the base fixture's lists and the input
 * blocker's count.
 */
#include <gtest/gtest.h>

#include "board/mechanics/BlockMoveBasedBombObject.h"
#include "board/mechanics/MechanicsFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"

namespace board {
namespace {

using data::GameActionType;
using data::LevelEndType;
using engine::GameObject;

class MoveBasedBomb : public testing::MechanicsTest {
 protected:
  MoveBasedBomb() {
    GameObject& object = GameObject::Create("MoveBasedBomb");
    bomb = &object.Add<BlockMoveBasedBombObject>();
    GameObject& root = GameObject::Create("Root", &object);
    bomb->rootVisual = root;
    bomb->countText = GameObject::Create("Count", &root).Add<engine::TextRenderer>();
    bomb->smokeVfx = GameObject::Create("Smoke", &object).Add<engine::ParticleSystem>();
    bomb->explosedVfx = GameObject::Create("Burst", &object).Add<engine::ParticleSystem>();
    // The parts are assigned first because Setup already writes to them: the smoke rate for 3
    // moves is read back in a test that makes no other call on the bomb.
    bomb->Setup(true, 3, LevelToken());
  }
  std::string Text() const { return bomb->countText->GetText(); }

  BlockMoveBasedBombObject* bomb = nullptr;
};

// The rate holds at 0.1 from five moves up and gains 0.98 for each move below five, so 3 moves
// give 0.1 + 2 * 0.98 = 2.06. It tops out at 5, which a negative count gets too.
TEST_F(MoveBasedBomb, SmokeThickensAsTheCountFalls) {
  const std::pair<int, float> cases[] = {{7, 0.1f},  {5, 0.1f},  {4, 1.08f}, {3, 2.06f},
                                         {2, 3.04f}, {1, 4.02f}, {0, 5.0f},  {-2, 5.0f}};
  for (auto [moves, rate] : cases) EXPECT_NEAR(BlockMoveBasedBombObject::SmokeRate(moves), rate, 1e-4f) << moves;
  EXPECT_NEAR(bomb->smokeVfx->settings.rate, 2.06f, 1e-4f);
}

TEST_F(MoveBasedBomb, CountsOnlyWhileActiveAndFlashesOnTheLastMove) {
  bomb->UpdateMoveCount(2);
  EXPECT_EQ(Text(), "2");
  // An inactive bomb drops the update whole: text and stored count both keep the 2, and the same
  // call counts once it is active again.
  bomb->gameObject().SetActive(false);
  bomb->UpdateMoveCount(1);
  EXPECT_EQ(Text(), "2");
  EXPECT_EQ(bomb->MoveCount(), 2);
  bomb->gameObject().SetActive(true);
  bomb->UpdateMoveCount(1);
  Seconds(0.25f);  // a quarter of the way: half red
  engine::Color flashing = bomb->countText->GetColor();
  EXPECT_LT(flashing.g, 0.9f);
  EXPECT_FLOAT_EQ(flashing.r, 1);
  // A revive sets it up again white and calm.
  bomb->Setup(true, BlockMoveBasedBombObject::ReviveMoveCount, LevelToken());
  Frames(3);
  EXPECT_EQ(bomb->countText->GetColor(), engine::Color::White());
  EXPECT_NEAR(bomb->smokeVfx->settings.rate, 0.1f, 1e-4f);
}

TEST_F(MoveBasedBomb, ExplosionPausesBlocksThenLosesTheLevel) {
  bomb->StartExplosion();
  EXPECT_EQ(Blocked(), 1);
  EXPECT_EQ(actions, std::vector{GameActionType::PauseLevel});
  EXPECT_EQ(Sounds().back(), "sfx_block_bomb_exploded");
  Seconds(1.0f);
  EXPECT_EQ(Blocked(), 0);
  EXPECT_EQ(actions, (std::vector{GameActionType::PauseLevel, GameActionType::ContinueLevel}));
  EXPECT_EQ(ends, std::vector{LevelEndType::FailedMoveBombExplode});
  EXPECT_TRUE(bomb->gameObject().ActiveSelf()) << "an exploded bomb stays until a revive";
}

TEST_F(MoveBasedBomb, ExplosionAfterTheLevelHasEndedDoesNotEndItAgain) {
  flow::GameDirector::Flags().IsGameEnded = true;
  bomb->StartExplosion();
  Seconds(1.0f);
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(Blocked(), 0);
}

// Cut short anywhere, an explosion never leaves input blocked; the level it belonged to is resumed only if it goes
// on, and is never lost afterwards.
TEST_F(MoveBasedBomb, ExplosionCutShortReleasesTheInput) {
  bomb->StartExplosion();
  Seconds(0.5f);
  // Replacing the source ends the token given at set-up. The block is released, but no
  // ContinueLevel follows, since the paused level is over.
  NextLevel();
  Frames(2);
  EXPECT_EQ(Blocked(), 0);
  EXPECT_EQ(actions, std::vector{GameActionType::PauseLevel});
  Seconds(1.0f);
  EXPECT_TRUE(ends.empty());

  actions.clear();
  // Set up again to take the new level's token; here that level lives on, so the early end has to
  // undo the pause as well.
  bomb->Setup(true, 0, LevelToken());
  bomb->StartExplosion();
  Seconds(0.1f);
  bomb->Dispose();  // its box left while the level plays on
  Frames(2);
  EXPECT_EQ(Blocked(), 0);
  EXPECT_EQ(actions, (std::vector{GameActionType::PauseLevel, GameActionType::ContinueLevel}));
  Seconds(1.0f);
  EXPECT_TRUE(ends.empty());
}

// The root has shrunk to nothing by 0.9 s, yet the object stays active for the burst and goes
// within the next 0.1 s.
TEST_F(MoveBasedBomb, DefusingShrinksBurstsAndReturnsAfterAWhile) {
  bomb->StartDefuse();
  Seconds(0.9f);
  EXPECT_TRUE(bomb->gameObject().ActiveSelf());
  EXPECT_NEAR(bomb->rootVisual->transform().LocalScale().x, 0, 1e-4f);
  EXPECT_TRUE(bomb->explosedVfx->IsPlaying());
  Seconds(0.1f);
  EXPECT_FALSE(bomb->gameObject().ActiveSelf());
  EXPECT_TRUE(ends.empty());
}

TEST_F(MoveBasedBomb, SetupStopsTheShakeOfTheLastUse) {
  bomb->UpdateMoveCount(2);
  Seconds(0.3f);
  bomb->Setup(true, 4, LevelToken());
  Seconds(1.0f);
  const engine::Transform& root = bomb->rootVisual->transform();
  EXPECT_EQ(root.LocalPosition(), engine::Vec3(0));
  EXPECT_EQ(Text(), "4");
}

}  // namespace
}  // namespace board
