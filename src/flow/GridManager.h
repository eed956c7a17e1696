#pragma once
// The board manager of a level: loads the board (the level reader turns the decoded level into board records, the
// entities manager builds the grid from them), is the board the boxes ask (cells, occupancy, the hold of the drag
// input, the post-clear checks and the fly-out), and keeps the board's input mode. The drag input and the boosters on
// the board are members too, in GridManagerInput.cpp and GridManagerBoosters.cpp.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "board/box/BlockBoard.h"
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

class GridManager final : public BaseManager, public board::BlockBoard {
 public:
  // --- lifecycle and loading ---
  void Initialize(engine::CancellationToken token) override;
  void ReinitializeByLevelLoad(engine::CancellationToken token) override;
  // Builds the board unless this is the first load of a run that began in the menu (its board was built at
  // start-up), then sets the input mode to Normal.
  engine::Task<> RunLoadLevelAsync(bool isFirstSessionPlay) override;
  // The board of the level loaded last; fails when none is loaded.
  engine::Task<> RunLoadGridLayoutAsync();
  // A board is being built: at start-up the menu's level is built behind the menu while the player may already
  // press Play, and the level waits for it.
  bool IsBuildingGrid() const { return _gridBuilds > 0; }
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

  // --- the board's background while a booster is armed ---
  float _backgroundImageRunFadeValue = 0.6f;              // the background's alpha while a booster is in use
  float _backgroundImageRunFadeAnimationDuration = 0.3f;  // real seconds of each fade
  // The background fully seen again, at once; every board load starts so.
  void ResetBackgroundImage();

  // --- input mode ---
  GridHandlingType CurrentGridHandleType() const { return _currentGridHandlingType; }
  // Sets down anything held (as a release would), then sets the mode.
  void SetUpGridHandlingType(GridHandlingType type);

  // --- drag input and boosters (GridManagerInput.cpp, GridManagerBoosters.cpp) ---
  // The level's drag input, boosters and the director's board; null until a box board and physics exist.
  GridManagerInput* Input();
  void ResetSelectedBlockEntity();
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(board::IBlockDragger& dragger) override;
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
  void TriggerCheckBlockEntitiesAfterClearingBlock(board::BlockEntity& cleared) override;
  // A cleared box (or its outer layer) rises, swings off to a side chosen at random and climbs out of view; signs
  // follow the swing.
  engine::Task<> MoveBlockOutOfTheWay(engine::Transform& moved, board::BlockEntityDragVelocityHolder& signs,
                                      engine::CancellationToken token) override;

  // --- the board's cells (the current level's grid; none while no grid stands) ---
  board::GridEntity* GridEntity() const;
  engine::IVec2 GridSize() const override;
  bool IsSlotPlacableInLikeEver(board::GridCoordinate cell) const override;
  // Frees every cell under the dragger (picked up, or leaving the board).
  void ClearBlockFromGrid(board::IBlockDragger& dragger) override;
  void OccupyBlockOnGrid(board::IBlockDragger& dragger) override;

  // --- the mechanics' targets (the entities manager's live boxes and the grid's gates) ---
  engine::Vec3 LockVisualPosition() const override;
  std::pair<board::BlockScrewSetVisual*, engine::Vec3> ScrewSetVisualPosition(int screwdriverId) const override;
  std::vector<std::shared_ptr<board::GateKeyLock>> GateLocks() const override;
  bool HasPlayTimeLeft() const override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ResetManager(const engine::CancellationToken& token);

  std::map<int, data::EntityColorType> _gateBlockEntityColorsDictionary;
  GridHandlingType _currentGridHandlingType = GridHandlingType::None;
  int _gridBuilds = 0;
  std::shared_ptr<GridManagerInput> _input;  // shared: the header needs no complete type
};

}  // namespace flow
