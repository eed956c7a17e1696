/*
 * Feeds DragInput one Step per simulated frame and checks which piece it holds, where the piece
 * ends up and which cells are taken. A press asks the board for the pieces under the pointer and
 * frees the cells of the one it picks, later steps move it, and a release or reset snaps it into
 * free cells or sends it back. The fake board works out cells from piece positions, so the order
 * of clearing, moving and placing matters. The tests also cover refused presses, boosters that
 * interrupt a drag, and hammer taps.
 */
#include "flow/DragInput.h"

#include <algorithm>
#include <set>

#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "flow/FlowFakes.h"
#include "flow/GameEventDispatcher.h"

namespace flow {
namespace {

using data::DirectionType;
using engine::IVec2;
using engine::Vec2;
using engine::Vec3;

// A one-cell box; a cell is 2 units, cell (x, y) centred at (2x, 2y).
class Piece final : public DragPiece {
 public:
  explicit Piece(Vec2 at) : position(at) {}
  // A piece with no group set is dragged as itself.
  DragPiece* ControlledBlockDragger() override { return group ? group : this; }
  // A piece counts as its own member, so a lone box is found when asked about itself.
  bool Contains(const DragPiece& member) const override {
    return &member == this || std::find(members.begin(), members.end(), &member) != members.end();
  }
  bool CanBeDragged() const override { return !locked; }
  bool HasMovementBlocked() const override { return blocked; }
  bool IsRockBlock() const override { return rock; }
  // Answers with the leaving flag. The field named moving is separate: the start and end hooks set
  // it for the tests to read.
  bool IsMoving() const override { return leaving; }
  DirectionType MovementDirectionType() const override { return direction; }
  Vec2 WorldPosition() const override { return position; }
  void SetUpOnStartMoving() override { moving = true; }
  void MovePosition(Vec3 p) override { position = Vec2(p.x, p.y); }
  void SetUpOnEndMoving() override { moving = false; }
  void SetPosition(Vec3 p) override { position = Vec2(p.x, p.y); }
  engine::GameObject* PulseObject() override { return pulse; }

  Vec2 position;
  DirectionType direction = DirectionType::Free;
  bool locked = false, blocked = false, rock = false, leaving = false, moving = false;
  Piece* group = nullptr;
  std::vector<const DragPiece*> members;
  engine::GameObject* pulse = nullptr;
};

// A board of 5 by 5 cells that keeps its occupancy as a set.
class Board final : public DragBoard {
 public:
  // Hits come in the order the pieces were added, which decides which one is tried first. The
  // border is included, so a point midway between two neighbouring cells hits the pieces on both.
  std::vector<DragPiece*> PiecesAt(Vec2 world) override {
    std::vector<DragPiece*> hits;
    for (Piece* piece : pieces)
      if (std::abs(piece->position.x - world.x) <= 1 && std::abs(piece->position.y - world.y) <= 1)
        hits.push_back(piece);
    return hits;
  }
  board::GridAdGroupEntity* AdGroupAt(Vec2) override { return nullptr; }
  BoosterBox* BoxAt(Vec2) override { return hammerTarget; }
  bool IsPointerOverUI() const override { return false; }
  // Rounds to the nearest cell centre: (4.3, 2.4) halves to (2.15, 1.2) and gives cell (2, 1).
  // Exact halves round away from zero, so x = 3 gives cell 2.
  static IVec2 CellOf(Vec2 p) { return IVec2(int(std::lround(p.x / 2)), int(std::lround(p.y / 2))); }
  std::vector<IVec2> CellsUnder(DragPiece& piece) override { return {CellOf(piece.WorldPosition())}; }
  // A piece's own cell counts as taken too, so it must be cleared at pick-up or the piece could
  // not be put back where it was.
  bool CanFit(DragPiece& piece) override {
    IVec2 cell = CellOf(piece.WorldPosition());
    return cell.x >= 0 && cell.x < 5 && cell.y >= 0 && cell.y < 5 && !taken.count({cell.x, cell.y});
  }
  void PlaceCells(DragPiece&, const std::vector<IVec2>& cells) override {
    for (IVec2 cell : cells) taken.insert({cell.x, cell.y});
  }
  // Frees the cell under the piece's current position, so it has to be called before the piece
  // moves; afterwards it would free some other cell.
  void ClearCells(DragPiece& piece) override {
    IVec2 cell = CellOf(piece.WorldPosition());
    taken.erase({cell.x, cell.y});
  }
  Vec3 SnapPosition(DragPiece& piece) override {
    IVec2 cell = CellOf(piece.WorldPosition());
    return Vec3(float(cell.x * 2), float(cell.y * 2), 0);
  }
  void OnPicked(DragPiece&) override { ++picks; }
  void OnDropped() override { ++drops; }
  void OpenUnlockSpaceModal(board::GridAdGroupEntity&) override {}
  bool CanAct() const override { return canAct; }

