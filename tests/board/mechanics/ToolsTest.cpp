// The key, the screwdriver, the screw sets and the gate key: their flights end where they should, in order, and
// end with their level.
#include <gtest/gtest.h>

#include "board/mechanics/BlockGateKeyObject.h"
#include "board/mechanics/BlockKeyVisualObject.h"
#include "board/mechanics/BlockScrewSetVisual.h"
#include "board/mechanics/BlockScrewdriverVisualObject.h"
#include "board/mechanics/MechanicsFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace board {
namespace {

using engine::GameObject;
using engine::Vec3;

class Tools : public testing::MechanicsTest {
 protected:
  // Builds a tool under a parent box, so that a flight has something to detach from, and places it
  // before Init. The qualified call picks BlockToolVisualObject's Init even where T has one of its
  // own.
  template <class T>
  T& Tool(Vec3 at) {
    GameObject& holder = GameObject::Create("Box");
    GameObject& object = GameObject::Create("Tool", &holder);
    object.transform().SetPosition(at);
    T& tool = object.Add<T>();
    tool.BlockToolVisualObject::Init(LevelToken());
    return tool;
  }
};

TEST_F(Tools, KeyLandsInTheLockThenGoesHome) {
  auto& key = Tool<BlockKeyVisualObject>({4, 4, -1});
  const Vec3 lock{-2, 1, 0};
  // Starts true so that a callback that never ran would fail the later check too; the callback
  // overwrites it with the key's state at that very moment.
  bool homeWhenCompleted = true;
  int completions = 0;
  key.PlayUnlockAnimation(lock, [&] {
    ++completions;
    homeWhenCompleted = !key.gameObject().ActiveSelf();
  });
  EXPECT_EQ(key.gameObject().Parent(), nullptr) << "flies free of its box";
  Seconds(0.7f);
  EXPECT_EQ(Sounds().back(), "sfx_block_key_cleared") << "the click on landing, before the turn";
  Seconds(0.5f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(homeWhenCompleted) << "onCompleted runs before the key goes back";
  EXPECT_FALSE(key.gameObject().ActiveSelf());
  Vec3 landed = key.transform().Position();
  // The key rests a little off the lock: for a lock at (-2, 1, 0) that is x -2, y 0.675 and z
  // minus targetOffset. Its position can still be read once it is inactive.
  Vec3 expected = lock + Vec3(0, -0.325f, -key.flight.targetOffset);
  EXPECT_NEAR(glm::distance(landed, expected), 0, 1e-3f);
}

TEST_F(Tools, FlightsEndWithTheirLevel) {
  auto& key = Tool<BlockKeyVisualObject>({0, 0, -1});
  auto& screwdriver = Tool<BlockScrewdriverVisualObject>({2, 0, -1});
  int completions = 0;
  key.PlayUnlockAnimation({5, 5, 0}, [&] { ++completions; });
  screwdriver.PlayRemoveScrewAnimation({5, 5, 0}, [&] { ++completions; });
  Seconds(0.2f);
  // Both tools are on their way at 0.2 s. One frame after their level ends they are hidden, and
  // two more seconds show that neither callback comes late.
  NextLevel();
  Frames(1);
  EXPECT_FALSE(key.gameObject().ActiveSelf());
  EXPECT_FALSE(screwdriver.gameObject().ActiveSelf());
  Seconds(2);
  EXPECT_EQ(completions, 0);
}

TEST_F(Tools, ABoosterShrinksTheToolAway) {
  auto& screwdriver = Tool<BlockScrewdriverVisualObject>({0, 0, -1});
  screwdriver.PlayDisappearAnimation();
  Seconds(screwdriver.flight.disappearScaleDuration + 0.05f);
  EXPECT_FALSE(screwdriver.gameObject().ActiveSelf());
  EXPECT_NEAR(screwdriver.transform().LocalScale().x, 0, 1e-4f);
}

TEST_F(Tools, ScrewSetDisappearsHiddenAndStaysScrewed) {
  auto& set = GameObject::Create("Set").Add<BlockScrewSetVisual>();
  set.SetUp(3, engine::Color::White(), engine::Color::Black());
  set.SetVisibility(true);
  set.MarkScrewed();
  bool done = false;
  set.PlayDisappearAnimation([&] { done = true; }, LevelToken());
  // The visual goes at once, while the callback and the switch to inactive follow within 2.1 s.
  // The screwed mark outlasts both.
  EXPECT_FALSE(set.IsShowingVisual());
  Seconds(2.1f);
  EXPECT_TRUE(done);
  EXPECT_FALSE(set.gameObject().ActiveSelf());
  EXPECT_TRUE(set.IsScrewed());
  set.SetUp(3, engine::Color::White(), engine::Color::Black());
  EXPECT_FALSE(set.IsScrewed()) << "only a new set-up unscrews it";
}

// A padlock on a gate object, recording the order in which padlocks open.
class TestLock final : public GateKeyLock {
 public:
  // Keeps a reference to the caller's list, which must still exist whenever Unlock runs. Several
  // locks may share an id, so number is what tells them apart in the record.
  TestLock(int id, int number, std::vector<int>& opened)
      : gate(GameObject::Create("Gate")), id(id), number(number), opened(opened) {}
  // A destroyed gate answers false whatever its id and locked flag say, which lets the key pass
  // over it.
  bool IsLockedWith(int keyId) const override { return gate.IsAlive() && locked && keyId == id; }
  GameObject* LockPivot() override { return gate.Get(); }
  // Takes 0.8 s of scaled time and can be cut short by the token. It leaves locked alone, so a cut
  // during the turn keeps the padlock shut until Unlock is called.
  engine::Task<> PlayUnlock(engine::CancellationToken token) override {
    co_await engine::Delay(0.8f, engine::TimeKind::Scaled, token);
  }
  void Unlock() override {
    locked = false;
    opened.push_back(number);
  }
  engine::Weak<GameObject> gate;
  int id;
  int number;
  bool locked = true;
  std::vector<int>& opened;
};

class GateKey : public Tools {
 protected:
  GateKey() {
    GameObject& box = GameObject::Create("Box");
    carrier = &box.Add<BlockGateKeyObject>();
    GameObject& home = GameObject::Create("KeyParent", &box);
    carrier->keyParent = home;
    carrier->keyPivot = GameObject::Create("KeyPivot", &home);
    carrier->SetUpKeyData(true, 4);
  }
  std::shared_ptr<TestLock> Lock(int id, int number) {
    auto lock = std::make_shared<TestLock>(id, number, opened);
    // Gates stand 4 units apart: number 2 is at (8, 8, 0).
    lock->gate->transform().SetPosition({float(number) * 4, 8, 0});
    locks.push_back(lock);
    return lock;
  }
  void Fly(int keyId) {
    // The copy holds base pointers and shares ownership with the fixture's locks, so the tests can
    // inspect the same padlocks that the flight opens.
    std::vector<std::shared_ptr<GateKeyLock>> gates(locks.begin(), locks.end());
    engine::Spawn(carrier->FlyToTheGate(keyId, gates, LevelToken()), LevelToken());
  }
  BlockGateKeyObject* carrier = nullptr;
  std::vector<std::shared_ptr<TestLock>> locks;
  std::vector<int> opened;
};

TEST_F(GateKey, OpensEveryGateOfItsIdInOrder) {
  Lock(4, 0);
  Lock(9, 1);
  Lock(4, 2);
  Fly(4);
  // With 0.8 s of turning for each padlock, 1.4 s is enough for one but not for two; the second
  // gate of id 4 needs the next 1.4 s.
  Seconds(1.4f);
  EXPECT_EQ(opened, std::vector{0});
  Seconds(1.4f);
  EXPECT_EQ(opened, (std::vector{0, 2}));
  EXPECT_TRUE(locks[1]->locked) << "a gate of another id stays locked";
  EXPECT_EQ(carrier->keyPivot->Parent(), locks[2]->gate.Get());
  GameObject* home = carrier->keyParent.Get();
  carrier->ResetKeyPivot();
  EXPECT_EQ(carrier->keyPivot->Parent(), home);
  EXPECT_EQ(carrier->keyPivot->transform().LocalPosition(), Vec3(0));
}

TEST_F(GateKey, CutShortLeavesTheRestLockedAndAGoneGateIsSkipped) {
  Lock(4, 0);
  Lock(4, 1);
  Fly(4);
  Seconds(0.9f);  // turning in the first padlock
  NextLevel();
  Seconds(3);
  EXPECT_TRUE(opened.empty());

  // Brings the pivot home before the first gate is destroyed, so that it no longer hangs on that
  // gate if the cut left it there.
  carrier->ResetKeyPivot();
  engine::Destroy(*locks[0]->gate);
  Frames(1);
  // The first lock still has id 4 and locked set, so only its dead gate keeps it out; the second
  // one opens within the time of a single gate.
  Fly(4);
  Seconds(1.4f);
  EXPECT_EQ(opened, std::vector{1});
  // No gate of that id: nothing moves.
  carrier->ResetKeyPivot();
  Fly(7);
  Frames(2);
  EXPECT_EQ(carrier->keyPivot->Parent(), carrier->keyParent.Get());
}

}  // namespace
}  // namespace board
