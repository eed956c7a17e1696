#include "PlayBoard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "board/box/BlockShapes.h"

namespace levelgen {

namespace {

constexpr int NoBox = -1;

// The driver's pace (see the driver's solve): ten frames at the press and at each turn, 36 pixels a frame, and
// forty still frames before the next move; a cup takes a twelfth of a second to move up and the fly-out half a
// second.
float MoveSeconds(int turns, int cells, int cups) {
  float frames = 10.0f + 10.0f * float(turns) + 1.4f * float(cells) + 40.0f;
  float seconds = frames / 60.0f;
  if (cups > 0) seconds += 0.6f + 0.09f * float(cups);
  return seconds;
}

struct State {
  std::vector<Cell> at;
  std::vector<uint8_t> removed, touched;
  std::vector<int> ice, firstFilled, secondFilled, filled, moveBomb;
  std::vector<uint8_t> layerOn, lidOpen;
  std::vector<std::vector<int>> screws;
  std::vector<float> bombElapsed;
  std::vector<size_t> head;
  std::vector<uint8_t> gateClosed, gateLocked;
  std::vector<int> gateIce;
  std::vector<int> occupancy;
  int keysCleared = 0;
  int events = 0;
  int move = 0;                   // moves made
  std::vector<int> leftAt;        // the move after which each box flew off, -1 while it stands
  std::vector<int> openedAt;      // the move after which each box's lock or screws came off
  std::vector<int> gateOpenedAt;  // the move after which each gate's padlock came off
};

class Play {
 public:
  Play(const PlayBoard& board, bool adTilesOpen) : _board(board), _adTilesOpen(adTilesOpen) {
    size_t n = board.boxes.size();
    State& s = _state;
    s.at.resize(n);
    s.removed.assign(n, 0);
    s.touched.assign(n, 0);
    s.ice.assign(n, 0);
    s.firstFilled.assign(n, 0);
    s.secondFilled.assign(n, 0);
    s.filled.assign(n, 0);
    s.moveBomb.assign(n, 0);
    s.layerOn.assign(n, 0);
    s.lidOpen.assign(n, 1);
    s.screws.resize(n);
    s.bombElapsed.assign(n, 0);
    s.occupancy.assign(size_t(board.width * board.height), NoBox);
    for (size_t i = 0; i < n; ++i) {
      const PlayBox& box = board.boxes[i];
      s.at[i] = box.at;
      s.ice[i] = box.ice;
      s.moveBomb[i] = box.moveBomb;
      s.layerOn[i] = box.innerColour >= 0;
      s.lidOpen[i] = !box.lid || box.lidOpenAtStart;
      s.screws[i] = box.screws;
      for (Cell offset : box.offsets) {
        Cell c = box.at + offset;
        if (board.Inside(c)) s.occupancy[size_t(board.Index(c))] = int(i);
      }
      if (box.key) ++_keys;
    }
    s.leftAt.assign(n, -1);
    s.openedAt.assign(n, -1);
    for (const PlayGate& gate : board.gates) {
      s.gateOpenedAt.push_back(-1);
      s.head.push_back(0);
      s.gateClosed.push_back(gate.closing && gate.closedAtFirst);
      s.gateLocked.push_back(gate.locked);
      s.gateIce.push_back(gate.ice);
    }
  }

  State& state() { return _state; }
  void SetState(const State& s) { _state = s; }
  const std::string& fault() const { return _fault; }

  bool Blocked(Cell c) const {
    size_t i = size_t(_board.Index(c));
    return _board.blockade[i] && !(_adTilesOpen && _board.adTile[i]);
  }

  int Front(size_t gate) const {
    const auto& cups = _board.gates[gate].cups;
    return _state.head[gate] < cups.size() ? cups[_state.head[gate]] : -1;
  }
  bool GateHands(size_t gate) const {
    return !_state.gateLocked[gate] && _state.gateIce[gate] <= 0 && !_state.gateClosed[gate];
  }

  bool Live(size_t i) const { return !_state.removed[i] && !_board.boxes[i].fixed; }

