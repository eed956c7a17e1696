/*
 * Checks the host object behind the SDK's delayed calls and main-thread queue, along with the
 * settings lookup and the component that keeps an object across scenes. The tests step time by
 * hand through Seconds and Frames, so work that is delayed or posted from another thread waits
 * until the test moves on. Log text counts as behaviour here: a failing action or a missing
 * settings object shows up through LogCount.
 */
#include "core/sdk/SdkHost.h"

#include <stdexcept>
#include <thread>

#include "CoreFixture.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/Settings.h"

namespace core {
namespace {

using SdkHostTest = testing::CoreTest;

TEST_F(SdkHostTest, InstanceMakesOnePersistentHost) {
  SdkHost& host = SdkHost::Instance();
  EXPECT_EQ(&SdkHost::Instance(), &host);
  EXPECT_EQ(host.gameObject().Name(), "SdkHost");
  EXPECT_EQ(&host.gameObject().scene(), &runtime.world().PersistentScene());
  EXPECT_EQ(runtime.world().ObjectCount(), 1u);
}

TEST_F(SdkHostTest, DelayedCallsRunOnScaledTimeAndEndWithTheHost) {
  int calls = 0;
  SdkHost::Instance().InvokeDelay([&] { ++calls; }, 2);
  // At scale 0, five seconds of frames must not use up any of the two-second delay.
  engine::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(calls, 0);
  engine::SetTimeScale(1);
  Seconds(2.1f);
  EXPECT_EQ(calls, 1);

  SdkHost::Instance().InvokeDelay([&] { ++calls; }, 1);
  // The second call is still pending when its host goes, so the two seconds that follow must not
  // raise the count to 2.
  engine::Destroy(SdkHost::Instance().gameObject());
  Seconds(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SdkHostTest, ActionsFromAWorkerRunInOrderNextFrameAndAFailureStopsNoOther) {
  std::vector<int> ran;
  // The worker posts through a queue fetched beforehand, so it does not have to call Instance()
  // off the main thread.
  std::shared_ptr<MainThreadQueue> queue = SdkHost::Instance().Queue();
  std::thread worker([&] {
    queue->Post([&] { ran.push_back(1); });
    queue->Post([] { throw std::runtime_error("second failed"); });
    queue->Post([&] {
      ran.push_back(3);
      SdkHost::Instance().InvokeOnMainThread([&] { ran.push_back(4); });  // on the main thread: this drain
    });
    // An empty action must neither break the drain nor stay behind in the count.
    queue->Post({});
  });
  worker.join();
  EXPECT_TRUE(ran.empty());
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(LogCount("second failed"), 1u);
  EXPECT_EQ(queue->Count(), 0u);
}

TEST_F(SdkHostTest, MissingSettingsAreLoggedAtEveryAccessButNotByIsExist) {
  EXPECT_FALSE(Setting<SdkSettings>::IsExist());
  EXPECT_EQ(LogCount("Failed to get instance of"), 0u);
  EXPECT_EQ(Setting<SdkSettings>::Instance(), nullptr);
  EXPECT_EQ(Setting<SdkSettings>::Instance(), nullptr);
  EXPECT_EQ(LogCount("info: Failed to get instance of SdkSettings"), 2u);

  ProvideSetting(SdkSettings{.logLevel = SdkLogLevel::Warning});
  const SdkSettings* loaded = Setting<SdkSettings>::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->logLevel, SdkLogLevel::Warning);
  ProvideSetting(SdkSettings{.logLevel = SdkLogLevel::Silly});
  EXPECT_EQ(Setting<SdkSettings>::Instance(), loaded);  // kept once loaded
}

TEST_F(SdkHostTest, KeepAcrossScenesDetachesAndPersists) {
  auto& parent = engine::GameObject::Create("parent");
  auto& child = engine::GameObject::Create("child", &parent);
  child.Add<KeepAcrossScenes>();
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_EQ(&child.scene(), &runtime.world().PersistentScene());
}

}  // namespace
}  // namespace core
