/*
 * Exercises object and component pools, activity switches, hierarchy searches, image sizing, timed
 * fills and sorting orders against a live world. The pool tests share one template and two parents
 * from the fixture: items are prepared under one parent and obtained under the other. An item
 * counts as free while its object is switched off, so the tests steer Obtain by toggling activity.
 * Steps that depend on destruction or tweens must advance the runtime before they check anything.
 */
#include "util/ComponentHelpers.h"

#include <gtest/gtest.h>

#include "UtilFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"

using namespace util;
using engine::GameObject;
using engine::Vec2;

namespace {

class ComponentHelpersTest : public util::testing::UtilTest {
 protected:
  // Prepare and Obtain refer to the template by name, so it is registered before a test body runs.
  // Its RectTransform is what the component pools hold on to.
  ComponentHelpersTest() {
    runtime.world().RegisterTemplate("Item", [](GameObject& root) { root.Add<engine::RectTransform>(); });
  }
  GameObject& list = runtime.world().CreateObject("List");
  GameObject& other = runtime.world().CreateObject("Other");

  // A pool of three items, those at the given indexes switched off.
  Pool<GameObject> PoolOfThree(std::initializer_list<int> off) {
    Pool<GameObject> pool;
    Prepare(pool, "Item", list, 3);
    // Switched on explicitly, because prepared items count as free and would otherwise be handed
    // out.
    for (auto& item : pool) item->SetActive(true);
    for (int i : off) pool[size_t(i)]->SetActive(false);
    return pool;
  }
};

TEST_F(ComponentHelpersTest, ObtainReusesTheFirstFreeItem) {
  Pool<GameObject> pool = PoolOfThree({1});
  // A position other than zero makes the reset done by Obtain visible.
  pool[1]->transform().SetLocalPosition({5, 5, 0});
  GameObject& item = Obtain(pool, "Item", other, "Row");
  EXPECT_EQ(&item, pool[1].Get());
  // A reused item comes back still switched off, so the caller has to activate it. Until then it
  // stays free and the next Obtain may return it again.
  EXPECT_FALSE(item.ActiveSelf());
  EXPECT_EQ(item.Parent(), &other);
  EXPECT_EQ(item.transform().LocalPosition(), engine::Vec3(0));
  EXPECT_EQ(pool.size(), 3u);
}

TEST_F(ComponentHelpersTest, ObtainMakesAnItemWhenAllAreInUse) {
  Pool<GameObject> pool = PoolOfThree({});
  GameObject& made = Obtain(pool, "Item", other, "Row");
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(made.Name(), "Row");
  // Unlike a reused item, a newly made one is already active, so the next call has to make
  // another. Without a name that one is called after the template.
  EXPECT_TRUE(made.ActiveSelf());
  EXPECT_EQ(Obtain(pool, "Item", other).Name(), "Item");
  // Free then Obtain hands out the first item again.
  Free(pool, &list);
  EXPECT_EQ(&Obtain(pool, "Item", other, ""), pool[0].Get());
  // An item destroyed elsewhere is skipped, never handed out.
  Free(pool);
  engine::Destroy(*pool[0]);
  // Running a frame lets the destruction take effect before the pool is asked again.
  Frames(1);
  EXPECT_EQ(&Obtain(pool, "Item", other, ""), pool[1].Get());
}

TEST_F(ComponentHelpersTest, CappedPoolHandsOutTheLastItemWhenFull) {
  Pool<GameObject> pool = PoolOfThree({});
  GameObject* last = pool[2].Get();
  // All three items are in use and the cap is 3, so the last one is handed out although it is
  // active.
  EXPECT_EQ(&Obtain(pool, "Item", other, 3, "Row"), last);
  EXPECT_EQ(pool.size(), 3u);
  // A cap below the current size does not trim the pool: it keeps its three items and again gives
  // the last.
  EXPECT_EQ(&Obtain(pool, "Item", other, 1, "Row"), last);
  EXPECT_EQ(pool.size(), 3u);
  // With room it makes one; a free item is taken from the back and moved to the end.
  GameObject& made = Obtain(pool, "Item", other, 5, "Row");
  EXPECT_EQ(pool.size(), 4u);
  EXPECT_EQ(made.Name(), "Row");
  GameObject* first = pool[0].Get();
  first->SetActive(false);
  first->transform().SetLocalScale(3.0f);
  EXPECT_EQ(&Obtain(pool, "Item", other, 5, "Row"), first);
  EXPECT_EQ(pool.back().Get(), first);
  EXPECT_EQ(first->transform().LocalScale(), engine::Vec3(1));
}

TEST_F(ComponentHelpersTest, ComponentPools) {
  Pool<engine::RectTransform> pool;
  Prepare(pool, "Item", list, 2, "Cell");
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[1]->gameObject().Name(), "Cell");
  EXPECT_EQ(&Obtain(pool, "Item", other), pool[0].Get());
  // Both are switched on by hand because Obtain leaves a reused item off. Otherwise the call below
  // would find a free one and the pool would stay at two.
  pool[0]->gameObject().SetActive(true);
  pool[1]->gameObject().SetActive(true);
  Obtain(pool, "Item", other);
  EXPECT_EQ(pool.size(), 3u);
}

