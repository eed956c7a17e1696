#pragma once
// The board manager of a level: loads the board (the level reader turns the decoded level into board records, the
// entities manager builds the grid from them), answers every question that links world positions, board cells and
// boxes, and keeps the board's input mode. The drag input and the boosters on the board are members too, in
// GridManagerInput.cpp and GridManagerBoosters.cpp.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "board/grid/BoardParts.h"
#include "board/grid/GridBlockBoard.h"
#include "board/records/LevelRecords.h"
#include "data/definitions/Definitions.h"
#include "data/level/LevelData.h"
#include "flow/BaseManager.h"
#include "flow/GridHandlingType.h"

namespace board {
class BoosterVisuals;
class GridEntity;
class BlockEntity;
class IBlockDragger;
}  // namespace board

namespace flow {

// What the level reader needs beyond the level: the player's real current level and the stage state.
struct LevelReaderContext {
  int32_t realCurrentLevel = 1;
  int32_t stageCount = 1;
  int32_t currentStageIndex = 0;
};

// One orthogonal or diagonal neighbour of a box in its joined group.
struct BlockJoinedGroupNeighbourData {
  board::GridCoordinate joinedGridCoordinate{0, 0};  // a cell of the queried box
  engine::IVec2 joinedDirection{0, 0};               // from that cell to the neighbour's cell
  board::BoxOnGrid* neighBor = nullptr;
};

class GridManagerInput;

class GridManager final : public BaseManager {
 public:
  // --- lifecycle and loading ---
  void Initialize(engine::CancellationToken token) override;
  void ReinitializeByLevelLoad(engine::CancellationToken token) override;
  // Builds the board unless this is the first load of a run that began in the menu (its board was built at
  // start-up), then sets the input mode to Normal.
  engine::Task<> RunLoadLevelAsync(bool isFirstSessionPlay) override;
  // The board of the level loaded last; fails when none is loaded.
  engine::Task<> RunLoadGridLayoutAsync();
  engine::Task<> RunLoadGridAsyncFromFile(data::LevelData levelData);

  // The level reader: the board record of a decoded level as the level loader hands it over, its width and height
  // counting the one-cell frame already (data::LoadLevelDataFromAssetName adds it).
  static board::GridModelData GetGridModelDataFromFile(const data::LevelData& levelData,
                                                       const LevelReaderContext& context);
  // The same with the player's level and the stage state of the running game.
  board::GridModelData GetGridModelDataFromFile(const data::LevelData& levelData) const;
  // Rebuilds the colour map: every colour id 0 to 16 maps to its EntityColorType.
  void InitializeColorsFromFile(const data::LevelData& levelData);
  // Throws std::out_of_range for an id outside 0 to 16.
  data::EntityColorType GetEntityColorTypeFromGateId(int gateId) const;

  // The board the boxes ask (registered for the runtime from Initialize until the manager is destroyed).
  board::GridBlockBoard blockBoard;

  // --- input mode ---
  GridHandlingType CurrentGridHandleType() const { return _currentGridHandlingType; }
  // Sets down anything held (as a release would), then sets the mode.
  void SetUpGridHandlingType(GridHandlingType type);

  // --- drag input and boosters (GridManagerInput.cpp, GridManagerBoosters.cpp) ---
  // The level's drag input, boosters and the director's board; null until a box board and physics exist.
  GridManagerInput* Input();
  void ResetSelectedBlockEntity();
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(board::IBlockDragger& dragger);
  void HandleOnLevelLost() override;
  void HandleOnHammerBoosterStarted() override;
  void HandleOnBombBoosterStarted() override;
  void HandleOnHammerBoosterStopped() override;
  void HandleOnMagnetBoosterStopped() override;
  // The hammer, bomb and rocket shown over the board (a scene value; unset, the boosters hit with no show).
  engine::Weak<board::BoosterVisuals> boosterVisuals;
  // The magnet (no booster of the game starts it): hangs over the board and gives each of boxes one magnet hit,
  // locked and screw-locked boxes first. A broken lock takes the key of the first box on the board still carrying
  // one, a broken screw lock the first screwdriver; ice and bombs just come off; a bare box is left as it is. Raises
  // StoppedBombBooster when done, unless the level ends first. The first starts it and does not wait.
  void RunOperationOnMagnetizedBlockEntities(std::vector<board::BlockEntity*> boxes);
  engine::Task<> RunOperationOnMagnetizedBlockEntitiesAsync(std::vector<board::BlockEntity*> boxes);
  // The mode alone, for the boosters (which set down what is held themselves).
  void SetGridHandlingTypeOnly(GridHandlingType type);
  // Starts this level's win watchdog; each board load starts one, and it ends with the level.
  void StartWinWatchdog();
  // A box (or its outer layer) was cleared: the gates and the other boxes react.
  void TriggerCheckBlockEntitiesAfterClearingBlock(board::BlockEntity& cleared);

