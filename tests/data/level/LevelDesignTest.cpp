/*
 * Follows a level from an editable design to the stored format. A design is plain data that must
 * travel to JSON and back unchanged; ConvertDesign turns it into a LevelData with rounded and
 * coded numbers, which ParseLevelData and DecodeLevel then have to read back as designed. The
 * tests share one richly filled design, and codec keys that need not match any fixture, since what
 * is encoded here is also decoded here.
 */
#include "data/level/LevelDesign.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/FileSystem.h"
#include "platform/TestFolder.h"

namespace data {
namespace {

const IntegerEncryptor codec({7919, 13});

// A design using every kind of record.
LevelDesignData FullDesign() {
  // The round trip and conversion tests compare against this design, so a new member needs a value
  // here that differs from its default; otherwise a reader that skips it goes unnoticed.
  LevelDesignData design;
  design.levelIndex = 12;
  design.gridWidth = 5;
  design.gridHeight = 6;
  design.playTime = 95;
  design.difficultyType = LevelDifficultyType::Hard;
  design.cameraData = {0.0f, 24.5f, -9.0f, 60.0f, 30.0f};
  // A colour of -1 marks a tile without colour, which conversion drops, while 0 is a real colour
  // and is kept.
  design.gridColorPathsData = {{{1, 2}, 3}, {{2, 2}, -1}, {{4, 1}, 0}};
  design.obstacleCoordinates = {{3, 4}};
  design.rewardObstacles = {{{{0, 0}, {1, 0}}}};
  LevelDesignGateData gate;
  // Above INT32_MAX, 2147483647, yet within 32 unsigned bits, so a reader that went through
  // int32_t would fail the round trip.
  gate.uid = 4000000000u;
  gate.matchedGateIds = {2, 2, 5};
  gate.isLocked = true;
  gate.lockId = 3;
  gate.hasMovingOpenCloseMechanic = true;
  // Exact halves show the rounding: 2.5 and -2.5 become 2 and -2 in the stored level, and the
  // block's 3.5 becomes 4.
  gate.horizontalPositionValue = 2.5f;
  gate.verticalPositionValue = -2.5f;
  gate.locationOrientationType = GridGateLocationOrientationType::Down;
  gate.trackOrientationType = GridGateTrackDirectionType::Short_Left;
  design.gatesData = {gate};
  LevelDesignBlockData block;
  block.blockUid = 77;
  block.blockType = BlockType::L;
  block.matchedGateId = 2;
  block.visualDirectionType = DirectionType::Vertical;
  block.hasLayer = true;
  block.layerMatchedGateId = 5;
  block.hasBomb = true;
  block.bombDuration = 12.5f;
  block.isScrewLock = true;
  block.screwdriverId = 4;
  block.horizontalPositionValue = 3.5f;
  block.verticalPositionValue = 1.0f;
  block.rotationZ = 90.4f;
  block.shuffledCode = 991;
  block.screwsMatchedData = {{1, 4}};
  block.segmentsColor = {1, 2};
  design.blocksData = {block, LevelDesignBlockData{}};
  return design;
}

TEST(DataLevelDesign, JsonRoundTripKeepsEveryMember) {
  LevelDesignData design = FullDesign();
  std::string text = LevelDesignToJson(design);
  auto read = ParseLevelDesign(text);
  ASSERT_TRUE(read) << read.Message();
  EXPECT_EQ(read.Value(), design);
  EXPECT_EQ(LevelDesignToJson(read.Value()), text);
  // Indented, with enumerations as numbers and cells as x and y.
  EXPECT_NE(text.find("\n  \"levelIndex\": 12"), std::string::npos);
  auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json["blocksData"][0]["blockType"], 3);
  EXPECT_EQ(json["gridColorPathsData"][0]["gridCoordinate"], (nlohmann::json{{"x", 1}, {"y", 2}}));
}

TEST(DataLevelDesign, RejectsBrokenDesignsNamingTheMember) {
  // Apart from the first case and the text that is not JSON, levelIndex and both grid sides are
  // present and valid, so the expected message can come only from the one bad member.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"gridWidth": 3, "gridHeight": 3})", "levelIndex is missing"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "blocksData": [{"blockType": 14}]})",
       "blocksData[0].blockType is 14, outside 0..13"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "gatesData": [{"uid": -1}]})", "gatesData[0].uid is -1"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "gatesData": [{"hasIce": 1}]})",
       "gatesData[0].hasIce is not true or false"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "cameraData": {"fov": "wide"}})",
       "cameraData.fov is not a number"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "blocksData": [{"segmentsColor": [1, 2.5]}]})",
       "blocksData[0].segmentsColor[1] is not a whole number"},
      {R"({"levelIndex": 1, "gridWidth": 3, "gridHeight": 3, "obstacleCoordinates": {}})",
       "obstacleCoordinates is not a list"},
      {"[1,", "not JSON"},
  };
  for (auto [text, message] : cases) {
    auto read = ParseLevelDesign(text);
    ASSERT_FALSE(read) << message;
    EXPECT_NE(read.Message().find(message), std::string::npos) << read.Message();
  }
}

TEST(DataLevelDesign, RoundsHalvesToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, where rounding away from
  // zero would turn 2.5 into 3. Values beyond int32_t are held at its limits; that has to happen
  // before the cast, because converting a float that does not fit is undefined in C++.
  for (auto [value, whole] : {std::pair{2.5f, 2},
                              {3.5f, 4},
                              {-2.5f, -2},
                              {-3.5f, -4},
                              {0.49f, 0},
                              {-0.51f, -1},
                              {7.0f, 7},
                              {1e12f, INT32_MAX},
                              {-1e12f, INT32_MIN}})
    EXPECT_EQ(RoundHalfToEven(value), whole) << value;
}

