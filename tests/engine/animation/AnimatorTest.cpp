/*
 * Plays small clips on a chest with a lid and checks poses, events and state changes as frames go
 * by. The fixture builds two states, a looping Idle and an Open that ends, and records what the
 * animator reports through its event and end signals. Tests start a state, step the runtime by a
 * given time and compare the lid's transform with the curve's value at that time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// The base class is built before these members, so the runtime exists when chest and its animator
// are created. The animator is added to chest, so chest has to be declared first.
class AnimatorTest : public engine::testing::EngineTest {
 protected:
  AnimatorTest() {
    GameObject::Create("lid", &chest);
    auto open = std::make_shared<AnimationClip>("open");
    // Runs for one second. Halfway through, the lid is at y 1, turned by 45 degrees and at alpha
    // 0.5, and the event fires.
    open->Position("lid", {}, Curve::Linear(0, 0, 1, 2), {})
        .Rotation("lid", {}, {}, Curve::Linear(0, 0, 1, 90))
        .Scale("", Curve::Linear(0, 1, 1, 0), Curve::Linear(0, 1, 1, 0), {})
        .Alpha("lid", Curve::Linear(0, 1, 1, 0))
        .Event(0.5f, "pop");
    auto idle = std::make_shared<AnimationClip>("idle");
    // A bob of half a second: up to 1 at 0.25 s, where the event sits, and back to 0.
    idle->Position("", {}, Curve({{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {0.5f, 0, 0, 0}}), {}).Event(0.25f, "top");
    animator.AddState("Idle", idle, true);
    animator.AddState("Open", open);
    animator.BindAlpha("lid", [this](float a) { alpha = a; });
    eventSub = animator.onEvent.Subscribe([this](std::string_view e) { events.emplace_back(e); });
    endSub = animator.onEnd.Subscribe([this](std::string_view s) { ends.emplace_back(s); });
  }
  // Looks the lid up on each call, so it must not be used once chest is destroyed.
  GameObject& Lid() { return *chest.Find("lid"); }

  GameObject& chest = GameObject::Create("chest");
  Animator& animator = chest.Add<Animator>();
  std::vector<std::string> events, ends;
  // A value the clip cannot produce, as its alpha runs from 1 to 0; it shows whether the binding
  // was called.
  float alpha = -1;
  Subscription eventSub, endSub;
};

}  // namespace

TEST_F(AnimatorTest, PlaysTracksOnChildrenWithEventsAndAnEnd) {
  Frames(1);
  EXPECT_EQ(animator.CurrentState(), "Idle");  // the first state is the default
  animator.SetTrigger("Open");
  Lid().transform().SetLocalPosition({5, 0, 7});
  Seconds(0.5f);
  Vec3 p = Lid().transform().LocalPosition();
  EXPECT_NEAR(p.y, 1.0f, 1e-3f);
  EXPECT_EQ(p.x, 5.0f);  // components without a curve are left alone
  EXPECT_EQ(p.z, 7.0f);
  EXPECT_NEAR(ToEulerDegrees(Lid().transform().LocalRotation()).z, 45.0f, 0.1f);
  EXPECT_NEAR(alpha, 0.5f, 1e-3f);
  EXPECT_EQ(events, std::vector<std::string>{"pop"});
  // Steps well past the end at 1 s: the last pose is held exactly, and neither the event nor the
  // end is reported again.
  Seconds(1.0f);
  EXPECT_EQ(Lid().transform().LocalPosition().y, 2.0f);
  EXPECT_EQ(chest.transform().LocalScale(), Vec3(0, 0, 1));  // a zero scale is fine
  EXPECT_EQ(ends, std::vector<std::string>{"Open"});
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_EQ(events.size(), 1u);

  animator.Rebind();
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(AnimatorTest, LoopingStatesEndEveryLoopAndQueuedStatesFollow) {
  Frames(1);
  // Ends fall at 0.5 and 1.0 s and events at 0.25 and 0.75 s; the third event, at 1.25 s, is not
  // reached.
  Seconds(1.1f);  // two loops of idle
  EXPECT_EQ(ends, (std::vector<std::string>{"Idle", "Idle"}));
  EXPECT_EQ(events, (std::vector<std::string>{"top", "top"}));

  // After a delay from the start of a looping state.
  animator.Play("Idle");
  animator.Queue("Open", false, 0.3f);
  Seconds(0.25f);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  Seconds(0.1f);
  EXPECT_EQ(animator.CurrentState(), "Open");
  // At the end of a state that does not loop, then looping as asked.
  animator.Queue("Idle", true);
  // Open began about 0.05 s ago, so 0.9 s more stays just short of its end at 1 s, and the next
  // 0.2 s passes it.
  Seconds(0.9f);
  EXPECT_EQ(animator.CurrentState(), "Open");
  Seconds(0.2f);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_TRUE(animator.IsPlaying());

  // Playing drops the queue.
  animator.Queue("Open", false);
  animator.Play("Open", false);
  // An unknown state is logged and leaves the current one playing.
  animator.Play("Nothing");
  EXPECT_EQ(animator.CurrentState(), "Open");
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(AnimatorTest, PauseRewindRestart) {
  animator.Play("Open");
  Seconds(0.25f);
  animator.Pause();
  Seconds(0.5f);
  // The tolerance allows for one frame, about 0.017 s.
  EXPECT_NEAR(animator.StateTime(), 0.25f, 0.02f);
  animator.Rewind();
  // Rewinding applies the first pose at once, with no frame run in between, and leaves the
  // animator stopped.
  EXPECT_EQ(Lid().transform().LocalPosition().y, 0.0f);
  EXPECT_FALSE(animator.IsPlaying());
  animator.Restart();
  Seconds(0.5f);
  EXPECT_NEAR(Lid().transform().LocalPosition().y, 1.0f, 0.05f);
}

TEST_F(AnimatorTest, HandlersMayDestroyTheObjectMidPlay) {
  // Destroys the chest from inside the animator's own event at 0.5 s. The second stretch of frames
  // must not touch the dead animator, and the subscriptions are released only after it is gone.
  auto sub = animator.onEvent.Subscribe([this](std::string_view) { Destroy(chest); });
  animator.Play("Open");
  Seconds(0.6f);
  Seconds(1.0f);
  EXPECT_EQ(runtime.world().ObjectCount(), 0u);
  EXPECT_EQ(events, std::vector<std::string>{"pop"});
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheShownPose) {
  auto low = std::make_shared<AnimationClip>("low");
  low->Position("lid", {}, Curve::Constant(0), {});
  auto high = std::make_shared<AnimationClip>("high");
  high->Position("lid", {}, Curve::Constant(2), {});
  animator.AddState("Low", low, true);
  animator.AddState("High", high, true);
  animator.Play("Low");
  Frames(2);
  EXPECT_EQ(Lid().transform().LocalPosition().y, 0.0f);
  animator.CrossFade("High", 0.5f, true);
  Seconds(0.25f);
  // Halfway through the blend, y is midway between 0 and 2.
  EXPECT_NEAR(Lid().transform().LocalPosition().y, 1.0f, 0.05f);
  Seconds(0.3f);
  EXPECT_EQ(Lid().transform().LocalPosition().y, 2.0f);
  // Queued with a blend, after a delay from the start.
  animator.Queue("Low", true, 0.1f, 0.2f);
  Seconds(0.2f);
  EXPECT_EQ(animator.CurrentState(), "Low");
  float y = Lid().transform().LocalPosition().y;
  // Strictly between both poses, so the blend is still running; the next 0.2 s completes it.
  EXPECT_GT(y, 0.0f);
  EXPECT_LT(y, 2.0f);
  Seconds(0.2f);
  EXPECT_EQ(Lid().transform().LocalPosition().y, 0.0f);
}
