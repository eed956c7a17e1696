/*
 * Pins down how a gate sets itself up from a record, lays its cups along the track and feeds them
 * to boxes standing in front. A typical test makes a gate, places boxes with BoxInFront, runs
 * frames and then reads the queue and the counters of the fakes. Turning board.inputNormal off
 * holds the queue still, so the layout can be measured before a box is served. Loops that make a
 * gate for each case dispose it and drop its box at the end, so that the next case starts alone.
 */
#include "board/gate/GridGateEntity.h"

#include "GateFixture.h"
#include "board/render/ColorLookup.h"
#include "engine/spline/SplineComponent.h"

namespace board {
namespace {

using namespace engine;
using data::GridGateLocationOrientationType;
using testing::FakeBox;

class GridGateTest : public testing::GateTest {};

// The front cell is the frame cell moved one step into the grid: on the right side (7, 4) becomes
// (6, 4), at the top (3, 9) becomes (3, 8).
TEST_F(GridGateTest, TheModelCopiesTheRecordAndDerivesTheDirectionFromTheSide) {
  struct Case {
    GridGateLocationOrientationType side;
    data::GridGateDirectionType direction;
    GridCoordinate slotCell, front;
  } cases[] = {
      {GridGateLocationOrientationType::Top, data::GridGateDirectionType::Horizontal, {3, 9}, {3, 8}},
      {GridGateLocationOrientationType::Down, data::GridGateDirectionType::Horizontal, {3, 0}, {3, 1}},
      {GridGateLocationOrientationType::Left, data::GridGateDirectionType::Vertical, {0, 4}, {1, 4}},
      {GridGateLocationOrientationType::Right, data::GridGateDirectionType::Vertical, {7, 4}, {6, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GridGateModel::GetDirection(c.side), c.direction);
    EXPECT_EQ(GridGateEntity::FrontCell(c.slotCell, c.side), c.front);
  }
  GridGateModelData record = DownGate(3, {2, 5});
  record.isLocked = true;
  record.lockId = 4;
  record.hasIce = true;
  record.iceCount = 2;
  GridGateModel model;
  model.Initialize(9, -1, record);
  EXPECT_EQ(model.MatchedGateIds, (std::vector<int>{2, 5}));
  // The model stays at -1, no colour, although the record's first cup is a 2.
  EXPECT_EQ(model.CurrentGateID, -1);
  EXPECT_TRUE(model.IsLocked);
  EXPECT_EQ(model.LockId, 4);
  EXPECT_EQ(model.IceCount, 2);
  EXPECT_EQ(model.Direction, data::GridGateDirectionType::Horizontal);
}

TEST_F(GridGateTest, SetUpRoundsThePositionHalfToEvenAndLinksTheFrameCell) {
  GridGateModelData record = DownGate(3, {1});
  record.position = {-1.5f, -8.5f, 0};  // halves go to the even neighbour: (-2, -8)
  GridGateEntity& gate = MakeGate(record);
  EXPECT_EQ(gate.transform().Position(), Vec3(-2, -8, 0));
  ASSERT_EQ(gate.GridGateSlots().size(), 1u);
  // The fixture puts (-2, -8) in this cell: x gives (-2 + 7) / 2 = 2.5 and y gives (-8 + 9) / 2 =
  // 0.5, and both halves round up.
  EXPECT_EQ(board.occupied, (std::vector<GridCoordinate>{{3, 1}}));
  // Only the chosen track shows.
  int shown = 0;
  for (const GridGateTrackSpline& track : gate.trackSplines) shown += track.trackGO->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(GridGateTest, TheQueueIsLaidOutOneSpacingApartFromTheEndOfTheTrack) {
  board.inputNormal = false;  // hold the queue where the layout put it
  GridGateEntity& gate = MakeGate(DownGate(3, {0, 1, 2, 3, 4, 5, 0, 1, 2, 3}));
  ASSERT_EQ(gate.Items().size(), 10u);
  SplineComponent& track = *gate.ActiveSpline();
  // Project reports t as a fraction of the track, so the gap of 1.25 units is divided by the
  // length. On a straight track 5 units long that is 0.25: the cups stand at 1, 0.75, 0.5, 0.25
  // and 0, and the five behind them are held at 0 as well.
  float spacing = 1.25f / track.Length();
  for (size_t i = 0; i < gate.Items().size(); ++i) {
    float expected = std::max(0.0f, 1 - float(i) * spacing);
    EXPECT_NEAR(track.Project(gate.Items()[i]->transform().Position()).t, expected, 1e-3f) << i;
  }
  EXPECT_EQ(gate.GateId(), 0);
  // The whole queue is counted, not just the cups in view: the 3s are at indices 3 and 9, and
  // index 9 is behind the last place.
  EXPECT_EQ(gate.CountColorOnGate(3), 2);
}

// Each track is as long as its queue within its shape's reach, so no belt runs on empty; the cups behind the last
// place wait out of sight instead of piling up at the start, and come up whole onto the belt as the queue moves on,
// one spacing apart, so the order stays readable; a count past the start says how many are still to come.
TEST_F(GridGateTest, TheTrackFitsItsQueueAndTheCupsBehindItWaitOutOfSight) {
  using Track = data::GridGateTrackDirectionType;
  struct Case {
    Track track;
    size_t cups;
    size_t places;  // the cups the track shows at rest
  } cases[] = {{Track::Straight, 10, 5},
               {Track::Right, 14, 9},
               {Track::Short_Left, 7, 6},
               {Track::Left, 5, 5},
               {Track::Straight, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.track) << " with " << c.cups);
    board.inputNormal = false;
    GridGateModelData record = DownGate(3, std::vector<int>(c.cups, 2));
    record.trackOrientationType = c.track;
    GridGateEntity& gate = MakeGate(record);
    SplineComponent& track = *gate.ActiveSpline();
    // Places are one more than gaps, so five places make 4 x 1.25 = 5 units. The straight track
    // does not shrink to fit two cups: it keeps four places, 3.75 units.
    EXPECT_NEAR(track.Length(), float(c.places - 1) * 1.25f, 0.01f);
    auto shown = [&] {
      size_t count = 0;
      for (ColorItemEntity* cup : gate.Items()) {
        EXPECT_TRUE(cup->ShownOnTrack() == 0 || cup->ShownOnTrack() > 0.99f) << "at rest a cup shows whole or not";
        count += cup->ShownOnTrack() > 0 ? 1 : 0;
      }
      return count;
    };
    EXPECT_EQ(shown(), std::min(c.cups, c.places));
    // The cups out of sight are counted past the track's start.
    auto waitingCount = [&] {
      TextRenderer& label = *gate._waitingCounter;
      // A hidden label reads as empty, whatever text it still holds.
      return label.gameObject().ActiveSelf() ? label.GetText() : std::string();
    };
    EXPECT_EQ(waitingCount(), c.cups > c.places ? "+" + std::to_string(c.cups - c.places) : "");
    for (size_t i = 0; i < gate.Items().size(); ++i) {
      float expected = std::max(0.0f, 1 - float(i) * 1.25f / track.Length());
      EXPECT_NEAR(track.Project(gate.Items()[i]->transform().Position()).t, expected, 2e-3f) << i;
    }
    // Hand up to three cups over: as many come up from behind, and the shown ones stand one spacing apart.
    board.inputNormal = true;
    FakeBox& box = BoxInFront(3, 2);
    // At least one cup has to stay behind, so that Arrive has a front cup to follow: the queue of
    // two gives up one, the longer ones three.
    box.capacity = int(std::min(c.cups - 1, size_t(3)));
    for (int i = 0; i < 240 && box.filled < box.capacity; ++i) Frames(1);
    // The counts and gaps below hold for a queue at rest, so the new front cup is first brought to
    // the end of the track.
    Arrive(gate);
    EXPECT_EQ(shown(), std::min(c.cups - size_t(box.capacity), c.places));
    size_t left = c.cups - size_t(box.capacity);
    EXPECT_EQ(waitingCount(), left > c.places ? "+" + std::to_string(left - c.places) : "");
    // Distances along the track are compared instead of t, so the expected gap is 1.25 on every
    // track. The loop stops at the first hidden cup, because the hidden ones share the track's
    // start and have no gaps.
    for (size_t i = 1; i < gate.Items().size() && gate.Items()[i]->ShownOnTrack() > 0; ++i)
      EXPECT_NEAR(track.Project(gate.Items()[i - 1]->transform().Position()).distance -
                      track.Project(gate.Items()[i]->transform().Position()).distance,
                  1.25f, 0.02f)
          << i;
    // Each case's gate stands over the same cell, so a box left in the list would also be in front
    // of the next one.
    board.boxes.clear();
    gate.Dispose();
  }
}

TEST_F(GridGateTest, AnEmptyGateEndsItsLoopShowingNoColour) {
  GridGateEntity& gate = MakeGate(DownGate(3, {}));
  Frames(2);
  EXPECT_EQ(gate.GateId(), -1);
  EXPECT_FALSE(gate.IsQueueLoopRunning());
  EXPECT_EQ(gate._gridGateRendererVisual->CurrentColor(), GateDefaultColor);
  // A gate that never held a cup still reports once when its loop ends.
  EXPECT_EQ(board.colorUpdates, 1);
}

TEST_F(GridGateTest, TheFirstQualifyingBoxInListOrderTakesOneCupAFrame) {
  FakeBox& first = BoxInFront(3, 2);
  // Both boxes have the same cells, colour and capacity, so only their order in the board's list
  // can decide between them.
  FakeBox& second = BoxInFront(3, 2);
  GridGateEntity& gate = MakeGate(DownGate(3, {2, 2, 2, 2, 2, 2}));
  Arrive(gate);
  // Arrive returns with the front cup at the end of the track but not yet handed over, so the
  // single frame that follows covers exactly one hand-over.
  size_t before = gate.Items().size();
  Frames(1);
  EXPECT_EQ(gate.Items().size(), before - 1);
  EXPECT_EQ(first.filled, 1);
  EXPECT_EQ(second.filled, 0);
  // The next cup needs a few frames to arrive: never two in one frame.
  for (int i = 0; i < 120 && first.filled < 4; ++i) {
    size_t was = gate.Items().size();
    Frames(1);
    // The subtraction is unsigned, so a queue that grew would wrap to a huge number and fail here
    // too.
    EXPECT_LE(was - gate.Items().size(), 1u);
  }
  EXPECT_EQ(first.filled, 4);
  Seconds(1);
  // Six cups against a capacity of four: the first box takes 4 and the other 2 go to the second.
  EXPECT_EQ(second.filled, 2);  // served once the first is full
}

TEST_F(GridGateTest, BoxesThatDoNotQualifyNeverTakeACup) {
  struct Case {
    const char* name;
    void (*set)(FakeBox&);
  } cases[] = {
      {"never dragged", [](FakeBox& b) { b.touched = false; }},
      {"movement blocked", [](FakeBox& b) { b.blocked = true; }},
      {"iced", [](FakeBox& b) { b.iced = true; }},
      {"locked", [](FakeBox& b) { b.locked = true; }},
      {"lid shut", [](FakeBox& b) { b.lidOpen = false; }},
      {"other colour", [](FakeBox& b) { b.matched = 3; }},
      {"full", [](FakeBox& b) { b.filled = b.capacity; }},
      {"not in front", [](FakeBox& b) { b.cells = {{4, 1}, {5, 1}}; }},
      {"segment of the colour full",
       [](FakeBox& b) {
         // With matched at -1 only the segments can accept the cup. Segment 0 has the colour but
         // no room and segment 1 has room but the wrong colour, so FindSegmentWithRoom returns -1.
         b.matched = -1;
         b.segmentColors = {2, 5};
         b.segmentRoom = {0, 3};
       }},
  };
  for (const Case& c : cases) {
    FakeBox& box = BoxInFront(3, 2);
    c.set(box);
    // Read after set has run, because the full box starts at 4 and not at 0.
    int filled = box.filled;
    GridGateEntity& gate = MakeGate(DownGate(3, {2, 2}));
    Seconds(1);
    EXPECT_EQ(box.filled, filled) << c.name;
    EXPECT_EQ(gate.Items().size(), 2u) << c.name;
    gate.Dispose();
    board.boxes.clear();
  }
}

TEST_F(GridGateTest, AMultiColourBoxTakesTheCupIntoTheSegmentWithRoom) {
  FakeBox& box = BoxInFront(3, -1);
  box.segmentColors = {5, 2};
  box.segmentRoom = {2, 2};
  GridGateEntity& gate = MakeGate(DownGate(3, {2}));
  Seconds(1);
  EXPECT_TRUE(gate.Items().empty());
  // Colour 2 belongs to segment 1, so its room drops from 2 to 1 and segment 0 keeps both places.
  EXPECT_EQ(box.segmentRoom, (std::vector<int>{2, 1}));
}

TEST_F(GridGateTest, TheQueueFreezesWithoutPlayTimeOrNormalInputAndWhileLoading) {
  struct Case {
    const char* name;
    void (*set)(testing::FakeBoard&);
  } cases[] = {
      {"time up", [](testing::FakeBoard& b) { b.playLeft = 0; }},
      {"hammer at work", [](testing::FakeBoard& b) { b.inputNormal = false; }},
      {"loading", [](testing::FakeBoard& b) { b.loading = true; }},
  };
  for (const Case& c : cases) {
    // Assigning a fresh board resets its fields but keeps its address, so the current-board
    // pointer set by the fixture still holds. It also empties the box list, which is why the box
    // is listed again each time.
    board = {};
    FakeBox& box = BoxInFront(3, 2);
    board.boxes = {&box};
    c.set(board);
    GridGateEntity& gate = MakeGate(DownGate(3, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    Vec3 last = gate.Items().back()->transform().Position();
    Seconds(1);
    EXPECT_EQ(box.filled, 0) << c.name;
    EXPECT_EQ(gate.Items().back()->transform().Position(), last) << c.name;
    board = {};
    board.boxes = {&box};
    Seconds(1);
    EXPECT_GT(box.filled, 0) << c.name << " goes on afterwards";
    gate.Dispose();
    boxes.clear();
  }
}

TEST_F(GridGateTest, ALockedGateHoldsItsArrivedCupUntilTheKeyOpensIt) {
  FakeBox& box = BoxInFront(3, 2);
  GridGateModelData record = DownGate(3, {2});
  record.isLocked = true;
  record.lockId = 1;
  GridGateEntity& gate = MakeGate(record);
  EXPECT_TRUE(gate.GateLockObject()->lockGO->ActiveSelf());
  // One second is ample for the only cup to reach the end, so from here the lock alone holds it
  // back.
  Seconds(1);
  EXPECT_EQ(box.filled, 0);
  Task<> unlock = gate.GateLockObject()->PlayUnlockAnim({});
  Finish(unlock, 60);
  // The test clears the flag itself once the animation has finished. One frame is then enough, as
  // the cup is already waiting at the end of the track.
  gate.OwnerModel().IsLocked = false;
  Frames(1);
  EXPECT_EQ(box.filled, 1);
}

TEST_F(GridGateTest, TheLastCupLeavingShowsNoColourAndRunsTheLossRulesOnce) {
  FakeBox& box = BoxInFront(3, 2);
  // An untouched box takes nothing, which gives the gate time to show the colour of its only cup
  // before losing it.
  box.touched = false;
  GridGateEntity& gate = MakeGate(DownGate(3, {2}));
  Frames(2);
  EXPECT_EQ(gate._gridGateRendererVisual->CurrentColor(), BlockItemColorVector(2));
  box.touched = true;
  Seconds(1);
  EXPECT_EQ(gate.GateId(), -1);
  EXPECT_FALSE(gate.IsQueueLoopRunning());
  EXPECT_EQ(gate._gridGateRendererVisual->CurrentColor(), GateDefaultColor);
  // The single report belongs to the queue running empty; showing the first colour added none.
  EXPECT_EQ(board.colorUpdates, 1);
}

TEST_F(GridGateTest, AFrontColourChangeIsReportedOnce) {
  FakeBox& box = BoxInFront(3, 2);
  // Room for just the 2, so the front changes to 4 and then stays there.
  box.capacity = 1;
  GridGateEntity& gate = MakeGate(DownGate(3, {2, 4, 4}));
  Seconds(1);
  EXPECT_EQ(gate.GateId(), 4);
  EXPECT_EQ(board.colorUpdates, 1);
}

TEST_F(GridGateTest, FitMasksCacheByRotationAndAreClearedWhenTheGateIsReused) {
  // This box is never put in the board's list; the gate is asked about it directly.
  FakeBox box;
  box.placeable = {{3, 1}};
  box.rotation = -90;  // looked up as 270
  GridGateEntity* gate = &MakeGate(DownGate(3, {}));
  EXPECT_TRUE(gate->CanThisBlockEverFit(box));
  // The mask for a rotation holds one bit per block shape, and -90 + 360 = 270 picks the mask.
  EXPECT_NE(gate->FitMask(270) & (1 << int(box.shape)), 0);
  int queries = box.placeQueries;
  EXPECT_TRUE(gate->CanThisBlockEverFit(box));
  EXPECT_EQ(box.placeQueries, queries) << "cached";

  box.rotation = 45;  // tested cell by cell every time, never cached
  EXPECT_TRUE(gate->CanThisBlockEverFit(box));
  EXPECT_TRUE(gate->CanThisBlockEverFit(box));
  // Two calls, one question each, about the single cell in front of the gate.
  EXPECT_EQ(box.placeQueries, queries + 2);

  // The same pooled gate on another board, where nothing fits in front of it: the old answer must not hide the
  // wrong-order loss.
  gate->Dispose();
  Frames(1);
  gate = &SetUpGate(*gate, DownGate(3, {}));
  // Set-up alone has to empty the mask, since no box has been asked about yet.
  EXPECT_EQ(gate->FitMask(270), 0);
  box.rotation = 270;
  box.placeable.clear();
  // The earlier yes left fit raised, so without this the last check could not tell an old answer
  // from a new one.
  box.fit = false;
  EXPECT_FALSE(gate->CanThisBlockEverFit(box));
  EXPECT_FALSE(box.fit);
}

TEST_F(GridGateTest, FillTheBlockTakesEveryAcceptedCupFromAnywhereInTheQueue) {
  // Stops the gate's own loop from handing cups over, so that FillTheBlock alone changes the
  // queue.
  board.inputNormal = false;
  GridGateEntity& gate = MakeGate(DownGate(3, {1, 2, 1, 2, 2}));
  FakeBox box;
  box.matched = 2;
  box.capacity = 2;
  // A shut lid keeps a box from being served by the loop, whereas FillTheBlock opens it.
  box.lidOpen = false;
  std::vector<ColorItemEntity*> taken;
  Task<> fill = gate.FillTheBlock(box, taken, {});
  Finish(fill);
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(box.lidOpen);
  std::vector<int> left;
  for (ColorItemEntity* cup : gate.Items()) left.push_back(cup->ColorId());
  // Capacity 2 is used up by the 2s at indices 1 and 3, so the 2 at index 4 stays and the rest
  // keep their order.
  EXPECT_EQ(left, (std::vector<int>{1, 1, 2}));
  // These cups have left the queue, so the test disposes them itself.
  for (ColorItemEntity* cup : taken) cup->Dispose();

  Task<> settle = gate.Rearrange(CancellationToken{});
  // The flag is already up when Rearrange returns its task, before any frame has run, and drops by
  // the time the task is done.
  EXPECT_TRUE(gate.IsSlowlyRearranging());
  Finish(settle, 30);
  EXPECT_FALSE(gate.IsSlowlyRearranging());
}

}  // namespace
}  // namespace board
