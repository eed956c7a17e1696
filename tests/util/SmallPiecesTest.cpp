/*
 * Checks the object pool, the component singleton and the scroll focus helpers in a small scene
 * built for each test. Pool and singleton tests follow the life of objects, and run a frame after
 * destroying one so that it is gone before the next step. The scroll tests compare normalized
 * positions, where 0 and 1 are the two ends of the scrollable range.
 */
#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "util/ScrollFocus.h"
#include "util/SimplePool.h"
#include "util/Singleton.h"

using namespace util;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The smallest singleton there can be: it passes itself to the base, and its name becomes that of
// the object made for it.
class Store final : public Singleton<Store> {
 public:
  static constexpr std::string_view SingletonName = "Store";
};

class SimplePoolTest : public util::testing::UtilTest {
 protected:
  SimplePoolTest() {
    // The template builds nothing, as the tests look just at names, state and position. The pool
    // and runtime are ready here, since bases and members are set up before the constructor body
    // runs.
    runtime.world().RegisterTemplate("Coin", [](GameObject&) {});
  }
  SimplePool& pool = SimplePool::Current();
  engine::Quat none{1, 0, 0, 0};
};

// A returned copy is switched off and waits. The next spawn hands out the same object, switched on
// and placed anew, so references to a despawned object may later point at one in use again.
TEST_F(SimplePoolTest, SpawnNamesNewCopiesAndReusesReturnedOnes) {
  GameObject& first = pool.Spawn("Coin", {1, 2, 0}, none);
  GameObject& second = pool.Spawn("Coin", {0, 0, 0}, none);
  EXPECT_EQ(first.Name(), "Coin (1)");
  EXPECT_EQ(second.Name(), "Coin (2)");
  pool.Despawn(first);
  EXPECT_FALSE(first.ActiveSelf());
  GameObject& again = pool.Spawn("Coin", {5, 0, 0}, none);
  EXPECT_EQ(&again, &first);
  EXPECT_TRUE(again.ActiveSelf());
  EXPECT_EQ(again.transform().Position(), Vec3(5, 0, 0));
  // A waiting copy destroyed meanwhile is skipped.
  pool.Despawn(second);
  engine::Destroy(second);
  Frames(1);
  // The count goes on from the copies made so far and does not give the number of the destroyed
  // one again.
  EXPECT_EQ(pool.Spawn("Coin", {0, 0, 0}, none).Name(), "Coin (3)");
}

TEST_F(SimplePoolTest, PreloadLeavesWaitingCopies) {
  pool.Preload("Coin", 4);
  EXPECT_EQ(pool.WaitingCount("Coin"), 4u);
  // The preloaded copies hold numbers 1 to 4, so a "Coin (5)" in this loop would mean a new one
  // was made while others were waiting.
  for (int i = 0; i < 4; ++i) EXPECT_NE(pool.Spawn("Coin", {0, 0, 0}, none).Name(), "Coin (5)");
  EXPECT_EQ(pool.Spawn("Coin", {0, 0, 0}, none).Name(), "Coin (5)");
}

TEST_F(SimplePoolTest, DespawnDestroysStrangers) {
  GameObject& stranger = runtime.world().CreateObject("Stranger");
  pool.Despawn(stranger);
  // An object the pool did not make is destroyed rather than kept for reuse, and a log line says
  // so.
  EXPECT_TRUE(stranger.IsDestroying());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back(), "info: Object 'Stranger' wasn't spawned from a pool. Destroying it instead.");
}

class ComponentSingletonTest : public util::testing::UtilTest {};

