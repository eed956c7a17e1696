// The model's rules on small boards, one mechanic at a time, each with the outcome the real board has.
#include <gtest/gtest.h>

#include "model/BoardModel.h"

namespace levels {
namespace {

using data::BlockType;

// A board of `w` x `h` playable cells (frame included in the model's size).
Board Empty(int w, int h) {
  Board board;
  board.width = w + 2;
  board.height = h + 2;
  return board;
}

ModelBox One(Cell at, int color) {
  ModelBox box;
  box.shape = BlockType::One;
  box.cells = {at};
  box.color = color;
  return box;
}

// A two-cell box lying along a row, its first cell at `at`.
ModelBox Two(Cell at, int color) {
  ModelBox box;
  box.shape = BlockType::Two;
  box.cells = {at, {at.x + 1, at.y}};
  box.color = color;
  box.segmentSplit = 1;
  return box;
}

ModelGate Gate(Side side, Cell cell, std::vector<int> cups) {
  ModelGate gate;
  gate.side = side;
  gate.cells = {cell};
  gate.cups = std::move(cups);
  return gate;
}

Move Drag(int box, std::vector<Cell> path) { return {box, std::move(path)}; }

// 4 x 4 playable cells, a gate under column 1.
Board BottomGateBoard(std::vector<int> cups) {
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Down, {1, 0}, std::move(cups)));
  return board;
}

TEST(ModelRules, ABoxDraggedToAGateTakesItsCupsAndLeaves) {
  Board board = BottomGateBoard({0, 0});
  board.boxes.push_back(Two({1, 4}, 0));
  ASSERT_TRUE(Check(board)) << Check(board).Message();
  Game game(board);
  MoveReport report = game.Apply(Drag(0, {{1, 4}, {1, 1}}));
  EXPECT_EQ(report.outcome, Outcome::Won) << report.reason;
  EXPECT_EQ(report.cupsTaken, 2);
  EXPECT_EQ(report.boxesCleared, 1);
  EXPECT_TRUE(game.Cleared(0));
  EXPECT_TRUE(game.Queue(0).empty());
}

TEST(ModelRules, OnlyTheFrontCupJumpsAndTheQueueWaitsForItsColour) {
  // The front cup is blue: the red box at the gate takes nothing until the blue one has taken its cup elsewhere.
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Down, {1, 0}, {1, 0}));
  board.gates.push_back(Gate(Side::Down, {4, 0}, {1}));
  board.boxes.push_back(One({1, 4}, 0));
  board.boxes.push_back(One({4, 4}, 1));
  board.boxes.push_back(One({3, 4}, 1));
  Game game(board);
  MoveReport first = game.Apply(Drag(0, {{1, 4}, {1, 1}}));
  EXPECT_EQ(first.outcome, Outcome::Played) << first.reason;
  EXPECT_EQ(first.cupsTaken, 0);
  // Box 2 cannot reach the first gate's front cell while box 0 stands there; box 1 goes to the second gate.
  EXPECT_EQ(game.Apply(Drag(1, {{4, 4}, {4, 1}})).outcome, Outcome::Played);
  EXPECT_EQ(game.Queue(0), (std::vector<int>{1, 0}));
  EXPECT_EQ(game.Apply(Drag(0, {{1, 1}, {2, 1}})).outcome, Outcome::Played);
  MoveReport blue = game.Apply(Drag(2, {{3, 4}, {1, 4}, {1, 1}}));
  // The blue cup leaves with box 2, the red one is then the front, and box 0 was moved off the gate: it waits.
  EXPECT_EQ(blue.cupsTaken, 1) << blue.reason;
  EXPECT_EQ(game.Queue(0), (std::vector<int>{0}));
  EXPECT_EQ(game.Apply(Drag(0, {{2, 1}, {2, 2}, {1, 2}, {1, 1}})).outcome, Outcome::Won);
}

