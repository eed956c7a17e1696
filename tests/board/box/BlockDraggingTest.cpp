/*
 * Drags boxes across a simulated board and checks that they stay out of walls, slide through gaps,
 * tilt with their motion, come to rest on cells and leave the occupancy record right, alone or
 * joined in a group. Drag tests pick up a box, feed it target positions and step frames between
 * them, so physics has run before anything is measured. Occupancy is compared only after the hold
 * has ended. Loops that use the same board again destroy the box, clear the occupied cells and run
 * a frame before the next round. Group tests build their group by hand and then check what members
 * give up on joining and get back on leaving.
 */
#include "BoxFixture.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/physics/CellCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace board::testing {
namespace {

using data::BlockType;

// Adds physical walls and a penetration measure to the box fixture. BuildWalls reads
// board.blocked, so a test sets that first.
class BlockDraggingTest : public BoxTest {
 protected:
  // The walls the grid would build: the frame and the blocked cells, merged into runs.
  void BuildWalls(std::vector<engine::IVec2> extra = {}) {
    // The extra cells become wall without being entered in board.blocked. The loops below enter
    // each frame corner twice, (0,0) once for x = 0 and once for y = 0; the repeat costs
    // DeepestOverlap a little time but cannot change its maximum.
    std::vector<engine::IVec2> cells(std::move(extra));
    for (int x = 0; x < board.size.x; ++x) cells.insert(cells.end(), {{x, 0}, {x, board.size.y - 1}});
    for (int y = 0; y < board.size.y; ++y) cells.insert(cells.end(), {{0, y}, {board.size.x - 1, y}});
    cells.insert(cells.end(), board.blocked.begin(), board.blocked.end());
    engine::GameObject& walls = engine::GameObject::Create("Walls");
    walls.SetLayer(BoardWallPhysicsLayer);
    // Cell 0 lands at minus (size - 1) on each axis, which centres the grid when cells are two
    // units apart: eight cells run from -7 to 7. This has to agree with GetGridSlotPosition,
    // because DeepestOverlap measures against that and not against the collider.
    walls.transform().SetPosition({-float(board.size.x - 1), -float(board.size.y - 1), 0});
    auto& collider = walls.Add<engine::CellCollider2D>();
    collider.SetMaterial(board.BlockPhysicsMaterial());
    collider.SetCells(cells);
    wallCells = cells;
  }
  // How deep the box's cells reach into any wall cell, in world units. Both are squares of 1.94 (the insets) with
  // corners cut by 0.3, so the depth is the least overlap along the two axes and the two diagonals.
  float DeepestOverlap(const BlockEntity& box) const {
    // Cutting 0.3 off the corner at (0.97, 0.97) leaves an edge on x + y = 1.64, whose distance
    // from the centre is 1.64 / sqrt(2), about 1.16.
    const float half = 0.97f, chamfer = 0.3f, diagonalHalf = (2 * half - chamfer) / std::sqrt(2.0f);
    float deepest = 0;
    for (BlockEntitySlot* slot : box.BlockEntitySlots()) {
      engine::Vec2 p(slot->Position());
      for (engine::IVec2 wall : wallCells) {
        engine::Vec2 d = p - engine::Vec2(board.GetGridSlotPosition(wall));
        // A negative value on one axis is enough to prove the squares apart, hence the minimum.
        // For d = (1.9, 0) the x axis gives 0.04 and wins. For d = (1.7, 1.7) both straight axes
        // claim 0.24, but the diagonal gives 2.32 - 2.40, so the cut corners miss each other. Gaps
        // never lower the result, since deepest starts at 0.
        float overlap = std::min({2 * half - std::fabs(d.x), 2 * half - std::fabs(d.y),
                                  2 * diagonalHalf - std::fabs(d.x + d.y) / std::sqrt(2.0f),
                                  2 * diagonalHalf - std::fabs(d.x - d.y) / std::sqrt(2.0f)});
        deepest = std::max(deepest, overlap);
      }
    }
    return deepest;
  }
  // Filled by BuildWalls. While it is empty DeepestOverlap returns 0 and passes whatever limit it
  // is held to.
  std::vector<engine::IVec2> wallCells;
};

TEST_F(BlockDraggingTest, FastRandomDragsNeverPushABoxIntoAWallOrAnotherBox) {
  board.blocked = {{3, 3}, {4, 3}};
  // A resting box is a wall for the dragged one: the grid merges its cells with the others.
  BlockEntity& resting = Make(Record(BlockType::Two, {2, 5}));
  BuildWalls({{2, 5}, {3, 5}});
  BlockEntity& box = Make(Record(BlockType::L, {5, 1}));
  board.Pick(box);
  // The fixed seed repeats the same targets on each run, so a failure can be reproduced.
  engine::Random random(42);
  float deepest = 0;
  engine::Vec3 target{0};
  for (int frame = 0; frame < 900; ++frame) {
    // A new far target every few frames, as a finger flicking across the board.
    if (frame % 7 == 0) target = {random.Range(-14.0f, 14.0f), random.Range(-14.0f, 14.0f), 0};
    // The target is sent every frame although it changes only on every seventh: 900 frames use 129
    // targets, the last one for four frames.
    box.MovePosition(target);
    Frames(1);
    // Sampled on each frame, because a box that dug into a wall and came out again would look fine
    // at the end.
    deepest = std::max(deepest, DeepestOverlap(box));
  }
  EXPECT_LT(deepest, 0.05f);
  EXPECT_NEAR(glm::angle(box.transform().Rotation()), 0, 1e-4f) << "fixed rotation";
  board.Release();
  ExpectOccupancyMatches(std::vector<BlockEntity*>{&resting, &box});
}

TEST_F(BlockDraggingTest, ABoxSlidesAlongAWallIntoAOneCellGap) {
  // A wall across row 3 with one gap; the box starts below it and is pulled to the cell above the gap.
  for (int x = 1; x <= 6; ++x)
    if (x != 4) board.blocked.insert({x, 3});
  BuildWalls();
  // Columns 1 and 2 lie left of the gap and column 6 right of it, so the box has to slide in both
  // directions.
  for (int start : {1, 2, 6}) {
    SCOPED_TRACE(start);
    BlockEntity& box = Make(Record(BlockType::One, {start, 2}));
    board.Pick(box);
    // The extra 0.4 keeps the pull from ever lining the box up with the gap's centre; it must
    // enter while pressed to one side.
    engine::Vec3 target = board.GetGridSlotPosition({4, 5}) + engine::Vec3(0.4f, 0, 0);
    for (int frame = 0; frame < 180; ++frame) {
      box.MovePosition(target);
      Frames(1);
      ASSERT_LT(DeepestOverlap(box), 0.05f);
    }
    EXPECT_GE(board.GetGridCoordinateFromPosition(box.transform().Position()).y, 4) << "caught on the wall";
    board.Release();
    box.Destroy();
    board.occupied.clear();
    Frames(1);
  }
}

// A booster's end can set the held box down in the middle of a drag, a frame after a drag step. The body has
// already taken that step while the interpolated transform still shows the pose before it; the box must stay on
// the cell it is set down on, and not drift on to where the body had got.
TEST_F(BlockDraggingTest, ABoxSetDownMidDragStaysOnTheCellItIsSetDownOn) {
  BuildWalls();
  // Different step counts release the box at different distances along its way from row 2 towards
  // row 5.
  for (int steps : {1, 2, 5}) {
    SCOPED_TRACE(steps);
    BlockEntity& box = Make(Record(BlockType::One, {3, 2}));
    board.Pick(box);
    engine::Vec3 target = board.GetGridSlotPosition({3, 5});
    for (int frame = 0; frame < steps; ++frame) {
      box.MovePosition(target);
      Frames(1);
    }
    board.Release();
    // Drift would show only in later frames, so checking straight after Release would prove
    // little.
    Frames(30);
    ExpectOccupancyMatches(std::vector<BlockEntity*>{&box});
    box.Destroy();
    board.occupied.clear();
    Frames(1);
  }
}

class JoinedGroupTest : public BoxTest {
 protected:
  // Links both sides, the group's list and each member's dragger, before any clamps are drawn. The
  // clamps need a second loop because each member is given the whole list and should find its
  // neighbours already joined. The group comes from the pool, so the caller gets a reference and
  // no ownership.
  BlocksJoinedGroupEntity& Group(const std::vector<BlockEntity*>& members) {
    auto get = core::PoolManager::Instance().Get(BlocksJoinedGroupKey, levelSource.Token());
    Finish(get);
    auto* group = get.Result()->Get<BlocksJoinedGroupEntity>();
    group->Initialize(1);
    for (BlockEntity* member : members) {
      group->AddJoinedBlockEntity(*member);
      member->SetUpControlledBlocksJoinedGroup(group);
    }
    for (BlockEntity* member : members) {
      auto clamps = member->RunSetUpJoinedGroupVisualizationAsync(members, levelSource.Token());
      Finish(clamps);
    }
    group->RepositionGroup();
    return *group;
  }
};

TEST_F(JoinedGroupTest, MembersMoveAsOneBodyAndEachDrawsItsHalfOfEveryClamp) {
  BlockEntity& left = Make(Record(BlockType::One, {2, 2}));
  BlockEntity& right = Make(Record(BlockType::Two, {3, 2}));
  BlockEntity& corner = Make(Record(BlockType::One, {5, 3}));
  // The boxes cover (2,2), (3,2) with (4,2), and (5,3), which makes 1 + 2 + 1 = 4 slots. Left and
  // right share an edge; right and corner meet only diagonally.
  auto& group = Group({&left, &right, &corner});
  EXPECT_EQ(left.ControlledBlockDragger(), &group);
  EXPECT_EQ(left.gameObject().Parent(), &group.gameObject());
  // A member gives up its own body on joining, so that only the group's body moves it.
  EXPECT_EQ(left.gameObject().Get<engine::Rigidbody2D>(), nullptr);
  EXPECT_EQ(group.BlockEntitySlots().size(), 4u);
  ASSERT_EQ(left.JoinedVisualObjects().size(), 1u);
  EXPECT_EQ(left.JoinedVisualObjects()[0]->gameObject().Name(), "BlockRightJoined");
  ASSERT_EQ(right.JoinedVisualObjects().size(), 1u) << "an edge contact draws no corner clamps";
  EXPECT_EQ(right.JoinedVisualObjects()[0]->gameObject().Name(), "BlockLeftJoined");
  ASSERT_EQ(corner.JoinedVisualObjects().size(), 1u);
  EXPECT_EQ(corner.JoinedVisualObjects()[0]->gameObject().Name(), "BlockBottomLeftJoined");
  EXPECT_EQ(board.GetBlockCenterWorldPosition(group).x, group.transform().Position().x);
}

TEST_F(JoinedGroupTest, AMemberFillingWhileItsGroupIsHeldSetsTheGroupDownFirst) {
  std::vector<BlockEntity*> boxes{&Make(Record(BlockType::One, {2, 2})), &Make(Record(BlockType::One, {3, 2})),
                                  &Make(Record(BlockType::One, {4, 2}))};
  auto& group = Group(boxes);
  board.Pick(group);
  // Takes the group off the grid, so that setting it down has a position to correct.
  group.transform().SetPosition(group.transform().Position() + engine::Vec3(0.7f, 0.45f, 0));
  Frames(2);
  // A one-cell box is full with its first cup, so this call alone starts its leaving. The hold
  // must already be over when the call returns; no frame is run before the check.
  auto jump = boxes[0]->JumpItemToBlock(Cup(0));
  EXPECT_EQ(board.held, nullptr) << "the hold ends as a release";
  EXPECT_EQ(boxes[1]->ControlledBlockDragger(), &group);
  Seconds(2);
  EXPECT_FALSE(boxes[0]->IsOnBoard());
  ExpectOccupancyMatches(boxes);
}

TEST_F(JoinedGroupTest, AMemberLeftTouchingNobodyIsReleasedOntoItsCells) {
  std::vector<BlockEntity*> boxes{&Make(Record(BlockType::One, {2, 2})), &Make(Record(BlockType::One, {3, 2}))};
  auto& group = Group(boxes);
  auto removal = boxes[0]->RemoveBlock({}, true);
  Frames(2);
  // The survivor gets back what joining took away: itself as dragger, a body of its own, no parent
  // and no clamps.
  EXPECT_TRUE(group.GroupedBlockEntities().empty()) << "a group never keeps a single member";
  EXPECT_EQ(boxes[1]->ControlledBlockDragger(), boxes[1]);
  EXPECT_NE(boxes[1]->gameObject().Get<engine::Rigidbody2D>(), nullptr);
  EXPECT_EQ(boxes[1]->gameObject().Parent(), nullptr);
  EXPECT_TRUE(boxes[1]->JoinedVisualObjects().empty());
  ExpectOccupancyMatches(boxes);
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

TEST_F(BlockDraggingTest, TheTiltFollowsTheMotionWithinItsLimitsAndRestsWhenTheDragEnds) {
  BlockEntity& box = Make(Record(BlockType::Two, {2, 2}));
  // Takes the box's own rotation out of the visual's, so only the lean is left, in degrees about x
  // and y.
  auto tiltOf = [&] {
    engine::Vec3 euler =
        engine::ToEulerDegrees(glm::inverse(box.transform().Rotation()) * box.BaseVisualHolder().Rotation());
    return engine::Vec2(euler.x, euler.y);
  };
  // Moves the transform directly, with no pick or target, so the tilt can come only from the
  // motion itself.
  auto shove = [&](int frames, engine::Vec3 step) {
    for (int i = 0; i < frames; ++i) {
      box.transform().SetPosition(box.transform().Position() + step);
      Frames(1);
    }
  };
  shove(20, {1, 0, 0});
  EXPECT_GT(box.BracingVelocity().x, 5.0f);
  EXPECT_LE(std::fabs(box.BracingVelocity().x), 15.0f);
  EXPECT_GT(glm::length(tiltOf()), 3.0f) << "the visual leans";
  EXPECT_LT(glm::length(tiltOf()), 15.5f);
  Frames(90);
  EXPECT_LT(glm::length(box.BracingVelocity()), 0.1f) << "it settles";

  shove(10, {0, -1, 0});
  EXPECT_GT(glm::length(box.BracingVelocity()), 1.0f);
  // Left alone, the velocity was given 90 frames to settle above; here a single frame must find it
  // exactly zero. The check before this line makes sure there was something to clear.
  box.SetUpOnStopMovingVisual();
  Frames(1);
  EXPECT_EQ(box.BracingVelocity(), engine::Vec2(0, 0)) << "ending a drag zeroes it at once";
}

TEST_F(BlockDraggingTest, ABoosterHittingTheHeldBoxSetsItDownFirst) {
  BlockEntity& other = Make(Record(BlockType::Two, {4, 4}));
  BlockEntity& held = Make(Record(BlockType::One, {2, 2}));
  board.Pick(held);
  held.transform().SetPosition(held.transform().Position() + engine::Vec3(0.9f, 0.6f, 0));
  auto hit = held.RemoveBlock({}, false);
  EXPECT_EQ(board.held, nullptr);
  Seconds(1);
  EXPECT_FALSE(held.IsOnBoard());
  ExpectOccupancyMatches(std::vector<BlockEntity*>{&other, &held});
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

TEST_F(JoinedGroupTest, ATornDownMemberGoesBackUnderItsPool) {
  std::vector<BlockEntity*> boxes{&Make(Record(BlockType::One, {2, 2})), &Make(Record(BlockType::Two, {3, 2})),
                                  &Make(Record(BlockType::One, {5, 2}))};
  auto& group = Group(boxes);
  engine::GameObject* pool = &core::PoolManager::Instance().gameObject();
  for (BlockEntity* box : boxes) box->Destroy();
  // Checked in a second loop, once all members are destroyed, so that one freed by its group
  // coming apart during the teardown is covered too.
  for (BlockEntity* box : boxes) {
    EXPECT_EQ(box->gameObject().Parent(), pool);
    EXPECT_FALSE(box->gameObject().ActiveSelf());
    EXPECT_EQ(box->ControlledBlockDragger(), box);
  }
  EXPECT_TRUE(group.GroupedBlockEntities().empty());
}

}  // namespace
}  // namespace board::testing
