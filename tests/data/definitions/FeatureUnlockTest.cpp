/*
 * Checks when a gameplay mechanic counts as newly unlocked, given a context of layout number,
 * level data and a remote switch. Some mechanics depend on what the level's blocks, gates or
 * obstacles contain, others on one exact layout number. The tests change one input at a time and
 * ask again, so each flip of the answer can be traced to that input.
 */
#include "data/definitions/FeatureUnlock.h"

#include <gtest/gtest.h>

namespace data {
namespace {

using M = GameplayMechanicType;

// A block with default values, on which a test then switches on just the feature it is asking
// about.
LevelBlockData Box() { return LevelBlockData{}; }

TEST(DataMechanicUnlock, DataRulesNeedTheLayoutAndTheMechanic) {
  LevelData level;
  level.blocksData.push_back(Box());
  // The context points at the level instead of owning it, so later edits to the blocks and gates
  // show up without building a new context.
  MechanicUnlockContext context{.layoutLevel = 30, .level = &level};

  EXPECT_FALSE(IsNewMechanicUnlocked(M::PointerBlock, context));
  level.blocksData[0].visualDirectionType = DirectionType::Horizontal;
  EXPECT_TRUE(IsNewMechanicUnlocked(M::PointerBlock, context));
  // The block still has its direction, so the false answer comes from the layout alone.
  context.layoutLevel = 5;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::PointerBlock, context));

  context.layoutLevel = 18;
  level.blocksData[0].hasIce = true;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::StoneBlock, context));  // ice with no layers does not count
  level.blocksData[0].iceCount = 1;
  EXPECT_TRUE(IsNewMechanicUnlocked(M::StoneBlock, context));

  context.layoutLevel = 50;
  // One segment colour is not enough; the rule needs a second entry.
  level.blocksData[0].segmentsColor = {3};
  EXPECT_FALSE(IsNewMechanicUnlocked(M::MultiColorBlock, context));
  level.blocksData[0].segmentsColor = {3, 4};
  EXPECT_TRUE(IsNewMechanicUnlocked(M::MultiColorBlock, context));

  context.layoutLevel = 43;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::MovementBlocker, context));
  // The flag goes on the second block while the first stays plain, so a rule that looked only at
  // the first block would fail.
  level.blocksData.push_back(Box());
  level.blocksData[1].hasMovementBlocked = true;
  EXPECT_TRUE(IsNewMechanicUnlocked(M::MovementBlocker, context));
  context.layoutLevel = 42;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::MovementBlocker, context));

  context.layoutLevel = 70;
  level.gatesData.push_back(LevelGateData{});
  EXPECT_FALSE(IsNewMechanicUnlocked(M::GateLock, context));
  level.gatesData[0].isLocked = true;
  EXPECT_TRUE(IsNewMechanicUnlocked(M::GateLock, context));

  // With no level data loaded the data rules cannot hold.
  context.level = nullptr;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::GateLock, context));
  EXPECT_FALSE(IsNewMechanicUnlocked(M::TileAds, context));
}

TEST(DataMechanicUnlock, ExactLayouts) {
  LevelData empty;
  const std::pair<M, int32_t> cases[] = {
      {M::LayerBlock, 31},     {M::CombinedBlock, 236}, {M::Gate, 286},          {M::Bomb, 96},
      {M::ScrewBlock, 166},    {M::ColorfulPath, 186},  {M::StoneDoor, 216},     {M::LimitedBlock, 81},
      {M::MoveBasedBomb, 336}, {M::CarvedBlock, 35000}, {M::LockedBlock, 44000},
  };
  // Trying both neighbours shows an equality, not a threshold: LayerBlock is false at 30, true at
  // 31 and false again at 32. The level is empty, so these rules do not depend on its contents.
  for (auto [mechanic, layout] : cases) {
    for (int32_t at : {layout - 1, layout, layout + 1}) {
      MechanicUnlockContext context{.layoutLevel = at, .level = &empty};
      EXPECT_EQ(IsNewMechanicUnlocked(mechanic, context), at == layout) << int32_t(mechanic) << " at " << at;
    }
  }
  // Carved and locked boxes lie beyond every real layout.
  for (int32_t layout = 1; layout <= 405; ++layout) {
    MechanicUnlockContext context{.layoutLevel = layout, .level = &empty};
    EXPECT_FALSE(IsNewMechanicUnlocked(M::CarvedBlock, context));
    EXPECT_FALSE(IsNewMechanicUnlocked(M::LockedBlock, context));
  }
  // LayerBlock unlocks at layout 31, so only the mechanic numbers 0 and 18, outside 1 to 17, can
  // explain the false answers.
  MechanicUnlockContext context{.layoutLevel = 31, .level = &empty};
  EXPECT_FALSE(IsNewMechanicUnlocked(M(0), context));
  EXPECT_FALSE(IsNewMechanicUnlocked(M(18), context));
}

TEST(DataMechanicUnlock, TileAdsFollowTheRemoteSwitch) {
  LevelData level;
  MechanicUnlockContext context{.layoutLevel = 3, .level = &level, .tileAdsEnabled = true};
  EXPECT_FALSE(IsNewMechanicUnlocked(M::TileAds, context));
  level.rewardObstacles.push_back({});
  EXPECT_TRUE(IsNewMechanicUnlocked(M::TileAds, context));
  context.tileAdsEnabled = false;
  EXPECT_FALSE(IsNewMechanicUnlocked(M::TileAds, context));
  // The definition reads its context at each question.
  NewMechanicUnlockDefinition definition(context);
  EXPECT_FALSE(definition.IsUnlocked(M::TileAds));
  // The definition sees this change to the caller's variable, so the context must outlive it.
  context.tileAdsEnabled = true;
  EXPECT_TRUE(definition.IsUnlocked(M::TileAds));
}

}  // namespace
}  // namespace data
