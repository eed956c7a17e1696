#include "flow/EntitiesManager.h"

#include "board/mechanics/MechanicsBoardLink.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "board/gate/ColorItemEntity.h"
#include "board/grid/BoardAdapters.h"
#include "board/grid/BoardCoordinates.h"
#include "board/grid/GridEntity.h"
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

template <class T>
T* FindPart(engine::GameObject& object, std::string_view key) {
  T* part = nullptr;
  if constexpr (std::is_same_v<T, board::BoxOnGrid>)
    part = board::FindBoxOnGrid(object);
  else if constexpr (std::is_same_v<T, board::GroupOnGrid>)
    part = board::FindGroupOnGrid(object);
  else if constexpr (std::is_same_v<T, board::GateOnGrid>)
    part = board::FindGateOnGrid(object);
  else if constexpr (std::is_same_v<T, board::CupOnGrid>)
    part = board::FindCupOnGrid(object);
  else
    part = object.Get<T>();
  if (!part) throw std::runtime_error("the template " + std::string(key) + " has no board part of the kind asked");
  return part;
}

bool IsGameEnded() { return GameDirector::Flags().IsGameEnded; }

void RaiseLevelEnded(data::LevelEndType type) {
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelEnded.Raise(type);
}

bool ColorInRange(int color) { return color >= 0 && color < EntitiesManager::TOTAL_COLORS_COUNT; }

}  // namespace

void EntitiesManager::ResetLevel(engine::CancellationToken token) {
  GameFlowCancellationToken = token;
  EndMapComplete();
  _gridEntity.Reset();
  _blockEntities.clear();
  _totalBlockEntities.clear();
  _hasLiveList = true;
  _entityUIdCounter = 0;
}

void EntitiesManager::Initialize(engine::CancellationToken token) {
  ResetLevel(token);
  board::SetCurrentGateBoard(this);
  board::ConnectMechanicsBoard(*this);
}

void EntitiesManager::OnDestroy() {
  if (board::CurrentGateBoard() == this) board::SetCurrentGateBoard(nullptr);
  board::DisconnectMechanicsBoard();
}

void EntitiesManager::ReinitializeByLevelLoad(engine::CancellationToken token) {
  ResetLevel(token);
  _startedBlocksCount = 0;
  _clearedBlocksCount = 0;
}

void EntitiesManager::HandleOnLevelDestroyed() {
  EndMapComplete();
  if (_hasLiveList) {
    std::vector<MadeBox> boxes = std::move(_totalBlockEntities);
    for (MadeBox& made : boxes)
      if (made.object.IsAlive()) made.box->DestroyOnGrid();
    _blockEntities.clear();
    _totalBlockEntities.clear();
    _hasLiveList = false;
  }
  if (board::GridEntity* grid = _gridEntity.Get()) {
    _gridEntity.Reset();
    grid->Destroy();
  }
}

void EntitiesManager::HandleLevelCountDownStarted() {
  std::vector<board::BoxOnGrid*> boxes = _blockEntities;
  for (board::BoxOnGrid* box : boxes) box->CheckStartBlockMechanicsOnCountDownStarted();
}

void EntitiesManager::HandleOnLevelRevivedBombExploded() {
  std::vector<board::BoxOnGrid*> boxes = _blockEntities;
  for (board::BoxOnGrid* box : boxes) box->CheckReviveBlockMechanicsOnLevelRevived();
}

void EntitiesManager::HandleOnLevelRevivedFailedGate() {
  if (board::GridEntity* grid = _gridEntity.Get())
    for (const auto& gate : grid->GridGateEntities())
      if (gate.object.IsAlive()) gate.gate->CheckSwitchOpenCloseMechanicStatus();
}

void EntitiesManager::HandleOnLevelRevivedFailedBoxClose() {
  std::vector<board::BoxOnGrid*> boxes = _blockEntities;
  for (board::BoxOnGrid* box : boxes) box->CheckSwitchOpenCloseMechanicStatus();
}

void EntitiesManager::HandleOnLevelRevivedFailedWrongBoxOrder() {
  if (board::BoxOnGrid* box = WrongOrderBlock()) box->SetWarn(false);
}

board::GridEntity* EntitiesManager::GridEntity() const { return _gridEntity.Get(); }

int EntitiesManager::LevelBlocksClearedProgress() const {
  if (_startedBlocksCount <= 0) return 0;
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
  _gridEntity = grid;
  bool tileAds = data::FirebaseManager::Exists() && data::FirebaseManager::Instance().TileAdsEnabled();
  grid->SetUpFactory(this, tileAds);
  uint32_t uid = _entityUIdCounter++;
  co_await grid->InitializeAsync(uid, -1, std::move(data), startPosition, token);
  co_return grid;
}

std::optional<std::string> EntitiesManager::GetGridGateAddressableEntityKey(int partCount) {
  if (partCount < 1 || partCount > 3) return std::nullopt;
  return "GridGate" + std::to_string(partCount);
}

