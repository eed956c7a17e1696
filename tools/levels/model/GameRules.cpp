// The rules of play on the model board: which box may move where, the cups that follow a release, and every
// consequence of a clear, as the real board has them.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <queue>

#include "model/BoardModel.h"
#include "model/PreparedBoard.h"

namespace levels {

namespace {

constexpr Cell Directions[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

uint64_t Mix(uint64_t hash, uint64_t value) {
  // The old hash goes into the sum, so the order of the words matters: callers must feed boxes and
  // gates in a fixed order.
  hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
  return hash * 0xff51afd7ed558ccdull;
}

}  // namespace

// ---- the prepared board ----

std::shared_ptr<const PreparedBoard> Prepare(const Board& board) {
  // Works out once what stays the same during play. Copies of a Game share the result through the
  // pointer, so it must not change after this function returns; what a move changes belongs in
  // BoxState and GateState.
  auto prepared = std::make_shared<PreparedBoard>();
  PreparedBoard& p = *prepared;
  p.board = board;
  p.width = board.width;
  p.height = board.height;
  size_t cells = size_t(p.width) * size_t(p.height);
  p.solid.assign(cells, 0);
  p.pathColor.assign(cells, -1);
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) p.solid[p.Index({x, y})] = 1;
  // The bounds are tested here because a Game can be built from a board that has not been through
  // Check.
  for (Cell c : board.blocked)
    if (p.InBounds(c)) p.solid[p.Index(c)] = 1;
  for (const auto& group : board.adTiles)
    for (Cell c : group)
      if (p.InBounds(c)) p.solid[p.Index(c)] = 1;
  // Like `solid` but with the frame left free. Moves are tested against `solid`; only the question
  // whether a box could ever fit at a gate reads this map.
  p.blockade.assign(cells, 0);
  for (Cell c : board.blocked)
    if (p.InBounds(c)) p.blockade[p.Index(c)] = 1;
  for (const auto& group : board.adTiles)
    for (Cell c : group)
      if (p.InBounds(c)) p.blockade[p.Index(c)] = 1;
  for (const auto& path : board.colorPaths)
    if (p.InBounds(path.cell)) p.pathColor[p.Index(path.cell)] = int8_t(path.color);

  for (const ModelGate& gate : board.gates) {
    // The cells just inside the board from the gate: a Top gate at (3, 9) has its front at (3, 8),
    // as rows count upwards. One list is added for each gate, so gateFronts has the gates'
    // indices.
    std::vector<Cell> fronts;
    for (Cell c : gate.cells) {
      switch (gate.side) {
        case Side::Top:
          fronts.push_back({c.x, c.y - 1});
          break;
        case Side::Down:
          fronts.push_back({c.x, c.y + 1});
          break;
        case Side::Left:
          fronts.push_back({c.x + 1, c.y});
          break;
        case Side::Right:
          fronts.push_back({c.x - 1, c.y});
          break;
      }
    }
    p.gateFronts.push_back(std::move(fronts));
  }
  for (const ModelBox& box : board.boxes) p.keyCount += box.key ? 1 : 0;

  // Joined groups: each member's neighbours in its group, by an edge or a corner, as the group was set up.
  size_t count = board.boxes.size();
  p.neighbours.assign(count, {});
  auto covers = [&](size_t b, Cell c) {
    return std::find(board.boxes[b].cells.begin(), board.boxes[b].cells.end(), c) != board.boxes[b].cells.end();
  };
  // Worked out from the start cells and never again: a group slides as one, so its members keep
  // their places to each other. The relation holds both ways, which LeaveGroup needs.
  for (size_t a = 0; a < count; ++a) {
    if (board.boxes[a].group < 0) continue;
    for (size_t b = 0; b < count; ++b) {
      if (a == b || board.boxes[b].group != board.boxes[a].group) continue;
      bool near = false;
      for (Cell c : board.boxes[a].cells)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          for (int dy = -1; dy <= 1 && !near; ++dy)
            if ((dx || dy) && covers(b, {c.x + dx, c.y + dy})) near = true;
      if (near) p.neighbours[a].push_back(int(b));
    }
  }
  return prepared;
}

// ---- the game ----

class GameRules {
 public:
  // Works directly on the game's state and keeps no copy. The const functions of Game and the free
  // functions below cast the const away to build it, so they may call only its const methods.
  explicit GameRules(Game& game) : g(game), p(*game._prepared), board(p.board) {}

  Game& g;
  const PreparedBoard& p;
  const Board& board;

  const ModelBox& Box(int b) const { return board.boxes[size_t(b)]; }
  Game::BoxState& State(int b) { return g._boxes[size_t(b)]; }
  const Game::BoxState& State(int b) const { return g._boxes[size_t(b)]; }

  bool Locked(int b) const {
    const ModelBox& box = Box(b);
    // One key is not enough: the lock holds until every key box of the board has cleared.
    if (box.lock && g._keysCleared < p.keyCount) return true;
    // With three sets the full mask is 7; a mask of 5 means the middle set is still closed.
    if (!box.screws.empty() && State(b).screwsOpen != (1u << box.screws.size()) - 1) return true;
    return false;
  }

  bool Live(int b) const { return !State(b).cleared; }

  bool Full(int b) const {
    const Game::BoxState& s = State(b);
    return s.filled >= int(Box(b).cells.size());
  }

  // While the outer layer is on, the box fills as one piece in the layer's colour and the segments
  // do not count.
  bool Multi(int b) const { return Box(b).segmentColors[0] >= 0 && !State(b).layerOn; }

