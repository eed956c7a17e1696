/*
 * Checks how services are registered by type and found again, from a locator on an object outward
 * to the scene's locator and then the global one. The global locator comes into being on first
 * use, while a scene locator is set up by a bootstrapper component, on creation or earlier if a
 * lookup needs it. Services are registered by reference and compared by address, so a lookup must
 * return the very object the test owns. Refused registrations and missing services are told apart
 * by their log lines.
 */
#include "core/sdk/ServiceLocator.h"

#include "CoreFixture.h"

namespace core {
namespace {

class AdService {
 public:
  virtual ~AdService() = default;
  // Lets a check tell which of two registered services a lookup returned.
  int id = 0;
};
class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
};
struct Ads final : AdService {
  explicit Ads(int n) { id = n; }
};
// A service that is a scene object.
class AdComponent final : public engine::Component, public AdService {};

using ServiceLocatorTest = testing::CoreTest;

TEST_F(ServiceLocatorTest, RegisteringFirstMakesAPersistentGlobalLocator) {
  Ads ads(1);
  // No locator exists yet, so this call has to create the global one before it can store the
  // service.
  GlobalService<AdService>::Register(ads);
  ServiceLocator& global = ServiceLocator::Global();
  EXPECT_EQ(global.gameObject().Name(), "ServiceLocator [Global]");
  EXPECT_EQ(&global.gameObject().scene(), &runtime.world().PersistentScene());
  EXPECT_TRUE(global.IsGlobal());
  EXPECT_EQ(GlobalService<AdService>::Global(), &ads);
}

TEST_F(ServiceLocatorTest, FirstRegistrationWinsAndADuplicateIsLogged) {
  Ads first(1), second(2);
  GlobalService<AdService>::Register(first);
  GlobalService<AdService>::Register(second);
  EXPECT_EQ(GlobalService<AdService>::Global()->id, 1);
  EXPECT_EQ(
      LogCount("ServiceManager.Register: Service of type core::(anonymous namespace)::AdService already registered"),
      1u);
}

TEST_F(ServiceLocatorTest, MissingServiceExistIsSilentGlobalLogsEachCall) {
  // Exist has to come first: it must leave the log empty, whereas the two Global calls below add
  // one line each.
  EXPECT_FALSE(GlobalService<RemoteConfig>::Exist());
  EXPECT_EQ(LogCount("is null!"), 0u);
  EXPECT_EQ(GlobalService<RemoteConfig>::Global(), nullptr);
  EXPECT_EQ(GlobalService<RemoteConfig>::Global(), nullptr);
  EXPECT_EQ(LogCount("error: RemoteConfig is null!"), 2u);
  try {
    // Get throws where TryGet returns null, and the message carries the full type name, unlike the
    // short name in the log line.
    ServiceLocator::Global().Get<RemoteConfig>();
    FAIL() << "no failure";
  } catch (const std::invalid_argument& failure) {
    EXPECT_STREQ(failure.what(), "Could not resolve type 'core::(anonymous namespace)::RemoteConfig'.");
  }
}

TEST_F(ServiceLocatorTest, LookUpWalksOutwardAndANearerServiceShadows) {
  Ads global(1), scene(2), parent(3), child(4);
  ServiceLocator::Global().Register<AdService>(global);

  auto& sceneObject = engine::GameObject::Create("scene services");
  sceneObject.Add<SceneLocatorBootstrapper>();
  // The bootstrapper puts a ServiceLocator on its own object as it is added, so it can be fetched
  // without running a frame.
  ServiceLocator& sceneLocator = *sceneObject.Get<ServiceLocator>();
  auto& parentObject = engine::GameObject::Create("parent");
  ServiceLocator& parentLocator = parentObject.Add<ServiceLocator>();
  // This object has no locator of its own, so the walk from child to parent must pass over it
  // rather than stop.
  auto& middle = engine::GameObject::Create("middle", &parentObject);
  auto& childObject = engine::GameObject::Create("child", &middle);
  ServiceLocator& childLocator = childObject.Add<ServiceLocator>();

  // Only the global locator holds the service at this point. The registrations below move inward
  // one level at a time, and each must hide the one outside it.
  EXPECT_EQ(childLocator.TryGet<AdService>(), &global);
  sceneLocator.Register<AdService>(scene);
  EXPECT_EQ(childLocator.TryGet<AdService>(), &scene);
  parentLocator.Register<AdService>(parent);
  EXPECT_EQ(childLocator.TryGet<AdService>(), &parent);
  childLocator.Register<AdService>(child);
  EXPECT_EQ(childLocator.TryGet<AdService>(), &child);
  EXPECT_EQ(sceneLocator.TryGet<AdService>(), &scene);  // the scene's own locator skips itself, ends at global

  // A type only the global one has is found from the deepest locator; For finds the nearest.
  class Tracking {};
  // Tracking has no virtual members, so a service type need not be polymorphic.
  Tracking tracking;
  ServiceLocator::Global().Register<Tracking>(tracking);
  EXPECT_EQ(childLocator.TryGet<Tracking>(), &tracking);
  EXPECT_EQ(&ServiceLocator::For(childLocator), &childLocator);
  EXPECT_EQ(&ServiceLocator::ForSceneOf(childLocator), &sceneLocator);
}

TEST_F(ServiceLocatorTest, DestroyedGlobalIsReplacedByAFreshEmptyOne) {
  Ads ads(1);
  GlobalService<AdService>::Register(ads);
  // A weak handle is needed because the locator is destroyed below, and a plain reference would
  // dangle.
  engine::Weak<ServiceLocator> first = ServiceLocator::Global();
  engine::Destroy(first->gameObject());
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_FALSE(GlobalService<AdService>::Exist());
  EXPECT_NE(&ServiceLocator::Global(), first.Get());
  // The replacement must not be taken for a second global locator while it is set up.
  EXPECT_EQ(LogCount("Another ServiceLocator"), 0u);
}

TEST_F(ServiceLocatorTest, SceneLocatorIsBootstrappedOnDemandBeforeItsCreation) {
  auto& sceneObject = engine::GameObject::Create("scene services");
  sceneObject.SetActive(false);  // its components are not created until it activates
  auto& bootstrapper = sceneObject.Add<SceneLocatorBootstrapper>();
  auto& other = engine::GameObject::Create("other");
  ServiceLocator& otherLocator = other.Add<ServiceLocator>();

  // The lookup must find the bootstrapper on its inactive object and run it at once, so both sides
  // give the same container.
  EXPECT_EQ(&ServiceLocator::ForSceneOf(otherLocator), &bootstrapper.Container());
  EXPECT_TRUE(bootstrapper.HasBootstrapped());
  // Activation now runs the ordinary creation step. As the locator is already bootstrapped, it
  // must not be configured a second time, which would show in the log.
  sceneObject.SetActive(true);
  EXPECT_EQ(LogCount("ConfigureForScene"), 0u);

  // A second scene locator is refused.
  auto& second = engine::GameObject::Create("second");
  second.Add<SceneLocatorBootstrapper>();
  EXPECT_EQ(LogCount("Another ServiceLocator is already configured for this scene"), 1u);
}

TEST_F(ServiceLocatorTest, ADestroyedSceneObjectServiceCountsAsAbsent) {
  auto& object = engine::GameObject::Create("ads");
  auto& component = object.Add<AdComponent>();
  GlobalService<AdService>::Register(component);
  EXPECT_EQ(GlobalService<AdService>::Global(), &component);
  // No frame runs between the destruction and the next check, so the service has to count as
  // absent at once.
  engine::Destroy(object);
  EXPECT_FALSE(GlobalService<AdService>::Exist());
  Ads replacement(9);
  // The dead entry must not block its type: this registration succeeds without the duplicate
  // message.
  GlobalService<AdService>::Register(replacement);
  EXPECT_EQ(GlobalService<AdService>::Global(), &replacement);
  EXPECT_EQ(LogCount("already registered"), 0u);
}

}  // namespace
}  // namespace core
