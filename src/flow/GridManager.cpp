/*
 * Turns the loaded level data into the board's model record, has the entities manager build the
 * grid from it, and then answers questions about that grid. Loading runs from RunLoadLevelAsync
 * through the layout step to the record conversion, and pointer input is switched to Normal only
 * after the build is over. The grid itself belongs to the entities manager, so the coordinate and
 * target queries look it up on each call and fall back to a neutral value while it is missing.
 * Initialize also registers this manager as the block board that the mechanics reach.
 */
#include "flow/GridManager.h"

#include <algorithm>
#include <stdexcept>

#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "board/mechanics/MechanicsBoardLink.h"
#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "engine/core/Log.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManagerInput.h"

namespace flow {

namespace {

// Degrees about the z axis, with a gate on the Down side as the unrotated pose. The return after
// the switch covers a value outside the four sides, which gets that same pose.
engine::Vec3 GateRotation(data::GridGateLocationOrientationType side) {
  switch (side) {
    case data::GridGateLocationOrientationType::Top:
      return {0, 0, 180};
    case data::GridGateLocationOrientationType::Down:
      return {0, 0, 0};
    case data::GridGateLocationOrientationType::Left:
      return {0, 0, 270};
    case data::GridGateLocationOrientationType::Right:
      return {0, 0, 90};
  }
  return {0, 0, 0};
}

// Packs the block's separate mechanic flags into one bit word: a block with ice and a star gives
// Ice | Star, and one without flags gives None.
data::BlockElementType ElementWord(const data::LevelBlockData& block) {
  using data::BlockElementType;
  // A blocked block carries this element alone; its other flags are dropped, which also keeps it
  // from getting a screw lock id later.
  if (block.hasMovementBlocked) return BlockElementType::MovementBlocked;
  struct Flag {
    bool set;
    BlockElementType bit;
  };
  const Flag flags[] = {{block.hasIce, BlockElementType::Ice},
                        {block.hasStar, BlockElementType::Star},
                        {block.isKey, BlockElementType::Key},
                        {block.isLock, BlockElementType::Lock},
                        {block.hasBomb, BlockElementType::TimerBomb},
                        {block.isScrewdriver, BlockElementType::Scissors},
                        {block.isScrewLock, BlockElementType::Ropes},
                        {block.isHoldingGateKey, BlockElementType::GateKey},
                        {block.hasMoveBasedBomb, BlockElementType::MoveBasedBomb}};
  BlockElementType word = BlockElementType::None;
  for (const Flag& flag : flags)
    if (flag.set) word = word | flag.bit;
  return word;
}

}  // namespace

// --- lifecycle and loading ---

void GridManager::ResetManager(const engine::CancellationToken& token) {
  // The token is replaced for each level, so waits and builds started from here on end with the
  // new level's flow and not with the previous one.
  GameFlowCancellationToken = token;
  _currentGridHandlingType = GridHandlingType::None;
  if (_input) _input->ResetForLevel(token);
}

void GridManager::Initialize(engine::CancellationToken token) {
  ResetManager(token);
  // Mechanics find the board through this global link; OnDestroy takes it back.
  board::SetBlockBoard(this);
}

void GridManager::OnDestroy() {
  // Clears the link only while it still points here. If another manager has registered itself in
  // the meantime, its link must survive this one's destruction.
  if (board::CurrentBlockBoard() == this) board::SetBlockBoard(nullptr);
}
void GridManager::ReinitializeByLevelLoad(engine::CancellationToken token) { ResetManager(token); }

engine::Task<> GridManager::RunLoadLevelAsync(bool isFirstSessionPlay) {
  // On the first session play no second board is built: the one from start-up is used, and the
  // loop below waits for it.
  if (!isFirstSessionPlay) co_await RunLoadGridLayoutAsync();
  // Play pressed the moment the menu came up: the board built at start-up is still coming in.
  while (IsBuildingGrid()) co_await engine::NextFrame(engine::FramePhase::Update, GameFlowCancellationToken);
  // ResetManager left the mode at None, so the pointer has no effect until this line. Moving it
  // above the wait would let the player drag on a half-built board.
  SetUpGridHandlingType(GridHandlingType::Normal);
  ResetBackgroundImage();
  StartWinWatchdog();
}

void GridManager::ResetBackgroundImage() {
  if (CameraManager* cameras = GameDirector::GetCameraManager()) cameras->FadeBackground(1, 0);
}

// Builds the board of the currently loaded level. A failure here leaves as an exception, which the
// director's level load catches to bring the player back to the menu.
engine::Task<> GridManager::RunLoadGridLayoutAsync() {
  engine::LogMessage(engine::LogLevel::Error, "Load");
  // A counter and not a flag, because builds can overlap: when one of two ends, the count drops
  // from 2 to 1 and the other still counts as running. The guard below lowers it on success,
  // exception or a dropped frame alike, and its weak reference skips that when the manager is
  // already gone.
  ++_gridBuilds;
  struct EndOfBuild {
    engine::Weak<GridManager> manager;
    ~EndOfBuild() {
      if (GridManager* live = manager.Get()) --live->_gridBuilds;
    }
  } end{engine::Weak<GridManager>(*this)};
  const auto& level = data::ConfigDataManager::Instance().CurrentLoadedLevelData();
  if (!level) throw std::runtime_error("no level data is loaded");
  InitializeColorsFromFile(*level);
  co_await RunLoadGridAsyncFromFile(*level);
}

// Takes the level data by value, so the coroutine's frame holds its own copy across the suspension
// even if the config manager loads another level meanwhile.
engine::Task<> GridManager::RunLoadGridAsyncFromFile(data::LevelData levelData) {
  board::GridModelData record = GetGridModelDataFromFile(levelData);
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  if (!entities) throw std::runtime_error("the entities manager is missing");
  co_await entities->CreateGridEntityAsync(std::move(record), {0, 0, 0}, GameFlowCancellationToken);
}

board::GridModelData GridManager::GetGridModelDataFromFile(const data::LevelData& levelData) const {
  // Gathers the player's level and stage for the overload below, which reads nothing but its
  // arguments. A data manager that does not exist leaves the context's default in place.
  LevelReaderContext context;
  if (data::LocalDataManager::Exists())
    context.realCurrentLevel = data::LocalDataManager::Instance().RealCurrentLevel();
  context.stageCount = data::ConfigDataManager::StageCount;
  if (data::ConfigDataManager::Exists())
    context.currentStageIndex = data::ConfigDataManager::Instance().CurrentStageIndex();
  return GetGridModelDataFromFile(levelData, context);
}

board::GridModelData GridManager::GetGridModelDataFromFile(const data::LevelData& levelData,
                                                           const LevelReaderContext& context) {
  board::GridModelData record;
  record.layoutId = levelData.levelIndex;
  record.width = levelData.decryptedGridWidth;  // the level loader has added the frame already
  record.height = levelData.decryptedGridHeight;
  for (const auto& path : levelData.colorPathsData)
    record.gridColorPathsData.push_back(
        {{path.decryptedGridCoordinateX, path.decryptedGridCoordinateY}, path.colorTypeValue});
  for (const auto& gate : levelData.gatesData) {
    board::GridGateModelData out;
    out.matchedGateIds = gate.decryptMatchedGateIds;
    out.position = gate.decryptedPosition;
    out.rotation = GateRotation(gate.locationOrientationType);
    out.hasStar = gate.hasStar;
    out.hasOpenCloseMechanic = gate.hasOpenCloseMechanic;
    out.isClosedAtFirst = gate.isClosedAtFirst;
    out.isLocked = gate.isLocked;
    out.lockId = gate.lockId;
    out.hasIce = gate.hasIce;
    out.iceCount = gate.iceCount;
    out.hasMovingOpenCloseMechanic = gate.hasMovingOpenCloseMechanic;
    // The inversion is a setting of the whole level, copied onto each gate so that a gate needs no
    // access to the level data.
    out.isMovingOpenCloseMechanicInversed = levelData.isGateMovingOpenCloseMechanicInversed;
    out.locationOrientationType = gate.locationOrientationType;
    out.trackOrientationType = gate.trackOrientationType;
    record.gridGatesModelData.push_back(std::move(out));
  }
  for (const auto& cell : levelData.obstacleCoordinates)
    record.gridBlockadeCoordinates.push_back({cell.decryptedX, cell.decryptedY});

  // Counted before the block loop because every block receives the level's total, including blocks
  // that come before the last key in the list.
  int keyCount = int(std::ranges::count_if(levelData.blocksData, [](const auto& b) { return b.isKey; }));
  // Level 1 only, and with two or more stages only its first stage. With fewer than two stages the
  // stage index is not looked at.
  bool tutorialLevel = context.realCurrentLevel == 1 && (context.stageCount < 2 || context.currentStageIndex == 0);
  bool tutorialMarked = false;
  int screwLockCounter = 0;
  for (const auto& block : levelData.blocksData) {
    board::BlockModelData out;
    out.shapeType = block.decryptedBlockType;
    out.visualDirectionType = block.visualDirectionType;
    out.matchedGateId = block.decryptedMatchedGateId;
    out.position = block.decryptedPosition;
    out.rotation = block.decryptedRotation;
    out.lockedCount = keyCount;
    data::BlockElementType word = ElementWord(block);
    // Rope blocks are numbered from 1 in level order and the rest get -1: ropes, plain, ropes
    // gives 1, -1, 2. The test uses the packed word, not the raw flag, so a movement-blocked block
    // uses up no number. Reordering the level's blocks changes these ids.
    out.screwLockId = data::Contains(word, data::BlockElementType::Ropes) ? ++screwLockCounter : -1;
    // Only the first block of shape Three is marked, even if the level has several.
    if (tutorialLevel && !tutorialMarked && block.decryptedBlockType == data::BlockType::Three) {
      out.isTutorialBlock = true;
      tutorialMarked = true;
    }
    out.isLimitedBlock = block.isLimitedLid;
    out.elementData.blockElementType = word;
    out.elementData.iceCount = block.iceCount;
    out.elementData.lockedCount = keyCount;
    out.elementData.bombTriggerMoveCount = block.moveBasedBombCount;
    out.elementData.curtainIsClosed = false;
    out.elementData.screwdriverId = block.screwdriverId;
    out.elementData.gateKeyId = block.gateKeyId;
    out.elementData.bombTriggerDuration = block.bombDuration;
    out.elementData.isLidOpenAtStart = block.isLidOpenAtStart;
    for (const auto& screw : block.screwsMatchedData)
      out.elementData.screwsMatchedData.push_back({screw.id, screw.screwdriverId});
    out.joinedGroupData = {block.isJoinedGroup, block.joinedGroupId};
    out.layerData = {block.hasLayer, block.layerMatchedGateId};
    out.segmentsColor = block.segmentsColor;
    record.blocksModelData.push_back(std::move(out));
  }
  for (const auto& group : levelData.rewardObstacles) {
    board::RewardObstacleData out;
    for (const auto& cell : group.obstacleCoordinates)
      out.obstacleCoordinates.push_back({cell.decryptedX, cell.decryptedY});
    record.rewardObstacles.push_back(std::move(out));
  }
  return record;
}

void GridManager::InitializeColorsFromFile(const data::LevelData& /*levelData*/) {
  // The map is an identity: gate id 0 maps to colour value 0, and so on up to EntityColorCount -
  // 1. The level data does not influence it.
  _gateBlockEntityColorsDictionary.clear();
  for (int id = 0; id < data::EntityColorCount; ++id) _gateBlockEntityColorsDictionary[id] = data::EntityColorType(id);
}

data::EntityColorType GridManager::GetEntityColorTypeFromGateId(int gateId) const {
  // Throws std::out_of_range for an id outside that range, and for any id before the first layout
  // load has filled the map.
  return _gateBlockEntityColorsDictionary.at(gateId);
}

// --- board coordinates ---

board::GridEntity* GridManager::GridEntity() const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->GridEntity() : nullptr;
}