TEST_F(ComponentHelpersTest, SetActiveOnAMissingTargetLogsAndGoesOn) {
  GameObject& doomed = runtime.world().CreateObject("Doomed");
  engine::Destroy(doomed);
  // Cleared after Destroy, so that only the calls below are counted.
  log.lines.clear();
  SetActive(&doomed, false);
  SetActive(static_cast<engine::Component*>(nullptr), true);
  EXPECT_FALSE(IsActive(nullptr));
  // The weak handle is taken before the frame runs, while the reference to the object can still be
  // used.
  engine::Weak<GameObject> gone(doomed);
  Frames(1);
  SetActive(gone, true);
  // Four calls had no usable target: the three SetActive calls and the IsActive query.
  EXPECT_EQ(log.lines.size(), 4u);
  auto& rect = list.Add<engine::RectTransform>();
  SetActive(&rect, false);
  EXPECT_FALSE(IsActive(&rect));
}

TEST_F(ComponentHelpersTest, Searches) {
  GameObject& a = runtime.world().CreateObject("A", &list);
  GameObject& button = runtime.world().CreateObject("Button", &a);
  GameObject& b = runtime.world().CreateObject("B", &list);
  // Depth first and without the root: Button, a child of A, comes before B.
  EXPECT_EQ(GetAllChildren(list), (std::vector<GameObject*>{&a, &button, &b}));
  // This search ignores case and wants the whole name; passing true accepts a part of it.
  // FindChildObjects below does respect case, so "button" finds nothing there.
  EXPECT_EQ(FindChildObject(list, "button"), &button);
  EXPECT_EQ(FindChildObject(list, "UTT", true), &button);
  std::vector<GameObject*> found;
  FindChildObjects(list, "button", found);
  EXPECT_TRUE(found.empty());
  FindChildObjects(list, "Butt", found, true);
  EXPECT_EQ(found, std::vector<GameObject*>{&button});

  auto& inChild = button.Add<engine::RectTransform>();
  auto& inB = b.Add<engine::RectTransform>();
  EXPECT_EQ(FindComponentInChildrenWithIndex<engine::RectTransform>(list, 0), &inChild);
  auto& own = list.Add<engine::RectTransform>();
  // The root's own component counts first and pushes the others back: own is 0, inChild 1 and inB
  // 2. Indexes outside that range give null.
  EXPECT_EQ(FindComponentInChildrenWithIndex<engine::RectTransform>(list, 0), &own);
  EXPECT_EQ(FindComponentInChildrenWithIndex<engine::RectTransform>(list, 2), &inB);
  EXPECT_EQ(FindComponentInChildrenWithIndex<engine::RectTransform>(list, 3), nullptr);
  EXPECT_EQ(FindComponentInChildrenWithIndex<engine::RectTransform>(list, -1), nullptr);
  // With false the whole name must match. A partial match would stop at Button, which is visited
  // earlier and also contains a b.
  EXPECT_EQ(FindComponentInChildren<engine::RectTransform>(list, "b", false), &inB);
  EXPECT_EQ(FindComponentInParent<engine::RectTransform>(a), &own);
  std::vector<engine::RectTransform*> rects{&inB, &own, &inChild};
  // Ordered by the names of the owning objects: B, Button, List.
  EXPECT_EQ(SortByName<engine::RectTransform>(rects), (std::vector<engine::RectTransform*>{&inB, &inChild, &own}));
  EXPECT_EQ(Find<engine::RectTransform>(rects, "Button"), &inChild);
}

