#pragma once
// The generator's own small model of a board, read from a level design: cells, boxes on cells, gates with their
// cup queues and the mechanics that decide when a box may move or take cups. It replays a solution move by move
// and says where it breaks, plays the greedy strategy (always drag some box straight to a gate that fills it) and
// estimates how long the driver takes to play a solution.
//
// Coordinates are inner cells: x to the right and y upwards from 0, without the frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
  // Set for a move read from a solution file: the inner cell the finger presses, which the box must cover; `at`
  // then holds the shifts from where the box stands, starting with (0, 0).
  std::optional<Cell> pressed;
};

// What a replay found out.
struct ReplayFacts {
  int moves = 0;
  int makeRoomMoves = 0;  // moves after which the moved box took no cup
  float seconds = 0;      // the driver's estimated time to play the moves
};

// Replays the moves from the start of the board with reward-ad tiles closed (or open) and returns the facts, or
// an error naming the first move that breaks: a box that may not move, a blocked path, a box that would take cups
// on its way or while it rests, a gate that does not fill the box at the end of an exit, a lost level, or a board
// not cleared by the last move.
platform::Result<ReplayFacts> Replay(const PlayBoard& board, const std::vector<PlayMove>& moves, bool adTilesOpen);

// Whether always dragging some box straight to a gate that fills it, with no other move, clears the board.
bool GreedyWins(const PlayBoard& board);

// The driver's solution file text for these moves ({"moves": [{"box": 0, "path": [[x, y], ...]}]}): grid cells of
// the box's first cell, frame included, one per turn of the path.
std::string SolutionJson(const PlayBoard& board, const std::vector<PlayMove>& moves);
// Reads a solution file back into moves (relative to where each box stands when its move comes).
platform::Result<std::vector<PlayMove>> ParseSolutionMoves(const PlayBoard& board, std::string_view json);

}  // namespace levelgen