  // The colour the box takes now, as the board's colour counts see it; -1 for a two-colour box.
  int CurrentColour(size_t i) const {
    const PlayBox& box = _board.boxes[i];
    if (_state.layerOn[i]) return box.colour;
    if (box.secondColour >= 0) return -1;
    return box.innerColour >= 0 ? box.innerColour : box.colour;
  }
  bool MatchesColour(size_t i, int colour) const {
    const PlayBox& box = _board.boxes[i];
    if (box.secondColour >= 0 && !_state.layerOn[i]) return colour == box.colour || colour == box.secondColour;
    return CurrentColour(i) == colour;
  }
  // Whether the box would take a cup of that colour now (room and colour; not its covers).
  bool Accepts(size_t i, int colour) const {
    if (colour < 0 || !Live(i)) return false;
    const PlayBox& box = _board.boxes[i];
    if (_state.layerOn[i]) return colour == box.colour && _state.filled[i] < box.CellCount();
    if (box.secondColour >= 0) {
      if (colour == box.colour && _state.firstFilled[i] < box.firstSegmentCells) return true;
      return colour == box.secondColour && _state.secondFilled[i] < box.CellCount() - box.firstSegmentCells;
    }
    return colour == CurrentColour(i) && _state.filled[i] < box.CellCount();
  }
  bool Takes(size_t i) const {
    return Live(i) && _state.touched[i] && _state.ice[i] <= 0 && _state.lidOpen[i] && !Locked(i);
  }
  bool Locked(size_t i) const {
    const PlayBox& box = _board.boxes[i];
    return (box.lock && _state.keysCleared < _keys) || !_state.screws[i].empty();
  }
  bool Movable(size_t i) const { return Live(i) && _state.ice[i] <= 0 && !Locked(i); }

  bool Covers(size_t i, Cell at, Cell cell) const {
    for (Cell offset : _board.boxes[i].offsets)
      if (at + offset == cell) return true;
    return false;
  }

  // Whether the box may stand at `at` (cells inside, free, and colour paths that let it through).
  bool Fits(size_t i, Cell at) const {
    for (Cell offset : _board.boxes[i].offsets) {
      Cell c = at + offset;
      if (!_board.Inside(c) || Blocked(c)) return false;
      int owner = _state.occupancy[size_t(_board.Index(c))];
      if (owner != NoBox && owner != int(i)) return false;
      int path = _board.pathColour[size_t(_board.Index(c))];
      if (path >= 0 && !MatchesColour(i, path)) return false;
    }
    return true;
  }

  bool StepAllowed(size_t i, Cell from, Cell to) const {
    Cell d = to - from;
    if (std::abs(d.x) + std::abs(d.y) != 1) return false;
    auto axis = _board.boxes[i].axis;
    if (axis == data::DirectionType::Horizontal && d.y != 0) return false;
    if (axis == data::DirectionType::Vertical && d.x != 0) return false;
    return true;
  }

  // A gate whose front cell the box covers at `at` and which would hand it a cup now.
  std::optional<size_t> FeedingGate(size_t i, Cell at) const {
    for (size_t g = 0; g < _board.gates.size(); ++g)
      if (Covers(i, at, _board.gates[g].front) && GateHands(g) && Accepts(i, Front(g)) && _state.lidOpen[i] &&
          _state.ice[i] <= 0)
        return g;
    return std::nullopt;
  }

  void Lift(size_t i) {
    for (Cell offset : _board.boxes[i].offsets) {
      Cell c = _state.at[i] + offset;
      if (_board.Inside(c) && _state.occupancy[size_t(_board.Index(c))] == int(i))
        _state.occupancy[size_t(_board.Index(c))] = NoBox;
    }
  }
  void Drop(size_t i, Cell at) {
    _state.at[i] = at;
    for (Cell offset : _board.boxes[i].offsets) _state.occupancy[size_t(_board.Index(at + offset))] = int(i);
  }

