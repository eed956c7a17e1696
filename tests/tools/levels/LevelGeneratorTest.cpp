// The level plan, the generator's working board, the generator, and the layouts that ship.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "Generator.h"
#include "LevelPlan.h"
#include "PlayBoard.h"
#include "Solution.h"
#include "Tracks.h"
#include "data/level/LevelDesign.h"
#include "model/Solver.h"
#include "platform/Assets.h"
#include "platform/FileSystem.h"

namespace levelgen {
namespace {

std::filesystem::path Source() { return std::filesystem::path(VANTOREL_SOURCE_DIR); }

// Reads the tags from the shipped configuration, so the plan tests follow the file instead of a
// copy of its numbers.
DifficultyTags ShippedTags() {
  platform::RealFileSystem files;
  platform::Assets assets(Source() / "assets", files);
  auto text = assets.Read("config/services.json");
  EXPECT_TRUE(text) << text.Message();
  // A failed read has already been recorded above; parsing empty text then avoids asking a failed
  // result for its value.
  return ReadDifficultyTags(text ? text.Value() : "");
}

// A function that returns a value can't use the ASSERT macros, so a failed conversion is recorded
// with EXPECT and an empty board is returned for the test to carry on with.
PlayBoard Board(const data::LevelDesignData& design) {
  auto board = BoardFromDesign(design);
  EXPECT_TRUE(board) << board.Message();
  return board ? board.Value() : PlayBoard{};
}
// Same pattern as Board, but for the rules model that replays moves and is asked about greedy
// play.
levels::Board Model(const data::LevelDesignData& design) {
  auto board = levels::BoardFromDesign(design);
  EXPECT_TRUE(board) << board.Message();
  return board ? board.Value() : levels::Board{};
}

// A 4x4 board with one gate below column 1 and the given boxes.
data::LevelDesignData SmallDesign(std::vector<int> cups, std::vector<data::LevelDesignBlockData> boxes) {
  data::LevelDesignData design;
  design.levelIndex = 50;
  design.gridWidth = 4;
  design.gridHeight = 4;
  data::LevelDesignGateData gate;
  gate.matchedGateIds = std::move(cups);
  gate.locationOrientationType = data::GridGateLocationOrientationType::Down;
  // Positions count two units to a cell with 0 at the board's middle, so the columns of a 4-wide
  // board sit at -3, -1, 1 and 3.
  gate.horizontalPositionValue = -1;  // column 1
  // Row 0 lies at -3, so -5 is one row below the board.
  gate.verticalPositionValue = -5;
  design.gatesData = {gate};
  design.blocksData = std::move(boxes);
  return design;
}
// A box of `shape` whose bounding box's lowest cell is (x, y) on the 4x4 board.
data::LevelDesignBlockData SmallBox(data::BlockType shape, int colour, int x, int y, int width, int height) {
  data::LevelDesignBlockData box;
  box.blockType = shape;
  box.matchedGateId = colour;
  // Gives the middle of the bounding box: two cells wide from column 1 is 2 * 1 + 2 - 1 - 3 = 0.
  // The 3 is the board's size less one, so the formula holds for 4x4 boards only. Width and height
  // must match the shape, as nothing here checks them.
  box.horizontalPositionValue = float(2 * x + width - 1 - 3);
  box.verticalPositionValue = float(2 * y + height - 1 - 3);
  return box;
}
// Turns relative steps into the positions a box passes through, the start included: from (1, 0)
// the steps (1, 0) and (0, 1) give (1, 0), (2, 0), (2, 1).
PlayMove Slide(int box, Cell from, std::vector<Cell> steps) {
  PlayMove move{box, {from}};
  for (Cell step : steps) move.at.push_back(move.at.back() + step);
  return move;
}

TEST(LevelPlan, MechanicsFirstAppearWhereTheyAreIntroduced) {
  std::vector<LayoutPlan> plan = MakeLevelPlan(ShippedTags());
  ASSERT_EQ(plan.size(), 405U);
  // Pairs a layout's number with the mechanic that first appears there. Layouts count from 1 and
  // the plan's entries from 0, hence the layout - 1 below.
  std::map<int, Mechanic> schedule{{6, Mechanic::Pointer},   {18, Mechanic::Ice},          {20, Mechanic::AdTiles},
                                   {31, Mechanic::Layer},    {43, Mechanic::Fixed},        {50, Mechanic::MultiColour},
                                   {66, Mechanic::GateLock}, {81, Mechanic::Lids},         {96, Mechanic::TimedBomb},
                                   {166, Mechanic::Screws},  {186, Mechanic::ColourPath},  {216, Mechanic::IcedGate},
                                   {236, Mechanic::Joined},  {286, Mechanic::ClosingGate}, {336, Mechanic::MoveBomb}};
  for (auto [layout, mechanic] : schedule) {
    EXPECT_EQ(IntroductionLayout(mechanic), layout) << MechanicName(mechanic);
    EXPECT_EQ(plan[size_t(layout - 1)].introduces, mechanic) << layout;
  }
  for (const LayoutPlan& entry : plan) {
    // A layout may use a mechanic from its introduction on, never before it.
    for (Mechanic m : entry.mechanics) EXPECT_GE(entry.layout, IntroductionLayout(m)) << entry.layout;
    EXPECT_LE(entry.colours, 10);
    EXPECT_LE(entry.boxes, 30);
    EXPECT_TRUE(entry.width >= 4 && entry.width <= 8 && entry.height >= 4 && entry.height <= 10) << entry.layout;
  }
}

TEST(LevelPlan, TaggedLayoutsStandAboveTheirNeighbours) {
  DifficultyTags tags = ShippedTags();
  // Makes sure the tags were really read: with an empty set the loop below would check nothing and
  // pass.
  ASSERT_TRUE(tags.hard.contains(21) && tags.superHard.contains(33));
  std::vector<LayoutPlan> plan = MakeLevelPlan(tags);
  for (int n : tags.hard) {
    const LayoutPlan& tagged = plan[size_t(n - 1)];
    // A layout that carries both tags counts as super hard.
    EXPECT_EQ(tagged.difficulty,
              tags.superHard.contains(n) ? data::LevelDifficultyType::SuperHard : data::LevelDifficultyType::Hard);
    EXPECT_TRUE(tagged.realPuzzle);
    EXPECT_GE(tagged.makeRoomMoves, 3);
    // Compares with up to two layouts on either side. For layout 21 that is 19, 20, 22 and 23, but
    // 20 introduces the ad tiles and is passed over. The limits on m also keep the index inside
    // the plan.
    for (int d : {-2, -1, 1, 2}) {
      int m = n + d;
      if (m < 11 || m > 405 || tags.hard.contains(m) || tags.superHard.contains(m) || plan[size_t(m - 1)].introduces)
        continue;
      EXPECT_GE(tagged.boxes, plan[size_t(m - 1)].boxes) << n << " against " << m;
    }
  }
  // Text that isn't JSON gives empty tags instead of an exception.
  EXPECT_TRUE(ReadDifficultyTags("not json").hard.empty());
}

TEST(PlayBoard, ShapesTurnCounterClockwiseFromTheirLowestCorner) {
  std::vector<Cell> l = ShapeCells(data::BlockType::L, 0);
  // The comparison includes the order of the cells, so a turn has to keep each cell at its place
  // in the list.
  EXPECT_EQ(l, (std::vector<Cell>{{1, 0}, {0, 0}, {0, 1}, {0, 2}}));
  std::vector<Cell> turned = ShapeCells(data::BlockType::L, 1);  // (x, y) becomes (-y, x), moved to 0
  // The cell (0, 2) becomes (-2, 0), the leftmost, so the whole shape moves two to the right and
  // (1, 0) ends at (2, 1).
  EXPECT_EQ(turned, (std::vector<Cell>{{2, 1}, {2, 0}, {1, 0}, {0, 0}}));
  // Four quarter turns bring the shape back to where it began.
  EXPECT_EQ(ShapeCells(data::BlockType::L, 4), l);
}

TEST(LevelGenerator, ModelReplayCountsMakeRoomMovesAndNamesTheFault) {
  using data::BlockType;
  // A red bar on the gate's column, a blue cell behind it; the gate wants blue first.
  auto design =
      SmallDesign({1, 0, 0}, {SmallBox(BlockType::Two, 0, 1, 0, 2, 1), SmallBox(BlockType::One, 1, 1, 2, 1, 1)});
  PlayBoard board = Board(design);
  levels::Board model = Model(design);
  ASSERT_EQ(board.boxes[0].at, (Cell{1, 0}));
  // The bar covers (1, 0) and (2, 0). It must go right and then up, because the blue cell needs
  // column 1 free all the way down.
  PlayMove aside = Slide(0, {1, 0}, {{1, 0}, {0, 1}});   // red to (2, 1)-(3, 1)
  PlayMove blue = Slide(1, {1, 2}, {{0, -1}, {0, -1}});  // blue down to the gate
  PlayMove back = Slide(0, {2, 1}, {{0, -1}, {-1, 0}});  // red back onto the gate
  std::string text = SolutionJson(board, {aside, blue, back});
  // Paths are in frame cells, one point per turn.
  EXPECT_NE(text.find("{\"box\": 0, \"path\": [[2, 1], [3, 1], [3, 2]]}"), std::string::npos) << text;
  // ModelMoves translates the moves using the play board, while the replay runs on the rules
  // model, so both must describe the same design.
  auto won = ReplayOnModel(model, ModelMoves(board, {aside, blue, back}));
  ASSERT_TRUE(won) << won.Message();
  EXPECT_EQ(won.Value().moves, 3);
  // Of the three moves, only the red bar's step aside makes room; the other two bring a box to the
  // gate.
  EXPECT_EQ(won.Value().makeRoomMoves, 1);
  EXPECT_GT(won.Value().seconds, 0.0f);

  struct Case {
    const char* name;
    std::vector<PlayMove> moves;
    const char* fault;
  };
  // In the first case blue runs into the red bar at (1, 0) on its very first move. In the second
  // each move is legal, but red never returns to the gate.
  std::vector<Case> cases{
      {"through another box", {Slide(1, {1, 2}, {{0, -1}, {0, -1}})}, "move 1"},
      {"the board is left unfinished", {aside, blue}, "do not clear"},
  };
  for (const Case& c : cases) {
    auto result = ReplayOnModel(model, ModelMoves(board, c.moves));
    ASSERT_FALSE(result) << c.name;
    EXPECT_NE(result.Message().find(c.fault), std::string::npos) << c.name << ": " << result.Message();
  }
  // Blue is wanted first but stands behind the red bar, so the board can't be won without making
  // room.
  EXPECT_FALSE(levels::GreedyWinsInAnyOrder(model));
  auto free =
      SmallDesign({0, 0, 1}, {SmallBox(BlockType::Two, 0, 2, 0, 2, 1), SmallBox(BlockType::One, 1, 1, 2, 1, 1)});
  // Here red is wanted first and already stands beside the gate's column, and nothing has to be
  // moved out of the way.
  EXPECT_TRUE(levels::GreedyWinsInAnyOrder(Model(free)));
}

TEST(LevelGenerator, AOneAxisBoxTurnsItsAxisWithItsRotation) {
  const std::pair<int, levels::Axis> cases[] = {{0, levels::Axis::Horizontal},
                                                {90, levels::Axis::Vertical},
                                                {180, levels::Axis::Horizontal},
                                                {270, levels::Axis::Vertical}};
  for (auto [degrees, axis] : cases) {
    auto box = SmallBox(data::BlockType::One, 0, 2, 2, 1, 1);
    // The direction is given before turning: a horizontal box turned by 90 or 270 degrees has to
    // slide vertically.
    box.visualDirectionType = data::DirectionType::Horizontal;
    box.rotationZ = float(degrees);
    levels::Board model = Model(SmallDesign({0}, {box}));
    ASSERT_EQ(model.boxes.size(), 1U);
    EXPECT_EQ(model.boxes[0].axis, axis) << degrees;
    // The turned box slides only along its axis.
    levels::Cell at = model.boxes[0].cells[0];
    // The box stands at (2, 2) with nothing beside it, so its axis is the only thing that can
    // forbid a step to the left.
    levels::Move across{0, {at, {at.x - 1, at.y}}};
    // Both sides are yes-or-no answers that must agree: the step is illegal exactly when the axis
    // is vertical. For a horizontal box, any outcome but Illegal will do.
    EXPECT_EQ(levels::PlayAll(model, {across}).outcome == levels::Outcome::Illegal, axis == levels::Axis::Vertical)
        << degrees;
  }
}

// Two gates under a 4x4 board, with the game's own tracks: a long queue waits behind its track, and tracks that run
// into each other are told from tracks that keep apart.
TEST(LevelTracks, TracksThatMeetAreToldFromTracksThatKeepApart) {
  using Track = data::GridGateTrackDirectionType;
  struct Case {
    Track first, second;
    bool clear;
  } cases[] = {{Track::Left, Track::Right, true},       // away from each other
               {Track::Right, Track::Straight, false},  // the first runs under the second's straight track
               {Track::Right, Track::Right, false},     // one behind the other on the same line
               {Track::Short_Left, Track::Short_Right, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.first) << ", " << int(c.second));
    PlayBoard board;
    board.width = board.height = 4;
    board.gates.resize(2);
    board.gates[0].along = 0;
    board.gates[0].track = c.first;
    // Twelve cups are more than the track shows at once, while the second gate's two fit, so
    // exactly one queue is waiting.
    board.gates[0].cups.assign(12, 0);
    board.gates[1].along = 2;
    board.gates[1].track = c.second;
    board.gates[1].cups = {1, 1};
    TrackFacts facts = MeasureTracks(board);
    EXPECT_EQ(facts.waiting, 1);
    EXPECT_EQ(facts.shortTracks, 0);
    EXPECT_EQ(TracksClear(facts), c.clear) << facts.closestTracks;
  }
}

TEST(LevelGenerator, SameSeedSameLayoutAndItMeetsItsPlan) {
  std::vector<LayoutPlan> plan = MakeLevelPlan(ShippedTags());
  // The first six layouts each introduce a mechanic; 404 stands near the end of the plan.
  for (int layout : {31, 66, 96, 186, 286, 336, 404}) {
    SCOPED_TRACE(layout);
    const LayoutPlan& entry = plan[size_t(layout - 1)];
    auto first = GenerateLayout(entry, 7, {});
    auto again = GenerateLayout(entry, 7, {});
    ASSERT_TRUE(first && again);
    // Comparing the written JSON covers whatever a design file stores, not just the boxes.
    EXPECT_EQ(data::LevelDesignToJson(first->design), data::LevelDesignToJson(again->design));
    PlayBoard board = Board(first->design);
    levels::Board model = Model(first->design);
    auto replayed = ReplayOnModel(model, ModelMoves(board, first->solution));
    ASSERT_TRUE(replayed) << replayed.Message();
    // Opening the ad tiles changes the board, so the same solution has to work in both states.
    EXPECT_TRUE(ReplayOnModel(levels::WithAdTilesOpen(model), ModelMoves(board, first->solution)))
        << "with the ad tiles open";
    EXPECT_GE(replayed.Value().makeRoomMoves, entry.makeRoomMoves);
    // The player gets at least twice the time the replay needs: a 40-second solution calls for 80
    // seconds of play time.
    EXPECT_LE(replayed.Value().seconds * 2, float(first->design.playTime));
    auto mechanics = BoardMechanics(board);
    for (Mechanic m : entry.mechanics) EXPECT_NE(std::ranges::count(mechanics, m), 0) << MechanicName(m);
    if (entry.realPuzzle) EXPECT_FALSE(levels::GreedyWinsInAnyOrder(model));
    EXPECT_TRUE(TracksClear(MeasureTracks(board)));
    // Cups and slots agree colour by colour.
    std::map<int, int> balance;
    for (const PlayBox& box : board.boxes) {
      if (box.fixed) continue;
      // Inside this loop the name first is a number of cells and hides the generated layout. A
      // four-cell box with one cell in its first segment adds 1 to its own colour and 3 to the
      // second; an inner colour adds another 4.
      int first = box.secondColour >= 0 ? box.firstSegmentCells : box.CellCount();
      balance[box.colour] += first;
      if (box.secondColour >= 0) balance[box.secondColour] += box.CellCount() - first;
      if (box.innerColour >= 0) balance[box.innerColour] += box.CellCount();
    }
    // A cup whose colour no box carries starts a new entry at zero and goes negative, so it shows
    // up as a fault too.
    for (const PlayGate& gate : board.gates)
      for (int cup : gate.cups) --balance[cup];
    for (auto [colour, left] : balance) EXPECT_EQ(left, 0) << "colour " << colour;
    // A layout already taken is never made again.
    auto other = GenerateLayout(entry, 7, {LayoutShapeKey(board)}, 3);
    // The generator may come back with nothing when the one key is ruled out; that is accepted,
    // and only a repeat of the layout fails.
    if (other) EXPECT_NE(LayoutShapeKey(Board(other->design)), LayoutShapeKey(board));
  }
}

TEST(LevelGenerator, TurnedMirroredAndRecolouredBoardsShareTheirKey) {
  using data::BlockType;
  auto design =
      SmallDesign({1, 0, 0}, {SmallBox(BlockType::Two, 0, 1, 0, 2, 1), SmallBox(BlockType::One, 1, 1, 2, 1, 1)});
  PlayBoard board = Board(design);
  PlayBoard mirrored = board;
  // Only the boxes change. The gate keeps its column and cups, yet the keys must match, so the key
  // can't depend on how boxes and gate line up.
  for (PlayBox& box : mirrored.boxes) {
    int right = 0;
    for (Cell o : box.offsets) right = std::max(right, box.at.x + o.x);
    // The right edge becomes the left one: blue in column 1 moves to 4 - 1 - 1 = 2. The offsets
    // stay as they are, which suits a bar and a single cell, both their own mirror image.
    box.at.x = board.width - 1 - right;
    // The two colours must stay different from each other, or the recoloured board would no longer
    // be the same puzzle.
    box.colour = box.colour == 0 ? 5 : 3;
  }
  EXPECT_EQ(LayoutShapeKey(board), LayoutShapeKey(mirrored));
  PlayBoard moved = board;
  moved.boxes[1].at = {0, 3};
  EXPECT_NE(LayoutShapeKey(board), LayoutShapeKey(moved));
}

// Every shipped layout replays its stored solution on the board model, its tracks show the first five cups of every
// queue and keep clear of each other and of the rim, and the set as a whole is a real puzzle game.
TEST(LevelGenerator, ShippedLayoutsReplayAndHoldTheirFigures) {
  platform::RealFileSystem files;
  platform::Assets assets(Source() / "assets", files);
  std::filesystem::path designs = Source() / "tools" / "levels" / "designs";
  int notGreedy = 0, fromFifteen = 0;
  std::vector<float> fills;
  for (int n = 1; n <= 405; ++n) {
    SCOPED_TRACE(n);
    auto design = data::LoadLevelDesign(files, designs, n);
    // Checks both that loading succeeded and that there is a design to read; a failure ends the
    // whole test at this layout.
    ASSERT_TRUE(design && design.Value());
    PlayBoard board = Board(*design.Value());
    auto text = assets.Read(fmt::format("levels/solutions/Level_{}.json", n));
    ASSERT_TRUE(text);
    auto moves = drive::ParseSolution(text.Value());
    ASSERT_TRUE(moves) << moves.Message();
    levels::Board model = Model(*design.Value());
    // The stored solution has to win with the ad tiles closed and with them open, within the same
    // limits.
    for (bool open : {false, true}) {
      auto replayed = ReplayOnModel(open ? levels::WithAdTilesOpen(model) : model, levels::FromSolution(moves.Value()));
      ASSERT_TRUE(replayed) << replayed.Message();
      EXPECT_LE(replayed.Value().seconds * 2, float(board.playTime));
      if (board.difficulty != data::LevelDifficultyType::Normal) EXPECT_GE(replayed.Value().makeRoomMoves, 3);
    }
    // Keys is the one mechanic exempt from the schedule.
    for (Mechanic m : MechanicsByIntroduction())
      if (n < IntroductionLayout(m) && m != Mechanic::Keys) EXPECT_EQ(std::ranges::count(BoardMechanics(board), m), 0);
    TrackFacts tracks = MeasureTracks(board);
    EXPECT_EQ(tracks.shortTracks, 0);
    EXPECT_GE(tracks.closestTracks, TrackClearance);
    EXPECT_GE(tracks.closestRim, RimClearance);
    if (n >= 15) {
      ++fromFifteen;
      // Adds one for each layout that can't be won by greedy play in any order.
      notGreedy += !levels::GreedyWinsInAnyOrder(model);
    }
    if (n >= 30) {
      int covered = 0;
      // Fixed boxes count here too, since they also take up space; 26 covered cells out of 40 free
      // ones give 0.65.
      for (const PlayBox& box : board.boxes) covered += box.CellCount();
      fills.push_back(float(covered) / float(board.FreeCells()));
    }
  }
  // Layouts 15 to 405 are 391 in number, so at least 274 of them must resist greedy play.
  EXPECT_GE(float(notGreedy), 0.7f * float(fromFifteen));
  // Sorts just far enough to put the median in its place: of the 376 values, index 188 is read.
  std::nth_element(fills.begin(), fills.begin() + std::ptrdiff_t(fills.size() / 2), fills.end());
  EXPECT_GE(fills[fills.size() / 2], 0.65f);
}

}  // namespace
}  // namespace levelgen