  // Puts a piece on the board at a cell.
  Piece& Add(int x, int y) {
    // Pieces are allocated one by one, so the reference returned here stays valid when more are
    // added.
    owned.push_back(std::make_unique<Piece>(Vec2(float(x * 2), float(y * 2))));
    pieces.push_back(owned.back().get());
    taken.insert({x, y});
    return *owned.back();
  }
  bool Taken(int x, int y) const { return taken.count({x, y}) > 0; }

  std::vector<std::unique_ptr<Piece>> owned;
  std::vector<Piece*> pieces;
  std::set<std::pair<int, int>> taken;
  BoosterBox* hammerTarget = nullptr;
  bool canAct = true;
  int picks = 0, drops = 0;
};

class DragInputTest : public engine::testing::EngineTest {
 public:
  // The sound player is set globally and its callback captures this test, so it must be removed
  // before the test object goes.
  ~DragInputTest() override { SetSoundEffectPlayer({}); }

 protected:
  DragInputTest() {
    runtime.AddSystem<engine::TweenSystem>();
    input.onFirstTouch = [this] { ++firstTouches; };
    SetSoundEffectPlayer([this](std::string_view name) { sounds.emplace_back(name); });
  }
  // A press step has held set as well, while the release step has neither pressed nor held.
  void Press(Vec2 at) { input.Step(GridHandlingType::Normal, {.pressed = true, .held = true, .world = at}); }
  void Move(Vec2 to) { input.Step(GridHandlingType::Normal, {.held = true, .world = to}); }
  void Release(Vec2 at) { input.Step(GridHandlingType::Normal, {.released = true, .world = at}); }

