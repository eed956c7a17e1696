#pragma once
// One level's board as plain records: the level reader builds them from a decoded level asset, the entities
// manager hands them to the grid entity, and the grid hands each gate and box record on to the entity it makes.
// Records are values, lists included: an entity gets its own copy and never changes the reader's, so a level
// restarted from the same records builds the same board.
//
// Coordinates: a grid coordinate (x, y) counts columns to the right and rows upwards, frame included, so the
// playable cells run from 1 to width - 2. An inner coordinate counts from the first playable cell: inner (0, 0) is
// grid (1, 1). Blockade and reward-ad cells are inner coordinates; colour-path cells are grid coordinates.
// Positions are world units (the cell pitch is 2), rotations Euler angles in degrees. A colour id is an
// EntityColorType number, 0 to 16.
#include <cstdint>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"

namespace board {

using GridCoordinate = engine::IVec2;
using InnerCoordinate = engine::IVec2;

struct GridColorPathData {
  GridCoordinate gridCoordinate{0, 0};
  int colorTypeValue = 0;  // only boxes of this colour may cross the tile
};

struct GridGateModelData {
  std::vector<int> matchedGateIds;  // colours of the gate's cups, front cup first
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};  // (0, 0, a): a = 180 Top, 0 Down, 270 Left, 90 Right
  bool hasStar = false;
  bool hasOpenCloseMechanic = false;  // opens and closes after every cleared box
  bool isClosedAtFirst = false;
  bool isLocked = false;  // carries a padlock
  int lockId = 0;         // the gate key with the same id opens it
  bool hasIce = false;
  int iceCount = 0;
  bool hasMovingOpenCloseMechanic = false;         // carried, not acted on
  bool isMovingOpenCloseMechanicInversed = false;  // carried, not acted on
  data::GridGateLocationOrientationType locationOrientationType = data::GridGateLocationOrientationType::Top;
  data::GridGateTrackDirectionType trackOrientationType = data::GridGateTrackDirectionType::Straight;
};

struct LevelBlockScrewMatchedData {
  int id = 0;
  int screwdriverId = 0;  // the screwdriver that removes this set
};

struct BlockElementData {
  data::BlockElementType blockElementType = data::BlockElementType::None;  // bit set
  int iceCount = 0;
  int lockedCount = 0;            // keys needed to open a locked box
  float bombTriggerDuration = 0;  // seconds of a timed bomb
  int bombTriggerMoveCount = 0;   // cleared boxes a move-count bomb allows
  bool curtainIsClosed = false;   // always false
  int screwdriverId = 0;          // the screw sets this box's screwdriver removes
  int gateKeyId = 0;              // the gate padlock this box's key opens
  bool isLidOpenAtStart = false;
  std::vector<LevelBlockScrewMatchedData> screwsMatchedData;
};

struct BlockJoinedData {
  bool isJoinedGroup = false;
  int joinedGroupId = 0;  // boxes with the same id form one group
};

struct BlockLayerData {
  bool hasLayer = false;
  int layerMatchedGateId = 0;  // colour of the box under its layer
};

struct BlockModelData {
  data::BlockType shapeType{};
  data::DirectionType visualDirectionType = data::DirectionType::Free;  // as designed, before the rotation
  int matchedGateId = 0;  // colour; for a box with an outer layer, the layer's
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
  int lockedCount = 0;   // the level's number of key boxes; not read by the board
  int screwLockId = -1;  // screw-locked boxes count from 1 in level order; -1 otherwise
  bool isTutorialBlock = false;
  bool isLimitedBlock = false;  // the lid opens and closes each time a box is cleared
  BlockElementData elementData;
  BlockJoinedData joinedGroupData;
  BlockLayerData layerData;
  std::vector<int> segmentsColor;  // colours of a multi-colour box's segments; empty for one colour
};

struct GridBlockadeData {
  data::BlockadeType blockadeType = data::BlockadeType::Side;
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
  engine::Vec3 scale{1, 1, 1};
};

struct RewardObstacleData {
  std::vector<InnerCoordinate> obstacleCoordinates;  // the cells of one reward-ad tile group
};

struct GridAdGroupData {
  std::vector<engine::IVec2> coordinates;
};

// One cup's record, made by its gate from the queue.
struct ColorItemModelData {
  int colorId = 0;
};

struct GridModelData {
  int layoutId = 0;  // the level's layout index; carried
  int width = 0;     // columns, frame included
  int height = 0;    // rows, frame included
  std::vector<GridColorPathData> gridColorPathsData;
  std::vector<GridGateModelData> gridGatesModelData;  // in creation order
  std::vector<GridBlockadeData> gridBlockadesData;    // left empty by the reader
  std::vector<InnerCoordinate> gridBlockadeCoordinates;
  std::vector<RewardObstacleData> rewardObstacles;
  std::vector<BlockModelData> blocksModelData;  // in creation order
};

}  // namespace board
