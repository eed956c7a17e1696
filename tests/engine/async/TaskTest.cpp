/*
 * Runs coroutine tasks on the runtime's scheduler and checks when they resume, how they end and
 * what they leave behind. A spawned task runs at once up to its first wait, and stepped frames
 * then resume it. Small coroutines report through references to the test's locals, so those locals
 * must outlive the task. Guard counters show when a coroutine frame is destroyed, and the
 * scheduler's counts and the runtime's faults show whether anything remains.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

using testing::EngineTest;

// Counts live guards, so a test sees that destroyed frames released theirs.
struct Guard {
  explicit Guard(int& live) : live(live) { ++live; }
  ~Guard() { --live; }
  int& live;
};

// Tells the ways of ending apart: steps 2 with live 0 means it ran through, while steps 1 with
// live 0 means its frame was destroyed during the delay.
Task<> WaitSeconds(float seconds, int& steps, int& live) {
  Guard guard(live);
  ++steps;
  co_await Delay(seconds);
  ++steps;
}

Task<int> Add(int a, int b) {
  co_await NextFrame();
  co_return a + b;
}

// The two awaits run one after the other and take a frame each: 5 + 9 gives 14 after two frames.
Task<> Sum(int& out) { out = co_await Add(2, 3) + co_await Add(4, 5); }

Task<> Fail() {
  // Waits first, so that the exception is thrown while a frame is stepped and not inside Spawn.
  co_await NextFrame();
  throw std::runtime_error("out of cups");
}

using TaskTest = EngineTest;

TEST_F(TaskTest, StartsEagerlyAndResumesAfterItsDelay) {
  int steps = 0, live = 0;
  Spawn(WaitSeconds(0.5f, steps, live));
  EXPECT_EQ(steps, 1);  // ran to its first wait at once
  Seconds(0.4f);
  EXPECT_EQ(steps, 1);
  Seconds(0.2f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(live, 0);
  // A finished task must also leave the scheduler's list of detached tasks.
  EXPECT_EQ(runtime.scheduler().DetachedCount(), 0u);
}

TEST_F(TaskTest, ResultsFlowThroughNestedAwaits) {
  int out = 0;
  Spawn(Sum(out));
  Frames(3);
  EXPECT_EQ(out, 14);
}

TEST_F(TaskTest, OwnerDestroyedWhileWaitingEndsTheTaskAndReleasesItsGuards) {
  int steps = 0, live = 0;
  auto& owner = GameObject::Create("owner");
  Spawn(WaitSeconds(1.0f, steps, live), owner.DestroyToken());
  EXPECT_EQ(live, 1);
  Destroy(owner);
  EXPECT_EQ(live, 1);  // destruction waits for the end of the frame
  Frames(1);
  EXPECT_EQ(live, 0);
  Seconds(2);
  EXPECT_EQ(steps, 1);  // never resumed
  EXPECT_EQ(runtime.scheduler().WaitingCount(), 0u);
  EXPECT_TRUE(runtime.TakeFaults().empty());  // a cancellation is silent
}

TEST_F(TaskTest, CancellingASourceDestroysTheFramesOfItsTasks) {
  int steps = 0, live = 0;
  CancellationSource flow;
  for (int i = 0; i < 3; ++i) Spawn(WaitSeconds(1.0f, steps, live), flow.Token());
  EXPECT_EQ(live, 3);
  flow.Cancel();
  // Unlike destroying an owner, cancelling a source takes effect at once: the three waiting frames
  // are gone before another frame runs.
  EXPECT_EQ(live, 0);
  Seconds(2);
  EXPECT_EQ(steps, 3);
}

Task<> CancelOwnFlow(CancellationSource& flow, int& live, bool& ranOn) {
  Guard guard(live);
  co_await NextFrame();
  flow.Cancel();  // the task is on the stack: it must finish this step first
  ranOn = true;
  co_await NextFrame();
  // Not reached if the cancelled task ends at the wait above, so ranOn staying true proves both
  // that the step was finished and that nothing ran after it.
  ranOn = false;
}

TEST_F(TaskTest, ATaskThatCancelsItsOwnTokenEndsAtItsNextWait) {
  int live = 0;
  bool ranOn = false;
  CancellationSource flow;
  Spawn(CancelOwnFlow(flow, live, ranOn), flow.Token());
  Frames(3);
  EXPECT_TRUE(ranOn);
  EXPECT_EQ(live, 0);
}

// Here the token belongs to the wait and not to the task. Cancelling it throws inside the
// coroutine, so the handler runs; a task spawned with a token has its frame destroyed instead,
// which runs destructors but no catch blocks.
Task<> WaitWithToken(CancellationToken token, bool& sawCancel, int& live) {
  Guard guard(live);
  try {
    co_await Delay(10, TimeKind::Scaled, token);
  } catch (const TaskCanceled&) {
    sawCancel = true;
    // Passing the exception on ends the task as cancelled, which is not reported as a fault.
    throw;
  }
}

TEST_F(TaskTest, AWaitGivenACancelledTokenThrowsAndTheTaskEndsSilently) {
  bool sawCancel = false;
  int live = 0;
  CancellationSource source;
  Spawn(WaitWithToken(source.Token(), sawCancel, live));
  source.Cancel();
  Frames(1);
  EXPECT_TRUE(sawCancel);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(runtime.TakeFaults().empty());
}

TEST_F(TaskTest, ADetachedFailureIsLoggedAndReported) {
  Spawn(Fail());
  Frames(2);
  auto faults = runtime.TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("out of cups"), std::string::npos);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("out of cups"), std::string::npos);
}

TEST_F(TaskTest, DestroyingAnOwnedTaskObjectCancelsIt) {
  int steps = 0, live = 0;
  {
    // Never spawned, so this object owns the coroutine. Leaving the scope must also remove its
    // pending delay, or the scheduler would later resume a destroyed frame.
    Task<> task = WaitSeconds(1, steps, live);
    EXPECT_EQ(live, 1);
  }
  EXPECT_EQ(live, 0);
  EXPECT_EQ(runtime.scheduler().WaitingCount(), 0u);
}

Task<> Chain(std::vector<std::string>& order) {
  // Notes the step with the number of the frame it ran in, such as update@2.
  auto note = [&](const char* what) { order.push_back(what + std::to_string(Time().frameCount)); };
  co_await Yield(FramePhase::Update);
  note("update@");
  co_await Yield(FramePhase::LateUpdate);  // later in the same frame
  note("late@");
  co_await NextFrame(FramePhase::LateUpdate);  // strictly the next frame
  note("next-late@");
  co_await Yield(FramePhase::Update);  // Update has passed in this frame
  note("update@");
}

TEST_F(TaskTest, YieldWaitsForThePhaseAndNextFrameForTheFollowingFrame) {
  // Makes the count 1, so the first Update after spawning belongs to frame 2.
  Frames(1);
  std::vector<std::string> order;
  Spawn(Chain(order));
  Frames(4);
  EXPECT_EQ(order, (std::vector<std::string>{"update@2", "late@2", "next-late@3", "update@4"}));
}

// Has no end of its own; it stops only when its frame is destroyed.
Task<> Forever(int& ticks) {
  for (;;) {
    co_await NextFrame();
    ++ticks;
  }
}

Task<> QuickThenSlow(bool& finished, float seconds) {
  co_await Delay(seconds);
  finished = true;
}

Task<> RunTimeout(bool& inTime, bool& workFinished, float workSeconds) {
  inTime = co_await Timeout(QuickThenSlow(workFinished, workSeconds), 1.0f);
}

TEST_F(TaskTest, TimeoutReportsInTimeOrLateAndLeavesLateWorkRunning) {
  struct Case {
    float work;
    bool inTime;
  };
  for (Case c : {Case{0.5f, true}, Case{2.0f, false}}) {
    // Starts as the opposite of the expected answer, so the test passes only if the timeout really
    // wrote it.
    bool inTime = !c.inTime, finished = false;
    Spawn(RunTimeout(inTime, finished, c.work));
    Seconds(1.2f);
    EXPECT_EQ(inTime, c.inTime) << c.work;
    // Brings the total to 2.2 s, past the slower work of 2 s. That work writes to a local of this
    // loop, so it has to finish before the pass ends.
    Seconds(1.0f);
    EXPECT_TRUE(finished) << "the late work goes on: " << c.work;
  }
}

Task<> RaceTwo(size_t& winner, int& ticks, int& live) {
  std::vector<Task<>> racers;
  racers.push_back(Forever(ticks));
  int steps = 0;
  racers.push_back(WaitSeconds(0.25f, steps, live));
  winner = co_await WhenAny(std::move(racers));
}

TEST_F(TaskTest, WhenAnyReturnsTheFirstAndCancelsTheRest) {
  // Not an index of either racer, so an unwritten result cannot pass. The expected winner is 1, as
  // racer 0 never ends.
  size_t winner = 99;
  int ticks = 0, live = 0;
  Spawn(RaceTwo(winner, ticks, live));
  Seconds(0.5f);
  EXPECT_EQ(winner, 1u);
  int ticksAtEnd = ticks;
  Frames(5);
  // The endless racer would have counted on during these five frames had it not been cancelled.
  EXPECT_EQ(ticks, ticksAtEnd);
  EXPECT_EQ(runtime.scheduler().WaitingCount(), 0u);
}

TEST_F(TaskTest, DelayedCallsRunOnceUnlessTheirOwnerEnds) {
  int calls = 0;
  CancellationSource owner;
  Invoke(0.1f, [&] { ++calls; });
  Invoke(0.1f, [&] { ++calls; }, owner.Token());
  uint64_t id = Invoke(0.1f, [&] { ++calls; });
  runtime.scheduler().CancelCall(id);
  owner.Cancel();
  Seconds(0.5f);
  // Of the three calls only the plain one runs: the second loses its owner and the third is
  // cancelled by its id.
  EXPECT_EQ(calls, 1);
}

TEST_F(TaskTest, UnscaledDelaysIgnoreTheTimeScale) {
  int scaledSteps = 0, unscaledSteps = 0, live = 0;
  SetTimeScale(0);
  Spawn(WaitSeconds(0.5f, scaledSteps, live));
  Invoke(0.5f, [&] { unscaledSteps = 2; }, {}, TimeKind::Unscaled);
  Seconds(1);
  EXPECT_EQ(scaledSteps, 1);
  EXPECT_EQ(unscaledSteps, 2);
  // The scaled delay made no progress at scale 0, so it needs its half second from here on.
  SetTimeScale(1);
  Seconds(1);
  EXPECT_EQ(scaledSteps, 2);
}

}  // namespace
}  // namespace engine

#include "engine/async/Reactive.h"

namespace engine {
namespace {

Task<> WaitForFull(const Reactive<int>& cups, bool& done) {
  co_await WaitFor(cups, [](int n) { return n >= 3; });
  done = true;
}

TEST_F(TaskTest, AReactiveValueIsAwaitedAndReportsOnlyRealChanges) {
  Reactive<int> cups(0);
  int changes = 0;
  Subscription s = cups.changed.Subscribe([&](const int&) { ++changes; });
  bool done = false;
  Spawn(WaitForFull(cups, done));
  cups = 1;
  cups = 1;
  Frames(1);
  EXPECT_FALSE(done);
  cups = 3;
  Frames(1);
  EXPECT_TRUE(done);
  // Three assignments but two changes: setting 1 again is not reported.
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace engine
