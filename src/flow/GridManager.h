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
  const std::vector<board::GridCoordinate>& GetBlockGridCoordinates(const board::IBlockDragger& dragger);
  // Where the dragger snaps: the centre of its cells' bounding box, with its own z.
  engine::Vec3 GetBlockCenterWorldPosition(board::IBlockDragger& dragger) const;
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
  // Frees every cell under the dragger (picked up, or leaving the board).
  void ClearBlockFromGrid(const board::IBlockDragger& dragger);
  // Marks the cells under a gate's slots occupied.
  void UpdateGridGateOccupiedCoordinates(std::span<const board::GridCoordinate> coordinates);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetManager(engine::CancellationToken token);

  std::map<int, data::EntityColorType> _gateBlockEntityColorsDictionary;
  GridHandlingType _currentGridHandlingType = GridHandlingType::None;
  std::vector<board::GridCoordinate> blockGridCoordinates;
  std::shared_ptr<GridManagerInput> _input;  // shared: the header needs no complete type
};

}  // namespace flow
