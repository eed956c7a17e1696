/*
 * Builds puzzle boards backwards. Each round sets a box at a gate's front, slides it back into the
 * board and puts its cups at the head of that gate's queue, so the recorded steps read in reverse
 * are a solution. Tracks are then fitted to the finished queues, and the mechanics that depend on
 * timing are placed using the order of play. The result is written as a level design, read back
 * and replayed on the board model. A seeded loop repeats the whole attempt until a board carries
 * every mechanic the plan asks for, needs enough room-making moves and has a shape that is not yet
 * taken.
 */
#include "Generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>

#include "Solution.h"
#include "Tracks.h"
#include "board/box/BlockShapes.h"
#include "engine/core/Random.h"
#include "model/BoardModel.h"
#include "model/Solver.h"

namespace levelgen {

namespace {

using data::BlockType;
using data::DirectionType;
using data::GridGateTrackDirectionType;

// Box numbers start at 0, so any negative owner means a bare cell; CoveredCells counts on that
// when it tests for owners of 0 and up.
constexpr int NoBox = -1;
// The colours a board draws from: ten whose tints and emblems are easily told apart.
constexpr std::array<int, 10> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 14};

// One slide of one box. Steps are recorded from the last move of the game to the first, while the
// path inside each step already runs in the direction of play.
struct Step {
  int box = 0;
  // These are positions of the box's anchor, both ends included; the covered cells come from
  // adding the box's offsets to each of them.
  std::vector<Cell> forward;  // positions from where the move starts to where it ends
  int gate = -1;              // the gate the box leaves by, -1 for a move that makes room
};

// What Explore found from one starting position. The start has distance 0 and no entry in
// `parent`, and that missing entry is what ends the walk in PathTo.
struct Reach {
  std::vector<Cell> positions;
  std::map<Cell, Cell> parent;
  std::map<Cell, int> distance;
  // The search stops at these, so a path can hold one only as the end farthest from where the
  // search began.
  std::set<Cell> leaves;  // positions that cover the front of a gate that would not feed the box
};

// Good for one attempt: Build fills members such as the gates, boxes and steps without clearing
// them first, so another attempt needs a new Builder. The random draws all come from the one
// generator seeded in the constructor, so adding or moving a draw changes the boards that follow
// from a seed.
class Builder {
 public:
  Builder(const LayoutPlan& plan, uint64_t seed) : _plan(plan), _random(seed) {}

  // The order is fixed by what each stage reads. Gates need the outline, fixed boxes need the
  // gates' fronts, and Construct needs the queues and the occupancy grid. AssignTracks renumbers
  // the gates inside _steps, so it has to run before ForwardFacts copies those steps into
  // _forward.
  std::optional<GeneratedLayout> Build() {
    _width = _plan.width;
    _height = _plan.height;
    ComposeOutline();
    if (!PlaceGates()) return std::nullopt;
    PlaceFixedBoxes();
    if (!Construct() || !AssignTracks()) return std::nullopt;
    ForwardFacts();
    PlaceTimedMechanics();
    return Finish();
  }

 private:
  // ---- the board's outline --------------------------------------------------------------------------------------
  int Index(Cell c) const { return c.y * _width + c.x; }
  size_t CellCount() const { return size_t(_width) * size_t(_height); }
  // Index does not check its cell: on a board 6 wide {-1, 1} gives 5, the slot of {5, 0}. A cell
  // that may lie outside has to pass this test first.
  bool Inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < _width && c.y < _height; }

  // Cells outside the board are ignored, so a pattern may name a row that a low board lacks. The
  // patterns name cells on the left or in the middle and get their right half from the mirror: at
  // width 7, column 2 also blocks column 4, and column 3 mirrors onto itself.
  void Block(Cell c) {
    if (!Inside(c)) return;
    _blocked[size_t(Index(c))] = 1;
    if (_plan.symmetric) _blocked[size_t(Index({_width - 1 - c.x, c.y}))] = 1;
  }

