// The drag input and the boosters on real boxes with real physics, over a real grid and its managers.
#include "board/grid/BoardFixture.h"
#include "engine/async/Scheduler.h"
#include "flow/BoardBoosters.h"
#include "flow/DragInput.h"
#include "flow/FlowFakes.h"
#include "flow/GridManagerInput.h"

namespace flow {
namespace {

using board::BlockEntity;
using data::BlockElementType;
using data::BlockType;
using engine::IVec2;
using engine::Vec2;

// A board of 5 x 5 cells (7 x 7 with its frame) without gates.
class RealBoxFlowTest : public board::testing::BoardTest {
 public:
  ~RealBoxFlowTest() override {
    entities->HandleOnLevelDestroyed();
    director->_gameScreen = nullptr;
  }

 protected:
  static constexpr int Size = 7;

  RealBoxFlowTest() {
    director->_gameScreen = &screen;  // its clock lets the player act
    hub = flow::EventDispatcher();
    removes = hub->BlockedRemoved.Subscribe([this](BlockEntity& box) { removed.push_back(&box); });
  }

  // Builds the board with these boxes and returns the drag input and boosters over it.
  GridManagerInput& Board(std::vector<board::BlockModelData> boxes) {
    board::GridModelData record;
    record.width = record.height = Size;
    record.blocksModelData = std::move(boxes);
    EXPECT_NE(Build(std::move(record)), nullptr);
    GridManagerInput* input = gridManager->Input();
    EXPECT_NE(input, nullptr);
    return *input;
  }
  static board::BlockModelData OneAt(IVec2 cell) { return Box(BlockType::One, Cell(cell, Size, Size), 1); }
  static Vec2 Centre(IVec2 cell) { return Vec2(Cell(cell, Size, Size)); }
  bool Taken(IVec2 cell) const { return entities->GridEntity()->OwnerModel().IsOccupied(cell); }

  void Step(DragInput& drag, PointerFrame frame) {
    drag.Step(GridHandlingType::Normal, frame);
    Frames(1);
  }
  // Presses at `from`, then holds and moves the pointer to `to` over half a second.
  void DragTo(DragInput& drag, Vec2 from, Vec2 to) {
    Step(drag, {.pressed = true, .held = true, .world = from});
    for (int i = 1; i <= 30; ++i) Step(drag, {.held = true, .world = from + (to - from) * (float(i) / 30.0f)});
    for (int i = 0; i < 10; ++i) Step(drag, {.held = true, .world = to});
  }

  testing::Log calls;
  testing::RecordingScreen screen{calls};
  flow::GameEventDispatcher* hub = nullptr;
  engine::Subscription removes;
  std::vector<BlockEntity*> removed;
};

TEST_F(RealBoxFlowTest, ABlockedBoxIsNeverPickedAndABoosterMidDragSetsTheHeldBoxDown) {
  board::BlockModelData blockedRecord = OneAt({3, 3});
  blockedRecord.elementData.blockElementType = BlockElementType::MovementBlocked;
  GridManagerInput& input = Board({blockedRecord, OneAt({3, 5})});
  DragInput& drag = input.Drag();
  BlockEntity& free = *Boxes()[1];

  Step(drag, {.pressed = true, .held = true, .world = Centre({3, 3})});
  EXPECT_EQ(drag.Selected(), nullptr);
  Step(drag, {.released = true, .world = Centre({3, 3})});
  EXPECT_TRUE(Taken({3, 3}));

  // Dragged onto a free cell, then a booster starts: the box stays there, snapped, its cells taken.
  DragTo(drag, Centre({3, 5}), Centre({5, 5}));
  ASSERT_NE(drag.Selected(), nullptr);
  input.Boosters().HandleOnHammerBoosterStarted();
  Frames(2);
  EXPECT_EQ(drag.Selected(), nullptr);
  EXPECT_EQ(gridManager->CurrentGridHandleType(), GridHandlingType::Hammer);
  EXPECT_TRUE(Taken({5, 5}));
  EXPECT_FALSE(Taken({3, 5}));
  EXPECT_LT(glm::distance(Vec2(free.transform().Position()), Centre({5, 5})), 1e-3f);

  // Dragged at the blocked box and ended the same way: it rests on free cells short of it, snapped and taken.
  DragTo(drag, Centre({5, 5}), Centre({3, 3}));
  drag.ResetSelectedBlockEntity();
  Frames(2);
  std::span<const board::GridCoordinate> cells = gridManager->GetBlockGridCoordinates(free);
  ASSERT_EQ(cells.size(), 1u);
  IVec2 rest = cells[0];
  EXPECT_NE(rest, IVec2(3, 3));
  EXPECT_TRUE(Taken(rest));
  EXPECT_TRUE(Taken({3, 3}));
  EXPECT_EQ(Taken({5, 5}), rest == IVec2(5, 5));
  EXPECT_LT(glm::distance(Vec2(free.transform().Position()), Centre(rest)), 1e-3f);
}

TEST_F(RealBoxFlowTest, AHammeredBoxIsRemovedOnceAndNeverTargetedAgain) {
  GridManagerInput& input = Board({OneAt({2, 2})});
  BoardBoosters& boosters = input.Boosters();
  BoosterBox& target = *input.Board().Boxes().front();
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
  EXPECT_EQ(gridManager->CurrentGridHandleType(), GridHandlingType::Bomb);
  Frames(2);
  EXPECT_EQ(removed.size(), 1u);
}

}  // namespace
}  // namespace flow
