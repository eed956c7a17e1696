#pragma once
// One level as its file stores it: the board's size, the time limit, coloured path tiles, blockades, tiles opened
// by rewarded ads, the gates and the boxes. The integers that would give a level away are stored scrambled with the
// integer codec (data/LevelCodec.h), keyed by the level's index; the decoded members beside them ("decrypted...")
// are filled by decoding and never stored.
//
// A level file is data from outside the program: reading it rejects what cannot be read, and decoding rejects a
// shape, colour, size, cell or kind out of range, each with an error naming the level's key and the field.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/level/LevelCodec.h"
#include "engine/core/Math.h"
#include "platform/Result.h"

namespace data {

// Limits that a decoded level must keep. The board sizes are those of the playable cells, without the frame.
inline constexpr int32_t MaxLevelGridSide = 30;
inline constexpr int32_t MaxLevelGateCups = 200;

// Camera placement stored with the level. `fov` is the design value plus 10.
struct LevelCameraData {
  float positionX = 0, positionY = 0, positionZ = 0;
  float rotation = 0;
  float fov = 0;

  engine::Vec3 Position() const { return {positionX, positionY, positionZ}; }
};

// A cell in inner coordinates: (0, 0) is the first playable cell.
struct LevelGridCoordinateData {
  int32_t x = 0;  // encoded
  int32_t y = 0;  // encoded
  int32_t decryptedX = 0;
  int32_t decryptedY = 0;
};

// A coloured path tile, in grid coordinates (the frame included: (1, 1) is the first playable cell). Only boxes of
// its colour may cross it.
struct LevelGridColorPathData {
  int32_t gridCoordinateX = 0;  // encoded
  int32_t gridCoordinateY = 0;  // encoded
  int32_t colorTypeValue = 0;   // an EntityColorType
  int32_t decryptedGridCoordinateX = 0;
  int32_t decryptedGridCoordinateY = 0;
};

// The cells of one group that a single rewarded ad opens.
struct LevelRewardObstacles {
  std::vector<LevelGridCoordinateData> obstacleCoordinates;
};

// One screw set of a screw-locked box, removed by the screwdriver with the same id.
struct LevelBlockScrewMatchedData {
  int32_t id = 0;
  int32_t screwdriverId = 0;
};

struct LevelGateData {
  // Cup colours (EntityColorType values), front of the queue first; encoded when the level's coolValue is set.
  std::vector<int32_t> matchedGateIds;
  bool hasStar = false;
  bool hasOpenCloseMechanic = false;  // opens and closes each time a box is cleared
  bool isClosedAtFirst = false;
  bool isLocked = false;  // until a box carrying the key with this lockId is cleared
  int32_t lockId = 0;
  bool hasIce = false;
  int32_t iceCount = 0;  // one layer melts at each clear
  bool hasMovingOpenCloseMechanic = false;
  int32_t horizontalPositionValue = 0;  // encoded; whole world units
  int32_t verticalPositionValue = 0;    // encoded
  GridGateLocationOrientationType locationOrientationType = GridGateLocationOrientationType::Top;
  GridGateTrackDirectionType trackOrientationType = GridGateTrackDirectionType::Right;

  std::vector<int32_t> decryptMatchedGateIds;
  int32_t decryptedGateId = 0;       // not filled by decoding
  engine::Vec3 decryptedPosition{};  // (horizontal, vertical, 0)
  engine::Vec3 decryptedRotation{};  // not filled by decoding: the rotation follows from the side
  // The decoded cup colours.
  const std::vector<int32_t>& MatchedGateIds() const { return decryptMatchedGateIds; }
};

// One box.
struct LevelBlockData {
  DirectionType visualDirectionType = DirectionType::Free;
  bool hasStar = false;
  bool hasLayer = false;           // an outer layer that must be filled first
  int32_t layerMatchedGateId = 0;  // colour of the box under its outer layer (matchedGateId is the layer's)
  bool hasIce = false;
  int32_t iceCount = 0;
  bool hasBomb = false;  // a timed bomb
  bool hasMoveBasedBomb = false;
  bool hasMovementBlocked = false;
  float bombDuration = 0;          // seconds
  int32_t moveBasedBombCount = 0;  // clears of other boxes that the bomb allows
  bool isHoldingGateKey = false;
  int32_t gateKeyId = 0;  // the lockId of the gate this key opens
  bool isLimitedLid = false;
  bool isLidOpenAtStart = false;
  bool isKey = false;
  bool isLock = false;
  bool isScrewdriver = false;
  bool isScrewLock = false;
  int32_t screwdriverId = 0;
  bool isJoinedGroup = false;
  int32_t joinedGroupId = 0;
  std::vector<LevelBlockScrewMatchedData> screwsMatchedData;
  std::vector<int32_t> segmentsColor;   // colours of a multi-colour box's segments; empty for one colour
  int32_t blockType = 0;                // encoded BlockType
  int32_t matchedGateId = 0;            // encoded colour, matched against the cups
  int32_t horizontalPositionValue = 0;  // encoded; whole world units
  int32_t verticalPositionValue = 0;    // encoded
  int32_t rotationX = 0, rotationY = 0, rotationZ = 0;  // encoded whole degrees

  BlockType decryptedBlockType = BlockType::One;
  int32_t decryptedMatchedGateId = 0;
  engine::Vec3 decryptedPosition{};  // (horizontal, vertical, 0)
  engine::Vec3 decryptedRotation{};  // (x, y, z) degrees
};

struct LevelData {
  int32_t levelIndex = 0;  // the level's number, and the key multiplier of every encoded value
  int32_t playTime = 0;    // seconds
  LevelDifficultyType difficultyType = LevelDifficultyType::Normal;
  LevelCameraData cameraData;
  // Handed to every gate: reverses the phase of the gates with the moving open-close mechanic.
  bool isGateMovingOpenCloseMechanicInversed = false;
  std::vector<LevelGridColorPathData> colorPathsData;
  std::vector<LevelGridCoordinateData> obstacleCoordinates;  // blockade cells
  std::vector<LevelRewardObstacles> rewardObstacles;
  std::vector<LevelGateData> gatesData;
  std::vector<LevelBlockData> blocksData;
  int32_t gridWidth = 0;   // encoded; playable cells, without the frame
  int32_t gridHeight = 0;  // encoded
  bool coolValue = false;  // the gates' cup colours are encoded

  // Decoded sizes, without the frame; the loader that builds the board adds it.
  int32_t decryptedGridWidth = 0;
  int32_t decryptedGridHeight = 0;
};

// Reads the stored members of a level from its JSON text (member names as above; lists, flags and plain numbers
// may be left out and default to empty, false and 0; the level index and the encoded numbers are required). The
// decoded members stay at their defaults. `key` names the level in errors ("Level_12").
platform::Result<LevelData> ParseLevelData(std::string_view json, std::string_view key);
// The stored members as JSON text, as ParseLevelData reads them.
std::string LevelDataToJson(const LevelData& level);

// Fills the decoded members of `level` from its stored ones, without checking them. Decoding again gives the same
// result.
void Decrypt(LevelData& level, const IntegerEncryptor& codec);
// Checks the decoded members and the plain ones that depend on them: sizes within 1..MaxLevelGridSide, cells on
// the board, shapes within BlockType, colours within EntityColorType, counts and times not negative.
platform::Status ValidateDecoded(const LevelData& level, std::string_view key);
// A decoded and checked copy of a stored level; `stored` is left as it is.
platform::Result<LevelData> DecodeLevel(const LevelData& stored, const IntegerEncryptor& codec, std::string_view key);

}  // namespace data
