// The box's set-up for a level, its shape on the grid, its colours and its release.
#include "board/box/BlockEntity.h"

#include <algorithm>
#include <climits>

#include "board/box/BlockBoard.h"
#include "board/box/BlockLook.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "data/definitions/Constant.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenSystem.h"
#include "flow/GameEventDispatcher.h"

namespace board {

namespace {

// Parts that a template lacks are null and are skipped here, so the set-up can switch any part
// without checking first.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

BlockBoard* BlockEntity::Board() const { return CurrentBlockBoard(); }

// Without a separate visual the box's root transform is returned, so a lift or tilt applied to the
// result then moves the whole box and not only its picture.
engine::Transform& BlockEntity::BaseVisualHolder() const {
  return parts.visualHolder ? parts.visualHolder->transform() : transform();
}

engine::Transform* BlockEntity::LayerVisual() const {
  return parts.layerHolder ? &parts.layerHolder->transform() : nullptr;
}

engine::Vec3 BlockEntity::LockVisualPosition() const {
  return parts.lockVisual ? parts.lockVisual->transform().Position() : transform().Position();
}

engine::Task<> BlockEntity::InitializeAsync(uint32_t entityUId, int32_t entityId, BlockModelData data,
                                            engine::Vec3 startPosition, engine::CancellationToken token) {
  _levelToken = token;
  // The angles and the segment colours are copied out now because data is moved into the base
  // set-up below and must not be read after that.
  _recordRotation = data.rotation;
  std::vector<int> segmentColors = data.segmentsColor;
  co_await Entity::InitializeAsync(entityUId, entityId, std::move(data), startPosition, token);
  const BlockModel& model = OwnerModel();

  if (!parts.lockedCounterHolder) parts.lockedCounterHolder = parts.iceCounterHolder;
  _blockEntitySlots.clear();
  gameObject().GetAllInChildren(_blockEntitySlots, true);
  // This list has to be filled before ResetPlayState runs: that call enables these colliders and,
  // when it adds a body, gives them the board's physics material.
  _blockEntitySlotColliders.clear();
  gameObject().GetAllInChildren(_blockEntitySlotColliders, true);

  // Visual start state.
  if (parts.look) {
    parts.look->SetOutline(false);
    parts.look->SetStar(model.HasStar());
    parts.look->SetWarn(false, false);
    parts.look->SetFlyOut(false);
  }
  SetActive(parts.layerHolder, model.HasLayer());
  SetActive(parts.starMarker, model.HasStar());
  SetActive(parts.keyLayer, model.IsKey());
  SetActive(parts.lockLayer, model.IsLock());
  SetActive(parts.screwdriverLayer, model.IsScrewdriver());
  SetActive(parts.shadow, true);
  SetActive(parts.bombLayer, model.HasBomb());

  // Play state.
  _currentBombDuration = model.HasBomb() ? model.BombDuration() : 0;
  _stillHasLayerCovered = model.HasLayer();
  _stillHasIceCovered = model.HasIce();
  _stillHasKeyCovered = model.IsKey();
  _stillHasLockedCovered = model.IsLock();
  _stillHasScrewdriverCovered = model.IsScrewdriver();
  _stillHasScrewLockedCovered = model.IsScrewLock();
  _currentIceCount = 0;
  _currentLockedCount = 0;

  // Placement, from the record's own angles.
  transform().SetPosition(startPosition);
  transform().SetRotation(engine::EulerDegrees(_recordRotation));
  transform().SetLocalScale(1.0f);
  // The local angles add to the box's own turn. With a z turn of 90 and nothing turned in between,
  // the negated angle gives 90 - 90 = 0, an upright lock, while the same angle gives 90 + 90 =
  // 180.
  if (parts.lockVisual)
    parts.lockVisual->transform().SetLocalEulerAngles(parts.isLockVisualRotateSameAsParent ? _recordRotation
                                                                                           : -_recordRotation);
  if (parts.bombLayer) {
    // Only the z turn is kept for the bomb layer. Its sign flips when the y angle counts as
    // inverted, so a z of 90 then becomes -90.
    float z = data::Constant::IsBlockInvertedDirectionY(_recordRotation.y) ? -_recordRotation.z : _recordRotation.z;
    parts.bombLayer->transform().SetRotation(engine::EulerDegrees(0, 0, z));
  }

  // Done before the mechanics are awaited, so that they find the gate key's carrier at rest and
  // not where an earlier flight left it.
  ResetGateKeyPivot();
  co_await RunSetUpMechanicsAsync(token);

  bool blocked = model.hasMovementBlocked;
  SetActive(parts.movementBlockedLayer, blocked);
  if (parts.look) parts.look->gameObject().SetActive(!blocked);
  if (parts.layerLook && blocked) parts.layerLook->gameObject().SetActive(false);

  // Colours and segments.
  for (size_t i = 0; i < parts.segments.size(); ++i) {
    // Resetting first drops the colour of the previous use. With two segments and one recorded
    // colour, the second segment stays reset; colours beyond the last segment are ignored.
    parts.segments[i].Reset();
    if (i < segmentColors.size()) parts.segments[i].Init(segmentColors[i]);
  }
  // Must follow the segment loop, since IsModdedBox compares the segments' colours to choose
  // between one colour and one per segment.
  UpdateDefaultMaterial();
  if (parts.layerHolder) parts.layerHolder->transform().SetLocalScale(parts.layerScale);
  if (parts.look) parts.look->transform().SetLocalScale(parts.mainVisualScale);
  _hasBeenTouchedByUser = false;
  _blockWrongOrderState = BlockWrongOrderState::NoGate;

  SetUpMovementDirectionStatus();

  // Cups of a previous use, and the slots they went to.
  _currentSlotIndex = 0;
  ReleaseCups();

  if (parts.layerHolder) parts.layerHolder->transform().SetLocalPosition({0, 0, -0.3f});
  if (parts.look) parts.look->transform().SetLocalPosition({0, 0, 0});
  if (parts.visualHolder) parts.visualHolder->transform().SetLocalPosition({0, 0, -0.3f});

  ResetPlayState();
  _layerSignVelocityHolder.signVelocity = {0, 0, 0};
  _isBeingRemoved = false;
  _isLayerFlyingOut = false;
  _diagonalLinkEntities.clear();
  _blockJoinedVisualObjects.clear();
  _neighborBlockJoinedVisualObjects.clear();

  // A lid set without animation completes at once.
  if (model.IsLidOpened())
    Run(OpenLid(true, token));
  else
    Run(CloseLid(true, token));

  // The tilt effect keeps running while the box is pooled. Without this cancel, a reused box would
  // have two of them driving the same visual. The new one ends with the level or with the box,
  // whichever comes first.
  _bracingSource.Cancel();
  _bracingSource = engine::CancellationSource::Linked({token, DestroyToken()});
  Run(VisualBracingEffect(_bracingSource.Token()));

  SubscribeBlockOut();
  // Set last, so IsLeaving stays true for a new or released box during the awaits above, and also
  // after a set-up that was cancelled or failed.
  _isOnBoard = true;
}

// Shared by set-up, Dispose and Destroy. A grouped box gets no body of its own because the group's
// body carries it; both release paths leave the group first, so the box goes back with its own
// body.
void BlockEntity::ResetPlayState() {
  SetInteractable(true);
  _isMovingOut = false;
  _signVelocityHolder.signVelocity = {1, 1, 1};
  if (!_controlledBlocksJoinedGroupEntity) EnsureOwnRigidbody();
  ResetRigidbody();
}

void BlockEntity::ResetGateKeyPivot() {
  _gateKeyFlightSource.Cancel();
  // A cancelled source stays cancelled, so the next flight needs a fresh one.
  _gateKeyFlightSource = engine::CancellationSource();
  engine::GameObject* pivot = parts.gateKeyPivot;
  if (!pivot) return;
  // The rest pose is recorded once, at the first set-up, before any flight. Recording it again
  // later could store a pose from the middle of a flight.
  if (!_gateKeyRestCaptured) {
    _gateKeyRestParent = pivot->Parent();
    _gateKeyRestPosition = pivot->transform().LocalPosition();
    _gateKeyRestRotation = pivot->transform().LocalRotation();
    _gateKeyRestScale = pivot->transform().LocalScale();
    _gateKeyRestCaptured = true;
  }
  // Running tweens are killed before the pose is written, or they would overwrite it on their next
  // step. The parent comes before the pose because the stored values are local to the rest parent.
  if (auto* tweens = engine::Runtime::Current().FindSystem<engine::TweenSystem>()) tweens->KillTarget(*pivot);
  if (pivot->Parent() != _gateKeyRestParent) pivot->SetParent(_gateKeyRestParent, false);
  pivot->transform().SetLocal(_gateKeyRestPosition, _gateKeyRestRotation, _gateKeyRestScale);
  pivot->SetActive(OwnerModel().IsHoldingGateKey());
}

// The markers show the direction as designed, while the model gets the direction in board axes. A
// box designed Horizontal whose z turn counts as inverted still shows its horizontal markers but
// moves as Vertical. Free is never swapped.
void BlockEntity::SetUpMovementDirectionStatus() {
  data::DirectionType designed = OwnerModel().VisualDirectionType();
  for (auto* marker : parts.horizontalMovementIndicators)
    SetActive(marker, designed == data::DirectionType::Horizontal);
  for (auto* marker : parts.verticalMovementIndicators) SetActive(marker, designed == data::DirectionType::Vertical);
  data::DirectionType movement = designed;
  if (designed != data::DirectionType::Free && data::Constant::IsBlockInvertedDirectionZ(_recordRotation.z))
    movement =
        designed == data::DirectionType::Horizontal ? data::DirectionType::Vertical : data::DirectionType::Horizontal;
  OwnerModel().SetMovementDirectionType(movement);
}

// Stores the size of the bounding rectangle, so gaps in the shape count too. Cells (2,3), (3,3)
// and (3,4) give low (2,3) and high (3,4), hence a width of 2 and a height of 2. Without a board
// or cells the model keeps its earlier widths.
void BlockEntity::ValidateShape() {
  BlockBoard* board = Board();
  if (!board) return;
  auto cells = board->GetBlockGridCoordinates(*this);
  if (cells.empty()) return;
  engine::IVec2 low{INT_MAX, INT_MAX}, high{INT_MIN, INT_MIN};
  for (GridCoordinate c : cells) {
    low = glm::min(low, c);
    high = glm::max(high, c);
  }
  OwnerModel().SetUpHorizontalWidth(high.x - low.x + 1);
  OwnerModel().SetUpVerticalWidth(high.y - low.y + 1);
}

void BlockEntity::SetInteractable(bool interactable) {
  for (engine::Collider2D* collider : _blockEntitySlotColliders) collider->SetEnabled(interactable);
}

// With a layer, MatchedGateId is the outer colour and LayerMatchedGateId the inner one. For ids 3
// and 5 the layer is drawn in 3 and the box in 5; without a layer the box itself is drawn in 3. A
// multi-colour box takes its segments' colours instead.
void BlockEntity::UpdateDefaultMaterial() {
  const BlockModel& model = OwnerModel();
  if (model.HasLayer() && parts.layerLook) parts.layerLook->SetColor(model.MatchedGateId());
  if (IsModdedBox()) {
    RefreshSegment();
    return;
  }
  if (parts.look) parts.look->SetColor(model.HasLayer() ? model.LayerMatchedGateId() : model.MatchedGateId());
}

void BlockEntity::RefreshSegment() {
  if (!parts.look) return;
  for (size_t i = 0; i < parts.segments.size(); ++i) parts.look->SetSegmentColor(int(i), parts.segments[i].color);
}

void BlockEntity::AddDiagonalLinkEntity(BlockEntity& box) {
  if (std::find(_diagonalLinkEntities.begin(), _diagonalLinkEntities.end(), &box) == _diagonalLinkEntities.end())
    _diagonalLinkEntities.push_back(&box);
}

// Appends the boxes as given, without the duplicate check of the single add.
// RemoveDiagonalLinkEntity erases every copy of a box.
void BlockEntity::AddDiagonalLinkEntities(std::span<BlockEntity* const> boxes) {
  _diagonalLinkEntities.insert(_diagonalLinkEntities.end(), boxes.begin(), boxes.end());
}

void BlockEntity::RemoveDiagonalLinkEntity(BlockEntity& box) { std::erase(_diagonalLinkEntities, &box); }

// Both lists are empty once swapped out, so a repeated call does nothing. The fill count is left
// alone; set-up zeroes it separately.
void BlockEntity::ReleaseCups() {
  // Copies first: a cup's own disposal may call back into its box.
  auto cups = std::exchange(_itemEntities, {});
  auto layerCups = std::exchange(_itemLayerEntities, {});
  for (BlockCup* cup : cups) cup->DisposeCup();
  for (BlockCup* cup : layerCups) cup->DisposeCup();
}

// The old subscription is dropped first, so a reused box hears each BlockOut once. The callback
// holds a bare this, which is why Dispose, Destroy and OnDestroy all drop it.
void BlockEntity::SubscribeBlockOut() {
  _blockOutSubscription = {};
  if (auto* hub = flow::EventDispatcher())
    _blockOutSubscription = hub->BlockOut.Subscribe([this](BlockEntity& box) { OnBlockOut(box); });
}

void BlockEntity::Dispose() {
  _isOnBoard = false;
  if (_controlledBlocksJoinedGroupEntity) LeaveJoinedGroup();
  Entity::Dispose();
  ReleaseMechanics(true);
  ReleaseCups();
  _blockOutSubscription = {};
  // Raised after the cups and mechanic visuals are released but before the diagonal links are
  // cleared, so listeners can still read those links.
  if (auto* hub = flow::EventDispatcher()) hub->BlockedRemoved.Raise(*this);
  if (parts.layerHolder) parts.layerHolder->transform().SetLocalPosition({0, 0, -0.3f});
  if (parts.look) parts.look->transform().SetLocalPosition({0, 0, 0});
  // This clears _isMovingOut, yet IsLeaving remains true because _isOnBoard is already false.
  ResetPlayState();
  for (BlockSegment& segment : parts.segments) segment.Reset();
  _hasBeenTouchedByUser = false;
  ResetGateKeyPivot();
  _diagonalLinkEntities.clear();
}

// Unlike Dispose, this leaves the gate key's carrier and the diagonal links as they are; the next
// set-up resets both.
void BlockEntity::Destroy() {
  _isOnBoard = false;
  // The group lets go first: leaving it unparents the box, which must then still go back under its pool.
  if (_controlledBlocksJoinedGroupEntity) LeaveJoinedGroup();
  Entity::Destroy();
  ReleaseMechanics(false);
  ReleaseCups();
  _blockOutSubscription = {};
  if (parts.layerHolder) parts.layerHolder->transform().SetLocalPosition({0, 0, -0.3f});
  if (parts.look) parts.look->transform().SetLocalPosition({0, 0, 0});
  ResetPlayState();
  for (BlockSegment& segment : parts.segments) segment.Reset();
  _hasBeenTouchedByUser = false;
}

void BlockEntity::OnDestroy() {
  _blockOutSubscription = {};
  _bracingSource.Cancel();
  _gateKeyFlightSource.Cancel();
  _runBombMechanicCancellationTokenSource.Cancel();
}

// An existing body is reused as it is. The settings and the collider material below are applied
// only when a body is added, for instance after the box has left a group.
void BlockEntity::EnsureOwnRigidbody() {
  _rigidbody = gameObject().Get<engine::Rigidbody2D>();
  if (_rigidbody) return;
  // Boxes meet the walls and never each other, whoever made the physics world.
  if (auto* physics = engine::Runtime::Current().FindSystem<engine::PhysicsWorld>())
    ConfigureBoardPhysicsLayers(*physics);
  _rigidbody = &gameObject().Add<engine::Rigidbody2D>();
  _rigidbody->SetType(engine::BodyType2D::Kinematic);
  // The body neither turns on contact nor falls, so a dragged box keeps its angle and stays where
  // it is put.
  _rigidbody->SetFixedRotation(true);
  _rigidbody->SetBullet(true);
  _rigidbody->SetGravityScale(0);
  _rigidbody->SetInterpolate(false);
  engine::PhysicsMaterial2D material = Board() ? Board()->BlockPhysicsMaterial() : engine::PhysicsMaterial2D{0, 0, 1};
  for (engine::Collider2D* collider : _blockEntitySlotColliders) collider->SetMaterial(material);
}

// Ends the dynamic state of a drag. A box without its own body has nothing to reset.
void BlockEntity::ResetRigidbody() {
  if (!_rigidbody) return;
  _rigidbody->SetType(engine::BodyType2D::Kinematic);
  _rigidbody->SetInterpolate(false);
}

}  // namespace board
