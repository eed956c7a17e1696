// The drag input and the boosters on real boxes with real physics, over the boxes' test board.
#include "board/box/BoxFixture.h"
#include "engine/async/Scheduler.h"
#include "flow/BlockAdapters.h"
#include "flow/BlockBoardInput.h"
#include "flow/BoardBoosters.h"
#include "flow/DragInput.h"

namespace flow {
namespace {

using board::BlockEntity;
using data::BlockElementType;
using data::BlockType;
using engine::IVec2;
using engine::Vec2;
using engine::Vec3;

class RealBoxFlowTest : public board::testing::BoxTest {
 protected:
  Vec2 Centre(IVec2 cell) { return Vec2(board.GetGridSlotPosition(cell)); }
  void Step(PointerFrame frame) {
    drag.Step(GridHandlingType::Normal, frame);
    Frames(1);
  }
  // Presses at `from`, then holds and moves the pointer to `to` over half a second.
  void DragTo(Vec2 from, Vec2 to) {
    Step({.pressed = true, .held = true, .world = from});
    for (int i = 1; i <= 30; ++i) Step({.held = true, .world = from + (to - from) * (float(i) / 30.0f)});
    for (int i = 0; i < 10; ++i) Step({.held = true, .world = to});
  }

  RealBoxFlowTest() { input.drag = &drag; }

  std::vector<BlockEntity*> boxes;
  GridHandlingType mode = GridHandlingType::Normal;
  BlockBoardInput input{board, *physics, Hooks()};

  BlockBoardHooks Hooks() {
    BlockBoardHooks hooks;
    hooks.isTaken = [this](IVec2 cell) { return board.occupied.contains(cell); };
    hooks.boxes = [this] { return boxes; };
    hooks.setMode = [this](GridHandlingType type) { mode = type; };
    hooks.canAct = [] { return true; };
    return hooks;
  }
  DragInput drag{input};
};

TEST_F(RealBoxFlowTest, ABlockedBoxIsNeverPickedAndABoosterMidDragSetsTheHeldBoxDown) {
  board::BlockModelData blockedRecord = Record(BlockType::One, {3, 3});
  blockedRecord.elementData.blockElementType = BlockElementType::MovementBlocked;
  BlockEntity& blocked = Make(blockedRecord);
  BlockEntity& free = Make(Record(BlockType::One, {3, 5}));
  boxes = {&blocked, &free};

  Step({.pressed = true, .held = true, .world = Centre({3, 3})});
  EXPECT_EQ(drag.Selected(), nullptr);
  Step({.released = true, .world = Centre({3, 3})});
  ExpectOccupancyMatches(boxes);

  // Dragged onto a free cell, then a booster starts: the box stays there, snapped, its cells taken.
  DragTo(Centre({3, 5}), Centre({5, 5}));
  ASSERT_NE(drag.Selected(), nullptr);
  BoardBoosters boosters(input);
  boosters.HandleOnHammerBoosterStarted();
  Frames(2);
  EXPECT_EQ(drag.Selected(), nullptr);
  EXPECT_EQ(mode, GridHandlingType::Hammer);
  EXPECT_TRUE(board.occupied.contains(IVec2(5, 5)));
  ExpectOccupancyMatches(boxes);

  // Dragged over the blocked box (boxes pass over each other) and ended the same way: it goes back.
  DragTo(Centre({5, 5}), Centre({3, 3}));
  drag.ResetSelectedBlockEntity();
  Frames(2);
  EXPECT_TRUE(board.occupied.contains(IVec2(5, 5)));
  ExpectOccupancyMatches(boxes);
}

TEST_F(RealBoxFlowTest, AHammeredBoxIsRemovedOnceAndNeverTargetedAgain) {
  BlockEntity& box = Make(Record(BlockType::One, {2, 2}));
  boxes = {&box};
  BoardBoosters boosters(input);
  boosters.SetFlowToken(levelSource.Token());
  BoosterBox& target = *input.Boxes().front();
  // No gate holds its colour: the fill stops at once and the box is cleared anyway.
  engine::Task<> hit = boosters.ResolveHit(target, BoosterHit::Hammer);
  Seconds(4);
  EXPECT_TRUE(hit.IsDone());
  EXPECT_TRUE(target.IsLeaving());
  engine::Task<> again = boosters.ResolveHit(target, BoosterHit::Bomb);
  Seconds(4);
  EXPECT_EQ(removed.size(), 1u);

  // The bomb finds nothing left to fall on: it spends nothing and hands the board back.
  boosters.HandleOnBombBoosterStarted();
  EXPECT_EQ(mode, GridHandlingType::Bomb);
  Frames(2);
  EXPECT_EQ(removed.size(), 1u);
}

}  // namespace
}  // namespace flow
