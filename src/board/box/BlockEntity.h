#pragma once
// The box on the board: a pooled object made from one template per shape, set up from its level record, dragged
// alone or in its joined group, filled with cups from the gates, and cleared off the board. The class is split by
// concern: BlockEntity.cpp (set-up, shape, colours, release), BlockEntityDragging.cpp, BlockEntityFilling.cpp,
// BlockEntityLid.cpp, BlockEntityJoined.cpp, and the mechanics in BlockEntityCovers.cpp and
// BlockEntityBoosters.cpp.
//
// Every set-up resets everything the box relies on, so a pooled box keeps nothing of its last level: not its
// cups, its covers, its touched flag, its group, its gate key or its bomb. Main thread only.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "board/box/BlockDragger.h"
#include "board/box/BlockModel.h"
#include "board/box/BlockParts.h"
#include "board/entity/Entity.h"
#include "board/gate/GateBoard.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace board {

class BlockBoard;
class BlockCup;
class BlockLook;
class BlocksJoinedGroupEntity;
// Mechanic visuals, made by the mechanics' own files.
class BlockKeyVisualObject;
class BlockScrewdriverVisualObject;
class BlockMoveBasedBombObject;
class BlockScrewSetVisual;
class BlockGateKeyObject;

// The answer to a hammer-type hit (hammer, bomb booster, rocket).
struct BlockGetHammeredData {
  bool hasHammeredOnLockedBlock = false;
  bool hasHammeredOnIceBlock = false;
  bool hasHammeredOnBombBlock = false;
  bool hasHammeredOnScrewLockedBlock = false;
  int hammeredScrewLockedBlockScrewdriverId = -1;  // the screwdriver id counted down
  bool HitNothing() const {
    return !hasHammeredOnLockedBlock && !hasHammeredOnIceBlock && !hasHammeredOnBombBlock &&
           !hasHammeredOnScrewLockedBlock;
  }
};

// The answer to a magnet hit.
struct BlockGetMagnetizedData {
  bool hasMagnetizedOnLockedBlock = false;
  bool hasMagnetizedOnIceBlock = false;
  bool hasMagnetizedOnBombBlock = false;
  bool hasMagnetizedOnScrewLockedBlock = false;
};

// What a box template is made of, filled by content when it builds the template. Pointers are into the box's own
// tree and live as long as the box; null where a template has no such part.
struct BlockTemplateParts {
  engine::GameObject* visualHolder = nullptr;  // the box's own visual; lifted and tilted while held
  engine::GameObject* layerHolder = nullptr;   // the outer layer's visual
  BlockLook* layerLook = nullptr;              // renderer of the outer layer
  BlockLook* look = nullptr;                   // renderer of the box
  engine::GameObject* starMarker = nullptr;
  std::vector<engine::GameObject*> horizontalMovementIndicators;
  std::vector<engine::GameObject*> verticalMovementIndicators;
  engine::GameObject* iceCounterHolder = nullptr;
  engine::GameObject* lockedCounterHolder = nullptr;  // none: the ice counter's holder
  engine::GameObject* movementBlockedLayer = nullptr;
  engine::GameObject* keyLayer = nullptr;
  engine::GameObject* lockLayer = nullptr;
  engine::GameObject* lockVisual = nullptr;  // where keys fly to
  engine::GameObject* bombLayer = nullptr;
  bool isLockVisualRotateSameAsParent = true;
  engine::GameObject* shadow = nullptr;
  engine::GameObject* screwdriverLayer = nullptr;
  engine::GameObject* screwLockLayer = nullptr;
  std::vector<BlockScrewSetVisual*> screwSetVisuals;
  std::vector<engine::GameObject*> itemSlots;       // cup slots of the box, in fill order
  std::vector<engine::GameObject*> itemLayerSlots;  // cup slots of the outer layer, in fill order
  std::vector<BlockSegment> segments;               // two for a shape of two cells or more
  engine::Vec3 mainVisualScale{1, 1, 1};
  engine::Vec3 layerScale{1, 1, 1};
  BlockGateKeyObject* gateKeyObject = nullptr;
  // The gate key's carrier: at every set-up its flight is cancelled and it is put back where the template has it.
  engine::GameObject* gateKeyPivot = nullptr;
  std::vector<engine::GameObject*> lids;  // the lid parts (shutters); scale z 0 open, 1 closed
};

