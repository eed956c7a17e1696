/*
 * Drives tweens and sequences through a real runtime, stepping frames by hand and checking the
 * values their setters write. Most tests create a tween, advance it with Run or a single Step,
 * then look at the value, the handle and the callbacks. Kills, cancellations and destroyed targets
 * are checked after a further step where their effect may wait for the next frame. Many setters
 * and callbacks capture test locals by reference, so those locals must outlive the tweens using
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // The pool is small enough for forty tweens to outgrow it, which the growth test relies on.
  TweenTest() : runtime({.log = &log}) { runtime.AddSystem<TweenSystem>(8, 2); }
  // Advances in whole steps, so 0.35 seconds at the default step runs four frames, or 0.4 seconds.
  // The small margin keeps rounding in the repeated additions from adding a frame to short runs.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) runtime.Step(step);
  }
  // A float tween on value, with the default ease unless set.
  Tween To(float end, float duration) {
    return TweenTo<float>([this] { return value; },
                          [this](float v) {
                            value = v;
                            ++writes;
                          },
                          end, duration);
  }
  // Declared before runtime, which is given its address: members are destroyed in reverse order,
  // so the log outlives the runtime.
  engine::testing::CapturedLog log;
  Runtime runtime;
  float value = 0;
  int writes = 0;
};

// The handle is taken by value so that it lives in the coroutine's frame across the suspension.
// The flag is only pointed to, so it must outlive the coroutine.
Task<> AwaitTween(Tween tween, bool* finished) {
  co_await tween.Completion();
  *finished = true;
}

}  // namespace

TEST_F(TweenTest, FloatTweenEasesAndLandsExactly) {
  value = 0.1f;
  Tween t = To(0.7f, 1.0f);
  EXPECT_TRUE(t.IsActive());
  Run(0.5f);
  // Halfway through, OutQuad gives 0.75, so the value is 0.1 + 0.6 * 0.75 = 0.55.
  EXPECT_NEAR(value, 0.1f + 0.6f * Evaluate(Ease::OutQuad, 0.5f), 1e-5f);
  Run(0.6f);
  // Compared exactly: the last write has to be the end value itself, since start plus difference
  // could be off by a rounding error.
  EXPECT_EQ(value, 0.7f);
  EXPECT_FALSE(t.IsActive());
  // A finished handle is harmless.
  t.SetEase(Ease::InQuad).SetDelay(1).Kill();
  t.Goto(0.5f);
  EXPECT_EQ(value, 0.7f);
  EXPECT_EQ(runtime.Get<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationAndZeroScaleStayFinite) {
  // With no duration, progress cannot be elapsed time divided by duration; one step must still
  // land on the end.
  To(5, 0);
  runtime.Step(0.016f);
  EXPECT_EQ(value, 5.0f);
  auto& box = GameObject::Create("box");
  // From with a value sets the start and leaves the end alone, so this grows from 0 to 1.
  TweenScale(box.transform(), 1, 0.3f).SetEase(Ease::OutBack).From(0.0f);
  EXPECT_EQ(box.transform().LocalScale(), Vec3(0));  // shown at once
  runtime.Step(0.1f);
  Vec3 s = box.transform().LocalScale();
  EXPECT_TRUE(std::isfinite(s.x) && s.x > 0);
  Run(0.3f);
  EXPECT_EQ(box.transform().LocalScale(), Vec3(1));
  TweenScale(box.transform(), 0, 0.2f);
  Run(0.3f);
  EXPECT_EQ(box.transform().LocalScale(), Vec3(0));
  EXPECT_TRUE(std::isfinite(box.transform().Position().x));
}

TEST_F(TweenTest, DelayLoopsAndOptions) {
  Tween t = To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.4f);
  EXPECT_EQ(writes, 0);  // still waiting
  Run(0.6f);
  // One second has passed, half of it spent on the delay, so the linear tween is halfway to 10.
  EXPECT_NEAR(value, 5, 1e-4f);
  t.Kill();

  struct Case {
    LoopType type;
    int loops;
    float expected;
  };
  // Two yoyo loops go out and back to 0, while a third ends at 10 again. Incremental loops each
  // start where the last ended, so three of them reach 30.
  for (Case c : {Case{LoopType::Restart, 2, 10}, Case{LoopType::Yoyo, 2, 0}, Case{LoopType::Yoyo, 3, 10},
                 Case{LoopType::Incremental, 3, 30}}) {
    value = 0;
    To(10, 1).SetLoops(c.loops, c.type);
    Run(float(c.loops) + 0.5f);
    EXPECT_NEAR(value, c.expected, 1e-4f) << int(c.type) << " x" << c.loops;
  }
  // Yoyo on the way back.
  value = 0;
  Tween yoyo = To(10, 1).SetEase(Ease::Linear).SetLoops(InfiniteLoops, LoopType::Yoyo);
  Run(1.5f);
  // One second out and half a second back leaves the value at 5.
  EXPECT_NEAR(value, 5, 1e-3f);
  Run(100.0f);
  EXPECT_TRUE(yoyo.IsActive());
  yoyo.Kill();

  // Speed based: 10 units at 4 per second.
  value = 0;
  // Once speed based, the 4 is units per second instead of seconds, so the duration becomes 10 / 4
  // = 2.5 seconds.
  Tween speed = To(10, 4).SetSpeedBased().SetEase(Ease::Linear);
  Run(1.0f);
  EXPECT_NEAR(value, 4, 1e-3f);
  EXPECT_NEAR(speed.Duration(), 2.5f, 1e-5f);
  speed.Kill();

  // Relative, and from: both read the value when the tween starts.
  value = 3;
  // The end is an offset here: 3 + 2 = 5.
  To(2, 0.5f).SetRelative();
  Run(0.6f);
  EXPECT_EQ(value, 5.0f);
  // Without an argument From swaps the ends: the value jumps to 9 and eases back to the 5 it held.
  To(9, 0.5f).From();
  EXPECT_EQ(value, 9.0f);  // applied at once
  Run(0.6f);
  EXPECT_EQ(value, 5.0f);
  To(1, 0.5f).From(-1.0f);
  EXPECT_EQ(value, -1.0f);
  Run(0.6f);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, UnscaledTimeRunsWhileTimeIsStopped) {
  SetTimeScale(0);
  float other = 0;
  To(1, 0.5f).SetUnscaled();
  // The same length of tween on scaled time, as a control: it must not move while the other
  // finishes.
  TweenFloat(0, 1, 0.5f, [&](float v) { other = v; });
  Run(0.6f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(other, 0.0f);
}

TEST_F(TweenTest, CallbacksRunInOrderAndMayKillAndCreate) {
  // Hides the fixture's log, so the callbacks below write to this vector.
  std::vector<std::string> log;
  To(1, 0.2f).OnStart([&] { log.push_back("start"); }).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
    log.push_back("kill");
  });
  Run(0.3f);
  // Finishing kills the tween automatically, so the kill callback runs too, after the completion
  // one.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));

  // A tween that kills itself and another from its update, and starts a new one.
  log.clear();
  float other = 0;
  Tween victim = TweenFloat(0, 1, 1, [&](float v) { other = v; }).OnKill([&] { log.push_back("victim"); });
  // Captured by reference and assigned afterwards, so the callback sees the real handle by the
  // time the first step runs it.
  Tween self;
  self = To(1, 1).OnUpdate([&] {
    self.Kill();
    victim.Kill();
    TweenFloat(0, 1, 0.1f, [&](float) { log.push_back("new"); });
  });
  runtime.Step(0.1f);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(victim.IsActive());
  // The new tween lasts one step, so it is over by now whether or not it already advanced in the
  // frame that created it.
  runtime.Step(0.1f);
  EXPECT_EQ(log.front(), "victim");
  EXPECT_EQ(log.back(), "new");
  EXPECT_EQ(runtime.Get<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, ManyTweensGrowThePoolPastItsCapacity) {
  std::vector<float> values(40, 0);
  // The index is captured by copy because the loop variable changes; the vector is captured by
  // reference and is not resized while the tweens run.
  for (size_t i = 0; i < values.size(); ++i) TweenFloat(0, float(i), 0.2f, [&values, i](float v) { values[i] = v; });
  Run(0.3f);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], float(i));
  EXPECT_GE(runtime.Get<TweenSystem>().Capacity(), 40u);
  EXPECT_FALSE(log.lines.empty());  // growing is worth a warning: the capacity was set too low
}

TEST_F(TweenTest, TargetDestroyedWhileRunning) {
  auto& cup = GameObject::Create("cup");
  bool killed = false;
  bool completed = false;
  Tween move =
      TweenMove(cup.transform(), {10, 0, 0}, 1).OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
  Run(0.3f);
  float x = cup.transform().Position().x;
  EXPECT_GT(x, 0);
  Destroy(cup);
  runtime.Step(0.1f);  // the object is freed at the end of this frame
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(completed);
  Run(1.0f);

  // A generic tween with a target stops touching it at once.
  auto& lid = GameObject::Create("lid");
  int calls = 0;
  // The setter never touches the lid, so SetTarget is the only thing tying this tween to it.
  TweenFloat(0, 1, 1, [&](float) { ++calls; }).SetTarget(lid);
  runtime.Step(0.1f);
  Destroy(lid);
  // Read after Destroy but before another step, so even one late call would show.
  int before = calls;
  Run(0.5f);
  EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, KillByTargetIdAndToken) {
  auto& a = GameObject::Create("a");
  TweenMove(a.transform(), {4, 0, 0}, 1);
  TweenScale(a.transform(), 2, 1);
  EXPECT_TRUE(runtime.Get<TweenSystem>().IsTweening(a));
  // The second argument completes the tweens before killing them, and the result counts both.
  EXPECT_EQ(runtime.Get<TweenSystem>().KillTarget(a, true), 2);
  EXPECT_EQ(a.transform().Position(), Vec3(4, 0, 0));  // completed on kill
  EXPECT_EQ(a.transform().LocalScale(), Vec3(2));
  EXPECT_FALSE(runtime.Get<TweenSystem>().IsTweening(a));

  To(1, 1).SetId(7);
  To(1, 1).SetId("pulse");
  EXPECT_EQ(runtime.Get<TweenSystem>().KillId(7), 1);
  EXPECT_EQ(runtime.Get<TweenSystem>().KillId("pulse"), 1);
  EXPECT_EQ(runtime.Get<TweenSystem>().KillId("pulse"), 0);

  CancellationSource level;
  bool killed = false;
  To(1, 1).SetToken(level.Token()).OnKill([&] { killed = true; });
  runtime.Step(0.1f);
  level.Cancel();
  // Cancelling is checked one step later, which leaves the tween system a frame to notice the
  // token.
  runtime.Step(0.1f);
  EXPECT_TRUE(killed);
  EXPECT_EQ(runtime.Get<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, PauseGotoRewindRestart) {
  Tween t = To(10, 1).SetEase(Ease::Linear).SetAutoKill(false);
  Run(0.5f);
  t.Pause();
  Run(0.5f);
  EXPECT_NEAR(value, 5, 1e-4f);
  EXPECT_FALSE(t.IsPlaying());
  // Goto writes the value at once, even though the tween is paused.
  t.Goto(0.8f);
  EXPECT_NEAR(value, 8, 1e-4f);
  t.Play();
  // Only 0.2 seconds are left after the jump to 0.8, so this run passes the end.
  Run(0.5f);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // kept, auto-kill is off
  t.Rewind();
  EXPECT_EQ(value, 0.0f);
  t.Restart();
  Run(0.5f);
  EXPECT_NEAR(value, 5, 1e-4f);
  t.Complete();
  EXPECT_EQ(value, 10.0f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SequenceTimeline) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  Sequence s = TweenSequence();
  s.Append(TweenFloat(0, 1, 1, [&](float v) { a = v; }).SetEase(Ease::Linear))
      .Join(TweenFloat(0, 2, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("after interval"); })
      .Append(TweenFloat(1, 0, 1, [&](float v) { a = v; }).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { log.push_back("quarter"); })
      .OnComplete([&] { log.push_back("done"); });
  // The first tween fills 0 to 1 and the joined one starts with it, ending at 0.5. The interval
  // runs to 1.5, where its callback sits, and the last tween ends at 2.5. The inserted callback
  // uses an absolute time and adds no length.
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  Run(0.5f);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(log, std::vector<std::string>{"quarter"});
  Run(1.0f);
  EXPECT_NEAR(a, 1.0f, 1e-4f);
  EXPECT_EQ(log.back(), "after interval");
  Run(0.5f);
  // At 2.0 seconds the last tween is halfway from 1 back to 0.
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Run(0.6f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(log.back(), "done");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceYoyoLoopsEndExactlyOnTheirValues) {
  // Two tweens on the same property one after the other, and a nested sequence.
  for (int loops : {1, 2, 3, 4}) {
    auto& box = GameObject::Create("box");
    box.transform().SetPosition({0.1f, 0, 0});
    Sequence inner = TweenSequence();
    inner.Append(TweenScale(box.transform(), 0.3f, 0.15f));
    // One pass lasts 0.3 + 0.25 = 0.55 seconds, because the nested sequence starts with the second
    // move and ends before it. Four passes take 2.2 seconds, well within the 200 steps allowed.
    Sequence s = TweenSequence();
    s.Append(TweenMove(box.transform(), {0.7f, 0, 0}, 0.3f))
        .Append(TweenMove(box.transform(), {1.3f, 0.2f, 0}, 0.25f).SetEase(Ease::OutBack))
        .Join(inner)
        .SetLoops(loops, LoopType::Yoyo);
    // Uneven steps, so the turns fall between frames.
    for (int i = 0; i < 200 && s.IsActive(); ++i) runtime.Step(0.037f);
    // An even number of passes ends back at the start, an odd one at the far end. The comparisons
    // are exact, so playing backwards must restore the values read at the start without drift.
    bool even = loops % 2 == 0;
    EXPECT_EQ(box.transform().Position(), even ? Vec3(0.1f, 0, 0) : Vec3(1.3f, 0.2f, 0)) << loops;
    EXPECT_EQ(box.transform().LocalScale(), even ? Vec3(1) : Vec3(0.3f)) << loops;
    Destroy(box);
  }
}

TEST_F(TweenTest, SequenceRestartLoopsRunCallbacksEachLoop) {
  int calls = 0;
  float a = 0;
  Sequence s = TweenSequence();
  s.AppendCallback([&] { ++calls; })
      .Append(TweenFloat(0, 1, 0.2f, [&](float v) { a = v; }))
      .SetLoops(3, LoopType::Restart);
  Run(1.0f);
  // The callback sits at time zero, so it must fire at the start of each loop, the first included.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FALSE(s.IsActive());

  // Rewinding a kept sequence goes back quietly; restarting plays it, callbacks and all, again.
  calls = 0;
  Sequence kept = TweenSequence();
  kept.Append(TweenFloat(0, 1, 0.2f, [&](float v) { a = v; })).AppendCallback([&] { ++calls; }).SetAutoKill(false);
  Run(0.3f);
  EXPECT_EQ(calls, 1);
  kept.Rewind();
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(calls, 1);
  kept.Restart();
  Run(0.3f);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(calls, 2);
  kept.Kill();
}

TEST_F(TweenTest, AwaitingATweenEndsOnCompletionAndOnKill) {
  bool completed = false, killed = false, finished = false;
  Tween a = To(1, 0.3f);
  Tween b = To(1, 5);
  Spawn(AwaitTween(a, &completed));
  Spawn(AwaitTween(b, &killed));
  // Checked before any step, so this coroutine has to run to its end inside Spawn.
  Spawn(AwaitTween(Tween(), &finished));  // an empty handle is already done
  EXPECT_TRUE(finished);
  Run(0.4f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(killed);
  b.Kill();
  runtime.Step(0.1f);
  EXPECT_TRUE(killed);
  EXPECT_EQ(runtime.scheduler().DetachedCount(), 0u);
}

TEST_F(TweenTest, TransformTweens) {
  auto& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  auto& cup = GameObject::Create("cup", &parent);

  TweenMove(cup.transform(), {1, 2, 3}, 0.3f, Space::Local);
  Run(0.4f);
  EXPECT_EQ(cup.transform().LocalPosition(), Vec3(1, 2, 3));
  TweenMoveAxis(cup.transform(), Axis::Y, 5, 0.3f);
  Run(0.4f);
  // The parent stands at x = 10, so local (1, 2, 3) is (11, 2, 3) in the world; the axis tween
  // then changes world y alone.
  EXPECT_EQ(cup.transform().Position(), Vec3(11, 5, 3));

  // Jump: a peak of power halfway on a linear ease, landing on the end.
  cup.transform().SetPosition({0, 0, 0});
  TweenJump(cup.transform(), {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(cup.transform().Position().y, 2.0f, 1e-3f);
  EXPECT_NEAR(cup.transform().Position().x, 2.0f, 1e-3f);
  Run(0.6f);
  EXPECT_TRUE(ApproximatelyEqual(cup.transform().Position(), Vec3(4, 0, 0)));

  // Rotation: relative Euler spins a whole turn; a quaternion goes the short way.
  TweenRotate(cup.transform(), Vec3(0, 0, 360), 1).SetRelative().SetEase(Ease::Linear);
  Run(0.5f);
  // Half a turn may read back as 180 or -180 degrees, so the sign is dropped.
  EXPECT_NEAR(std::fabs(ToEulerDegrees(cup.transform().LocalRotation()).z), 180.0f, 0.1f);
  Run(0.6f);
  Quat target = EulerDegrees(0, 90, 0);
  TweenRotate(cup.transform(), target, 0.5f);
  Run(0.6f);
  // A quaternion and its negation are the same rotation, so a dot product of either 1 or -1 is a
  // match.
  EXPECT_NEAR(std::fabs(glm::dot(cup.transform().LocalRotation(), target)), 1.0f, 1e-4f);

  // Punch and shake come back to where they started.
  cup.transform().SetLocalScale(1);
  TweenPunch(cup.transform(), TransformChannel::Scale, Vec3(0.3f), 0.5f, 6, 0.5f);
  Run(0.1f);
  EXPECT_NE(cup.transform().LocalScale(), Vec3(1));
  Run(0.5f);
  // Exact again: any leftover offset would build up if the effect were repeated.
  EXPECT_EQ(cup.transform().LocalScale(), Vec3(1));
  Vec3 at = cup.transform().LocalPosition();
  TweenShake(cup.transform(), TransformChannel::Position, Vec3(0.5f), 0.4f);
  Run(0.2f);
  EXPECT_NE(cup.transform().LocalPosition(), at);
  Run(0.3f);
  EXPECT_EQ(cup.transform().LocalPosition(), at);
}

TEST_F(TweenTest, PathsGoEvenlyByDistance) {
  auto& icon = GameObject::Create("icon");
  // The path starts at the icon's own position, the origin, so its legs are 1 and 3 units long.
  // Splitting time evenly per leg would put the halfway point at the corner (1, 0, 0).
  const Vec3 points[] = {{1, 0, 0}, {1, 3, 0}};
  Tween path = TweenPath(icon.transform(), points, 1).SetEase(Ease::Linear);
  Run(0.5f);  // half of 4 units: 1 along x, 1 up
  EXPECT_TRUE(ApproximatelyEqual(icon.transform().Position(), Vec3(1, 1, 0), 1e-3f));
  Run(0.6f);
  EXPECT_EQ(icon.transform().Position(), Vec3(1, 3, 0));
  EXPECT_FALSE(path.IsActive());

  icon.transform().SetPosition({0, 0, 0});
  const Vec3 curve[] = {{2, 2, 0}, {4, 0, 0}};
  TweenPath(icon.transform(), curve, 2, PathKind::Smooth).SetSpeedBased().SetEase(Ease::Linear);
  bool passedTop = false;
  // Six seconds at 2 units per second covers the curve with time to spare. A frame moves about 0.2
  // units, so some frame falls within 0.15 of the top point.
  for (int i = 0; i < 60; ++i) {
    runtime.Step(0.1f);
    passedTop = passedTop || ApproximatelyEqual(icon.transform().Position(), Vec3(2, 2, 0), 0.15f);
  }
  EXPECT_TRUE(passedTop);
  EXPECT_EQ(icon.transform().Position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, SequencesKilledFromInsideTheirOwnCallbacks) {
  // A callback of the sequence kills it; a nested tween's completion kills it; neither runs on.
  for (int where = 0; where < 2; ++where) {
    float a = 0, b = 0;
    bool killed = false;
    Sequence s = TweenSequence();
    Tween first = TweenFloat(0, 1, 0.2f, [&](float v) { a = v; });
    // The first tween reaches 1 in both cases before the kill, and the second must not write at
    // all, so b stays 0.
    if (where == 1) first.OnComplete([&] { s.Kill(); });
    s.Append(first);
    if (where == 0) s.AppendCallback([&] { s.Kill(); });
    s.Append(TweenFloat(0, 1, 0.2f, [&](float v) { b = v; })).OnKill([&] { killed = true; });
    Run(1.0f);
    EXPECT_EQ(a, 1.0f) << where;
    EXPECT_EQ(b, 0.0f) << where;
    EXPECT_TRUE(killed) << where;
    EXPECT_FALSE(first.IsActive()) << where;
  }
  EXPECT_EQ(runtime.Get<TweenSystem>().ActiveCount(), 0u);

  // Killing with complete plays a sequence to its end at once; a nested tween cannot be killed alone.
  float a = 0;
  Tween inner = TweenFloat(0, 1, 1, [&](float v) { a = v; });
  Sequence s = TweenSequence();
  s.Append(inner).SetId(3);
  // Once appended, the tween belongs to the sequence, so its own handle cannot end it.
  inner.Kill();
  EXPECT_TRUE(inner.IsActive());
  runtime.Get<TweenSystem>().KillId(3, true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceGoesOnWhenANestedTargetDies) {
  auto& lid = GameObject::Create("lid");
  auto& box = GameObject::Create("box");
  Sequence s = TweenSequence();
  s.Append(TweenMove(lid.transform(), {1, 0, 0}, 0.5f)).Join(TweenMove(box.transform(), {2, 0, 0}, 1));
  Run(0.2f);
  Destroy(lid);
  // Together with the steps before it this makes 1.2 seconds, past the box's one-second move, so
  // the sequence has to finish despite the dead target.
  Run(1.0f);  // the lid's slot may be reused by now; the sequence never writes to it again
  EXPECT_EQ(box.transform().Position(), Vec3(2, 0, 0));
  EXPECT_FALSE(s.IsActive());
}
