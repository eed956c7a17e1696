/*
 * Builds small boards through the real board generation and checks how the entities manager counts
 * boxes and gates by colour, and how it turns those counts into a win, a particular loss or no end
 * at all. Tests build a record, adjust it where needed, then report removals straight to the
 * manager and read the level ends collected in `ends`. A win waits for the normal input mode, so
 * tests run frames before looking for it, while a loss is read directly after the removal that
 * causes it. Where one test builds several boards, it tears the level down and runs a frame in
 * between.
 */
#include "flow/EntitiesManager.h"

#include "board/grid/BoardFixture.h"
#include "content/board/BoxTemplates.h"
#include "engine/async/Scheduler.h"

namespace board::testing {
namespace {

// One-cell boxes in a row on a 6 x 1 board (8 x 3 with its frame) and one-cup gates below them, left to right;
// the board's own generation makes them.
class EntitiesManagerTest : public BoardTest {
 protected:
  struct Gate {
    int color;
    // Stands for two things at once: the gate has the open-close mechanic and it starts shut. A
    // gate left at false has no such mechanic.
    bool closed = false;
  };
  // The frame takes the outer ring, so the playable cells are x 1 to 6 at y 1, and row 0 below
  // them holds the gates. Box i and gate i share column i + 1, which leaves room for at most six
  // of either: index 6 would land on the frame at x 7.
  static constexpr int Width = 8, Height = 3;
  // Returns the record without building it, so a test can change elements, lids, positions or
  // blockades before it hands the record to Build.
  static GridModelData Record(const std::vector<int>& boxColors, const std::vector<Gate>& gates) {
    GridModelData record;
    record.width = Width;
    record.height = Height;
    for (size_t i = 0; i < boxColors.size(); ++i)
      record.blocksModelData.push_back(Box(data::BlockType::One, Cell({int(i) + 1, 1}, Width, Height), boxColors[i]));
    for (size_t i = 0; i < gates.size(); ++i) {
      GridGateModelData g;
      g.matchedGateIds = {gates[i].color};
      g.position = Cell({int(i) + 1, 0}, Width, Height);
      g.locationOrientationType = data::GridGateLocationOrientationType::Down;
      g.hasOpenCloseMechanic = gates[i].closed;
      g.isClosedAtFirst = gates[i].closed;
      record.gridGatesModelData.push_back(g);
    }
    return record;
  }
  GridEntity* Board(const std::vector<int>& boxColors, const std::vector<Gate>& gates) {
    return Build(Record(boxColors, gates));
  }
  // Relies on FillBlock bringing the box nearer to full each time, as the loop has no other exit.
  static void Fill(BlockEntity& box) {
    while (!box.IsFull()) box.FillBlock();
  }
  // Also answers false for a box that is drawn by something other than a BoxLook, or by nothing.
  static bool IsWarned(BlockEntity& box) {
    auto* look = dynamic_cast<content::BoxLook*>(box.VisualRender());
    return look && look->IsWarned();
  }
};

TEST_F(EntitiesManagerTest, ClearingTheLastBoxThatNeedsClearingWinsOnceTheInputIsNormal) {
  GridModelData record = Record({1, 2, 3}, {{1}, {2}});
  // The third box cannot be moved, so it is not waited for: removing the other two is enough to
  // win.
  record.blocksModelData[2].elementData.blockElementType = data::BlockElementType::MovementBlocked;
  Build(record);
  std::vector<BlockEntity*> boxes = Boxes();
  // Any mode but Normal would do for a booster in use; the win must be held until the mode goes
  // back.
  gridManager->SetUpGridHandlingType(flow::GridHandlingType::Bomb);
  entities->HandleOnBlockRemoved(*boxes[0]);
  EXPECT_TRUE(ends.empty());
  entities->HandleOnBlockRemoved(*boxes[1]);
  Frames(5);
  EXPECT_TRUE(ends.empty()) << "the win waits while a booster is in use";
  gridManager->SetUpGridHandlingType(flow::GridHandlingType::Normal);
  Frames(2);
  EXPECT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::Won}));
  EXPECT_EQ(entities->ClearedBlocksCount(), 2);
  // Two of three boxes are cleared, and 200 / 3 is cut down to 66. The immovable box still counts
  // among the started ones, otherwise this would be 100.
  EXPECT_EQ(entities->LevelBlocksClearedProgress(), 66);
}

