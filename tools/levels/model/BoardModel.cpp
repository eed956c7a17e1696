// Building a model board from a level or a design, checking it, and the conversions around it.
#include "model/BoardModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "board/box/BlockShapes.h"

namespace levels {

namespace {

// The real board's rule for a world position on one axis: cell centres lie 2 units apart around the middle of
// `count` cells, half-way ties go to the lower cell.
int AxisCell(float position, int count) { return int(std::ceil((position + float(count - 1)) * 0.5f - 0.5f)); }

// Rounds to whole degrees first, so a stored 89.9997 counts as 90, then wraps into 0 to 359: -90
// gives 270. The remainder of a negative number is negative in C++, hence the added 360.
int Degrees(float value) {
  int degrees = int(std::lround(value)) % 360;
  return degrees < 0 ? degrees + 360 : degrees;
}

Side SideOf(data::GridGateLocationOrientationType side) {
  using enum data::GridGateLocationOrientationType;
  switch (side) {
    case Top:
      return Side::Top;
    case Down:
      return Side::Down;
    case Left:
      return Side::Left;
    case Right:
      return Side::Right;
  }
  // Reached only for a value outside the four sides.
  return Side::Top;
}

// The box's cells in board cells, in fill order, as the real box's cell markers land: the shape's local cell
// positions turned by the box's rotation (z first, then x, then y), added to its position.
platform::Result<std::vector<Cell>> PlaceShape(data::BlockType type, engine::Vec3 position, engine::Vec3 rotation,
                                               int width, int height, std::string_view where) {
  const board::BlockShape& shape = board::GetBlockShape(type);
  int z = Degrees(rotation.z), x = Degrees(rotation.x), y = Degrees(rotation.y);
  // A turn of x or y other than a half turn would tilt the shape out of the board's plane, and z
  // must be a whole number of quarter turns for the cells to land on cells.
  if (z % 90 != 0 || (x != 0 && x != 180) || (y != 0 && y != 180))
    return platform::Error{fmt::format("{}: the rotation ({}, {}, {}) does not lie on the grid", where, rotation.x,
                                       rotation.y, rotation.z)};
  std::vector<Cell> cells;
  for (int i = 0; i < shape.CellCount(); ++i) {
    engine::Vec2 local = shape.LocalCellPosition(i);
    float px = local.x, py = local.y;
    // Each pass is one quarter turn counter-clockwise, (x, y) to (-y, x). With z at 270 a cell at
    // (2, 0) goes to (0, 2), (-2, 0) and then (0, -2).
    for (int turn = 0; turn < z / 90; ++turn) {
      float turned = -py;
      py = px;
      px = turned;
    }
    // The half turns come after the z turn: one about x mirrors the rows, one about y the columns.
    // Doing them first would give another shape at 90 and 270 degrees.
    if (x == 180) py = -py;
    if (y == 180) px = -px;
    // On a board 8 cells wide the centres lie at -7, -5, ... 7, so a cell at -5 lands in column 1,
    // the first playable one. Cells keep the shape's order, on which the segment split depends.
    cells.push_back({AxisCell(position.x + px, width), AxisCell(position.y + py, height)});
  }
  return cells;
}

Axis AxisOf(data::DirectionType designed, float rotationZ) {
  if (designed == data::DirectionType::Free) return Axis::Free;
  bool turned = Degrees(rotationZ) == 90 || Degrees(rotationZ) == 270;
  // A quarter turn swaps the two axes: Horizontal at 90 degrees is true != true, so Vertical. Half
  // turns leave the axis alone, which is why x and y are not asked for.
  bool horizontal = (designed == data::DirectionType::Horizontal) != turned;
  return horizontal ? Axis::Horizontal : Axis::Vertical;
}

}  // namespace

// Turns a decoded level into the model's layout. It stops only at a box that cannot be placed on
// the grid; overlaps, ranges and gates off the frame are left for Check to find.
platform::Result<Board> BoardFromLevel(const data::LevelData& level) {
  Board board;
  board.width = level.decryptedGridWidth + 2;
  board.height = level.decryptedGridHeight + 2;
  board.playSeconds = float(level.playTime);
  // Stored blockade and ad tile cells count from 0 at the first playable cell; the model has the
  // frame at 0, so they move up by one.
  for (const auto& cell : level.obstacleCoordinates)
    board.blocked.push_back({cell.decryptedX + 1, cell.decryptedY + 1});
  for (const auto& group : level.rewardObstacles) {
    std::vector<Cell> cells;
    cells.reserve(group.obstacleCoordinates.size());
    for (const auto& cell : group.obstacleCoordinates) cells.push_back({cell.decryptedX + 1, cell.decryptedY + 1});
    board.adTiles.push_back(std::move(cells));
  }
  for (const auto& path : level.colorPathsData)
    board.colorPaths.push_back({{path.decryptedGridCoordinateX, path.decryptedGridCoordinateY}, path.colorTypeValue});

  for (size_t i = 0; i < level.gatesData.size(); ++i) {
    const data::LevelGateData& in = level.gatesData[i];
    ModelGate gate;
    gate.side = SideOf(in.locationOrientationType);
    engine::Vec3 p = in.decryptedPosition;
    // A gate gets a single cell. Its position is rounded to a whole number and then held within
    // the grid: at x = 9 on a board 8 wide the rule gives column 8, which becomes 7, the right
    // frame.
    gate.cells.push_back({std::clamp(AxisCell(std::nearbyint(p.x), board.width), 0, board.width - 1),
                          std::clamp(AxisCell(std::nearbyint(p.y), board.height), 0, board.height - 1)});
    gate.cups = in.MatchedGateIds();
    gate.closing = in.hasOpenCloseMechanic;
    gate.closedAtStart = in.isClosedAtFirst;
    gate.lockId = in.isLocked ? in.lockId : -1;
    // An iced gate thaws after its count of clears, and after one when the count is 0.
    gate.ice = in.hasIce ? std::max(in.iceCount, 1) : 0;
    board.gates.push_back(std::move(gate));
  }

  for (size_t i = 0; i < level.blocksData.size(); ++i) {
    const data::LevelBlockData& in = level.blocksData[i];
    std::string where = fmt::format("box {}", i);
    auto cells =
        PlaceShape(in.decryptedBlockType, in.decryptedPosition, in.decryptedRotation, board.width, board.height, where);
    if (!cells) return platform::Error{cells.Message()};
    ModelBox box;
    box.shape = in.decryptedBlockType;
    box.cells = std::move(cells.Value());
    box.segmentSplit = board::GetBlockShape(in.decryptedBlockType).segmentSplit;
    // Under an outer layer the stored colour is the layer's; the box's own is the layer field.
    if (in.hasLayer) {
      box.layerColor = in.decryptedMatchedGateId;
      box.color = in.layerMatchedGateId;
    } else {
      box.color = in.decryptedMatchedGateId;
    }
    // Two equal segment colours make an ordinary box, so the pair is stored only when the colours
    // differ; the rules take segmentColors[0] >= 0 as the mark of a multi-colour box.
    if (in.segmentsColor.size() >= 2 && in.segmentsColor[0] != in.segmentsColor[1]) {
      box.segmentColors[0] = in.segmentsColor[0];
      box.segmentColors[1] = in.segmentsColor[1];
    }
    box.axis = AxisOf(in.visualDirectionType, in.decryptedRotation.z);
    box.fixed = in.hasMovementBlocked;
    // A fixed box keeps the defaults for its mechanics. It never clears, so a key on it would be
    // counted among the keys and the locked boxes could never open.
    if (!box.fixed) {
      box.ice = in.hasIce ? std::max(in.iceCount, 1) : 0;
      box.key = in.isKey;
      box.lock = in.isLock;
      box.gateKey = in.isHoldingGateKey ? in.gateKeyId : -1;
      box.limitedLid = in.isLimitedLid;
      box.lidOpenAtStart = in.isLidOpenAtStart;
      box.bombSeconds = in.hasBomb ? in.bombDuration : 0;
      box.moveBomb = in.hasMoveBasedBomb ? in.moveBasedBombCount : 0;
      box.screwdriver = in.isScrewdriver ? in.screwdriverId : -1;
      // A set's place in this list is its bit in BoxState::screwsOpen, and the same id may occur
      // more than once.
      if (in.isScrewLock)
        for (const auto& screw : in.screwsMatchedData) box.screws.push_back(screw.screwdriverId);
      box.group = in.isJoinedGroup ? in.joinedGroupId : -1;
    }
    board.boxes.push_back(std::move(box));
  }
  return board;
}

platform::Result<Board> BoardFromDesign(const data::LevelDesignData& design) {
  // The design takes the whole way of a stored level, converted and decoded again with one codec,
  // so designs and level files are placed by the same code.
  data::IntegerEncryptor codec(data::LevelCodecKeys{});
  data::LevelData stored = data::ConvertDesign(design, codec, false);
  auto decoded = data::DecodeLevel(stored, codec, data::LevelDesignFileName(design.levelIndex));
  if (!decoded) return platform::Error{decoded.Message()};
  return BoardFromLevel(decoded.Value());
}

// Reports the first fault found. The solid cells are marked before the boxes are laid down, so a
// box on a blockade is caught as an overlap.
platform::Status Check(const Board& board) {
  auto fail = [](std::string text) { return platform::Status(platform::Error{std::move(text)}); };
  // Three is the smallest side: the frame on both ends and one playable cell.
  if (board.width < 3 || board.height < 3 || board.width > data::MaxLevelGridSide + 2 ||
      board.height > data::MaxLevelGridSide + 2)
    return fail(fmt::format("the board's size {}x{} is out of range", board.width, board.height));
  auto playable = [&](Cell c) { return c.x >= 1 && c.y >= 1 && c.x <= board.width - 2 && c.y <= board.height - 2; };
  // Who holds each cell: -1 for free, -2 for a blockade or ad tile, otherwise the box's index.
  // Test a cell with `playable` before `at`, which does not check its range.
  std::vector<int> owner(size_t(board.width) * size_t(board.height), -1);
  auto at = [&](Cell c) -> int& { return owner[size_t(c.y) * size_t(board.width) + size_t(c.x)]; };
  for (Cell c : board.blocked) {
    if (!playable(c)) return fail(fmt::format("the blockade [{}, {}] is off the board", c.x, c.y));
    at(c) = -2;
  }
  for (const auto& group : board.adTiles)
    for (Cell c : group) {
      if (!playable(c)) return fail(fmt::format("the ad tile [{}, {}] is off the board", c.x, c.y));
      at(c) = -2;
    }
  for (const auto& path : board.colorPaths)
    if (!playable(path.cell) || path.color < 0 || path.color >= data::EntityColorCount)
      return fail(fmt::format("the colour path [{}, {}] is off the board or has no colour", path.cell.x, path.cell.y));
  // Counted ahead of the box loop because a key box may come after the box it opens.
  int keys = 0;
  for (const ModelBox& box : board.boxes) keys += box.key ? 1 : 0;
  for (size_t i = 0; i < board.boxes.size(); ++i) {
    const ModelBox& box = board.boxes[i];
    if (box.cells.size() != size_t(board::GetBlockShape(box.shape).CellCount()))
      return fail(fmt::format("box {} has {} cells for its shape", i, box.cells.size()));
    for (Cell c : box.cells) {
      if (!playable(c)) return fail(fmt::format("box {} stands off the board at [{}, {}]", i, c.x, c.y));
      if (at(c) != -1) return fail(fmt::format("box {} overlaps something at [{}, {}]", i, c.x, c.y));
      at(c) = int(i);
    }
    // A layer colour of -1 means no layer and passes.
    if (box.color < 0 || box.color >= data::EntityColorCount || box.layerColor >= data::EntityColorCount)
      return fail(fmt::format("box {} has a colour out of range", i));
    // With no key on the board the rules would find every key cleared at once, and the lock would
    // hold nothing.
    if (box.lock && keys == 0) return fail(fmt::format("box {} is locked but the board has no key", i));
    if (box.lock && !box.screws.empty()) return fail(fmt::format("box {} is both locked and screwed", i));
    // The open sets are bits of a 32-bit mask, and the test for "all open" shifts 1 by the number
    // of sets, so the count must stay below 32.
    if (box.screws.size() > 16) return fail(fmt::format("box {} has more than 16 screw sets", i));
  }
  for (size_t i = 0; i < board.gates.size(); ++i) {
    const ModelGate& gate = board.gates[i];
    if (gate.cells.empty()) return fail(fmt::format("gate {} has no cell", i));
    for (Cell c : gate.cells) {
      // Within the grid but not playable leaves just the frame; a gate whose position fell on an
      // inner cell is refused here.
      bool onFrame = c.x >= 0 && c.y >= 0 && c.x < board.width && c.y < board.height && !playable(c);
      if (!onFrame) return fail(fmt::format("gate {} is not on the frame at [{}, {}]", i, c.x, c.y));
    }
    for (int cup : gate.cups)
      if (cup < 0 || cup >= data::EntityColorCount) return fail(fmt::format("gate {} has a cup out of range", i));
  }
  return {};
}

std::vector<Move> FromSolution(const drive::Solution& solution) {
  std::vector<Move> moves;
  for (const drive::SolutionMove& move : solution.moves) {
    Move out;
    out.box = move.box;
    for (engine::IVec2 c : move.path) out.path.push_back({c.x, c.y});
    moves.push_back(std::move(out));
  }
  return moves;
}

std::string SolutionText(const std::vector<Move>& moves) {
  std::string text = "{\n  \"moves\": [";
  for (size_t i = 0; i < moves.size(); ++i) {
    text += fmt::format("{}\n    {{\"box\": {}, \"path\": [", i ? "," : "", moves[i].box);
    for (size_t k = 0; k < moves[i].path.size(); ++k)
      text += fmt::format("{}[{}, {}]", k ? ", " : "", moves[i].path[k].x, moves[i].path[k].y);
    text += "]}";
  }
  return text + "\n  ]\n}\n";
}

// The board is taken by value, so the caller's copy keeps its tiles.
Board WithAdTilesOpen(Board board) {
  board.adTiles.clear();
  return board;
}

float EstimateMoveSeconds(const Move& move, int cupsTaken, int boxesCleared, float cellPixels) {
  // The driver: a press held for 10 frames, each straight run at 36 pixels a frame followed by a 10-frame rest,
  // the release, and 40 still frames before the next move. A cup comes every twelfth of a second, and a box that
  // leaves adds a second. Against the game's own clock on generated boards with bombs this runs 15 to 40% long.
  constexpr float FrameSeconds = 1.0f / 60.0f;
  float frames = 10 + 1 + 40;
  // Each entry of the path counts as a run with its own rest, so 3 cells written as three steps
  // cost 39 frames where one run costs 17. Paths should name only the turns.
  for (size_t i = 1; i < move.path.size(); ++i) {
    Cell d = move.path[i] - move.path[i - 1];
    float pixels = float(std::abs(d.x) + std::abs(d.y)) * cellPixels;
    frames += std::ceil(pixels / 36.0f) + 10;
  }
  return frames * FrameSeconds + float(cupsTaken) * 0.1f + float(boxesCleared) * 1.0f + 0.5f;
}

}  // namespace levels
