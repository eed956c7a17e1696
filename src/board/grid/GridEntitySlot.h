#pragma once
// One board cell: the component of the "GridSlot" template. A cell of a colour-path tile carries a barrier that
// stops every dragged box except boxes of the tile's colour; the barrier rises on a free cell and sinks while a box
// of its colour is dragged or while a box stands on the cell. The barrier's solidity is a flag the grid's drag walls
// read (one merged wall set, never one collider per cell).
#include "board/records/LevelRecords.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class MeshRenderer;
}

namespace board {

class BlockEntity;
class GridEntity;
class IBlockDragger;

class GridEntitySlot final : public engine::Component {
 public:
  // Set by the template.
  engine::Weak<engine::GameObject> colorSlotHolderObject;  // the colour-path decoration
  engine::Weak<engine::GameObject> barrierObject;          // slides between the two local positions
  engine::Weak<engine::MeshRenderer> barrierRenderer;      // takes the tile's colour
  engine::Weak<engine::MeshRenderer> floorRenderer;        // the cell's floor tile
  engine::Color floorColors[2] = {engine::Color::White(), engine::Color::White()};  // the chequer, by x + y parity
  engine::Vec3 barrierShowPosition{0, 0, 0};
  engine::Vec3 barrierHidePosition{0, 0, 0};

  // Sets the cell up for one level: coordinate, colour-path colour (-1: a plain cell) and the grid it belongs to.
  // Everything a previous use left is reset: a plain cell has no solid barrier, whatever it had before.
  void SetUp(GridCoordinate gridCoordinate, int colorTypeValue, GridEntity* owner);
  // The barrier opens when the picked dragger (or, for a group, any member) has the tile's colour.
  void UpdateTriggeredStatusOnBlockPicked(IBlockDragger& pickedBlockDragger);
  // Every colour-path barrier is solid again.
  void UpdateTriggeredStatusOnBlockDropped();
  void SetVisibility(bool isVisible) { gameObject().SetActive(isVisible); }

  int TilePathColorTypeValue() const { return _tilePathColorTypeValue; }
  GridCoordinate GridCoordinateValue() const { return _gridCoordinate; }
  // The barrier stops dragged boxes now.
  bool IsBarrierSolid() const { return _barrierSolid; }

  // True when the box (or, for a multi-colour box, its first or second segment) has the colour.
  static bool BoxMatchesColor(const BlockEntity& box, int colorTypeValue);

 protected:
  // Eases the barrier towards up (solid and free) or down, 12 times the frame time a frame.
  void Update() override;

 private:
  void SetBarrierSolid(bool solid);

  GridCoordinate _gridCoordinate{0, 0};
  int _tilePathColorTypeValue = -1;
  bool _barrierSolid = false;
  engine::Weak<GridEntity> _owner;
};

}  // namespace board