  // Fits for a member of a sliding group: the group's own cells count as free, and a colour path opens when any
  // member has its colour.
  bool FitsGroup(const std::vector<size_t>& group, size_t i, Cell at) const {
    if (group.size() == 1) return Fits(i, at);
    for (Cell offset : _board.boxes[i].offsets) {
      Cell c = at + offset;
      if (!_board.Inside(c) || Blocked(c)) return false;
      int owner = _state.occupancy[size_t(_board.Index(c))];
      if (owner != NoBox && std::find(group.begin(), group.end(), size_t(owner)) == group.end()) return false;
      int path = _board.pathColour[size_t(_board.Index(c))];
      if (path >= 0 && std::none_of(group.begin(), group.end(), [&](size_t j) { return MatchesColour(j, path); }))
        return false;
    }
    return true;
  }

  void Place(size_t i, Cell at) {
    for (Cell offset : _board.boxes[i].offsets) {
      Cell c = _state.at[i] + offset;
      if (_board.Inside(c) && _state.occupancy[size_t(_board.Index(c))] == int(i))
        _state.occupancy[size_t(_board.Index(c))] = NoBox;
    }
    _state.at[i] = at;
    for (Cell offset : _board.boxes[i].offsets) _state.occupancy[size_t(_board.Index(at + offset))] = int(i);
  }

  // After a box's layer or the box itself has filled.
  bool Cleared(size_t i, bool wholeBox) {
    State& s = _state;
    ++s.events;
    for (size_t j = 0; j < _board.boxes.size(); ++j) {
      if (j == i || !Live(j) || _board.boxes[j].moveBomb <= 0 || s.ice[j] > 0) continue;
      if (--s.moveBomb[j] <= 0) return Fail(fmt::format("the move bomb of box {} goes off", j));
    }
    if (wholeBox) {
      s.removed[i] = 1;
      s.leftAt[i] = s.move;
      for (Cell offset : _board.boxes[i].offsets) s.occupancy[size_t(_board.Index(s.at[i] + offset))] = NoBox;
    } else {
      s.layerOn[i] = 0;
      s.filled[i] = 0;
    }
    for (size_t j = 0; j < _board.boxes.size(); ++j) {
      if (!Live(j)) continue;
      if (s.ice[j] > 0) --s.ice[j];
      if (_board.boxes[j].lid && !s.layerOn[j]) s.lidOpen[j] = !s.lidOpen[j];
    }
    for (size_t g = 0; g < _board.gates.size(); ++g) {
      if (_board.gates[g].closing) s.gateClosed[g] = !s.gateClosed[g];
      if (s.gateIce[g] > 0) --s.gateIce[g];
    }
    if (wholeBox) {
      const PlayBox& box = _board.boxes[i];
      if (box.key) {
        ++s.keysCleared;
        for (size_t j = 0; j < _board.boxes.size(); ++j)
          if (_board.boxes[j].lock && s.keysCleared >= _keys) s.openedAt[j] = s.move;
      }
      if (box.screwdriver)
        for (size_t j = 0; j < _board.boxes.size(); ++j) {
          auto& list = s.screws[j];
          auto found = std::find(list.rbegin(), list.rend(), box.screwdriverId);
          if (Live(j) && found != list.rend()) {
            list.erase(std::next(found).base());
            if (list.empty()) s.openedAt[j] = s.move;
            break;
          }
        }
      if (box.holdsGateKey)
        for (size_t g = 0; g < _board.gates.size(); ++g)
          if (_board.gates[g].locked && _board.gates[g].lockId == box.gateKeyId) {
            s.gateLocked[g] = 0;
            s.gateOpenedAt[g] = s.move;
          }
    }
    return CheckLoss();
  }

