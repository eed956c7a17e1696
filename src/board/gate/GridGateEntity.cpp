/*
 * Sets a pooled gate up for one use, answers questions about its colour and the boxes that fit it,
 * and takes the use down again. InitializeAsync resets the state, picks the track, lays out the
 * cups and then starts the queue loop, all under one use token. ValidateGrid stores the grid cells
 * that the fit and touch tests step forward from. ReleaseQueue cancels the token and gives the
 * cups back; Dispose and Destroy both end there.
 */
#include "board/gate/GridGateEntity.h"

#include <cmath>

#include "board/gate/ColorItemEntity.h"
#include "board/render/ColorLookup.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

Task<> GridGateEntity::InitializeAsync(uint32_t entityUId, int32_t entityId, GridGateModelData data, Vec3 startPosition,
                                       CancellationToken token) {
  // Ends the loop and waits of an earlier use before this one starts. The new token is cancelled
  // by the caller's token, by the object's destruction or by ReleaseQueue.
  _useSource.Cancel();
  _useSource = CancellationSource::Linked({token, DestroyToken()});
  CancellationToken use = _useSource.Token();
  co_await Entity::InitializeAsync(entityUId, entityId, data, startPosition, use);
  GridGateModel& model = OwnerModel();

  // Whole-number placement; a half goes to the even neighbour.
  Vec3 position{std::nearbyint(data.position.x), std::nearbyint(data.position.y), std::nearbyint(data.position.z)};
  transform().SetPosition(position);
  transform().SetRotation(EulerDegrees(0, 0, data.rotation.z));
  transform().SetLocalScale({1, 1, 1});
  if (_gridGateRendererVisual) _gridGateRendererVisual->transform().SetLocalScale({1, 1, 1});

  _gridGateSlots.clear();
  gameObject().GetAllInChildren(_gridGateSlots);
  // What fitted in front of this gate on another board says nothing about this one.
  _fitShapes = {};
  if (_gridGateRendererVisual) _gridGateRendererVisual->UpdateStar(model.HasStar);
  if (_openCloseMechanicVisualObject) _openCloseMechanicVisualObject->SetActive(model.HasOpenCloseMechanic);

  _isGateCurrentlyClosed = model.IsClosedAtFirst;
  StillHasIceCovered = model.HasIce;
  CurrentIceCount = 0;
  if (_isGateCurrentlyClosed)
    PlayMechanicCloseAnimationVisual();
  else
    PlayMechanicOpenAnimationVisual();
  if (model.HasIce) {
    CurrentIceCount = model.IceCount;
    co_await RunSpawmGridGateIceCounterObjectAsync(use);
  }

  // No cups exist yet, so the gate takes the default colour, or the ice look when it is covered.
  // SetupColorItem puts the front colour in later.
  SetUpVisual(-1);
  if (_gridGateRendererVisual && _gridGateRendererVisual->cupColor) _gridGateRendererVisual->cupColor->Refresh();
  if (_gateLockObject) _gateLockObject->SetupGateLock(model.IsLocked, model.LockId);

  for (GridGateTrackSpline& track : trackSplines) {
    bool chosen = track.trackType == data.trackOrientationType;
    if (track.trackGO) track.trackGO->SetActive(chosen);
    if (!chosen) continue;
    _splineComputer = track.splineComputer;
    // Has to come before SetupColorItem, which measures the track's length: speed and spacing are
    // fractions of that length.
    if (track.fitToQueue) track.fitToQueue(data.matchedGateIds.size());
  }

  co_await NextFrame(FramePhase::Update, use);
  co_await SetupColorItem(data.matchedGateIds, use);
  // Spawned, not awaited, so initialization finishes while the loop runs on. It starts after the
  // cups are in place because the loop ends for good when it meets an empty queue.
  Spawn(ProcessColorItemMovement(use), use);
}

// Reads the queue itself, not the model's CurrentGateID, which lags until the loop's next active
// frame after a hand-over.
int GridGateEntity::GateId() const { return _gridGateItems.empty() ? -1 : _gridGateItems.front()->ColorId(); }

Transform* GridGateEntity::GateVisual() const {
  return _gridGateRendererVisual ? &_gridGateRendererVisual->transform() : nullptr;
}

void GridGateEntity::SetUpVisual(int colorId) {
  GridGateRendererVisual* visual = _gridGateRendererVisual.Get();
  if (visual) {
    if (StillHasIceCovered) {
      visual->SetIceVisual();
    } else {
      // Straight to the front cup's colour: through the empty one, every frame of the queue would recolour the gate.
      visual->SetDefaultVisual(colorId >= 0 ? BlockItemColorVector(colorId) : GateDefaultColor);
    }
  }
  if (_arrowDirectionObject) _arrowDirectionObject->SetActive(!StillHasIceCovered);
  if (_iceGO) _iceGO->SetActive(StillHasIceCovered);
}