// The first access makes an object when the scene has none, and later ones return the same
// instance.
TEST_F(ComponentSingletonTest, FoundMadeAndReplaced) {
  Store& made = Store::Instance();
  EXPECT_EQ(made.gameObject().Name(), "Store");
  EXPECT_EQ(&Store::Instance(), &made);
  // A second one destroys its own object; the first stays.
  GameObject& extra = runtime.world().CreateObject("Extra");
  extra.Add<Store>();
  EXPECT_TRUE(extra.IsDestroying());
  EXPECT_EQ(&Store::Instance(), &made);
  Frames(1);
  // Destroying the instance lets the next access find another in the scene.
  engine::Destroy(made.gameObject());
  Frames(1);
  GameObject& placed = runtime.world().CreateObject("Placed");
  // With the old instance gone, this one is not taken for a second and stays.
  Store& other = placed.Add<Store>();
  EXPECT_EQ(&Store::Instance(), &other);
}

class ScrollFocusTest : public util::testing::UtilTest {
 protected:
  // A vertical list 200 units high of content 1000 units high.
  engine::ScrollRect& MakeList(Vec2 content) {
    auto& view = runtime.world().CreateObject("List").Add<engine::ScrollRect>();
    view.SetViewport({0, 0, 100, 200});
    view.SetContentSize(content);
    view.SetNormalizedPosition({0.3f, 0.5f});
    return view;
  }
};

TEST_F(ScrollFocusTest, CentresAPointAndClampsAtTheEnds) {
  engine::ScrollRect& list = MakeList({100, 1000});
  // The view can move over 1000 - 200 = 800 units, and half its height goes below the point: (500
  // - 100) / 800 = 0.5. For 980 the result would be 1.1 and for 20 it would be -0.1, so both are
  // clamped.
  EXPECT_FLOAT_EQ(CalculateFocusedScrollPosition(list, Vec2(50, 500)).y, 0.5f);
  EXPECT_FLOAT_EQ(CalculateFocusedScrollPosition(list, Vec2(50, 980)).y, 1.0f);
  EXPECT_FLOAT_EQ(CalculateFocusedScrollPosition(list, Vec2(50, 20)).y, 0.0f);
  FocusAtPoint(list, {50, 300});
  EXPECT_FLOAT_EQ(list.NormalizedPosition().y, 0.25f);
  // Content that fits keeps its position.
  engine::ScrollRect& shortList = MakeList({100, 150});
  Vec2 before = shortList.NormalizedPosition();
  // Neither axis has anything to scroll, so there is no range to divide by and both parts of the
  // old position come back.
  EXPECT_EQ(CalculateFocusedScrollPosition(shortList, Vec2(50, 100)), before);
}

// The same sum as for a point, taken at the item's centre: the middle row starts at 450 and is 100
// high, so (500 - 100) / 800 = 0.5. The outer rows have their centres less than half a view from
// the ends and are clamped.
TEST_F(ScrollFocusTest, CentresAnItemOfTheContent) {
  auto& view = runtime.world().CreateObject("View");
  auto& viewport = view.Add<engine::RectTransform>();
  viewport.Place({0, 0}, {0, 0}, {100, 200});
  auto& list = view.Add<engine::ScrollRect>();
  auto& content = runtime.world().CreateObject("Content", &view).Add<engine::RectTransform>();
  content.Place({0, 0}, {0, 0}, {100, 1000});
  // The sizes now come from the rectangles in the tree, not from numbers set on the list.
  list.content = content;
  auto makeRow = [&](float y) -> engine::RectTransform& {
    auto& row = runtime.world().CreateObject("Row", &content.gameObject()).Add<engine::RectTransform>();
    row.Place({0, 0}, {0, y}, {100, 100});
    return row;
  };
  engine::RectTransform& first = makeRow(0);
  engine::RectTransform& middle = makeRow(450);
  engine::RectTransform& last = makeRow(900);
  EXPECT_FLOAT_EQ(CalculateFocusedScrollPosition(list, first).y, 0);
  EXPECT_FLOAT_EQ(CalculateFocusedScrollPosition(list, last).y, 1);
  FocusOnItem(list, middle);
  EXPECT_FLOAT_EQ(list.NormalizedPosition().y, 0.5f);
}

}  // namespace
