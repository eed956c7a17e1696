/*
 * Drives BoardBoosters with a small board of fakes and reads the outcome from counters on the
 * boxes, gates and cups. A hit or a booster start goes into the booster object, which asks the
 * board for its boxes and gates, fills from a gate, clears the box and reports through game
 * actions that the fixture collects. Time moves when a test calls Seconds or Frames, so checks on
 * either side of such a call separate what happens at once from what happens later. The closing
 * part runs CheckIfWin together with a real GameDirector and its shared flags.
 */
#include "flow/BoardBoosters.h"

#include <algorithm>

#include "data/local/LocalDataFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Random.h"
#include "flow/BoardClearing.h"
#include "flow/FlowFakes.h"
#include "flow/GameDirector.h"

namespace flow {
namespace {

using data::GameActionType;
using data::ResourceType;
using testing::FakeBox;

class Cup final : public BoosterCup {
 public:
  engine::Task<> CupBreak(engine::CancellationToken) override {
    broken = true;
    co_return;
  }
  void Dispose() override { disposed = true; }
  bool broken = false, disposed = false;
};

// A gate holding `cups` cups of one colour; each fill moves at most `perFill` of them.
class Gate final : public BoosterGate {
 public:
  Gate(int color, int cups, int perFill = 1) : color(color), left(cups), perFill(perFill) {}
  int CountColorOnGate(int id) const override { return id == color ? left : 0; }
  // Finishes without waiting, so a fill loop built on it can complete within one call. A pass ends
  // at the smallest of perFill, the cups left and the box's empty slots. The cast requires the box
  // to be a FakeBox.
  engine::Task<> FillTheBlock(BoosterBox& box, std::vector<BoosterCup*>& cups, engine::CancellationToken) override {
    ++fills;
    auto& target = static_cast<FakeBox&>(box);
    for (int i = 0; i < perFill && left > 0 && target.emptySlots > 0; ++i) {
      --left;
      --target.emptySlots;
      // The gate owns its cups while the caller's list gets plain pointers, so the gate has to
      // outlive the operation. Each cup has its own allocation, which keeps those pointers valid
      // when the vector grows.
      made.push_back(std::make_unique<Cup>());
      cups.push_back(made.back().get());
    }
    co_return;
  }
  void Rearrange(engine::CancellationToken) override { ++rearranged; }

  int color, left, perFill;
  int fills = 0, rearranged = 0;
  std::vector<std::unique_ptr<Cup>> made;
};

class Board final : public BoosterBoard {
 public:
  std::vector<BoosterBox*> Boxes() override { return boxes; }
  std::vector<BoosterGate*> Gates() override { return gates; }
  // Keeps the whole sequence of modes, so a test can check their order and that no other mode came
  // in between.
  void SetUpGridHandlingType(GridHandlingType type) override { modes.push_back(type); }
  void ResetSelectedBlockEntity() override {}
  engine::Random& Random() override { return random; }

  std::vector<BoosterBox*> boxes;
  std::vector<BoosterGate*> gates;
  std::vector<GridHandlingType> modes;
  engine::Random random{3};
};

class BoardBoostersTest : public data::testing::LocalDataTest {
 protected:
  BoardBoostersTest() {
    subscriptions += flow::EventDispatcher()->GameActionProceeded.Subscribe(
        [this](GameActionType action) { actions.push_back(action); });
    Local().AddResource(ResourceType::BombBooster, 3, data::ResourceEarnSourceType::Cheat, false, false);
    Local().AddResource(ResourceType::HammerBooster, 3, data::ResourceEarnSourceType::Cheat, false, false);
  }
  bool Raised(GameActionType action) const {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
  }