TEST(ModelRules, AMoveIsRefusedWhenItsPathIsNotClearOrNotStraight) {
  Board board = BottomGateBoard({0, 0, 1});
  board.blocked = {{2, 2}};
  board.boxes.push_back(Two({1, 4}, 0));
  board.boxes.push_back(One({4, 1}, 1));
  ModelBox slider = One({4, 4}, 1);
  slider.axis = Axis::Horizontal;
  board.boxes.push_back(slider);
  struct Case {
    const char* name;
    Move move;
    Outcome outcome;
  };
  const Case cases[] = {
      {"a pressed cell the box does not cover", Drag(0, {{3, 4}, {3, 3}}), Outcome::Illegal},
      {"a diagonal step", Drag(0, {{1, 4}, {2, 3}}), Outcome::Illegal},
      {"through the frame", Drag(0, {{1, 4}, {1, 5}}), Outcome::Illegal},
      {"into another box", Drag(2, {{4, 4}, {2, 4}}), Outcome::Illegal},
      {"a blockade on the way", Drag(0, {{1, 4}, {1, 2}}), Outcome::Illegal},
      {"off a one-axis box's axis", Drag(2, {{4, 4}, {4, 3}}), Outcome::Illegal},
      {"a one-axis box along its axis", Drag(1, {{4, 1}, {4, 2}}), Outcome::Played},
      {"a box the board does not have", Drag(7, {{1, 1}, {1, 2}}), Outcome::Illegal},
      {"a path of one cell", Drag(0, {{1, 4}}), Outcome::Illegal},
  };
  for (const Case& c : cases) {
    Game game(board);
    MoveReport report = game.Apply(c.move);
    EXPECT_EQ(report.outcome, c.outcome) << c.name << ": " << report.reason;
    if (c.outcome == Outcome::Illegal) EXPECT_EQ(game.Offset(0), (Cell{0, 0})) << c.name;
  }
}

TEST(ModelRules, AMoveWhoseCupsWouldDependOnTimingIsUndetermined) {
  Board board = BottomGateBoard({0, 0, 0});
  // Passing the gate's front cell on the way, the box would catch cups while the finger moves on.
  board.boxes.push_back(One({1, 4}, 0));
  Game pass(board);
  EXPECT_EQ(pass.Apply(Drag(0, {{1, 4}, {1, 1}, {3, 1}})).outcome, Outcome::Undetermined);
  EXPECT_EQ(pass.Offset(0), (Cell{0, 0}));
  // A box in a corner between two gates of its colour: which gate's cup it takes last is a matter of timing.
  Board corner = BottomGateBoard({0, 0});
  corner.gates.push_back(Gate(Side::Left, {0, 1}, {0}));
  corner.boxes.push_back(Two({1, 4}, 0));
  corner.boxes.push_back(One({4, 4}, 0));
  Game game(corner);
  EXPECT_EQ(game.Apply(Drag(0, {{1, 4}, {1, 1}})).outcome, Outcome::Undetermined);
  EXPECT_EQ(game.Apply(Drag(1, {{4, 4}, {4, 1}, {1, 1}})).outcome, Outcome::Undetermined);
}

TEST(ModelRules, AnOuterLayerIsFilledAndFliesOffBeforeTheBoxTakesItsOwnColour) {
  Board board = BottomGateBoard({1, 1, 0, 0});
  ModelBox box = Two({1, 4}, 0);
  box.layerColor = 1;
  board.boxes.push_back(box);
  Game game(board);
  MoveReport report = game.Apply(Drag(0, {{1, 4}, {1, 1}}));
  EXPECT_EQ(report.outcome, Outcome::Won) << report.reason;
  EXPECT_EQ(report.cupsTaken, 4);
  // The layer's colour is what it takes first: with the box's colour in front it takes nothing.
  Board wrong = BottomGateBoard({0, 0, 1, 1});
  wrong.gates.push_back(Gate(Side::Top, {4, 5}, {1, 1}));
  wrong.boxes.push_back(box);
  Game stuck(wrong);
  EXPECT_EQ(stuck.Apply(Drag(0, {{1, 4}, {1, 1}})).cupsTaken, 0);
}