  int SegmentRoom(int b, int segment) const {
    // A box of 6 cells with a split of 4 has segments of 4 and 2.
    int size = segment == 0 ? Box(b).segmentSplit : int(Box(b).cells.size()) - Box(b).segmentSplit;
    return size - State(b).segmentFilled[segment];
  }

  // The segment that would take a cup of this colour: the first of its colour with room; -1 for none.
  int SegmentFor(int b, int color) const {
    for (int s = 0; s < 2; ++s)
      if (Box(b).segmentColors[s] == color && SegmentRoom(b, s) > 0) return s;
    return -1;
  }

  // The single colour the box asks for now. -1 stands for a multi-colour box without its layer,
  // where SegmentFor has to be asked instead.
  int CurrentColor(int b) const {
    if (State(b).layerOn) return Box(b).layerColor;
    if (Multi(b)) return -1;
    return Box(b).color;
  }

  // The layer lies over the lid: while it is on, cups go into it however the lid stands.
  bool LidOpen(int b) const { return State(b).layerOn || !Box(b).limitedLid || State(b).lidOpen; }

  // Whether the box, wherever it stands, would take a cup of this colour now (its touch aside).
  bool Accepts(int b, int color) const {
    const ModelBox& box = Box(b);
    // Screws do not appear here: they stop the box from being dragged, while a box with a lock
    // takes no cups until the keys have cleared.
    if (!Live(b) || box.fixed || State(b).ice > 0 || !LidOpen(b) || (box.lock && Locked(b)) || Full(b)) return false;
    int current = CurrentColor(b);
    return current == color || (current == -1 && SegmentFor(b, color) >= 0);
  }

  // Whether the gate would hand over a cup now, if a box were there to take it.
  bool Handing(int gate) const {
    const Game::GateState& s = g._gates[size_t(gate)];
    return s.front < int(board.gates[size_t(gate)].cups.size()) && !s.closed && !s.locked && s.ice == 0;
  }

  // Gives the next cup even when the gate is closed, locked or iced, as LossRules needs; ask
  // Handing for whether it can be handed over. -1 once the queue is empty.
  int Front(int gate) const {
    const Game::GateState& s = g._gates[size_t(gate)];
    const auto& cups = board.gates[size_t(gate)].cups;
    return s.front < int(cups.size()) ? cups[size_t(s.front)] : -1;
  }

  // One cell on one front is enough. The offset is a parameter so that the caller decides which
  // place is tested.
  bool TouchesAt(int b, Cell offset, int gate) const {
    for (Cell front : p.gateFronts[size_t(gate)])
      for (Cell c : Box(b).cells)
        if (c + offset == front) return true;
    return false;
  }

  // The boxes that move together with b: its joined group's members still held in it, or b alone.
  std::vector<int> Unit(int b) const {
    // The box asked for comes first. Membership rests on the `grouped` flag as well as the group
    // id, since a box let go by LeaveGroup keeps its id.
    std::vector<int> unit{b};
    if (Box(b).group < 0 || !State(b).grouped) return unit;
    for (int o = 0; o < int(board.boxes.size()); ++o)
      if (o != b && Live(o) && State(o).grouped && Box(o).group == Box(b).group) unit.push_back(o);
    return unit;
  }

  // One member of the right colour opens the path for the whole unit. What counts is the colour
  // showing: the layer's while it is on, either segment's for a multi-colour box.
  bool UnitMatchesPath(const std::vector<int>& unit, int color) const {
    for (int b : unit) {
      if (State(b).layerOn ? Box(b).layerColor == color
                           : (Multi(b) ? Box(b).segmentColors[0] == color || Box(b).segmentColors[1] == color
                                       : Box(b).color == color))
        return true;
    }
    return false;
  }

  // An empty text means the box is free to go. It speaks for this box alone; callers ask it for
  // each member of the unit.
  std::string WhyHeld(int b) const {
    const ModelBox& box = Box(b);
    if (!Live(b)) return "the box has left the board";
    if (box.fixed) return "the box never moves";
    if (State(b).ice > 0) return "the box is iced";
    if (Locked(b)) return "the box is locked";
    // A box freed during move 5 has freedAt 5 and stays held while the move count is 5; one more
    // move or a Wait lets it go.
    if (State(b).freedAt >= 0 && g._moves <= State(b).freedAt) return "the key or screwdriver is still on its way";
    return {};
  }

  // Occupancy of the resting boxes outside the unit.
  void Occupancy(const std::vector<int>& unit, std::vector<uint8_t>& out, bool skipMovable = false) const {
    out.assign(p.solid.size(), 0);
    for (int b = 0; b < int(board.boxes.size()); ++b) {
      // The unit's own cells are left out, otherwise it would run into the place it is just
      // leaving.
      if (!Live(b) || std::find(unit.begin(), unit.end(), b) != unit.end()) continue;
      // Used by FindReach to plan a way through boxes that could be dragged aside; held and fixed
      // boxes stay in the way.
      if (skipMovable && WhyHeld(b).empty()) continue;
      for (Cell c : Box(b).cells) {
        Cell at = c + State(b).offset;
        if (p.InBounds(at)) out[p.Index(at)] = 1;
      }
    }
  }

