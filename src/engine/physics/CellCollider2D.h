#pragma once
// A wall made of grid cells (the resting obstacles of a board). One fixture per cell snags a body that slides along
// the wall at the seams between cells; so the cells are merged into one piece per maximal horizontal run and one
// per maximal vertical run, each shrunk, with its outer corners cut, and a body slides past as along one piece.
//
// Where runs cross, no corner of one piece may lie in the face of the wall: there it would be a small face of its
// own, and a box sliding over it catches on it. So a run that ends inside a crossing run stops at the middle of the
// shared cell, and two runs that meet in a corner are cut along the corner cell's diagonal.
//
// Cell (x, y) is centred at (x, y) * cellSize in the object's local space. The shapes are rebuilt when the set of
// cells changes.
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// How a run ends at one of its two end cells.
enum class CellRunEnd : uint8_t {
  Open,           // nothing crosses the end cell: both corners are outer corners
  Inside,         // the cell is in the middle of a crossing run: stop at its centre
  TurnsPositive,  // the cell is the end of a crossing run going to +y (for a row) or +x (for a column)
  TurnsNegative,  // the same, going to -y or -x
};

// A straight run of cells from first to last, both included (same row or same column, first the lower).
struct CellRun {
  IVec2 first{0};
  IVec2 last{0};
  CellRunEnd firstEnd = CellRunEnd::Open;
  CellRunEnd lastEnd = CellRunEnd::Open;
  bool operator==(const CellRun&) const = default;
};

// The runs covering cells: every maximal horizontal run of two or more cells (rows bottom to top, left to right),
// then every maximal vertical run of two or more (columns left to right, bottom to top), then each cell that is in
// neither, alone. Duplicate cells count once. out is cleared first.
void MergeCellRuns(std::span<const IVec2> cells, std::vector<CellRun>& out);

class CellCollider2D : public Collider2D {
 public:
  // Replaces the cells; nothing is rebuilt when the set is the same (in any order).
  void SetCells(std::span<const IVec2> cells);
  std::span<const IVec2> Cells() const { return _cells; }
  std::span<const CellRun> Runs() const { return _runs; }

  // Side of a cell, in local units (2 by default).
  float CellSize() const { return _cellSize; }
  void SetCellSize(float size);
  // How far each face of a run is pulled in (0.03 by default).
  float Inset() const { return _inset; }
  void SetInset(float inset);
  // How far each outer corner is cut back (0.3 by default).
  float Chamfer() const { return _chamfer; }
  void SetChamfer(float chamfer);

 protected:
  void CollectShapes(std::vector<Shape2D>& out) const override;

 private:
  std::vector<IVec2> _cells;  // sorted by row, then column, without duplicates
  std::vector<CellRun> _runs;
  float _cellSize = 2.0f;
  float _inset = 0.03f;
  float _chamfer = 0.3f;
};

}  // namespace engine