TEST_F(ComponentHelpersTest, ImageSizing) {
  auto& image = runtime.world().CreateObject("Image").Add<engine::Image>();
  // With no sprite size set yet there is no ratio to follow, and the result is a square of the
  // given height.
  EXPECT_EQ(SketchByHeight(image, 40, false), Vec2(40, 40));
  image.sprite.size = {200, 100};
  struct Case {
    Vec2 (*resize)(engine::Image&);
    Vec2 expected;
  };
  // The sprite is 200 by 100. A last argument of true caps the result at that size, so height 150
  // gives 200 by 100 and not 300 by 150. SetNativeSize limits the axes separately, so 150 by 150
  // gives 150 by 100 and the ratio is lost.
  const Case cases[] = {
      {[](engine::Image& i) { return SketchByHeight(i, 50, false); }, {100, 50}},
      {[](engine::Image& i) { return SketchByHeight(i, 150, true); }, {200, 100}},
      {[](engine::Image& i) { return SketchByWidth(i, 100, false); }, {100, 50}},
      {[](engine::Image& i) { return Sketch(i, {100, 100}, false); }, {100, 50}},
      {[](engine::Image& i) { return Sketch(i, {1000, 1000}, true); }, {200, 100}},
      {[](engine::Image& i) { return SetNativeSize(i, {150, 150}); }, {150, 100}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.resize(image), c.expected);
    EXPECT_EQ(image.rectTransform().Size(), c.expected);
  }
  // The axis that is too short grows to restore the ratio of 2: here the width goes from 100 to
  // 200, and below, 300 by 100 becomes 300 by 150.
  image.rectTransform().SetSize({100, 100});
  PerfectRatio(&image);
  EXPECT_EQ(image.rectTransform().Size(), Vec2(200, 100));
  image.rectTransform().SetSize({300, 100});
  PerfectRatio(&image);
  EXPECT_EQ(image.rectTransform().Size(), Vec2(300, 150));
  image.type = engine::ImageType::Sliced;
  image.rectTransform().SetSize({300, 50});
  PerfectRatio(&image);
  // A sliced image gets a border scale instead: the height of 50 over the sprite's 100.
  EXPECT_FLOAT_EQ(image.borderScale, 0.5f);
}

TEST_F(ComponentHelpersTest, FillSmoothTakesAtLeastTheMinimum) {
  runtime.AddSystem<engine::TweenSystem>();
  auto& image = runtime.world().CreateObject("Bar").Add<engine::Image>();
  // The time is the distance times one second, but at least 0.8. From 0.2 to 0.7 would take 0.5
  // and is raised to 0.8; from 0.2 to 1 takes 0.8 anyway. Both are therefore unfinished at 0.75
  // and done at 0.85.
  for (float target : {0.7f, 1.0f}) {
    image.fillAmount = 0.2f;
    FillSmooth(image, target, 1, 0.8f);
    Seconds(0.75f);
    EXPECT_LT(image.fillAmount, target);
    Seconds(0.1f);
    EXPECT_EQ(image.fillAmount, target);
  }
  // A new fill replaces the running one.
  image.fillAmount = 0;
  FillSmooth(image, 1, 1, 0);
  Seconds(0.5f);
  FillSmooth(image, 0, 1, 0);
  Seconds(1);
  // Had the first fill gone on as well, it would have pulled the amount towards 1.
  EXPECT_EQ(image.fillAmount, 0);
}

TEST_F(ComponentHelpersTest, SortingOrdersCloseGapsAndKeepTies) {
  std::vector<engine::SpriteRenderer*> renderers;
  for (int order : {20, 5, 9, 5}) {
    auto& r = runtime.world().CreateObject("Sprite").Add<engine::SpriteRenderer>();
    r.SetSortingOrder(order);
    renderers.push_back(&r);
  }
  ReorderSortingOfSpriteRenderers(renderers);
  std::vector<int> orders;
  orders.reserve(renderers.size());
  for (auto* r : renderers) orders.push_back(r->SortingOrder());
  // The distinct orders 5, 9 and 20 become 0, 1 and 2, and the two renderers at 5 share 0.
  EXPECT_EQ(orders, (std::vector<int>{2, 0, 1, 0}));
}

}  // namespace