  // Whether the unit, shifted by `shift` from where it rests, fits on free cells it may cross.
  bool Fits(const std::vector<int>& unit, Cell shift, const std::vector<uint8_t>& occupied,
            const std::array<bool, data::EntityColorCount>& pathOpen) const {
    for (int b : unit)
      for (Cell c : Box(b).cells) {
        Cell at = c + State(b).offset + shift;
        // Must come before Index, which needs a cell within the grid.
        if (!p.InBounds(at)) return false;
        size_t i = p.Index(at);
        if (p.solid[i] || occupied[i]) return false;
        int8_t color = p.pathColor[i];  // -1: no colour path
        if (color >= 0 && !pathOpen[size_t(color)]) return false;
      }
    return true;
  }

  // The front cells where a member of the unit would take a cup: the drag must not pause or pass there.
  struct Spot {
    int box;
    Cell front;
  };
  // Taken once before a drag and valid to its end, because gates, fills and colours change only
  // after the release.
  std::vector<Spot> HotSpots(const std::vector<int>& unit) const {
    std::vector<Spot> spots;
    for (int gate = 0; gate < int(board.gates.size()); ++gate) {
      if (!Handing(gate)) continue;
      for (int b : unit)
        if (Accepts(b, Front(gate)))
          for (Cell front : p.gateFronts[size_t(gate)]) spots.push_back({b, front});
    }
    return spots;
  }

  bool Hot(const std::vector<Spot>& spots, Cell shift) const {
    for (const Spot& spot : spots)
      for (Cell c : Box(spot.box).cells)
        if (c + State(spot.box).offset + shift == spot.front) return true;
    return false;
  }

  std::array<bool, data::EntityColorCount> PathsOpen(const std::vector<int>& unit) const {
    // Answers the colour question once for each colour, so that Fits need not go through the unit
    // again for each cell it tests.
    std::array<bool, data::EntityColorCount> open{};
    for (int c = 0; c < data::EntityColorCount; ++c) open[size_t(c)] = UnitMatchesPath(unit, c);
    return open;
  }

  // ---- consequences ----

  struct Settle {
    // What Run reports back. The two texts are empty unless the thing happened, and cups taken by
    // boxes outside the unit are not counted.
    int cups = 0;     // cups taken by the moved unit
    int cleared = 0;  // boxes that left
    std::string undetermined;
    std::string lost;
  };

  // Everything a clear (of a full box, or of an outer layer) sets off.
  void OnClear(int b, bool layer, Settle& settle, std::vector<int>& changedGates, std::vector<int>& changedLids) {
    // The caller has already marked the box as cleared or taken its layer off, and the tests for
    // live boxes below rely on that. The changed gates and lids are collected so that Run can tell
    // whether one turned while it was feeding.
    ++g._clears;
    for (int gate = 0; gate < int(board.gates.size()); ++gate) {
      Game::GateState& s = g._gates[size_t(gate)];
      if (board.gates[size_t(gate)].closing) {
        s.closed = !s.closed;
        changedGates.push_back(gate);
      }
      if (s.ice > 0) --s.ice;
    }
    for (int o = 0; o < int(board.boxes.size()); ++o) {
      // After a layer the box is still on the board, so its own lid turns with the others.
      if (!Live(o) || (o == b && !layer)) continue;
      Game::BoxState& s = State(o);
      if (s.ice > 0) --s.ice;
      if (Box(o).limitedLid) {
        s.lidOpen = !s.lidOpen;
        changedLids.push_back(o);
      }
    }
    // The move bombs count every box and layer that goes, but not their own, and stand still under ice.
    for (int o = 0; o < int(board.boxes.size()); ++o) {
      if (o == b || !Live(o) || Box(o).moveBomb <= 0) continue;
      Game::BoxState& s = State(o);
      // The ice was counted down just above, so the clear that melts a box's last ice also counts
      // for its bomb: ice 1 and bomb 3 become 0 and 2.
      if (s.ice > 0 || s.moveBomb <= 0) continue;
      if (--s.moveBomb == 0 && settle.lost.empty()) settle.lost = fmt::format("the move bomb of box {} went off", o);
    }
    Game::BoxState& self = State(b);
    // A key or a screwdriver acts once, at the first clear of its box.
    if (Box(b).key && !self.keyUsed) {
      self.keyUsed = true;
      // Only the last key frees the locked boxes. On a key box with a layer, the layer's clear is
      // already the first one and uses the key.
      if (++g._keysCleared == p.keyCount)
        for (int o = 0; o < int(board.boxes.size()); ++o)
          if (Live(o) && Box(o).lock) State(o).freedAt = int16_t(g._moves);
    } else if (Box(b).screwdriver >= 0 && !self.keyUsed) {
      self.keyUsed = true;
      int id = Box(b).screwdriver;
      for (int o = 0; o < int(board.boxes.size()); ++o) {
        const auto& screws = Box(o).screws;
        if (!Live(o) || screws.empty()) continue;
        // One screwdriver opens one set on each box, the last closed one of its id. With sets {2,
        // 5, 2} a first screwdriver 2 gives mask 4, a second one 5, and a screwdriver 5 then
        // completes 7.
        for (size_t i = screws.size(); i-- > 0;)
          if (screws[i] == id && !(State(o).screwsOpen & (1u << i))) {
            State(o).screwsOpen |= 1u << i;
            // The screws turn out one after the other before the cover comes off: the box waits three moves.
            if (State(o).screwsOpen == (1u << screws.size()) - 1) State(o).freedAt = int16_t(g._moves + 2);
            break;
          }
      }
    }
    if (!layer) {
      // Remembered only for boxes that had a layer; Apply uses it to refuse drags through the
      // place the box is leaving.
      if (Box(b).layerColor >= 0) self.leftAt = int16_t(g._moves);
      // A gate key, unlike a key or screwdriver, waits until the box itself goes; losing the layer
      // does not unlock the gate.
      if (Box(b).gateKey >= 0)
        for (int gate = 0; gate < int(board.gates.size()); ++gate)
          if (board.gates[size_t(gate)].lockId == Box(b).gateKey) g._gates[size_t(gate)].locked = false;
      LeaveGroup(b);
    }
  }

