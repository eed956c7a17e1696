/*
 * Turns the text of a stored solution into checked moves, and builds the asset path that text is
 * read from. Checks run from the document down to each move and each cell. The first failure ends
 * the parse, and its message travels back up as an error result, gaining the move's number on the
 * way. Solve relies on these checks: it takes the front and back of a path without testing for an
 * empty one.
 */
#include "Solution.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace drive {

namespace {

using nlohmann::json;

// A number written 1.0 is held as a float and refused, so a fraction is not cut off by the integer
// reads that follow.
bool IsInteger(const json& value) { return value.is_number_integer() || value.is_number_unsigned(); }

platform::Result<engine::IVec2> CellOf(const json& value) {
  if (!value.is_array() || value.size() != 2 || !IsInteger(value[0]) || !IsInteger(value[1]))
    return platform::Error{fmt::format("a cell is a pair of whole numbers [x, y], not {}", value.dump())};
  return engine::IVec2{value[0].get<int>(), value[1].get<int>()};
}

platform::Result<SolutionMove> MoveOf(const json& value) {
  if (!value.is_object()) return platform::Error{"is not an object"};
  auto box = value.find("box");
  if (box == value.end() || !IsInteger(*box) || box->get<int64_t>() < 0)
    return platform::Error{"needs \"box\": the index of a box in the level's box list"};
  auto path = value.find("path");
  if (path == value.end() || !path->is_array() || path->size() < 2)
    return platform::Error{"needs \"path\": two grid cells or more"};
  SolutionMove move;
  move.box = box->get<int>();
  for (const json& entry : *path) {
    auto cell = CellOf(entry);
    if (!cell) return platform::Error{cell.Message()};
    if (!move.path.empty()) {
      engine::IVec2 last = move.path.back();
      // Tested before the row or column rule, which equal cells would pass.
      if (cell.Value() == last) return platform::Error{fmt::format("repeats the cell [{}, {}]", last.x, last.y)};
      // From [1, 4], a step to [1, 1] keeps x and passes; one to [2, 1] changes both and is
      // refused.
      if (cell.Value().x != last.x && cell.Value().y != last.y)
        return platform::Error{fmt::format("goes from [{}, {}] to [{}, {}] off a row or column", last.x, last.y,
                                           cell.Value().x, cell.Value().y)};
    }
    move.path.push_back(cell.Value());
  }
  return move;
}

}  // namespace

std::string SolutionAssetPath(int layout) { return fmt::format("levels/solutions/Level_{}.json", layout); }

platform::Result<Solution> ParseSolution(std::string_view text) {
  // With exceptions turned off by the last argument, malformed text comes back as a discarded
  // value.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) return platform::Error{"the solution is not JSON"};
  if (!document.is_object()) return platform::Error{"the solution is not a JSON object"};
  auto moves = document.find("moves");
  if (moves == document.end() || !moves->is_array() || moves->empty())
    return platform::Error{"the solution needs \"moves\": a list of one move or more"};
  Solution solution;
  for (size_t i = 0; i < moves->size(); ++i) {
    auto move = MoveOf((*moves)[i]);
    if (!move) return platform::Error{fmt::format("move {}: {}", i + 1, move.Message())};
    solution.moves.push_back(std::move(move.Value()));
  }
  return solution;
}

}  // namespace drive