engine::IVec2 GridManager::GridSize() const {
  board::GridEntity* grid = GridEntity();
  // A size of 0 by 0 means there is no grid yet, so a loop over the cells simply does not run.
  return grid ? engine::IVec2{grid->OwnerModel().Width, grid->OwnerModel().Height} : engine::IVec2{0, 0};
}

bool GridManager::IsSlotPlacableInLikeEver(board::GridCoordinate cell) const {
  board::GridEntity* grid = GridEntity();
  return grid && grid->IsSlotPlacableInLikeEver(cell);
}

// Marks the block's cells as free; OccupyBlockOnGrid is the counterpart that marks them taken.
// Both ask for the dragger's cells at the time of the call, so the two calls around a move can
// touch different cells.
void GridManager::ClearBlockFromGrid(board::IBlockDragger& dragger) {
  if (board::GridEntity* grid = GridEntity())
    for (board::GridCoordinate cell : GetBlockGridCoordinates(dragger)) grid->SetSlotStatus(cell, false);
}

void GridManager::OccupyBlockOnGrid(board::IBlockDragger& dragger) {
  if (board::GridEntity* grid = GridEntity())
    for (board::GridCoordinate cell : GetBlockGridCoordinates(dragger)) grid->SetSlotStatus(cell, true);
}

