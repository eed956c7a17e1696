// The box as something the player drags: its answers to the drag input, the lift and outline while held, the
// tilt that follows its motion, and the fit test of the wrong-order rule.
#include <algorithm>

#include "board/box/BlockBoard.h"
#include "board/box/BlockEntity.h"
#include "board/box/BlockLook.h"
#include "board/box/BlocksJoinedGroupEntity.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenTransform.h"

namespace board {

namespace {

// With the gain of 5, a move of 3 units in one frame reaches this limit from rest when the sign
// factor is 1 (3 * 5 = 15).
constexpr float TiltLimit = 15;  // degrees, either axis
constexpr float TiltGain = 5;    // degrees per unit moved
constexpr float TiltDecay = 5;   // per second
constexpr engine::Vec3 LiftedPosition{0, 0, -1.3f};
constexpr engine::Vec3 RestingPosition{0, 0, -0.3f};
constexpr float LiftDuration = 0.25f;

}  // namespace

bool BlockEntity::IsControlledInGroup() const { return _controlledBlocksJoinedGroupEntity.IsAlive(); }

data::DirectionType BlockEntity::MovementDirectionType() const { return OwnerModel().MovementDirectionType(); }

// A joined box hands the drag to its group, so the members move as one body. Once _isMovingOut is
// set the box answers for itself, even if the group handle is still alive.
IBlockDragger* BlockEntity::ControlledBlockDragger() {
  if (auto* group = _controlledBlocksJoinedGroupEntity.Get(); group && !_isMovingOut) return group;
  return this;
}

bool BlockEntity::CanBeDragged() const {
  // A box that can never move is refused like a held one, so a tap on it answers as a tap on ice does.
  return !OwnerModel().hasMovementBlocked && !_stillHasIceCovered && !_stillHasLockedCovered &&
         !_stillHasScrewLockedCovered && !_isMovingOut && !_isBeingRemoved;
}

bool BlockEntity::IsRockBlock() const { return OwnerModel().HasIce() || OwnerModel().hasMovementBlocked; }

// The visual part comes first because it applies to every held box. A joined box has no body of
// its own, since joining sets _rigidbody to null, so for it the method ends there and the group's
// body does the moving.
void BlockEntity::SetUpOnStartMoving() {
  SetUpOnStartMovingVisual();
  if (!_rigidbody) return;
  _rigidbody->SetType(engine::BodyType2D::Dynamic);
  _rigidbody->SetInterpolate(true);
}

void BlockEntity::MovePosition(engine::Vec3 movedPosition) {
  if (_rigidbody) _rigidbody->MovePosition({movedPosition.x, movedPosition.y});
}

void BlockEntity::SetUpOnEndMoving() {
  SetUpOnStopMovingVisual();
  ResetRigidbody();
}

void BlockEntity::SetUpOnStartMovingVisual() {
  // CanTakeCup refuses cups while this flag is false, so lifting the box is what opens it to them.
  _hasBeenTouchedByUser = true;
  if (parts.look) parts.look->SetOutline(true);
  if (parts.visualHolder)
    engine::TweenMove(parts.visualHolder->transform(), LiftedPosition, LiftDuration, engine::Space::Local)
        .SetEase(engine::Ease::InOutBack)
        .SetToken(_levelToken);
}

void BlockEntity::SetUpOnStopMovingVisual() {
  if (parts.look) parts.look->SetOutline(false);
  if (parts.visualHolder)
    engine::TweenMove(parts.visualHolder->transform(), RestingPosition, LiftDuration, engine::Space::Local)
        .SetEase(engine::Ease::OutSine)
        .SetToken(_levelToken);
  // Only a request: VisualBracingEffect reads it in its next frame and drops the tilt to zero at
  // once, where it would otherwise fade out.
  _clearBracingRequest = true;
}

// Each frame adds the box's movement to a tilt in degrees, applies it and lets part of it fade.
// The loop has no exit of its own, so it runs until the token is cancelled.
engine::Task<> BlockEntity::VisualBracingEffect(engine::CancellationToken token) {
  engine::Transform* layer = LayerVisual();
  engine::Transform& holder = BaseVisualHolder();
  // The rest pose is read once. Reading it again on a later run could take a half-finished tilt as
  // the new rest pose.
  if (!_isInitEuler) {
    _baseLocalRotation = holder.LocalRotation();
    if (layer) _baseLayerLocalRotation = layer->LocalRotation();
    _isInitEuler = true;
  }
  holder.SetLocalRotation(_baseLocalRotation);
  if (layer) layer->SetLocalRotation(_baseLocalRotation);
  _bracingVelocity = {0, 0};
  engine::Vec3 previous = transform().Position();
  for (;;) {
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    float dt = engine::Time().deltaTime;
    engine::Vec3 position = transform().Position();
    // A positive x sign on the outer layer sends the tilt to the layer. ClearCoveredLayer sets
    // that sign to zero, and from then on the holder tilts.
    bool layerTilts = _layerSignVelocityHolder.signVelocity.x > 0;
    engine::Vec3 sign = layerTilts ? _layerSignVelocityHolder.signVelocity : _signVelocityHolder.signVelocity;
    engine::Vec3 moved = position - previous;
    _bracingVelocity.x = std::clamp(_bracingVelocity.x + sign.x * moved.x * TiltGain, -TiltLimit, TiltLimit);
    _bracingVelocity.y = std::clamp(_bracingVelocity.y + sign.y * moved.y * TiltGain, -TiltLimit, TiltLimit);
    // Checked after this frame's movement was added, so that movement is dropped along with the
    // older tilt.
    if (_clearBracingRequest) {
      _bracingVelocity = {0, 0};
      _clearBracingRequest = false;
    }
    // The tilt is about the board's axes, whatever the box's own turn: the base rotation is taken in world space.
    engine::Quat tilt = engine::EulerDegrees(_bracingVelocity.y, -_bracingVelocity.x, 0);
    engine::Quat parentRotation = transform().Rotation();
    // Just one of the two transforms carries the tilt and the other is put back to its rest pose.
    // Otherwise both would lean, or one would stay leaning after a switch.
    if (layerTilts && layer) {
      holder.SetLocalRotation(_baseLocalRotation);
      layer->SetRotation(tilt * parentRotation * _baseLocalRotation);
    } else {
      holder.SetRotation(tilt * parentRotation * _baseLocalRotation);
      if (layer) layer->SetLocalRotation(_baseLayerLocalRotation);
    }
    previous = position;
    // At 0.02 s a frame a tenth is lost (5 * 0.02), so 10 degrees become 9. The clamp makes a
    // frame of 0.2 s or more end at zero, not swing over to the other side.
    _bracingVelocity -= _bracingVelocity * std::clamp(TiltDecay * dt, 0.0f, 1.0f);
  }
}

// Tries each slot of the box in turn as the one standing on the cell. With two slots one unit
// apart in x, the first try tests the cell and its right neighbour, the second its left neighbour
// and the cell. A box without slots, or without a board, does not fit.
bool BlockEntity::CanTheBlockBePlacedAtThisGridByAnyOfItSlot(GridCoordinate cell) {
  BlockBoard* board = Board();
  if (board) {
    engine::Vec3 target = board->GetGridSlotPosition(cell);
    for (BlockEntitySlot* anchor : _blockEntitySlots) {
      bool fits = true;
      for (BlockEntitySlot* other : _blockEntitySlots) {
        // Offsets come from the slots' present world positions, so the box's current turn counts
        // but the place where it stands does not.
        engine::Vec3 position = target + (other->Position() - anchor->Position());
        if (!board->IsSlotPlacableInLikeEver(board->GetGridCoordinateFromPosition(position))) {
          fits = false;
          break;
        }
      }
      if (fits) {
        _blockWrongOrderState = BlockWrongOrderState::Fit;
        return true;
      }
    }
  }
  // NoFit replaces NoGate alone. A Fit found for one cell is therefore kept when a later cell
  // fails.
  if (_blockWrongOrderState == BlockWrongOrderState::NoGate) _blockWrongOrderState = BlockWrongOrderState::NoFit;
  return false;
}

}  // namespace board