  bool CheckLoss() {
    bool anyFront = false;
    for (size_t g = 0; g < _board.gates.size(); ++g) anyFront |= Front(g) >= 0;
    bool anyBox = false;
    for (size_t i = 0; i < _board.boxes.size(); ++i) anyBox |= Live(i);
    if (!anyFront || !anyBox) return true;
    std::array<int, data::EntityColorCount + 1> openBox{}, closedBox{}, openGate{}, closedGate{};
    auto at = [](int colour) { return size_t(std::clamp(colour, -1, data::EntityColorCount - 1) + 1); };
    for (size_t i = 0; i < _board.boxes.size(); ++i) {
      if (!Live(i)) continue;
      auto& tally = _state.lidOpen[i] ? openBox : closedBox;
      const PlayBox& box = _board.boxes[i];
      if (box.secondColour >= 0 && !_state.layerOn[i]) {
        ++tally[at(box.colour)];
        ++tally[at(box.secondColour)];
      } else {
        ++tally[at(CurrentColour(i))];
      }
    }
    for (size_t g = 0; g < _board.gates.size(); ++g)
      if (Front(g) >= 0) ++(_state.gateClosed[g] ? closedGate : openGate)[at(Front(g))];
    bool openPair = false, closedBoxPair = false, closedGatePair = false;
    for (size_t c = 1; c < openBox.size(); ++c) {
      openPair |= openBox[c] && openGate[c];
      closedBoxPair |= closedBox[c] && openGate[c];
      closedGatePair |= openBox[c] && closedGate[c];
    }
    if (!openPair && closedBoxPair) return Fail("the level is lost: the boxes of the gates' colours are closed");
    if (!openPair && closedGatePair) return Fail("the level is lost: the gates of the boxes' colours are closed");
    bool matched = false;
    for (size_t g = 0; g < _board.gates.size() && !matched; ++g)
      for (size_t i = 0; i < _board.boxes.size() && !matched; ++i)
        matched = Live(i) && Front(g) >= 0 && Accepts(i, Front(g));
    if (!matched) return Fail("the level is stuck: no box takes any gate's front colour");
    return true;
  }

  // Hands cups to every box that stands at a gate that feeds it, until none does. Returns the cups each box took.
  bool Feed(std::vector<int>& taken) {
    taken.assign(_board.boxes.size(), 0);
    for (int guard = 0; guard < 10000; ++guard) {
      bool handed = false;
      for (size_t g = 0; g < _board.gates.size(); ++g) {
        int colour = Front(g);
        if (colour < 0 || !GateHands(g)) continue;
        int owner = _state.occupancy[size_t(_board.Index(_board.gates[g].front))];
        if (owner == NoBox || !Takes(size_t(owner)) || !Accepts(size_t(owner), colour)) continue;
        size_t i = size_t(owner);
        const PlayBox& box = _board.boxes[i];
        if (_state.gateOpenedAt[g] >= 0 && _state.move - _state.gateOpenedAt[g] == 1)
          return Fail("a gate hands cups the moment its padlock opens");
        ++_state.head[g];
        ++taken[i];
        handed = true;
        if (_state.layerOn[i]) {
          if (++_state.filled[i] == box.CellCount() && !Cleared(i, false)) return false;
          continue;
        }
        if (box.secondColour >= 0) {
          if (colour == box.colour && _state.firstFilled[i] < box.firstSegmentCells)
            ++_state.firstFilled[i];
          else
            ++_state.secondFilled[i];
          if (_state.firstFilled[i] + _state.secondFilled[i] == box.CellCount() && !Cleared(i, true)) return false;
          continue;
        }
        if (++_state.filled[i] == box.CellCount() && !Cleared(i, true)) return false;
      }
      if (!handed) return true;
    }
    return Fail("the cups never settle");
  }

  bool Fail(std::string message) {
    if (_fault.empty()) _fault = std::move(message);
    return false;
  }