TEST(ModelRules, AMultiColourBoxFillsEachSegmentWithItsColour) {
  ModelBox box = Two({1, 4}, 0);
  box.segmentColors[0] = 2;
  box.segmentColors[1] = 3;
  Board board = BottomGateBoard({3, 2});
  board.boxes.push_back(box);
  EXPECT_EQ(PlayAll(board, {Drag(0, {{1, 4}, {1, 1}})}).outcome, Outcome::Won);
  // A second cup of a segment's colour finds no room: the box stops there.
  Board twice = BottomGateBoard({3, 3, 2});
  twice.gates.push_back(Gate(Side::Top, {4, 5}, {3}));
  twice.boxes.push_back(box);
  Game game(twice);
  EXPECT_EQ(game.Apply(Drag(0, {{1, 4}, {1, 1}})).cupsTaken, 1);
}

TEST(ModelRules, ClearsMeltIceOpenLocksAndTurnScrewsAndGates) {
  // Box 0 clears first at the left gate; what it sets off lets box 1 go to the bottom gate.
  struct Case {
    const char* name;
    void (*setUp)(Board&);
  };
  const Case cases[] = {
      {"iced box", [](Board& b) { b.boxes[1].ice = 1; }},
      {"locked box and a key",
       [](Board& b) {
         b.boxes[1].lock = true;
         b.boxes[0].key = true;
       }},
      {"screw set and its screwdriver",
       [](Board& b) {
         b.boxes[1].screws = {4};
         b.boxes[0].screwdriver = 4;
       }},
      {"locked gate and its key",
       [](Board& b) {
         b.gates[0].lockId = 2;
         b.boxes[0].gateKey = 2;
       }},
      {"iced gate", [](Board& b) { b.gates[0].ice = 1; }},
      {"closed gate that opens at a clear",
       [](Board& b) {
         b.gates[0].closing = true;
         b.gates[0].closedAtStart = true;
       }},
      {"shut lid that opens at a clear", [](Board& b) { b.boxes[1].limitedLid = true; }},
  };
  for (const Case& c : cases) {
    Board board = BottomGateBoard({1});
    board.gates.push_back(Gate(Side::Left, {0, 4}, {0}));
    board.boxes.push_back(One({2, 4}, 0));
    board.boxes.push_back(One({3, 3}, 1));
    // A box of its own gate, for a move in between.
    board.gates.push_back(Gate(Side::Right, {5, 1}, {5}));
    board.boxes.push_back(One({4, 3}, 5));
    c.setUp(board);
    ASSERT_TRUE(Check(board)) << c.name << ": " << Check(board).Message();
    Move second = Drag(1, {{3, 3}, {1, 3}, {1, 1}});
    Game early(board);
    MoveReport tooSoon = early.Apply(second);
    EXPECT_NE(tooSoon.outcome, Outcome::Won) << c.name;
    EXPECT_EQ(tooSoon.cupsTaken, 0) << c.name;
    Game game(board);
    MoveReport first = game.Apply(Drag(0, {{2, 4}, {1, 4}}));
    EXPECT_EQ(first.boxesCleared, 1) << c.name << ": " << first.reason;
    if (!game.Movable(1)) {
      // A key is still on its way into the lock, the box may go after one more move; screws turn out for three.
      EXPECT_TRUE(board.boxes[1].lock || !board.boxes[1].screws.empty()) << c.name;
      EXPECT_EQ(game.Apply(second).outcome, Outcome::Illegal) << c.name;
      int waited = 0;
      for (; !game.Movable(1) && waited < 4; ++waited)
        ASSERT_EQ(game.Apply(Drag(2, {game.Cells(2)[0], {4, waited % 2 ? 3 : 2}})).outcome, Outcome::Played) << c.name;
      EXPECT_EQ(waited, board.boxes[1].lock ? 1 : 3) << c.name;
    }
    MoveReport report = game.Apply(second);
    if (!game.Cleared(2)) report = game.Apply(Drag(2, {game.Cells(2)[0], {4, 1}}));
    EXPECT_EQ(report.outcome, Outcome::Won) << c.name << ": " << report.reason;
  }
}

