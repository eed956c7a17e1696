#pragma once
// The generator's working board: cells, boxes on cells and gates with their cup queues, as a layout being built
// holds them, read back from a design and written out as a solution. The rules of play live in the board model.
//
// Coordinates are inner cells: x to the right and y upwards from 0, without the frame.
#include <cstdint>
#include <string>
#include <vector>

#include "data/definitions/Definitions.h"
#include "data/level/LevelDesign.h"
#include "platform/Result.h"

namespace levelgen {

struct Cell {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Cell&) const = default;
  constexpr auto operator<=>(const Cell&) const = default;
  constexpr Cell operator+(Cell o) const { return {x + o.x, y + o.y}; }
  constexpr Cell operator-(Cell o) const { return {x - o.x, y - o.y}; }
};

// The cells of a shape turned by `quarterTurns` (counter-clockwise), moved so that the lowest x and y are 0, in
// the shape's fill order.
std::vector<Cell> ShapeCells(data::BlockType shape, int quarterTurns);

struct PlayBox {
  data::BlockType shape = data::BlockType::One;
  int quarterTurns = 0;
  std::vector<Cell> offsets;  // ShapeCells
  Cell at;                    // where offset (0, 0) stands
  int colour = 0;             // the outer colour: the layer's, or the first segment's
  int innerColour = -1;       // under a layer; -1 without
  int secondColour = -1;      // the second segment's of a two-colour box; -1 for one colour
  int firstSegmentCells = 0;  // cells of the first segment of a two-colour box
  data::DirectionType axis = data::DirectionType::Free;
  bool fixed = false;
  int ice = 0;
  bool lock = false, key = false;
  bool screwdriver = false;
  int screwdriverId = 0;    // the screwdriver this box carries
  std::vector<int> screws;  // screwdrivers that must clear before this box may move
  bool holdsGateKey = false;
  int gateKeyId = 0;
  bool lid = false, lidOpenAtStart = false;
  float bombSeconds = 0;  // 0 without a timed bomb
  int moveBomb = 0;       // 0 without a move-count bomb
  int joinedGroup = -1;   // not planned by this model: boards with groups are replayed without them

  int CellCount() const { return int(offsets.size()); }
  int Cups() const { return fixed ? 0 : CellCount() * (innerColour >= 0 ? 2 : 1); }
};

enum class Side : int32_t { Top = 0, Down = 1, Left = 2, Right = 3 };

struct PlayGate {
  Side side = Side::Down;
  int along = 0;  // column for top and bottom gates, row for side gates
  Cell front;     // the inner cell the gate hands cups to
  data::GridGateTrackDirectionType track = data::GridGateTrackDirectionType::Straight;
  std::vector<int> cups;  // front first
  bool closing = false, closedAtFirst = false;
  bool locked = false;
  int lockId = 0;
  int ice = 0;
};

struct PlayBoard {
  int width = 0, height = 0;
  int layout = 0;
  int playTime = 0;
  data::LevelDifficultyType difficulty = data::LevelDifficultyType::Normal;
  std::vector<uint8_t> blockade;  // width * height, index y * width + x: blockade or reward-ad tile
  std::vector<uint8_t> adTile;    // cells behind a rewarded ad
  std::vector<int> pathColour;    // colour-path tile's colour, -1 for none
  std::vector<PlayBox> boxes;
  std::vector<PlayGate> gates;

  bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
  int Index(Cell c) const { return c.y * width + c.x; }
  // Cells that are neither a blockade nor a reward-ad tile.
  int FreeCells() const;
};

// The board of a design. Box cells come from each box's position, shape and turn.
platform::Result<PlayBoard> BoardFromDesign(const data::LevelDesignData& design);
// Where gate `side`/`along` stands in world units on a board of that size.
void GateWorldPosition(Side side, int along, int width, int height, float& x, float& y);

struct PlayMove {
  int box = 0;
  std::vector<Cell> at;  // the box's positions (its offset (0, 0)), one cell apart, from where it is picked up
};

// The driver's solution file text for these moves ({"moves": [{"box": 0, "path": [[x, y], ...]}]}): grid cells of
// the box's first cell, frame included, one per turn of the path.
std::string SolutionJson(const PlayBoard& board, const std::vector<PlayMove>& moves);

}  // namespace levelgen
