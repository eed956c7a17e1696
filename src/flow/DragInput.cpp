/*
 * Turns pointer frames into moves of board pieces, or into hammer taps when that mode is on. A
 * press picks a piece and frees its cells, later frames move it from its starting point, and a
 * release snaps it into place or sends it back. The selection, the start position, the grab offset
 * and the original cells belong together and count only while a piece is held. Step drives this,
 * and the reset methods let other code end a drag early.
 */
#include "flow/DragInput.h"

#include <cmath>

#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "flow/BoardControl.h"
#include "flow/GameEventDispatcher.h"
#include "flow/LevelScreens.h"

namespace flow {

using data::DirectionType;
using engine::Vec2;
using engine::Vec3;

// A zero delta on a locked axis still gives a positive direction, which does no harm in Step
// because the distance is then 0 too.
Vec2 BlockMoveDirection(DirectionType direction, Vec2 delta) {
  switch (direction) {
    case DirectionType::Vertical:
      return Vec2(0, delta.y >= 0 ? 1.0f : -1.0f);
    case DirectionType::Horizontal:
      return Vec2(delta.x >= 0 ? 1.0f : -1.0f, 0);
    case DirectionType::Free:
      break;
  }
  float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  return length > 1e-5f ? delta / length : Vec2(0);
}

// Other modes neither move nor drop a held piece, so a caller that switches modes during a drag
// must call ResetSelectedBlockEntity itself.
void DragInput::Step(GridHandlingType mode, const PointerFrame& pointer) {
  if (mode == GridHandlingType::Hammer) {
    if (!pointer.pressed || !_board->CanAct() || _board->IsPointerOverUI()) return;
    BoosterBox* box = _board->BoxAt(pointer.world);
    // The hammer keeps waiting for a box it can hit.
    if (!box || box->IsMovementBlocked() || box->IsLeaving()) return;
    if (onHammerTap) onHammerTap(*box, Vec3(pointer.world, 0));
    return;
  }
  if (mode != GridHandlingType::Normal) return;
  if (pointer.pressed && _board->CanAct()) {
    if (_selected) SetDown();  // a press with a piece still held (a lost release) sets it down first
    Vec2 p = pointer.world;
    _selected = Pick(p);
    if (_selected) {
      _selectedBlockMouseWorldPosition = p;
      _selectedBlockDraggingStartPosition = _selected->WorldPosition();
      // Keeping the gap between the piece and the pointer stops the piece from jumping its origin
      // to the pointer when the drag starts.
      _draggingOffset = _selectedBlockDraggingStartPosition - p;
      _selected->SetUpOnStartMoving();
      // The cells are recorded before ClearCells frees them, since SetDown needs this list to send
      // the piece back.
      _selectedBlockOriginalGridCoordinates = _board->CellsUnder(*_selected);
      _board->OnPicked(*_selected);
      _board->ClearCells(*_selected);
    } else if (!_board->IsPointerOverUI()) {
      if (board::GridAdGroupEntity* group = _board->AdGroupAt(p)) _board->OpenUnlockSpaceModal(*group);
    }
    return;
  }
  if (!_selected || _selected->IsMoving()) return;
  if (pointer.held && !pointer.released) {
    // Take a vertical piece at (2.5, 2), pressed at (3, 2), with the pointer now at (5, 6). The
    // target is (2.5, 6), so the delta is (0, 4) and the distance 4; without the frozen x, the
    // sideways 2 would stretch it to about 4.5.
    Vec2 target = BlockMouseWorldPosition(pointer.world) + _draggingOffset;
    Vec2 delta = target - _selectedBlockDraggingStartPosition;
    Vec2 direction = BlockMoveDirection(_selected->MovementDirectionType(), delta);
    float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    _selected->MovePosition(Vec3(_selectedBlockDraggingStartPosition + direction * distance, 0));
    return;
  }
  // A pointer no longer held counts as a release, so a drag whose release event was lost still
  // ends.
  if (pointer.released || !pointer.held) {
    PlaySoundEffect("sfx_place_block");
    ResetSelectedBlockEntity();
  }
}

DragPiece* DragInput::Pick(Vec2 world) {
  if (_board->IsPointerOverUI()) return nullptr;
  for (DragPiece* hit : _board->PiecesAt(world)) {
    if (!hit || hit->IsMoving()) continue;
    DragPiece* controlled = hit->ControlledBlockDragger();
    if (!controlled) continue;
    // This runs before the drag check, so even a refused piece counts as the first touch. It
    // happens once until Forget resets the flag.
    if (!_hasTouchedABlockDragger) {
      _hasTouchedABlockDragger = true;
      // From the first move on, leaving the level any way but by a win loses the weekend streak. Only the first
      // stage's: a later stage would put aside the 0 saved by the first and lose the streak at stake.
      if (data::LocalDataManager::Exists() && data::ConfigDataManager::Instance().CurrentStageIndex() == 0) {
        auto& streak = data::LocalDataManager::Instance().BalloonStreak();
        if (streak.IsUnlocked()) streak.PreSaveStreak();
      }
      if (onFirstTouch) {
        onFirstTouch();
      } else if (GameEventDispatcher* hub = EventDispatcher()) {
        hub->GameActionProceeded.Raise(data::GameActionType::CountDownLevel);
      }
    }
    // A box that can never move is refused like a locked one: it must not leave its cells.
    if (controlled->CanBeDragged() && !controlled->HasMovementBlocked()) return controlled;
    // The search goes on after a refusal, so a draggable piece further down the list can still be
    // picked.
    Refuse(*controlled);
  }
  return nullptr;
}

void DragInput::Refuse(DragPiece& piece) {
  if (engine::GameObject* object = piece.PulseObject()) {
    engine::Transform& transform = object->transform();
    engine::Weak<engine::GameObject> weak(*object);
    engine::TweenScale(transform, RefusalScale, RefusalUpDuration).SetTarget(*object).OnComplete([weak] {
      // The piece can be destroyed while it grows, so the shrinking tween starts only if the weak
      // handle still resolves.
      if (engine::GameObject* live = weak.Get())
        engine::TweenScale(live->transform(), 1.0f, RefusalDownDuration).SetTarget(*live);
    });
  }
  PlaySoundEffect(piece.IsRockBlock() ? "sfx_grid_click_rock_block" : "sfx_place_block");
}

// Needs a held piece. The selection is cleared first, so a reset arriving from the calls below
// finds nothing to set down again. OnDropped is left to the callers.
void DragInput::SetDown() {
  DragPiece& piece = *_selected;
  _selected = nullptr;
  piece.SetUpOnEndMoving();
  if (_board->CanFit(piece)) {
    // The snap comes before CellsUnder, so the cells taken are those of the final position.
    piece.SetPosition(_board->SnapPosition(piece));
    _board->PlaceCells(piece, _board->CellsUnder(piece));
  } else {
    // Back first, so that the piece stands on the cells it takes again.
    piece.SetPosition(Vec3(_selectedBlockDraggingStartPosition, 0));
    _board->PlaceCells(piece, _selectedBlockOriginalGridCoordinates);
  }
  _selectedBlockOriginalGridCoordinates.clear();
}

// OnDropped is called even when nothing was held.
void DragInput::ResetSelectedBlockEntity() {
  if (_selected) SetDown();
  _board->OnDropped();
}

// Also acts when `piece` is a member of the held group, and then sets down the whole group.
void DragInput::ResetSelectedBlockEntityIfCurrentlySelectThisBlock(DragPiece& piece) {
  if (!_selected || (_selected != &piece && !_selected->Contains(piece))) return;
  SetDown();
  _board->OnDropped();
}

// Makes no fit check and leaves the selection alone; the cells are read where the piece stands,
// before the snap.
void DragInput::ResetGroupBlockEntity(DragPiece* piece) {
  if (!piece) return;
  piece->SetUpOnEndMoving();
  _board->PlaceCells(*piece, _board->CellsUnder(*piece));
  piece->SetPosition(_board->SnapPosition(*piece));
  _board->OnDropped();
}

// Drops the selection without telling the piece or the board, so cells freed at pick-up stay free.
void DragInput::Forget() {
  _selected = nullptr;
  _hasTouchedABlockDragger = false;
  _selectedBlockOriginalGridCoordinates.clear();
}

// Reads `_selected`, so it may be called only while a piece is held.
Vec2 DragInput::BlockMouseWorldPosition(Vec2 pointer) const {
  switch (_selected->MovementDirectionType()) {
    case DirectionType::Vertical:
      return Vec2(_selectedBlockMouseWorldPosition.x, pointer.y);
    case DirectionType::Horizontal:
      return Vec2(pointer.x, _selectedBlockMouseWorldPosition.y);
    case DirectionType::Free:
      break;
  }
  return pointer;
}

}  // namespace flow
