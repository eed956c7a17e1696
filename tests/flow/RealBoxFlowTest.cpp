// The drag input and the boosters on real boxes with real physics, over the boxes' test board.
#include "board/box/BoxFixture.h"
#include "engine/async/Scheduler.h"
#include "flow/BlockAdapters.h"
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

// The drag input's and the boosters' view of the boxes' test board.
class TestBoardInput final : public DragBoard, public BoosterBoard {
 public:
  TestBoardInput(board::testing::TestBoard& board, engine::PhysicsWorld& physics)
      : _board(&board), _physics(&physics) {}

  std::vector<DragPiece*> PiecesAt(Vec2 world) override {
    std::array<engine::Collider2D*, 16> hits{};
    int count = _physics->OverlapPoint(world, hits, 1u << board::BlockPhysicsLayer);
    std::vector<DragPiece*> found;
    for (int i = 0; i < count; ++i)
      for (engine::GameObject* object = &hits[size_t(i)]->gameObject(); object; object = object->Parent())
        if (auto* box = object->Get<BlockEntity>()) {
          found.push_back(pieces.PieceOf(*box));
          break;
        }
    return found;
  }
  board::GridAdGroupEntity* AdGroupAt(Vec2) override { return nullptr; }
  BoosterBox* BoxAt(Vec2) override { return nullptr; }
  bool IsPointerOverUI() const override { return false; }
  std::vector<IVec2> CellsUnder(DragPiece& piece) override {
    std::span<const board::GridCoordinate> cells = _board->GetBlockGridCoordinates(Dragger(piece));
    return {cells.begin(), cells.end()};
  }
  bool CanFit(DragPiece& piece) override {
    for (IVec2 cell : CellsUnder(piece))
      if (!_board->IsSlotPlacableInLikeEver(cell) || _board->occupied.contains(cell)) return false;
    return true;
  }
  void PlaceCells(DragPiece& piece, const std::vector<IVec2>& cells) override {
    for (IVec2 cell : cells) _board->occupied[cell] = &Dragger(piece);
  }
  void ClearCells(DragPiece& piece) override { _board->ClearBlockFromGrid(Dragger(piece)); }
  Vec3 SnapPosition(DragPiece& piece) override { return _board->GetBlockCenterWorldPosition(Dragger(piece)); }
  void OnPicked(DragPiece&) override {}
  void OnDropped() override {}
  void OpenUnlockSpaceModal(board::GridAdGroupEntity&) override {}
  bool CanAct() const override { return true; }

  std::vector<BoosterBox*> Boxes() override { return targets.TargetsOf(boxes); }
  std::vector<BoosterGate*> Gates() override { return {}; }
  void SetUpGridHandlingType(GridHandlingType type) override { mode = type; }
  void ResetSelectedBlockEntity() override {}
  engine::Random& Random() override { return random; }

  static board::IBlockDragger& Dragger(DragPiece& piece) { return static_cast<BlockPiece&>(piece).Dragger(); }

  BlockPieces pieces;
  BlockTargets targets;
  std::vector<BlockEntity*> boxes;
  GridHandlingType mode = GridHandlingType::Normal;
  engine::Random random{5};

 private:
  board::testing::TestBoard* _board;
  engine::PhysicsWorld* _physics;
};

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

  TestBoardInput input{board, *physics};
  DragInput drag{input};
};

TEST_F(RealBoxFlowTest, ABlockedBoxIsNeverPickedAndABoosterMidDragSetsTheHeldBoxDown) {
  board::BlockModelData blockedRecord = Record(BlockType::One, {3, 3});
  blockedRecord.elementData.blockElementType = BlockElementType::MovementBlocked;
  BlockEntity& blocked = Make(blockedRecord);
  BlockEntity& free = Make(Record(BlockType::One, {3, 5}));
  input.boxes = {&blocked, &free};

  Step({.pressed = true, .held = true, .world = Centre({3, 3})});
  EXPECT_EQ(drag.Selected(), nullptr);
  Step({.released = true, .world = Centre({3, 3})});
  ExpectOccupancyMatches(input.boxes);

  // Dragged onto a free cell, then a booster starts: the box stays there, snapped, its cells taken.
  DragTo(Centre({3, 5}), Centre({5, 5}));
  ASSERT_NE(drag.Selected(), nullptr);
  drag.ResetSelectedBlockEntity();
  Frames(2);
  EXPECT_EQ(drag.Selected(), nullptr);
  EXPECT_TRUE(board.occupied.contains(IVec2(5, 5)));
  ExpectOccupancyMatches(input.boxes);

  // Dragged over the blocked box (boxes pass over each other) and ended the same way: it goes back.
  DragTo(Centre({5, 5}), Centre({3, 3}));
  drag.ResetSelectedBlockEntity();
  Frames(2);
  EXPECT_TRUE(board.occupied.contains(IVec2(5, 5)));
  ExpectOccupancyMatches(input.boxes);
}

TEST_F(RealBoxFlowTest, AHammeredBoxIsRemovedOnceAndNeverTargetedAgain) {
  BlockEntity& box = Make(Record(BlockType::One, {2, 2}));
  input.boxes = {&box};
  BoardBoosters boosters(input);
  boosters.SetFlowToken(levelSource.Token());
  BoosterBox& target = *input.targets.TargetOf(box);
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
  EXPECT_EQ(input.mode, GridHandlingType::Bomb);
  Frames(2);
  EXPECT_EQ(removed.size(), 1u);
}

}  // namespace
}  // namespace flow
