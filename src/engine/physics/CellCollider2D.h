#pragma once
// A wall made of grid cells (the resting obstacles of a board). One fixture per cell snags a body that slides along
// the wall at the seams between cells; so the cells are merged into one box per maximal horizontal run and one per
// maximal vertical run, each shrunk, and a body slides past as along one piece.
//
// Only the corners that stick out of the whole wall are cut. A cut corner where two runs cross (a stub under a
// wall) would lie in the wall's face as a small slanted face of its own, and a chamfered box sliding over it
// catches on it.
//
// Cell (x, y) is centred at (x, y) * cellSize in the object's local space. The shapes are rebuilt when the set of
// cells changes.
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A straight run of cells from first to last, both included (same row or same column).
struct CellRun {
  IVec2 first{0};
  IVec2 last{0};
  // The corners of the run that stick out of the set (Shape2D::Corner bits): no cell beside that corner, along
  // either axis.
  uint8_t outerCorners = Shape2D::AllCorners;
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
  // How far each outer corner of a run is cut back (0.3 by default).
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