TEST(DataLevelDesign, ConversionEncodesAndCarriesEveryMember) {
  const LevelDesignData design = FullDesign();
  const LevelDesignData before = FullDesign();
  LevelData level = ConvertDesign(design, codec, true);
  EXPECT_EQ(design, before) << "the design is only read";

  // Coded with 12, the design's levelIndex, which is also the index that the finished level
  // carries for decoding.
  auto encoded = [](int32_t v) { return codec.Encode(v, 12); };
  EXPECT_EQ(level.gridWidth, encoded(5));
  EXPECT_EQ(level.gridHeight, encoded(6));
  EXPECT_TRUE(level.coolValue);
  // None of the five camera numbers in the design is 40, so the level's fov is not a straight copy
  // of one.
  EXPECT_EQ(level.cameraData.fov, 40.0f);
  ASSERT_EQ(level.colorPathsData.size(), 2u) << "the colourless tile is left out";
  // Dropping the -1 tile moves the design's third tile, at 4, 1, to index 1. Its coordinates are
  // coded but its colour stays plain.
  EXPECT_EQ(level.colorPathsData[1].gridCoordinateX, encoded(4));
  EXPECT_EQ(level.colorPathsData[1].colorTypeValue, 0);
  ASSERT_EQ(level.rewardObstacles.size(), 1u);
  EXPECT_EQ(level.rewardObstacles[0].obstacleCoordinates[1].x, encoded(1));
  const auto& gate = level.gatesData.at(0);
  EXPECT_EQ(gate.matchedGateIds, (std::vector<int32_t>{encoded(2), encoded(2), encoded(5)}));
  EXPECT_TRUE(gate.hasMovingOpenCloseMechanic);
  EXPECT_EQ(gate.horizontalPositionValue, encoded(2));
  EXPECT_EQ(gate.verticalPositionValue, encoded(-2));
  const auto& block = level.blocksData.at(0);
  EXPECT_EQ(block.horizontalPositionValue, encoded(4));
  // The design's 90.4 is rounded to 90 first, because the codec works on whole numbers.
  EXPECT_EQ(block.rotationZ, encoded(90));
  EXPECT_EQ(block.bombDuration, 12.5f);
  EXPECT_EQ(block.segmentsColor, (std::vector<int32_t>{1, 2}));

  // Through the file and the decoder the level reads back as designed.
  auto stored = ParseLevelData(LevelDataToJson(level), "Level_12");
  ASSERT_TRUE(stored) << stored.Message();
  auto decoded = DecodeLevel(stored.Value(), codec, "Level_12");
  ASSERT_TRUE(decoded) << decoded.Message();
  const LevelData& back = decoded.Value();
  EXPECT_EQ(back.decryptedGridWidth, 5);
  EXPECT_EQ(back.gatesData[0].MatchedGateIds(), (std::vector<int32_t>{2, 2, 5}));
  EXPECT_TRUE(back.gatesData[0].hasMovingOpenCloseMechanic);
  EXPECT_EQ(back.gatesData[0].decryptedPosition, engine::Vec3(2, -2, 0));
  EXPECT_EQ(back.blocksData[0].decryptedBlockType, BlockType::L);
  EXPECT_EQ(back.blocksData[0].decryptedMatchedGateId, 2);
  EXPECT_EQ(back.blocksData[0].decryptedRotation, engine::Vec3(0, 0, 90));
  EXPECT_EQ(back.colorPathsData[0].decryptedGridCoordinateY, 2);

  // Converting again gives the same level: nothing was encoded in place.
  EXPECT_EQ(LevelDataToJson(ConvertDesign(design, codec, true)), LevelDataToJson(level));
  // Without the flag the cup colours stay plain.
  EXPECT_EQ(ConvertDesign(design, codec, false).gatesData[0].matchedGateIds, (std::vector<int32_t>{2, 2, 5}));
}

TEST(DataLevelDesign, SavesAndLoadsByLevelNumber) {
  platform::test::TestFolder folder;
  platform::RealFileSystem files;
  // Nothing in this test creates the designs folder beforehand, so saving has to. The file name
  // comes from levelIndex.
  auto saved = SaveLevelDesign(files, folder / "designs", FullDesign());
  ASSERT_TRUE(saved) << saved.Message();
  EXPECT_EQ(saved.Value(), folder / "designs" / "Level_12.json");
  auto loaded = LoadLevelDesign(files, folder / "designs", 12);
  ASSERT_TRUE(loaded) << loaded.Message();
  ASSERT_TRUE(loaded.Value().has_value());
  EXPECT_EQ(loaded.Value(), std::optional(FullDesign()));

  // A level with no design file is a success holding an empty optional, which a caller can tell
  // apart from a design that exists but cannot be read, as with level 14 below.
  auto absent = LoadLevelDesign(files, folder / "designs", 13);
  ASSERT_TRUE(absent);
  EXPECT_FALSE(absent.Value().has_value());

  ASSERT_TRUE(files.WriteFile(folder / "designs" / "Level_14.json", R"({"levelIndex": "x"})"));
  auto broken = LoadLevelDesign(files, folder / "designs", 14);
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.Message().find("Level_14.json"), std::string::npos) << broken.Message();
}

}  // namespace
}  // namespace data
