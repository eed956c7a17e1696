#pragma once
// The board's rules as plain data, for the level tools: a compact copy of a layout (cells, boxes, gates and their
// mechanics) and a play state on it that a move advances with every consequence the real board has (cups jumping
// into the box at rest against a gate, full boxes and outer layers flying off, the counters of ice, keys, screws
// and bombs, gates opening, closing, thawing and unlocking).
//
// Cells are grid cells with the frame included, as the stored solutions give them: columns to the right and rows
// upwards, (1, 1) the first playable cell, (0, y) and (width + 1, y) the frame. Only what plays out the same way
// every time is modelled; where the real board's outcome would depend on how fast things animate (two gates
// feeding one box, two boxes waiting on one gate, a box passing a gate that would feed it on the way), the move is
// refused as not deterministic, so a solution the model accepts never depends on timing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Solution.h"  // drive::Solution
#include "data/level/LevelData.h"
#include "data/level/LevelDesign.h"
#include "platform/Result.h"

namespace levels {

struct Cell {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Cell&) const = default;
  constexpr Cell operator+(Cell other) const { return {x + other.x, y + other.y}; }
  constexpr Cell operator-(Cell other) const { return {x - other.x, y - other.y}; }
};

// The directions a box may slide in, in board axes (after the box's rotation).
enum class Axis : uint8_t { Free, Horizontal, Vertical };

// The board side a gate stands on; its cups jump into a box covering the cell just inside the board.
enum class Side : uint8_t { Top, Down, Left, Right };

struct ModelBox {
  data::BlockType shape = data::BlockType::One;
  // The cells the box covers at the start, in fill order (the first `segmentSplit` form segment 0).
  std::vector<Cell> cells;
  int color = 0;  // the colour of the box itself (under any outer layer)
  // A multi-colour box: the colours of its two segments (segment 0 is the first segmentSplit cells); -1 when the
  // box has one colour.
  int segmentColors[2] = {-1, -1};
  int segmentSplit = 0;
  Axis axis = Axis::Free;
  bool fixed = false;   // never moves, takes no cups and need not be cleared
  int layerColor = -1;  // the outer layer's colour, filled (one cup per cell) and flown off first; -1 for none
  int ice = 0;          // clears of other boxes before the box may move or take cups
  bool key = false;     // clearing it opens the locked boxes
  bool lock = false;    // held until every key box has been cleared
  int gateKey = -1;     // clearing it unlocks the gates of this lock id; -1 for none
  bool limitedLid = false;
  bool lidOpenAtStart = false;  // a limited lid toggles at each clear; it takes cups only while open
  float bombSeconds = 0;        // a timed bomb: play seconds until it goes off unless the box is cleared; 0 none
  int moveBomb = 0;             // a move bomb: clears of other boxes it allows; 0 for none
  int screwdriver = -1;         // clearing it opens the screw sets of this id on other boxes; -1 for none
  std::vector<int> screws;      // the screwdriver ids of the sets holding this box; it moves once all are open
  int group = -1;               // joined group id: the boxes of a group slide together; -1 for none
};

struct ModelGate {
  Side side = Side::Top;
  std::vector<Cell> cells;  // the gate's own cells on the frame
  std::vector<int> cups;    // cup colours, front first
  bool closing = false;     // opens and closes at every clear
  bool closedAtStart = false;
  int lockId = -1;  // locked until a box holding this key id is cleared; -1 for none
  int ice = 0;      // clears before it hands cups over; 0 for none
};

// A layout as the model plays it. The generator may fill one in directly; Check says whether it is whole.
struct Board {
  int width = 0;                           // columns, frame included (playable columns + 2)
  int height = 0;                          // rows, frame included
  std::vector<Cell> blocked;               // blockades, solid
  std::vector<std::vector<Cell>> adTiles;  // groups of cells opened by a rewarded ad; solid in the model
  struct ColorPath {
    Cell cell;
    int color = 0;  // only boxes of this colour may cross it
  };
  std::vector<ColorPath> colorPaths;
  std::vector<ModelBox> boxes;  // in the level's box order (the stored solution's box index)
  std::vector<ModelGate> gates;
  float playSeconds = 0;  // the level's time limit; 0 for none
};

// The board of a decoded level (data::DecodeLevel) or of a design; an error names what the model cannot place.
platform::Result<Board> BoardFromLevel(const data::LevelData& level);
platform::Result<Board> BoardFromDesign(const data::LevelDesignData& design);
// The board with its reward-ad tiles opened: their cells are free like any other.
Board WithAdTilesOpen(Board board);
// Whether the board is whole: boxes on playable cells without overlap, gates on the frame, colours in range.
platform::Status Check(const Board& board);

// One drag: the box and the cells its pressed cell moves through, starting on a cell the box covers; neighbours
// share a row or a column and differ.
struct Move {
  int box = 0;
  std::vector<Cell> path;
  bool operator==(const Move&) const = default;
};

