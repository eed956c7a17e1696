#include "engine/physics/CellCollider2D.h"

#include <algorithm>

namespace engine {

namespace {

bool RowOrder(IVec2 a, IVec2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }
bool ColumnOrder(IVec2 a, IVec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// Appends the runs of two or more cells along axis (0: x, 1: y) of cells sorted so that a run's cells follow each
// other; marks the cells it covers.
void AppendRuns(std::span<const IVec2> sorted, int axis, std::vector<bool>& covered, std::span<const size_t> index,
                std::vector<CellRun>& out) {
  int across = 1 - axis;
  size_t start = 0;
  for (size_t i = 1; i <= sorted.size(); ++i) {
    bool continues =
        i < sorted.size() && sorted[i][across] == sorted[i - 1][across] && sorted[i][axis] == sorted[i - 1][axis] + 1;
    if (continues) continue;
    if (i - start >= 2) {
      out.push_back({sorted[start], sorted[i - 1]});
      for (size_t k = start; k < i; ++k) covered[index[k]] = true;
    }
    start = i;
  }
}

}  // namespace

void MergeCellRuns(std::span<const IVec2> cells, std::vector<CellRun>& out) {
  out.clear();
  std::vector<IVec2> rows(cells.begin(), cells.end());
  std::sort(rows.begin(), rows.end(), RowOrder);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::vector<size_t> rowIndex(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) rowIndex[i] = i;

  // The column pass walks the same cells in column order, remembering each one's place in row order.
  std::vector<size_t> columnIndex = rowIndex;
  std::sort(columnIndex.begin(), columnIndex.end(), [&](size_t a, size_t b) { return ColumnOrder(rows[a], rows[b]); });
  std::vector<IVec2> columns(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) columns[i] = rows[columnIndex[i]];

  std::vector<bool> covered(rows.size(), false);
  AppendRuns(rows, 0, covered, rowIndex, out);
  AppendRuns(columns, 1, covered, columnIndex, out);
  for (size_t i = 0; i < rows.size(); ++i)
    if (!covered[i]) out.push_back({rows[i], rows[i]});

  auto has = [&](IVec2 cell) { return std::binary_search(rows.begin(), rows.end(), cell, RowOrder); };
  struct CornerSide {
    Shape2D::Corner corner;
    IVec2 side;
  };
  const CornerSide corners[] = {{Shape2D::BottomLeft, {-1, -1}},
                                {Shape2D::BottomRight, {1, -1}},
                                {Shape2D::TopRight, {1, 1}},
                                {Shape2D::TopLeft, {-1, 1}}};
  for (CellRun& run : out) {
    run.outerCorners = 0;
    for (const CornerSide& k : corners) {
      IVec2 cell(k.side.x < 0 ? run.first.x : run.last.x, k.side.y < 0 ? run.first.y : run.last.y);
      if (!has(cell + IVec2(k.side.x, 0)) && !has(cell + IVec2(0, k.side.y))) run.outerCorners |= k.corner;
    }
  }
}

void CellCollider2D::SetCells(std::span<const IVec2> cells) {
  std::vector<IVec2> sorted(cells.begin(), cells.end());
  std::sort(sorted.begin(), sorted.end(), RowOrder);
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  if (sorted == _cells) return;
  _cells = std::move(sorted);
  MergeCellRuns(_cells, _runs);
  MarkShapesChanged();
}

void CellCollider2D::SetCellSize(float size) {
  if (size == _cellSize) return;
  _cellSize = size;
  MarkShapesChanged();
}

void CellCollider2D::SetInset(float inset) {
  if (inset == _inset) return;
  _inset = inset;
  MarkShapesChanged();
}

void CellCollider2D::SetChamfer(float chamfer) {
  if (chamfer == _chamfer) return;
  _chamfer = chamfer;
  MarkShapesChanged();
}

void CellCollider2D::CollectShapes(std::vector<Shape2D>& out) const {
  for (const CellRun& run : _runs) {
    Vec2 first(run.first), last(run.last);
    Vec2 size = (last - first + Vec2(1)) * _cellSize - Vec2(2 * _inset);
    out.push_back(Shape2D::Box(size, (first + last) * 0.5f * _cellSize, _chamfer, 0, run.outerCorners));
  }
}

}  // namespace engine