  // Floods from the first free cell and compares the cells reached with all free cells. A board
  // without a free cell counts as not connected. PlaceFixedBoxes also uses this, with a fixed box
  // marked as blocked for the length of the call.
  bool Connected() const {
    int free = 0;
    Cell start{-1, -1};
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        if (!_blocked[size_t(Index({x, y}))]) {
          ++free;
          if (start.x < 0) start = {x, y};
        }
    if (start.x < 0) return false;
    std::vector<uint8_t> seen(_blocked.size(), 0);
    std::deque<Cell> open{start};
    // A cell is marked when it is queued, not when it is taken out, so it enters the queue once
    // and `reached` is an exact count.
    seen[size_t(Index(start))] = 1;
    int reached = 0;
    while (!open.empty()) {
      Cell c = open.front();
      open.pop_front();
      ++reached;
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        Cell n = c + d;
        if (Inside(n) && !_blocked[size_t(Index(n))] && !seen[size_t(Index(n))]) {
          seen[size_t(Index(n))] = 1;
          open.push_back(n);
        }
      }
    }
    return reached == free;
  }

  // Blockades shape the board: cut corners, notches, pillars, bays; mirrored left to right on most boards.
  void ComposeOutline() {
    // A rejected outline is thrown away whole and drawn again; after twenty rejections the board
    // stays a plain rectangle. Boards of 20 cells or fewer are left plain from the start.
    for (int tries = 0; tries < 20; ++tries) {
      _blocked.assign(CellCount(), 0);
      int area = _width * _height;
      if (area <= 20) return;
      // One to three patterns; the third is possible from 56 cells up. They may overlap, as
      // blocking a cell twice changes nothing.
      int patterns = 1 + (_random.Chance(0.5f) ? 1 : 0) + (area >= 56 && _random.Chance(0.4f) ? 1 : 0);
      for (int p = 0; p < patterns; ++p) {
        switch (_random.Range(0, 6)) {
          case 0: {  // cut corners
            // Depth 1 takes the corner cell alone. Depth 2 on a board 8 high takes {0, 7}, {0, 6}
            // and {1, 7}, an L of three cells, and symmetry repeats it on the right.
            int depth = area >= 48 && _random.Chance(0.5f) ? 2 : 1;
            bool top = _random.Chance(0.7f), bottom = _random.Chance(0.5f);
            for (int k = 0; k < depth; ++k) {
              if (top) Block({0, _height - 1 - k}), Block({k, _height - 1});
              if (bottom) Block({0, k}), Block({k, 0});
            }
            break;
          }
          case 1: {  // a notch in the middle of the top or bottom row
            int y = _random.Chance(0.5f) ? _height - 1 : 0;
            // At width 6 the notch is columns 2 and 3, which keeps it centred; at width 7 both
            // expressions give column 3.
            Block({(_width - 1) / 2, y});
            if (_width % 2 == 0 || !_plan.symmetric) Block({_width / 2, y});
            break;
          }
          case 2: {  // a pillar in the middle
            // The upper bound is left out of the draw, so a height of 8 gives rows 2 to 5. On low
            // boards std::max keeps one row to draw, as an empty range would have none.
            int y = _random.Range(2, std::max(3, _height - 2));
            Block({(_width - 1) / 2, y});
            if (_random.Chance(0.5f)) Block({(_width - 1) / 2, y + 1});
            break;
          }
          case 3: {  // bays: cells taken from both sides at one height
            int y = _random.Range(1, std::max(2, _height - 1));
            Block({0, y});
            if (_random.Chance(0.4f)) Block({0, y + 1});
            break;
          }
          case 4: {  // two pillars, off the middle
            // At width 6 the mirrored pillars stand in columns 1 and 4 with two free columns
            // between them; a narrower board would leave less room than that to pass.
            if (_width < 6) break;
            int y = _random.Range(2, std::max(3, _height - 2));
            Block({1, y});
            break;
          }
          case 5: {  // a waist: both sides pinched in the middle row
            int y = _height / 2;
            Block({0, y});
            Block({0, y - 1});
            break;
          }
          default:  // Range(0, 6) gives 0 to 5 only
            break;
        }
      }
      // At most a seventh of the board may be blocked, rounded down: 6 cells of 48. The free cells
      // must also hang together, or a box could start in a part that has no way to its gate.
      int blocked = int(std::count(_blocked.begin(), _blocked.end(), uint8_t(1)));
      if (blocked <= area / 7 && Connected()) return;
    }
    _blocked.assign(CellCount(), 0);
  }

  // ---- gates ------------------------------------------------------------------------------------------------------
  Cell FrontOf(Side side, int along) const {
    // Row 0 is the bottom row. `along` counts columns for the top and bottom sides and rows for
    // the left and right ones, so a corner cell is the front for two sides.
    switch (side) {
      case Side::Top:
        return {along, _height - 1};
      case Side::Down:
        return {along, 0};
      case Side::Left:
        return {0, along};
      case Side::Right:
        return {_width - 1, along};
    }
    return {};
  }

  // Picks the gates' places and gives each a provisional track. The number wanted grows with the
  // boxes: 12 boxes give 1.5 + 2.67, rounded to 4 gates, and the clamp holds it between 2 and 8.
  // Fewer may be placed when spots clash or no track fits, but with fewer than two the attempt is
  // given up.
  bool PlaceGates() {
    // Enough gates that no queue grows much longer than a track shows.
    int wanted = std::clamp(int(std::lround(1.5f + float(_plan.boxes) / 4.5f)), 2, 8);
    struct Spot {
      Side side;
      int along;
    };
    std::vector<Spot> spots;
    for (int s = 0; s < 4; ++s) {
      Side side = Side(s);
      int length = side == Side::Top || side == Side::Down ? _width : _height;
      for (int a = 0; a < length; ++a) {
        Cell front = FrontOf(side, a);
        // A gate that opened onto a blocked cell could not be reached by a box.
        if (!_blocked[size_t(Index(front))]) spots.push_back({side, a});
      }
    }
    std::vector<Spot> order = spots;
    _random.Shuffle(std::span<Spot>(order));
    // Sides take turns so that the gates spread round the board.
    std::array<int, 4> perSide{};
    // The first pass allows a side one gate, the second pass a second and the third a third, so no
    // side gets more than three and the loop may end short of `wanted`.
    for (int pass = 0; pass < 3 && int(_gates.size()) < wanted; ++pass)
      for (const Spot& spot : order) {
        if (int(_gates.size()) >= wanted) break;
        if (perSide[size_t(spot.side)] > pass) continue;
        Cell front = FrontOf(spot.side, spot.along);
        bool clash = false;
        for (const PlayGate& g : _gates) {
          if (g.front == front) clash = true;
          // Gates on one side need at least one cell between them: places 3 and 4 clash, 3 and 5
          // do not.
          if (g.side == spot.side && std::abs(g.along - spot.along) < 2) clash = true;
        }
        // A corner cell faces two sides; one gate on it is enough.
        for (const PlayGate& g : _gates) clash |= g.front == front;
        if (clash) continue;
        PlayGate gate;
        gate.side = spot.side;
        gate.along = spot.along;
        gate.front = front;
        // The gate joins both parallel lists before its track is chosen, because ChooseTrack finds
        // it by index and skips it among the others. If no track fits, both entries come off again
        // and the lists stay in step.
        _gates.push_back(gate);
        _tracked.push_back(0);
        auto track = ChooseTrack(_gates.size() - 1, spot.side, spot.along, std::nullopt);
        if (!track) {
          _gates.pop_back();
          _tracked.pop_back();
          continue;
        }
        _gates.back().track = *track;
        _tracked.back() = 1;
        ++perSide[size_t(spot.side)];
      }
    if (_gates.size() < 2) return false;
    // From here on _queues runs parallel to _gates; whatever removes a gate has to remove its
    // queue and its _tracked entry too.
    _queues.assign(_gates.size(), {});
    // One gate number for each cell is enough, since the clash test above refuses a second gate on
    // the same front.
    _frontGate.assign(CellCount(), -1);
    for (size_t g = 0; g < _gates.size(); ++g) _frontGate[size_t(Index(_gates[g].front))] = int(g);
    return true;
  }

  // A track that keeps clear of the other gates' tracks and stays near the board, so that the camera can frame the
  // board large; long queues get the long tracks, so that the player sees the cups coming. Before the queues are
  // known (no `cups`) every track is taken at its whole reach, so that the tracks fitted to the queues later, which
  // are no longer, keep clear too.
  std::optional<GridGateTrackDirectionType> ChooseTrack(size_t self, Side side, int along, std::optional<size_t> cups) {
    using T = GridGateTrackDirectionType;
    constexpr size_t WholeReach = 64;
    // The list is an order of preference, not a restriction: a queue of more than 5 cups tries the
    // long tracks first but may still end on a short one.
    std::vector<T> choices = cups.value_or(0) > 5 ? std::vector<T>{T::Right, T::Left, T::Short_Right, T::Short_Left}
                                                  : std::vector<T>{T::Short_Right, T::Short_Left, T::Right, T::Left};
    // Swapping inside each pair varies left and right while the preferred length stays in front.
    if (_random.Chance(0.5f)) {
      std::swap(choices[0], choices[1]);
      std::swap(choices[2], choices[3]);
    }
    // A straight track stands out above or below the board, where a portrait screen has the least room: one per
    // board at most.
    bool smallBoard = _height <= 7 && (side == Side::Top || side == Side::Down);
    bool straightTaken = false;
    for (size_t g = 0; g < _gates.size(); ++g)
      straightTaken |= g != self && _tracked[g] && _gates[g].track == T::Straight &&
                       (_gates[g].side == Side::Top || _gates[g].side == Side::Down);
    // A straight track is tried first when the draw allows it, and the other four stay behind it
    // as fallbacks.
    if (smallBoard && _random.Chance(0.35f) && !straightTaken) choices.insert(choices.begin(), T::Straight);
    // Limits on the distance from the board's centre: at width 6 a track may reach 10.8 to either
    // side. A straight track is excused from the vertical limit but not from the horizontal one.
    float reachX = float(_width + 1) + 3.8f, reachY = float(_height + 1) + 3.8f;
    auto queueOf = [&](size_t g) { return g < _queues.size() ? _queues[g].size() : WholeReach; };
    for (T track : choices) {
      auto line = TrackPolyline(side, along, _width, _height, track, cups.value_or(WholeReach));
      bool clear = true;
      for (auto [x, y] : line)
        if (std::fabs(x) > reachX || (std::fabs(y) > reachY && track != T::Straight)) clear = false;
      // Only gates whose track is settled take part, so the order in which gates are served
      // decides who gets first choice.
      for (size_t g = 0; g < _gates.size() && clear; ++g) {
        if (g == self || !_tracked[g]) continue;
        auto other = TrackPolyline(_gates[g].side, _gates[g].along, _width, _height, _gates[g].track,
                                   cups ? queueOf(g) : WholeReach);
        if (PolylineDistance(line, other) < TrackClearance) clear = false;
      }
      if (clear) return track;
    }
    return std::nullopt;
  }

  // Once the queues are known, the gates with the longest take their tracks first.
  bool AssignTracks() {
    // A gate that no box leaves by only clutters the board.
    for (size_t g = _gates.size(); g-- > 0;)
      if (_queues[g].empty()) {
        // Gates are visited from the last to the first, so an erase does not shift those still to
        // be visited. Removing gate 2 of five turns gates 3 and 4 into 2 and 3, and the steps and
        // boxes that name them are renumbered to match. None of them names the erased gate,
        // because a box that leaves by a gate puts at least one cup in its queue.
        _gates.erase(_gates.begin() + std::ptrdiff_t(g));
        _queues.erase(_queues.begin() + std::ptrdiff_t(g));
        _tracked.erase(_tracked.begin() + std::ptrdiff_t(g));
        for (Step& step : _steps)
          if (step.gate > int(g)) --step.gate;
        for (Box& box : _boxes)
          if (box.exitGate > int(g)) --box.exitGate;
      }
    if (_gates.size() < 2) return false;
    // The gate numbers in this grid are out of date after the erasures, so it is built anew.
    _frontGate.assign(CellCount(), -1);
    for (size_t g = 0; g < _gates.size(); ++g) _frontGate[size_t(Index(_gates[g].front))] = int(g);
    std::vector<size_t> order(_gates.size());
    for (size_t g = 0; g < order.size(); ++g) order[g] = g;
    // Equal queues are ordered by gate number; std::sort does not keep the order of equal entries,
    // and the same seed should give the same board.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return _queues[a].size() != _queues[b].size() ? _queues[a].size() > _queues[b].size() : a < b;
    });
    // A whole copy, because tracks are overwritten one by one and a failure halfway has to bring
    // back the full earlier set, not a mix of both.
    std::vector<PlayGate> placed = _gates;
    // With the flags cleared, the provisional tracks no longer stand in the way of the new ones.
    _tracked.assign(_gates.size(), 0);
    for (size_t g : order) {
      auto track = ChooseTrack(g, _gates[g].side, _gates[g].along, _queues[g].size());
      if (!track) {
        // The tracks chosen with the gates fit together; keep those.
        _gates = placed;
        _tracked.assign(_gates.size(), 1);
        return true;
      }
      _gates[g].track = *track;
      _tracked[g] = 1;
    }
    return true;
  }

  // ---- boxes ------------------------------------------------------------------------------------------------------
  struct Box {
    // The two facts beside it serve construction only and are not written to the design.
    // `coversFront` marks a box that starts on the front of a gate that would not feed it. While
    // it stands there no new box can be placed at that gate, so the gate's first cup cannot turn
    // into one that would feed it. `exitGate` stays -1 for a fixed box.
    PlayBox play;
    bool coversFront = false;
    int exitGate = -1;
  };
  bool Grouped(size_t b) const { return _boxes[b].play.joinedGroup >= 0; }

  // The colours that feed a box as it stands at the start. A layered box answers to its outer
  // colour alone, because the inner cups come after the outer ones in the queue; a box of two
  // colours answers to either.
  std::vector<int> AcceptedColours(const PlayBox& box) const {
    if (box.innerColour >= 0) return {box.colour};
    if (box.secondColour >= 0) return {box.colour, box.secondColour};
    return {box.colour};
  }
  // The colour of the next cup, or -1 for an empty queue. No palette colour is negative, so -1
  // rules out nothing when it is handed to PickColour as the colour to avoid.
  int Front(size_t gate) const { return _queues[gate].empty() ? -1 : _queues[gate].front(); }

  // `self` is the box whose own cells do not count as taken. A box not yet added passes the number
  // it is about to get, which owns no cell so far.
  bool FreeFor(const PlayBox& box, int self, Cell at) const {
    for (Cell o : box.offsets) {
      Cell c = at + o;
      if (!Inside(c) || _blocked[size_t(Index(c))]) return false;
      int owner = _occupied[size_t(Index(c))];
      if (owner != NoBox && owner != self) return false;
    }
    return true;
  }

  // 0: covers no gate's front; 1: covers only fronts that would not feed the box; 2: covers a front that would.
  int FrontContact(const PlayBox& box, Cell at, int feedingGate = -1) const {
    // The cells are looked up without a bounds check, so the position must have passed FreeFor;
    // the callers test that first.
    int contact = 0;
    auto accepted = AcceptedColours(box);
    for (Cell o : box.offsets) {
      int g = _frontGate[size_t(Index(at + o))];
      if (g < 0) continue;
      // While a box is being placed, its own cups are not in the queue yet. Its gate is therefore
      // read as already showing the box's colour, the cup that will be put first there.
      int front = g == feedingGate ? box.colour : Front(size_t(g));
      bool feeds = std::find(accepted.begin(), accepted.end(), front) != accepted.end();
      contact = std::max(contact, feeds ? 2 : 1);
    }
    return contact;
  }

  // Breadth-first search over anchor positions, one cell at a time, so the paths found are
  // shortest. Positions where a gate would feed the box are left out altogether: in play the box
  // would take cups there in the middle of its slide. Sliding works both ways, so a path found
  // from the exit backwards is also a legal move forwards.
  Reach Explore(const PlayBox& box, int self, Cell from, int feedingGate) const {
    Reach reach;
    std::deque<Cell> open{from};
    reach.distance[from] = 0;
    reach.positions.push_back(from);
    while (!open.empty()) {
      Cell at = open.front();
      open.pop_front();
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        if (box.axis == DirectionType::Horizontal && d.y != 0) continue;
        if (box.axis == DirectionType::Vertical && d.x != 0) continue;
        Cell next = at + d;
        // The distance map doubles as the set of visited positions, and it holds the start from
        // the beginning.
        if (reach.distance.contains(next) || !FreeFor(box, self, next)) continue;
        int contact = FrontContact(box, next, feedingGate);
        if (contact == 2) continue;
        reach.distance[next] = reach.distance[at] + 1;
        reach.parent[next] = at;
        reach.positions.push_back(next);
        // Resting on a front that does not feed the box is allowed, but the search does not go on
        // from there.
        if (contact == 1)
          reach.leaves.insert(next);
        else
          open.push_back(next);
      }
    }
    return reach;
  }

  std::vector<Cell> PathTo(const Reach& reach, Cell to) const {
    // The search runs from where the move ends to where it starts, so following parents back gives
    // the order of play: exit E, then A, then start S comes out as S, A, E.
    std::vector<Cell> path{to};
    while (reach.parent.contains(path.back())) path.push_back(reach.parent.at(path.back()));
    return path;  // from `to` back to the search's start
  }

  // Works on the cells at the box's present position. Moving a box therefore takes three steps:
  // clear, change `at`, set again. Changing `at` first would leave the old cells marked as taken.
  void Occupy(int box, bool on) {
    const Box& b = _boxes[size_t(box)];
    for (Cell o : b.play.offsets) _occupied[size_t(Index(b.play.at + o))] = on ? box : NoBox;
  }

  // Fixed boxes count as covered here, so they use up part of the fill that Construct aims for.
  int CoveredCells() const {
    int covered = 0;
    for (int owner : _occupied) covered += owner >= 0;
    return covered;
  }
  // Counts cells without a blockade, whether or not a box stands on them.
  int FreeCells() const { return int(std::count(_blocked.begin(), _blocked.end(), uint8_t(0))); }

  bool Has(Mechanic mechanic) const {
    return std::find(_plan.mechanics.begin(), _plan.mechanics.end(), mechanic) != _plan.mechanics.end();
  }
  // Callers hold a newly introduced mechanic to a single fixed, layered, two-coloured or joined
  // example, and in some cases raise the odds that it appears.
  bool Introduces(Mechanic mechanic) const { return _plan.introduces == mechanic; }

  void PlaceFixedBoxes() {
    // The grid is sized here even when the plan has no fixed boxes, because everything placed
    // later reads it.
    _occupied.assign(CellCount(), NoBox);
    if (!Has(Mechanic::Fixed)) return;
    int count = Introduces(Mechanic::Fixed) ? 1 : 1 + (_plan.width >= 7 && _random.Chance(0.4f) ? 1 : 0);
    // Each box gets 40 tries and is left out without an error when none fits. A board that ends up
    // with no fixed box is dropped later by the mechanics check in GenerateLayout.
    for (int k = 0; k < count; ++k)
      for (int tries = 0; tries < 40; ++tries) {
        Box box;
        std::array<BlockType, 4> shapes{BlockType::One, BlockType::Two, BlockType::TwoSquare, BlockType::Three};
        // Boards narrower than 6 draw from the first two shapes only.
        box.play.shape = shapes[size_t(_random.Range(0, _width >= 6 ? 4 : 2))];
        box.play.quarterTurns = _random.Range(0, 4);
        box.play.offsets = ShapeCells(box.play.shape, box.play.quarterTurns);
        box.play.fixed = true;
        // Inside the board, off the gates' fronts and the outer ring, where it splits the room.
        Cell at{_random.Range(1, std::max(2, _width - 2)), _random.Range(1, std::max(2, _height - 2))};
        box.play.at = at;
        if (!FreeFor(box.play, -1, at) || FrontContact(box.play, at) > 0) continue;
        bool ring = false;
        for (Cell o : box.play.offsets) {
          Cell c = at + o;
          ring |= c.x == 0 || c.y == 0 || c.x == _width - 1 || c.y == _height - 1;
        }
        if (ring) continue;
        _boxes.push_back(box);
        Occupy(int(_boxes.size()) - 1, true);
        // A fixed box stays for good, so the room around it must hang together as if it were a
        // blockade. The mark is lifted straight after the test; left in place, Design would write
        // these cells out as obstacles as well.
        std::vector<uint8_t> saved = _blocked;
        for (Cell o : box.play.offsets) _blocked[size_t(Index(at + o))] = 1;
        bool connected = Connected();
        _blocked = saved;
        if (!connected) {
          // Occupy looks the box up by number, so its cells have to be released before it is
          // removed from the list.
          Occupy(int(_boxes.size()) - 1, false);
          _boxes.pop_back();
          continue;
        }
        break;
      }
  }

  // The colours to avoid are a strong wish rather than a promise: after twelve draws that hit
  // them, the first colour is returned whatever it is.
  int PickColour(int avoid, int avoid2 = -1) {
    int count = std::clamp(_plan.colours, 2, int(palette.size()));
    // The board's own colours are picked from the palette on the first call and kept for the whole
    // attempt. There are at least two, so that avoiding one leaves another.
    if (_colours.empty()) {
      std::vector<int> all(palette.begin(), palette.end());
      _random.Shuffle(std::span<int>(all));
      _colours.assign(all.begin(), all.begin() + count);
    }
    for (int tries = 0; tries < 12; ++tries) {
      int c = _colours[size_t(_random.Range(0, int(_colours.size())))];
      if (c != avoid && c != avoid2) return c;
    }
    return _colours[0];
  }

  // Shapes within one cell of the wanted size qualify: 3 allows 2 to 4 cells. From 5 up, any shape
  // of at least 4 cells does as well. The plan must list at least one shape, or there is nothing
  // to draw from.
  BlockType PickShape(int cellsWanted) {
    std::vector<BlockType> fits;
    for (BlockType s : _plan.shapes) {
      int cells = board::GetBlockShape(s).CellCount();
      if (std::abs(cells - cellsWanted) <= 1 || (cellsWanted >= 5 && cells >= 4)) fits.push_back(s);
    }
    // Now and then the whole list is used even though some shapes fit, which varies the sizes.
    if (fits.empty() || _random.Chance(0.3f)) fits = _plan.shapes;
    // Single cells fill gaps but make dull boards; most draws of one are drawn again.
    BlockType shape = fits[size_t(_random.Range(0, int(fits.size())))];
    if (shape == BlockType::One && fits.size() > 1 && _random.Chance(0.6f))
      shape = fits[size_t(_random.Range(0, int(fits.size())))];
    return shape;
  }

  // Adds a box whose move comes before all moves recorded so far. Each try draws a gate, a shape,
  // colours, a place at the gate and a start reached from it. The box, its cups and its step are
  // stored only once all of these are found, so a failed try leaves the board as it was.
  bool PlaceNewBox(int cellsWanted) {
    for (int tries = 0; tries < 80; ++tries) {
      // Of three gates drawn, the one with the shortest queue.
      size_t g = size_t(_random.Range(0, int(_gates.size())));
      for (int k = 0; k < 1; ++k) {
        size_t other = size_t(_random.Range(0, int(_gates.size())));
        if (_queues[other].size() < _queues[g].size()) g = other;
      }
      // The second half of the tries asks for ever smaller boxes: a wish for 5 cells becomes 4, 3,
      // 2 and then 1 within four tries.
      if (tries >= 40) cellsWanted = std::max(1, cellsWanted - 1);
      Box box;
      box.play.shape = PickShape(cellsWanted);
      box.play.quarterTurns = _random.Range(0, 4);
      box.play.offsets = ShapeCells(box.play.shape, box.play.quarterTurns);
      int cells = box.play.CellCount();
      if (Has(Mechanic::Pointer) && _random.Chance(Introduces(Mechanic::Pointer) ? 0.5f : 0.2f))
        box.play.axis = _random.Chance(0.5f) ? DirectionType::Horizontal : DirectionType::Vertical;
      // Avoiding the colour now at the gate's front keeps two boxes in a row from wanting the same
      // cups there.
      box.play.colour = PickColour(Front(g));
      bool layerWanted = Has(Mechanic::Layer) && _layers < (Introduces(Mechanic::Layer) ? 1 : 3) &&
                         _random.Chance(Introduces(Mechanic::Layer) ? 0.5f : 0.2f);
      // A box is layered or two-coloured but not both, and two colours need at least two cells to
      // share out. The counters limit how many of each a board gets.
      bool twoWanted = !layerWanted && cells >= 2 && Has(Mechanic::MultiColour) &&
                       _twoColours < (Introduces(Mechanic::MultiColour) ? 1 : 3) &&
                       _random.Chance(Introduces(Mechanic::MultiColour) ? 0.5f : 0.25f);
      if (layerWanted) box.play.innerColour = PickColour(box.play.colour);
      if (twoWanted) {
        box.play.secondColour = PickColour(box.play.colour);
        box.play.firstSegmentCells = board::GetBlockShape(box.play.shape).segmentSplit;
      }
      int self = int(_boxes.size());
      std::vector<Cell> exits;
      for (Cell o : box.play.offsets) {
        // Puts each of the box's cells over the gate's front in turn, which lists the ways it can
        // stand there to be filled.
        Cell at = _gates[g].front - o;
        if (!FreeFor(box.play, self, at)) continue;
        int fronts = 0;
        for (Cell p : box.play.offsets) fronts += _frontGate[size_t(Index(at + p))] >= 0;
        // At the exit the box may touch one gate's front only, so that no second gate has a say
        // while it fills.
        if (fronts == 1) exits.push_back(at);
      }
      // A layered box may still stand at its gate while its last cups land and it flies off; the next two moves
      // keep clear of where it stands.
      std::erase_if(exits, [&](Cell at) {
        // The newest entries of _steps are the moves played right after this one, so the last two
        // are those to keep clear of. Boxes without a layer skip this test.
        if (box.play.innerColour < 0) return false;
        // The last two steps.
        for (size_t k = _steps.size() >= 2 ? _steps.size() - 2 : 0; k < _steps.size(); ++k)
          for (Cell p : _steps[k].forward)
            for (Cell o : _boxes[size_t(_steps[k].box)].play.offsets)
              for (Cell q : box.play.offsets)
                if (p + o == at + q) return true;
        return false;
      });
      if (exits.empty()) continue;
      Cell exit = exits[size_t(_random.Range(0, int(exits.size())))];
      // With the gate passed in, every other position over its front counts as feeding and is
      // refused. In play the box thus meets its gate at the very end of the slide and not before.
      Reach reach = Explore(box.play, self, exit, int(g));
      std::vector<Cell> starts;
      for (Cell p : reach.positions) {
        if (p == exit) continue;
        // A start on another gate's front shuts that gate until the box leaves, so three out of
        // four of these are passed over.
        if (reach.leaves.contains(p) && !_random.Chance(0.25f)) continue;
        starts.push_back(p);
      }
      if (starts.empty()) continue;
      // Boxes start snug against walls and other boxes, mostly away from their gate, so that the room near the
      // gates stays open for the boxes that leave before them.
      auto score = [&](Cell p) {
        int contacts = 0;
        for (Cell o : box.play.offsets)
          for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            Cell n = p + o + d;
            bool own = false;
            for (Cell q : box.play.offsets) own |= p + q == n;
            if (own) continue;
            contacts += !Inside(n) || _blocked[size_t(Index(n))] || _occupied[size_t(Index(n))] != NoBox;
          }
        // Five contacts at distance 8 score 15 + 12 plus a draw of 0 to 5. Distance stops counting
        // after 6 steps, so snugness decides among the far positions.
        return 3 * contacts + 2 * std::min(reach.distance.at(p), 6) + _random.Range(0, 6);
      };
      // Scores hold a random part, so each is worked out once and stored; calling `score` inside
      // the comparison would give the sort answers that contradict each other.
      std::vector<std::pair<int, Cell>> ranked;
      ranked.reserve(starts.size());
      for (Cell p : starts) ranked.push_back({score(p), p});
      std::sort(ranked.begin(), ranked.end(),
                [](auto a, auto b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
      // Any of the best three may be taken, or the only one there is, so that boards from similar
      // draws still differ.
      Cell start = ranked[size_t(_random.Range(0, std::min(3, int(ranked.size()))))].second;
      std::vector<Cell> back = PathTo(reach, start);
      box.play.at = start;
      box.coversFront = reach.leaves.contains(start);
      box.exitGate = int(g);
      // The box must have its position and be in the list before Occupy, which finds it by number.
      _boxes.push_back(box);
      Occupy(self, true);
      // The box's cups go in front of the cups already queued at its gate.
      std::vector<int> cups;
      // A layered box needs two full loads, the outer colour first: 3 cells make 6 cups.
      if (box.play.innerColour >= 0) {
        cups.assign(size_t(cells), box.play.colour);
        cups.insert(cups.end(), size_t(cells), box.play.innerColour);
      } else if (box.play.secondColour >= 0) {
        // Five cells with 2 in the first segment queue two cups of the first colour and then three
        // of the second.
        cups.assign(size_t(box.play.firstSegmentCells), box.play.colour);
        cups.insert(cups.end(), size_t(cells - box.play.firstSegmentCells), box.play.secondColour);
      } else {
        cups.assign(size_t(cells), box.play.colour);
      }
      _queues[g].insert(_queues[g].begin(), cups.begin(), cups.end());
      _steps.push_back({self, back, int(g)});
      _layers += box.play.innerColour >= 0;
      _twoColours += box.play.secondColour >= 0;
      return true;
    }
    return false;
  }

  // A new box that leaves joined to a box already standing beside its gate: the two slide in together, the new
  // one fills and leaves, and its partner stays behind, free.
  bool PlaceJoinedPair() {
    // Follows the same backward pattern as PlaceNewBox, but what gets searched is a shift applied
    // to both boxes. Only the new box's path becomes a step; its partner makes the same shifts
    // alongside and ends where the later steps expect it.
    for (int tries = 0; tries < 60; ++tries) {
      size_t g = size_t(_random.Range(0, int(_gates.size())));
      Box box;
      std::array<BlockType, 4> small{BlockType::One, BlockType::Two, BlockType::Three, BlockType::ShortL};
      box.play.shape = small[size_t(_random.Range(0, 4))];
      box.play.quarterTurns = _random.Range(0, 4);
      box.play.offsets = ShapeCells(box.play.shape, box.play.quarterTurns);
      box.play.colour = PickColour(Front(g));
      int self = int(_boxes.size());
      Cell exit = _gates[g].front - box.play.offsets[size_t(_random.Range(0, box.play.CellCount()))];
      if (!FreeFor(box.play, self, exit)) continue;
      int fronts = 0;
      for (Cell p : box.play.offsets) fronts += _frontGate[size_t(Index(exit + p))] >= 0;
      if (fronts != 1) continue;
      std::set<Cell> cells;
      for (Cell o : box.play.offsets) cells.insert(exit + o);
      std::vector<size_t> partners;
      for (size_t b = 0; b < _boxes.size(); ++b) {
        const Box& other = _boxes[b];
        // The partner has to be free to slide in all directions and carry a single colour. One
        // with the new box's colour would accept the cups meant for the new box.
        if (other.play.fixed || other.coversFront || Grouped(b) || other.play.innerColour >= 0 ||
            other.play.secondColour >= 0 || other.play.axis != DirectionType::Free ||
            other.play.colour == box.play.colour)
          continue;
        bool touches = false;
        for (Cell o : other.play.offsets)
          for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}})
            touches |= cells.contains(other.play.at + o + d);
        if (touches) partners.push_back(b);
      }
      if (partners.empty()) continue;
      size_t partner = partners[size_t(_random.Range(0, int(partners.size())))];
      // This refers into _boxes, and the push_back below may move the whole list, so the partner
      // has to be updated before it.
      Box& mate = _boxes[partner];
      // The pair's shifts from where it stands at the gate, searched as one piece.
      auto fits = [&](Cell d, int& contact) {
        // Both boxes are tested under the partner's number, so the cells the partner stands on now
        // do not block the pair. The new box is not in the grid yet.
        if (!FreeFor(box.play, int(partner), exit + d) || !FreeFor(mate.play, int(partner), mate.play.at + d))
          return false;
        for (Cell o : box.play.offsets)
          for (Cell q : mate.play.offsets)
            if (exit + d + o == mate.play.at + q) return false;
        // The pair is as restricted as its more restricted half: neither box may pass a front that
        // would feed it, and the front of the exit gate is barred to both.
        contact = std::max(FrontContact(box.play, exit + d, int(g)), FrontContact(mate.play, mate.play.at + d, int(g)));
        return contact < 2;
      };
      std::map<Cell, Cell> parent;
      // The same search as in Explore, with the shift {0, 0} standing for the pair at the gate.
      std::map<Cell, int> distance{{Cell{0, 0}, 0}};
      std::set<Cell> leaves;
      std::deque<Cell> open{Cell{0, 0}};
      while (!open.empty()) {
        Cell d = open.front();
        open.pop_front();
        for (Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
          Cell next = d + step;
          int contact = 0;
          if (distance.contains(next) || !fits(next, contact)) continue;
          distance[next] = distance[d] + 1;
          parent[next] = d;
          if (contact == 1)
            leaves.insert(next);
          else
            open.push_back(next);
        }
      }
      std::vector<Cell> starts;
      // The pair has to start away from the gate, with neither box resting on a gate's front; that
      // is why coversFront can stay false for both.
      for (auto [d, k] : distance)
        if (k > 0 && !leaves.contains(d)) starts.push_back(d);
      if (starts.empty()) continue;
      Cell start = starts[size_t(_random.Range(0, int(starts.size())))];
      // Shifts are turned into positions of the new box, listed from its start to the gate, as a
      // step requires.
      std::vector<Cell> back{exit + start};
      for (Cell d = start; parent.contains(d);) {
        d = parent.at(d);
        back.push_back(exit + d);
      }
      int group = ++_groups;
      // The partner leaves its old cells before its position changes, and the new cells are marked
      // afterwards.
      Occupy(int(partner), false);
      mate.play.at = mate.play.at + start;
      mate.play.joinedGroup = group;
      Occupy(int(partner), true);
      box.play.at = exit + start;
      box.play.joinedGroup = group;
      box.exitGate = int(g);
      _boxes.push_back(box);
      Occupy(self, true);
      // The partner's own cups were queued when it was placed, so the new box's cups alone are
      // added.
      _queues[g].insert(_queues[g].begin(), size_t(box.play.CellCount()), box.play.colour);
      _steps.push_back({self, back, int(g)});
      return true;
    }
    return false;
  }

  // Whether the box can reach the front of the gate from where it stands.
  bool CanReachGate(int box, size_t gate) const {
    // A plain flood over free positions that, unlike Explore, pays no attention to gate fronts.
    // When it answers no, the box has no way through even across other gates' fronts.
    const PlayBox& play = _boxes[size_t(box)].play;
    std::deque<Cell> open{play.at};
    std::set<Cell> seen{play.at};
    while (!open.empty()) {
      Cell at = open.front();
      open.pop_front();
      for (Cell o : play.offsets)
        if (at + o == _gates[gate].front) return true;
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        if (play.axis == DirectionType::Horizontal && d.y != 0) continue;
        if (play.axis == DirectionType::Vertical && d.x != 0) continue;
        Cell next = at + d;
        if (seen.contains(next) || !FreeFor(play, box, next)) continue;
        seen.insert(next);
        open.push_back(next);
      }
    }
    return false;
  }

  // Pushes a standing box into the way of the newest box, so that the player must move it aside first.
  bool PlaceBlocker() {
    // A move that makes room has no gate, so a blocker is not put in the way of another blocker; a
    // new leaving box has to come in between.
    if (_steps.empty() || _steps.back().gate < 0) return false;
    // This refers into _steps and must not be read after the push_back further down.
    const Step& newest = _steps.back();
    int mover = newest.box;
    std::set<Cell> way;
    for (Cell p : newest.forward)
      for (Cell o : _boxes[size_t(mover)].play.offsets) way.insert(p + o);
    // The newest box already stands on these cells, so nothing could be pushed there; what remains
    // is the part of its sweep that a blocker can cover.
    for (Cell o : _boxes[size_t(mover)].play.offsets) way.erase(_boxes[size_t(mover)].play.at + o);
    std::set<int> fronts;
    for (size_t g = 0; g < _gates.size(); ++g) fronts.insert(Front(g));
    struct Option {
      int box;
      Cell to;
      int score;
    };
    std::vector<Option> options;
    for (size_t b = 0; b < _boxes.size(); ++b) {
      const Box& box = _boxes[b];
      if (int(b) == mover || box.play.fixed || box.coversFront || Grouped(b)) continue;
      auto accepted = AcceptedColours(box.play);
      int moverFront = Front(size_t(newest.gate));
      // A box that takes the colour at this gate's front could be fed with the newest box's cups,
      // so it is no use as a blocker.
      if (std::find(accepted.begin(), accepted.end(), moverFront) != accepted.end()) continue;
      bool couldLeave = false;
      for (int c : accepted) couldLeave |= fronts.contains(c);
      Reach reach = Explore(box.play, int(b), box.play.at, -1);
      for (Cell p : reach.positions) {
        if (p == box.play.at) continue;
        int overlap = 0;
        for (Cell o : box.play.offsets) overlap += way.contains(p + o);
        if (overlap == 0) continue;
        // A box whose colours show at no gate outranks the others by 6, because the player cannot
        // clear it away and has to shift it. Covering three cells of the way then scores 9 plus 0
        // to 2.
        options.push_back({int(b), p, overlap + (couldLeave ? 0 : 6) + _random.Range(0, 3)});
      }
    }
    if (options.empty()) return false;
    std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
      return a.score != b.score ? a.score > b.score : std::tie(a.box, a.to) < std::tie(b.box, b.to);
    });
    // Of the best few, take one that cuts the newest box off from its gate altogether.
    for (size_t k = 0; k < std::min<size_t>(options.size(), 12); ++k) {
      const Option& option = options[k];
      Box& box = _boxes[size_t(option.box)];
      Cell from = box.play.at;
      // The path has to be searched from where the box stands now, before it is moved for the
      // trial.
      Reach reach = Explore(box.play, option.box, from, -1);
      Occupy(option.box, false);
      box.play.at = option.to;
      Occupy(option.box, true);
      bool cut = !CanReachGate(mover, size_t(newest.gate));
      // The first option that closes every way is taken. If none of the dozen does, the last one
      // tried stays, although the newest box can still get round it.
      if (cut || k + 1 == std::min<size_t>(options.size(), 12)) {
        std::vector<Cell> back = PathTo(reach, option.to);
        box.coversFront = reach.leaves.contains(option.to);
        // Stored after the newest box's step, so it is played just before it: the blocker slides
        // from its new place back to where it stood, and the way is open again.
        _steps.push_back({option.box, back, -1});
        ++_blockers;
        return true;
      }
      // Undo the trial so that the next option starts from the unchanged board.
      Occupy(option.box, false);
      box.play.at = from;
      Occupy(option.box, true);
    }
    return false;
  }

  bool Construct() {
    int free = FreeCells();
    // The cells to cover are a share of all cells without a blockade, rounded up.
    int target = int(std::ceil(_plan.fill * float(free)));
    int wantedBlockers = _plan.makeRoomMoves + (_plan.realPuzzle ? 1 : 0);
    // Room for more boxes than planned when small shapes fill slowly: a plan of 12 allows 16, and
    // 30 is the limit for any plan.
    int maxBoxes = std::min(30, std::max(_plan.boxes + 4, int(float(_plan.boxes) * 1.3f)));
    int placed = 0;
    while (placed < maxBoxes) {
      int covered = CoveredCells();
      // Filling up early is not enough; three quarters of the planned boxes must be in as well, 9
      // of 12.
      if (covered >= target && placed >= _plan.boxes * 3 / 4) break;
      int remainingBoxes = std::max(1, _plan.boxes - placed);
      // The cells still missing are shared among the boxes still to come: 12 cells and 4 boxes ask
      // for 3 each. Both lower limits of 1 matter once the plan's count or fill has been passed.
      int cellsWanted = std::max(1, (target - covered) / remainingBoxes);
      // The tests run from left to right, so a pair is attempted only after the limit, the count
      // and the draw allow it; if it finds no place, an ordinary box is added instead.
      bool joined = Has(Mechanic::Joined) && _groups < (Introduces(Mechanic::Joined) ? 1 : 2) && placed >= 3 &&
                    _random.Chance(0.3f) && PlaceJoinedPair();
      // A full board ends the loop without failing; the conditions at the end decide whether it is
      // good enough.
      if (!joined && !PlaceNewBox(cellsWanted)) break;
      ++placed;
      int left = wantedBlockers - _blockers;
      if (left > 0 && placed >= 2) {
        // The odds rise as boxes run out: with 12 planned, 4 placed and 2 blockers missing they
        // are 3.2 / 9, about 0.36. From the planned count on, each round tries. A PlaceBlocker
        // that finds nothing is made up for later, as `left` is worked out anew each round.
        float chance = 1.6f * float(left) / float(std::max(1, _plan.boxes - placed + 1));
        if (_random.Chance(std::min(1.0f, chance)) || placed >= _plan.boxes) PlaceBlocker();
      }
    }
    // A plan with joined boxes gets more chances if the loop made no pair. When no pair fits, a
    // small box is added, which changes the gates' surroundings for the next try.
    for (int tries = 0; tries < 6 && Has(Mechanic::Joined) && _groups == 0; ++tries)
      PlaceJoinedPair() || PlaceNewBox(2);
    // PlaceBlocker needs a leaving box as the newest step, so each further try begins by adding
    // one.
    for (int tries = 0; tries < 4 && _blockers < wantedBlockers; ++tries) {
      if (!PlaceNewBox(2)) break;
      PlaceBlocker();
    }
    // The extra blocker aimed at for a real puzzle is not demanded here, only the plan's own
    // number of room-making moves.
    return _blockers >= _plan.makeRoomMoves && placed >= 2;
  }

  // ---- mechanics placed on the finished order --------------------------------------------------------------------
  void ForwardFacts() {
    // Turns the record into the order of play and notes when things happen. A box that makes no
    // move of its own, such as a fixed one, keeps -1 in both lists.
    _forward.assign(_steps.rbegin(), _steps.rend());
    size_t n = _boxes.size();
    _firstMove.assign(n, -1);
    _exitStep.assign(n, -1);
    // Entry k holds the number of events before step k, and the additional last entry holds the
    // total. A plain, a layered and a plain box leaving in turn give 0, 1, 3, 4.
    _eventsBefore.assign(_forward.size() + 1, 0);
    int events = 0;
    for (size_t k = 0; k < _forward.size(); ++k) {
      _eventsBefore[k] = events;
      const Step& step = _forward[k];
      // A box may move several times, first to make room and later to leave; only the earliest
      // step counts here.
      if (_firstMove[size_t(step.box)] < 0) _firstMove[size_t(step.box)] = int(k);
      if (step.gate >= 0) {
        _exitStep[size_t(step.box)] = int(k);
        events += _boxes[size_t(step.box)].play.innerColour >= 0 ? 2 : 1;
      }
    }
    _eventsBefore[_forward.size()] = events;
  }

  // True for a box that carries none of the mechanics that decide when it may move or leave.
  // Layers, second colours and a fixed axis are not looked at, so those can be combined with what
  // is placed later.
  bool Plain(size_t b) const {
    const PlayBox& p = _boxes[b].play;
    return !p.fixed && p.ice == 0 && !p.lock && !p.key && p.screws.empty() && !p.screwdriver && !p.holdsGateKey &&
           !p.lid && p.bombSeconds == 0 && p.moveBomb == 0 && p.joinedGroup < 0;
  }

  // Gives the numbers 0 to n - 1 in random order, so that a loop that takes the first fitting
  // entry still makes a random choice.
  std::vector<size_t> Shuffled(size_t n) {
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    _random.Shuffle(std::span<size_t>(order));
    return order;
  }

  // A box that must wait for `after` clears and another that clears before it; the waiting box is the one whose
  // first move comes latest, so that the mechanic shows.
  // `between` moves come between the opener's clear and the opened box's first move, for the opening to finish.
  std::optional<std::pair<size_t, size_t>> WaitingPair(int between) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t w : Shuffled(_boxes.size())) {
      if (!Plain(w) || _firstMove[w] < 0) continue;
      // With `between` at 3, an opener that leaves at step 4 suits a box that first moves at step
      // 8 or later.
      for (size_t o : Shuffled(_boxes.size())) {
        if (o == w || !Plain(o) || _exitStep[o] < 0 || _exitStep[o] + between >= _firstMove[w]) continue;
        // The waiting box comes first and its opener second; PlaceMechanic reads the pair in that
        // order.
        pairs.push_back({w, o});
      }
    }
    if (pairs.empty()) return std::nullopt;
    std::sort(pairs.begin(), pairs.end(), [&](auto a, auto b) {
      return _firstMove[a.first] != _firstMove[b.first] ? _firstMove[a.first] > _firstMove[b.first] : a < b;
    });
    return pairs[size_t(_random.Range(0, std::min(3, int(pairs.size()))))];
  }

  // Runs in the plan's order, and earlier mechanics use up plain boxes that later ones might have
  // taken. A second copy is possible from 12 planned boxes up, unless the mechanic is the one
  // being introduced.
  void PlaceTimedMechanics() {
    for (Mechanic mechanic : _plan.mechanics) {
      int count = Introduces(mechanic) ? 1 : 1 + (_plan.boxes >= 12 && _random.Chance(0.4f) ? 1 : 0);
      for (int k = 0; k < count; ++k) PlaceMechanic(mechanic);
    }
  }

  // Places at most one copy, chosen so that the recorded solution still works, and does nothing
  // when no box or gate suits. Mechanics built in during construction, such as layers and joined
  // pairs, fall through to the default case.
  void PlaceMechanic(Mechanic mechanic) {
    switch (mechanic) {
      case Mechanic::Ice: {
        for (size_t b : Shuffled(_boxes.size())) {
          int events = _firstMove[b] >= 0 ? _eventsBefore[size_t(_firstMove[b])] : 0;
          if (!Plain(b) || events < 1) continue;
          // The ice is no thicker than the number of events before the box's first move, and 3 at
          // most: after two events the draw is 1 or 2.
          _boxes[b].play.ice = _random.Range(1, std::min(events, 3) + 1);
          return;
        }
        return;
      }
      case Mechanic::Keys: {
        // One lock and key to a board, so a second copy asked for by the plan changes nothing.
        if (_keyPlaced) return;
        auto pair = WaitingPair(1);
        if (!pair) return;
        _boxes[pair->first].play.lock = true;
        _boxes[pair->second].play.key = true;
        _keyPlaced = true;
        return;
      }
      case Mechanic::Screws: {
        // Screws keep three steps between the opener's exit and the waiting box's move, where a
        // key keeps one.
        auto pair = WaitingPair(3);
        if (!pair) return;
        // The number ties the screws to their screwdriver, and counting on for each pair keeps two
        // pairs apart.
        int id = ++_screwdrivers;
        _boxes[pair->first].play.screws = {id};
        _boxes[pair->second].play.screwdriver = true;
        _boxes[pair->second].play.screwdriverId = id;
        return;
      }
      case Mechanic::GateLock: {
        if (_gateLocked) return;
        for (size_t g : Shuffled(_gates.size())) {
          int first = -1;
          for (size_t k = 0; k < _forward.size(); ++k)
            if (_forward[k].gate == int(g)) {
              first = int(k);
              break;
            }
          // A gate that is used by the very first step, or by none, leaves no time for a key.
          if (first < 1) continue;
          for (size_t b : Shuffled(_boxes.size())) {
            // The key's holder leaves by another gate and at least two steps before the locked one
            // is needed: for a first use at step 5, by step 3.
            if (!Plain(b) || _exitStep[b] < 0 || _exitStep[b] + 1 >= first || _boxes[b].exitGate == int(g)) continue;
            _gates[g].locked = true;
            // The holder's colour serves as the lock's number, and the same value goes to the key
            // so that the two match.
            _gates[g].lockId = _boxes[b].play.colour;
            _boxes[b].play.holdsGateKey = true;
            _boxes[b].play.gateKeyId = _gates[g].lockId;
            _gateLocked = true;
            return;
          }
        }
        return;
      }
      case Mechanic::Lids: {
        for (size_t b : Shuffled(_boxes.size())) {
          if (!Plain(b) || _boxes[b].play.innerColour >= 0 || _exitStep[b] < 1) continue;
          _boxes[b].play.lid = true;
          // Counting one flip for each event, the lid has to be open when the box leaves. Four
          // events before the exit mean it starts open, three mean it starts closed.
          _boxes[b].play.lidOpenAtStart = _eventsBefore[size_t(_exitStep[b])] % 2 == 0;
          return;
        }
        return;
      }
      case Mechanic::TimedBomb: {
        for (size_t b : Shuffled(_boxes.size())) {
          if (!Plain(b) || _exitStep[b] < 1) continue;
          float seconds = 0;
          for (int k = 0; k <= _exitStep[b]; ++k) seconds += EstimateSeconds(_forward[size_t(k)]);
          // The time covers all steps up to and including the exit, with a margin: 21 seconds give
          // 33.6 + 10, rounded up to 44.
          _boxes[b].play.bombSeconds = std::ceil(seconds * 1.6f + 10.0f);
          return;
        }
        return;
      }
      case Mechanic::MoveBomb: {
        for (size_t b : Shuffled(_boxes.size())) {
          if (!Plain(b) || _exitStep[b] < 0) continue;
          int before = _eventsBefore[size_t(_exitStep[b])];
          if (before < 2) continue;
          // The count is larger than the number of events before the box leaves by one or two:
          // after 4 events it is 5 or 6.
          _boxes[b].play.moveBomb = before + 1 + _random.Range(0, 2);
          return;
        }
        return;
      }
      case Mechanic::IcedGate: {
        for (size_t g : Shuffled(_gates.size())) {
          if (_gates[g].ice > 0 || _gates[g].locked || _gates[g].closing) continue;
          // Only the gate's first use matters, since the ice has to be gone by then; the search
          // stops there whether or not enough events came before it.
          for (size_t k = 0; k < _forward.size(); ++k)
            if (_forward[k].gate == int(g)) {
              int events = _eventsBefore[k];
              if (events >= 1) {
                _gates[g].ice = _random.Range(1, std::min(events, 3) + 1);
                return;
              }
              break;
            }
        }
        return;
      }
      case Mechanic::ClosingGate: {
        for (size_t g : Shuffled(_gates.size())) {
          if (_gates[g].ice > 0 || _gates[g].locked || _gates[g].closing) continue;
          int parity = -1;
          bool even = true;
          int exits = 0;
          for (size_t k = 0; k < _forward.size(); ++k) {
            if (_forward[k].gate != int(g)) continue;
            if (_boxes[size_t(_forward[k].box)].play.innerColour >= 0) even = false;
            // The gate changes with each event, so all its exits must fall on the same parity.
            // Exits after 1, 3 and 5 events suit a gate that starts closed; exits after 2 and 3
            // rule it out. A layered box, which counts as two events, rules it out too.
            int p = _eventsBefore[k] % 2;
            if (parity >= 0 && p != parity) even = false;
            parity = p;
            ++exits;
          }
          if (!even || exits == 0) continue;
          _gates[g].closing = true;
          _gates[g].closedAtFirst = parity == 1;
          return;
        }
        return;
      }
      case Mechanic::ColourPath:
        PlaceColourPath();
        return;
      case Mechanic::AdTiles:
        PlaceAdTiles();
        return;
      default:
        return;
    }
  }

  // The board model's estimate of the driver's time for the step; only the path's runs count, not where it lies.
  float EstimateSeconds(const Step& step) const {
    levels::Move move{step.box, {}};
    // Keeps the two ends and the corners: {0,0}, {1,0}, {2,0}, {2,1} becomes {0,0}, {2,0}, {2,1}.
    for (size_t j = 0; j < step.forward.size(); ++j)
      if (j == 0 || j + 1 == step.forward.size() ||
          step.forward[j] - step.forward[j - 1] != step.forward[j + 1] - step.forward[j])
        move.path.push_back({step.forward[j].x, step.forward[j].y});
    bool leaves = step.gate >= 0;
    return levels::EstimateMoveSeconds(move, leaves ? _boxes[size_t(step.box)].play.Cups() : 0, leaves ? 1 : 0);
  }

  // Every cell some box covers at some time, with the colours of the boxes that cover it.
  std::map<Cell, std::set<int>> CellUse() const {
    // Covers the starting places and every position of every recorded step, so a cell missing from
    // the map is one that no recorded position touches.
    std::map<Cell, std::set<int>> use;
    auto mark = [&](size_t b, Cell at) {
      const PlayBox& p = _boxes[b].play;
      for (Cell o : p.offsets) {
        auto& colours = use[at + o];
        // The negative markers cannot equal a colour, so a cell that carries one fails the
        // comparison with a single colour in PlaceColourPath.
        if (p.fixed) colours.insert(-2);
        for (int c : AcceptedColours(p)) colours.insert(c);
        if (p.innerColour >= 0 || p.secondColour >= 0) colours.insert(-3);  // its colour changes or is two
      }
    };
    for (size_t b = 0; b < _boxes.size(); ++b) mark(b, _boxes[b].play.at);
    for (const Step& step : _forward)
      for (Cell p : step.forward) mark(size_t(step.box), p);
    return use;
  }

  void PlaceColourPath() {
    if (!_pathCells.empty()) return;
    auto use = CellUse();
    for (size_t k : Shuffled(_forward.size())) {
      const Step& step = _forward[k];
      const PlayBox& p = _boxes[size_t(step.box)].play;
      if (p.fixed || p.innerColour >= 0 || p.secondColour >= 0 || step.forward.size() < 3) continue;
      std::vector<Cell> cells;
      // The two ends of the slide are left out, which is why a path of at least three positions is
      // needed.
      for (size_t j = 1; j + 1 < step.forward.size(); ++j)
        for (Cell o : p.offsets) {
          Cell c = step.forward[j] + o;
          auto found = use.find(c);
          // A cell qualifies only if this one colour is all that ever covers it in the solution;
          // otherwise a later or earlier box would have to cross a path of the wrong colour.
          if (found == use.end() || found->second != std::set<int>{p.colour}) continue;
          if (_frontGate[size_t(Index(c))] >= 0) continue;
          if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
        }
      if (cells.size() < 2) continue;
      if (cells.size() > 5) cells.resize(5);
      for (Cell c : cells) _pathCells[c] = p.colour;
      return;
    }
  }

  // Uses cells that the solution does not touch, so it plays out the same whether the tiles are
  // shut or opened; Finish replays both cases. One or two groups of two to four cells are made.
  void PlaceAdTiles() {
    if (!_adGroups.empty()) return;
    auto use = CellUse();
    std::vector<Cell> unused;
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x) {
        Cell c{x, y};
        if (_blocked[size_t(Index(c))] || use.contains(c) || _frontGate[size_t(Index(c))] >= 0 ||
            _pathCells.contains(c))
          continue;
        unused.push_back(c);
      }
    std::set<Cell> left(unused.begin(), unused.end());
    int groups = 1 + (_width >= 6 && _random.Chance(0.4f) ? 1 : 0);
    for (Cell seed : unused) {
      if (int(_adGroups.size()) >= groups) break;
      if (!left.contains(seed)) continue;
      std::vector<Cell> group{seed};
      left.erase(seed);
      // The group is extended while it is being walked, so its newly added cells are tried for
      // neighbours in turn until it holds four.
      for (size_t j = 0; j < group.size() && group.size() < 4; ++j)
        for (Cell d : {Cell{1, 0}, Cell{0, 1}, Cell{-1, 0}, Cell{0, -1}}) {
          Cell n = group[j] + d;
          if (left.contains(n) && group.size() < 4) {
            group.push_back(n);
            left.erase(n);
          }
        }
      // A lone cell makes no group. It has already been taken out of `left`, so it is not tried
      // again.
      if (group.size() >= 2) _adGroups.push_back(group);
    }
  }

  // ---- the design -------------------------------------------------------------------------------------------------
  data::LevelDesignData Design(int playTime) const {
    data::LevelDesignData design;
    design.levelIndex = _plan.layout;
    design.gridWidth = _width;
    design.gridHeight = _height;
    design.playTime = playTime;
    design.difficultyType = _plan.difficulty;
    design.cameraData = {0, 0, -40, 18, 40};
    // Path cells are stored counting from 1, while the obstacle cells below count from 0.
    for (auto [cell, colour] : _pathCells) design.gridColorPathsData.push_back({{cell.x + 1, cell.y + 1}, colour});
    std::set<Cell> adCells;
    for (const auto& group : _adGroups) adCells.insert(group.begin(), group.end());
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        if (_blocked[size_t(Index({x, y}))]) design.obstacleCoordinates.push_back({x, y});
    for (const auto& group : _adGroups) {
      data::LevelDesignRewardCoordinateData stored;
      for (Cell c : group) stored.obstacleCoordinates.push_back({c.x, c.y});
      design.rewardObstacles.push_back(stored);
    }
    for (size_t g = 0; g < _gates.size(); ++g) {
      const PlayGate& gate = _gates[g];
      data::LevelDesignGateData stored;
      stored.uid = uint32_t(g + 1);
      // The front of the queue is written first, so the stored list is in the order in which the
      // cups arrive.
      stored.matchedGateIds.assign(_queues[g].begin(), _queues[g].end());
      stored.hasOpenCloseMechanic = gate.closing;
      stored.isClosedAtFirst = gate.closedAtFirst;
      stored.isLocked = gate.locked;
      stored.lockId = gate.lockId;
      stored.hasIce = gate.ice > 0;
      stored.iceCount = gate.ice;
      GateWorldPosition(gate.side, gate.along, _width, _height, stored.horizontalPositionValue,
                        stored.verticalPositionValue);
      // The cast relies on both enums numbering the sides alike; reordering either one would put
      // gates on the wrong side.
      stored.locationOrientationType = data::GridGateLocationOrientationType(gate.side);
      stored.trackOrientationType = gate.track;
      design.gatesData.push_back(stored);
    }
    for (size_t b = 0; b < _boxes.size(); ++b) {
      const PlayBox& p = _boxes[b].play;
      data::LevelDesignBlockData stored;
      stored.blockUid = int32_t(b + 1);
      stored.blockType = p.shape;
      stored.matchedGateId = p.fixed ? 0 : p.colour;
      stored.visualDirectionType = p.axis;
      // The axis is stored for the unturned shape. After one or three quarter turns the two
      // directions change places, so a box that slides horizontally on the board is stored as
      // vertical.
      if (p.quarterTurns % 2 == 1 && p.axis != DirectionType::Free)
        stored.visualDirectionType =
            p.axis == DirectionType::Horizontal ? DirectionType::Vertical : DirectionType::Horizontal;
      stored.hasLayer = p.innerColour >= 0;
      // The stored field has no negative value for "none"; the flag before it tells a missing
      // layer from colour 0.
      stored.layerMatchedGateId = std::max(0, p.innerColour);
      stored.hasMovementBlocked = p.fixed;
      stored.isLimitedLid = p.lid;
      stored.isLidOpenAtStart = p.lidOpenAtStart;
      stored.hasIce = p.ice > 0;
      stored.iceCount = p.ice;
      stored.hasBomb = p.bombSeconds > 0;
      stored.bombDuration = p.bombSeconds;
      stored.hasMoveBasedBomb = p.moveBomb > 0;
      stored.moveBasedBombCount = p.moveBomb;
      stored.isHoldingGateKey = p.holdsGateKey;
      stored.gateKeyId = p.gateKeyId;
      stored.isKey = p.key;
      stored.isLock = p.lock;
      stored.isScrewdriver = p.screwdriver;
      stored.screwdriverId = p.screwdriverId;
      stored.isScrewLock = !p.screws.empty();
      for (int id : p.screws) stored.screwsMatchedData.push_back({id, id});
      if (p.secondColour >= 0) stored.segmentsColor = {p.colour, p.secondColour};
      stored.isJoinedGroup = p.joinedGroup >= 0;
      stored.joinedGroupId = std::max(0, p.joinedGroup);
      int minX = 99, minY = 99, maxX = -99, maxY = -99;
      for (Cell o : p.offsets) {
        Cell c = p.at + o;
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
      }
      // The middle of the box measured from the middle of the board, with a cell two units wide so
      // that half cells stay whole numbers. On a board 6 wide a box over columns 1 and 2 gives 1 +
      // 2 - 5 = -2.
      stored.horizontalPositionValue = float(minX + maxX - (_width - 1));
      stored.verticalPositionValue = float(minY + maxY - (_height - 1));
      stored.rotationZ = float(90 * p.quarterTurns);
      design.blocksData.push_back(stored);
    }
    return design;
  }

  // Tests the design as it will be stored, not the Builder's own state: it is read back in two
  // forms and the solution has to clear it. Both failures of the replay leave their reason in
  // _lastFault.
  std::optional<GeneratedLayout> Finish() {
    GeneratedLayout layout;
    layout.design = Design(_plan.playTime);
    // Boxes are numbered by their place in _boxes, and Design writes them in that same order, so
    // the numbers in the solution fit the design.
    for (const Step& step : _forward) layout.solution.push_back({step.box, step.forward});
    auto board = BoardFromDesign(layout.design);
    auto model = levels::BoardFromDesign(layout.design);
    if (!board || !model) return std::nullopt;
    // Until replayed, a box that may not move yet makes the solution wrong; drop what broke it.
    std::vector<levels::Move> moves = ModelMoves(board.Value(), layout.solution);
    // First with the ad tiles shut, as the board starts; the facts passed on come from this
    // replay.
    auto closed = ReplayOnModel(model.Value(), moves);
    if (!closed) {
      _lastFault = closed.Message();
      return std::nullopt;
    }
    // Opened tiles give more room, and the same moves have to work then too.
    auto open = ReplayOnModel(levels::WithAdTilesOpen(model.Value()), moves);
    if (!open) {
      _lastFault = "with the ad tiles open: " + open.Message();
      return std::nullopt;
    }
    layout.facts = closed.Value();
    // Twice the estimated time, rounded up to a full ten, plus ten: 47 seconds give 94, then 100,
    // then 110. The plan's own time is kept when it is longer.
    int playTime = std::max(_plan.playTime, int(std::ceil(layout.facts.seconds * 2.0f / 10.0f)) * 10 + 10);
    layout.design.playTime = playTime;
    return layout;
  }

 public:
  // Stays empty when Build gave up before the replay, for example for want of gates or boxes.
  const std::string& LastFault() const { return _lastFault; }

 private:
  // Held by reference, so the plan has to outlive the Builder.
  const LayoutPlan& _plan;
  engine::Random _random;
  int _width = 0, _height = 0;
  // One entry for each cell, addressed through Index, as in the next two grids; 1 stands for a
  // blockade.
  std::vector<uint8_t> _blocked;
  // The number of the box that covers the cell, or NoBox.
  std::vector<int> _occupied;
  std::vector<int> _frontGate;
  std::vector<PlayGate> _gates;
  std::vector<uint8_t> _tracked;  // gates whose track is settled
  // The front of each queue is the next cup to come. Construction adds at that end, because each
  // new box leaves before the ones placed earlier.
  std::vector<std::deque<int>> _queues;
  // A box's place here is its number in the steps, the occupancy grid and the solution, so boxes
  // must not be removed or reordered once steps refer to them.
  std::vector<Box> _boxes;
  // The same moves twice: _steps has the last move first, and _forward, filled by ForwardFacts,
  // has them as played.
  std::vector<Step> _steps, _forward;
  std::vector<int> _colours;
  std::vector<int> _firstMove, _exitStep, _eventsBefore;
  std::map<Cell, int> _pathCells;
  std::vector<std::vector<Cell>> _adGroups;
  int _blockers = 0, _layers = 0, _twoColours = 0, _screwdrivers = 0, _groups = 0;
  bool _keyPlaced = false, _gateLocked = false;
  std::string _lastFault;
};