  // A box leaving its joined group: the members left without a neighbour in it go their own way.
  void LeaveGroup(int b) {
    if (!State(b).grouped) return;
    State(b).grouped = false;
    int group = Box(b).group;
    std::vector<int> members;
    for (int o = 0; o < int(board.boxes.size()); ++o)
      if (Live(o) && o != b && State(o).grouped && Box(o).group == group) members.push_back(o);
    // One pass is enough: a member is let go only when no grouped neighbour is left, and as
    // neighbours are mutual, nobody else loses one by it. Members that still have a neighbour stay
    // one unit even if the group has fallen into separate parts.
    for (size_t i = members.size(); i-- > 0;) {
      int m = members[i];
      if (!State(m).grouped) continue;
      bool near = false;
      for (int n : p.neighbours[size_t(m)])
        if (n != b && Live(n) && State(n).grouped) near = true;
      if (!near) State(m).grouped = false;
    }
  }

  // Hands cups over until nothing changes, in rounds of one cup for each gate that has a box to feed.
  void Run(const std::vector<int>& moved, Settle& settle) {
    int gates = int(board.gates.size());
    std::vector<int> receiver(static_cast<size_t>(gates));
    std::vector<int> feeders(board.boxes.size());
    // A round that goes on hands over at least one cup, so the queues run dry and end the loop.
    // Receivers are chosen for every gate before a cup moves, so the order of the gates does not
    // decide who is fed.
    for (int round = 0; round < 10000; ++round) {
      std::fill(feeders.begin(), feeders.end(), 0);
      bool any = false;
      for (int gate = 0; gate < gates; ++gate) {
        receiver[size_t(gate)] = -1;
        if (!Handing(gate)) continue;
        int color = Front(gate);
        for (int b = 0; b < int(board.boxes.size()); ++b) {
          // Only a box that some move has set down takes cups: one that starts in front of a gate
          // gets nothing until it has been dragged.
          if (!State(b).touched || !TouchesAt(b, State(b).offset, gate) || !Accepts(b, color)) continue;
          if (receiver[size_t(gate)] >= 0) {
            // The state may be half changed when this returns; Apply puts the copy it made back.
            settle.undetermined = fmt::format("boxes {} and {} both wait on gate {}", receiver[size_t(gate)], b, gate);
            return;
          }
          receiver[size_t(gate)] = b;
        }
        if (receiver[size_t(gate)] >= 0) {
          any = true;
          if (++feeders[size_t(receiver[size_t(gate)])] > 1) {
            settle.undetermined = fmt::format("box {} is fed by two gates at once", receiver[size_t(gate)]);
            return;
          }
        }
      }
      if (!any) return;

      struct Clear {
        int box;
        bool layer;
      };
      // Collected first and acted on when each gate has handed its cup, so a clear cannot close a
      // gate in the middle of a round.
      std::vector<Clear> clears;
      for (int gate = 0; gate < gates; ++gate) {
        int b = receiver[size_t(gate)];
        if (b < 0) continue;
        // Read before the queue moves on, as Front would then give the next cup.
        int color = Front(gate);
        ++g._gates[size_t(gate)].front;
        Game::BoxState& s = State(b);
        // `filled` counts the cups of both segments together, so the box is full only when both
        // are. The segment must be picked while the count still shows its room.
        if (!s.layerOn && Multi(b)) ++s.segmentFilled[SegmentFor(b, color)];
        ++s.filled;
        if (std::find(moved.begin(), moved.end(), b) != moved.end()) ++settle.cups;
        // Notes whether the layer or the box was filled, since the flag is about to change. A box
        // has one feeder in a round and so appears here once at most.
        if (s.filled >= int(Box(b).cells.size())) clears.push_back({b, s.layerOn});
      }
      std::vector<int> changedGates, changedLids;
      for (const Clear& clear : clears) {
        Game::BoxState& s = State(clear.box);
        if (clear.layer) {
          s.layerOn = false;
          // The count starts again for the box underneath, which needs a full set of cups of its
          // own.
          s.filled = 0;
        } else {
          // Set before OnClear, so that the box is passed over when the counters of the live boxes
          // move.
          s.cleared = true;
          ++settle.cleared;
        }
        OnClear(clear.box, clear.layer, settle, changedGates, changedLids);
      }
      // A gate that opens or closes, or a lid that turns, while another gate is still handing cups to that box
      // or from that gate, lands between two cups at a moment only the animation decides.
      for (int gate = 0; gate < gates; ++gate) {
        int b = receiver[size_t(gate)];
        // A box that has gone, or one that has just lost its layer and is empty, is not in the
        // middle of a fill.
        if (b < 0 || State(b).cleared || (!State(b).layerOn && State(b).filled == 0)) continue;
        bool cut = std::find(changedGates.begin(), changedGates.end(), gate) != changedGates.end() ||
                   std::find(changedLids.begin(), changedLids.end(), b) != changedLids.end();
        bool stillFeeding = Handing(gate) || g._gates[size_t(gate)].closed;
        if (cut && stillFeeding && Front(gate) >= 0 &&
            (CurrentColor(b) == Front(gate) || SegmentFor(b, Front(gate)) >= 0)) {
          settle.undetermined = fmt::format("a clear turns gate {} or the lid of box {} while it feeds", gate, b);
          return;
        }
      }
    }
  }

