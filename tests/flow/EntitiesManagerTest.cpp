#include "flow/EntitiesManager.h"

#include "board/grid/BoardFixture.h"

namespace board::testing {
namespace {

// One-cell boxes in a row on a 6 x 1 board, and gates by colour; the board's own generation makes them.
class EntitiesManagerTest : public BoardTest {
 protected:
  struct Gate {
    int color;
    bool closed = false;
  };
  GridEntity* Board(std::vector<int> boxColors, std::vector<Gate> gates) {
    GridModelData record;
    record.width = 8;
    record.height = 3;
    for (size_t i = 0; i < boxColors.size(); ++i)
      record.blocksModelData.push_back(Box(data::BlockType::One, Cell({int(i) + 1, 1}, 8, 3), boxColors[i]));
    for (const Gate& gate : gates) {
      GridGateModelData g;
      g.matchedGateIds = {gate.color};
      g.isClosedAtFirst = gate.closed;
      record.gridGatesModelData.push_back(g);
    }
    return Build(record);
  }
  StandInGate& GateAt(size_t i) {
    return *static_cast<StandInGate*>(entities->GridEntity()->GridGateEntities()[i].gate);
  }
};

TEST_F(EntitiesManagerTest, ClearingTheLastBoxThatNeedsClearingWinsOnceTheInputIsNormal) {
  Board({1, 2, 3}, {{1}, {2}});
  std::vector<StandInBox*> boxes = Boxes();
  boxes[2]->movementBlocked = true;
  gridManager->SetUpGridHandlingType(flow::GridHandlingType::Bomb);
  entities->HandleOnBoxRemoved(*boxes[0]);
  EXPECT_TRUE(ends.empty());
  entities->HandleOnBoxRemoved(*boxes[1]);
  Frames(5);
  EXPECT_TRUE(ends.empty()) << "the win waits while a booster is in use";
  gridManager->SetUpGridHandlingType(flow::GridHandlingType::Normal);
  Frames(2);
  EXPECT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::Won}));
  EXPECT_EQ(entities->ClearedBlocksCount(), 2);
  EXPECT_EQ(entities->LevelBlocksClearedProgress(), 66);
}

// The map-complete wait belongs to its level: leaving for the menu or loading the next level ends it.
TEST_F(EntitiesManagerTest, TheMapCompleteWaitEndsWithItsLevel) {
  for (int leave = 0; leave < 2; ++leave) {
    ends.clear();
    Board({1}, {{1}});
    gridManager->SetUpGridHandlingType(flow::GridHandlingType::Hammer);
    entities->HandleOnBoxRemoved(*Boxes()[0]);
    EXPECT_TRUE(entities->IsMapCompletePending());
    if (leave == 0)
      entities->HandleOnLevelDestroyed();
    else
      entities->ReinitializeByLevelLoad(flow.Token());
    gridManager->SetUpGridHandlingType(flow::GridHandlingType::Normal);
    Frames(3);
    EXPECT_TRUE(ends.empty()) << (leave == 0 ? "menu" : "next level");
    EXPECT_FALSE(entities->IsMapCompletePending());
    entities->HandleOnLevelDestroyed();
    Frames(1);
  }
}

TEST_F(EntitiesManagerTest, ProgressOfABoardWithoutBoxesIsZero) {
  Board({}, {});
  EXPECT_EQ(entities->StartedBlocksCount(), 0);
  EXPECT_EQ(entities->LevelBlocksClearedProgress(), 0);
}

TEST_F(EntitiesManagerTest, ABoxStillFullOrLeavingHoldsBackWinAndLoss) {
  Board({1, 2}, {{1}});
  std::vector<StandInBox*> boxes = Boxes();
  boxes[1]->full = true;
  entities->HandleOnBoxRemoved(*boxes[0]);
  Frames(2);
  EXPECT_TRUE(ends.empty());
  EXPECT_FALSE(entities->IsMapCompletePending());
  entities->HandleOnBoxRemoved(*boxes[1]);
  Frames(2);
  EXPECT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::Won}));
}