// Mechanics beyond those wanted do no harm, and an empty wish list is met by any board.
bool HasAll(const std::vector<Mechanic>& have, const std::vector<Mechanic>& want) {
  for (Mechanic m : want)
    if (std::find(have.begin(), have.end(), m) == have.end()) return false;
  return true;
}

}  // namespace

// Plays the moves on the model and reports the first one that goes wrong, counted from 1. Winning
// is accepted on the last move alone; an earlier win would mean that some of the moves are not
// needed.
platform::Result<ReplayFacts> ReplayOnModel(const levels::Board& board, const std::vector<levels::Move>& moves) {
  levels::Game game(board);
  for (size_t k = 0; k < moves.size(); ++k) {
    levels::MoveReport report = game.Apply(moves[k]);
    if (report.outcome == levels::Outcome::Played || (report.outcome == levels::Outcome::Won && k + 1 == moves.size()))
      continue;
    return platform::Error{fmt::format("move {}: {}", k + 1,
                                       report.reason.empty() ? std::string("the board is won early") : report.reason)};
  }
  if (!game.Won()) return platform::Error{"the moves do not clear the board"};
  return ReplayFacts{int(moves.size()), int(levels::MakeRoomMoves(board, moves).size()), game.Seconds()};
}

// Goes through the solution's text form, so what is replayed is what the parser reads from it.
// Text that does not parse gives an empty list rather than an error, and the caller notices when
// the replay fails to clear the board.
std::vector<levels::Move> ModelMoves(const PlayBoard& board, const std::vector<PlayMove>& solution) {
  auto parsed = drive::ParseSolution(SolutionJson(board, solution));
  return parsed ? levels::FromSolution(parsed.Value()) : std::vector<levels::Move>{};
}

