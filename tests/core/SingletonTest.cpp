/*
 * Checks singletons that live as components in a scene, singletons that outlive scenes, and plain
 * objects kept one per type and runtime. Asking for an instance finds an active one or creates it,
 * and a component created later as a duplicate takes its whole object down with it. Such removals
 * are checked through weak handles after a frame has run, because the objects are gone by then.
 */
#include "core/Singleton.h"

#include "CoreFixture.h"

namespace core {
namespace {

class Director final : public SceneSingleton<Director> {};
class Keeper final : public PersistentSingleton<Keeper> {};

struct Counter {
  int value = 0;
};
struct OtherCounter {
  int value = 0;
};

class SingletonTest : public testing::CoreTest {
 protected:
  SingletonTest() {
    // Both scenes are built empty, so whatever a test finds after a load was made by the test or
    // by Instance().
    runtime.world().RegisterScene("menu", [](engine::Scene&) {});
    runtime.world().RegisterScene("level", [](engine::Scene&) {});
  }
  void LoadScene(const char* key) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(runtime.world().LoadScene(key));
    // The frame lets the load finish and the old scene's objects go before the test looks.
    Frames(1);
  }
};

TEST_F(SingletonTest, InstanceMakesOneNamedObjectWhenNoneExists) {
  Director& director = Director::Instance();
  EXPECT_EQ(&Director::Instance(), &director);
  EXPECT_EQ(director.gameObject().Name(), "[Singleton]Director");
  EXPECT_EQ(&director.gameObject().scene(), &runtime.world().ActiveScene());

  Keeper& keeper = Keeper::Instance();
  EXPECT_EQ(keeper.gameObject().Name(), "Keeper");
  EXPECT_EQ(&keeper.gameObject().scene(), &runtime.world().PersistentScene());
}

TEST_F(SingletonTest, SceneInstanceGoesWithItsSceneWhilePersistentOneStays) {
  engine::Weak<Director> director = Director::Instance();
  Keeper& keeper = Keeper::Instance();
  LoadScene("level");
  EXPECT_FALSE(director);
  EXPECT_NE(&Director::Instance(), director.Get());
  EXPECT_EQ(&Keeper::Instance(), &keeper);
}

TEST_F(SingletonTest, FirstCreatedStaysAndADuplicateDestroysItsWholeObject) {
  auto& first = engine::GameObject::Create("first");
  first.Add<Director>();
  auto& second = engine::GameObject::Create("second");
  // The child gives the duplicate's object some content, so the test covers an object that holds
  // more than the component.
  engine::GameObject::Create("child", &second);
  second.Add<Director>();
  engine::Weak<engine::GameObject> secondHandle = second;

  EXPECT_EQ(&Director::Instance().gameObject(), &first);
  EXPECT_EQ(first.Name(), "first");  // a placed scene instance keeps its name
  Frames(1);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(&Director::Instance().gameObject(), &first);
}

TEST_F(SingletonTest, PersistentInstancePlacedInASceneIsRenamedAndKept) {
  auto& placed = engine::GameObject::Create("placed");
  placed.Add<Keeper>();
  // The rename happens as the component is added, before any frame runs.
  EXPECT_EQ(placed.Name(), "[PersistentSingleton] Keeper");
  LoadScene("level");
  EXPECT_EQ(&Keeper::Instance().gameObject(), &placed);

  // A duplicate that arrives after the scene change must lose to the kept instance and must not
  // alter its name.
  auto& late = engine::GameObject::Create("late");
  late.Add<Keeper>();
  engine::Weak<engine::GameObject> lateHandle = late;
  Frames(1);
  EXPECT_FALSE(lateHandle);
  EXPECT_EQ(placed.Name(), "[PersistentSingleton] Keeper");
}

TEST_F(SingletonTest, InstanceFindsAnActiveComponentButNotAnInactiveOne) {
  auto& hidden = engine::GameObject::Create("hidden");
  hidden.SetActive(false);
  hidden.Add<Director>();  // not created until its object activates
  // The hidden component has not been created yet, so Instance() passes over it and makes a new
  // object.
  Director& made = Director::Instance();
  EXPECT_NE(&made.gameObject(), &hidden);
  EXPECT_EQ(made.gameObject().Name(), "[Singleton]Director");

  // Activating the hidden one later runs its creation step: it is a duplicate now.
  engine::Weak<engine::GameObject> hiddenHandle = hidden;
  hidden.SetActive(true);
  Frames(1);
  EXPECT_FALSE(hiddenHandle);
  EXPECT_EQ(&Director::Instance(), &made);
}

TEST_F(SingletonTest, OfGivesOneObjectPerTypeAndANewRuntimeStartsClean) {
  Of<Counter>().value = 5;
  EXPECT_EQ(&Of<Counter>(), &Of<Counter>());
  EXPECT_EQ(Of<OtherCounter>().value, 0);
  // Still 0 although Of<Counter>() holds 5 in the same runtime.
  EXPECT_EQ(MessageOf<Counter>().value, 0);  // the message store is apart
  {
    // The inner runtime is the current one only within this block. Its counter starts at 0, and
    // when it ends the outer runtime's 5 is visible again.
    engine::Runtime other;
    EXPECT_EQ(Of<Counter>().value, 0);
  }
  EXPECT_EQ(Of<Counter>().value, 5);
}

}  // namespace
}  // namespace core