  // --- board coordinates (the current level's grid; nearest cell by squared distance, first of equals wins) ---
  board::GridEntity* GridEntity() const;
  // For each of the dragger's cell markers, the coordinate of its nearest cell. The list is shared: the next call
  // overwrites it, so a caller that keeps it copies it.
  const std::vector<board::GridCoordinate>& GetBlockGridCoordinates(const board::DraggerOnGrid& dragger);
  // Where the dragger snaps: the centre of its cells' bounding box, with its own z.
  engine::Vec3 GetBlockCenterWorldPosition(const board::DraggerOnGrid& dragger) const;
  board::GridCoordinate GetGridCoordinateFromPosition(engine::Vec3 position) const;
  board::GridCoordinate GetGridSlotCoordinateFromPosition(engine::Vec3 position) const {
    return GetGridCoordinateFromPosition(position);
  }
  // (0, 0, 0) when no cell has the coordinate.
  engine::Vec3 GetGridSlotPosition(board::GridCoordinate coordinate) const;
  engine::Vec3 GetGridSlotPositionFromCoordinate(board::GridCoordinate coordinate) const {
    return GetGridSlotPosition(coordinate);
  }
  // Snaps a point to the centre of its nearest cell.
  engine::Vec3 GetGridSlotPositionFromWorldPositon(engine::Vec3 position) const;
  // The index of the box's first cell marker whose nearest cell has the coordinate, or -1.
  int GetBlockEntitySlotFromGridCoordinate(board::BoxOnGrid& box, board::GridCoordinate coordinate);
  // For each gate slot position, the coordinate of its nearest cell (the gate stores them in its slots).
  std::vector<board::GridCoordinate> GetGridGateAttachedGridCoordinates(
      std::span<const engine::Vec3> slotPositions) const;
  // Frees every cell under the dragger (picked up, or leaving the board).
  void ClearBlockFromGrid(const board::DraggerOnGrid& dragger);
  // Marks the cells under a gate's slots occupied.
  void UpdateGridGateOccupiedCoordinates(std::span<const board::GridCoordinate> coordinates);

  // Joined groups: the queried box's orthogonal neighbours among the other members, its diagonal neighbours (the
  // links are recorded on both boxes), and whether it still touches the rest of its group.
  std::vector<BlockJoinedGroupNeighbourData> GetBlockJoinedGroupNeighboursData(
      board::BoxOnGrid& checkedBlockEntity, std::span<board::BoxOnGrid* const> groupedBlockEntities);
  std::vector<BlockJoinedGroupNeighbourData> GetBlockJoinedGroupDiagnolNeighboursData(
      board::BoxOnGrid& checkedBlockEntity, std::span<board::BoxOnGrid* const> groupedBlockEntities);
  bool CheckBlockJoinedGroupHasNeighbour(board::BoxOnGrid& checkedBlockEntity,
                                         std::span<board::BoxOnGrid* const> groupedBlockEntities);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct BlockCoord {
    board::BoxOnGrid* entity = nullptr;
    board::GridCoordinate coord{0, 0};
  };
  void ResetManager(engine::CancellationToken token);
  std::vector<board::GridCoordinate> BoxCells(board::BoxOnGrid& box);
  std::vector<BlockCoord> MemberCells(board::BoxOnGrid& checked, std::span<board::BoxOnGrid* const> group);

  std::map<int, data::EntityColorType> _gateBlockEntityColorsDictionary;
  GridHandlingType _currentGridHandlingType = GridHandlingType::None;
  std::vector<board::GridCoordinate> blockGridCoordinates;
  std::shared_ptr<GridManagerInput> _input;  // shared: the header needs no complete type
};

}  // namespace flow
