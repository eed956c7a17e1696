#pragma once
// The model's own tables behind a Game: the board with the cells that never change, and the reach of a box.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/BoardModel.h"

namespace levels {

struct PreparedBoard {
  Board board;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> solid;                 // frame, blockades, ad tiles
  std::vector<uint8_t> blockade;              // blockades and ad tiles, the cells no box may ever stand on
  std::vector<int8_t> pathColor;              // the colour of a colour path cell; -1 elsewhere
  std::vector<std::vector<Cell>> gateFronts;  // per gate: the cells a box must cover to take its cups
  std::vector<std::vector<int>> neighbours;   // per box: the members of its group it touches, edge or corner
  int keyCount = 0;

  bool InBounds(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  size_t Index(Cell c) const { return size_t(c.y) * size_t(width) + size_t(c.x); }
};

std::shared_ptr<const PreparedBoard> Prepare(const Board& board);

// One place a box (with its group) can slide to.
struct Reach {
  Cell shift;          // from where it rests
  int cost = 0;        // 1000 per straight run plus one per cell
  bool feeds = false;  // a gate would hand it a cup there
  Move move;
};
// With `throughMovable`, the boxes that could themselves be moved are no obstacle: the reach the box would have if
// they made room.
std::vector<Reach> FindReach(const Game& game, int box, bool throughMovable = false);
// The cells the unit of `box` covers on the way along the move, its start and end included.
std::vector<Cell> SweptCells(const Game& game, const Move& move);

}  // namespace levels