  Board board;
  DragInput input{board};
  int firstTouches = 0;
  std::vector<std::string> sounds;
};

TEST_F(DragInputTest, ALockedOrBlockedBoxIsRefusedWithAPulseWhileTheFirstTouchStartsTheCountdown) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    Board fresh;
    // Uses its own board and input in each round, so the second round gets a first touch again.
    DragInput drag(fresh);
    int touches = 0;
    drag.onFirstTouch = [&] { ++touches; };
    Piece& box = fresh.Add(1, 1);
    (blocked ? box.blocked : box.locked) = true;
    // The first round is a locked rock box, the second a blocked box that is no rock; the two
    // expect different sounds.
    box.rock = !blocked;
    engine::GameObject& visual = engine::GameObject::Create("box");
    box.pulse = &visual;
    // Both rounds write to the fixture's sound list, and the check below wants exactly one entry.
    sounds.clear();
    drag.Step(GridHandlingType::Normal, {.pressed = true, .held = true, .world = Vec2(2, 2)});
    EXPECT_EQ(drag.Selected(), nullptr);
    EXPECT_EQ(touches, 1);
    // A refused press must not free the cell, as no drop would follow to take it again.
    EXPECT_TRUE(fresh.Taken(1, 1));
    EXPECT_EQ(sounds, std::vector<std::string>{blocked ? "sfx_place_block" : "sfx_grid_click_rock_block"});
    Seconds(0.1f);
    // The pulse has shrunk the visual at 0.1 seconds and must be back at full scale by 0.25.
    EXPECT_LT(visual.transform().LocalScale().x, 0.99f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(visual.transform().LocalScale().x, 1);
  }
}

TEST_F(DragInputTest, TheFirstMovableHitIsPickedAfterARefusedOne) {
  Piece& locked = board.Add(1, 1);
  locked.locked = true;
  Piece& free = board.Add(1, 1);  // the same cell: both under the pointer
  Press(Vec2(2, 2));
  EXPECT_EQ(input.Selected(), &free);
  EXPECT_EQ(firstTouches, 1);
}

TEST_F(DragInputTest, ReleaseSnapsIntoFreeCellsOrGoesBack) {
  Piece& box = board.Add(1, 1);
  board.Add(3, 1);
  Press(Vec2(2.5f, 2));  // grip half a unit right of the centre
  // The cell is freed as soon as the box is picked up, not when it is dropped.
  EXPECT_FALSE(board.Taken(1, 1));
  Move(Vec2(4.8f, 2.4f));
  // The grip offset of 0.5 is kept: 4.8 - 0.5 = 4.3, so the box does not jump to the pointer.
  EXPECT_EQ(box.position, Vec2(4.3f, 2.4f));
  Release(Vec2(4.8f, 2.4f));
  EXPECT_EQ(box.position, Vec2(4, 2));
  EXPECT_TRUE(board.Taken(2, 1));
  EXPECT_FALSE(board.Taken(1, 1));

  Press(Vec2(4, 2));
  // 6.2 / 2 = 3.1 rounds to cell 3, which the second box holds, so the drop is refused.
  Move(Vec2(6.2f, 2));  // over the occupied cell (3, 1)
  Release(Vec2(6.2f, 2));
  EXPECT_EQ(box.position, Vec2(4, 2));
  EXPECT_TRUE(board.Taken(2, 1));
  // Two boxes hold two cells: neither the move nor the refused drop left a cell taken behind it.
  EXPECT_EQ(board.taken.size(), 2u);
  // One sound for the snap and one for the return, so going back sounds like a normal drop.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_place_block"), 2);
}

TEST_F(DragInputTest, AOneAxisBoxFollowsOnlyItsAxis) {
  Piece& box = board.Add(2, 2);
  box.direction = DirectionType::Horizontal;
  Press(Vec2(4, 4));
  Move(Vec2(6, 7));
  EXPECT_EQ(box.position, Vec2(6, 4));
  // The pointer has gone past the starting point on both axes; x follows it down to 1 and y keeps
  // its 4.
  Move(Vec2(1, 0));
  EXPECT_EQ(box.position, Vec2(1, 4));
  // The sideways 3 is ignored although it is far larger than -0.1, and what remains is cut to its
  // sign.
  EXPECT_EQ(BlockMoveDirection(DirectionType::Vertical, Vec2(3, -0.1f)), Vec2(0, -1));
  EXPECT_EQ(BlockMoveDirection(DirectionType::Free, Vec2(0, 0)), Vec2(0, 0));
}

TEST_F(DragInputTest, ADragEndedByABoosterOrAFillingMemberSetsDownWhatWasHeld) {
  // A booster starts mid-drag over free cells: the box stays there and its cells are taken.
  Piece& box = board.Add(0, 0);
  Press(Vec2(0, 0));
  Move(Vec2(2.2f, 0.3f));
  // At (2.2, 0.3) the box is nearest to cell (1, 0), which is free, so it snaps to (2, 0) without
  // a release.
  input.ResetSelectedBlockEntity();
  EXPECT_EQ(input.Selected(), nullptr);
  EXPECT_FALSE(box.moving);
  EXPECT_EQ(box.position, Vec2(2, 0));
  EXPECT_TRUE(board.Taken(1, 0));
  EXPECT_FALSE(board.Taken(0, 0));

  // A member of the held group fills and starts to leave while the group is over a taken cell: it goes back.
  Piece& group = board.Add(3, 3);
  Piece& member = board.Add(4, 4);
  Piece& stranger = board.Add(0, 4);
  group.members = {&member};
  Press(Vec2(6, 6));
  // Puts the group over cell (4, 4), where the member stands, so it cannot be set down there.
  Move(Vec2(8, 8));
  input.ResetSelectedBlockEntityIfCurrentlySelectThisBlock(stranger);
  EXPECT_EQ(input.Selected(), &group);  // not part of what is held
  input.ResetSelectedBlockEntityIfCurrentlySelectThisBlock(member);
  EXPECT_EQ(input.Selected(), nullptr);
  EXPECT_EQ(group.position, Vec2(6, 6));
  EXPECT_TRUE(board.Taken(3, 3));
  // Both drags ended by a reset, and each pick was still matched by a drop.
  EXPECT_EQ(board.picks, board.drops);
}

TEST_F(DragInputTest, WithNoTimeLeftAPressPicksNothingButAHeldBoxStillMovesAndDrops) {
  Piece& box = board.Add(1, 1);
  Piece& other = board.Add(3, 3);
  Press(Vec2(2, 2));
  // Time runs out after the pick, so the move and release below show that only a new press is held
  // back.
  board.canAct = false;
  Move(Vec2(4, 2));
  EXPECT_EQ(box.position, Vec2(4, 2));
  Release(Vec2(4, 2));
  EXPECT_TRUE(board.Taken(2, 1));
  Press(Vec2(6, 6));
  EXPECT_EQ(input.Selected(), nullptr);
  EXPECT_TRUE(board.Taken(3, 3));
  (void)other;
}

TEST_F(DragInputTest, TheHammerWaitsForABoxItCanHit) {
  testing::FakeBox target("target");
  std::vector<std::string> hits;
  // The cast holds because the board hands out no box but this FakeBox.
  input.onHammerTap = [&](BoosterBox& box, Vec3) { hits.push_back(static_cast<testing::FakeBox&>(box).name); };
  auto tap = [&] { input.Step(GridHandlingType::Hammer, {.pressed = true, .held = true, .world = Vec2(0)}); };
  tap();  // empty board
  // The next two taps change one state at a time, so blocked and leaving are each shown to stop
  // the hit alone.
  target.blocked = true;
  board.hammerTarget = &target;
  tap();
  target.blocked = false;
  target.leaving = true;
  tap();
  EXPECT_TRUE(hits.empty());
  target.leaving = false;
  tap();
  // Four taps give one hit: the refused ones are not stored up and replayed once the box is free.
  EXPECT_EQ(hits, std::vector<std::string>{"target"});
}

}  // namespace
}  // namespace flow