TEST(ModelRules, AKeyOpensALockOnlyWhenEveryKeyIsCleared) {
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Left, {0, 4}, {0, 0}));
  board.gates.push_back(Gate(Side::Down, {4, 0}, {1}));
  board.boxes.push_back(One({2, 4}, 0));
  board.boxes.push_back(One({3, 4}, 0));
  board.boxes.push_back(One({4, 3}, 1));
  board.boxes[0].key = board.boxes[1].key = true;
  board.boxes[2].lock = true;
  Game game(board);
  ASSERT_EQ(game.Apply(Drag(0, {{2, 4}, {1, 4}})).boxesCleared, 1);
  EXPECT_FALSE(game.Movable(2));
  ASSERT_EQ(game.Apply(Drag(1, {{3, 4}, {1, 4}})).boxesCleared, 1);
  // The last key is still flying into the lock during the next move.
  MoveReport early = game.Apply(Drag(2, {{4, 3}, {4, 1}}));
  EXPECT_EQ(early.outcome, Outcome::Illegal);
  EXPECT_NE(early.reason.find("on its way"), std::string::npos) << early.reason;
}

TEST(ModelRules, AClosingGateTurnsAtEveryClear) {
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Left, {0, 4}, {0, 0}));
  board.gates.push_back(Gate(Side::Down, {4, 0}, {1, 1}));
  board.gates[1].closing = true;
  board.boxes.push_back(One({2, 4}, 0));
  board.boxes.push_back(One({3, 4}, 0));
  board.boxes.push_back(One({4, 2}, 1));
  board.boxes.push_back(One({3, 2}, 1));
  Game game(board);
  EXPECT_TRUE(game.GateOpen(1));
  game.Apply(Drag(0, {{2, 4}, {1, 4}}));
  EXPECT_FALSE(game.GateOpen(1));
  // Against the closed gate box 2 waits; the next clear opens it and the cup jumps.
  EXPECT_EQ(game.Apply(Drag(2, {{4, 2}, {4, 1}})).cupsTaken, 0);
  MoveReport report = game.Apply(Drag(1, {{3, 4}, {1, 4}}));
  EXPECT_EQ(report.boxesCleared, 2) << report.reason;
  // Box 2's own clear shut it again.
  EXPECT_FALSE(game.GateOpen(1));
}

TEST(ModelRules, BombsEndTheLevel) {
  // A move bomb that allows one clear of another box goes off at the second.
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Left, {0, 4}, {0, 0}));
  board.gates.push_back(Gate(Side::Down, {4, 0}, {1}));
  board.boxes.push_back(One({2, 4}, 0));
  board.boxes.push_back(One({3, 4}, 0));
  board.boxes.push_back(One({4, 2}, 1));
  board.boxes[2].moveBomb = 2;
  Game game(board);
  EXPECT_EQ(game.Apply(Drag(0, {{2, 4}, {1, 4}})).outcome, Outcome::Played);
  MoveReport second = game.Apply(Drag(1, {{3, 4}, {1, 4}}));
  EXPECT_EQ(second.outcome, Outcome::Lost);
  EXPECT_TRUE(game.Lost());
  // The bomb's own box going first defuses it.
  Game defused(board);
  EXPECT_EQ(defused.Apply(Drag(2, {{4, 2}, {4, 1}})).outcome, Outcome::Played);
  defused.Apply(Drag(0, {{2, 4}, {1, 4}}));
  EXPECT_EQ(defused.Apply(Drag(1, {{3, 4}, {1, 4}})).outcome, Outcome::Won);
  // A timed bomb goes off once the drags have taken longer than its time.
  board.boxes[2].moveBomb = 0;
  board.boxes[2].bombSeconds = 4;
  Game timed(board);
  EXPECT_EQ(timed.Apply(Drag(0, {{2, 4}, {1, 4}})).outcome, Outcome::Played);
  EXPECT_EQ(timed.Apply(Drag(1, {{3, 4}, {1, 4}})).outcome, Outcome::Lost);
}