// Reads the mechanics off the board itself, not the plan, which shows whether a wanted one found
// no place. One half of a pair is enough to count, a lock without its key for instance. The result
// has no duplicates and follows the order of MechanicsByIntroduction.
std::vector<Mechanic> BoardMechanics(const PlayBoard& board) {
  std::set<Mechanic> found;
  for (const PlayBox& b : board.boxes) {
    if (b.axis != DirectionType::Free) found.insert(Mechanic::Pointer);
    if (b.fixed) found.insert(Mechanic::Fixed);
    if (b.ice > 0) found.insert(Mechanic::Ice);
    if (b.lock || b.key) found.insert(Mechanic::Keys);
    if (b.innerColour >= 0) found.insert(Mechanic::Layer);
    if (b.secondColour >= 0) found.insert(Mechanic::MultiColour);
    if (b.holdsGateKey) found.insert(Mechanic::GateLock);
    if (b.lid) found.insert(Mechanic::Lids);
    if (b.bombSeconds > 0) found.insert(Mechanic::TimedBomb);
    if (!b.screws.empty() || b.screwdriver) found.insert(Mechanic::Screws);
    if (b.joinedGroup >= 0) found.insert(Mechanic::Joined);
    if (b.moveBomb > 0) found.insert(Mechanic::MoveBomb);
  }
  for (const PlayGate& g : board.gates) {
    if (g.locked) found.insert(Mechanic::GateLock);
    if (g.ice > 0) found.insert(Mechanic::IcedGate);
    if (g.closing) found.insert(Mechanic::ClosingGate);
  }
  if (std::any_of(board.adTile.begin(), board.adTile.end(), [](uint8_t t) { return t != 0; }))
    found.insert(Mechanic::AdTiles);
  if (std::any_of(board.pathColour.begin(), board.pathColour.end(), [](int c) { return c >= 0; }))
    found.insert(Mechanic::ColourPath);
  std::vector<Mechanic> list;
  for (Mechanic m : MechanicsByIntroduction())
    if (found.contains(m)) list.push_back(m);
  return list;
}

