/*
 * Builds one hand-made level record and checks what GridManager::GetGridModelDataFromFile makes of
 * it: sizes, cells, gate rotations, block elements, screw ids and the tutorial flag. The
 * conversion is called statically, so those tests need no engine objects; the context passed
 * beside the level is what changes the tutorial flag. The last test instead creates a live
 * GridManager under a Runtime, because the colour map must be initialized on an instance before it
 * is queried.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "flow/GridManager.h"

namespace flow {
namespace {

data::LevelBlockData Block(data::BlockType shape) {
  data::LevelBlockData block;
  block.decryptedBlockType = shape;
  return block;
}

// The expectations below refer to gates and blocks by index, so a new entry anywhere but at the
// end shifts them.
data::LevelData Level() {
  data::LevelData level;
  level.levelIndex = 4;
  level.decryptedGridWidth = 5;
  level.decryptedGridHeight = 7;
  level.isGateMovingOpenCloseMechanicInversed = true;
  data::LevelGridColorPathData path;
  path.decryptedGridCoordinateX = 1;
  path.decryptedGridCoordinateY = 1;
  path.colorTypeValue = 6;
  level.colorPathsData = {path};
  // Only the last two numbers of each entry reach the record: {0, 0, 3, 2} is expected as cell (3,
  // 2).
  level.obstacleCoordinates = {{0, 0, 0, 0}, {0, 0, 3, 2}};
  for (auto side : {data::GridGateLocationOrientationType::Top, data::GridGateLocationOrientationType::Down,
                    data::GridGateLocationOrientationType::Left, data::GridGateLocationOrientationType::Right,
                    data::GridGateLocationOrientationType(9)}) {
    data::LevelGateData gate;
    gate.locationOrientationType = side;
    gate.decryptMatchedGateIds = {3, 1};
    gate.decryptedPosition = {2, -9, 0};
    level.gatesData.push_back(gate);
  }
  auto key = Block(data::BlockType::Three);
  key.isKey = true;
  auto blocked = Block(data::BlockType::Three);
  blocked.hasMovementBlocked = blocked.hasIce = blocked.isScrewLock = true;
  auto screwed = Block(data::BlockType::Two);
  screwed.isScrewLock = screwed.hasStar = true;
  auto plain = Block(data::BlockType::One);
  auto key2 = Block(data::BlockType::L);
  key2.isKey = key2.isHoldingGateKey = true;
  // The screw-locked box is listed twice, at indices 2 and 4, so that the numbering of screw ids
  // shows. The last box shares the first one's shape but has no key, and must not become the
  // tutorial box.
  level.blocksData = {key, blocked, screwed, plain, screwed, key2, Block(data::BlockType::Three)};
  return level;
}

TEST(LevelReaderTest, ALevelBecomesTheBoardRecord) {
  board::GridModelData record = GridManager::GetGridModelDataFromFile(Level(), {.realCurrentLevel = 1});
  EXPECT_EQ(record.layoutId, 4);
  EXPECT_EQ(record.width, 5);  // the loader has counted the frame
  EXPECT_EQ(record.height, 7);
  ASSERT_EQ(record.gridColorPathsData.size(), 1u);
  EXPECT_EQ(record.gridColorPathsData[0].gridCoordinate, (engine::IVec2{1, 1}));
  EXPECT_EQ(record.gridColorPathsData[0].colorTypeValue, 6);
  EXPECT_TRUE(record.gridBlockadesData.empty());
  EXPECT_EQ(record.gridBlockadeCoordinates, (std::vector<engine::IVec2>{{0, 0}, {3, 2}}));
  EXPECT_TRUE(record.rewardObstacles.empty());

  // Same order as the sides in Level(): Top 180, Down 0, Left 270, Right 90. The fifth gate, cast
  // from 9, gets 0 like Down.
  const float angles[] = {180, 0, 270, 90, 0};
  ASSERT_EQ(record.gridGatesModelData.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(record.gridGatesModelData[i].rotation, (engine::Vec3{0, 0, angles[i]})) << i;
    EXPECT_TRUE(record.gridGatesModelData[i].isMovingOpenCloseMechanicInversed);
    EXPECT_EQ(record.gridGatesModelData[i].matchedGateIds, (std::vector<int>{3, 1}));
  }

  const auto& boxes = record.blocksModelData;
  ASSERT_EQ(boxes.size(), 7u);
  for (const auto& box : boxes) {
    // Level() has two key boxes, indices 0 and 5, and each box in the record carries that count,
    // whether or not it is a key itself.
    EXPECT_EQ(box.lockedCount, 2);
    EXPECT_EQ(box.elementData.lockedCount, 2);
  }
  // This box also has ice and a screw lock, yet the result is exactly MovementBlocked: a blocked
  // box takes no other element. Elsewhere flags combine, and a screw lock shows up as Ropes.
  EXPECT_EQ(boxes[1].elementData.blockElementType, data::BlockElementType::MovementBlocked);
  EXPECT_EQ(boxes[2].elementData.blockElementType, data::BlockElementType::Star | data::BlockElementType::Ropes);
  EXPECT_EQ(boxes[5].elementData.blockElementType, data::BlockElementType::Key | data::BlockElementType::GateKey);
  // Ids count up from 1 over the boxes that keep their screw lock, and the others hold -1. Box 1
  // asked for a screw lock but is movement blocked, so it uses up no id and box 2 gets 1.
  const int screwIds[] = {-1, -1, 1, -1, 2, -1, -1};
  const bool tutorial[] = {true, false, false, false, false, false, false};
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].screwLockId, screwIds[i]) << i;
    EXPECT_EQ(boxes[i].isTutorialBlock, tutorial[i]) << i;
  }
}

TEST(LevelReaderTest, TheTutorialBoxBelongsToTheFirstStageOfLevelOneOnly) {
  struct Case {
    LevelReaderContext context;
    bool tutorial;
  };
  // Level 2 fails on the level number, and stage index 1 of 3 fails on the stage although the
  // level is 1. The first case leaves the stage fields at their defaults, which must still count
  // as the first stage.
  const Case cases[] = {
      {{.realCurrentLevel = 1}, true},
      {{.realCurrentLevel = 2}, false},
      {{.realCurrentLevel = 1, .stageCount = 3, .currentStageIndex = 1}, false},
      {{.realCurrentLevel = 1, .stageCount = 3, .currentStageIndex = 0}, true},
  };
  for (const Case& c : cases) {
    board::GridModelData record = GridManager::GetGridModelDataFromFile(Level(), c.context);
    EXPECT_EQ(record.blocksModelData[0].isTutorialBlock, c.tutorial) << c.context.realCurrentLevel;
  }
}

TEST(LevelReaderTest, RewardAdGroupsKeepTheirCellsInOrder) {
  data::LevelData level = Level();
  // Two groups: one with two cells, one empty. The empty group must stay in the record, so group
  // indices match those of the level.
  level.rewardObstacles = {{{{0, 0, 2, 3}, {0, 0, 3, 3}}}, {}};
  board::GridModelData record = GridManager::GetGridModelDataFromFile(level, {});
  ASSERT_EQ(record.rewardObstacles.size(), 2u);
  EXPECT_EQ(record.rewardObstacles[0].obstacleCoordinates, (std::vector<engine::IVec2>{{2, 3}, {3, 3}}));
  EXPECT_TRUE(record.rewardObstacles[1].obstacleCoordinates.empty());
}

TEST(LevelReaderTest, TheColourMapIsTheIdentityAndRefusesOtherIds) {
  engine::Runtime runtime;
  auto& manager = engine::GameObject::Create("Board").Add<GridManager>();
  // An empty argument is enough to fill the map. Ids 0 to 16 cover A to Q, so 17 is the first id
  // that must throw.
  manager.InitializeColorsFromFile({});
  EXPECT_EQ(manager.GetEntityColorTypeFromGateId(0), data::EntityColorType::A);
  EXPECT_EQ(manager.GetEntityColorTypeFromGateId(16), data::EntityColorType::Q);
  EXPECT_THROW(manager.GetEntityColorTypeFromGateId(17), std::out_of_range);
}

}  // namespace
}  // namespace flow