  // Plays one move; false with fault() set when it breaks.
  bool Move(const PlayMove& given, ReplayFacts& facts) {
    if (given.box < 0 || size_t(given.box) >= _board.boxes.size()) return Fail("no such box");
    size_t i = size_t(given.box);
    PlayMove move = given;
    if (given.pressed) {
      if (!Live(i) || !Covers(i, _state.at[i], *given.pressed))
        return Fail(fmt::format("box {} does not cover the pressed cell", i));
      for (Cell& at : move.at) at = at + _state.at[i];
    }
    if (!Movable(i)) return Fail(fmt::format("box {} may not move", i));
    if (move.at.size() < 2 || move.at.front() != _state.at[i]) return Fail(fmt::format("box {} is not there", i));
    // A key or screwdriver takes a moment to fly to its lock, and a full layered box a while to leave its gate: a
    // solution that moves into either at once depends on how fast the animations run.
    int now = ++_state.move;
    // A key opens its lock as it lands; the screwdriver's screws turn out one after the other before the cover
    // comes off, which takes a few moves' time.
    int settle = _board.boxes[i].screws.empty() ? 2 : 4;
    if (_state.openedAt[i] >= 0 && now - _state.openedAt[i] < settle)
      return Fail(fmt::format("box {} moves the moment it is opened", i));
    for (size_t j = 0; j < _board.boxes.size(); ++j) {
      // A layered box takes twice the cups, and its layer flies off first.
      if (_state.leftAt[j] < 0 || _board.boxes[j].innerColour < 0 || now - _state.leftAt[j] > 2) continue;
      for (Cell p : move.at)
        for (Cell o : _board.boxes[i].offsets)
          if (Covers(j, _state.at[j], p + o))
            return Fail(fmt::format("box {} crosses where box {} is still leaving", i, j));
    }
    // The boxes of a joined group slide together: every live member by the same step.
    std::vector<size_t> group{i};
    if (_board.boxes[i].joinedGroup >= 0)
      for (size_t j = 0; j < _board.boxes.size(); ++j)
        if (j != i && Live(j) && _board.boxes[j].joinedGroup == _board.boxes[i].joinedGroup) {
          if (!Movable(j)) return Fail(fmt::format("box {} holds its group", j));
          group.push_back(j);
        }
    std::vector<Cell> from;
    for (size_t j : group) {
      from.push_back(_state.at[j]);
      _state.touched[j] = 1;
    }
    int turns = 0;
    for (size_t k = 0; k < move.at.size(); ++k) {
      Cell shift = move.at[k] - move.at[0];
      if (k > 0 && !StepAllowed(i, move.at[k - 1], move.at[k])) return Fail(fmt::format("box {} cannot step there", i));
      if (k > 1 && (move.at[k] - move.at[k - 1]) != (move.at[k - 1] - move.at[k - 2])) ++turns;
      for (size_t m = 0; m < group.size(); ++m) {
        Cell at = from[m] + shift;
        if (!FitsGroup(group, group[m], at))
          return Fail(fmt::format("box {} is blocked at ({}, {})", group[m], at.x, at.y));
        if (k + 1 < move.at.size() && FeedingGate(group[m], at))
          return Fail(fmt::format("box {} takes cups on its way at ({}, {})", group[m], at.x, at.y));
      }
    }
    for (size_t j : group) Lift(j);
    for (size_t m = 0; m < group.size(); ++m) Drop(group[m], from[m] + (move.at.back() - move.at[0]));
    std::vector<int> taken;
    if (!Feed(taken)) return false;
    int took = 0;
    for (size_t j = 0; j < taken.size(); ++j) {
      bool member = std::find(group.begin(), group.end(), j) != group.end();
      if (!member && taken[j] > 0) return Fail(fmt::format("box {} takes cups while it rests", j));
      if (taken[j] > 0 && !_state.removed[j]) return Fail(fmt::format("box {} takes only part of its cups", j));
      if (member) took += taken[j];
    }
    taken[i] = took;
    float seconds = MoveSeconds(turns, int(move.at.size()) - 1, taken[i]);
    facts.seconds += seconds;
    for (size_t j = 0; j < _board.boxes.size(); ++j) {
      if (_board.boxes[j].bombSeconds <= 0 || _state.removed[j] || _state.ice[j] > 0) continue;
      _state.bombElapsed[j] += seconds;
      if (_state.bombElapsed[j] >= _board.boxes[j].bombSeconds)
        return Fail(fmt::format("the bomb of box {} goes off", j));
    }
    ++facts.moves;
    if (taken[i] == 0) ++facts.makeRoomMoves;
    return true;
  }

