#pragma once
// The board's drag input: each frame of a running level it reads the primary pointer and, by the input mode, lets
// the player pick a box (or its joined group) up, drag it and set it down in free cells or back where it came
// from, or picks the hammer's target. The grid manager owns one and answers its DragBoard; the box's physics body
// does the moving.
//
// Setting down is one rule wherever a drag ends (a release, a booster, a held group member that fills and leaves,
// a lost level): what was held stays where it fits, else goes back to the cells and place it was picked from. So
// the grid's occupancy always matches where the resting boxes stand. Main thread only.
#include <functional>
#include <span>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"
#include "flow/GridHandlingType.h"

namespace engine {
class GameObject;
}
namespace board {
class GridAdGroupEntity;
}

namespace flow {

class BoosterBox;

// A box or a joined group as the drag holds it.
class DragPiece {
 public:
  virtual ~DragPiece() = default;
  // The group the box belongs to, or the box itself; null when there is nothing to hold.
  virtual DragPiece* ControlledBlockDragger() = 0;
  // Whether `member` is this piece or one of its boxes.
  virtual bool Contains(const DragPiece& member) const { return &member == this; }
  // Not iced, locked or screw-locked.
  virtual bool CanBeDragged() const = 0;
  // The box can never move (its record says so); such a box is never picked.
  virtual bool HasMovementBlocked() const = 0;
  virtual bool IsRockBlock() const = 0;
  // Flying off the board.
  virtual bool IsMoving() const = 0;
  virtual data::DirectionType MovementDirectionType() const = 0;
  // World x and y of its owner transform.
  virtual engine::Vec2 WorldPosition() const = 0;
  virtual void SetUpOnStartMoving() = 0;
  // Moves the physics body toward (x, y); the physics stops it at other boxes and the frame.
  virtual void MovePosition(engine::Vec3 position) = 0;
  virtual void SetUpOnEndMoving() = 0;
  // Puts the piece at a world position at once.
  virtual void SetPosition(engine::Vec3 position) = 0;
  // The object the refusal pulse scales; null for none.
  virtual engine::GameObject* PulseObject() = 0;
};

// What the drag asks of the board.
class DragBoard {
 public:
  virtual ~DragBoard() = default;
  // The pieces under a world point, in the physics engine's order (at most 16; null entries are skipped).
  virtual std::vector<DragPiece*> PiecesAt(engine::Vec2 world) = 0;
  // The ad-locked cell group under a world point, or null.
  virtual board::GridAdGroupEntity* AdGroupAt(engine::Vec2 world) = 0;
  // The box under a world point whatever its state (the hammer's target), or null.
  virtual BoosterBox* BoxAt(engine::Vec2 world) = 0;
  virtual bool IsPointerOverUI() const = 0;
  // The cells the piece covers where it stands now.
  virtual std::vector<engine::IVec2> CellsUnder(DragPiece& piece) = 0;
  // Every cell under the piece is inside the board and free.
  virtual bool CanFit(DragPiece& piece) = 0;
  // Marks `cells` taken by `piece`.
  virtual void PlaceCells(DragPiece& piece, const std::vector<engine::IVec2>& cells) = 0;
  virtual void ClearCells(DragPiece& piece) = 0;
  // The centre of the cells nearest to the piece's cells.
  virtual engine::Vec3 SnapPosition(DragPiece& piece) = 0;
  // Colour-path barriers of the piece's colours open on a pick and close on every drop.
  virtual void OnPicked(DragPiece& piece) = 0;
  virtual void OnDropped() = 0;
  virtual void OpenUnlockSpaceModal(board::GridAdGroupEntity& group) = 0;
  // The player may press: play time is left or the freezer runs.
  virtual bool CanAct() const = 0;
};

// The primary pointer in one frame, in world units.
struct PointerFrame {
  bool pressed = false;   // went down this frame
  bool held = false;      // is down
  bool released = false;  // went up this frame
  engine::Vec2 world{0};
};

// The axis rules: the direction a piece moves for a pointer movement `delta` (a unit vector, or zero).
engine::Vec2 BlockMoveDirection(data::DirectionType direction, engine::Vec2 delta);

class DragInput {
 public:
  static constexpr float RefusalScale = 0.98f;
  static constexpr float RefusalUpDuration = 0.1f;    // seconds
  static constexpr float RefusalDownDuration = 0.1f;  // seconds

  explicit DragInput(DragBoard& board) : _board(&board) {}

  // One frame of input in the given mode. The grid manager calls it while the level's board runs.
  void Step(GridHandlingType mode, const PointerFrame& pointer);

  // Sets down what is held as a release would, then closes the barriers (also with nothing held).
  void ResetSelectedBlockEntity();
  // The same, only when `piece` is what is held or one of its boxes.
  void ResetSelectedBlockEntityIfCurrentlySelectThisBlock(DragPiece& piece);
  // A box that has just left its joined group rests where it stands.
  void ResetGroupBlockEntity(DragPiece* piece);
  // Forgets the selection and the first touch, for a new level (its boxes are already gone).
  void Forget();

  DragPiece* Selected() const { return _selected; }
  bool HasTouchedABlockDragger() const { return _hasTouchedABlockDragger; }

  // Called with the hammer's target and the point it was tapped at (z 0); set by the boosters.
  std::function<void(BoosterBox&, engine::Vec3)> onHammerTap;
  // Called once per level at the first touch of a box; by default it raises CountDownLevel.
  std::function<void()> onFirstTouch;

 private:
  DragPiece* Pick(engine::Vec2 world);
  void Refuse(DragPiece& piece);
  void SetDown();
  engine::Vec2 BlockMouseWorldPosition(engine::Vec2 pointer) const;

  DragBoard* _board;
  DragPiece* _selected = nullptr;
  bool _hasTouchedABlockDragger = false;
  engine::Vec2 _selectedBlockMouseWorldPosition{0};
  engine::Vec2 _selectedBlockDraggingStartPosition{0};
  engine::Vec2 _draggingOffset{0};
  std::vector<engine::IVec2> _selectedBlockOriginalGridCoordinates;
};

}  // namespace flow