engine::Task<MadeEntity<board::GateOnGrid>> EntitiesManager::CreateGridGateEntityAsync(
    board::GridGateModelData data, engine::Vec3 startPosition, engine::CancellationToken token) {
  std::string key = *GetGridGateAddressableEntityKey(1);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* gate = FindPart<board::GateOnGrid>(*object, key);
  uint32_t uid = _entityUIdCounter++;
  co_await gate->InitializeOnGridAsync(uid, -1, std::move(data), startPosition, token);
  co_return MadeEntity<board::GateOnGrid>{object, gate};
}

engine::Task<MadeEntity<board::BoxOnGrid>> EntitiesManager::CreateBlockEntityAsync(board::BlockModelData data,
                                                                                   engine::Vec3 startPosition,
                                                                                   engine::CancellationToken token) {
  std::string key = data::Constant::GetAddressableBlockEntityKey(data.shapeType, data.isTutorialBlock);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* box = FindPart<board::BoxOnGrid>(*object, key);
  uint32_t uid = _entityUIdCounter++;
  int32_t shape = int32_t(data.shapeType);
  co_await box->InitializeOnGridAsync(uid, shape, std::move(data), startPosition, token);
  _blockEntities.push_back(box);
  _totalBlockEntities.push_back({engine::Weak<engine::GameObject>(object), box});
  ++_startedBlocksCount;
  co_return MadeEntity<board::BoxOnGrid>{object, box};
}

engine::Task<MadeEntity<board::GroupOnGrid>> EntitiesManager::CreateBlocksJoinedGroupEntityAsync(
    int joinedGroupId, engine::CancellationToken token) {
  std::string key(data::Constant::ADDRESSABLE_BLOCKS_JOINED_GROUP_ENTITY_KEY);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  object->SetParent(nullptr, true);
  auto* group = FindPart<board::GroupOnGrid>(*object, key);
  group->Initialize(joinedGroupId);
  co_return MadeEntity<board::GroupOnGrid>{object, group};
}

engine::Task<MadeEntity<board::CupOnGrid>> EntitiesManager::CreateColorItemEntityAsync(
    int colorId, engine::Vec3 startPosition, engine::GameObject* parent, engine::CancellationToken token) {
  std::string key(data::Constant::ADDRESSABLE_COLOR_ITEM_ENTITY_KEY);
  engine::GameObject* object = co_await core::PoolManager::Instance().Get(key, token, true);
  if (parent) object->SetParent(parent, true);
  auto* cup = FindPart<board::CupOnGrid>(*object, key);
  uint32_t uid = _entityUIdCounter++;
  co_await cup->InitializeOnGridAsync(uid, 2000, board::ColorItemModelData{colorId}, startPosition, token);
  co_return MadeEntity<board::CupOnGrid>{object, cup};
}

// --- the level around the gates ---

bool EntitiesManager::IsLevelLoading() const {
  return GameDirector::Exists() && GameDirector::Instance().IsInLevelLoadingPhase();
}

int EntitiesManager::PlayDurationLeft() const { return int(std::ceil(playDurationLeft)); }

bool EntitiesManager::IsInputNormal() const {
  GridManager* grid = GameDirector::GetGridManager();
  return !grid || grid->CurrentGridHandleType() == GridHandlingType::Normal;
}

std::span<board::GateReceiver* const> EntitiesManager::LiveReceivers() const {
  _liveReceivers.clear();
  for (board::BoxOnGrid* box : _blockEntities)
    if (board::GateReceiver* receiver = box->AsGateReceiver()) _liveReceivers.push_back(receiver);
  return _liveReceivers;
}

engine::Task<board::ColorItemEntity*> EntitiesManager::CreateColorItem(int colorId, engine::Vec3 position,
                                                                       engine::CancellationToken token) {
  auto made = co_await CreateColorItemEntityAsync(colorId, position, nullptr, token);
  co_return made.object ? made.object->Get<board::ColorItemEntity>() : nullptr;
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
  for (board::BoxOnGrid* box : _blockEntities)
    if (box->IsLockBox()) return box->LockVisualPosition();
  return {0, 0, 0};
}

std::pair<engine::GameObject*, engine::Vec3> EntitiesManager::GetBlockScrewSetVisualPosition(int screwdriverId) const {
  for (board::BoxOnGrid* box : _blockEntities)
    if (box->IsScrewLockBox() && box->CheckMatchScrewdriverId(screwdriverId))
      return box->GetScrewSetVisualPosition(screwdriverId);
  return {nullptr, {0, 0, 0}};
}

// --- tallies and rules ---

void EntitiesManager::ClearTallies() {
  _colorsOpenBox.fill(0);
  _colorsCloseBox.fill(0);
  _colorsOpenGate.fill(0);
  _colorsCloseGate.fill(0);
}