class BlockEntity : public Entity<BlockModel, BlockModelData>, public IBlockDragger, public GateReceiver {
 public:
  BlockTemplateParts parts;

  // ---- Set-up and release (BlockEntity.cpp) ----
  // Sets the box up for a level; every awaited step observes token, and a failure stops the set-up where it is.
  engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, BlockModelData data, engine::Vec3 startPosition,
                                 engine::CancellationToken token) override;
  // Leaves the board during play (cleared, removed by a booster); raises BlockedRemoved.
  void Dispose() override;
  // Torn down with the level; raises nothing. A box still in a group leaves it.
  void Destroy() override;
  // Measures the columns and rows the box covers on the grid.
  void ValidateShape();
  // Enables or disables the box's colliders.
  void SetInteractable(bool interactable);
  // Colours the renderers from the model and the segments.
  void UpdateDefaultMaterial();
  void RefreshSegment();
  void AddDiagonalLinkEntity(BlockEntity& box);
  void AddDiagonalLinkEntities(std::span<BlockEntity* const> boxes);
  void RemoveDiagonalLinkEntity(BlockEntity& box);
  std::span<BlockEntity* const> DiagonalLinkEntities() const { return _diagonalLinkEntities; }

  // The level token the box was set up with.
  engine::CancellationToken LevelToken() const { return _levelToken; }
  engine::Transform& BaseVisualHolder() const;
  engine::Transform* LayerVisual() const;
  BlockLook* VisualRender() const { return parts.look; }
  BlockGateKeyObject* GateKeyObject() const { return parts.gateKeyObject; }
  // Bounds the gate key's flight to its gate; cancelled when the box is set up again.
  engine::CancellationToken GateKeyFlightToken() const { return _gateKeyFlightSource.Token(); }
  engine::Vec3 LockVisualPosition() const;
  std::span<engine::Collider2D* const> BlockEntitySlotColliders() const { return _blockEntitySlotColliders; }
  engine::Rigidbody2D* Rigidbody() const { return _rigidbody; }
  bool IsLayerFlyingOut() const { return _isLayerFlyingOut; }
  bool IsBeingRemoved() const { return _isBeingRemoved; }
  // The box is leaving (full and flying out, or being removed by a booster): never a booster's target.
  bool IsLeaving() const { return !_isOnBoard || _isMovingOut || _isBeingRemoved; }
  // Set up for a level and not yet released.
  bool IsOnBoard() const { return _isOnBoard; }
  const std::vector<BlockSegment>& Segments() const { return parts.segments; }

  bool StillHasLayerCovered() const { return _stillHasLayerCovered; }
  bool StillHasIceCovered() const override { return _stillHasIceCovered; }
  bool StillHasLockedCovered() const override { return _stillHasLockedCovered; }
  bool StillHasKeyCovered() const { return _stillHasKeyCovered; }
  bool StillHasScrewLockedCovered() const { return _stillHasScrewLockedCovered; }
  bool StillHasScrewdriverCovered() const { return _stillHasScrewdriverCovered; }
  int CurrentIceCount() const { return _currentIceCount; }
  // Keys or screw sets still needed (a box is not both locked and screw-locked).
  int CurrentLockedCount() const { return _currentLockedCount; }

  // ---- IBlockDragger (BlockEntityDragging.cpp) ----
  bool IsControlledInGroup() const override;
  BlockEntity* MainBlockEntity() override { return this; }
  engine::Transform& OwnerTransform() override { return transform(); }
  std::span<BlockEntitySlot* const> BlockEntitySlots() const override { return _blockEntitySlots; }
  data::DirectionType MovementDirectionType() const override;
  IBlockDragger* ControlledBlockDragger() override;
  bool CanBeDragged() const override;
  bool IsRockBlock() const override;
  bool IsMoving() const override { return _isMovingOut; }
  void SetUpOnStartMoving() override;
  void MovePosition(engine::Vec3 movedPosition) override;
  void SetUpOnEndMoving() override;

  // Lift and outline (also run for every member by a dragged group).
  void SetUpOnStartMovingVisual();
  void SetUpOnStopMovingVisual();
  // The box has been dragged, alone or in its group, since its set-up: gates hand cups only to such boxes.
  bool HasBeenTouchedByUser() const override { return _hasBeenTouchedByUser; }
  // The tilt that follows the box's motion; runs until token is cancelled, also while the box is pooled.
  engine::Task<> VisualBracingEffect(engine::CancellationToken token);
  BlockWrongOrderState WrongBlockOrderState() const { return _blockWrongOrderState; }
  void ResetWrongBlockOrderState() { _blockWrongOrderState = BlockWrongOrderState::NoGate; }
  void SetFitWrongBlockOrderState() override { _blockWrongOrderState = BlockWrongOrderState::Fit; }
  // Whether the box, moved without turning, could cover cell with any of its cells while all its other cells land
  // where a box can ever stand. Sets the fit state: Fit, or NoFit when it was NoGate.
  bool CanTheBlockBePlacedAtThisGridByAnyOfItSlot(GridCoordinate cell);
  bool CanBePlacedAtGridByAnyOfItsSlots(GridCoordinate cell) override {
    return CanTheBlockBePlacedAtThisGridByAnyOfItSlot(cell);
  }
  // The box's turn about z, to the whole degree (the gates keep their fit masks for the four right angles).
  float RotationZDegrees() const override;
  data::BlockType ShapeType() const override { return OwnerModel().ShapeType(); }
  bool HasMovementBlocked() const override { return OwnerModel().hasMovementBlocked; }
  // The cells under the box's markers on the current board, in marker order; empty without a board. The list is
  // the board's shared one: the next query overwrites it.
  std::span<const GridCoordinate> GridCoordinates() const override;
  // The tilt now (degrees about x and y), for tests and the look.
  engine::Vec2 BracingVelocity() const { return _bracingVelocity; }

  // ---- Filling and clearing (BlockEntityFilling.cpp) ----
  // The colour the box takes now: the outer colour under the layer, else -1 for a multi-colour box, else the
  // inner colour (the box's own when it never had a layer).
  int CurrentMatchedGateId() const override;
  // Two segments or more, segments 0 and 1 of different colours.
  bool IsModdedBox() const;
  bool IsFull() const override;
  int EmptySlot() const;
  // The first segment of colour with room; false for fewer than two segments or when neighbours all share colours.
  bool CheckItemMatchWithAnySegment(int color, int& matchSegment) const;
  int FindSegmentWithRoom(int colorId) const override {
    int segment = -1;
    return CheckItemMatchWithAnySegment(colorId, segment) ? segment : -1;
  }
  int GetSegmentColor(int index) const;
  bool IsSegmentFull(int index) const;
  // Whether a gate may hand this box a cup of colorId now (every box-side condition).
  bool CanTakeCup(int colorId) const;
  // Counts a cup without a flight (a gate's booster fill).
  void FillBlock() override { ++_currentSlotIndex; }
  void FillSegment(int segmentId) override;
  // The gate's hand-overs: the cup jumps into the next slot; a full layer flies off, a full box leaves.
  engine::Task<> JumpItemToBlock(BlockCup& item);
  engine::Task<> JumpItemToSegment(int segmentId, BlockCup& item);
  // A gate's hand-over of its front cup: the cup is counted at once and flies in under token.
  void JumpItemToBlock(ColorItemEntity& cup, engine::CancellationToken token) override;
  void JumpItemToSegment(int segment, ColorItemEntity& cup, engine::CancellationToken token) override;
  // The flight of cup into slot target.
  engine::Task<> ItemDoJump(BlockCup& item, engine::GameObject& target);
  // The cups close one after the other; nothing during a booster removal.
  engine::Task<> CloseTheLids(std::vector<BlockCup*> items);
  // The outer layer flies off; nothing for a box without one.
  engine::Task<> ClearCoveredLayer();
  // A booster's removal: strips the outer layer, or clears the box (onBlockRemove runs just before it goes).
  // A box already leaving is left alone: a second removal does nothing.
  engine::Task<> RemoveBlock(std::function<void()> onBlockRemove, bool force);
  // Outline off, body kinematic, timed bomb stopped.
  void SetUpOnCleared();
  std::span<BlockCup* const> ItemEntities() const { return _itemEntities; }
  std::span<BlockCup* const> ItemLayerEntities() const { return _itemLayerEntities; }
  int CurrentSlotIndex() const { return _currentSlotIndex; }

  // ---- Lids (BlockEntityLid.cpp) ----
  // The lid counts as open: under the outer layer, while leaving, for every box without a limited lid, else as the
  // model says.
  bool IsLidOpened() const override;
  engine::Task<> OpenLid(bool force, engine::CancellationToken token) override;
  engine::Task<> CloseLid(bool force, engine::CancellationToken token);
  // A limited lid flips after any box is cleared.
  engine::Task<> ToggleGate(engine::CancellationToken token);
  // The instant flip of a revive after the closed-box loss.
  void CheckSwitchOpenCloseMechanicStatus();

  // ---- Joined groups (BlockEntityJoined.cpp) ----
  BlocksJoinedGroupEntity* ControlledBlocksJoinedGroup() const;
  // Joins the group (the box's own body goes; the group's carries it), or with null leaves it (own body back).
  void SetUpControlledBlocksJoinedGroup(BlocksJoinedGroupEntity* group);
  void RemoveControlledBlocksJoinedGroup();
  // Places this box's half of every clamp to a touching member; corner clamps only when no edge touches.
  engine::Task<> RunSetUpJoinedGroupVisualizationAsync(std::vector<BlockEntity*> groupedBlockEntities,
                                                       engine::CancellationToken token);
  void RemoveJoinedGroupVisualization();
  std::span<BlockJoinedVisualObject* const> JoinedVisualObjects() const { return _blockJoinedVisualObjects; }

  // ---- Cover mechanics (BlockEntityCovers.cpp) ----
  void CheckDeductCoveredIce();
  void ClearCoveredKeyWithUnlockAnimation(std::function<void()> onCompleted);
  void CheckDeductCoveredLocked();
  void ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> onCompleted);
  void CheckDeductCoveredScrewLocked(int clearedBlockScrewdriverId);
  void CheckDeductCoveredScrewLockedOnHammered(int& randomMatchedScrewdriverId);
  void RemoveCoveredIce();
  void CheckDestroyCoveredIce();
  void CheckDestroyCoveredLocked();
  void CheckDestroyCoveredScrewLocked();
  void ClearCoveredKey();
  void ClearCoveredScrewdriver();
  void CheckStartBlockMechanicsOnCountDownStarted();
  void CheckReviveBlockMechanicsOnLevelRevived();
  // The hub's BlockOut: counts a move-count bomb down.
  void OnBlockOut(BlockEntity& blockEntity);
  bool IsTriggeringBomb() const;
  float CurrentBombDuration() const { return _currentBombDuration; }  // seconds left on the timed bomb
  void SetUpBombDefaultVisual();
  void PlayDisappearBombVisualization();
  void ShowPlayLockObjectAnimationUnlock();
  void HideLockObject();
  void ResetLockObjectAnimationUnlock();
  void ShowPlayScrewLockObjectAnimationUnlock();
  void RemoveIceVisual();
  void RemoveOneIceLayerVisual();
  void RemoveLockVisual();
  // The first unscrewed screw-set visual of that id with its world position; (null, 0) when none.
  std::pair<BlockScrewSetVisual*, engine::Vec3> GetBlockScrewSetVisualPosition(int screwSetId);

  // ---- Under boosters (BlockEntityBoosters.cpp) ----
  BlockGetHammeredData GetHammered();
  BlockGetMagnetizedData GetMagnetized();
  void SetHighlightVisibilityOnBoosterUsage(bool isVisible);
  void DisposeByMagnetized(engine::Vec3 magnetPosition, float moveToMagnetDuration, engine::Ease moveEase,
                           engine::Ease scaleEase);
  void DisposeByThroughGate(engine::Vec3 clearedMovementDirection, float offsetClearedMoveDistance,
                            float clearedMoveDuration, engine::Ease clearedMoveEase);

 protected:
  std::unique_ptr<BlockModel> GetBuiltModel() override { return std::make_unique<BlockModel>(); }
  void OnDestroy() override;

  // Mechanic hooks, implemented with the covers: set-up steps 8, 11 and 13 (counters, visuals, gate key, ice look,
  // screw sets, lock animation rewound), awaited in that order.
  engine::Task<> RunSetUpMechanicsAsync(engine::CancellationToken token);
  // Release: counters back to the pool, mechanic visuals disposed, bomb countdown stopped and marked terminated;
  // leavingBoard also resets the gate-key carrier.
  void ReleaseMechanics(bool leavingBoard);
  // Start of a clear: the gate key flies to its gate, a timed bomb stops.
  void OnStartClear();

  // Spawn routines of the mechanic visuals (Covers).
  engine::Task<> RunSpawnBlockIceCounterObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockLockedCounterObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockBombCounterObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockKeyVisualObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockScrewdriverVisualObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockMoveBasedBombObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnBlockIceLightBreakEffectObjectsAsync();
  engine::Task<> RunSpawnBlockIceBreakEffectObjectsAsync();
  engine::Task<> RunSpawnBlockLockBreakEffectObjectsAsync();
  engine::Task<> RunSpawnBlockBombHammerBreakEffectObjectAsync();
  engine::Task<> RunSpawnBlockBombTimeEndExplodedEffectObjectAsync();

  // ---- Play state ----
  BlockBoard* Board() const;
  // Takes the full box off the board: fly-out of a full box, or the booster's removal; shared steps.
  engine::Task<> FlyOutFull();
  void BeginLeavingBoard();
  void LeaveJoinedGroup();
  void ResetPlayState();
  void ReleaseCups();
  void ResetRigidbody();
  void EnsureOwnRigidbody();
  void SubscribeBlockOut();
  void ApplyLidPose(bool open);
  void ResetGateKeyPivot();
  void SetUpMovementDirectionStatus();
  std::span<DummySlot* const> LidSlots();

  engine::CancellationToken _levelToken;
  std::vector<BlockCup*> _itemEntities;
  std::vector<BlockCup*> _itemLayerEntities;
  int _currentSlotIndex = 0;
  float _currentBombDuration = 0;
  bool _hasTerminatedBomb = false;
  engine::CancellationSource _runBombMechanicCancellationTokenSource;
  engine::Rigidbody2D* _rigidbody = nullptr;
  std::vector<BlockEntitySlot*> _blockEntitySlots;
  std::vector<engine::Collider2D*> _blockEntitySlotColliders;
  engine::Weak<engine::GameObject> _blockIceElementCounterText;
  engine::Weak<engine::GameObject> _blockLockElementCounterText;
  engine::Weak<engine::GameObject> _blockBombElementCounterText;
  engine::Weak<BlockKeyVisualObject> _blockKeyVisualObject;
  engine::Weak<BlockScrewdriverVisualObject> _blockScrewdriverVisualObject;
  engine::Weak<BlockMoveBasedBombObject> _moveBasedBombObject;
  engine::Weak<BlocksJoinedGroupEntity> _controlledBlocksJoinedGroupEntity;
  bool _isMovingOut = false;
  bool _isOnBoard = false;
  bool _isBeingRemoved = false;
  bool _clearBracingRequest = false;
  engine::Quat _baseLocalRotation{1, 0, 0, 0};
  engine::Quat _baseLayerLocalRotation{1, 0, 0, 0};
  bool _isInitEuler = false;
  engine::Vec2 _bracingVelocity{0};
  engine::CancellationSource _bracingSource;
  std::vector<engine::Weak<BlockJoinedVisualObject>> _neighborBlockJoinedVisualObjects;
  std::vector<BlockJoinedVisualObject*> _blockJoinedVisualObjects;
  BlockEntityDragVelocityHolder _signVelocityHolder{{1, 1, 1}};
  BlockEntityDragVelocityHolder _layerSignVelocityHolder{{0, 0, 0}};
  std::vector<BlockEntity*> _diagonalLinkEntities;
  bool _stillHasLayerCovered = false;
  bool _stillHasIceCovered = false;
  bool _stillHasLockedCovered = false;
  bool _stillHasKeyCovered = false;
  bool _stillHasScrewLockedCovered = false;
  bool _stillHasScrewdriverCovered = false;
  int _currentIceCount = 0;
  int _currentLockedCount = 0;
  bool _isLayerFlyingOut = false;
  BlockWrongOrderState _blockWrongOrderState = BlockWrongOrderState::NoGate;
  bool _hasBeenTouchedByUser = false;
  std::vector<DummySlot*> _slots;  // found on first use
  bool _slotsFound = false;
  engine::Subscription _blockOutSubscription;
  engine::Vec3 _recordRotation{0};  // the record's angles, never read back from a quaternion
  engine::CancellationSource _gateKeyFlightSource;
  engine::Vec3 _gateKeyRestPosition{0};
  engine::Quat _gateKeyRestRotation{1, 0, 0, 0};
  engine::Vec3 _gateKeyRestScale{1};
  engine::GameObject* _gateKeyRestParent = nullptr;
  bool _gateKeyRestCaptured = false;
};

}  // namespace board
