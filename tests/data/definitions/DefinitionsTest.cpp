/*
 * Checks the numbers, names, bit flags and conversions of the game's enums against literal values.
 * A number is compared with the literal that files hold, a name is turned into text and parsed
 * back, and a conversion is tried both with real members and with values it has no mapping for.
 * The tests call plain functions and share no state, so their order does not matter.
 */
#include "data/definitions/Definitions.h"

#include <gtest/gtest.h>

namespace data {
namespace {

// Saved records, level files and remote configuration hold these numbers: they must never move.
TEST(DataDefinitions, NumbersThatFilesHold) {
  // One row of the table. The cast to int32_t lets members of unrelated enums sit in one array,
  // and the name is printed on failure because two bare numbers would not say which member moved.
  struct Case {
    int32_t actual;
    int32_t expected;
    const char* name;
  };
  // The table samples members rather than listing all of them. A member inserted in the middle of
  // an enum without explicit numbers shifts those after it, so a late member such as ThanksGiving,
  // 24, also guards the ones before it. The last two rows check masks, not enum numbers: Rocket is
  // 2 and its bit is 1 << 2 = 4.
  const Case cases[] = {
      {int32_t(BlockElementType::Ice), 1, "Ice"},
      {int32_t(BlockElementType::Lock), 8, "Lock"},
      {int32_t(BlockElementType::Ropes), 128, "Ropes"},
      {int32_t(BlockElementType::MovementBlocked), 256, "MovementBlocked"},
      {int32_t(BlockElementType::MoveBasedBomb), 1024, "MoveBasedBomb"},
      {int32_t(BlockScrewColorType::Q), 16, "BlockScrewColorType::Q"},
      {int32_t(EntityColorType::Q), 16, "EntityColorType::Q"},
      {int32_t(BlockType::L), 3, "L"},
      {int32_t(BlockType::ThreeSquare), 9, "ThreeSquare"},
      {int32_t(BlockType::U), 13, "U"},
      {int32_t(BlockadeType::Third), 3, "Third"},
      {int32_t(BoosterType::Freezer), 1, "Freezer"},
      {int32_t(BoosterType::Bomb), 3, "Bomb"},
      {int32_t(SellPackType::RemoveAdsPack), 1, "RemoveAdsPack"},
      {int32_t(SellPackType::CoinPack_6), 8, "CoinPack_6"},
      {int32_t(SellPackType::LoseOffer_1), 12, "LoseOffer_1"},
      {int32_t(SellPackType::Pinata_0), 19, "Pinata_0"},
      {int32_t(SellPackType::ThanksGiving), 24, "ThanksGiving"},
      {int32_t(DataUpdatedType::None), -1, "DataUpdatedType::None"},
      {int32_t(DataUpdatedType::LiveOpsLunarNewYear), 11, "LiveOpsLunarNewYear"},
      {int32_t(DeviceSizeType::Tablet2), 4, "Tablet2"},
      {int32_t(DirectionType::Vertical), 2, "DirectionType::Vertical"},
      {int32_t(EntityType::Item), 3, "Item"},
      {int32_t(FeatureType::PreBoosterRocket), 7, "FeatureType::PreBoosterRocket"},
      {int32_t(GameActionType::EndLevel), 9, "EndLevel"},
      {int32_t(GameActionType::OnSeasonalSalePackBought), 22, "OnSeasonalSalePackBought"},
      {int32_t(GameplayFeatureType::NoTimer), 3, "GameplayFeatureType::NoTimer"},
      {int32_t(GameplayMechanicType::PointerBlock), 1, "PointerBlock"},
      {int32_t(GameplayMechanicType::MultiColorBlock), 13, "MultiColorBlock"},
      {int32_t(GameplayMechanicType::LimitedBlock), 14, "LimitedBlock"},
      {int32_t(GameplayMechanicType::GateLock), 15, "GateLock"},
      {int32_t(GameplayMechanicType::MoveBasedBomb), 17, "GameplayMechanicType::MoveBasedBomb"},
      {int32_t(GridGateDirectionType::Vertical), 1, "GridGateDirectionType::Vertical"},
      {int32_t(GridGateTrackDirectionType::Short_Left), 4, "Short_Left"},
      {int32_t(GridGateLocationOrientationType::Right), 3, "GridGateLocationOrientationType::Right"},
      {int32_t(LevelDifficultyType::SuperHard), 2, "SuperHard"},
      {int32_t(LevelEndType::FailedMoveBombExplode), 8, "FailedMoveBombExplode"},
      {int32_t(LivesResourceStatusType::Unlimited), 2, "Unlimited"},
      {int32_t(PreBoosterType::Rocket), 2, "Rocket"},
      {int32_t(ResourceSpendSourceType::DepositLevel), 6, "DepositLevel"},
      {int32_t(ResourceEarnSourceType::Undefined), 7, "ResourceEarnSourceType::Undefined"},
      {int32_t(ResourceEarnSourceType::BalloonStreak), 16, "BalloonStreak"},
      {int32_t(ResourceType::UnlimitedPlayTime), 5, "UnlimitedPlayTime"},
      {int32_t(ResourceType::PreBoosterRocket), 8, "ResourceType::PreBoosterRocket"},
      {int32_t(SeasonalType::ThanksGiving), 2, "SeasonalType::ThanksGiving"},
      {int32_t(WayDirection::Vertical), 1, "WayDirection::Vertical"},
      {int32_t(UserSegmentedType::BlendedAds), 5, "BlendedAds"},
      {int32_t(UserSegmentedType::IAP), 7, "IAP"},
      {int32_t(BattlePassType::Halloween), 1, "BattlePassType::Halloween"},
      {PreBoosterBit(PreBoosterType::Timer), 2, "timer bit"},
      {PreBoosterBit(PreBoosterType::Rocket), 4, "rocket bit"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every row that moved.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The resource map of the saved records is keyed by these names, so every member must have one and read back.
TEST(DataDefinitions, ResourceNamesRoundTrip) {
  // The loop needs the resource numbers to run from 0 to ResourceTypeCount - 1 without gaps, since
  // a hole would give an empty name.
  for (int32_t value = 0; value < ResourceTypeCount; ++value) {
    auto name = ResourceTypeName(ResourceType(value));
    // ASSERT ends the test here, because parsing an empty name back would only add a second,
    // misleading failure.
    ASSERT_FALSE(name.empty()) << value;
    EXPECT_EQ(ParseResourceType(name), ResourceType(value)) << name;
  }
  EXPECT_EQ(ResourceTypeName(ResourceType::HammerBooster), "HammerBooster");
  // A number past the last resource, or a negative one, gives an empty name, so a caller can
  // detect a bad value by testing for empty.
  EXPECT_TRUE(ResourceTypeName(ResourceType(9)).empty());
  EXPECT_TRUE(ResourceTypeName(ResourceType(-1)).empty());
  EXPECT_EQ(ParseResourceType("coin"), std::nullopt);  // case-sensitive
  EXPECT_EQ(BlockTypeName(BlockType::ReverseZ), "ReverseZ");
  // U is 13, so 14 is the first number beyond it and has no name.
  EXPECT_TRUE(BlockTypeName(BlockType(14)).empty());
}

// Contains asks whether the two masks share at least one bit, not whether the first holds all of
// the second. With Ice and GateKey set, asking for Lock | Ice is true through Ice alone, so code
// that needs both flags must ask for each separately.
TEST(DataDefinitions, ElementFlagsShareBits) {
  auto mask = BlockElementType::Ice | BlockElementType::GateKey;
  EXPECT_TRUE(Contains(mask, BlockElementType::Ice));
  EXPECT_TRUE(Contains(mask, BlockElementType::GateKey));
  EXPECT_FALSE(Contains(mask, BlockElementType::Lock));
  EXPECT_TRUE(Contains(mask, BlockElementType::Lock | BlockElementType::Ice));
  // None has no bit to share, so the answer is false even though the mask is not empty.
  EXPECT_FALSE(Contains(mask, BlockElementType::None));
}

// Every conversion falls back to the freezer or the timer rather than failing.
TEST(DataDefinitions, BoosterConversionsFallBack) {
  EXPECT_EQ(ConvertToResourceType(BoosterType::Bomb), ResourceType::BombBooster);
  EXPECT_EQ(ConvertToResourceType(BoosterType::Hammer), ResourceType::HammerBooster);
  // 0 lies below Freezer, 1, and 9 further down lies above Bomb, 3; both end in the freezer
  // instead of an error.
  EXPECT_EQ(ConvertToResourceType(BoosterType(0)), ResourceType::FreezerBooster);
  EXPECT_EQ(ConvertToFeatureType(BoosterType::Bomb), FeatureType::BombBooster);
  EXPECT_EQ(ConvertToFeatureType(BoosterType::Hammer), FeatureType::HammerBooster);
  EXPECT_EQ(ConvertToFeatureType(BoosterType(9)), FeatureType::FreezerBooster);
  EXPECT_EQ(ConvertToResourceType(PreBoosterType::Rocket), ResourceType::PreBoosterRocket);
  EXPECT_EQ(ConvertToResourceType(PreBoosterType(0)), ResourceType::PreBoosterTimer);
  EXPECT_EQ(ConvertToFeatureType(PreBoosterType::Rocket), FeatureType::PreBoosterRocket);
  EXPECT_EQ(ConvertToFeatureType(PreBoosterType::Timer), FeatureType::PreBoosterTimer);
  EXPECT_EQ(ConvertToBoosterType(ResourceType::BombBooster), BoosterType::Bomb);
  EXPECT_EQ(ConvertToBoosterType(ResourceType::HammerBooster), BoosterType::Hammer);
  // Going back from a resource loses information: Coin and FreezerBooster both give Freezer. A
  // caller that must tell them apart has to ask IsBoosterType first, and likewise IsPreBoosterType
  // before the pre-booster conversion.
  EXPECT_EQ(ConvertToBoosterType(ResourceType::Coin), BoosterType::Freezer);
  EXPECT_EQ(ConvertToPreBoosterType(ResourceType::PreBoosterRocket), PreBoosterType::Rocket);
  EXPECT_EQ(ConvertToPreBoosterType(ResourceType::Lives), PreBoosterType::Timer);

  // Runs one step beyond the resources at both ends, so -1 and ResourceTypeCount must be refused
  // as well. Boosters are exactly 2 to 4 and pre-boosters exactly 7 and 8; UnlimitedPlayTime, 5,
  // belongs to neither group.
  for (int32_t value = -1; value <= ResourceTypeCount; ++value) {
    EXPECT_EQ(IsBoosterType(ResourceType(value)), value >= 2 && value <= 4) << value;
    EXPECT_EQ(IsPreBoosterType(ResourceType(value)), value == 7 || value == 8) << value;
  }
}

}  // namespace
}  // namespace data