// The map-complete wait belongs to its level: leaving for the menu or loading the next level ends it.
TEST_F(EntitiesManagerTest, TheMapCompleteWaitEndsWithItsLevel) {
  // The first pass leaves for the menu, the second loads the next level; both must end the same
  // wait.
  for (int leave = 0; leave < 2; ++leave) {
    ends.clear();
    Board({1}, {{1}});
    // The booster mode keeps the win pending after the only box has gone, which gives each way of
    // leaving something to cancel.
    gridManager->SetUpGridHandlingType(flow::GridHandlingType::Hammer);
    entities->HandleOnBlockRemoved(*Boxes()[0]);
    EXPECT_TRUE(entities->IsMapCompletePending());
    if (leave == 0)
      entities->HandleOnLevelDestroyed();
    else
      entities->ReinitializeByLevelLoad(flow.Token());
    // Going back to Normal is what would let a surviving wait raise its win, so the check for no
    // end means something only after this.
    gridManager->SetUpGridHandlingType(flow::GridHandlingType::Normal);
    Frames(3);
    EXPECT_TRUE(ends.empty()) << (leave == 0 ? "menu" : "next level");
    EXPECT_FALSE(entities->IsMapCompletePending());
    // The pass that loads the next level has not torn down its board yet; this does so before the
    // loop builds again.
    entities->HandleOnLevelDestroyed();
    Frames(1);
  }
}

// Progress is a share of the started boxes, and here that number is zero, so the empty board needs
// an answer of its own.
TEST_F(EntitiesManagerTest, ProgressOfABoardWithoutBoxesIsZero) {
  Board({}, {});
  EXPECT_EQ(entities->StartedBlocksCount(), 0);
  EXPECT_EQ(entities->LevelBlocksClearedProgress(), 0);
}

TEST_F(EntitiesManagerTest, ABoxStillFullOrLeavingHoldsBackWinAndLoss) {
  Board({1, 2}, {{1}});
  std::vector<BlockEntity*> boxes = Boxes();
  // The second box is full but has not been reported as removed. Until it is, the first removal
  // must neither win nor lose, nor even start the map-complete wait.
  Fill(*boxes[1]);
  entities->HandleOnBlockRemoved(*boxes[0]);
  Frames(2);
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(entities->IsMapCompletePending());
  entities->HandleOnBlockRemoved(*boxes[1]);
  Frames(2);
  EXPECT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::Won}));
}

TEST_F(EntitiesManagerTest, TheOpenCloseRuleNamesTheFirstDeadColour) {
  struct Case {
    const char* name;
    std::vector<int> boxes;
    // One entry for each box, true for an open lid. It is used as an index into the record's
    // boxes, so it must not be longer than `boxes`.
    std::vector<bool> lids;
    std::vector<Gate> gates;
    std::vector<data::LevelEndType> expected;
  };
  using E = data::LevelEndType;
  // In the first case the open box of colour 3 has the open gate 3, so the closed box of colour 5
  // does no harm. In the second, gate 5 is open but its only box is shut, which blames the box; in
  // the third, box 2 is open but its gate is shut, which blames the gate.
  const Case cases[] = {
      {"an open box meets an open gate", {3, 5, 9}, {true, false, true}, {{3}, {5}}, {}},
      {"only a closed box meets an open gate", {5, 9}, {false, true}, {{5}}, {E::FailedBlockClose}},
      {"only an open box meets a closed gate", {2, 9}, {true, true}, {{2, true}}, {E::FailedGate}},
      {"no gate shows the boxes' colours", {4, 9}, {true, true}, {{6}}, {}},
  };
  for (const Case& c : cases) {
    ends.clear();
    GridModelData record = Record(c.boxes, c.gates);
    // A limited block starts with its lid shut, hence the negation; the assertion after the build
    // confirms it.
    for (size_t i = 0; i < c.lids.size(); ++i) record.blocksModelData[i].isLimitedBlock = !c.lids[i];
    Build(record);
    std::vector<BlockEntity*> boxes = Boxes();
    for (size_t i = 0; i < c.lids.size(); ++i) ASSERT_EQ(boxes[i]->IsLidOpened(), c.lids[i]) << c.name;
    entities->HandleOnBlockRemoved(*boxes.back());  // the colour-9 box leaves; the rest decide
    // Read without running a frame: the loss is raised inside the removal call.
    EXPECT_EQ(ends, c.expected) << c.name;
    entities->HandleOnLevelDestroyed();
    Frames(1);
  }
}

TEST_F(EntitiesManagerTest, AMultiColourBoxCountsByItsLayerThenBySegments) {
  // A two-cell box with segments of colours 2 and 4 under an outer layer of colour 7.
  GridModelData record = Record({9}, {{2}});
  BlockModelData layered = Box(data::BlockType::Two, Cell({3, 1}, Width, Height) + engine::Vec3{1, 0, 0}, 7);
  // While the layer is on, the box counts under 7, the colour given to Box, and not under the
  // layer's id 2. That is why colour 2 is expected at 0 first and at 1 once the layer has gone.
  layered.layerData = {.hasLayer = true, .layerMatchedGateId = 2};
  layered.segmentsColor = {2, 4};
  // Put in front so that it is created first and Boxes()[0] finds it.
  record.blocksModelData.insert(record.blocksModelData.begin(), layered);
  Build(record);
  BlockEntity& box = *Boxes()[0];
  ASSERT_TRUE(box.IsModdedBox());
  ASSERT_TRUE(box.StillHasLayerCovered());
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_EQ(entities->ColorsOpenBox()[7], 1);
  EXPECT_EQ(entities->ColorsOpenBox()[2], 0);
  // The layer leaves over several frames, so the task is spawned on the flow's token and given
  // time before the counts are read again.
  engine::Spawn(box.ClearCoveredLayer(), flow.Token());
  Seconds(3);  // the layer's fly-out
  ASSERT_FALSE(box.StillHasLayerCovered());
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_EQ(entities->ColorsOpenBox()[7], 0);
  EXPECT_EQ(entities->ColorsOpenBox()[2], 1);
  EXPECT_EQ(entities->ColorsOpenBox()[4], 1);
  EXPECT_EQ(entities->ColorsOpenGate()[2], 1);
}

