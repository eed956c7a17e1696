#pragma once
// Solving a model board: the shortest-looking list of moves that wins it, the greedy check a puzzle must fail,
// and the moves of a solution that only make room.
#include <optional>
#include <string>
#include <vector>

#include "model/BoardModel.h"

namespace levels {

struct SolveLimits {
  int maxStates = 200000;  // states expanded before the search gives up
  int maxMoves = 200;      // moves in one solution
};

enum class SolveStatus : uint8_t {
  Solved,
  Unsolvable,    // every reachable state was searched and none wins
  LimitReached,  // the search stopped at maxStates
};

struct SolveResult {
  SolveStatus status = SolveStatus::LimitReached;
  std::vector<Move> moves;  // when solved: a winning list, played with PlayAll from a fresh board
  int statesExpanded = 0;
  std::string reason;  // for a person
};

// Searches for a winning list of moves: best first on cups left, with states deduplicated; short paths are
// preferred and each move ends where the box takes a cup or makes room for one.
SolveResult Solve(const Board& board, const SolveLimits& limits = {});

// Whether the board falls to the greedy player: while some movable box can be dragged straight (by a shortest
// path) to a gate that fills it, take the first such move; make no other move. True when that wins.
bool GreedyWins(const Board& board);

// The indices of the solution's moves after which the moved box took no cup: moves that only make room.
std::vector<int> MakeRoomMoves(const Board& board, const std::vector<Move>& solution);

}  // namespace levels