// Boards that differ only by a turn, a mirror image or a swap of colours share a key. It covers
// the size, the blockades and the boxes with their main colour, fixed state and layer; gates,
// queues and other mechanics do not enter it.
std::string LayoutShapeKey(const PlayBoard& board) {
  // Each of the eight turns and mirrors, colours renamed in the order they are first met; the smallest text wins.
  std::string best;
  for (int t = 0; t < 8; ++t) {
    // The three bits of t mirror left to right, mirror top to bottom and exchange the axes. On a
    // board 5 wide and 7 high, t = 5 sends {1, 2} to {3, 2} and then to {2, 3}, in a grid 7 wide
    // and 5 high.
    bool swap = t & 4;
    int w = swap ? board.height : board.width, h = swap ? board.width : board.height;
    auto map = [&](Cell c) {
      Cell m = c;
      if (t & 1) m.x = board.width - 1 - m.x;
      if (t & 2) m.y = board.height - 1 - m.y;
      if (swap) m = {m.y, m.x};
      return m;
    };
    std::vector<std::string> grid(size_t(w) * size_t(h), ".");
    auto at = [w](Cell c) { return size_t(c.y) * size_t(w) + size_t(c.x); };
    for (int y = 0; y < board.height; ++y)
      for (int x = 0; x < board.width; ++x) {
        Cell m = map({x, y});
        if (board.blockade[size_t(board.Index({x, y}))]) grid[at(m)] = "#";
      }
    std::map<int, int> rename;
    auto colour = [&](int c) {
      if (c < 0) return c;
      // The map's size before the insertion is the new number, so the first colour met becomes 0
      // and the next 1.
      auto [it, added] = rename.emplace(c, int(rename.size()));
      return it->second;
    };
    std::vector<std::pair<Cell, size_t>> order;
    for (size_t b = 0; b < board.boxes.size(); ++b)
      for (Cell o : board.boxes[b].offsets) order.push_back({map(board.boxes[b].at + o), b});
    // Colours are numbered as they are met, so the cells have to be walked row by row in the
    // turned board. In box order the key would depend on how the boxes happen to be listed.
    std::sort(order.begin(), order.end(),
              [&](auto a, auto b) { return std::tie(a.first.y, a.first.x) < std::tie(b.first.y, b.first.x); });
    for (auto [cell, b] : order) {
      const PlayBox& box = board.boxes[b];
      grid[at(cell)] = fmt::format("{}:{}{}", b, box.fixed ? -9 : colour(box.colour), box.innerColour >= 0 ? "L" : "");
    }
    // Box numbers are only there to tell neighbouring boxes apart; rename them by first appearance too.
    std::map<std::string, int> boxNames;
    // The size goes in front, since the cells follow without row breaks and a 4 by 6 board could
    // otherwise read like a 6 by 4 one.
    std::string text = fmt::format("{}x{}|", w, h);
    for (const std::string& cell : grid) {
      if (cell == "." || cell == "#") {
        text += cell;
        continue;
      }
      // The part before the colon is the box number, which is replaced; the colour and the layer
      // mark after it are kept.
      std::string id = cell.substr(0, cell.find(':'));
      auto [it, added] = boxNames.emplace(id, int(boxNames.size()));
      text += fmt::format("[{}{}]", it->second, cell.substr(cell.find(':')));
    }
    if (best.empty() || text < best) best = text;
  }
  return best;
}

