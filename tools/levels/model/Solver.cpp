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
constexpr int RoomChoices = 3;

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

// The moves worth trying from a state: every way a box can be fed now; else, for each box that could be fed if
// others made room, those others moved off its way; else every straight slide.
std::vector<Move> Candidates(const Game& game) {
  std::vector<Move> feeds, room;
  std::vector<int> units = MovableUnits(game);
  for (int b : units) {
    std::vector<Reach> reach = FindReach(game, b);
    bool fed = false;
    for (const Reach& r : reach)
      if (r.feeds) {
        feeds.push_back(r.move);
        fed = true;
      }
    if (fed) continue;
    // Where it would be fed if the movable boxes stood aside: the nearest such place, and who stands in the way.
    std::vector<Reach> free = FindReach(game, b, true);
    const Reach* goal = nullptr;
    for (const Reach& r : free)
      if (r.feeds) {
        goal = &r;
        break;
      }
    if (!goal) continue;
    std::vector<Cell> swept = SweptCells(game, goal->move);
    for (int o : units) {
      if (o == b) continue;
      bool blocks = false;
      for (int member = 0; member < int(game.Layout().boxes.size()) && !blocks; ++member) {
        if (game.Cleared(member) || !(member == o || game.SameUnit(member, o))) continue;
        blocks = Overlaps(game.Cells(member), swept);
      }
      if (!blocks) continue;
      int offered = 0;
      for (const Reach& r : FindReach(game, o)) {
        if (offered >= RoomChoices) break;
        std::vector<Cell> after = SweptCells(game, r.move);
        // Only its resting place matters: the last cells of the sweep.
        size_t cells = game.Cells(o).size();
        for (int member = 0; member < int(game.Layout().boxes.size()); ++member)
          if (member != o && !game.Cleared(member) && game.SameUnit(member, o)) cells += game.Cells(member).size();
        std::vector<Cell> rest(after.end() - std::ptrdiff_t(cells), after.end());
        if (Overlaps(rest, swept)) continue;
        room.push_back(r.move);
        ++offered;
      }
    }
  }
  if (!feeds.empty() || !room.empty()) {
    feeds.insert(feeds.end(), room.begin(), room.end());
    return feeds;
  }
  for (int b : units)
    for (const Reach& r : FindReach(game, b))
      if (r.cost < 2000) feeds.push_back(r.move);
  return feeds;
}

struct Node {
  Game game;
  int parent = -1;
  Move move;
};

}  // namespace

SolveResult Solve(const Board& board, const SolveLimits& limits) {
  SolveResult result;
  if (platform::Status ok = Check(board); !ok) {
    result.status = SolveStatus::Unsolvable;
    result.reason = ok.Message();
    return result;
  }
  std::vector<Node> nodes;
  nodes.push_back({Game(board), -1, {}});
  if (nodes[0].game.Won()) {
    result.status = SolveStatus::Solved;
    return result;
  }
  std::unordered_set<uint64_t> seen{nodes[0].game.Hash()};
  using Entry = std::pair<int, int>;  // priority, node
  auto later = [](const Entry& a, const Entry& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  };
  std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
  auto priority = [](const Game& game) { return game.CupsLeft() * 4 + game.MovesMade(); };
  open.push({priority(nodes[0].game), 0});
  bool cut = false;
  while (!open.empty()) {
    if (result.statesExpanded >= limits.maxStates) {
      cut = true;
      break;
    }
    int index = open.top().second;
    open.pop();
    ++result.statesExpanded;
    Game game = nodes[size_t(index)].game;
    if (game.MovesMade() >= limits.maxMoves) {
      cut = true;
      continue;
    }
    for (const Move& move : Candidates(game)) {
      Game next = game;
      MoveReport report = next.Apply(move);
      if (report.outcome != Outcome::Played && report.outcome != Outcome::Won) continue;
      if (!seen.insert(next.Hash()).second) continue;
      nodes.push_back({std::move(next), index, move});
      int child = int(nodes.size()) - 1;
      if (report.outcome == Outcome::Won) {
        for (int at = child; nodes[size_t(at)].parent >= 0; at = nodes[size_t(at)].parent)
          result.moves.push_back(nodes[size_t(at)].move);
        std::reverse(result.moves.begin(), result.moves.end());
        result.status = SolveStatus::Solved;
        result.reason = fmt::format("won in {} moves after {} states", result.moves.size(), result.statesExpanded);
        return result;
      }
      open.push({priority(nodes[size_t(child)].game), child});
    }
  }
  result.status = cut ? SolveStatus::LimitReached : SolveStatus::Unsolvable;
  result.reason = cut ? fmt::format("no win within {} states", result.statesExpanded)
                      : fmt::format("no win in any of the {} reachable states", result.statesExpanded);
  return result;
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
