// The search for a winning list of moves, the greedy player and the room-making moves of a solution.
#include "model/Solver.h"

#include <fmt/format.h>

#include <algorithm>
#include <queue>
#include <unordered_set>

#include "model/PreparedBoard.h"

namespace levels {

namespace {

// How many ways out of the way a blocking box is offered, nearest first.
constexpr int RoomChoices = 8;
// How many places a box that cannot get to a gate looks at for boxes in its way.
constexpr int RoomGoals = 3;
// Moves without a cup in a row that the first two rounds allow.
constexpr int MaxIdle = 2;

// The first box of each unit that may move now: a joined group is offered once, by its first member.
std::vector<int> MovableUnits(const Game& game) {
  std::vector<int> units;
  const Board& board = game.Layout();
  std::vector<int> seenGroups;
  for (int b = 0; b < int(board.boxes.size()); ++b) {
    if (game.Cleared(b) || !game.Movable(b)) continue;
    int group = board.boxes[size_t(b)].group;
    if (group >= 0 && game.Grouped(b)) {
      if (std::find(seenGroups.begin(), seenGroups.end(), group) != seenGroups.end()) continue;
      seenGroups.push_back(group);
    }
    units.push_back(b);
  }
  return units;
}

bool Overlaps(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  for (Cell x : a)
    for (Cell y : b)
      if (x == y) return true;
  return false;
}

// The moves worth trying from a state, in three rounds of growing cost: every way a box can be fed now; then, for
// each box that could be fed if others made room, those others moved off its way; then every other place any box
// can slide to, so that a search that runs through all three has tried every move.
}  // namespace

std::vector<Move> CandidateMoves(const Game& game, int phase) {
  std::vector<Move> moves;
  std::vector<int> units = MovableUnits(game);
  if (phase == 0) {
    for (int b : units)
      for (const Reach& r : FindReach(game, b))
        if (r.feeds) moves.push_back(r.move);
    return moves;
  }
  if (phase == 2) {
    for (int b : units)
      for (const Reach& r : FindReach(game, b))
        if (!r.feeds) moves.push_back(r.move);
    return moves;
  }
  std::vector<std::vector<Reach>> reach;
  std::vector<std::vector<Cell>> cells;
  for (int b : units) {
    reach.push_back(FindReach(game, b));
    std::vector<Cell> covered;
    for (int member = 0; member < int(game.Layout().boxes.size()); ++member)
      if (!game.Cleared(member) && game.SameUnit(member, b))
        for (Cell c : game.Cells(member)) covered.push_back(c);
    cells.push_back(std::move(covered));
  }
  for (size_t i = 0; i < units.size(); ++i) {
    // The nearest places it would be fed if the movable boxes stood aside, that it cannot reach now, and who
    // stands in the way of each.
    int goals = 0;
    for (const Reach& goal : FindReach(game, units[i], true)) {
      if (!goal.feeds) continue;
      bool reachable = std::any_of(reach[i].begin(), reach[i].end(),
                                   [&](const Reach& r) { return r.feeds && r.shift == goal.shift; });
      if (reachable) continue;
      if (++goals > RoomGoals) break;
      std::vector<Cell> swept = SweptCells(game, goal.move);
      for (size_t j = 0; j < units.size(); ++j) {
        if (j == i || !Overlaps(cells[j], swept)) continue;
        int offered = 0;
        for (const Reach& r : reach[j]) {
          if (offered >= RoomChoices) break;
          if (r.feeds) continue;
          std::vector<Cell> rest = cells[j];
          for (Cell& c : rest) c = c + r.shift;
          if (Overlaps(rest, swept)) continue;
          if (std::find(moves.begin(), moves.end(), r.move) == moves.end()) moves.push_back(r.move);
          ++offered;
        }
      }
    }
  }
  // Waiting: a box set against a gate of its colour that is closed, locked or iced, or with its own lid shut,
  // takes its cups once a clear opens the way.
  const Board& board = game.Layout();
  for (size_t i = 0; i < units.size(); ++i)
    for (const Reach& r : reach[i]) {
      if (r.feeds) continue;
      bool waits = false;
      for (int member = 0; member < int(board.boxes.size()) && !waits; ++member) {
        if (game.Cleared(member) || !game.SameUnit(member, units[i])) continue;
        const ModelBox& box = board.boxes[size_t(member)];
        for (int gate = 0; gate < int(board.gates.size()) && !waits; ++gate) {
          std::vector<int> queue = game.Queue(gate);
          if (queue.empty()) continue;
          int front = queue.front();
          bool colour = game.LayerOn(member) ? box.layerColor == front
                                             : (box.segmentColors[0] >= 0
                                                    ? box.segmentColors[0] == front || box.segmentColors[1] == front
                                                    : box.color == front);
          if (!colour || (game.GateOpen(gate) && !box.limitedLid)) continue;
          for (Cell front : board.gates[size_t(gate)].cells) {
            Cell inside = front;
            switch (board.gates[size_t(gate)].side) {
              case Side::Top:
                inside.y -= 1;
                break;
              case Side::Down:
                inside.y += 1;
                break;
              case Side::Left:
                inside.x += 1;
                break;
              case Side::Right:
                inside.x -= 1;
                break;
            }
            for (Cell c : game.Cells(member))
              if (c + r.shift == inside) waits = true;
          }
        }
      }
      if (waits && std::find(moves.begin(), moves.end(), r.move) == moves.end()) moves.push_back(r.move);
    }
  return moves;
}

namespace {

// Drops the moves that take no cup when the rest still wins without them: a search may step aside needlessly.
std::vector<Move> Pruned(const Board& board, std::vector<Move> moves) {
  for (int i = int(moves.size()) - 1; i >= 0; --i) {
    std::vector<int> room = MakeRoomMoves(board, moves);
    if (std::find(room.begin(), room.end(), i) == room.end()) continue;
    std::vector<Move> without = moves;
    without.erase(without.begin() + i);
    if (PlayAll(board, without).outcome == Outcome::Won) moves = std::move(without);
  }
  return moves;
}

struct Node {
  Game game;
  int parent = -1;
  Move move;
  int penalty = 0;  // held back by this much for the part fills and room moves on its way
  int idle = 0;     // moves without a cup just before it
};

}  // namespace

namespace {

// Best first on cups left, each node expanded in the rounds of Candidates up to `lastPhase`.
SolveResult Search(const Board& board, const SolveLimits& limits, int lastPhase) {
  SolveResult result;
  if (platform::Status ok = Check(board); !ok) {
    result.status = SolveStatus::Unsolvable;
    result.reason = ok.Message();
    return result;
  }
  std::vector<Node> nodes;
  nodes.push_back({Game(board), -1, {}, 0, 0});
  if (nodes[0].game.Won()) {
    result.status = SolveStatus::Solved;
    return result;
  }
  std::unordered_set<uint64_t> seen{nodes[0].game.Hash()};
  // A node is expanded in three rounds (see Candidates); the later rounds wait behind the nodes that look better.
  struct Entry {
    int priority;
    int node;
    int phase;
  };
  auto later = [](const Entry& a, const Entry& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.node > b.node;
  };
  std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
  auto priority = [&](const Game& game) { return game.CupsLeft() * limits.cupWeight + game.MovesMade(); };
  constexpr int PhaseDelay[3] = {0, 1, 1000};
  open.push({priority(nodes[0].game), 0, 0});
  bool cut = false;
  while (!open.empty()) {
    if (result.statesExpanded >= limits.maxStates) {
      cut = true;
      break;
    }
    Entry entry = open.top();
    open.pop();
    ++result.statesExpanded;
    Game game = nodes[size_t(entry.node)].game;
    if (game.MovesMade() >= limits.maxMoves) {
      cut = true;
      continue;
    }
    int penalty = nodes[size_t(entry.node)].penalty, idle = nodes[size_t(entry.node)].idle;
    if (entry.phase < lastPhase) {
      int base = priority(game) + penalty;
      open.push({base + PhaseDelay[entry.phase + 1], entry.node, entry.phase + 1});
    }
    for (const Move& move : CandidateMoves(game, entry.phase)) {
      Game next = game;
      MoveReport report = next.Apply(move);
      if (report.outcome != Outcome::Played && report.outcome != Outcome::Won) continue;
      // Room is made a move or two at a time; longer shuffles are left to the last round.
      if (report.cupsTaken == 0 && idle >= MaxIdle && entry.phase < 2) continue;
      if (!seen.insert(next.Hash()).second) continue;
      int childPenalty = penalty;
      // A box fed only in part stays in front of its gate and often has to be moved off it again.
      if (report.cupsTaken > 0 && !next.Cleared(move.box)) childPenalty += limits.partFillPenalty;
      if (report.cupsTaken == 0) childPenalty += limits.roomMovePenalty;
      nodes.push_back({std::move(next), entry.node, move, childPenalty, report.cupsTaken == 0 ? idle + 1 : 0});
      int child = int(nodes.size()) - 1;
      if (report.outcome == Outcome::Won) {
        for (int at = child; nodes[size_t(at)].parent >= 0; at = nodes[size_t(at)].parent)
          result.moves.push_back(nodes[size_t(at)].move);
        std::reverse(result.moves.begin(), result.moves.end());
        size_t found = result.moves.size();
        result.moves = Pruned(board, std::move(result.moves));
        result.status = SolveStatus::Solved;
        result.reason = fmt::format("won in {} moves ({} found) after {} states", result.moves.size(), found,
                                    result.statesExpanded);
        return result;
      }
      open.push({priority(nodes[size_t(child)].game) + childPenalty, child, 0});
    }
  }
  result.status = cut ? SolveStatus::LimitReached : SolveStatus::Unsolvable;
  result.reason = cut ? fmt::format("no win within {} states", result.statesExpanded)
                      : fmt::format("no win in any of the {} reachable states", result.statesExpanded);
  return result;
}

}  // namespace

SolveResult Solve(const Board& board, const SolveLimits& limits) { return Search(board, limits, 2); }

bool FeedingAloneWins(const Board& board, const SolveLimits& limits) {
  SolveResult result = Search(board, limits, 0);
  return result.status != SolveStatus::Unsolvable;
}

bool GreedyWins(const Board& board) {
  if (!Check(board)) return false;
  Game game(board);
  for (int step = 0; step < 1000 && !game.Won(); ++step) {
    bool moved = false;
    for (int b : MovableUnits(game)) {
      for (const Reach& r : FindReach(game, b)) {
        if (!r.feeds) continue;
        Game next = game;
        MoveReport report = next.Apply(r.move);
        if (report.outcome != Outcome::Played && report.outcome != Outcome::Won) continue;
        game = std::move(next);
        moved = true;
        break;
      }
      if (moved) break;
    }
    if (!moved) return false;
  }
  return game.Won();
}

namespace {

// Greedy exits change only which boxes have left and how far the queues have come, so a state is known by those.
std::string ExitState(const Game& game) {
  const Board& board = game.Layout();
  std::string key;
  for (int b = 0; b < int(board.boxes.size()); ++b) key += game.Cleared(b) ? '1' : '0';
  for (int g = 0; g < int(board.gates.size()); ++g) key += fmt::format(",{}", game.Queue(g).size());
  return key;
}

// A greedy player waits for what is on its way (a key, screws, a leaving box) before giving up: up to three moves'
// time.
constexpr int GreedyWaits = 3;

bool GreedyExits(const Game& game, std::unordered_set<std::string>& seen, int& budget, int waited = 0) {
  if (game.Won()) return true;
  if (--budget < 0) return false;
  if (!seen.insert(ExitState(game) + fmt::format("/{}", waited)).second) return false;
  for (int b : MovableUnits(game))
    for (const Reach& r : FindReach(game, b)) {
      if (!r.feeds) continue;
      Game next = game;
      MoveReport report = next.Apply(r.move);
      if (report.outcome != Outcome::Played && report.outcome != Outcome::Won) continue;
      if (!next.Cleared(b)) continue;
      if (GreedyExits(next, seen, budget)) return true;
      if (budget < 0) return false;
    }
  if (waited >= GreedyWaits) return false;
  Game later = game;
  later.Wait();
  return GreedyExits(later, seen, budget, waited + 1);
}

}  // namespace

bool GreedyWinsInAnyOrder(const Board& board, int maxStates) {
  if (!Check(board)) return false;
  std::unordered_set<std::string> seen;
  int budget = maxStates;
  return GreedyExits(Game(board), seen, budget);
}

std::vector<int> MakeRoomMoves(const Board& board, const std::vector<Move>& solution) {
  std::vector<int> room;
  Game game(board);
  for (size_t i = 0; i < solution.size(); ++i) {
    MoveReport report = game.Apply(solution[i]);
    if (report.outcome == Outcome::Illegal || report.outcome == Outcome::Undetermined) break;
    if (report.cupsTaken == 0) room.push_back(int(i));
    if (report.outcome != Outcome::Played) break;
  }
  return room;
}

}  // namespace levels