// Touches and CanThisBlockEverFit work from the cells stored here, so they depend on this having
// run for the gate's present position. Without a board the slots keep the cells they have.
void GridGateEntity::ValidateGrid() {
  GateBoard* board = CurrentGateBoard();
  std::vector<GridCoordinate> cells;
  for (GridGateEntitySlot* slot : _gridGateSlots) {
    GridCoordinate cell = board ? board->NearestGridCoordinate(slot->transform().Position()) : slot->GridCoordinate;
    slot->SetUp(cell);
    cells.push_back(cell);
  }
  if (board) board->UpdateGridGateOccupiedCoordinates(cells);
}

// Top subtracts from y and Right from x, so y grows towards Top and x towards Right. A Left gate's
// slot at (0, 4) faces (1, 4).
GridCoordinate GridGateEntity::FrontCell(GridCoordinate cell, data::GridGateLocationOrientationType side) {
  using enum data::GridGateLocationOrientationType;
  switch (side) {
    case Top:
      return {cell.x, cell.y - 1};
    case Down:
      return {cell.x, cell.y + 1};
    case Left:
      return {cell.x + 1, cell.y};
    case Right:
      return {cell.x - 1, cell.y};
  }
  return cell;
}

int GridGateEntity::FitMask(int angle) const {
  if (angle % 90 != 0 || angle < 0 || angle >= 360) return 0;
  return _fitShapes[size_t(angle / 90)];
}

// Successes are cached by angle and shape; failures are tested again on the next call. A box at
// -90 degrees becomes 270, index 3, and shape value 2 is bit 4 in that mask.
bool GridGateEntity::CanThisBlockEverFit(GateReceiver& box) {
  float angle = std::fmod(box.RotationZDegrees(), 360.0f);
  if (angle < 0) angle += 360;
  // A tiny negative angle plus 360 can round to exactly 360 in a float; this brings it back to 0.
  if (angle >= 360) angle -= 360;
  int* mask = nullptr;
  // Other angles leave the mask null: the box is still tested, but the result is not cached.
  if (angle == 0 || angle == 90 || angle == 180 || angle == 270) mask = &_fitShapes[size_t(angle / 90)];
  int bit = 1 << int(box.ShapeType());
  if (mask && (*mask & bit)) {
    // The cached path skips the placement test that would mark the box, so it is marked here.
    box.SetFitWrongBlockOrderState();
    return true;
  }
  for (GridGateEntitySlot* slot : _gridGateSlots) {
    if (!box.CanBePlacedAtGridByAnyOfItsSlots(FrontCell(slot->GridCoordinate, OwnerModel().LocationOrientationType)))
      continue;
    if (mask) *mask |= bit;
    return true;
  }
  return false;
}

int GridGateEntity::CountColorOnGate(int colorId) const {
  int count = 0;
  for (ColorItemEntity* cup : _gridGateItems) count += cup->ColorId() == colorId ? 1 : 0;
  return count;
}

// Cancels first, so the use's loop and waits stop before the cups go. A second run finds an empty
// queue and no ice counter, and so returns nothing twice.
void GridGateEntity::ReleaseQueue() {
  _useSource.Cancel();
  _loopRunning = false;
  _isSlowlyRearrange = false;
  if (_openCloseMechanicTween.IsActive()) _openCloseMechanicTween.Kill();
  _openCloseMechanicTween = {};
  RemoveIceElementCounterObject();
  if (_waitingCounter) _waitingCounter->gameObject().SetActive(false);
  _shownWaiting = -1;
  std::vector<ColorItemEntity*> cups;
  // The queue is emptied before the cups are disposed, so nothing that asks the gate meanwhile
  // meets a cup on its way out.
  cups.swap(_gridGateItems);
  for (ColorItemEntity* cup : cups) cup->Dispose();
}

void GridGateEntity::Dispose() {
  Entity::Dispose();
  ReleaseQueue();
}

void GridGateEntity::Destroy() {
  Entity::Destroy();
  Dispose();
}

void GridGateLockObject::SetupGateLock(bool enable, int lockId) {
  if (enable && setcolor) setcolor->SetOffsetColorBox(BlockItemColorVector(lockId));
  if (lockGO) {
    lockGO->SetActive(enable);
    // An unlock animation shrinks the padlock to zero. Its tweens are stopped before the scale is
    // restored, or they would go on shrinking it.
    if (auto* tweens = Runtime::Current().FindSystem<TweenSystem>()) tweens->KillTarget(*lockGO);
    lockGO->transform().SetLocalScale({1, 1, 1});
    lockGO->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  }
}

// The punch runs from 0 to 0.3 s and the shrink from 0.45 to 0.7 s, so the 0.8 s wait outlasts
// both. The model's IsLocked is not changed here, and it is what holds back the hand-over.
Task<> GridGateLockObject::PlayUnlockAnim(CancellationToken token) {
  if (lockGO) {
    Transform& lock = lockGO->transform();
    TweenPunch(lock, TransformChannel::Scale, {0.35f, 0.35f, 0.35f}, 0.3f, 6).SetTarget(*lockGO).SetToken(token);
    TweenScale(lock, Vec3(0), 0.25f).SetDelay(0.45f).SetEase(Ease::InBack).SetTarget(*lockGO).SetToken(token);
  }
  co_await Delay(0.8f, TimeKind::Scaled, token);
}

Vec3 GridGateLockObject::Pivot() const {
  return lockPivot ? lockPivot->transform().Position() : transform().Position();
}

}  // namespace board