  // The real game's two checks that end a level as lost once the cups and boxes are at rest.
  std::string LossRules() const {
    // Tallies by colour what the boxes ask for and what the gates have in front. An empty text
    // means the level goes on.
    std::array<int, data::EntityColorCount> openBox{}, closedBox{}, openGate{}, closedGate{};
    int remaining = 0;
    for (int b = 0; b < int(board.boxes.size()); ++b) {
      if (!Live(b) || Box(b).fixed) continue;
      ++remaining;
      auto& tally = LidOpen(b) ? openBox : closedBox;
      auto add = [&](int color) {
        if (color >= 0 && color < data::EntityColorCount) ++tally[size_t(color)];
      };
      if (Multi(b)) {
        add(Box(b).segmentColors[0]);
        add(Box(b).segmentColors[1]);
      } else {
        add(CurrentColor(b));
      }
    }
    if (remaining == 0) return {};
    for (int gate = 0; gate < int(board.gates.size()); ++gate) {
      int color = Front(gate);
      if (color < 0) continue;
      // Only `closed` puts a gate on the shut side; a locked or iced gate counts as open here.
      ++(g._gates[size_t(gate)].closed ? closedGate : openGate)[size_t(color)];
    }
    auto any = [](const auto& boxes, const auto& gates) {
      for (size_t c = 0; c < boxes.size(); ++c)
        if (boxes[c] > 0 && gates[c] > 0) return true;
      return false;
    };
    // One colour with an open box and an open gate is enough to go on. If no colour has both, the
    // level is lost when a shut lid or a closed gate is what keeps a matching pair apart;
    // otherwise the next rule decides.
    if (!any(openBox, openGate)) {
      if (any(closedBox, openGate)) return "every box of an open gate's colour is shut by its lid";
      if (any(openBox, closedGate)) return "every gate of a box's colour is closed";
    }
    // The wrong-order rule: a box of a gate's front colour that could never be set against that gate, while no
    // box of any front colour could.
    bool fit = false, noFit = false;
    // A single pair that fits settles the question, so both loops stop at the first.
    for (int gate = 0; gate < int(board.gates.size()) && !fit; ++gate) {
      int color = Front(gate);
      if (color < 0) continue;
      for (int b = 0; b < int(board.boxes.size()) && !fit; ++b) {
        if (!Live(b) || Box(b).fixed || Full(b)) continue;
        if (CurrentColor(b) != color && !(Multi(b) && SegmentFor(b, color) >= 0)) continue;
        if (CouldEverFit(b, gate))
          fit = true;
        else
          noFit = true;
      }
    }
    // When no box has a front colour at all, both flags stay false and this rule does not end the
    // level.
    if (!fit && noFit) return "no box of a gate's front colour can ever reach that gate";
    return {};
  }

