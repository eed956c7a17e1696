/*
 * Pins down the life of objects and components: when hooks run, when destruction takes effect, and
 * how parents, scenes, templates, routines and event subscriptions behave around it. Most tests
 * add a small component that records what happens to it, advance the world with Frames, then
 * compare the record. Destroying only marks an object until the frame ends, so checks are made
 * both before and after a frame. Expected failures are collected with TakeFaults and counted.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using testing::EngineTest;

// Writes each hook it receives into a shared journal.
class Journal : public Component {
 public:
  // Keeps a reference to the vector, not a copy, so the vector must outlive the component, up to
  // and including its destroy hook.
  Journal(std::vector<std::string>& lines, std::string name) : _lines(lines), _name(std::move(name)) {}

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  // Notes only the first update, so the journal reads the same however many frames a test runs.
  void Update() override {
    if (!_updated) Note("update");
    _updated = true;
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) { _lines.push_back(_name + ":" + hook); }
  std::vector<std::string>& _lines;
  std::string _name;
  bool _updated = false;
};

using SceneTest = EngineTest;

TEST_F(SceneTest, HooksRunInOrderAndDestructionWaitsForTheEndOfTheFrame) {
  std::vector<std::string>& lines = notes;
  auto& box = GameObject::Create("box");
  box.Add<Journal>(lines, "a");
  // Both hooks run inside Add; start and update wait for the frame.
  EXPECT_EQ(lines, (std::vector<std::string>{"a:create", "a:enable"}));
  Frames(1);
  EXPECT_EQ(lines.back(), "a:update");
  Weak<GameObject> handle = box;
  // From here the handle gives two answers: it still converts to true because the object exists,
  // while IsAlive is already false because the object is condemned.
  Destroy(box);
  EXPECT_TRUE(handle);  // still there until the frame ends
  EXPECT_FALSE(handle.IsAlive());
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(lines, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:disable", "a:destroy"}));
}

TEST_F(SceneTest, AComponentOnAnInactiveObjectIsCreatedAtItsFirstActivation) {
  std::vector<std::string>& lines = notes;
  auto& parent = GameObject::Create("parent");
  // An inactive parent makes the child inactive too, so the Add below must run no hook at all, not
  // even create.
  parent.SetActive(false);
  auto& child = GameObject::Create("child", &parent);
  child.Add<Journal>(lines, "c");
  Frames(1);
  EXPECT_TRUE(lines.empty());
  parent.SetActive(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"c:create", "c:enable"}));
  parent.SetActive(false);
  EXPECT_EQ(lines.back(), "c:disable");
  Frames(1);
  // The three are create, enable and disable.
  EXPECT_EQ(lines.size(), 3u);  // no start or update while inactive
}

TEST_F(SceneTest, DestroyingAParentInsideAHookIsSafe) {
  // A component that destroys its own parent while the world walks the update list.
  class SelfDestruct : public Component {
   protected:
    // The parent's tree includes the very component whose Update is running, so nothing of it may
    // be freed until the walk is over.
    void Update() override { Destroy(*gameObject().Parent()); }
  };
  std::vector<std::string>& lines = notes;
  auto& root = GameObject::Create("root");
  auto& child = GameObject::Create("child", &root);
  child.Add<SelfDestruct>();
  GameObject::Create("other", &root).Add<Journal>(lines, "o");
  // The second frame walks the update list again after the tree has been taken out of it.
  Frames(2);
  EXPECT_EQ(runtime.world().ObjectCount(), 0u);
  EXPECT_EQ(lines.back(), "o:destroy");
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
  auto& a = GameObject::Create("a");
  a.transform().SetLocal({10, 0, 0}, EulerDegrees(0, 0, 90), Vec3(2));
  auto& b = GameObject::Create("b");
  b.transform().SetPosition({10, 4, 1});
  b.transform().SetRotation(EulerDegrees(0, 0, 30));
  // By default the world pose is kept and the local one recomputed. The offset from a is (0, 4,
  // 1); undoing the 90 degree turn and the scale of 2 gives a local position of (2, 0, 0.5), a
  // local scale of 0.5 and a local turn of -60 degrees.
  b.SetParent(&a);
  EXPECT_TRUE(ApproximatelyEqual(b.transform().Position(), {10, 4, 1}, 1e-4f));
  EXPECT_TRUE(ApproximatelyEqual(b.transform().LossyScale(), Vec3(1), 1e-4f));
  EXPECT_NEAR(ToEulerDegrees(b.transform().Rotation()).z, 30, 1e-3);
  // Without a parent no transform lies between local and world space, so the two positions must
  // agree.
  b.SetParent(nullptr, false);
  EXPECT_TRUE(ApproximatelyEqual(b.transform().Position(), b.transform().LocalPosition()));
}

TEST_F(SceneTest, AZeroScaleParentGivesNoNaN) {
  auto& lid = GameObject::Create("lid");
  lid.transform().SetLocalScale(0);
  auto& straw = GameObject::Create("straw");
  straw.transform().SetPosition({1, 2, 3});
  // Keeping the world position means undoing the parent's scale, and a plain division by that zero
  // would give infinities or NaN.
  straw.SetParent(&lid);
  Vec3 p = straw.transform().LocalPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST_F(SceneTest, FindsByTypeInChildrenAndParentsSkippingInactive) {
  auto& root = GameObject::Create("root");
  auto& mid = GameObject::Create("mid", &root);
  auto& leaf = GameObject::Create("leaf", &mid);
  std::vector<std::string>& lines = notes;
  auto& journal = leaf.Add<Journal>(lines, "j");
  EXPECT_EQ(root.GetInChildren<Journal>(), &journal);
  // The search upwards starts at the object itself, so leaf finds its own component.
  EXPECT_EQ(leaf.GetInParent<Journal>(), &journal);
  // The path is relative to root and does not name it.
  EXPECT_EQ(root.Find("mid/leaf"), &leaf);
  EXPECT_EQ(runtime.world().FindObjectOfType<Journal>(), &journal);
  mid.SetActive(false);
  EXPECT_EQ(root.GetInChildren<Journal>(), nullptr);
  // Passing true includes inactive objects.
  EXPECT_EQ(root.GetInChildren<Journal>(true), &journal);
  EXPECT_EQ(runtime.world().FindObjectOfType<Journal>(), nullptr);
}

TEST_F(SceneTest, LoadingASceneReplacesItsObjectsButKeepsPersistentOnes) {
  int builds = 0;
  // Registering only stores the builder; it runs on loading, which the count of builds confirms at
  // the end.
  runtime.world().RegisterScene("GameScene", [&](Scene& scene) {
    ++builds;
    GameObject::Create("board");
    // The new scene is already the active one while its builder runs, so objects created there
    // belong to it.
    EXPECT_EQ(&runtime.world().ActiveScene(), &scene);
  });
  auto& keeper = GameObject::Create("keeper");
  // Moves the object out of the active scene, which is why the load below leaves it alone.
  keeper.MakePersistent();
  Weak<GameObject> old = GameObject::Create("old");
  EXPECT_TRUE(runtime.world().LoadScene("GameScene"));
  Frames(1);
  EXPECT_FALSE(old);
  EXPECT_TRUE(runtime.world().ActiveScene().Find("board"));
  EXPECT_EQ(runtime.world().PersistentScene().Find("keeper"), &keeper);
  // An unknown name returns false and reports one fault, and the current scene stays as it was.
  EXPECT_FALSE(runtime.world().LoadScene("Nowhere"));
  EXPECT_EQ(runtime.TakeFaults().size(), 1u);
  EXPECT_TRUE(runtime.world().ActiveScene().Find("board"));
  EXPECT_EQ(builds, 1);
}

TEST_F(SceneTest, TemplatesBuildNamedTreesByKey) {
  // The root is made by Instantiate and named after the key; the template only fills it.
  runtime.world().RegisterTemplate("ColorItem", [](GameObject& root) { GameObject::Create("lid", &root); });
  auto& parent = GameObject::Create("gate");
  GameObject* cup = runtime.world().Instantiate("ColorItem", &parent);
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->Name(), "ColorItem");
  EXPECT_EQ(cup->Parent(), &parent);
  EXPECT_NE(cup->Find("lid"), nullptr);
  EXPECT_EQ(runtime.world().Instantiate("Missing"), nullptr);
  EXPECT_EQ(runtime.TakeFaults().size(), 1u);
}

TEST_F(SceneTest, AFailingHookIsReportedAndOthersStillRun) {
  class Broken : public Component {
   protected:
    // The exception must not leave the frame: its text ends up in a fault, and the other component
    // still gets its update.
    void Update() override { throw std::runtime_error("lid stuck"); }
  };
  std::vector<std::string>& lines = notes;
  GameObject::Create("broken").Add<Broken>();
  GameObject::Create("fine").Add<Journal>(lines, "f");
  Frames(1);
  EXPECT_EQ(lines.back(), "f:update");
  auto faults = runtime.TakeFaults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("lid stuck"), std::string::npos);
}

TEST_F(SceneTest, WeakHandlesOfReusedSlotsStayEmpty) {
  Weak<GameObject> first = GameObject::Create("first");
  Destroy(*first);
  Frames(1);
  auto& second = GameObject::Create("second");  // may reuse the slot
  // Even if both objects had the same slot, the old handle must not start pointing at the new
  // object.
  EXPECT_FALSE(first);
  EXPECT_TRUE(Weak<GameObject>(second));
}

TEST_F(SceneTest, RoutinesStopWhenTheObjectIsDeactivated) {
  class Ticker : public Component {
   public:
    int ticks = 0;
    // The coroutine holds only a reference to the component, so it must not be resumed once the
    // component is gone.
    static Task<> Tick(Ticker& self) {
      for (;;) {
        // Waiting comes before counting, so enabling adds no tick by itself and three frames give
        // exactly three.
        co_await NextFrame();
        ++self.ticks;
      }
    }

   protected:
    void OnEnable() override { StartRoutine(Tick(*this)); }
  };
  auto& object = GameObject::Create("ticker");
  auto& ticker = object.Add<Ticker>();
  Frames(3);
  EXPECT_EQ(ticker.ticks, 3);
  object.SetActive(false);
  Frames(3);
  EXPECT_EQ(ticker.ticks, 3);
  object.SetActive(true);  // OnEnable starts it again
  Frames(2);
  // The count lives in the component rather than the routine, so the restart carries on from 3 and
  // two more frames make 5.
  EXPECT_EQ(ticker.ticks, 5);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Listens while it lives; its subscription is a member, so it ends with the component.
class Listener : public Component {
 public:
  // The handler captures the counter by reference and not the component, so calls must outlive the
  // subscription.
  Listener(Event<>& event, int& calls) {
    _subscription = event.Subscribe([&calls] { ++calls; });
  }

 private:
  Subscription _subscription;
};

TEST_F(SceneTest, AHandlerEndsWithItsDestroyedOwnerEvenDuringADispatch) {
  Event<> event;
  int calls = 0;
  auto& first = GameObject::Create("first");
  first.Add<Listener>(event, calls);
  auto& second = GameObject::Create("second");
  second.Add<Listener>(event, calls);
  // A handler subscribed before both destroys them in the middle of a dispatch.
  Subscription destroyer = event.Subscribe([a = Weak<GameObject>(first), b = Weak<GameObject>(second)] {
    for (GameObject* o : {a.Get(), b.Get()})
      if (o) Destroy(*o);
  });
  event.Raise();
  EXPECT_EQ(calls, 2);  // destruction waits for the end of the frame
  Frames(1);
  calls = 0;
  event.Raise();
  EXPECT_EQ(calls, 0);
  // Only the destroyer is left; the listeners' subscriptions went with their components.
  EXPECT_EQ(event.HandlerCount(), 1u);
}

}  // namespace
}  // namespace engine
