/*
 * Holds the constant cell lists and the table that ties a list to its name, bounding box and
 * segment split. GetBlockShape looks a shape up by using its enum value as the index,
 * AllBlockShapes hands out the whole table, and LocalCellPosition turns a cell of a shape into an
 * offset from the pivot. The data is fixed, so the returned references and spans stay valid while
 * the program runs.
 */
#include "board/box/BlockShapes.h"

#include <array>
#include <stdexcept>
#include <string>

namespace board {
namespace {

using data::BlockType;
using engine::IVec2;

// Fill order runs row by row from the bottom left, except where a shape reads better filled arm by arm.
constexpr std::array<IVec2, 1> one{{{0, 0}}};
constexpr std::array<IVec2, 2> two{{{0, 0}, {1, 0}}};
constexpr std::array<IVec2, 3> three{{{0, 0}, {1, 0}, {2, 0}}};
// The foot comes before the stem here: with a split of 2, segment 0 is (1,0) and (0,0), and
// segment 1 is (0,1) and (0,2). Reordering a list therefore changes which cells share a colour.
constexpr std::array<IVec2, 4> lShape{{{1, 0}, {0, 0}, {0, 1}, {0, 2}}};
constexpr std::array<IVec2, 4> reverseL{{{0, 0}, {1, 0}, {1, 1}, {1, 2}}};
constexpr std::array<IVec2, 3> shortL{{{1, 0}, {0, 0}, {0, 1}}};
constexpr std::array<IVec2, 5> plus{{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}};
constexpr std::array<IVec2, 4> twoSquare{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
constexpr std::array<IVec2, 4> shortT{{{0, 0}, {1, 0}, {2, 0}, {1, 1}}};
constexpr std::array<IVec2, 9> threeSquare{{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}};
constexpr std::array<IVec2, 4> zShape{{{0, 1}, {1, 1}, {1, 0}, {2, 0}}};
constexpr std::array<IVec2, 4> reverseZ{{{0, 0}, {1, 0}, {1, 1}, {2, 1}}};
constexpr std::array<IVec2, 6> rectangle{{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}};
constexpr std::array<IVec2, 5> uShape{{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}};

// Rows must stay in BlockType order, because the lookup indexes by enum value and does not compare
// the type field.
const std::array<BlockShape, data::BlockTypeCount> shapes{{
    {BlockType::One, "One", one, 1, 1, 0},
    {BlockType::Two, "Two", two, 2, 1, 1},
    {BlockType::Three, "Three", three, 3, 1, 2},
    {BlockType::L, "L", lShape, 2, 3, 2},
    {BlockType::ReverseL, "ReverseL", reverseL, 2, 3, 2},
    {BlockType::ShortL, "ShortL", shortL, 2, 2, 2},
    {BlockType::Plus, "Plus", plus, 3, 3, 3},
    {BlockType::TwoSquare, "TwoSquare", twoSquare, 2, 2, 2},
    {BlockType::ShortT, "ShortT", shortT, 3, 2, 2},
    {BlockType::ThreeSquare, "ThreeSquare", threeSquare, 3, 3, 6},
    {BlockType::Z, "Z", zShape, 3, 2, 2},
    {BlockType::ReverseZ, "ReverseZ", reverseZ, 3, 2, 2},
    {BlockType::Rectangle, "Rectangle", rectangle, 2, 3, 4},
    {BlockType::U, "U", uShape, 3, 2, 2},
}};

}  // namespace

engine::Vec2 BlockShape::LocalCellPosition(int index) const {
  IVec2 cell = cells[size_t(index)];
  // For L, 2 wide and 3 high, cell (0,2) gives x = 0 - 1 = -1 and y = 4 - 2 = 2.
  return {float(2 * cell.x - (width - 1)), float(2 * cell.y - (height - 1))};
}

const BlockShape& GetBlockShape(data::BlockType type) {
  auto index = int(type);
  if (index < 0 || index >= data::BlockTypeCount)
    throw std::out_of_range("GetBlockShape: " + std::to_string(index) + " is not a box shape");
  return shapes[size_t(index)];
}

std::span<const BlockShape> AllBlockShapes() { return shapes; }

}  // namespace board