TEST_F(EntitiesManagerTest, WrongOrderNamesTheFirstBoxThatCanNeverFit) {
  // The gate faces a blocked cell: no box can ever stand in front of it.
  GridModelData record = Record({2, 2, 9}, {{2}});
  // Blockade coordinates leave the frame out: {0, 0} is cell (1, 1), the one straight above the
  // gate at (1, 0).
  record.gridBlockadeCoordinates = {{0, 0}};
  // Box 0 would otherwise stand on the blocked cell. It moves to column 2, where box 1 was, so box
  // 1 moves on to column 4; the colour-9 box stays in column 3.
  record.blocksModelData[0].position = Cell({2, 1}, Width, Height);
  record.blocksModelData[1].position = Cell({4, 1}, Width, Height);
  Build(record);
  std::vector<BlockEntity*> boxes = Boxes();
  entities->HandleOnBlockRemoved(*boxes[2]);
  ASSERT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::WrongBlockOrder}));
  // Both boxes of colour 2 are stuck, but the first in creation order is named and it alone
  // carries the warning, until the revive takes it off.
  EXPECT_EQ(entities->WrongOrderBlock(), boxes[0]);
  EXPECT_TRUE(IsWarned(*boxes[0]));
  EXPECT_FALSE(IsWarned(*boxes[1]));
  entities->HandleOnLevelRevivedFailedWrongBoxOrder();
  EXPECT_FALSE(IsWarned(*boxes[0]));
  entities->HandleOnLevelDestroyed();
  Frames(1);

  // With the cell free both boxes fit, and nothing is lost.
  ends.clear();
  // The rest of the record is unchanged, so the blockade alone makes the difference between the
  // loss and the fit.
  record.gridBlockadeCoordinates.clear();
  Build(record);
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(Boxes()[0]->WrongBlockOrderState(), BlockWrongOrderState::Fit);
}

// A screwdriver of the live board flies to the first unscrewed set of its id on the first screw-locked box.
TEST_F(EntitiesManagerTest, TheLiveBoardAimsAScrewdriverAtAScrewSetOfItsId) {
  GridModelData record = Record({1, 2}, {});
  record.blocksModelData[1].elementData.blockElementType = data::BlockElementType::Ropes;
  // The second number of each pair is the screwdriver id the set answers to: 4 and 6 here, so the
  // search for 5 finds nothing.
  record.blocksModelData[1].elementData.screwsMatchedData = {{0, 4}, {1, 6}};
  Build(record);
  BlockEntity& screwed = *Boxes()[1];
  // The first box has no screws and has to be passed over. The board must give the same set and
  // the same point as the screwed box itself.
  auto [set, position] = gridManager->ScrewSetVisualPosition(4);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set, screwed.GetBlockScrewSetVisualPosition(4).first);
  EXPECT_EQ(position, screwed.GetBlockScrewSetVisualPosition(4).second);
  EXPECT_EQ(gridManager->ScrewSetVisualPosition(5).first, nullptr);
}

TEST_F(EntitiesManagerTest, UidsRestartAtEveryLoadAndFollowCreationOrder) {
  GridEntity* grid = Board({1, 2}, {{1}});
  // The grid is the first entity created in a load, so it takes uid 0, and takes it again after
  // the reload.
  EXPECT_EQ(grid->OwnerModel().EntityUId(), 0u);
  EXPECT_EQ(grid->OwnerModel().EntityId(), -1);
  entities->HandleOnLevelDestroyed();
  Frames(1);
  grid = Board({1}, {});
  EXPECT_EQ(grid->OwnerModel().EntityUId(), 0u);
  // Counts the new board's single box, not the three made over both loads.
  EXPECT_EQ(entities->StartedBlocksCount(), 1);
  EXPECT_EQ(entities->GetGridGateAddressableEntityKey(1), "GridGate1");
  EXPECT_EQ(entities->GetGridGateAddressableEntityKey(4), std::nullopt);
}

TEST_F(EntitiesManagerTest, ARemovalAfterTheTeardownOnlyCounts) {
  Board({1, 2}, {{1}});
  BlockEntity* box = Boxes()[0];
  entities->HandleOnLevelDestroyed();
  // One box of colour 2 is still uncleared and the level is gone, so the count goes up to 1 but
  // neither a win nor a loss may follow.
  entities->HandleOnBlockRemoved(*box);
  Frames(2);
  EXPECT_EQ(entities->ClearedBlocksCount(), 1);
  EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace board::testing