std::vector<Move> FromSolution(const drive::Solution& solution);
// The moves as a stored solution's text (one move a line), as drive::ParseSolution reads it.
std::string SolutionText(const std::vector<Move>& moves);

// Why a move was refused, or how the board ended.
enum class Outcome : uint8_t {
  Played,        // legal, the board plays on
  Won,           // legal, and every box that must leave has left
  Lost,          // legal, but the real game ends the level as lost (a bomb went off, no box can take a gate's cup)
  Illegal,       // the box cannot be moved along this path (held, gone, blocked, not a straight path, ...)
  Undetermined,  // the outcome would depend on timing (see above)
};

struct MoveReport {
  Outcome outcome = Outcome::Illegal;
  std::string reason;    // for Illegal, Undetermined and Lost: what went wrong, for a person
  int cupsTaken = 0;     // cups the moved box (and its group) took, layers included
  int boxesCleared = 0;  // boxes that left the board as a consequence of the move
};

// A board in play. Copies are cheap enough for a search (a few hundred bytes for a typical board).
struct PreparedBoard;

class Game {
 public:
  explicit Game(const Board& board);

  const Board& Layout() const;
  // The box's current offset from its start cells; its cells are the start cells plus this.
  Cell Offset(int box) const { return _boxes[size_t(box)].offset; }
  std::vector<Cell> Cells(int box) const;
  bool Cleared(int box) const { return _boxes[size_t(box)].cleared; }
  bool LayerOn(int box) const { return _boxes[size_t(box)].layerOn; }
  int Filled(int box) const { return _boxes[size_t(box)].filled; }  // cups in the current layer or the box
  int IceLeft(int box) const { return _boxes[size_t(box)].ice; }
  // Whether the box is still held in its joined group, and whether two boxes move together.
  bool Grouped(int box) const { return _boxes[size_t(box)].grouped; }
  bool SameUnit(int a, int b) const;
  // Whether the box may be dragged now (not cleared, fixed, iced, locked or screwed).
  bool Movable(int box) const;
  // Cups still waiting at the gate, front first.
  std::vector<int> Queue(int gate) const;
  bool GateOpen(int gate) const;  // neither closed, locked nor iced
  int Clears() const { return _clears; }
  int MovesMade() const { return _moves; }
  bool Won() const;
  bool Lost() const { return _lost; }
  // Cups still to be taken by the boxes that must leave, layers included.
  int CupsLeft() const;
  // Estimated play seconds so far at the driver's drag speed (see EstimateMoveSeconds).
  float Seconds() const { return _seconds; }

  // A hash of the play state (positions, fills, counters, queues); equal states hash equal.
  uint64_t Hash() const;

  // Lets one move's time pass with no move: a key or screwdriver on its way arrives and a leaving box goes, as for
  // a player who waits a moment. Bombs and the clock run on; they are judged at the next move.
  void Wait();

  // Plays the move and everything that follows from it. An Illegal or Undetermined move leaves the game as it
  // was; a Lost one leaves it lost.
  MoveReport Apply(const Move& move);

  struct BoxState {
    Cell offset;
    int16_t filled = 0;  // cups in the layer (while it is on) or in the box
    int16_t segmentFilled[2] = {0, 0};
    int16_t ice = 0;
    int16_t moveBomb = 0;
    uint32_t screwsOpen = 0;  // bit i: screws[i] opened
    bool cleared = false;
    bool layerOn = false;
    bool lidOpen = true;
    bool touched = false;
    bool grouped = false;  // still held in its joined group
    bool keyUsed = false;  // its key or screwdriver has acted
    // The move whose clear opened its lock or its last screw set: the key or screwdriver is still on its way
    // then, and the box may be dragged only after one more move; -1 for none.
    int16_t freedAt = -1;
    // The move whose clear took the box off after its layer: it lingers at its gate for a while; -1 for none.
    int16_t leftAt = -1;
    bool operator==(const BoxState&) const = default;
  };
  struct GateState {
    int16_t front = 0;  // cups already handed over
    int16_t ice = 0;
    bool closed = false;
    bool locked = false;
    bool operator==(const GateState&) const = default;
  };

 private:
  friend class GameRules;
  std::shared_ptr<const PreparedBoard> _prepared;
  std::vector<BoxState> _boxes;
  std::vector<GateState> _gates;
  int _clears = 0;
  int _keysCleared = 0;
  int _moves = 0;
  bool _lost = false;
  float _seconds = 0;
};

// Plays the moves from a fresh board: the report of the first move that is not Played, or of the last move.
MoveReport PlayAll(const Board& board, const std::vector<Move>& moves);

// Seconds the driver's drag of this path takes and the board needs to come to rest after it, for `cellPixels`
// pixels per cell on its screen: a generous estimate, so that a timed bomb never depends on it being exact.
float EstimateMoveSeconds(const Move& move, int cupsTaken, int boxesCleared, float cellPixels = 80);

}  // namespace levels