  bool Cleared() const {
    for (size_t i = 0; i < _board.boxes.size(); ++i)
      if (Live(i)) return false;
    for (size_t g = 0; g < _board.gates.size(); ++g)
      if (Front(g) >= 0) return false;
    return true;
  }

  // Positions the box can be dragged to from where it stands, with the path to each (for the greedy player).
  bool Reaches(size_t i, Cell target) const {
    std::vector<uint8_t> seen(size_t((_board.width + 4) * (_board.height + 4)), 0);
    auto key = [&](Cell c) { return size_t((c.y + 2) * (_board.width + 4) + (c.x + 2)); };
    std::deque<Cell> open{_state.at[i]};
    seen[key(_state.at[i])] = 1;
    const Cell steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
      Cell at = open.front();
      open.pop_front();
      if (Covers(i, at, target)) return true;
      for (Cell d : steps) {
        Cell next = at + d;
        if (next.x < -2 || next.y < -2 || next.x >= _board.width + 2 || next.y >= _board.height + 2) continue;
        if (seen[key(next)] || !StepAllowed(i, at, next) || !Fits(i, next)) continue;
        seen[key(next)] = 1;
        open.push_back(next);
      }
    }
    return false;
  }

  // Whether the gate's queue, from its front, fills the box whole.
  bool GateFills(size_t i, size_t g) const {
    const PlayBox& box = _board.boxes[i];
    const auto& cups = _board.gates[g].cups;
    size_t head = _state.head[g];
    int need = box.CellCount() - _state.filled[i];
    bool layer = _state.layerOn[i];
    int first = _state.firstFilled[i], second = _state.secondFilled[i];
    while (head < cups.size()) {
      int c = cups[head];
      if (layer) {
        if (c != box.colour) return false;
        if (--need == 0) {
          layer = false;
          need = box.CellCount();
        }
      } else if (box.secondColour >= 0) {
        if (c == box.colour && first < box.firstSegmentCells)
          ++first;
        else if (c == box.secondColour && second < box.CellCount() - box.firstSegmentCells)
          ++second;
        else
          return false;
        if (first + second == box.CellCount()) return true;
      } else {
        if (c != (box.innerColour >= 0 ? box.innerColour : box.colour)) return false;
        if (--need == 0) return true;
      }
      ++head;
    }
    return false;
  }

  // Depth-first search over greedy exits, remembering the states already seen.
  bool GreedySearch(std::unordered_set<std::string>& seen, int& budget) {
    if (Cleared()) return true;
    if (--budget < 0) return false;
    std::string key(reinterpret_cast<const char*>(_state.removed.data()), _state.removed.size());
    for (size_t h : _state.head) key += fmt::format(",{}", h);
    if (!seen.insert(key).second) return false;
    for (size_t i = 0; i < _board.boxes.size(); ++i) {
      if (!Movable(i) || !_state.lidOpen[i]) continue;
      for (size_t g = 0; g < _board.gates.size(); ++g) {
        if (!GateHands(g) || !Accepts(i, Front(g)) || !GateFills(i, g)) continue;
        if (!Reaches(i, _board.gates[g].front)) continue;
        State saved = _state;
        std::string fault = _fault;
        // Stand the box at the gate: any position that covers the front cell does.
        _state.touched[i] = 1;
        bool ok = true;
        std::vector<int> taken;
        ok = PlaceAtGate(i, g) && Feed(taken) && _state.removed[i];
        if (ok && GreedySearch(seen, budget)) return true;
        _state = std::move(saved);
        _fault = std::move(fault);
        if (budget < 0) return false;
      }
    }
    return false;
  }

  bool PlaceAtGate(size_t i, size_t g) {
    Cell front = _board.gates[g].front;
    for (Cell offset : _board.boxes[i].offsets) {
      Cell at = front - offset;
      if (Fits(i, at)) {
        Place(i, at);
        return true;
      }
    }
    return false;
  }

