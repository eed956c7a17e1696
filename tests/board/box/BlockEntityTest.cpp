/*
 * Checks the shape table, the decoding of box records, and whole boxes as they are built, dragged,
 * filled, hit, removed and used again. The first two tests work on plain data; the others make
 * boxes from a record through the fixture and then step frames or seconds, because jumps, flights
 * and removals take time. Tests that fill a box first mark it as dragged, with SetUpOnStartMoving
 * and then SetUpOnEndMoving. Loops that put one box after another on the same cells destroy the
 * old one and clear board.occupied in between.
 */
#include "BoxFixture.h"

#include "board/box/TutorialBlockEntity.h"
#include "board/render/OutlineSettings.h"
#include "engine/tween/TweenTransform.h"

namespace board::testing {
namespace {

using data::BlockElementType;
using data::BlockType;
using data::DirectionType;

TEST(BlockShapes, EveryShapeHasItsCellCountTwoSegmentsAndItsBoundingBox) {
  for (const BlockShape& shape : AllBlockShapes()) {
    SCOPED_TRACE(shape.name);
    EXPECT_EQ(shape.CellCount(), data::Constant::GetSlotCountFromType(shape.type));
    EXPECT_EQ(data::Constant::GetAddressableBlockEntityKey(shape.type, false), shape.name);
    // Both start beyond the far side of any cell, so the first cell replaces them. Cells (0,0) and
    // (1,0) would give low (0,0) and high (1,0), hence a size of 2 by 1.
    engine::IVec2 low{99}, high{-99};
    std::set<engine::IVec2, CellLess> unique(shape.cells.begin(), shape.cells.end());
    // A cell listed twice would still add to the count and leave the bounding box unchanged, so
    // only the set reveals it.
    EXPECT_EQ(unique.size(), shape.cells.size());
    for (engine::IVec2 c : shape.cells) low = glm::min(low, c), high = glm::max(high, c);
    EXPECT_EQ(low, engine::IVec2(0, 0));
    EXPECT_EQ(high + 1, engine::IVec2(shape.width, shape.height));
    // The split has to leave cells on both sides, so a two-cell shape can only have 1. A single
    // cell cannot be divided and has 0.
    if (shape.CellCount() == 1)
      EXPECT_EQ(shape.segmentSplit, 0);
    else
      EXPECT_TRUE(shape.segmentSplit > 0 && shape.segmentSplit < shape.CellCount());
  }
}

TEST(BlockModel, DecodesTheRecordAndKeepsNothingOfTheLastOne) {
  BlockModelData data;
  data.shapeType = BlockType::L;
  data.matchedGateId = 4;
  data.isLimitedBlock = true;
  data.elementData.blockElementType = BlockElementType::Ice | BlockElementType::Ropes | BlockElementType::GateKey;
  data.elementData.iceCount = 2;
  data.elementData.gateKeyId = 7;
  data.elementData.screwsMatchedData = {{0, 3}, {1, 5}, {2, 3}};
  data.layerData = {true, 9};
  BlockModel model;
  model.Initialize(11, 3, data);
  EXPECT_TRUE(model.HasIce() && model.IsScrewLock() && model.IsHoldingGateKey());
  EXPECT_FALSE(model.IsLock() || model.hasMovementBlocked || model.IsLidOpened());
  EXPECT_EQ(model.GateKeyId(), 7);
  EXPECT_EQ(model.ScrewLockedCount(), 3);
  EXPECT_EQ(model.LayerMatchedGateId(), 9);
  model.RemoveMatchedScrewdriverId(3);  // the last of the two 3s goes
  const auto& screws = model.ScrewsMatchedData();
  // The list is absent, not empty, on a box without screws, so it is tested before being read;
  // FAIL leaves the test here.
  if (!screws) FAIL() << "the box lost its screws' list";
  EXPECT_EQ(screws->size(), 2u);
  // Removing the entry at the back leaves ids 3 and 5, in that order. Had the first 3 gone, the
  // back would still be a 3.
  EXPECT_EQ(screws->back().screwdriverId, 5);
  EXPECT_TRUE(model.CheckMatchScrewdriverId(3));

  BlockModelData plain;
  plain.shapeType = BlockType::One;
  // The same model is initialized again without any reset in between, so whatever the first record
  // switched on has to be cleared by Initialize.
  model.Initialize(12, 0, plain);
  EXPECT_FALSE(model.HasIce() || model.IsScrewLock() || model.HasLayer());
  EXPECT_FALSE(model.ScrewsMatchedData());
  EXPECT_TRUE(model.IsLidOpened());
  // -1 stands for no screwdriver, since this record lists none.
  EXPECT_EQ(model.GetRandomMatchedScrewdriverId(), -1);
}

class BlockEntityTest : public BoxTest {};

TEST_F(BlockEntityTest, EveryTemplateHasASlotPerCellAndSegmentsThatPartitionThem) {
  for (const BlockShape& shape : AllBlockShapes()) {
    SCOPED_TRACE(shape.name);
    BlockEntity& box = Make(Record(shape.type, {1, 1}));
    EXPECT_EQ(int(box.BlockEntitySlots().size()), shape.CellCount());
    EXPECT_EQ(int(box.parts.itemSlots.size()), shape.CellCount());
    EXPECT_EQ(int(box.parts.itemLayerSlots.size()), shape.CellCount());
    // The segment sizes must add up to the cell count, which a slot missing from the segments
    // would break. A one-cell box has no segments, so its sum is 0.
    size_t inSegments = 0;
    for (const BlockSegment& segment : box.Segments()) inSegments += segment.slots.size();
    EXPECT_EQ(int(inSegments), shape.CellCount() > 1 ? shape.CellCount() : 0);
    EXPECT_EQ(box.OwnerModel().HorizontalWidth(), shape.width);
    EXPECT_EQ(box.OwnerModel().VerticalWidth(), shape.height);
    box.Destroy();
    board.occupied.clear();
  }
}

TEST_F(BlockEntityTest, ARotationByAQuarterSwapsTheAxisAndHalfATurnKeepsIt) {
  // Quarter turns of 90 and 270 swap the two axes, 180 keeps them, and Free has no axis to swap. A
  // box designed horizontal and turned by 90 therefore moves vertically while its horizontal
  // marker stays on.
  struct Case {
    float z;
    DirectionType designed, expected;
  } cases[]{{0, DirectionType::Horizontal, DirectionType::Horizontal},
            {90, DirectionType::Horizontal, DirectionType::Vertical},
            {270, DirectionType::Vertical, DirectionType::Horizontal},
            {180, DirectionType::Vertical, DirectionType::Vertical},
            {90, DirectionType::Free, DirectionType::Free}};
  for (const Case& c : cases) {
    BlockModelData data = Record(BlockType::Two, {2, 2});
    data.visualDirectionType = c.designed;
    data.rotation = {0, 0, c.z};
    BlockEntity& box = Make(data);
    EXPECT_EQ(box.MovementDirectionType(), c.expected) << c.z;
    // The markers follow the record's axis, not the turned one.
    EXPECT_EQ(box.parts.horizontalMovementIndicators[0]->ActiveSelf(), c.designed == DirectionType::Horizontal);
    box.Destroy();
    board.occupied.clear();
  }
}

TEST_F(BlockEntityTest, WhatCanNeverMoveOrIsHeldDownRefusesTheDrag) {
  // Refusing a drag and being a rock are separate answers: locks and ropes refuse it without being
  // rocks, while ice and a movement block are both.
  struct Case {
    BlockElementType flags;
    bool draggable, rock;
  } cases[]{{BlockElementType::None, true, false},   {BlockElementType::MovementBlocked, false, true},
            {BlockElementType::Ice, false, true},    {BlockElementType::Lock, false, false},
            {BlockElementType::Ropes, false, false}, {BlockElementType::Key, true, false}};
  for (const Case& c : cases) {
    BlockModelData data = Record(BlockType::One, {3, 3});
    data.elementData.blockElementType = c.flags;
    // Set in every case, which also shows that a count without the Ice flag does not freeze a box.
    data.elementData.iceCount = 1;
    BlockEntity& box = Make(data);
    // Asked through the dragger, as a drag would do; a box outside a group is its own dragger.
    EXPECT_EQ(box.ControlledBlockDragger()->CanBeDragged(), c.draggable) << int(c.flags);
    EXPECT_EQ(box.IsRockBlock(), c.rock) << int(c.flags);
    box.Destroy();
    board.occupied.clear();
  }
}

TEST_F(BlockEntityTest, AReusedBoxStartsClean) {
  BlockModelData data = Record(BlockType::Two, {2, 2}, 3);
  data.elementData.blockElementType = BlockElementType::GateKey;
  BlockEntity& box = Make(data);
  engine::GameObject* pivot = box.parts.gateKeyPivot;
  ASSERT_NE(pivot, nullptr);
  // The pose and parent are noted before the flight disturbs them, to be compared with those of
  // the reused box.
  engine::Vec3 rest = pivot->transform().LocalPosition();
  engine::GameObject* restParent = pivot->Parent();
  // Mid-flight to its gate, with a cup in the box and the box already dragged, the level ends.
  pivot->SetParent(nullptr, true);
  engine::CancellationToken flight = box.GateKeyFlightToken();
  // The tween is tied to the box's own token and is still under way when the box is destroyed ten
  // frames later.
  engine::TweenMove(pivot->transform(), {30, 30, -5}, 2.0f).SetToken(flight);
  box.SetUpOnStartMoving();
  box.SetUpOnEndMoving();
  box.FillBlock();
  Frames(10);
  box.Destroy();
  board.occupied.clear();
  Frames(1);

  data.elementData.blockElementType = BlockElementType::None;
  // The pool hands its copies out first in, first out: the third request gets this box again.
  BlockEntity* reused = nullptr;
  for (int i = 0; i < 3 && reused != &box; ++i) reused = &Make(data);
  // The checks that follow mean nothing on another copy, so the test stops unless it got the same
  // object back.
  ASSERT_EQ(reused, &box);
  BlockEntity& again = *reused;
  EXPECT_TRUE(flight.IsCancelled());
  EXPECT_EQ(pivot->Parent(), restParent);
  EXPECT_EQ(pivot->transform().LocalPosition(), rest);
  EXPECT_FALSE(pivot->ActiveSelf());
  // A tween that survived would write the position again on a later frame, after the reset had
  // already passed the first check.
  Frames(30);
  EXPECT_EQ(pivot->transform().LocalPosition(), rest) << "the old flight must not move it on";
  EXPECT_FALSE(again.HasBeenTouchedByUser());
  EXPECT_EQ(again.CurrentSlotIndex(), 0);
  EXPECT_FALSE(again.IsLeaving());
}

TEST_F(BlockEntityTest, ALayerFillsFliesOffThenTheBoxFillsAndLeaves) {
  BlockModelData data = Record(BlockType::Three, {2, 2}, 5);
  // The record's own id, 5, is matched while the layer is on; the 7 given with the layer belongs
  // to the box underneath and counts only once the layer has gone.
  data.layerData = {true, 7};
  BlockEntity& box = Make(data);
  box.SetUpOnStartMoving();
  box.SetUpOnEndMoving();
  EXPECT_EQ(box.CurrentMatchedGateId(), 5);
  std::vector<engine::Task<>> jumps;
  jumps.reserve(3);
  // All three cups start before any has landed, so slots have to be claimed at the start of a
  // jump.
  for (int i = 0; i < 3; ++i) jumps.push_back(box.JumpItemToBlock(Cup(5)));
  EXPECT_TRUE(box.IsFull()) << "no cup is taken while the layer is filling";
  EXPECT_FALSE(box.CanTakeCup(5));
  Seconds(2);
  // A filled layer raises BlockOut as well, although the box stays on the board, so this box
  // raises it twice in all.
  EXPECT_EQ(blockOuts.size(), 1u);
  EXPECT_FALSE(box.StillHasLayerCovered());
  EXPECT_EQ(box.CurrentMatchedGateId(), 7);
  EXPECT_TRUE(box.CanTakeCup(7));
  for (int i = 0; i < 3; ++i) jumps.push_back(box.JumpItemToBlock(Cup(7)));
  EXPECT_EQ(blockOuts.size(), 2u) << "raised as soon as the last slot is taken";
  EXPECT_TRUE(box.IsLeaving());
  Seconds(2);
  // Removal comes at the end of the exit, later than BlockOut, and only then are the box's cells
  // free.
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_FALSE(box.IsOnBoard());
  EXPECT_TRUE(board.occupied.empty());
}

TEST_F(BlockEntityTest, AMultiColourBoxFillsEachSegmentWithItsColour) {
  BlockModelData data = Record(BlockType::TwoSquare, {2, 2}, 5);
  // Segment 0 takes colour 5 and segment 1 takes 7. The box then has no single colour, and
  // CurrentMatchedGateId answers -1.
  data.segmentsColor = {5, 7};
  BlockEntity& box = Make(data);
  box.SetUpOnStartMoving();
  box.SetUpOnEndMoving();
  EXPECT_TRUE(box.IsModdedBox());
  EXPECT_EQ(box.CurrentMatchedGateId(), -1);
  int segment = -1;
  ASSERT_TRUE(box.CheckItemMatchWithAnySegment(7, segment));
  EXPECT_EQ(segment, 1);
  // The four cells split into two and two, so these jumps claim the whole of segment 1 before
  // either cup lands, while segment 0 stays open for colour 5.
  auto a = box.JumpItemToSegment(1, Cup(7));
  auto b = box.JumpItemToSegment(1, Cup(7));
  EXPECT_FALSE(box.CheckItemMatchWithAnySegment(7, segment)) << "a full segment refuses its colour";
  EXPECT_FALSE(box.CanTakeCup(7));
  EXPECT_TRUE(box.CanTakeCup(5));

  // All segments of one colour: the one-colour path.
  BlockModelData same = Record(BlockType::Two, {5, 5}, 3);
  same.segmentsColor = {3, 3};
  BlockEntity& plain = Make(same);
  EXPECT_FALSE(plain.IsModdedBox());
  EXPECT_EQ(plain.CurrentMatchedGateId(), 3);
}

TEST_F(BlockEntityTest, ABoosterRemovesABoxOnceAndNeverOneAlreadyLeaving) {
  BlockEntity& box = Make(Record(BlockType::Two, {2, 2}));
  int callbacks = 0;
  auto first = box.RemoveBlock([&] { ++callbacks; }, false);
  // Called while the first removal is still running, and once more below after it has finished.
  // Neither late call may remove the box again or run its callback.
  auto second = box.RemoveBlock([&] { ++callbacks; }, false);
  Seconds(1);
  auto late = box.RemoveBlock([&] { ++callbacks; }, true);
  Frames(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_EQ(blockOuts.size(), 1u);
  EXPECT_TRUE(board.occupied.empty());

  // A full box on its way out is no target either.
  BlockEntity& full = Make(Record(BlockType::One, {4, 4}));
  full.SetUpOnStartMoving();
  full.SetUpOnEndMoving();
  auto jump = full.JumpItemToBlock(Cup(0));
  EXPECT_TRUE(full.IsLeaving());
  auto hit = full.RemoveBlock([&] { ++callbacks; }, true);
  Seconds(2);
  // The box left because it was full, which adds the second removal; the hit's callback was
  // dropped.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(removed.size(), 2u);
}

TEST_F(BlockEntityTest, AHammeredLayerGoesAndTheBoxStays) {
  BlockModelData data = Record(BlockType::Two, {2, 2}, 1);
  data.layerData = {true, 2};
  BlockEntity& box = Make(data);
  bool called = false;
  // The layer takes the hit in the box's place. The callback reports a removed box, so it stays
  // silent, yet BlockOut is raised for the layer.
  auto hit = box.RemoveBlock([&] { called = true; }, false);
  Seconds(1);
  EXPECT_FALSE(called);
  EXPECT_TRUE(box.IsOnBoard());
  EXPECT_FALSE(box.StillHasLayerCovered());
  EXPECT_FALSE(box.IsLeaving());
  EXPECT_EQ(blockOuts.size(), 1u);
  EXPECT_EQ(box.CurrentMatchedGateId(), 2);
}

TEST_F(BlockEntityTest, ALimitedLidFlipsAfterEveryClearAndStaysOpenUnderALayer) {
  BlockModelData data = Record(BlockType::Two, {2, 2});
  data.isLimitedBlock = true;
  data.elementData.isLidOpenAtStart = false;
  BlockEntity& box = Make(data);
  Frames(1);
  EXPECT_FALSE(box.IsLidOpened());
  // A lid's z scale tells its state: 1 is closed and 0 is open.
  EXPECT_EQ(box.parts.lids[0]->transform().LocalScale().z, 1);
  auto open = box.ToggleGate(levelSource.Token());
  Frames(14);
  EXPECT_TRUE(box.IsLidOpened());
  EXPECT_NEAR(box.parts.lids[0]->transform().LocalScale().z, 0, 1e-4f);
  auto close = box.ToggleGate(levelSource.Token());
  // Stopped three frames in, where an instant close would already read 1 and one that had not
  // begun would still read 0.
  Frames(3);
  float halfway = box.parts.lids[0]->transform().LocalScale().z;
  EXPECT_GT(halfway, 0.05f);
  EXPECT_LT(halfway, 0.95f) << "an unforced close animates";
  Frames(10);
  EXPECT_FALSE(box.IsLidOpened());

  BlockModelData layered = Record(BlockType::One, {5, 5});
  layered.isLimitedBlock = true;
  layered.layerData = {true, 1};
  BlockEntity& covered = Make(layered);
  // A single frame is enough here: under a layer the lid starts out open, with no animation to
  // wait for.
  Frames(1);
  EXPECT_TRUE(covered.IsLidOpened());
  EXPECT_EQ(covered.parts.lids[0]->transform().LocalScale().z, 0);
}

TEST_F(BlockEntityTest, TheTutorialHintGoesAtTheBoxsOwnFirstDragOnly) {
  BlockModelData data = Record(BlockType::Three, {2, 2});
  data.isTutorialBlock = true;
  auto& tutorial = static_cast<TutorialBlockEntity&>(Make(data));
  ASSERT_NE(dynamic_cast<TutorialBlockEntity*>(&tutorial), nullptr);
  EXPECT_TRUE(tutorial.IsHintShown());
  tutorial.SetUpOnStartMovingVisual();  // its group's drag
  // The visual half of a drag start is not enough; only the box's own SetUpOnStartMoving hides the
  // hint, and ending the drag does not bring it back.
  EXPECT_TRUE(tutorial.IsHintShown());
  tutorial.SetUpOnStartMoving();
  EXPECT_FALSE(tutorial.IsHintShown());
  tutorial.SetUpOnEndMoving();
  EXPECT_FALSE(tutorial.IsHintShown());

  BlockModelData other = Record(BlockType::Two, {5, 5});
  other.isTutorialBlock = true;
  // The tutorial flag alone does not give this type: the three-cell box above got it, a two-cell
  // one stays ordinary.
  EXPECT_EQ(dynamic_cast<TutorialBlockEntity*>(&Make(other)), nullptr);
}

TEST_F(BlockEntityTest, TheFitTestAnchorsEachCellAndKeepsAFitFromAnotherGate) {
  // The box covers two cells side by side, so each tested cell can be its left or its right one.
  // At (1,1) the right anchor would need column 0, the frame, so only the left one, on columns 1
  // and 2, fits.
  board.blocked = {{3, 1}};
  BlockEntity& box = Make(Record(BlockType::Two, {1, 4}));
  EXPECT_TRUE(box.CanTheBlockBePlacedAtThisGridByAnyOfItSlot({1, 1}));  // anchored on its left cell
  EXPECT_EQ(box.WrongBlockOrderState(), BlockWrongOrderState::Fit);
  // A recorded Fit stays until it is reset, so without this the next query could not show a result
  // of its own.
  box.ResetWrongBlockOrderState();
  EXPECT_TRUE(box.CanTheBlockBePlacedAtThisGridByAnyOfItSlot({6, 1}));  // anchored on its right cell
  box.ResetWrongBlockOrderState();
  // With both neighbours blocked, the left anchor needs column 4 and the right one column 2, so
  // neither fits.
  board.blocked = {{2, 6}, {4, 6}};
  EXPECT_FALSE(box.CanTheBlockBePlacedAtThisGridByAnyOfItSlot({3, 6}));
  EXPECT_EQ(box.WrongBlockOrderState(), BlockWrongOrderState::NoFit);
  box.SetFitWrongBlockOrderState();
  // The call still answers false for this cell, but it must not turn a Fit found elsewhere back
  // into NoFit.
  EXPECT_FALSE(box.CanTheBlockBePlacedAtThisGridByAnyOfItSlot({3, 6}));
  EXPECT_EQ(box.WrongBlockOrderState(), BlockWrongOrderState::Fit);
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

TEST_F(BlockEntityTest, AHeldBoxIsListedForTheOutlineUntilItIsSetDown) {
  auto& outline = engine::GameObject::Create("BoardCamera").Add<OutlineSettings>();
  Frames(1);
  BlockEntity& box = Make(Record(BlockType::L, {2, 2}));
  box.SetUpOnStartMoving();
  // One entry for the whole box, however many cells it covers.
  EXPECT_EQ(outline.OutlineCount(), 1u);
  box.SetUpOnEndMoving();
  EXPECT_EQ(outline.OutlineCount(), 0u);
}

}  // namespace
}  // namespace board::testing

namespace board::testing {
namespace {

TEST_F(BlockEntityTest, TheWarningMarkComesOffAsItCameOn) {
  BlockModelData plain = Record(BlockType::Two, {2, 2}, 1);
  BlockModelData split = Record(BlockType::TwoSquare, {5, 5}, 1);
  split.segmentsColor = {1, 4};
  for (const BlockModelData& data : {plain, split}) {
    auto& look = static_cast<content::BoxLook&>(*Make(data).parts.look);
    // The two records cover both ways of drawing a box: one colour on the body, or a renderer for
    // each segment.
    engine::MeshRenderer* tray = look.ShowsSegments() ? look.segments[1][0] : look.body[0];
    engine::Color before = tray->GetColor();
    look.SetWarn(true, false);
    EXPECT_NE(tray->GetColor(), before);
    // Warning twice is the point here. If the second call saved the current colour as the one to
    // restore, switching off would bring back the warning colour.
    look.SetWarn(true, false);
    look.SetWarn(false, false);
    EXPECT_EQ(tray->GetColor(), before);
  }
}

}  // namespace
}  // namespace board::testing