  Board board;
  // Takes the board at construction, so it must stay declared below it.
  BoardBoosters boosters{board};
  std::vector<GameActionType> actions;
};

TEST_F(BoardBoostersTest, AFillStopsWhenAPassAddsNoCupAndTheBoxIsStillCleared) {
  FakeBox box("box", 4);
  Gate gate(0, 2);  // two cups for a box that needs four
  board.gates = {&gate};
  engine::Task<> clear = boosters.ResolveHit(box, BoosterHit::Bomb);
  // The gate still "holds" the colour by its count until it runs dry; then no gate matches and filling ends.
  Seconds(2);
  ASSERT_TRUE(clear.IsDone());
  // The first pass leaves the gate 1 cup and the second leaves 0, which no longer counts as a
  // match. Two of the four slots are still empty when the box goes.
  EXPECT_EQ(gate.fills, 2);
  EXPECT_EQ(box.removals, 1);
  EXPECT_TRUE(std::all_of(gate.made.begin(), gate.made.end(), [](auto& cup) { return cup->broken && cup->disposed; }));
  EXPECT_EQ(gate.rearranged, 1);

  // A gate that counts the colour but gives nothing: one pass, no spin.
  FakeBox stuck("stuck", 3);
  Gate empty(0, 5, 0);
  board.gates = {&empty};
  engine::Task<std::vector<BoosterCup*>> fill = boosters.FillFromGates(stuck, BoosterHit::Hammer);
  // The gate's count stays at 5 and the box keeps its 3 empty slots, so neither can end the loop;
  // the pass that adds nothing must. No time has moved since the call.
  ASSERT_TRUE(fill.IsDone());
  EXPECT_EQ(empty.fills, 1);
  EXPECT_TRUE(fill.Result().empty());
}

TEST_F(BoardBoostersTest, AProtectedBoxLosesOneProtectionAndStays) {
  FakeBox locked("locked"), keyA("key a"), keyB("key b"), driver("driver"), otherDriver("other driver");
  keyA.key = keyB.key = true;
  otherDriver.screwdriverId = 1;
  driver.screwdriverId = 2;
  board.boxes = {&locked, &keyA, &keyB, &otherDriver, &driver};
  Gate gate(0, 5);
  board.gates = {&gate};

  // Each such assignment replaces the whole hit record, so a strike sees one protection and
  // nothing left from the strike before.
  locked.hit = {.hasHammeredOnLockedBlock = true};
  engine::Task<> first = boosters.ResolveHit(locked, BoosterHit::Hammer);
  EXPECT_TRUE(first.IsDone());
  // Either key may be the one chosen, so the test adds them up: exactly one is uncovered.
  EXPECT_EQ(int(!keyA.keyCovered) + int(!keyB.keyCovered), 1);

  locked.hit = {.hasHammeredOnScrewLockedBlock = true, .hammeredScrewLockedBlockScrewdriverId = 2};
  engine::Task<> second = boosters.ResolveHit(locked, BoosterHit::Hammer);
  // The screwdriver with id 1 stands earlier in the box list, so taking the first one found would
  // fail here; the id has to match.
  EXPECT_FALSE(driver.screwdriverCovered);
  EXPECT_TRUE(otherDriver.screwdriverCovered);

  locked.hit = {.hasHammeredOnIceBlock = true};
  engine::Task<> third = boosters.ResolveHit(locked, BoosterHit::Hammer);
  // These counters are not reset between the strikes, so the two checks cover all three of them.
  EXPECT_EQ(locked.removals, 0);
  EXPECT_EQ(gate.fills, 0);
}

TEST_F(BoardBoostersTest, TheBombNeverFallsOnALeavingOrBlockedBoxAndWithNoTargetSpendsNothing) {
  // With 0 empty slots the boxes need no cups, so a draw tests the choice of target and not the
  // filling.
  FakeBox leaving("leaving", 0), blocked("blocked", 0), free("free", 0);
  leaving.leaving = true;
  blocked.blocked = true;
  Gate gate(0, 1);
  board.gates = {&gate};
  // Repeats because the target is drawn at random: an even pick among all three boxes would hit
  // the free one six times running only once in 729.
  for (int draw = 0; draw < 6; ++draw) {
    // Restores the one valid target, so each draw faces the same three boxes.
    free.leaving = false;
    free.removals = 0;
    board.boxes = {&leaving, &blocked, &free};
    boosters.HandleOnBombBoosterStarted();
    Seconds(2);
    EXPECT_EQ(leaving.removals + blocked.removals, 0);
    EXPECT_EQ(free.removals, 1);
  }
  // Draws four to six started with a balance of 0: they still cleared the box, and the balance did
  // not go below 0.
  EXPECT_EQ(Local().GetResource(ResourceType::BombBooster), 0);  // one spent for each of the three owned

  actions.clear();
  board.modes.clear();
  int64_t before = Local().GetResource(ResourceType::BombBooster);
  board.boxes = {&leaving, &blocked};
  boosters.HandleOnBombBoosterStarted();
  EXPECT_FALSE(Raised(GameActionType::StoppedBombBooster));  // the screens see the start first
  Frames(1);
  EXPECT_TRUE(Raised(GameActionType::StoppedBombBooster));
  EXPECT_EQ(Local().GetResource(ResourceType::BombBooster), before);
  // The raised stop does not change the grid mode by itself here; Normal comes with the call to
  // HandleOnBoosterStopped below.
  EXPECT_EQ(board.modes, std::vector<GridHandlingType>{GridHandlingType::Bomb});
  boosters.HandleOnBoosterStopped();
  EXPECT_EQ(board.modes.back(), GridHandlingType::Normal);
}

TEST_F(BoardBoostersTest, TheHammerSpendsOnTheTapAndEndsWithItsStop) {
  FakeBox box("box", 1);
  Gate gate(0, 1);
  board.gates = {&gate};
  board.boxes = {&box};
  boosters.HandleOnHammerBoosterStarted();
  EXPECT_EQ(board.modes, std::vector<GridHandlingType>{GridHandlingType::Hammer});
  boosters.HammerTap(box, engine::Vec3(1, 2, 5));
  // Checked before any time passes: the tap itself takes one of the three, not the end of the
  // animation.
  EXPECT_EQ(Local().GetResource(ResourceType::HammerBooster), 2);
  EXPECT_EQ(board.modes.back(), GridHandlingType::None);
  Seconds(2);
  EXPECT_EQ(box.removals, 1);
  EXPECT_TRUE(Raised(GameActionType::OnBlockHammered));
  EXPECT_TRUE(Raised(GameActionType::StoppedHammerBooster));
  boosters.HammerTap(box, engine::Vec3(0));  // gone: no second removal, nothing spent
  EXPECT_EQ(Local().GetResource(ResourceType::HammerBooster), 2);
}

TEST_F(BoardBoostersTest, ATornDownLevelEndsTheOperationWithoutItsStop) {
  engine::CancellationSource level;
  boosters.SetFlowToken(level.Token());
  FakeBox box("box", 1);
  Gate gate(0, 1);
  board.gates = {&gate};
  board.boxes = {&box};
  // The same level token goes to the boosters and to the spawned task, so one Cancel reaches both.
  engine::Spawn(boosters.RunOperationOnRocketedBlockEntityAsync(box, engine::Vec3(0)), level.Token());
  Frames(10);
  level.Cancel();
  Seconds(2);
  EXPECT_FALSE(Raised(GameActionType::StoppedBombBooster));
  // Ten frames must be enough for the gate to make its cup, as front() needs one to exist. The cup
  // stays undisposed because the cancel came before that step.
  EXPECT_FALSE(gate.made.front()->disposed);
}

// The watchdog against the director's real end handling.
class WinWatchdogTest : public data::testing::LocalDataTest {
 protected:
  WinWatchdogTest() {
    director = &engine::GameObject::Create("GameDirector").Add<GameDirector>();
    engine::Task<> init = director->InitializeAsync();
    GameDirector::Flags().IsGameplayStarted = true;
  }
  GameDirector* director = nullptr;
};

TEST_F(WinWatchdogTest, AnEmptyBoardIsWonAfterTenSecondsAndAfterARevivedTimeOut) {
  int clearable = 0;
  engine::CancellationSource level;
  engine::Spawn(CheckIfWin([&] { return clearable; }, level.Token()), level.Token());
  Seconds(9.9f);
  EXPECT_FALSE(GameDirector::Flags().IsGameEnded);
  Seconds(0.2f);
  EXPECT_TRUE(GameDirector::Flags().IsGameWin);

  // Time ran out while a booster cleared the last box; a paid revive must still win the empty board.
  GameDirector::Flags() = {};
  // The flags are shared state and the line above put them back to their defaults, so gameplay has
  // to be marked as started again, as the fixture did.
  GameDirector::Flags().IsGameplayStarted = true;
  clearable = 1;
  engine::CancellationSource next;
  engine::Spawn(CheckIfWin([&] { return clearable; }, next.Token()), next.Token());
  // Gets past the ten-second wait with one box left, so the watchdog is already running its later
  // checks when the loss arrives.
  Seconds(10.5f);
  flow::EventDispatcher()->LevelEnded.Raise(data::LevelEndType::FailedOutOfTime);
  clearable = 0;
  Seconds(3);
  EXPECT_FALSE(GameDirector::Flags().IsGameWin);  // the loss stands until the revive
  flow::EventDispatcher()->GameActionProceeded.Raise(GameActionType::ReviveLevel);
  // The next check has to come within 1.1 seconds of the revive, without a new ten-second wait.
  Seconds(1.1f);
  EXPECT_TRUE(GameDirector::Flags().IsGameEnded);
  EXPECT_TRUE(GameDirector::Flags().IsGameWin);
}

}  // namespace
}  // namespace flow
