/*
 * Checks what a cleared box sets off on the rest of the board, how its visual flies away, and that
 * cancelling the level stops both the flight and the win check. The fake gate and box count the
 * calls they receive. A key or screwdriver flight is held back as a stored callback, so a test can
 * change the boxes or cancel the level before letting it land.
 */
#include "flow/BoardClearing.h"

#include <cmath>

#include "engine/EngineFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace flow {
namespace {

using engine::Vec3;

class Gate final : public ClearedGate {
 public:
  void UpdateStatusOnBlockCleared() override { ++updates; }
  int updates = 0;
};

class Box final : public ClearedBox {
 public:
  void CheckDeductCoveredIce() override { ++iceChecks; }
  void ToggleGate(engine::CancellationToken) override { ++lidToggles; }
  bool IsKey() const override { return key; }
  // An id of 0 or more marks a screwdriver; the default of -1 means the box is none.
  bool IsScrewdriver() const override { return screwdriverId >= 0; }
  int ScrewdriverId() const override { return screwdriverId; }
  // Keeps the callback instead of running it; the screwdriver flight below uses the same slot.
  void ClearCoveredKeyWithUnlockAnimation(std::function<void()> arrived) override { flight = std::move(arrived); }
  void ClearCoveredScrewdriverWithRemoveScrewAnimation(std::function<void()> done) override {
    flight = std::move(done);
  }
  void CheckDeductCoveredLocked() override { ++lockChecks; }
  void CheckDeductCoveredScrewLocked(int id) override { screwChecks.push_back(id); }

  bool key = false;
  int screwdriverId = -1;
  int iceChecks = 0, lidToggles = 0, lockChecks = 0;
  std::vector<int> screwChecks;
  std::function<void()> flight;
};

class BoardClearingTest : public engine::testing::EngineTest {
 protected:
  BoardClearingTest() { runtime.AddSystem<engine::TweenSystem>(); }
};

TEST_F(BoardClearingTest, IceAndLidsReactAtOnceAndLocksWhenTheKeyArrivesOnTheBoxesOfThatMoment) {
  Gate gate;
  Box key, early, late;
  key.key = true;
  std::vector<ClearedBox*> boxes{&key, &early};
  engine::CancellationSource level;
  // The boxes are passed as a function, so the landing can read them anew. The lambda refers to
  // the local vector, which must outlive the flight.
  TriggerCheckBlockEntitiesAfterClearingBlock(key, {&gate}, [&] { return boxes; }, level.Token());
  EXPECT_EQ(gate.updates, 1);
  EXPECT_EQ(early.iceChecks, 1);
  EXPECT_EQ(early.lidToggles, 1);
  EXPECT_EQ(early.lockChecks, 0);
  boxes = {&early, &late};  // the key box has gone, another came
  // Calling an empty std::function would throw, so the test stops here if no flight was started.
  ASSERT_TRUE(key.flight);
  key.flight();
  EXPECT_EQ(early.lockChecks, 1);
  EXPECT_EQ(late.lockChecks, 1);
  EXPECT_EQ(late.iceChecks, 0);

  // A screwdriver counts down only its own id; a flight that lands after its level ended does nothing.
  Box driver;
  driver.screwdriverId = 4;
  TriggerCheckBlockEntitiesAfterClearingBlock(driver, {}, [&] { return boxes; }, level.Token());
  level.Cancel();
  driver.flight();
  EXPECT_TRUE(early.screwChecks.empty());
}

TEST_F(BoardClearingTest, TheFlyOutSwingsTwentyUnitsToASideAndFallsThirteenDeep) {
  // The side may differ between runs, so the flight is repeated and its end is compared without
  // the sign.
  for (int run = 0; run < 4; ++run) {
    engine::GameObject& visual = engine::GameObject::Create("visual");
    visual.transform().SetPosition(Vec3(1, 2, 3));
    Vec3 signs(1, 1, 1);
    engine::CancellationSource level;
    engine::Task<> flyOut = MoveBlockOutOfTheWay(visual, signs, level.Token());
    Seconds(0.9f);
    // The caller's vector is changed during the flight: x is -1 at 0.9 seconds and back at 1 by
    // the end, while y and z drop to 0.
    EXPECT_EQ(signs, Vec3(-1, 0, 0));
    Seconds(1.2f);
    EXPECT_TRUE(flyOut.IsDone());
    Vec3 end = visual.transform().Position();
    // From x = 1 the visual ends at 21 or -19, and from z = 3 it ends at -10.
    EXPECT_NEAR(std::fabs(end.x - 1), 20, 1e-3f);
    EXPECT_NEAR(end.z, 3 - 13, 1e-3f);
    EXPECT_EQ(signs, Vec3(1, 0, 0));
  }
}

TEST_F(BoardClearingTest, ALevelLoadedDuringTheFlyOutOrTheWatchdogStopsThemWithoutAWin) {
  engine::GameObject& visual = engine::GameObject::Create("visual");
  Vec3 signs(1);
  engine::CancellationSource level;
  engine::Task<> flyOut = MoveBlockOutOfTheWay(visual, signs, level.Token());
  int counts = 0;
  engine::Task<> watchdog = CheckIfWin(
      [&] {
        ++counts;
        return 1;
      },
      level.Token());
  Seconds(0.5f);
  level.Cancel();
  // Runs past the 2.1 seconds of a full flight and the watchdog's ten-second wait, so a task that
  // ignored the cancel would show itself.
  Seconds(12);
  EXPECT_TRUE(flyOut.IsCanceled());
  EXPECT_TRUE(watchdog.IsCanceled());
  EXPECT_EQ(counts, 0);
}

}  // namespace
}  // namespace flow