// --- the mechanics' targets ---

engine::Vec3 GridManager::LockVisualPosition() const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  return entities ? entities->GetBlockLockVisualPosition() : engine::Vec3(0);
}

std::pair<board::BlockScrewSetVisual*, engine::Vec3> GridManager::ScrewSetVisualPosition(int screwdriverId) const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  // Without an entities manager the visual is null and the position zero, so callers must check
  // the pointer before they use either.
  return entities ? entities->GetBlockScrewSetVisualPosition(screwdriverId)
                  : std::pair<board::BlockScrewSetVisual*, engine::Vec3>{nullptr, engine::Vec3(0)};
}

// Collects the gate objects of the current grid and lets the mechanics pick out their locks.
// Without a grid the list passed on is empty.
std::vector<std::shared_ptr<board::GateKeyLock>> GridManager::GateLocks() const {
  std::vector<engine::Weak<engine::GameObject>> gates;
  if (board::GridEntity* grid = GridEntity())
    for (const board::GridEntity::GateEntry& entry : grid->GridGateEntities()) gates.push_back(entry.object);
  return board::GateKeyLocksOf(gates);
}

bool GridManager::HasPlayTimeLeft() const {
  EntitiesManager* entities = GameDirector::GetEntitiesManager();
  // Exactly zero seconds left already counts as out of time. With no entities manager to hold the
  // clock, the answer depends on whether the game has ended.
  return entities ? entities->PlayDurationLeft() > 0 : !GameDirector::Flags().IsGameEnded;
}

}  // namespace flow
