/*
 * Translates between the stored design of a level and the board of whole cells the generator works
 * on, and turns moves back into solution text. A design places boxes and gates by world position,
 * two units to a cell with the board centred on the origin, so reading one undoes that mapping.
 * Turned cells keep their fill order throughout, because the solution text locates a box by the
 * first of them. Boxes keep the design's order, so a move's box number is also its place in the
 * design.
 */
#include "PlayBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "board/box/BlockShapes.h"

namespace levelgen {

// Turns the cells about the origin, then shifts them so the lowest column and row are 0. The shape
// needs at least one cell, since the first one seeds the minimum. The first entry need not end up
// at (0, 0): cells (0, 0), (1, 0) turned twice become (0, 0), (-1, 0) and shift to (1, 0), (0, 0).
std::vector<Cell> ShapeCells(data::BlockType shape, int quarterTurns) {
  const board::BlockShape& table = board::GetBlockShape(shape);
  std::vector<Cell> cells;
  for (auto c : table.cells) {
    Cell cell{c.x, c.y};
    // The double remainder brings negative turns into 0..3 as well: -1 gives 3.
    for (int k = 0; k < ((quarterTurns % 4) + 4) % 4; ++k) cell = {-cell.y, cell.x};
    cells.push_back(cell);
  }
  int minX = cells[0].x, minY = cells[0].y;
  for (Cell c : cells) {
    minX = std::min(minX, c.x);
    minY = std::min(minY, c.y);
  }
  for (Cell& c : cells) c = c - Cell{minX, minY};
  return cells;
}

// Counting one array is enough because BoardFromDesign marks reward-ad tiles as blockades too.
int PlayBoard::FreeCells() const { return int(std::count(blockade.begin(), blockade.end(), uint8_t(0))); }

// A gate stands at the centre of its frame cell, one cell beyond the outermost inner one. With
// width 4 the column centres are -3, -1, 1 and 3; with height 4 a top gate lies at y 5, two units
// above the top row's centre.
void GateWorldPosition(Side side, int along, int width, int height, float& x, float& y) {
  switch (side) {
    case Side::Top:
      x = float(2 * along - (width - 1));
      y = float(height + 1);
      return;
    case Side::Down:
      x = float(2 * along - (width - 1));
      y = -float(height + 1);
      return;
    case Side::Left:
      x = -float(width + 1);
      y = float(2 * along - (height - 1));
      return;
    case Side::Right:
      x = float(width + 1);
      y = float(2 * along - (height - 1));
      return;
  }
}

platform::Result<PlayBoard> BoardFromDesign(const data::LevelDesignData& design) {
  PlayBoard board;
  board.width = design.gridWidth;
  board.height = design.gridHeight;
  board.layout = design.levelIndex;
  board.playTime = design.playTime;
  board.difficulty = design.difficultyType;
  if (board.width < 1 || board.height < 1 || board.width > 20 || board.height > 20)
    return platform::Error{"the board's size is out of range"};
  size_t cells = size_t(board.width) * size_t(board.height);
  board.blockade.assign(cells, 0);
  board.adTile.assign(cells, 0);
  board.pathColour.assign(cells, -1);
  auto mark = [&](int x, int y, std::vector<uint8_t>& into) {
    if (!board.Inside({x, y})) return false;
    into[size_t(board.Index({x, y}))] = 1;
    return true;
  };
  for (const auto& c : design.obstacleCoordinates)
    if (!mark(c.x, c.y, board.blockade)) return platform::Error{"a blockade lies outside the board"};
  for (const auto& group : design.rewardObstacles)
    for (const auto& c : group.obstacleCoordinates)
      if (!mark(c.x, c.y, board.blockade) || !mark(c.x, c.y, board.adTile))
        return platform::Error{"a reward-ad tile lies outside the board"};
  // Path cells count the frame, so (1, 1) is inner cell (0, 0). Unlike a blockade, a path cell
  // outside the board is skipped, not refused.
  for (const auto& path : design.gridColorPathsData) {
    Cell c{path.gridCoordinate.x - 1, path.gridCoordinate.y - 1};
    if (path.colorTypeValue >= 0 && board.Inside(c)) board.pathColour[size_t(board.Index(c))] = path.colorTypeValue;
  }
  for (size_t k = 0; k < design.blocksData.size(); ++k) {
    const auto& block = design.blocksData[k];
    PlayBox box;
    box.shape = block.blockType;
    box.quarterTurns = ((int(std::lround(block.rotationZ / 90.0f)) % 4) + 4) % 4;
    box.offsets = ShapeCells(box.shape, box.quarterTurns);
    int w = 0, h = 0;
    for (Cell c : box.offsets) {
      w = std::max(w, c.x + 1);
      h = std::max(h, c.y + 1);
    }
    // The position is the centre of the box's bounding rectangle, so this sum is twice its lowest
    // column. A two-wide box at 0 on a board of width 4 gives 2, column 1; at 1 it gives 3, which
    // is no whole cell.
    int twiceX = int(std::lround(block.horizontalPositionValue)) + board.width - w;
    int twiceY = int(std::lround(block.verticalPositionValue)) + board.height - h;
    if (twiceX % 2 != 0 || twiceY % 2 != 0) return platform::Error{fmt::format("box {} stands between cells", k)};
    box.at = {twiceX / 2, twiceY / 2};
    for (Cell c : box.offsets)
      if (!board.Inside(box.at + c)) return platform::Error{fmt::format("box {} lies outside the board", k)};
    box.colour = block.matchedGateId;
    if (block.hasLayer) box.innerColour = block.layerMatchedGateId;
    // Two equal segment colours leave the box with the single colour set above.
    if (block.segmentsColor.size() >= 2 && block.segmentsColor[0] != block.segmentsColor[1]) {
      box.colour = block.segmentsColor[0];
      box.secondColour = block.segmentsColor[1];
      box.firstSegmentCells = board::GetBlockShape(box.shape).segmentSplit;
    }
    // The drawn direction is the box's own; a box turned a quarter moves across it.
    box.axis = block.visualDirectionType;
    if (box.quarterTurns % 2 == 1 && box.axis != data::DirectionType::Free)
      box.axis =
          box.axis == data::DirectionType::Horizontal ? data::DirectionType::Vertical : data::DirectionType::Horizontal;
    box.fixed = block.hasMovementBlocked;
    // A fixed box keeps the defaults for the mechanics below, whatever the design says.
    if (!box.fixed) {
      // Zero means no ice, so a frozen box without a count still gets 1.
      box.ice = block.hasIce ? std::max(1, block.iceCount) : 0;
      box.lock = block.isLock;
      box.key = block.isKey;
      box.screwdriver = block.isScrewdriver;
      box.screwdriverId = block.screwdriverId;
      if (block.isScrewLock)
        for (const auto& screw : block.screwsMatchedData) box.screws.push_back(screw.screwdriverId);
      box.holdsGateKey = block.isHoldingGateKey;
      box.gateKeyId = block.gateKeyId;
      box.lid = block.isLimitedLid;
      box.lidOpenAtStart = block.isLidOpenAtStart;
      box.bombSeconds = block.hasBomb ? block.bombDuration : 0;
      box.moveBomb = block.hasMoveBasedBomb ? block.moveBasedBombCount : 0;
      box.joinedGroup = block.isJoinedGroup ? block.joinedGroupId : -1;
    }
    board.boxes.push_back(std::move(box));
  }
  for (const auto& g : design.gatesData) {
    PlayGate gate;
    gate.side = Side(g.locationOrientationType);
    if (gate.side == Side::Top || gate.side == Side::Down) {
      // Undoes GateWorldPosition: on width 4 a gate at x 3 gives (3 + 3) / 2, column 3.
      gate.along = (int(std::lround(g.horizontalPositionValue)) + board.width - 1) / 2;
      gate.front = {gate.along, gate.side == Side::Top ? board.height - 1 : 0};
    } else {
      gate.along = (int(std::lround(g.verticalPositionValue)) + board.height - 1) / 2;
      gate.front = {gate.side == Side::Right ? board.width - 1 : 0, gate.along};
    }
    if (!board.Inside(gate.front)) return platform::Error{"a gate stands beside no cell"};
    gate.track = g.trackOrientationType;
    gate.cups = g.matchedGateIds;
    gate.closing = g.hasOpenCloseMechanic;
    gate.closedAtFirst = g.isClosedAtFirst;
    gate.locked = g.isLocked;
    gate.lockId = g.lockId;
    gate.ice = g.hasIce ? std::max(1, g.iceCount) : 0;
    board.gates.push_back(std::move(gate));
  }
  return board;
}

std::string SolutionJson(const PlayBoard& board, const std::vector<PlayMove>& moves) {
  std::string text = "{\n  \"moves\": [\n";
  for (size_t k = 0; k < moves.size(); ++k) {
    const PlayMove& move = moves[k];
    Cell first = board.boxes[size_t(move.box)].offsets[0];
    // Each move needs at least one position; a lone one is written twice, as start and as end.
    std::vector<Cell> corners{move.at.front()};
    // Keeps a position only where the step into it differs from the step out: (0, 0), (1, 0), (2,
    // 0), (2, 1) leaves (0, 0), (2, 0), (2, 1).
    for (size_t j = 1; j + 1 < move.at.size(); ++j)
      if (move.at[j] - move.at[j - 1] != move.at[j + 1] - move.at[j]) corners.push_back(move.at[j]);
    corners.push_back(move.at.back());
    text += fmt::format("    {{\"box\": {}, \"path\": [", move.box);
    for (size_t j = 0; j < corners.size(); ++j) {
      Cell c = corners[j] + first + Cell{1, 1};
      text += fmt::format("{}[{}, {}]", j ? ", " : "", c.x, c.y);
    }
    text += k + 1 < moves.size() ? "]},\n" : "]}\n";
  }
  return text + "  ]\n}\n";
}

}  // namespace levelgen
