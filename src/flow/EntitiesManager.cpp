/*
 * Builds the board's entities from pooled templates and decides from the live boxes and gates
 * whether a level goes on, is lost or is finished. Each box factory run adds to the list and
 * counters that the rules read. A removed box or a gate's colour change starts a recount into four
 * per-colour tallies; the open-close rule compares those tallies, and the wrong-order rule then
 * puts each remaining box to the gates of its colour. Verdicts leave as events on the dispatcher.
 * ResetLevel has to come before the factories, as it empties the lists, restarts the uids and
 * stores the token that the map-complete step is linked to.
 */
#include "flow/EntitiesManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridEntity.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "core/pool/PoolManager.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"
#include "flow/GridManager.h"
#include "presentation/audio/AudioController.h"

namespace flow {

namespace {

// Throws with the pool key in the message instead of returning null, so the factories can use the
// part without a check.
template <class T>
T* FindPart(engine::GameObject& object, std::string_view key) {
  T* part = object.Get<T>();
  if (!part) throw std::runtime_error("the template " + std::string(key) + " has no board part of the kind asked");
  return part;
}

// The wrong-order warning on the box's renderer.
void SetWarn(board::BlockEntity& box, bool warn) {
  if (board::BlockLook* look = box.VisualRender()) look->SetWarn(warn, box.IsModdedBox());
}

// Read afresh by each rule: when the open-close rule raises a loss and a listener sets this flag,
// the wrong-order rule that follows stops at once.
bool IsGameEnded() { return GameDirector::Flags().IsGameEnded; }

void RaiseLevelEnded(data::LevelEndType type) {
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelEnded.Raise(type);
}

// Guards the index into the tallies: ids 0 to 16 are counted, while -1 or 17 is skipped instead of
// reaching outside the array.
bool ColorInRange(int color) { return color >= 0 && color < EntitiesManager::TOTAL_COLORS_COUNT; }

}  // namespace

// Only forgets the entities and destroys none; that is the work of HandleOnLevelDestroyed. The
// started and cleared counts are not touched here, which is why ReinitializeByLevelLoad zeroes
// them itself.
void EntitiesManager::ResetLevel(engine::CancellationToken token) {
  GameFlowCancellationToken = std::move(token);
  EndMapComplete();
  _gridEntity.Reset();
  _blockEntities.clear();
  _totalBlockEntities.clear();
  // Turns removal handling back on after a teardown; without it HandleOnBlockRemoved would count
  // boxes but never finish or lose the level.
  _hasLiveList = true;
  _entityUIdCounter = 0;
}

void EntitiesManager::Initialize(engine::CancellationToken token) {
  ResetLevel(token);
  board::SetCurrentGateBoard(this);
}

void EntitiesManager::OnDestroy() {
  // The comparison keeps a manager that goes away late from unregistering another one that has
  // since taken its place.
  if (board::CurrentGateBoard() == this) board::SetCurrentGateBoard(nullptr);
}

void EntitiesManager::ReinitializeByLevelLoad(engine::CancellationToken token) {
  ResetLevel(token);
  _startedBlocksCount = 0;
  _clearedBlocksCount = 0;
}

void EntitiesManager::HandleOnLevelDestroyed() {
  EndMapComplete();
  if (_hasLiveList) {
    // The list is moved to a local first, so a call back into this manager from Destroy cannot
    // change the vector being walked.
    std::vector<engine::Weak<board::BlockEntity>> boxes = std::move(_totalBlockEntities);
    for (engine::Weak<board::BlockEntity>& box : boxes)
      if (box.IsAlive()) box->Destroy();
    _blockEntities.clear();
    _totalBlockEntities.clear();
    _hasLiveList = false;
  }
  if (board::GridEntity* grid = _gridEntity.Get()) {
    // The member is emptied before the grid is destroyed, so GridEntity() already answers null to
    // anything that asks during the teardown.
    _gridEntity.Reset();
    grid->Destroy();
  }
}

void EntitiesManager::HandleLevelCountDownStarted() {
  // Walks a copy, because a box's mechanics may lead to a removal, and erasing from the live list
  // would invalidate the loop. The revival handlers below do the same.
  std::vector<board::BlockEntity*> boxes = _blockEntities;
  for (board::BlockEntity* box : boxes) box->CheckStartBlockMechanicsOnCountDownStarted();
}

void EntitiesManager::HandleOnLevelRevivedBombExploded() {
  std::vector<board::BlockEntity*> boxes = _blockEntities;
  for (board::BlockEntity* box : boxes) box->CheckReviveBlockMechanicsOnLevelRevived();
}

void EntitiesManager::HandleOnLevelRevivedFailedGate() {
  if (board::GridEntity* grid = _gridEntity.Get())
    for (const auto& gate : grid->GridGateEntities())
      if (gate.object.IsAlive()) gate.gate->CheckSwitchOpenCloseMechanicStatus();
}

void EntitiesManager::HandleOnLevelRevivedFailedBoxClose() {
  std::vector<board::BlockEntity*> boxes = _blockEntities;
  for (board::BlockEntity* box : boxes) box->CheckSwitchOpenCloseMechanicStatus();
}

void EntitiesManager::HandleOnLevelRevivedFailedWrongBoxOrder() {
  // Undoes the warning set by CheckForBlockWrongOrderLoseCondition. The reference itself is kept,
  // so WrongOrderBlock still names the box while it lives.
  if (board::BlockEntity* box = WrongOrderBlock()) SetWarn(*box, false);
}

board::BlockEntity* EntitiesManager::WrongOrderBlock() const {
  return _wrongOrderBlock.IsAlive() ? _wrongOrderBlock.Get() : nullptr;
}

board::GridEntity* EntitiesManager::GridEntity() const { return _gridEntity.Get(); }

int EntitiesManager::LevelBlocksClearedProgress() const {
  if (_startedBlocksCount <= 0) return 0;
  // Divides as floats and then cuts the fraction off: 2 of 3 boxes cleared gives 66, and 100 is
  // reached only when the counts are equal.
  return int(float(_clearedBlocksCount) / float(_startedBlocksCount) * 100.0f);
}

// --- factories ---

engine::Task<board::GridEntity*> EntitiesManager::CreateGridEntityAsync(board::GridModelData data,
                                                                        engine::Vec3 startPosition,
                                                                        engine::CancellationToken token) {
  std::string key(data::Constant::ADDRESSABLE_GRID_ENTITY_KEY);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* grid = FindPart<board::GridEntity>(*object, key);
  // NearestGridCoordinate and UpdateGridGateOccupiedCoordinates go through this member; if it were
  // still empty during the set-up, they would answer cell (0, 0) and mark nothing.
  _gridEntity = grid;
  bool tileAds = data::FirebaseManager::Exists() && data::FirebaseManager::Instance().TileAdsEnabled();
  grid->SetUpFactory(this, tileAds);
  // The uid is taken before the await, so set-ups that overlap still get different numbers.
  uint32_t uid = _entityUIdCounter++;
  co_await grid->InitializeAsync(uid, -1, std::move(data), startPosition, token);
  co_return grid;
}

std::optional<std::string> EntitiesManager::GetGridGateAddressableEntityKey(int partCount) {
  if (partCount < 1 || partCount > 3) return std::nullopt;
  return "GridGate" + std::to_string(partCount);
}

engine::Task<MadeEntity<board::GridGateEntity>> EntitiesManager::CreateGridGateEntityAsync(
    board::GridGateModelData data, engine::Vec3 startPosition, engine::CancellationToken token) {
  // The part count is fixed at one, so every gate made here uses the key "GridGate1", whatever its
  // data holds.
  std::optional<std::string> key = GetGridGateAddressableEntityKey(1);
  if (!key) throw std::logic_error("a gate of one part has no pool key");
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(*key, token, true);
  object->SetParent(nullptr, true);
  auto* gate = FindPart<board::GridGateEntity>(*object, *key);
  uint32_t uid = _entityUIdCounter++;
  co_await gate->InitializeAsync(uid, -1, std::move(data), startPosition, token);
  co_return MadeEntity<board::GridGateEntity>{object, gate};
}

engine::Task<MadeEntity<board::BlockEntity>> EntitiesManager::CreateBlockEntityAsync(board::BlockModelData data,
                                                                                     engine::Vec3 startPosition,
                                                                                     engine::CancellationToken token) {
  std::string key = data::Constant::GetAddressableBlockEntityKey(data.shapeType, data.isTutorialBlock);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* box = FindPart<board::BlockEntity>(*object, key);
  uint32_t uid = _entityUIdCounter++;
  // Read out ahead of the call, because data is moved in the same argument list and the order in
  // which arguments are evaluated is not fixed.
  int32_t shape = int32_t(data.shapeType);
  co_await box->InitializeAsync(uid, shape, std::move(data), startPosition, token);
  // The box is listed and counted only once its set-up has finished. The rules therefore never
  // meet a half-made box, and a set-up that throws leaves the lists and the started count as they
  // were.
  _blockEntities.push_back(box);
  _totalBlockEntities.emplace_back(box);
  ++_startedBlocksCount;
  co_return MadeEntity<board::BlockEntity>{object, box};
}

engine::Task<MadeEntity<board::BlocksJoinedGroupEntity>> EntitiesManager::CreateBlocksJoinedGroupEntityAsync(
    int joinedGroupId, engine::CancellationToken token) {
  std::string key(data::Constant::ADDRESSABLE_BLOCKS_JOINED_GROUP_ENTITY_KEY);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* group = FindPart<board::BlocksJoinedGroupEntity>(*object, key);
  // The set-up of a group is synchronous and uses no uid, so making one does not shift the
  // numbering of the other entities.
  group->Initialize(joinedGroupId);
  co_return MadeEntity<board::BlocksJoinedGroupEntity>{object, group};
}

engine::Task<MadeEntity<board::ColorItemEntity>> EntitiesManager::CreateColorItemEntityAsync(
    int colorId, engine::Vec3 startPosition, engine::GameObject* parent, engine::CancellationToken token) {
  std::string key(data::Constant::ADDRESSABLE_COLOR_ITEM_ENTITY_KEY);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  // With a null parent the object stays where the pool put it, unlike the other factories, which
  // detach theirs. CreateColorItem takes this path.
  if (parent) object->SetParent(parent, true);
  auto* cup = FindPart<board::ColorItemEntity>(*object, key);
  uint32_t uid = _entityUIdCounter++;
  co_await cup->InitializeAsync(uid, 2000, board::ColorItemModelData{colorId}, startPosition, token);
  co_return MadeEntity<board::ColorItemEntity>{object, cup};
}

// --- the level around the gates ---

bool EntitiesManager::IsLevelLoading() const {
  return GameDirector::Exists() && GameDirector::Instance().IsInLevelLoadingPhase();
}

// Rounds up, so 0.2 seconds left still reads as 1 and the value drops below 1 only when the time
// is fully used. The default of 1e9 fits in an int.
int EntitiesManager::PlayDurationLeft() const { return int(std::ceil(playDurationLeft)); }

bool EntitiesManager::IsInputNormal() const {
  GridManager* grid = GameDirector::GetGridManager();
  return !grid || grid->CurrentGridHandleType() == GridHandlingType::Normal;
}

// The result views one shared buffer that each call refills, so a caller must not keep it across
// another call. The copy is needed because a span of base pointers cannot view a vector of
// BlockEntity pointers.
std::span<board::GateReceiver* const> EntitiesManager::LiveReceivers() const {
  _liveReceivers.clear();
  _liveReceivers.assign(_blockEntities.begin(), _blockEntities.end());
  return _liveReceivers;
}

engine::Task<board::ColorItemEntity*> EntitiesManager::CreateColorItem(int colorId, engine::Vec3 position,
                                                                       engine::CancellationToken token) {
  auto made = co_await CreateColorItemEntityAsync(colorId, position, nullptr, token);
  co_return made.entity;
}

board::GridCoordinate EntitiesManager::NearestGridCoordinate(engine::Vec3 position) const {
  board::GridEntity* grid = GridEntity();
  return grid ? board::NearestGridCoordinate(*grid, position) : board::GridCoordinate{0, 0};
}

void EntitiesManager::UpdateGridGateOccupiedCoordinates(std::span<const board::GridCoordinate> cells) {
  if (board::GridEntity* grid = GridEntity())
    for (board::GridCoordinate cell : cells) grid->SetSlotStatus(cell, true);
}

void EntitiesManager::PlaySoundEffect(std::string_view key) {
  if (presentation::AudioController::Exists()) presentation::AudioController::Instance().PlaySoundEffect(key);
}

// --- queries ---

engine::Vec3 EntitiesManager::GetBlockLockVisualPosition() const {
  for (board::BlockEntity* box : _blockEntities)
    if (box->OwnerModel().IsLock()) return box->LockVisualPosition();
  return {0, 0, 0};
}

std::pair<board::BlockScrewSetVisual*, engine::Vec3> EntitiesManager::GetBlockScrewSetVisualPosition(
    int screwdriverId) const {
  for (board::BlockEntity* box : _blockEntities)
    if (box->OwnerModel().IsScrewLock() && box->OwnerModel().CheckMatchScrewdriverId(screwdriverId)) {
      // The first box that lists the id settles the answer: if it yields no set, the result is
      // null and zero, and later boxes are not asked.
      auto [set, position] = box->GetBlockScrewSetVisualPosition(screwdriverId);
      return {set, set ? position : engine::Vec3(0)};
    }
  return {nullptr, {0, 0, 0}};
}

// --- tallies and rules ---

void EntitiesManager::ClearTallies() {
  _colorsOpenBox.fill(0);
  _colorsCloseBox.fill(0);
  _colorsOpenGate.fill(0);
  _colorsCloseGate.fill(0);
}

bool EntitiesManager::TallyBox(const board::BlockEntity& box) {
  // A blocked box counts as handled without entering a tally, so it neither stops the recount nor
  // takes part in a loss.
  if (box.OwnerModel().hasMovementBlocked) return true;
  if (box.IsMoving() || box.IsFull()) return false;
  Tally& tally = box.IsLidOpened() ? _colorsOpenBox : _colorsCloseBox;
  auto add = [&](int color) {
    if (ColorInRange(color)) ++tally[size_t(color)];
  };
  // With no layer covering it, such a box offers both segment colours: segments 3 and 5 add one to
  // each, and two segments of colour 3 add two. The rules only test for more than zero, so the
  // double count does no harm.
  if (box.IsModdedBox() && !box.StillHasLayerCovered()) {
    add(box.GetSegmentColor(0));
    add(box.GetSegmentColor(1));
  } else {
    add(box.CurrentMatchedGateId());
  }
  return true;
}

void EntitiesManager::TallyGates() {
  board::GridEntity* grid = _gridEntity.Get();
  if (!grid) return;
  for (const auto& entry : grid->GridGateEntities()) {
    if (!entry.object.IsAlive()) continue;
    int color = entry.gate->GateId();
    if (!ColorInRange(color)) continue;
    ++(entry.gate->IsGateCurrentlyClosed() ? _colorsCloseGate : _colorsOpenGate)[size_t(color)];
  }
}

// When a box stops the recount, the gate tallies stay at zero. The open-close rule needs a box and
// a gate of one colour, so it finds no pair and raises nothing on a half-counted board.
void EntitiesManager::TotalBlockColorsStateUpdate() {
  ClearTallies();
  for (board::BlockEntity* box : _blockEntities)
    if (!TallyBox(*box)) return;
  TallyGates();
}

void EntitiesManager::CheckForOpenCloseMechanicLoseCondition() {
  if (IsGameEnded()) return;
  auto any = [](const Tally& boxes, const Tally& gates) {
    for (size_t c = 0; c < boxes.size(); ++c)
      if (boxes[c] > 0 && gates[c] > 0) return true;
    return false;
  };
  // One open box with an open gate of its colour means a move is left, whatever the other colours
  // look like. If the only pair is a closed box and an open gate of colour 4, the loss is
  // FailedBlockClose; an open box with a closed gate gives FailedGate. The first is tested first
  // and wins when both hold, and a pair closed on both sides raises nothing.
  if (any(_colorsOpenBox, _colorsOpenGate)) return;
  if (any(_colorsCloseBox, _colorsOpenGate))
    RaiseLevelEnded(data::LevelEndType::FailedBlockClose);
  else if (any(_colorsOpenBox, _colorsCloseGate))
    RaiseLevelEnded(data::LevelEndType::FailedGate);
}

void EntitiesManager::CheckForBlockWrongOrderLoseCondition() {
  if (IsGameEnded()) return;
  std::vector<board::BlockEntity*> boxes = _blockEntities;
  for (board::BlockEntity* box : boxes) {
    // The verdict waits while anything is still flying off. The other boxes are reset here so that
    // answers from an earlier check cannot decide this one.
    if (box->IsMoving()) return;
    if (!box->OwnerModel().hasMovementBlocked) box->ResetWrongBlockOrderState();
  }
  if (board::GridEntity* grid = _gridEntity.Get()) {
    std::vector<board::GridEntity::GateEntry> gates = grid->GridGateEntities();
    for (const auto& entry : gates) {
      if (!entry.object.IsAlive()) continue;
      int color = entry.gate->GateId();
      if (color == -1) continue;
      for (board::BlockEntity* box : boxes) {
        // A box already found to fit at one gate needs no second answer, and asking another gate
        // could only put that result at risk.
        if (box->OwnerModel().hasMovementBlocked || box->IsFull() || box->IsMoving() ||
            box->WrongBlockOrderState() == board::BlockWrongOrderState::Fit)
          continue;
        int segment = -1;
        bool matches = box->CurrentMatchedGateId() == color ||
                       (box->IsModdedBox() && box->CheckItemMatchWithAnySegment(color, segment));
        // The return value is not used; the verdict is read back from the box's
        // WrongBlockOrderState in the loops below.
        if (matches) entry.gate->CanThisBlockEverFit(*box);
      }
    }
  }
  // A single fitting box keeps the level alive. Only when there is none does the first NoFit box
  // in creation order get the blame and the warning.
  for (board::BlockEntity* box : boxes)
    if (box->WrongBlockOrderState() == board::BlockWrongOrderState::Fit) return;
  for (board::BlockEntity* box : boxes) {
    if (box->WrongBlockOrderState() != board::BlockWrongOrderState::NoFit) continue;
    RaiseLevelEnded(data::LevelEndType::WrongBlockOrder);
    _wrongOrderBlock = box;
    SetWarn(*box, true);
    return;
  }
}

// The order matters: the open-close rule reads the tallies that the recount has just filled.
void EntitiesManager::CheckIfAnyGridGateColorUpdate() {
  TotalBlockColorsStateUpdate();
  CheckForOpenCloseMechanicLoseCondition();
  CheckForBlockWrongOrderLoseCondition();
}

void EntitiesManager::HandleOnBlockRemoved(board::BlockEntity& box) {
  ++_clearedBlocksCount;
  if (!_hasLiveList) return;
  ClearTallies();
  // Taken out before the recount, as the leaving box would otherwise be tallied or stop the count.
  std::erase(_blockEntities, &box);
  int tallied = 0;
  for (board::BlockEntity* other : _blockEntities) {
    // Skipped here although TallyBox accepts such boxes, since they would raise tallied: with two
    // blocked boxes left, tallied has to be 0 for the level to complete.
    if (other->OwnerModel().hasMovementBlocked) continue;
    if (!TallyBox(*other)) return;
    ++tallied;
  }
  if (tallied == 0) {
    StartMapComplete();
    return;
  }
  TallyGates();
  CheckForOpenCloseMechanicLoseCondition();
  CheckForBlockWrongOrderLoseCondition();
}

// --- map complete ---

void EntitiesManager::StartMapComplete() {
  // Several removals can find the board empty while the step still waits; only one step may run,
  // or the end would be raised twice.
  if (_mapCompletePending) return;
  _mapCompletePending = true;
  // Linked to both the level's flow and this manager's life, so the wait ends when either is
  // cancelled.
  _mapCompleteSource.emplace(engine::CancellationSource::Linked({GameFlowCancellationToken, DestroyToken()}));
  engine::CancellationToken token = _mapCompleteSource->Token();
  engine::Spawn(RunMapCompleteOperation(engine::Weak<EntitiesManager>(this), token), token);
}

void EntitiesManager::EndMapComplete() {
  _mapCompletePending = false;
  _mapCompleteSource.reset();
}

// Static with a weak reference, because the wait can span many frames and the manager may be gone
// when it resumes. For the same reason the input mode is read through the director and not through
// IsInputNormal.
engine::Task<> EntitiesManager::RunMapCompleteOperation(engine::Weak<EntitiesManager> self,
                                                        engine::CancellationToken token) {
  auto inputIsNormal = [] {
    GridManager* grid = GameDirector::GetGridManager();
    return !grid || grid->CurrentGridHandleType() == GridHandlingType::Normal;
  };
  while (!inputIsNormal()) co_await engine::NextFrame(engine::FramePhase::Update, token);
  if (token.IsCancelled()) co_return;
  // Cleared before the event is raised, so listeners no longer see a pending step.
  if (EntitiesManager* manager = self.Get()) manager->_mapCompletePending = false;
  // Without a config manager there are no stages to go on to, so the board counts as the last one
  // and leads to a win.
  bool lastStage =
      !data::ConfigDataManager::Exists() || data::ConfigDataManager::Instance().CurrentlyInTheLastStageOfThisLevel();
  if (lastStage) {
    // A loss may have ended the game while the step waited for normal input; the win is then not
    // raised on top of it.
    if (!IsGameEnded()) RaiseLevelEnded(data::LevelEndType::Won);
  } else if (GameEventDispatcher* hub = EventDispatcher()) {
    hub->GameActionProceeded.Raise(data::GameActionType::StageCompleted);
  }
}

}  // namespace flow