TEST_F(EntitiesManagerTest, TheOpenCloseRuleNamesTheFirstDeadColour) {
  struct Case {
    const char* name;
    std::vector<int> boxes;
    std::vector<bool> lids;
    std::vector<Gate> gates;
    std::vector<data::LevelEndType> expected;
  };
  using E = data::LevelEndType;
  const Case cases[] = {
      {"an open box meets an open gate", {3, 5, 9}, {true, false, true}, {{3}, {5}}, {}},
      {"only a closed box meets an open gate", {5, 9}, {false, true}, {{5}}, {E::FailedBlockClose}},
      {"only an open box meets a closed gate", {2, 9}, {true, true}, {{2, true}}, {E::FailedGate}},
      {"no gate shows the boxes' colours", {4, 9}, {true, true}, {{6}}, {}},
  };
  for (const Case& c : cases) {
    ends.clear();
    Board(c.boxes, c.gates);
    std::vector<StandInBox*> boxes = Boxes();
    for (size_t i = 0; i < c.lids.size(); ++i) boxes[i]->lidOpen = c.lids[i];
    entities->HandleOnBoxRemoved(*boxes.back());  // the colour-9 box leaves; the rest decide
    EXPECT_EQ(ends, c.expected) << c.name;
    entities->HandleOnLevelDestroyed();
    Frames(1);
  }
}

TEST_F(EntitiesManagerTest, AMultiColourBoxCountsByItsLayerThenBySegments) {
  Board({7, 9}, {{2}});
  std::vector<StandInBox*> boxes = Boxes();
  boxes[0]->modded = true;
  boxes[0]->layer = true;
  boxes[0]->segments[0] = 2;
  boxes[0]->segments[1] = 4;
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_EQ(entities->ColorsOpenBox()[7], 1);
  EXPECT_EQ(entities->ColorsOpenBox()[2], 0);
  boxes[0]->layer = false;
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_EQ(entities->ColorsOpenBox()[7], 0);
  EXPECT_EQ(entities->ColorsOpenBox()[2], 1);
  EXPECT_EQ(entities->ColorsOpenBox()[4], 1);
  EXPECT_EQ(entities->ColorsOpenGate()[2], 1);
}

TEST_F(EntitiesManagerTest, WrongOrderNamesTheFirstBoxThatCanNeverFit) {
  Board({2, 2, 9}, {{2}});
  GateAt(0).canFit = false;
  entities->HandleOnBoxRemoved(*Boxes()[2]);
  ASSERT_EQ(ends, (std::vector<data::LevelEndType>{data::LevelEndType::WrongBlockOrder}));
  std::vector<StandInBox*> boxes = Boxes();
  EXPECT_EQ(entities->WrongOrderBlock(), boxes[0]);
  EXPECT_TRUE(boxes[0]->warned);
  EXPECT_FALSE(boxes[1]->warned);
  entities->HandleOnLevelRevivedFailedWrongBoxOrder();
  EXPECT_FALSE(boxes[0]->warned);

  ends.clear();
  GateAt(0).canFit = true;
  entities->CheckIfAnyGridGateColorUpdate();
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(boxes[0]->fitGate, entities->GridEntity()->GridGateEntities()[0].object.Get());
}

TEST_F(EntitiesManagerTest, UidsRestartAtEveryLoadAndFollowCreationOrder) {
  GridEntity* grid = Board({1, 2}, {{1}});
  EXPECT_EQ(grid->OwnerModel().EntityUId(), 0u);
  EXPECT_EQ(grid->OwnerModel().EntityId(), -1);
  entities->HandleOnLevelDestroyed();
  Frames(1);
  grid = Board({1}, {});
  EXPECT_EQ(grid->OwnerModel().EntityUId(), 0u);
  EXPECT_EQ(entities->StartedBlocksCount(), 1);
  EXPECT_EQ(entities->GetGridGateAddressableEntityKey(1), "GridGate1");
  EXPECT_EQ(entities->GetGridGateAddressableEntityKey(4), std::nullopt);
}

TEST_F(EntitiesManagerTest, ARemovalAfterTheTeardownOnlyCounts) {
  Board({1, 2}, {{1}});
  StandInBox* box = Boxes()[0];
  entities->HandleOnLevelDestroyed();
  entities->HandleOnBoxRemoved(*box);
  Frames(2);
  EXPECT_EQ(entities->ClearedBlocksCount(), 1);
  EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace board::testing