 private:
  const PlayBoard& _board;
  bool _adTilesOpen;
  State _state;
  int _keys = 0;
  std::string _fault;
};

}  // namespace

std::vector<Cell> ShapeCells(data::BlockType shape, int quarterTurns) {
  const board::BlockShape& table = board::GetBlockShape(shape);
  std::vector<Cell> cells;
  for (auto c : table.cells) {
    Cell cell{c.x, c.y};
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

int PlayBoard::FreeCells() const { return int(std::count(blockade.begin(), blockade.end(), uint8_t(0))); }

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
  size_t cells = size_t(board.width * board.height);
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
    int twiceX = int(std::lround(block.horizontalPositionValue)) + board.width - w;
    int twiceY = int(std::lround(block.verticalPositionValue)) + board.height - h;
    if (twiceX % 2 != 0 || twiceY % 2 != 0) return platform::Error{fmt::format("box {} stands between cells", k)};
    box.at = {twiceX / 2, twiceY / 2};
    for (Cell c : box.offsets)
      if (!board.Inside(box.at + c)) return platform::Error{fmt::format("box {} lies outside the board", k)};
    box.colour = block.matchedGateId;
    if (block.hasLayer) box.innerColour = block.layerMatchedGateId;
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
    if (!box.fixed) {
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

platform::Result<ReplayFacts> Replay(const PlayBoard& board, const std::vector<PlayMove>& moves, bool adTilesOpen) {
  Play play(board, adTilesOpen);
  ReplayFacts facts;
  for (size_t k = 0; k < moves.size(); ++k)
    if (!play.Move(moves[k], facts)) return platform::Error{fmt::format("move {}: {}", k + 1, play.fault())};
  if (!play.Cleared()) return platform::Error{"the moves do not clear the board"};
  return facts;
}

bool GreedyWins(const PlayBoard& board) {
  Play play(board, false);
  // Boxes on the board start untouched; the greedy player touches each as it drags it.
  std::unordered_set<std::string> seen;
  int budget = 20000;
  return play.GreedySearch(seen, budget);
}

std::string SolutionJson(const PlayBoard& board, const std::vector<PlayMove>& moves) {
  std::string text = "{\n  \"moves\": [\n";
  for (size_t k = 0; k < moves.size(); ++k) {
    const PlayMove& move = moves[k];
    Cell first = board.boxes[size_t(move.box)].offsets[0];
    std::vector<Cell> corners{move.at.front()};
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

platform::Result<std::vector<PlayMove>> ParseSolutionMoves(const PlayBoard& board, std::string_view json) {
  auto root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.contains("moves") || !root["moves"].is_array())
    return platform::Error{"a solution is an object with a list of moves"};
  std::vector<PlayMove> moves;
  for (const auto& item : root["moves"]) {
    PlayMove move;
    move.box = item.value("box", -1);
    if (move.box < 0 || size_t(move.box) >= board.boxes.size()) return platform::Error{"a move names no box"};
    const auto& path = item["path"];
    if (!path.is_array() || path.size() < 2) return platform::Error{"a move's path has fewer than two cells"};
    Cell pressed{path[0][0].get<int>(), path[0][1].get<int>()};
    move.pressed = pressed - Cell{1, 1};
    move.at.push_back({0, 0});
    Cell last = pressed;
    for (size_t j = 1; j < path.size(); ++j) {
      Cell next{path[j][0].get<int>(), path[j][1].get<int>()};
      Cell d = next - last;
      if ((d.x != 0) == (d.y != 0)) return platform::Error{"a move's path leaves its row and column"};
      Cell unit{d.x > 0 ? 1 : d.x < 0 ? -1 : 0, d.y > 0 ? 1 : d.y < 0 ? -1 : 0};
      for (Cell c = last; c != next;) {
        c = c + unit;
        move.at.push_back(c - pressed);
      }
      last = next;
    }
    moves.push_back(std::move(move));
  }
  return moves;
}

}  // namespace levelgen
