/*
 * Follows a stored level from JSON text to playable numbers: ParseLevelData reads the text and
 * refuses a wrong shape, then DecodeLevel fills the decrypted fields and refuses values out of
 * range. Many tests start from the Level_7 fixture, damage a fresh copy and check either the error
 * message or the decoded values, which one shared helper holds. A coded number depends on the
 * level index as well as the codec keys, so a test that writes one has to encode it with the index
 * of its own level. The last test reaches the same two steps through LevelLibrary.
 */
#include "data/level/LevelData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "data/level/LevelLibrary.h"
#include "engine/core/Random.h"
#include "platform/FileSystem.h"

namespace data {
namespace {

// The keys that the fixtures under tests/data/fixtures were written with.
const IntegerEncryptor fixtureCodec({7919, 13});
const std::filesystem::path fixtures = std::filesystem::path(VANTOREL_SOURCE_DIR) / "tests/data/fixtures";

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns one. An unreadable file is recorded as a failure and gives an empty string.
std::string FixtureText(const char* name) {
  platform::RealFileSystem files;
  auto text = files.ReadFile(fixtures / "levels" / name);
  EXPECT_TRUE(text) << text.Message();
  return text ? text.Value() : std::string();
}

// Parses without decoding, so coded fields hold their stored numbers and decrypted fields their
// defaults. The file is read afresh on each call, which lets a test change its copy freely.
LevelData StoredFixture() {
  auto level = ParseLevelData(FixtureText("Level_7.json"), "Level_7");
  EXPECT_TRUE(level) << level.Message();
  return level ? level.Value() : LevelData{};
}

// DecodeLevel, Decrypt and LevelLibrary are all held to these values, so a change to the fixture
// has to be matched here. The size checks are ASSERTs because later lines index the lists, but a
// failed one leaves just this helper and the calling test carries on.
void ExpectFixtureDecoded(const LevelData& level) {
  EXPECT_EQ(level.levelIndex, 7);
  EXPECT_EQ(level.playTime, 95);
  EXPECT_EQ(level.difficultyType, LevelDifficultyType::Hard);
  EXPECT_EQ(level.cameraData.Position(), engine::Vec3(0.0f, 24.5f, -9.0f));
  EXPECT_EQ(level.cameraData.fov, 40.0f);
  EXPECT_EQ(level.decryptedGridWidth, 4);
  EXPECT_EQ(level.decryptedGridHeight, 5);
  ASSERT_EQ(level.colorPathsData.size(), 1u);
  EXPECT_EQ(level.colorPathsData[0].decryptedGridCoordinateX, 1);
  EXPECT_EQ(level.colorPathsData[0].decryptedGridCoordinateY, 1);
  EXPECT_EQ(level.colorPathsData[0].colorTypeValue, 3);
  ASSERT_EQ(level.obstacleCoordinates.size(), 1u);
  EXPECT_EQ(level.obstacleCoordinates[0].decryptedX, 3);
  EXPECT_EQ(level.obstacleCoordinates[0].decryptedY, 4);
  ASSERT_EQ(level.rewardObstacles.size(), 1u);
  ASSERT_EQ(level.rewardObstacles[0].obstacleCoordinates.size(), 2u);
  EXPECT_EQ(level.rewardObstacles[0].obstacleCoordinates[1].decryptedX, 1);
  ASSERT_EQ(level.gatesData.size(), 1u);
  const auto& gate = level.gatesData[0];
  EXPECT_EQ(gate.MatchedGateIds(), (std::vector<int32_t>{2, 2, 5}));
  EXPECT_EQ(gate.decryptedPosition, engine::Vec3(4, -6, 0));
  EXPECT_EQ(gate.decryptedRotation, engine::Vec3(0, 0, 0));
  EXPECT_EQ(gate.decryptedGateId, 0);
  EXPECT_TRUE(gate.isLocked);
  EXPECT_EQ(gate.lockId, 3);
  EXPECT_EQ(gate.locationOrientationType, GridGateLocationOrientationType::Down);
  EXPECT_EQ(gate.trackOrientationType, GridGateTrackDirectionType::Straight);
  ASSERT_EQ(level.blocksData.size(), 2u);
  const auto& first = level.blocksData[0];
  EXPECT_EQ(first.decryptedBlockType, BlockType::L);
  EXPECT_EQ(first.decryptedMatchedGateId, 2);
  EXPECT_EQ(first.decryptedPosition, engine::Vec3(2, 4, 0));
  EXPECT_EQ(first.decryptedRotation, engine::Vec3(0, 0, 90));
  EXPECT_EQ(first.visualDirectionType, DirectionType::Horizontal);
  EXPECT_TRUE(first.hasIce);
  EXPECT_EQ(first.iceCount, 2);
  const auto& second = level.blocksData[1];
  EXPECT_EQ(second.decryptedBlockType, BlockType::Two);
  EXPECT_EQ(second.decryptedPosition, engine::Vec3(-2, 6, 0));
  EXPECT_EQ(second.decryptedRotation, engine::Vec3(0, 180, 0));
  EXPECT_TRUE(second.hasLayer);
  EXPECT_EQ(second.layerMatchedGateId, 4);
  EXPECT_EQ(second.segmentsColor, (std::vector<int32_t>{5, 6}));
}

TEST(DataLevel, DecodesTheFixture) {
  LevelData stored = StoredFixture();
  auto decoded = DecodeLevel(stored, fixtureCodec, "Level_7");
  ASSERT_TRUE(decoded) << decoded.Message();
  ExpectFixtureDecoded(decoded.Value());
  // The stored level is left as it was: decoding works on a copy.
  EXPECT_EQ(stored.decryptedGridWidth, 0);
  EXPECT_TRUE(stored.gatesData[0].decryptMatchedGateIds.empty());
  EXPECT_EQ(stored.blocksData[0].decryptedBlockType, BlockType::One);
}

// Decrypt works in place and may be called twice, because coded inputs and decoded results live in
// separate fields. The second pass must replace lists rather than add to them: with appending, the
// cups would come out as 2, 2, 5, 2, 2, 5 and the helper would fail.
TEST(DataLevel, DecodingAgainGivesTheSame) {
  LevelData level = StoredFixture();
  Decrypt(level, fixtureCodec);
  Decrypt(level, fixtureCodec);
  ExpectFixtureDecoded(level);
}

// coolValue tells whether a gate's matchedGateIds are coded. With it off, 2, 2, 5 are already the
// colours and decoding must not run them through the codec.
TEST(DataLevel, PlainCupColoursAreCopied) {
  LevelData level = StoredFixture();
  level.coolValue = false;
  level.gatesData[0].matchedGateIds = {2, 2, 5};
  auto decoded = DecodeLevel(level, fixtureCodec, "Level_7");
  ASSERT_TRUE(decoded) << decoded.Message();
  EXPECT_EQ(decoded.Value().gatesData[0].MatchedGateIds(), (std::vector<int32_t>{2, 2, 5}));
}

// The text gives just the level index and the two grid sides, so the lists and playTime may be
// absent. The sides are coded with index 3, which has to be the same number as levelIndex for them
// to decode to 2 and 6.
TEST(DataLevel, EmptyListsDecodeToNothing) {
  auto level = ParseLevelData(R"({"levelIndex": 3, "gridWidth": )" + std::to_string(fixtureCodec.Encode(2, 3)) +
                                  R"(, "gridHeight": )" + std::to_string(fixtureCodec.Encode(6, 3)) + "}",
                              "Level_3");
  ASSERT_TRUE(level) << level.Message();
  auto decoded = DecodeLevel(level.Value(), fixtureCodec, "Level_3");
  ASSERT_TRUE(decoded) << decoded.Message();
  EXPECT_EQ(decoded.Value().decryptedGridWidth, 2);
  EXPECT_EQ(decoded.Value().decryptedGridHeight, 6);
  EXPECT_TRUE(decoded.Value().colorPathsData.empty());
  EXPECT_TRUE(decoded.Value().obstacleCoordinates.empty());
  EXPECT_TRUE(decoded.Value().rewardObstacles.empty());
  EXPECT_TRUE(decoded.Value().gatesData.empty());
  EXPECT_TRUE(decoded.Value().blocksData.empty());
}

TEST(DataLevel, WrittenTextReadsBack) {
  LevelData stored = StoredFixture();
  auto again = ParseLevelData(LevelDataToJson(stored), "Level_7");
  ASSERT_TRUE(again) << again.Message();
  EXPECT_EQ(LevelDataToJson(again.Value()), LevelDataToJson(stored));
  auto decoded = DecodeLevel(again.Value(), fixtureCodec, "Level_7");
  ASSERT_TRUE(decoded) << decoded.Message();
  ExpectFixtureDecoded(decoded.Value());
}

// A level file that cannot be read is refused with the key and the field.
TEST(DataLevel, UnreadableLevelsNameTheField) {
  nlohmann::json base = nlohmann::json::parse(FixtureText("Level_7.json"));
  // The message is compared whole: level key, path to the field with list positions from 0, then
  // the reason. 4294967296 is 2 to the 32nd, one past the largest unsigned 32-bit value, and 1e300
  // is finite as a double but not as a float. Plain enumerations are range-checked here at
  // parsing, whereas blockType is coded and can be judged only after decoding.
  const std::pair<std::function<void(nlohmann::json&)>, const char*> cases[] = {
      {[](auto& j) { j.erase("levelIndex"); }, "Level_7: levelIndex is missing"},
      {[](auto& j) { j["gridWidth"] = "4"; }, "Level_7: gridWidth is not a whole number"},
      {[](auto& j) { j["gridHeight"] = 4294967296; }, "Level_7: gridHeight is not a 32-bit integer"},
      {[](auto& j) { j["difficultyType"] = 3; }, "Level_7: difficultyType is 3, outside 0..2"},
      {[](auto& j) { j["blocksData"] = nlohmann::json::object(); }, "Level_7: blocksData is not a list"},
      {[](auto& j) { j["blocksData"][1] = 5; }, "Level_7: blocksData[1] is not an object"},
      {[](auto& j) { j["blocksData"][1].erase("blockType"); }, "Level_7: blocksData[1].blockType is missing"},
      {[](auto& j) { j["blocksData"][0]["hasIce"] = 1; }, "Level_7: blocksData[0].hasIce is not true or false"},
      {[](auto& j) { j["blocksData"][0]["bombDuration"] = 1e300; },
       "Level_7: blocksData[0].bombDuration is not a finite 32-bit number"},
      {[](auto& j) { j["blocksData"][0]["visualDirectionType"] = -1; },
       "Level_7: blocksData[0].visualDirectionType is -1, outside 0..2"},
      {[](auto& j) { j["blocksData"][1]["segmentsColor"][1] = 2.5; },
       "Level_7: blocksData[1].segmentsColor[1] is not a whole number"},
      {[](auto& j) { j["gatesData"][0]["trackOrientationType"] = 5; },
       "Level_7: gatesData[0].trackOrientationType is 5, outside 0..4"},
      {[](auto& j) { j["gatesData"][0]["matchedGateIds"] = 2; }, "Level_7: gatesData[0].matchedGateIds is not a list"},
      {[](auto& j) { j["rewardObstacles"][0]["obstacleCoordinates"][1].erase("y"); },
       "Level_7: rewardObstacles[0].obstacleCoordinates[1].y is missing"},
      {[](auto& j) { j["cameraData"] = 1; }, "Level_7: cameraData is not an object"},
      {[](auto& j) { j = nlohmann::json::array(); }, "Level_7: the level is not an object"},
  };
  for (const auto& [damage, expected] : cases) {
    nlohmann::json json = base;
    damage(json);
    auto level = ParseLevelData(json.dump(), "Level_7");
    ASSERT_FALSE(level) << expected;
    EXPECT_EQ(level.Message(), expected);
  }
  // Nesting far deeper than any level is refused, not followed down the stack.
  for (const std::string& deep :
       {std::string(200000, '['),
        R"({"levelIndex": 1, "blocksData": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
    // The first text never closes its brackets; the second closes them all, so no syntax error is
    // there to end the parse early. Unlimited recursion could exhaust the stack and take down the
    // whole test program instead of failing one check.
    EXPECT_FALSE(ParseLevelData(deep, "Level_1"));
  }
  auto broken = ParseLevelData(FixtureText("Level_8.json"), "Level_8");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.Message(), "Level_8: the level is not readable JSON");
}

// A level that reads but decodes out of range is refused with the key, the field and the range.
TEST(DataLevel, OutOfRangeValuesNameTheField) {
  // Encodes for index 7, the fixture's levelIndex, so that DecodeLevel gets back the number given:
  // code(31) reaches the range check as 31.
  auto code = [](int32_t value) { return fixtureCodec.Encode(value, 7); };
  // Coded fields are set through the helper, plain ones such as iceCount, playTime,
  // layerMatchedGateId and colorTypeValue directly. Obstacles and colour paths have different
  // limits: the fixture's board is 4 wide, so obstacle columns run 0..3, while the path grid
  // counts two more, 4 + 2 = 6, and runs 0..5. Column 4 is thus refused for an obstacle but fits a
  // path.
  const std::pair<std::function<void(LevelData&)>, const char*> cases[] = {
      {[&](auto& l) { l.gridWidth = code(0); }, "Level_7: gridWidth is 0, outside the board sizes 1..30"},
      {[&](auto& l) { l.gridHeight = code(31); }, "Level_7: gridHeight is 31, outside the board sizes 1..30"},
      {[&](auto& l) { l.gridWidth = 12345; }, "outside the board sizes"},  // a value not written with these keys
      {[&](auto& l) { l.blocksData[1].blockType = code(14); },
       "Level_7: blocksData[1].blockType is 14, outside the box shapes 0..13"},
      {[&](auto& l) { l.blocksData[0].blockType = code(-1); },
       "Level_7: blocksData[0].blockType is -1, outside the box shapes 0..13"},
      {[&](auto& l) { l.blocksData[0].matchedGateId = code(17); },
       "Level_7: blocksData[0].matchedGateId is 17, outside the colours 0..16"},
      {[&](auto& l) { l.blocksData[1].layerMatchedGateId = 40; },
       "Level_7: blocksData[1].layerMatchedGateId is 40, outside the colours 0..16"},
      {[&](auto& l) { l.blocksData[1].segmentsColor = {5, -2}; },
       "Level_7: blocksData[1].segmentsColor[1] is -2, outside the colours 0..16"},
      {[&](auto& l) { l.blocksData[0].iceCount = -1; }, "Level_7: blocksData[0].iceCount is -1, below 0"},
      {[&](auto& l) { l.blocksData[0].bombDuration = -0.5f; }, "Level_7: blocksData[0].bombDuration is -0.5, below 0"},
      {[&](auto& l) { l.gatesData[0].matchedGateIds[2] = code(99); },
       "Level_7: gatesData[0].matchedGateIds[2] is 99, outside the colours 0..16"},
      {[&](auto& l) { l.colorPathsData[0].gridCoordinateX = code(6); },
       "Level_7: colorPathsData[0].gridCoordinateX is 6, outside the grid's columns 0..5"},
      {[&](auto& l) { l.colorPathsData[0].colorTypeValue = 17; },
       "Level_7: colorPathsData[0].colorTypeValue is 17, outside the colours 0..16"},
      {[&](auto& l) { l.obstacleCoordinates[0].x = code(4); },
       "Level_7: obstacleCoordinates[0].x is 4, outside the board's columns 0..3"},
      {[&](auto& l) { l.rewardObstacles[0].obstacleCoordinates[0].y = code(5); },
       "Level_7: rewardObstacles[0].obstacleCoordinates[0].y is 5, outside the board's rows 0..4"},
      {[&](auto& l) { l.playTime = -30; }, "Level_7: playTime is -30, below 0"},
  };
  for (const auto& [damage, expected] : cases) {
    LevelData level = StoredFixture();
    damage(level);
    auto decoded = DecodeLevel(level, fixtureCodec, "Level_7");
    ASSERT_FALSE(decoded) << expected;
    // A search rather than an equality, because the 12345 case decodes to a number that the table
    // does not spell out.
    EXPECT_NE(decoded.Message().find(expected), std::string::npos) << decoded.Message();
  }
  // A layer colour is only checked on a box that has a layer.
  LevelData level = StoredFixture();
  // The same 40 is refused on blocksData[1] in the table above. It stays set for the second decode
  // below as well.
  level.blocksData[0].layerMatchedGateId = 40;
  EXPECT_TRUE(DecodeLevel(level, fixtureCodec, "Level_7"));
  // The edges of the board are on it.
  level.colorPathsData[0].gridCoordinateX = fixtureCodec.Encode(5, 7);
  // Column 0 is the first on the board, and the path's 5 is the last on its grid, one below the 6
  // refused above.
  level.obstacleCoordinates[0].x = fixtureCodec.Encode(0, 7);
  EXPECT_TRUE(DecodeLevel(level, fixtureCodec, "Level_7"));
}

// Whatever a damaged file holds, reading and decoding it either fails with a message or gives a level whose
// values are all in range; nothing crashes.
TEST(DataLevel, DamagedFilesNeverCrash) {
  const std::string original = FixtureText("Level_7.json");
  // These are mostly characters that JSON is built from, so a replacement often leaves the text
  // nearly valid and gets deeper into the parser than random bytes would. The last two are a
  // control character and a byte that cannot occur in UTF-8.
  const std::string alphabet = "{}[]\",:-0123456789.eE truefalsn\\\x01\xff";
  engine::Random random(20261229);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    int damages = random.Range(1, 5);
    for (int d = 0; d < damages && !text.empty(); ++d) {
      size_t at = size_t(random.Range(0, int(text.size())));
      switch (random.Range(0, 4)) {
        case 0:
          text[at] = alphabet[size_t(random.Range(0, int(alphabet.size())))];
          break;
        case 1:
          // The length may run past the end, where erase and substr both stop. The start may not:
          // they throw when it lies beyond the end.
          text.erase(at, size_t(random.Range(1, 20)));
          break;
        case 2:
          text.insert(at, text.substr(at, size_t(random.Range(1, 40))));
          break;
        default:
          // Digits that land inside a number make it longer: 95 with 1234 inserted after the 9
          // becomes 912345, which drives values out of range.
          text.insert(at, std::to_string(random.Range(-3000000, 3000000)));
          break;
      }
    }
    auto stored = ParseLevelData(text, "Level_7");
    if (!stored) {
      // With start 0, rfind can match only at the very front, so this is a starts-with test.
      EXPECT_EQ(stored.Message().rfind("Level_7: ", 0), 0u) << stored.Message();
      continue;
    }
    auto decoded = DecodeLevel(stored.Value(), fixtureCodec, "Level_7");
    if (!decoded) continue;
    ++accepted;
    for (const auto& block : decoded.Value().blocksData) {
      EXPECT_GE(int32_t(block.decryptedBlockType), 0);
      EXPECT_LT(int32_t(block.decryptedBlockType), BlockTypeCount);
    }
  }
  EXPECT_GT(accepted, 0);  // some damage is harmless, so the accepting path is walked too
}

// Every numeric leaf of the tree replaced by a wide random value: the checks, not luck, keep levels in range.
TEST(DataLevel, WideNumbersAreCheckedEverywhere) {
  nlohmann::json base = nlohmann::json::parse(FixtureText("Level_7.json"));
  std::vector<nlohmann::json::json_pointer> leaves;
  std::function<void(const nlohmann::json&, const nlohmann::json::json_pointer&)> collect =
      [&](const nlohmann::json& node, const nlohmann::json::json_pointer& at) {
        // True for signed and unsigned integers but not for floating-point numbers, so values such
        // as 24.5 are not replaced.
        if (node.is_number_integer()) leaves.push_back(at);
        if (node.is_object()) {
          for (auto it = node.begin(); it != node.end(); ++it) collect(it.value(), at / it.key());
        }
        if (node.is_array()) {
          for (size_t i = 0; i < node.size(); ++i) collect(node[i], at / i);
        }
      };
  collect(base, nlohmann::json::json_pointer());
  // Guards the loops below, which would pass without checking anything if the walk found no
  // leaves.
  ASSERT_GT(leaves.size(), 30u);
  engine::Random random(7);
  for (const auto& leaf : leaves) {
    // -1 lies below the ranges, 17 is the first number past the colours 0..16 and 31 the first
    // past the board sides 1..30. Put raw into a coded field they decode to something else, and a
    // replaced levelIndex changes the index that the coded fields are decoded with, so the checks
    // have to act on decoded values.
    for (int32_t value : {-1, 17, 31, std::numeric_limits<int32_t>::max(), int32_t(random.NextUInt())}) {
      nlohmann::json json = base;
      json[leaf] = value;
      auto stored = ParseLevelData(json.dump(), "Level_7");
      if (!stored) continue;
      auto decoded = DecodeLevel(stored.Value(), fixtureCodec, "Level_7");
      if (!decoded) {
        EXPECT_EQ(decoded.Message().rfind("Level_7: ", 0), 0u);
        continue;
      }
      const LevelData& level = decoded.Value();
      EXPECT_GE(level.decryptedGridWidth, 1) << leaf;
      EXPECT_LE(level.decryptedGridWidth, MaxLevelGridSide) << leaf;
      for (const auto& cell : level.obstacleCoordinates) {
        // The limits are the decoded sides, not the fixture's 4 and 5, because the replaced leaf
        // may be gridWidth or gridHeight itself.
        EXPECT_TRUE(cell.decryptedX >= 0 && cell.decryptedX < level.decryptedGridWidth) << leaf;
        EXPECT_TRUE(cell.decryptedY >= 0 && cell.decryptedY < level.decryptedGridHeight) << leaf;
      }
      for (const auto& block : level.blocksData) {
        EXPECT_TRUE(block.decryptedMatchedGateId >= 0 && block.decryptedMatchedGateId < EntityColorCount) << leaf;
      }
      for (const auto& gate : level.gatesData) {
        for (int32_t cup : gate.MatchedGateIds()) EXPECT_TRUE(cup >= 0 && cup < EntityColorCount) << leaf;
      }
    }
  }
}

TEST(DataLevelLibrary, LoadsDecodedCopiesByKey) {
  platform::RealFileSystem files;
  platform::Assets assets(fixtures, files);
  LevelLibrary library(assets, fixtureCodec);
  EXPECT_EQ(LevelAssetKey(12, true), "Level_12");
  EXPECT_EQ(LevelAssetKey(101, false), "DefaultLevel_101");

  auto first = library.Load(LevelAssetKey(7, true));
  ASSERT_TRUE(first) << first.Message();
  ExpectFixtureDecoded(first.Value());
  // What a caller does to its level reaches neither the kept level nor the next load.
  first.Value().decryptedGridWidth += 2;
  first.Value().playTime = 30;
  first.Value().blocksData.clear();
  auto second = library.Load("Level_7");
  ASSERT_TRUE(second) << second.Message();
  ExpectFixtureDecoded(second.Value());

  auto missing = library.Load("Level_9");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Message().rfind("Level_9: ", 0), 0u) << missing.Message();
  auto unreadable = library.Load("Level_8");
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.Message(), "Level_8: the level is not readable JSON");

  // Keys written with other codec keys decode out of range, and the level is refused rather than kept.
  LevelLibrary wrongKeys(assets, IntegerEncryptor({7919, 1000}));
  // The text of Level_7 parses as before, since parsing needs no keys; the mismatch shows when
  // gridWidth is decoded and checked against the board sizes.
  auto refused = wrongKeys.Load("Level_7");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Message().rfind("Level_7: gridWidth is ", 0), 0u) << refused.Message();
}

}  // namespace
}  // namespace data