bool EntitiesManager::TallyBox(board::BoxOnGrid& box) {
  if (box.IsMovementBlocked()) return true;
  if (box.IsMovingOut() || box.IsFull()) return false;
  Tally& tally = box.IsLidOpened() ? _colorsOpenBox : _colorsCloseBox;
  auto add = [&](int color) {
    if (ColorInRange(color)) ++tally[size_t(color)];
  };
  if (box.IsModdedBox() && !box.StillHasLayerCovered()) {
    add(box.SegmentColor(0));
    add(box.SegmentColor(1));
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

void EntitiesManager::TotalBlockColorsStateUpdate() {
  ClearTallies();
  for (board::BoxOnGrid* box : _blockEntities)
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
  if (any(_colorsOpenBox, _colorsOpenGate)) return;
  if (any(_colorsCloseBox, _colorsOpenGate))
    RaiseLevelEnded(data::LevelEndType::FailedBlockClose);
  else if (any(_colorsOpenBox, _colorsCloseGate))
    RaiseLevelEnded(data::LevelEndType::FailedGate);
}

void EntitiesManager::CheckForBlockWrongOrderLoseCondition() {
  if (IsGameEnded()) return;
  std::vector<board::BoxOnGrid*> boxes = _blockEntities;
  for (board::BoxOnGrid* box : boxes) {
    if (box->IsMovingOut()) return;
    if (!box->IsMovementBlocked()) box->ResetWrongBlockOrderState();
  }
  if (board::GridEntity* grid = _gridEntity.Get()) {
    std::vector<board::GridEntity::GateEntry> gates = grid->GridGateEntities();
    for (const auto& entry : gates) {
      if (!entry.object.IsAlive()) continue;
      int color = entry.gate->GateId();
      if (color == -1) continue;
      for (board::BoxOnGrid* box : boxes) {
        if (box->IsMovementBlocked() || box->IsFull() || box->IsMovingOut() ||
            box->WrongBlockOrderState() == board::BlockWrongOrderState::Fit)
          continue;
        bool matches =
            box->CurrentMatchedGateId() == color || (box->IsModdedBox() && box->CheckItemMatchWithAnySegment(color));
        if (matches && entry.gate->CanThisBlockEverFit(*box)) box->SetFitGate(entry.object.Get());
      }
    }
  }
  for (board::BoxOnGrid* box : boxes)
    if (box->WrongBlockOrderState() == board::BlockWrongOrderState::Fit) return;
  for (board::BoxOnGrid* box : boxes) {
    if (box->WrongBlockOrderState() != board::BlockWrongOrderState::NoFit) continue;
    RaiseLevelEnded(data::LevelEndType::WrongBlockOrder);
    engine::GameObject* object = nullptr;
    for (MadeBox& made : _totalBlockEntities)
      if (made.box == box) object = made.object.Get();
    _wrongOrderBlock = {engine::Weak<engine::GameObject>(object), box};
    box->SetWarn(true);
    return;
  }
}

void EntitiesManager::CheckIfAnyGridGateColorUpdate() {
  TotalBlockColorsStateUpdate();
  CheckForOpenCloseMechanicLoseCondition();
  CheckForBlockWrongOrderLoseCondition();
}

void EntitiesManager::HandleOnBoxRemoved(board::BoxOnGrid& box) {
  ++_clearedBlocksCount;
  if (!_hasLiveList) return;
  ClearTallies();
  std::erase(_blockEntities, &box);
  int tallied = 0;
  for (board::BoxOnGrid* other : _blockEntities) {
    if (other->IsMovementBlocked()) continue;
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
  if (_mapCompletePending) return;
  _mapCompletePending = true;
  _mapCompleteSource.emplace(engine::CancellationSource::Linked({GameFlowCancellationToken, DestroyToken()}));
  engine::CancellationToken token = _mapCompleteSource->Token();
  engine::Spawn(RunMapCompleteOperation(engine::Weak<EntitiesManager>(this), token), token);
}

void EntitiesManager::EndMapComplete() {
  _mapCompletePending = false;
  _mapCompleteSource.reset();
}

engine::Task<> EntitiesManager::RunMapCompleteOperation(engine::Weak<EntitiesManager> self,
                                                        engine::CancellationToken token) {
  auto inputIsNormal = [] {
    GridManager* grid = GameDirector::GetGridManager();
    return !grid || grid->CurrentGridHandleType() == GridHandlingType::Normal;
  };
  while (!inputIsNormal()) co_await engine::NextFrame(engine::FramePhase::Update, token);
  if (token.IsCancelled()) co_return;
  if (EntitiesManager* manager = self.Get()) manager->_mapCompletePending = false;
  bool lastStage =
      !data::ConfigDataManager::Exists() || data::ConfigDataManager::Instance().CurrentlyInTheLastStageOfThisLevel();
  if (lastStage) {
    if (!IsGameEnded()) RaiseLevelEnded(data::LevelEndType::Won);
  } else if (GameEventDispatcher* hub = EventDispatcher()) {
    hub->GameActionProceeded.Raise(data::GameActionType::StageCompleted);
  }
}

}  // namespace flow