// Tries one fresh Builder after another and returns the first board that passes every test, or
// nothing once the budget is spent. The cheaper tests come before the search for a real puzzle.
std::optional<GeneratedLayout> GenerateLayout(const LayoutPlan& plan, uint64_t seed, const std::set<std::string>& taken,
                                              int attemptBudget) {
  for (int attempt = 0; attempt < attemptBudget; ++attempt) {
    // Mixes in the attempt and the layout number, so that each attempt draws differently while the
    // same arguments lead to the same board again.
    Builder builder(plan, seed * 1000003ULL + uint64_t(attempt) * 7919ULL + uint64_t(plan.layout));
    auto layout = builder.Build();
    // "built" means that the Builder succeeded; the tests below may still drop the board.
    if (std::getenv("LEVELGEN_DEBUG"))
      fmt::print(stderr, "attempt {}: {}\n", attempt, layout ? "built" : builder.LastFault());
    if (!layout) continue;
    auto board = BoardFromDesign(layout->design);
    if (!board) continue;
    if (!HasAll(BoardMechanics(board.Value()), plan.mechanics)) continue;
    // Counted by the model from the moves themselves, so a blocker that turned out not to be in
    // the way does not help to reach the number.
    if (layout->facts.makeRoomMoves < plan.makeRoomMoves) continue;
    if (plan.realPuzzle) {
      auto model = levels::BoardFromDesign(layout->design);
      // A board that falls to greedy play, whatever the order, is no real puzzle.
      if (!model || levels::GreedyWinsInAnyOrder(model.Value())) continue;
    }
    if (taken.contains(LayoutShapeKey(board.Value()))) continue;
    // Counted from 0, so this is the number of attempts that failed before this one.
    layout->attempts = attempt;
    return layout;
  }
  return std::nullopt;
}

}  // namespace levelgen
