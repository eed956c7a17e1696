#pragma once
// The level designer's records: a level as it is drawn, with plain values, before it becomes a level file. A
// design is kept as "Level_<n>.json" in a design folder (one indented JSON object with the member names below,
// enumerations as their numbers) and converted into a level (data/LevelData.h) with its values encoded.
//
// The running game never reads designs; the level workshop program does.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/level/LevelCodec.h"
#include "data/level/LevelData.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace data {

struct GridCell {
  int32_t x = 0;
  int32_t y = 0;
  constexpr bool operator==(const GridCell&) const = default;
  constexpr auto operator<=>(const GridCell&) const = default;
};

struct LevelDesignCameraData {
  float positionX = 0, positionY = 0, positionZ = 0;
  float rotation = 0;
  float fov = 0;
  bool operator==(const LevelDesignCameraData&) const = default;
};

struct LevelDesignGridColorPathData {
  GridCell gridCoordinate;
  int32_t colorTypeValue = -1;  // an EntityColorType, or -1 for a cell without colour
  bool operator==(const LevelDesignGridColorPathData&) const = default;
};

struct LevelDesignGridCoordinateData {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const LevelDesignGridCoordinateData&) const = default;
};

struct LevelDesignRewardCoordinateData {
  std::vector<LevelDesignGridCoordinateData> obstacleCoordinates;
  bool operator==(const LevelDesignRewardCoordinateData&) const = default;
};

struct LevelDesignGateData {
  uint32_t uid = 0;
  std::vector<int32_t> matchedGateIds;  // cup colours, front first
  bool hasStar = false;
  bool hasOpenCloseMechanic = false;
  bool isClosedAtFirst = false;
  bool isLocked = false;
  int32_t lockId = 0;
  bool hasIce = false;
  int32_t iceCount = 0;
  bool hasMovingOpenCloseMechanic = false;
  float horizontalPositionValue = 0;  // world units
  float verticalPositionValue = 0;
  GridGateLocationOrientationType locationOrientationType = GridGateLocationOrientationType::Top;
  GridGateTrackDirectionType trackOrientationType = GridGateTrackDirectionType::Right;
  bool operator==(const LevelDesignGateData&) const = default;
};

inline bool operator==(const LevelBlockScrewMatchedData& a, const LevelBlockScrewMatchedData& b) {
  return a.id == b.id && a.screwdriverId == b.screwdriverId;
}

struct LevelDesignBlockData {
  int32_t blockUid = 0;
  BlockType blockType = BlockType::One;
  int32_t matchedGateId = 0;
  DirectionType visualDirectionType = DirectionType::Free;
  bool hasStar = false;
  bool hasLayer = false;
  bool hasMovementBlocked = false;
  int32_t layerMatchedGateId = 0;
  bool isLimitedLid = false;
  bool isLidOpenAtStart = false;
  bool hasIce = false;
  int32_t iceCount = 0;
  bool hasBomb = false;
  bool hasMoveBasedBomb = false;
  float bombDuration = 0;  // seconds
  int32_t moveBasedBombCount = 0;
  bool isHoldingGateKey = false;
  int32_t gateKeyId = 0;
  bool isKey = false;
  bool isLock = false;
  bool isScrewdriver = false;
  bool isScrewLock = false;
  int32_t screwdriverId = 0;
  bool isJoinedGroup = false;
  int32_t joinedGroupId = 0;
  float horizontalPositionValue = 0;  // world units
  float verticalPositionValue = 0;
  float rotationX = 0, rotationY = 0, rotationZ = 0;  // degrees
  int32_t shuffledCode = 0;                           // the designer's own; not carried into the level
  std::vector<LevelBlockScrewMatchedData> screwsMatchedData;
  std::vector<int32_t> segmentsColor;
  bool operator==(const LevelDesignBlockData&) const = default;
};

struct LevelDesignData {
  int32_t levelIndex = 0;
  int32_t gridWidth = 0;  // cells, without the frame
  int32_t gridHeight = 0;
  int32_t playTime = 0;  // seconds
  LevelDifficultyType difficultyType = LevelDifficultyType::Normal;
  LevelDesignCameraData cameraData;
  std::vector<LevelDesignGridColorPathData> gridColorPathsData;
  std::vector<LevelDesignGridCoordinateData> obstacleCoordinates;
  std::vector<LevelDesignRewardCoordinateData> rewardObstacles;
  std::vector<LevelDesignGateData> gatesData;
  std::vector<LevelDesignBlockData> blocksData;
  bool operator==(const LevelDesignData&) const = default;
};

// "Level_<n>.json".
std::string LevelDesignFileName(int32_t levelIndex);

// Reads a design from its JSON text. Lists, flags and plain numbers may be left out; levelIndex, gridWidth and
// gridHeight are required. A mistyped member or an enumeration value outside its type is an error naming the
// member ("blocksData[2].blockType").
platform::Result<LevelDesignData> ParseLevelDesign(std::string_view json);
// The design as indented JSON text, as ParseLevelDesign reads it.
std::string LevelDesignToJson(const LevelDesignData& design);

// Writes "<folder>/Level_<levelIndex>.json", replacing it whole (atomically); returns the path written.
platform::Result<std::filesystem::path> SaveLevelDesign(platform::FileSystem& files,
                                                        const std::filesystem::path& folder,
                                                        const LevelDesignData& design);
// Reads "<folder>/Level_<levelIndex>.json"; none when the file does not exist, an error when it cannot be read.
platform::Result<std::optional<LevelDesignData>> LoadLevelDesign(platform::FileSystem& files,
                                                                 const std::filesystem::path& folder,
                                                                 int32_t levelIndex);

// A float rounded to the nearest whole number, halves to the even one (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
// Values beyond the 32-bit range are clamped to it.
int32_t RoundHalfToEven(float value);

// Converts a design into a stored level. The level's integers (board size, cells, shapes, colours, positions,
// rotations) are encoded with `codec` keyed by the level index; positions and rotations are rounded first. Colour
// path cells without colour are left out; the fov is the design's plus 10. The gates' cup colours are encoded
// only when `coolStuff` (the level's coolValue). Every member the level shares with the design is carried,
// `hasMovingOpenCloseMechanic` included; the designer's uids and shuffle codes are not. `design` is only read,
// so converting it twice gives the same level. The decoded members of the result stay at their defaults.
LevelData ConvertDesign(const LevelDesignData& design, const IntegerEncryptor& codec, bool coolStuff);

}  // namespace data
