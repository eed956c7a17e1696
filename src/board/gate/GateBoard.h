#pragma once
// What a gate needs from the rest of the board and the level flow: the box that may take its cups, and the level
// around it. The entities manager is the level side over its live boxes and the director's flags, the gate
// samples' still board another; every box is a receiver. The box and manager headers include this one, so the
// gate folder includes no box or manager header.
#include <span>
#include <string_view>
#include <vector>

#include "board/records/LevelRecords.h"
#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"

namespace board {

class ColorItemEntity;

// A box as a gate sees it. Every query is about the box's state now.
class GateReceiver {
 public:
  virtual ~GateReceiver() = default;
  virtual bool HasMovementBlocked() const = 0;
  // The player has dragged the box, or its joined group, at least once.
  virtual bool HasBeenTouchedByUser() const = 0;
  virtual bool StillHasIceCovered() const = 0;
  virtual bool StillHasLockedCovered() const = 0;
  virtual bool IsLidOpened() const = 0;
  virtual bool IsFull() const = 0;
  // The colour id the box accepts now; -1 for a multi-colour box, which accepts by segment.
  virtual int CurrentMatchedGateId() const = 0;
  // The first segment of that colour that still has a free slot, or -1.
  virtual int FindSegmentWithRoom(int colorId) const = 0;
  // The grid cells under the box's cells, in the box's slot order; valid until the next query of the board.
  virtual std::span<const GridCoordinate> GridCoordinates() const = 0;
  // Takes the cup into the box's next free slot at once (IsFull counts it in the same frame) and animates it in.
  // The box owns the cup from then on.
  virtual void JumpItemToBlock(ColorItemEntity& cup, engine::CancellationToken token) = 0;
  virtual void JumpItemToSegment(int segment, ColorItemEntity& cup, engine::CancellationToken token) = 0;
  // For the boosters' fill: opens the lid, and counts one cup into the box or a segment without moving it.
  virtual engine::Task<> OpenLid(bool force, engine::CancellationToken token) = 0;
  virtual void FillBlock() = 0;
  virtual void FillSegment(int segment) = 0;

  // For the wrong-order rule: the record's rotation about z in degrees (never read back from a quaternion).
  virtual float RotationZDegrees() const = 0;
  virtual data::BlockType ShapeType() const = 0;
  // Marks the box as fitting some gate.
  virtual void SetFitWrongBlockOrderState() = 0;
  // Whether the box could stand with any of its cells on the cell; marks it Fit on success, NoFit when it had
  // no state yet.
  virtual bool CanBePlacedAtGridByAnyOfItsSlots(GridCoordinate cell) = 0;
};

// The level around the gates.
class GateBoard {
 public:
  virtual ~GateBoard() = default;
  // The director is loading a level: the queues wait.
  virtual bool IsLevelLoading() const = 0;
  // Whole seconds of play left (the ceiling); below 1 the queues freeze.
  virtual int PlayDurationLeft() const = 0;
  // The board's input mode is Normal (not loading, no hammer or bomb at work).
  virtual bool IsInputNormal() const = 0;
  // The live boxes in the entities manager's order: the first that qualifies takes a cup.
  virtual std::span<GateReceiver* const> LiveReceivers() const = 0;
  // Recounts open and closed boxes and gates per colour and runs the loss rules that depend on them.
  virtual void CheckIfAnyGridGateColorUpdate() = 0;
  // A cup of that colour from the pool at the position, set up; null when the token was cancelled.
  virtual engine::Task<ColorItemEntity*> CreateColorItem(int colorId, engine::Vec3 position,
                                                         engine::CancellationToken token) = 0;
  // The grid cell nearest to a world position.
  virtual GridCoordinate NearestGridCoordinate(engine::Vec3 position) const = 0;
  // Marks the cells as taken by a gate, so that no box is placed there.
  virtual void UpdateGridGateOccupiedCoordinates(std::span<const GridCoordinate> cells) = 0;
  virtual void PlaySoundEffect(std::string_view key) = 0;
};

// The current runtime's level side; null until the entities manager sets it. The board must outlive its use.
GateBoard* CurrentGateBoard();
void SetCurrentGateBoard(GateBoard* board);

}  // namespace board
