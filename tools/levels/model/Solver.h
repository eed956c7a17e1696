#pragma once
// Solving a model board: the shortest-looking list of moves that wins it, the greedy check a puzzle must fail,
// and the moves of a solution that only make room.
#include <optional>
#include <string>
#include <vector>

#include "model/BoardModel.h"

namespace levels {

struct SolveLimits {
  int maxStates = 50000;  // states expanded before the search gives up
  int maxMoves = 200;     // moves in one solution
  // The search's greed: what a cup still to take weighs against a move already made. Higher finds a solution in
  // fewer states, lower finds shorter ones.
  int cupWeight = 4;
  // What a move that feeds its box only in part is held back by (the box often has to be moved off again).
  int partFillPenalty = 3;
  // What a move that takes no cup is held back by.
  int roomMovePenalty = 20;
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

// The moves the search tries from a state, in three rounds of growing cost: 0, every way a box can be fed now; 1,
// for each box that could be fed if others made room, those others moved off its way; 2, every other place any
// box can slide to (so a search through all three rounds has tried every move).
std::vector<Move> CandidateMoves(const Game& game, int round);

// Whether the board falls to the greedy player: while some movable box can be dragged straight (by a shortest
// path) to a gate that fills it, take the first such move; make no other move. True when that wins.
bool GreedyWins(const Board& board);
// Whether some order of greedy exits wins: each move drags a box straight to a gate whose queue fills it, so that
// it leaves, and no other move is made. Tries every order, up to `maxStates` states; a search cut short counts as
// no win.
bool GreedyWinsInAnyOrder(const Board& board, int maxStates = 20000);
// Whether some order of feeding moves alone (each box dragged to a gate that feeds it at once, never a move that
// only makes room) wins: a board that does asks for no thought. A search cut short by the limits counts as a win,
// so that a board is called a puzzle only when it surely is one.
bool FeedingAloneWins(const Board& board, const SolveLimits& limits = {.maxStates = 20000});

// The indices of the solution's moves after which the moved box took no cup: moves that only make room.
std::vector<int> MakeRoomMoves(const Board& board, const std::vector<Move>& solution);

}  // namespace levels
