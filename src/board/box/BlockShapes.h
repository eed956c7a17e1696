#pragma once
// The one table of box shapes that art, rules and levels share. A shape is a set of cells in its own grid (x to
// the right, y up, before the box's rotation). Its pivot is the centre of the cells' bounding box, so a cell's
// local position is (2 * x - (width - 1), 2 * y - (height - 1)) world units: a cell is 2 units wide. The cells
// are listed in fill order, and a shape of two cells or more splits them into exactly two colour segments: the
// first SegmentSplit cells, then the rest.
#include <span>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"

namespace board {

struct BlockShape {
  data::BlockType type{};
  const char* name = "";                 // the template key's stem, as data::Constant names it
  std::span<const engine::IVec2> cells;  // in fill order
  int width = 1;                         // columns of the bounding box
  int height = 1;                        // rows of the bounding box
  int segmentSplit = 0;                  // cells of segment 0; the rest form segment 1 (0 for a one-cell shape)

  int CellCount() const { return int(cells.size()); }
  // The cell's centre relative to the pivot, in world units, before the box's rotation.
  engine::Vec2 LocalCellPosition(int index) const;
};

// The shape of type; a value outside BlockType is a programming mistake and throws std::out_of_range.
const BlockShape& GetBlockShape(data::BlockType type);
// Every shape, in BlockType order.
std::span<const BlockShape> AllBlockShapes();

}  // namespace board
