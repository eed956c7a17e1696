/*
 * Tests the object pools that PoolManager keeps by template key. Get makes or finds the pool for a
 * key and hands out an object through a task, and Return finds the way back by the object's name.
 * The fixture registers two templates: "cup", which counts its Prebuild calls, and "spark", which
 * returns itself after one second. The remaining tests cover failed and cancelled requests,
 * preloading and the timing of automatic returns.
 */
#include "core/pool/PoolManager.h"

#include "CoreFixture.h"
#include "engine/particles/ParticleSystem.h"

namespace core {
namespace {

class Prebuilt final : public engine::Component, public Prebuildable {
 public:
  void Prebuild() override { ++count; }
  int count = 0;
};

class PoolTest : public testing::CoreTest {
 protected:
  PoolTest() {
    runtime.world().RegisterTemplate("cup", [](engine::GameObject& root) { root.Add<Prebuilt>(); });
    runtime.world().RegisterTemplate(
        "spark", [](engine::GameObject& root) { root.Add<ReturnToPoolAfterDuration>().duration = 1; });
  }
  // Gives nullptr if the request is still not done after Finish. For a failed request Result()
  // throws instead, as the test of the unknown key shows.
  engine::GameObject* Take(std::string key, bool active = true) {
    engine::Task<engine::GameObject*> task = PoolManager::Instance().Get(std::move(key), {}, active);
    Finish(task);
    return task.IsDone() ? task.Result() : nullptr;
  }
  // The key must already have a pool: Find gives nullptr for an unknown one, and that is
  // dereferenced here.
  size_t Idle(std::string_view key) { return PoolManager::Instance().Find(key)->IdleCount(); }
};

TEST_F(PoolTest, ANewKeyMakesThreeAndGrowsByThree) {
  engine::GameObject* first = Take("cup");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "cup");
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->Get<Prebuilt>()->count, 1);
  EXPECT_EQ(Idle("cup"), 2u);
  Take("cup");
  Take("cup");
  EXPECT_EQ(Idle("cup"), 0u);
  // The pool is empty here, so this request makes three more cups and takes one, leaving two idle.
  Take("cup");
  EXPECT_EQ(Idle("cup"), 2u);
  EXPECT_EQ(runtime.world().ObjectCount(), 7u);  // the manager and six cups
}

// The templates live in memory: a new pool, like an existing one, hands out with no frame to wait for.
TEST_F(PoolTest, HandsOutAtOnceAndInactiveWhenAsked) {
  ASSERT_TRUE(PoolManager::Instance().Get("cup").IsDone());
  engine::Task<engine::GameObject*> task = PoolManager::Instance().Get("cup", {}, false);
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result()->ActiveSelf());
}

TEST_F(PoolTest, ReturnsGoByNameAndQueueAnObjectOnce) {
  engine::GameObject* cup = Take("cup");
  auto& elsewhere = engine::GameObject::Create("board");
  cup->SetParent(&elsewhere);
  PoolManager::Instance().Return(*cup);
  // The second return must not queue the cup again, or two later users would share one object. Two
  // idle plus this one make 3, not 4.
  PoolManager::Instance().Return(*cup);
  EXPECT_EQ(Idle("cup"), 3u);
  EXPECT_FALSE(cup->ActiveSelf());
  EXPECT_EQ(cup->Parent(), &PoolManager::Instance().gameObject());

  engine::GameObject* renamed = Take("cup");
  // With a name that matches no pool the object is still switched off, but it stays under its
  // current parent and the idle count remains 2.
  renamed->SetName("cup (moved)");
  renamed->SetParent(&elsewhere);
  PoolManager::Instance().Return(*renamed);
  EXPECT_FALSE(renamed->ActiveSelf());
  EXPECT_EQ(renamed->Parent(), &elsewhere);
  EXPECT_EQ(Idle("cup"), 2u);
}

TEST_F(PoolTest, AnUnknownKeyFailsStoresNothingAndIsTriedAgain) {
  engine::Task<engine::GameObject*> missing = PoolManager::Instance().Get("gate");
  Finish(missing);
  ASSERT_TRUE(missing.IsFaulted());
  EXPECT_THROW(missing.Result(), std::runtime_error);
  // No empty pool may stay behind under the key, since the request after the template is
  // registered has to start afresh.
  EXPECT_EQ(PoolManager::Instance().Find("gate"), nullptr);
  runtime.world().RegisterTemplate("gate", [](engine::GameObject&) {});
  EXPECT_NE(Take("gate"), nullptr);
}

TEST_F(PoolTest, ACancelledRequestHandsNothingOut) {
  engine::CancellationSource source;
  source.Cancel();
  engine::Task<engine::GameObject*> task = PoolManager::Instance().Get("cup", source.Token());
  Finish(task);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(PoolManager::Instance().Find("cup"), nullptr);
}

TEST_F(PoolTest, PreloadMakesOneOfEachMissingKey) {
  Take("cup");
  // "cup" already has a pool, so it gets nothing and keeps its two idle objects. "spark" gets a
  // pool of one, not the usual three.
  engine::Task<> preload = PoolManager::Instance().Preload({"cup", "spark"});
  Finish(preload);
  ASSERT_TRUE(preload.IsDone());
  EXPECT_FALSE(preload.IsFaulted());
  EXPECT_EQ(Idle("cup"), 2u);
  EXPECT_EQ(Idle("spark"), 1u);
  EXPECT_EQ(PoolManager::Instance().Find("spark")->PoolSize(), 1);
}

// The self-return scheduled by an earlier use must not return the object during a later one.
TEST_F(PoolTest, AStaleSelfReturnNeverCutsALaterUseShort) {
  // Taken at 0 s, returned at 0.5 s and taken again at 0.7 s. The check at 1.2 s lies past the
  // first deadline of 1.0 s, and the one at 1.8 s past the second use's deadline of 1.7 s.
  engine::GameObject* spark = Take("spark");
  Take("spark");
  Take("spark");  // the pool is empty now: the next one out is the one returned
  Seconds(0.5f);
  PoolManager::Instance().Return(*spark);  // its owner gives it back early
  Seconds(0.2f);
  engine::GameObject* again = Take("spark");
  ASSERT_EQ(again, spark);
  Seconds(0.5f);  // past the first use's deadline
  EXPECT_TRUE(spark->ActiveSelf());
  Seconds(0.6f);
  EXPECT_FALSE(spark->ActiveSelf());
  EXPECT_EQ(Idle("spark"), 3u);
}

TEST_F(PoolTest, ReturnDelayByParticleLifetimeIsTheLongest) {
  auto& effect = engine::GameObject::Create("effect");
  auto& returner = effect.Add<AutoReturnToPool>();
  returner.returnDelay = 0.5f;
  EXPECT_EQ(returner.ReturnDelay(), 0.5f);
  // The particle lifetimes replace returnDelay altogether: with no particle system below the
  // object the delay is 0, not 0.5.
  returner.byParticleLifetime = true;
  EXPECT_EQ(returner.ReturnDelay(), 0.0f);
  // The longest lifetime stands in the middle, so taking the first or the last child would give a
  // wrong answer.
  for (float lifetime : {2.0f, 4.0f, 3.0f}) {
    auto& child = engine::GameObject::Create("particles", &effect);
    child.Add<engine::ParticleSystem>().settings.lifetime = {1, lifetime};
  }
  EXPECT_EQ(returner.ReturnDelay(), 4.0f);
}

}  // namespace
}  // namespace core