  bool CouldEverFit(int b, int gate) const {
    // Tries each cell of the box on each front cell. With cells (1, 1), (2, 1) and a front at (3,
    // 5) it tests columns 3 and 4, then 2 and 3, in row 5. Other boxes, colour paths and the box's
    // axis are not looked at.
    const auto& cells = Box(b).cells;
    for (Cell front : p.gateFronts[size_t(gate)])
      for (Cell anchor : cells) {
        bool fits = true;
        for (Cell c : cells) {
          Cell at = front + (c - anchor);
          if (!p.InBounds(at) || p.blockade[p.Index(at)]) {
            fits = false;
            break;
          }
        }
        if (fits) return true;
      }
    return false;
  }
};

Game::Game(const Board& board) : _prepared(Prepare(board)) {
  for (const ModelBox& box : board.boxes) {
    BoxState s;
    s.ice = int16_t(box.ice);
    s.moveBomb = int16_t(box.moveBomb);
    s.layerOn = box.layerColor >= 0;
    // A box without a limited lid counts as open for good.
    s.lidOpen = !box.limitedLid || box.lidOpenAtStart;
    s.grouped = box.group >= 0;
    _boxes.push_back(s);
  }
  for (const ModelGate& gate : board.gates) {
    GateState s;
    s.ice = int16_t(gate.ice);
    // A gate that does not open and close starts open even if it is marked as closed at the start,
    // since no clear would ever turn it.
    s.closed = gate.closing && gate.closedAtStart;
    s.locked = gate.lockId >= 0;
    _gates.push_back(s);
  }
  // A group member alone in its group from the start is a box of its own.
  for (size_t b = 0; b < _boxes.size(); ++b)
    if (_boxes[b].grouped && _prepared->neighbours[b].empty()) _boxes[b].grouped = false;
}

const Board& Game::Layout() const { return _prepared->board; }

std::vector<Cell> Game::Cells(int box) const {
  std::vector<Cell> cells;
  for (Cell c : Layout().boxes[size_t(box)].cells) cells.push_back(c + _boxes[size_t(box)].offset);
  return cells;
}

// The flags must hold on both sides: the same group id alone does not join boxes that have left
// their group.
bool Game::SameUnit(int a, int b) const {
  if (a == b) return true;
  const auto& boxes = Layout().boxes;
  return _boxes[size_t(a)].grouped && _boxes[size_t(b)].grouped && !_boxes[size_t(a)].cleared &&
         !_boxes[size_t(b)].cleared && boxes[size_t(a)].group == boxes[size_t(b)].group;
}

bool Game::Movable(int box) const {
  GameRules rules(const_cast<Game&>(*this));
  // One iced or locked member holds the whole group.
  for (int b : rules.Unit(box))
    if (!rules.WhyHeld(b).empty()) return false;
  return true;
}

std::vector<int> Game::Queue(int gate) const {
  const auto& cups = Layout().gates[size_t(gate)].cups;
  return {cups.begin() + _gates[size_t(gate)].front, cups.end()};
}

bool Game::GateOpen(int gate) const {
  const GateState& s = _gates[size_t(gate)];
  return !s.closed && !s.locked && s.ice == 0;
}

// Fixed boxes do not count, so a board with nothing to clear is won from the start and Apply
// refuses any move on it.
bool Game::Won() const {
  if (_lost) return false;
  for (size_t b = 0; b < _boxes.size(); ++b)
    if (!_boxes[b].cleared && !Layout().boxes[b].fixed) return false;
  return true;
}

int Game::CupsLeft() const {
  int left = 0;
  for (size_t b = 0; b < _boxes.size(); ++b) {
    const ModelBox& box = Layout().boxes[b];
    if (_boxes[b].cleared || box.fixed) continue;
    int cells = int(box.cells.size());
    // A layer asks for a full set before the box does: 4 cells with one cup in the layer leave 3 +
    // 4 = 7.
    left += cells - _boxes[b].filled + (_boxes[b].layerOn ? cells : 0);
  }
  return left;
}

uint64_t Game::Hash() const {
  uint64_t hash = 0x12345678ull;
  for (const BoxState& s : _boxes) {
    // Each number is cut to one byte, so an offset of -1 goes in as 255. The second segment's fill
    // follows from `filled` and the first. The clock, the move count and leftAt are not part of
    // the hash: games that differ only in these hash alike.
    uint64_t word =
        uint64_t(uint8_t(s.offset.x)) | uint64_t(uint8_t(s.offset.y)) << 8 | uint64_t(uint8_t(s.filled)) << 16 |
        uint64_t(uint8_t(s.segmentFilled[0])) << 24 | uint64_t(uint8_t(s.ice)) << 32 |
        uint64_t(uint8_t(s.moveBomb)) << 40 |
        uint64_t(s.cleared | s.layerOn << 1 | s.lidOpen << 2 | s.touched << 3 | s.grouped << 4 | s.keyUsed << 5) << 48;
    hash = Mix(hash, word);
    hash = Mix(hash, s.screwsOpen | uint64_t(uint16_t(s.freedAt)) << 32);
  }
  for (const GateState& s : _gates)
    hash = Mix(hash, uint64_t(uint16_t(s.front)) | uint64_t(uint16_t(s.ice)) << 16 | uint64_t(s.closed) << 32 |
                         uint64_t(s.locked) << 33);
  return Mix(hash, uint64_t(_keysCleared));
}

MoveReport Game::Apply(const Move& move) {
  MoveReport report;
  auto refuse = [&](Outcome outcome, std::string reason) {
    report.outcome = outcome;
    report.reason = std::move(reason);
    return report;
  };
  if (_lost) return refuse(Outcome::Illegal, "the level is already lost");
  if (Won()) return refuse(Outcome::Illegal, "the level is already won");
  GameRules rules(*this);
  const Board& board = Layout();
  if (move.box < 0 || move.box >= int(board.boxes.size()))
    return refuse(Outcome::Illegal, fmt::format("the board has no box {}", move.box));
  std::vector<int> unit = rules.Unit(move.box);
  // The first held member refuses the drag for the whole unit, and the reason names that member.
  for (int b : unit)
    if (std::string why = rules.WhyHeld(b); !why.empty())
      return refuse(Outcome::Illegal, fmt::format("box {}: {}", b, why));
  if (move.path.size() < 2) return refuse(Outcome::Illegal, "a path needs two cells or more");
  std::vector<Cell> cells = Cells(move.box);
  // The path belongs to the pressed cell; the boxes follow by the difference from its first entry,
  // so it has to start on the box that is named.
  if (std::find(cells.begin(), cells.end(), move.path.front()) == cells.end())
    return refuse(Outcome::Illegal,
                  fmt::format("box {} does not cover [{}, {}]", move.box, move.path.front().x, move.path.front().y));
  // A joined group slides freely whatever axes its members have; the axis binds a box again once
  // it moves alone.
  Axis axis = unit.size() == 1 ? board.boxes[size_t(move.box)].axis : Axis::Free;
  std::vector<uint8_t> occupied;
  // Taken once for the whole drag, as nothing outside the unit moves until the release.
  rules.Occupancy(unit, occupied);
  auto open = rules.PathsOpen(unit);
  std::vector<GameRules::Spot> spots = rules.HotSpots(unit);
  // A box can rest unfed at a gate that suits it, for example at its start place, where it has not
  // been touched yet.
  if (rules.Hot(spots, {0, 0}))
    return refuse(Outcome::Undetermined, "the box would take cups as soon as it is picked up");
  Cell shift{0, 0};
  for (size_t i = 1; i < move.path.size(); ++i) {
    Cell d = move.path[i] - move.path[i - 1];
    // True both for a slanted step and for one that stays in place: (2, 1) and (0, 0) are refused,
    // (3, 0) passes.
    if ((d.x != 0) == (d.y != 0)) return refuse(Outcome::Illegal, fmt::format("step {} is not a straight run", i));
    if ((axis == Axis::Horizontal && d.y != 0) || (axis == Axis::Vertical && d.x != 0))
      return refuse(Outcome::Illegal, fmt::format("step {} leaves the box's axis", i));
    Cell unitStep{d.x > 0 ? 1 : d.x < 0 ? -1 : 0, d.y > 0 ? 1 : d.y < 0 ? -1 : 0};
    int length = std::abs(d.x) + std::abs(d.y);
    // Goes cell by cell, so a long run cannot jump over a box or past a gate.
    for (int k = 0; k < length; ++k) {
      shift = shift + unitStep;
      if (!rules.Fits(unit, shift, occupied, open))
        return refuse(Outcome::Illegal, fmt::format("step {} runs into something", i));
      // Only the very last cell of the path may be one where the box is fed.
      bool last = i + 1 == move.path.size() && k + 1 == length;
      if (!last && rules.Hot(spots, shift))
        return refuse(Outcome::Undetermined, fmt::format("step {} passes a gate that would feed the box", i));
    }
  }

  // A box that wore a layer lingers at its gate for two moves after it fills: a path through it then depends on
  // how fast it flies off.
  std::vector<Cell> swept = SweptCells(*this, move);
  for (size_t b = 0; b < _boxes.size(); ++b) {
    const BoxState& s = _boxes[b];
    // `_moves + 1` is the number of this move. A box that left in move 5 blocks its place in moves
    // 6 and 7 and no longer in move 8.
    if (s.leftAt < 0 || _moves + 1 - s.leftAt > 2) continue;
    for (Cell c : board.boxes[b].cells)
      if (std::find(swept.begin(), swept.end(), c + s.offset) != swept.end())
        return refuse(Outcome::Undetermined, fmt::format("box {} is still leaving its gate", b));
  }

  // From here on the state changes, and this copy is the way back if the outcome turns out to
  // depend on timing.
  Game before = *this;
  for (int b : unit) {
    _boxes[size_t(b)].offset = _boxes[size_t(b)].offset + shift;
    _boxes[size_t(b)].touched = true;
  }
  // Counted before the cups run, so that freedAt and leftAt carry the number of this very move.
  ++_moves;
  GameRules::Settle settle;
  rules.Run(unit, settle);
  if (!settle.undetermined.empty()) {
    *this = before;
    return refuse(Outcome::Undetermined, settle.undetermined);
  }
  report.cupsTaken = settle.cups;
  report.boxesCleared = settle.cleared;
  // The clock needs the cups and clears of this move, so it moves on only after Run; the bombs
  // below are judged with this move's time included.
  _seconds += EstimateMoveSeconds(move, settle.cups, settle.cleared);
  std::string lost = settle.lost;
  // A move that clears the last box wins even if its time passes a limit. A move bomb that went
  // off during Run still loses the level.
  if (lost.empty() && !Won()) {
    for (size_t b = 0; b < _boxes.size() && lost.empty(); ++b)
      if (board.boxes[b].bombSeconds > 0 && !_boxes[b].cleared && _seconds >= board.boxes[b].bombSeconds)
        lost = fmt::format("the timed bomb of box {} went off", b);
    if (lost.empty() && board.playSeconds > 0 && _seconds >= board.playSeconds) lost = "the time ran out";
    if (lost.empty()) lost = rules.LossRules();
  }
  if (!lost.empty()) {
    _lost = true;
    report.outcome = Outcome::Lost;
    report.reason = std::move(lost);
    return report;
  }
  report.outcome = Won() ? Outcome::Won : Outcome::Played;
  return report;
}

void Game::Wait() {
  // Lets freedAt and leftAt run out as a real move would, and adds 1.35 seconds, the cost of an
  // empty path.
  ++_moves;
  _seconds += EstimateMoveSeconds(Move{}, 0, 0);
}

// Every place the unit of `box` may slide to, by fewest straight runs and then fewest cells; a place where it
// would take cups is an end, never a way through.
std::vector<Reach> FindReach(const Game& game, int box, bool throughMovable) {
  // A cheapest-first search over shifts of the unit. The list is empty for an unknown box, for a
  // unit with a held member and for one that would be fed where it stands, the cases in which
  // Apply refuses too.
  std::vector<Reach> out;
  GameRules rules(const_cast<Game&>(game));
  const Board& board = game.Layout();
  if (box < 0 || box >= int(board.boxes.size())) return out;
  std::vector<int> unit = rules.Unit(box);
  for (int b : unit)
    if (!rules.WhyHeld(b).empty()) return out;
  std::vector<GameRules::Spot> spots = rules.HotSpots(unit);
  if (rules.Hot(spots, {0, 0})) return out;
  std::vector<uint8_t> occupied;
  rules.Occupancy(unit, occupied, throughMovable);
  // Through movable boxes, each cell of the way that one of them stands on costs more than any turn: the way found
  // is the one with the fewest boxes to move.
  std::vector<uint8_t> crowd;
  if (throughMovable) {
    std::vector<uint8_t> all;
    rules.Occupancy(unit, all);
    crowd.resize(all.size());
    // What is left are the cells of boxes that could be dragged aside. With throughMovable the
    // ways found may cross them, so Apply can refuse such a move until they are gone.
    for (size_t i = 0; i < all.size(); ++i) crowd[i] = all[i] && !occupied[i];
  }
  auto crowded = [&](Cell shift) {
    if (crowd.empty()) return false;
    for (int b : unit)
      for (Cell c : rules.Box(b).cells) {
        Cell at = c + game.Offset(b) + shift;
        if (rules.p.InBounds(at) && crowd[rules.p.Index(at)]) return true;
      }
    return false;
  };
  auto open = rules.PathsOpen(unit);
  Axis axis = unit.size() == 1 ? board.boxes[size_t(box)].axis : Axis::Free;
  int w = rules.p.width, h = rules.p.height;
  // A shift can be negative, from -w to w, so the table has 2w + 1 columns and `index` adds w and
  // h to start at 0.
  int spanX = 2 * w + 1, spanY = 2 * h + 1;
  auto index = [&](Cell s) { return size_t(s.x + w) * size_t(spanY) + size_t(s.y + h); };
  struct Node {
    // -1 means never reached. `from` is the shift where the last straight run began, so following
    // it gives the turns and not each cell.
    int cost = -1;
    Cell from;
    bool hot = false;
  };
  std::vector<Node> nodes(size_t(spanX * spanY));
  using Entry = std::pair<int, Cell>;
  // The standard queue gives the largest entry first; the reversed comparison makes it the
  // cheapest.
  auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
  std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
  nodes[index({0, 0})].cost = 0;
  queue.push({0, {0, 0}});
  // Each run costs 1000 and each cell 1: seven cells in one run cost 1007, five cells in two runs
  // 2005. The order by runs holds as long as a way has fewer than 1000 cells.
  constexpr int TurnCost = 1000;
  constexpr int CrowdCost = 20000;
  while (!queue.empty()) {
    auto [cost, at] = queue.top();
    queue.pop();
    Node& node = nodes[index(at)];
    // A place reached again more cheaply leaves its old entry in the queue, and the cost shows it
    // is stale. A feeding place is not searched further.
    if (cost != node.cost || node.hot) continue;
    for (Cell d : Directions) {
      if ((axis == Axis::Horizontal && d.y != 0) || (axis == Axis::Vertical && d.x != 0)) continue;
      Cell next = at;
      int extra = 0;
      // Each free cell along the line becomes a place of its own at the price of one run, and the
      // search can turn from there.
      for (int k = 1;; ++k) {
        next = next + d;
        if (next.x < -w || next.x > w || next.y < -h || next.y > h) break;
        if (!rules.Fits(unit, next, occupied, open)) break;
        if (crowded(next)) extra += CrowdCost;
        // `extra` grows with each crowded cell already passed in this run, so a place behind a box
        // carries the price of the whole crossing.
        int c = cost + TurnCost + k + extra;
        Node& n = nodes[index(next)];
        bool hot = rules.Hot(spots, next);
        if (n.cost < 0 || c < n.cost) {
          n.cost = c;
          n.from = at;
          n.hot = hot;
          queue.push({c, next});
        }
        // The run ends here, since Apply refuses a drag that passes a place where the box would be
        // fed.
        if (hot) break;
      }
    }
  }
  // The moves are written for the box's first cell, which the box is sure to cover, as Apply asks
  // of a path's start.
  Cell pressed = board.boxes[size_t(box)].cells[0] + game.Offset(box);
  for (int x = -w; x <= w; ++x)
    for (int y = -h; y <= h; ++y) {
      Cell s{x, y};
      const Node& n = nodes[index(s)];
      // Leaves out the places never reached and the start itself, whose cost is 0.
      if (n.cost <= 0) continue;
      Reach r;
      r.shift = s;
      r.cost = n.cost;
      r.feeds = n.hot;
      std::vector<Cell> turns{s};
      // Each step back leads to a cheaper place, so the walk ends at the start.
      for (Cell at = s; !(at == Cell{0, 0});) {
        at = nodes[index(at)].from;
        turns.push_back(at);
      }
      std::reverse(turns.begin(), turns.end());
      r.move.box = box;
      for (Cell t : turns) r.move.path.push_back(pressed + t);
      out.push_back(std::move(r));
    }
  // Places of equal cost come in no promised order.
  std::sort(out.begin(), out.end(), [](const Reach& a, const Reach& b) { return a.cost < b.cost; });
  return out;
}

std::vector<Cell> SweptCells(const Game& game, const Move& move) {
  // The cells under the unit at its start and after each single step, with repeats. The game must
  // still be in its state before the move, and the path must consist of straight runs: a slanted
  // entry would be followed wrongly.
  std::vector<Cell> swept;
  GameRules rules(const_cast<Game&>(game));
  std::vector<int> unit = rules.Unit(move.box);
  Cell shift{0, 0};
  auto cover = [&] {
    for (int b : unit)
      for (Cell c : rules.Box(b).cells) swept.push_back(c + game.Offset(b) + shift);
  };
  cover();
  for (size_t i = 1; i < move.path.size(); ++i) {
    Cell d = move.path[i] - move.path[i - 1];
    Cell step{d.x > 0 ? 1 : d.x < 0 ? -1 : 0, d.y > 0 ? 1 : d.y < 0 ? -1 : 0};
    for (int k = std::abs(d.x) + std::abs(d.y); k > 0; --k) {
      shift = shift + step;
      cover();
    }
  }
  return swept;
}

MoveReport PlayAll(const Board& board, const std::vector<Move>& moves) {
  Game game(board);
  MoveReport report;
  // What an empty list of moves returns.
  report.outcome = Outcome::Played;
  for (const Move& move : moves) {
    report = game.Apply(move);
    // A win stops the replay too, so moves listed after it are not played.
    if (report.outcome != Outcome::Played) return report;
  }
  return report;
}

}  // namespace levels
