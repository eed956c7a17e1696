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

  // For every cell, the row run and the column run (of two or more) it is in, if any.
  size_t rowRuns = 0;
  while (rowRuns < out.size() && out[rowRuns].first.y == out[rowRuns].last.y && out[rowRuns].first != out[rowRuns].last)
    ++rowRuns;
  std::vector<int> rowOf(rows.size(), -1), columnOf(rows.size(), -1);
  auto indexOf = [&](IVec2 cell) {
    return size_t(std::lower_bound(rows.begin(), rows.end(), cell, RowOrder) - rows.begin());
  };
  for (size_t r = 0; r < out.size(); ++r) {
    const CellRun& run = out[r];
    if (run.first == run.last) continue;
    IVec2 step = r < rowRuns ? IVec2(1, 0) : IVec2(0, 1);
    for (IVec2 c = run.first;; c += step) {
      (r < rowRuns ? rowOf : columnOf)[indexOf(c)] = int(r);
      if (c == run.last) break;
    }
  }
  auto endAt = [&](IVec2 cell, bool isRow) {
    int crossing = (isRow ? columnOf : rowOf)[indexOf(cell)];
    if (crossing < 0) return CellRunEnd::Open;
    const CellRun& other = out[size_t(crossing)];
    if (cell == other.first) return CellRunEnd::TurnsPositive;
    if (cell == other.last) return CellRunEnd::TurnsNegative;
    return CellRunEnd::Inside;
  };
  for (size_t r = 0; r < out.size(); ++r) {
    CellRun& run = out[r];
    if (run.first == run.last) continue;
    run.firstEnd = endAt(run.first, r < rowRuns);
    run.lastEnd = endAt(run.last, r < rowRuns);
  }
}

namespace {

// Adds the corner points of one end of a run, in (along, across) coordinates of the run: the end cell is centred at
// (along, across), outward is +1 at the last end and -1 at the first, h is the half side after the inset.
void AddEnd(std::vector<Vec2>& points, float along, float across, float outward, CellRunEnd end, float h,
            float chamfer) {
  float tip = along + outward * h;
  float back = tip - outward * chamfer;
  switch (end) {
    case CellRunEnd::Open:
      points.insert(points.end(),
                    {{back, across - h}, {tip, across - h + chamfer}, {tip, across + h - chamfer}, {back, across + h}});
      break;
    case CellRunEnd::Inside:
      points.insert(points.end(), {{along, across - h}, {along, across + h}});
      break;
    case CellRunEnd::TurnsPositive:
      // The outer corner is on the -across side; the diagonal runs to the inner corner behind it.
      points.insert(points.end(), {{back, across - h}, {tip, across - h + chamfer}, {along - outward * h, across + h}});
      break;
    case CellRunEnd::TurnsNegative:
      points.insert(points.end(), {{back, across + h}, {tip, across + h - chamfer}, {along - outward * h, across - h}});
      break;
  }
}

}  // namespace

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
  float h = _cellSize * 0.5f - _inset;
  std::vector<Vec2> points;
  for (const CellRun& run : _runs) {
    Vec2 first = Vec2(run.first) * _cellSize, last = Vec2(run.last) * _cellSize;
    if (run.first == run.last) {
      out.push_back(Shape2D::Box(Vec2(2 * h), first, _chamfer));
      continue;
    }
    bool isRow = run.first.y == run.last.y;
    int along = isRow ? 0 : 1;
    int across = 1 - along;
    points.clear();
    AddEnd(points, first[along], first[across], -1, run.firstEnd, h, _chamfer);
    AddEnd(points, last[along], last[across], 1, run.lastEnd, h, _chamfer);
    if (!isRow)
      for (Vec2& p : points) p = Vec2(p.y, p.x);
    out.push_back(Shape2D::Polygon(points));
  }
}

}  // namespace engine
