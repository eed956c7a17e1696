/*
 * Builds gates from records, drives their door and ice mechanics, and checks state, visuals and
 * sounds together. One cleared-block call advances whichever mechanic the gate has, while some
 * tests deduct ice directly. Flags and counts are checked straight after the call, but cup
 * hand-over and door animation need simulated frames first.
 */
#include "GateFixture.h"
#include "board/render/ColorLookup.h"

namespace board {
namespace {

using namespace engine;
using testing::FakeBox;

class GridGateMechanicsTest : public testing::GateTest {};

TEST_F(GridGateMechanicsTest, ClearsFlipOpenCloseGatesAndCountIceDown) {
  GridGateModelData flipping = DownGate(2, {});
  flipping.hasOpenCloseMechanic = true;
  flipping.isClosedAtFirst = true;
  GridGateEntity& doors = MakeGate(flipping);
  GridGateModelData iced = DownGate(4, {});
  iced.hasIce = true;
  iced.iceCount = 5;
  GridGateEntity& ice = MakeGate(iced);
  EXPECT_TRUE(doors._openCloseMechanicVisualObject->ActiveSelf());
  EXPECT_TRUE(doors.IsGateCurrentlyClosed());
  std::vector<bool> closed;
  // Each clear flips the doors and takes one layer of ice. Starting closed, the doors go open,
  // closed, open, and the count goes 5, 4, 3, 2, so the ice still covers its gate at the end.
  for (int i = 0; i < 3; ++i) {
    doors.UpdateStatusOnBlockCleared();
    ice.UpdateStatusOnBlockCleared();
    closed.push_back(doors.IsGateCurrentlyClosed());
  }
  EXPECT_EQ(closed, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(std::count(board.sounds.begin(), board.sounds.end(), "sfx_grid_gate_open_close"), 3);
  EXPECT_EQ(ice.CurrentIceCount, 2);
  EXPECT_TRUE(ice.StillHasIceCovered);
  // The doors squeeze open.
  Seconds(0.5f);
  EXPECT_NEAR(doors._openCloseMechanicLeftGateTransform->transform().LocalScale().x, 0.25f, 1e-4f);
}

TEST_F(GridGateMechanicsTest, AClosedOrIcedGateHoldsItsCupUntilItOpensOrMelts) {
  struct Case {
    const char* name;
    void (*set)(GridGateModelData&);
  } cases[] = {
      {"closed", [](GridGateModelData& r) { r.hasOpenCloseMechanic = true, r.isClosedAtFirst = true; }},
      {"iced", [](GridGateModelData& r) { r.hasIce = true, r.iceCount = 1; }},
  };
  for (const Case& c : cases) {
    FakeBox& box = BoxInFront(3, 2);
    GridGateModelData record = DownGate(3, {2});
    c.set(record);
    GridGateEntity& gate = MakeGate(record);
    // A full second with no cup delivered shows that the gate is holding it, not merely slow;
    // after the clear, one frame is enough.
    Seconds(1);
    EXPECT_EQ(box.filled, 0) << c.name;
    gate.UpdateStatusOnBlockCleared();
    Frames(1);
    EXPECT_EQ(box.filled, 1) << c.name;
    // Both cases use the same gate and box arguments, so the first pair is removed before the next
    // is made.
    gate.Dispose();
    board.boxes.clear();
  }
}

TEST_F(GridGateMechanicsTest, IceShowsItsCountAndMeltsWithTheLookRefreshed) {
  // With the cup still on the gate, the colour checked after the melt must be that of 2.
  BoxInFront(3, 2).capacity = 0;  // never takes a cup
  GridGateModelData record = DownGate(3, {2});
  record.hasIce = true;
  record.iceCount = 2;
  GridGateEntity& gate = MakeGate(record);
  Frames(2);
  ASSERT_NE(gate.IceCounterText(), nullptr);
  EXPECT_EQ(gate.IceCounterText()->GetText(), "2");
  EXPECT_TRUE(gate._iceGO->ActiveSelf());
  EXPECT_FALSE(gate._arrowDirectionObject->ActiveSelf());
  gate.CheckDeductCoveredIce();
  EXPECT_EQ(gate.IceCounterText()->GetText(), "1");
  gate.CheckDeductCoveredIce();
  EXPECT_FALSE(gate.StillHasIceCovered);
  // The counter text is null once the ice is gone, so it is fetched anew for each check.
  EXPECT_EQ(gate.IceCounterText(), nullptr);
  EXPECT_FALSE(gate._iceGO->ActiveSelf());
  EXPECT_TRUE(gate._arrowDirectionObject->ActiveSelf());
  EXPECT_EQ(gate._gridGateRendererVisual->CurrentColor(), BlockItemColorVector(2));
  // Both deductions sound, including the first, which leaves ice behind.
  EXPECT_EQ(std::count(board.sounds.begin(), board.sounds.end(), "sfx_block_ice_break"), 2);
}

TEST_F(GridGateMechanicsTest, IceThatMeltsOnAnEmptyGateStopsBeingDrawn) {
  // With no cups queued, the melted gate falls back to the default colour.
  GridGateModelData record = DownGate(3, {});
  record.hasIce = true;
  record.iceCount = 1;
  GridGateEntity& gate = MakeGate(record);
  Frames(3);
  EXPECT_TRUE(gate._iceGO->ActiveSelf());
  gate.CheckDeductCoveredIce();
  EXPECT_FALSE(gate._iceGO->ActiveSelf());
  EXPECT_TRUE(gate._arrowDirectionObject->ActiveSelf());
  EXPECT_FALSE(gate._gridGateRendererVisual->HasIceMaterial());
  EXPECT_EQ(gate._gridGateRendererVisual->CurrentColor(), GateDefaultColor);
}

TEST_F(GridGateMechanicsTest, AReusedGateStartsFromItsNewRecord) {
  // Ice, lock and doors are all switched on, so state left over from any of them would show after
  // reuse.
  GridGateModelData record = DownGate(3, {1, 1});
  record.hasIce = true;
  record.iceCount = 1;
  record.isLocked = true;
  record.hasOpenCloseMechanic = true;
  record.isClosedAtFirst = true;
  GridGateEntity* gate = &MakeGate(record);
  gate->UpdateStatusOnBlockCleared();
  gate->Dispose();
  Frames(1);
  gate = &SetUpGate(*gate, DownGate(3, {4}));
  EXPECT_FALSE(gate->StillHasIceCovered);
  EXPECT_FALSE(gate->IsGateCurrentlyClosed());
  EXPECT_FALSE(gate->_openCloseMechanicVisualObject->ActiveSelf());
  EXPECT_FALSE(gate->GateLockObject()->lockGO->ActiveSelf());
  EXPECT_FALSE(gate->_iceGO->ActiveSelf());
  ASSERT_EQ(gate->Items().size(), 1u);
  EXPECT_EQ(gate->GateId(), 4);
}

}  // namespace
}  // namespace board