TEST(ModelRules, AColourPathLetsOnlyItsColourThrough) {
  Board board = BottomGateBoard({1, 0});
  board.colorPaths.push_back({{1, 2}, 1});
  board.boxes.push_back(One({1, 3}, 0));
  board.boxes.push_back(One({2, 3}, 1));
  Game game(board);
  EXPECT_EQ(game.Apply(Drag(0, {{1, 3}, {1, 1}})).outcome, Outcome::Illegal);
  EXPECT_EQ(game.Apply(Drag(1, {{2, 3}, {1, 3}})).outcome, Outcome::Illegal);
  EXPECT_EQ(game.Apply(Drag(0, {{1, 3}, {1, 4}})).outcome, Outcome::Played);
  EXPECT_EQ(game.Apply(Drag(1, {{2, 3}, {1, 3}, {1, 1}})).cupsTaken, 1);
}

TEST(ModelRules, AJoinedGroupSlidesTogetherAndBreaksUpAsItsBoxesLeave) {
  Board board = Empty(4, 4);
  board.gates.push_back(Gate(Side::Down, {1, 0}, {0}));
  board.gates.push_back(Gate(Side::Down, {2, 0}, {1}));
  board.boxes.push_back(One({1, 4}, 0));
  board.boxes.push_back(One({2, 4}, 1));
  board.boxes.push_back(One({4, 4}, 2));
  board.boxes[0].group = board.boxes[1].group = 5;
  Game game(board);
  EXPECT_TRUE(game.SameUnit(0, 1));
  MoveReport report = game.Apply(Drag(0, {{1, 4}, {1, 1}}));
  EXPECT_EQ(report.boxesCleared, 2) << report.reason;
  EXPECT_EQ(report.outcome, Outcome::Played);
}

TEST(ModelRules, TheLevelIsLostWhenEveryBoxOfAGatesColourIsShut) {
  // The only box of the only gate's colour is shut by its lid, and no clear is coming to open it.
  Board shut = BottomGateBoard({0});
  shut.boxes.push_back(One({1, 4}, 0));
  shut.boxes[0].limitedLid = true;
  shut.boxes.push_back(One({3, 4}, 2));
  Game lost(shut);
  EXPECT_EQ(lost.Apply(Drag(1, {{3, 4}, {3, 3}})).outcome, Outcome::Lost);
  // With its lid open at the start, the same move plays on.
  shut.boxes[0].lidOpenAtStart = true;
  Game open(shut);
  EXPECT_EQ(open.Apply(Drag(1, {{3, 4}, {3, 3}})).outcome, Outcome::Played);
}

TEST(ModelRules, AFilledLayeredBoxLingersAtItsGateForTwoMoves) {
  Board board = BottomGateBoard({2, 0});
  board.boxes.push_back(One({1, 2}, 0));
  board.boxes[0].layerColor = 2;
  board.boxes.push_back(One({3, 1}, 5));
  board.gates.push_back(Gate(Side::Right, {5, 3}, {5}));
  Game game(board);
  ASSERT_EQ(game.Apply(Drag(0, {{1, 2}, {1, 1}})).boxesCleared, 1);
  Move across = Drag(1, {{3, 1}, {1, 1}, {1, 2}});
  EXPECT_EQ(game.Apply(across).outcome, Outcome::Undetermined);
  ASSERT_EQ(game.Apply(Drag(1, {{3, 1}, {3, 2}})).outcome, Outcome::Played);
  ASSERT_EQ(game.Apply(Drag(1, {{3, 2}, {3, 1}})).outcome, Outcome::Played);
  EXPECT_EQ(game.Apply(across).outcome, Outcome::Played);
}

TEST(ModelRules, OpenAdTilesFreeTheirCells) {
  Board board = BottomGateBoard({0});
  board.boxes.push_back(One({3, 1}, 0));
  board.adTiles.push_back({{2, 1}});
  std::vector<Move> moves{Drag(0, {{3, 1}, {1, 1}})};
  EXPECT_EQ(PlayAll(board, moves).outcome, Outcome::Illegal);
  EXPECT_EQ(PlayAll(WithAdTilesOpen(board), moves).outcome, Outcome::Won);
}

}  // namespace
}  // namespace levels
