#pragma once
// Makes and keeps the board's entities and judges the board. It is the factory through which the grid, its gates,
// boxes and joined groups and the gates' cups are taken from the object pool and set up with a unique id; it keeps
// the live boxes and the count of boxes started and cleared; and from per-colour tallies of open and closed boxes
// and gates it decides a loss by a dead board (FailedBlockClose, FailedGate, WrongBlockOrder) and the win when no
// box is left that needs clearing. Boxes whose movement is blocked never need clearing and are left out of every
// count and rule.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/gate/GateBoard.h"
#include "board/records/LevelRecords.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "flow/BaseManager.h"

namespace board {
class BlockEntity;
class BlockScrewSetVisual;
class BlocksJoinedGroupEntity;
class ColorItemEntity;
class GridEntity;
class GridGateEntity;
}  // namespace board

namespace flow {

// An entity just made by the factory: its pooled object and its entity component.
template <class T>
struct MadeEntity {
  engine::GameObject* object = nullptr;
  T* entity = nullptr;
};

class EntitiesManager final : public BaseManager, public board::GateBoard {
 public:
  static constexpr int TOTAL_COLORS_COUNT = 17;
  using Tally = std::array<int, TOTAL_COLORS_COUNT>;

  void Initialize(engine::CancellationToken token) override;
  void ReinitializeByLevelLoad(engine::CancellationToken token) override;
  // Destroys every box made for the level, then the grid.
  void HandleOnLevelDestroyed() override;
  void HandleLevelCountDownStarted() override;
  void HandleOnLevelRevivedBombExploded() override;
  void HandleOnLevelRevivedFailedGate() override;
  void HandleOnLevelRevivedFailedBoxClose() override;
  void HandleOnLevelRevivedFailedWrongBoxOrder() override;

  // A box has left the board: counts it cleared, takes it out of the live list, then either starts the
  // map-complete step (no box left that needs clearing) or runs the loss rules. Nothing but the count while
  // another box is still full or flying out, and nothing but the count after the teardown. The director's hub
  // reports each removal here.
  void HandleOnBlockRemoved(board::BlockEntity& box) override;

  // Factories. Each takes an object from the pool by key, finds its entity and awaits its set-up with the next uid.
  // The grid is stored before its set-up so that its own generation reaches it. Fail for a missing template.
  engine::Task<board::GridEntity*> CreateGridEntityAsync(board::GridModelData data, engine::Vec3 startPosition,
                                                         engine::CancellationToken token);
  engine::Task<MadeEntity<board::GridGateEntity>> CreateGridGateEntityAsync(board::GridGateModelData data,
                                                                            engine::Vec3 startPosition,
                                                                            engine::CancellationToken token);
  // Appends the box to the live and all-box lists and counts it started.
  engine::Task<MadeEntity<board::BlockEntity>> CreateBlockEntityAsync(board::BlockModelData data,
                                                                      engine::Vec3 startPosition,
                                                                      engine::CancellationToken token);
  engine::Task<MadeEntity<board::BlocksJoinedGroupEntity>> CreateBlocksJoinedGroupEntityAsync(
      int joinedGroupId, engine::CancellationToken token);
  // Parented under parent (cups stay with their gate).
  engine::Task<MadeEntity<board::ColorItemEntity>> CreateColorItemEntityAsync(int colorId, engine::Vec3 startPosition,
                                                                              engine::GameObject* parent,
                                                                              engine::CancellationToken token);
  // "GridGate1" to "GridGate3"; none for any other part count.
  static std::optional<std::string> GetGridGateAddressableEntityKey(int partCount);

  // Queries.
  engine::Vec3 GetBlockLockVisualPosition() const;
  // The first live screw-locked box listing the id: its first unscrewed set of that id and the set's world
  // position; (null, zero) when none.
  std::pair<board::BlockScrewSetVisual*, engine::Vec3> GetBlockScrewSetVisualPosition(int screwdriverId) const;
  // Recounts, then runs the open-close and wrong-order loss rules; called by a gate whose front colour changed.
  void CheckIfAnyGridGateColorUpdate() override;

  board::GridEntity* GridEntity() const;
  // The live boxes, in creation order (the list itself).
  const std::vector<board::BlockEntity*>& BlockEntities() const { return _blockEntities; }
  // The box named by the last WrongBlockOrder loss while it is still on the board, or null.
  board::BlockEntity* WrongOrderBlock() const;
  int StartedBlocksCount() const { return _startedBlocksCount; }
  int ClearedBlocksCount() const { return _clearedBlocksCount; }
  // Cleared boxes as a whole percentage of the boxes started; 0 on a board that started with none.
  int LevelBlocksClearedProgress() const;

  // The level around the gates (registered as the runtime's gate board while the manager lives).
  bool IsLevelLoading() const override;
  int PlayDurationLeft() const override;
  bool IsInputNormal() const override;
  std::span<board::GateReceiver* const> LiveReceivers() const override;
  engine::Task<board::ColorItemEntity*> CreateColorItem(int colorId, engine::Vec3 position,
                                                        engine::CancellationToken token) override;
  board::GridCoordinate NearestGridCoordinate(engine::Vec3 position) const override;
  void UpdateGridGateOccupiedCoordinates(std::span<const board::GridCoordinate> cells) override;
  void PlaySoundEffect(std::string_view key) override;
  // Seconds of play left, set by the level timer; the gates freeze below 1.
  float playDurationLeft = 1e9f;

  // The tallies of the last recount, per colour id.
  const Tally& ColorsOpenBox() const { return _colorsOpenBox; }
  const Tally& ColorsCloseBox() const { return _colorsCloseBox; }
  const Tally& ColorsOpenGate() const { return _colorsOpenGate; }
  const Tally& ColorsCloseGate() const { return _colorsCloseGate; }
  // True while a map-complete step waits for the input to be normal again.
  bool IsMapCompletePending() const { return _mapCompletePending; }

 protected:
  void OnDestroy() override;

 private:
  void ResetLevel(engine::CancellationToken token);
  void ClearTallies();
  // Tallies one box; false when it is moving out or full, which stops a recount.
  bool TallyBox(const board::BlockEntity& box);
  void TallyGates();
  void TotalBlockColorsStateUpdate();
  void CheckForOpenCloseMechanicLoseCondition();
  void CheckForBlockWrongOrderLoseCondition();
  void StartMapComplete();
  static engine::Task<> RunMapCompleteOperation(engine::Weak<EntitiesManager> self, engine::CancellationToken token);
  void EndMapComplete();

  uint32_t _entityUIdCounter = 0;
  engine::Weak<board::GridEntity> _gridEntity;
  std::vector<board::BlockEntity*> _blockEntities;
  // Every box made for the level.
  std::vector<engine::Weak<board::BlockEntity>> _totalBlockEntities;
  mutable std::vector<board::GateReceiver*> _liveReceivers;
  engine::Weak<board::BlockEntity> _wrongOrderBlock;
  Tally _colorsOpenBox{}, _colorsCloseBox{}, _colorsOpenGate{}, _colorsCloseGate{};
  int _startedBlocksCount = 0;
  int _clearedBlocksCount = 0;
  bool _hasLiveList = false;
  bool _mapCompletePending = false;
  std::optional<engine::CancellationSource> _mapCompleteSource;
};

}  // namespace flow
