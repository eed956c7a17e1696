/*
 * Tests the two ways SceneManager changes what the player sees. A real load replaces the scene
 * behind the loader screen, while a fake reload keeps the scene and runs a registered middle task
 * behind a cover. Both block input while they run and must give it back however they end. Actions
 * registered for a moment in the change are tied to an owner component and are dropped when that
 * owner is gone. The last fixture tests the update prompt, which is opened through the same
 * manager.
 */
#include "core/scene/SceneManager.h"

#include <stdexcept>

#include "CoreFixture.h"
#include "engine/async/Scheduler.h"
#include "engine/navigation/Navigation.h"

namespace core {
namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::Task;

// A component that stands for the level flow's director, which lives in the game scene.
class Director final : public engine::Component {};

// Unscaled time keeps this wait the same length whatever the game's time scale is.
engine::Task<> WaitSeconds(float seconds) { co_await engine::Delay(seconds, engine::TimeKind::Unscaled); }
// Waiting a frame first makes the failure come while the reload is awaiting the task, not during
// the call that creates it.
engine::Task<> FailAfterFrame() {
  co_await engine::NextFrame();
  throw std::runtime_error("the level did not load");
}

class SceneManagerTest : public testing::CoreTest {
 protected:
  SceneManagerTest() {
    navigation = &runtime.AddSystem<engine::Navigation>();
    GameObject& root = GameObject::Create("SceneManager");
    manager = &root.Add<SceneManager>();
    // Both entries match "GameScene", because the names are compared as prefixes. Their order
    // decides, and their very different timings show which one was taken.
    manager->scenesLoadingInfo = {{.sceneStartNameFormat = "Game", .fadeInDelay = 0.1f, .fadeInSpeed = 4},
                                  {.sceneStartNameFormat = "GameScene", .fadeInDelay = 2, .fadeInSpeed = 1}};
    auto& loader = GameObject::Create("Loader", &root).Add<SceneLoaderScreen>();
    loader.startLoadSceneDelay = 0.2f;
    loader.rootCanvasGroup = Group(loader.gameObject(), "Root");
    loader.fadeImageCanvas = Group(loader.gameObject(), "Fade");
    manager->sceneLoaderScreen = loader;
    auto& fake = GameObject::Create("Fake", &root).Add<SceneFakeLoaderScreen>();
    fake.rootCanvasGroup = Group(fake.gameObject(), "Cover");
    fake.fadeTransitionedImage = Group(fake.gameObject(), "Fade");
    // Level and menu get clearly different times, so that the length of a reload tells which pair
    // was used.
    fake.gameplayFadeTransitionedDuration = 0.5f;
    fake.gameplayFakeDelayAfterLoadInMilliseconds = 500;
    fake.menuFadeTransitionedDuration = 0.1f;
    fake.menuFakeDelayAfterLoadInMilliseconds = 0;
    manager->sceneFakeLoaderScreen = fake;
    // Each build of the scene counts once and makes a new Director, so gameScenes tells how many
    // real loads got as far as building.
    runtime.world().RegisterScene("GameScene", [this](engine::Scene&) {
      ++gameScenes;
      GameObject::Create("GameDirector").Add<Director>();
    });
    Frames(1);
  }
  static CanvasGroup& Group(GameObject& parent, std::string name) {
    return GameObject::Create(std::move(name), &parent).Add<CanvasGroup>();
  }
  CanvasGroup& Cover() { return *manager->sceneFakeLoaderScreen->rootCanvasGroup.Get(); }
  CanvasGroup& FakeFade() { return *manager->sceneFakeLoaderScreen->fadeTransitionedImage.Get(); }
  CanvasGroup& LoaderFade() { return *manager->sceneLoaderScreen->fadeImageCanvas.Get(); }
  // Either layer alone hides the game, so both must be inactive before the screen counts as
  // uncovered.
  bool Covered() { return Cover().gameObject().ActiveSelf() || FakeFade().gameObject().ActiveSelf(); }
  Director& NewDirector() { return GameObject::Create("GameDirector").Add<Director>(); }
  // Frames until no fake reload runs, at most ten seconds; the frames it took.
  int FinishReloads() {
    // The limit of 600 frames keeps a reload that never ends from hanging the test; the caller's
    // checks then fail instead.
    int frames = 0;
    while (manager->RunningFakeReloads() > 0 && frames < 600) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  engine::Navigation* navigation = nullptr;
  SceneManager* manager = nullptr;
  int gameScenes = 0;
};

TEST_F(SceneManagerTest, ARealLoadTakesTheFirstMatchingEntryAndRunsOneAtATime) {
  Task<> first = SceneManager::LoadSceneAsync("GameScene");
  EXPECT_TRUE(manager->IsLoadingScene());
  EXPECT_TRUE(navigation->IsInputBlocked());
  // A refused request gives back a finished task, not an error and not a place in a queue. That is
  // why gameScenes is 1 after the first load ends.
  Task<> second = SceneManager::LoadSceneAsync("GameScene");
  EXPECT_TRUE(second.IsDone());  // refused while the first runs
  Finish(first, 120);
  ASSERT_TRUE(first.IsDone());
  // Result() throws if the load failed, so a failure shows here with its own message.
  first.Result();
  EXPECT_EQ(gameScenes, 1);
  ASSERT_NE(manager->CurrentLoadingInfo(), nullptr);
  EXPECT_EQ(manager->CurrentLoadingInfo()->sceneStartNameFormat, "Game");
  EXPECT_EQ(manager->CurrentLoadingInfo()->LoadedSceneName, "GameScene");
  EXPECT_FALSE(manager->IsLoadingScene());
  EXPECT_FALSE(navigation->IsInputBlocked());

  // The "Game" entry reveals after 0.1 s at 4 per second: covered now, revealed within half a second.
  EXPECT_TRUE(LoaderFade().gameObject().ActiveSelf());
  Seconds(0.5f);
  EXPECT_FALSE(LoaderFade().gameObject().ActiveSelf());

  Task<> again = SceneManager::LoadSceneAsync("GameScene");
  Finish(again, 120);
  EXPECT_EQ(gameScenes, 2);
}

TEST_F(SceneManagerTest, AFailedOrAbandonedRealLoadTakesTheCoverDownAndAllowsTheNextLoad) {
  Task<> load = SceneManager::LoadSceneAsync("NoSuchScene");
  Finish(load, 120);
  ASSERT_TRUE(load.IsFaulted());
  EXPECT_THROW(load.Result(), std::runtime_error);
  EXPECT_FALSE(manager->sceneLoaderScreen->rootCanvasGroup->gameObject().ActiveSelf());
  EXPECT_FALSE(manager->IsLoadingScene());
  EXPECT_FALSE(navigation->IsInputBlocked());
  {
    // Destroying the task at the end of this block abandons the load, and the cover, the loading
    // flag and the input block must all be undone by that alone. Three frames are about 0.05 s,
    // well inside the 0.2 s start delay, so no scene has been built; hence gameScenes is 1 after
    // the next load.
    Task<> dropped = SceneManager::LoadSceneAsync("GameScene");
    Frames(3);
    EXPECT_TRUE(manager->sceneLoaderScreen->rootCanvasGroup->gameObject().ActiveSelf());
  }  // its caller gave up on it half way
  EXPECT_FALSE(manager->sceneLoaderScreen->rootCanvasGroup->gameObject().ActiveSelf());
  EXPECT_FALSE(manager->IsLoadingScene());
  EXPECT_FALSE(navigation->IsInputBlocked());
  Task<> next = SceneManager::LoadSceneAsync("GameScene");
  Finish(next, 120);
  EXPECT_EQ(gameScenes, 1);
}

TEST_F(SceneManagerTest, AnActionOfADirectorThatARealLoadReplacedIsDropped) {
  runtime.world().LoadScene("GameScene");
  Seconds(2);  // its first appearance has faded in
  Director* oldDirector = runtime.world().FindObjectOfType<Director>();
  int oldRuns = 0, liveRuns = 0, beforeRuns = 0;
  // The owner given here decides whether the action survives. This one belongs to a director
  // inside the scene that is about to be replaced, while the next belongs to the manager, which
  // stays through the load.
  SceneManager::RegisterAfterSceneAppeared([&] { ++oldRuns; }, *oldDirector);
  SceneManager::RegisterBeforeChangeScene([&] { ++beforeRuns; }, *manager);
  Task<> load = SceneManager::LoadSceneAsync("GameScene");
  Finish(load, 120);
  // Long enough for the reveal, after which an action still registered would have run: the "Game"
  // entry needs 0.1 s of delay and 0.25 s of fading.
  Seconds(1);
  EXPECT_EQ(oldRuns, 0);  // its director went with the old scene
  EXPECT_EQ(beforeRuns, 1);

  Director* newDirector = runtime.world().FindObjectOfType<Director>();
  ASSERT_NE(newDirector, oldDirector);
  SceneManager::RegisterAfterSceneAppeared([&] { ++liveRuns; }, *newDirector);
  Task<> reload = SceneManager::LoadSceneAsync("GameScene");
  Finish(reload, 120);
  Seconds(1);
  EXPECT_EQ(beforeRuns, 1);  // consumed by the first load
  EXPECT_EQ(liveRuns, 0);    // this director went too
  // The same action, now owned by the manager, does run. This proves that the zeros above come
  // from the dead owners and not from the action being ignored.
  SceneManager::RegisterAfterSceneAppeared([&] { ++liveRuns; }, *manager);
  Task<> last = SceneManager::LoadSceneAsync("GameScene");
  Finish(last, 120);
  Seconds(1);
  EXPECT_EQ(liveRuns, 1);
}

TEST_F(SceneManagerTest, AFakeReloadCoversRunsTheMiddleUncoversThenRunsTheAfterAction) {
  Director& director = NewDirector();
  int coveredCount = 0, middles = 0, afters = 0;
  engine::Subscription onCovered = manager->covered.Subscribe([&] { ++coveredCount; });
  // The body runs when the manager asks for the task, so its checks see the cover at that moment:
  // fully opaque, with input blocked. Only the wait it returns takes time.
  auto middle = [&]() -> Task<> {
    ++middles;
    EXPECT_EQ(Cover().alpha, 1);
    EXPECT_TRUE(navigation->IsInputBlocked());
    return WaitSeconds(0.2f);
  };
  // The flag chooses the timing: true takes the gameplay durations, false the menu ones.
  SceneManager::RegisterMiddleSceneAppeared(middle, true, director);
  SceneManager::RegisterAfterSceneAppeared([&] { ++afters; }, director);

  // The cover must be active and stop clicks before this call returns, so that no frame lets the
  // player touch the old level.
  SceneManager::LoadFakeSceneAsync();
  EXPECT_TRUE(Cover().gameObject().ActiveSelf());
  EXPECT_TRUE(Cover().blocksRaycasts);
  int toLevel = FinishReloads();
  EXPECT_EQ(coveredCount, 1);
  EXPECT_EQ(middles, 1);
  EXPECT_EQ(afters, 1);
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(navigation->IsInputBlocked());

  // A replay reuses the level's registrations; going home uses the menu's shorter timing.
  SceneManager::LoadFakeSceneAsync();
  FinishReloads();
  EXPECT_EQ(middles, 2);
  EXPECT_EQ(afters, 2);
  SceneManager::RegisterMiddleSceneAppeared(middle, false, director);
  // Registering nullptr clears the earlier action, so afters stays at 2 during the trip home.
  SceneManager::RegisterAfterSceneAppeared(nullptr, director);
  SceneManager::LoadFakeSceneAsync();
  int toMenu = FinishReloads();
  EXPECT_EQ(middles, 3);
  EXPECT_EQ(afters, 2);
  // Level: 0.5 s cover, 0.2 s middle, 0.5 s delay, 0.5 s uncover; menu: 0.1 + 0.2 + 0 + 0.1.
  EXPECT_NEAR(toLevel, 102, 4);
  EXPECT_NEAR(toMenu, 25, 4);
}

TEST_F(SceneManagerTest, EveryWayOutOfAFakeReloadUncoversAndGivesInputBack) {
  struct Case {
    const char* name;
    bool fail;       // the middle task fails
    bool ownerDies;  // the middle task's owner is destroyed while it runs
    bool deadOwner;  // the owner is gone before the reload starts
  };
  for (Case c : {Case{"fails", true, false, false}, Case{"owner dies", false, true, false},
                 Case{"owner dead before", false, false, true}}) {
    SCOPED_TRACE(c.name);
    Director& director = NewDirector();
    int afters = 0;
    bool fail = c.fail;
    // The wait of 5 s is longer than the 200 frames allowed below, about 3.3 s. A reload that sat
    // out the whole task after its owner died would therefore fail the check.
    SceneManager::RegisterMiddleSceneAppeared([fail] { return fail ? FailAfterFrame() : WaitSeconds(5); }, true,
                                              director);
    SceneManager::RegisterAfterSceneAppeared([&] { ++afters; }, director);
    if (c.deadOwner) {
      engine::Destroy(director.gameObject());
      // Lets the destruction take effect, so that the reload starts with an owner that is already
      // gone.
      Frames(1);
    }
    SceneManager::LoadFakeSceneAsync();
    if (c.ownerDies) {
      // The cover takes 0.5 s to close, so after one second the middle task is running and its
      // owner dies in the middle of it.
      Seconds(1);
      EXPECT_TRUE(Covered());
      engine::Destroy(director.gameObject());
    }
    int frames = FinishReloads();
    EXPECT_LT(frames, 200);
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(Cover().blocksRaycasts);
    EXPECT_FALSE(navigation->IsInputBlocked());
    // The after action belongs to the finished level, so it must not run when the middle task
    // failed or its owner is gone.
    EXPECT_EQ(afters, 0);
  }
  // Counted over all three cases: the failure is logged once, by the first case, and the loss of
  // an owner does not log this message.
  EXPECT_EQ(LogCount("the level did not load"), 1u);
}

TEST_F(SceneManagerTest, WithNoFadeSpeedTheNewSceneShowsAtOnceAfterTheDelay) {
  // A speed of 0 gives no fade to wait for. The cover stays fully opaque for the 0.5 s delay, so
  // it is still there at 0.45 s and gone at 0.55 s.
  manager->scenesLoadingInfo = {{.sceneStartNameFormat = "Game", .fadeInDelay = 0.5f, .fadeInSpeed = 0}};
  Task<> load = SceneManager::LoadSceneAsync("GameScene");
  Finish(load, 120);
  EXPECT_TRUE(LoaderFade().gameObject().ActiveSelf());
  EXPECT_EQ(LoaderFade().alpha, 1);
  Seconds(0.45f);
  EXPECT_TRUE(LoaderFade().gameObject().ActiveSelf());
  Seconds(0.1f);
  EXPECT_FALSE(LoaderFade().gameObject().ActiveSelf());
}

class UpdatePromptTest : public testing::CoreTest {
 protected:
  UpdatePromptTest() {
    GameObject& root = GameObject::Create("SceneManager");
    root.Add<SceneManager>();
    prompt = &GameObject::Create("Update", &root).Add<SceneForceUpdateScreen>();
    GameObject& content = GameObject::Create("Content", &prompt->gameObject());
    // The content starts hidden, so finding it active later shows that ShowForceUpdate opened it.
    content.SetActive(false);
    prompt->contentObject = content;
    prompt->upgradeButton = GameObject::Create("Upgrade", &content).Add<engine::Button>();
    prompt->closeButton = GameObject::Create("Close", &content).Add<engine::Button>();
    SceneManager::Instance().sceneForceUpdateScreen = *prompt;
    counting = prompt->softUpdateClosed.Subscribe([this] { ++closes; });
    opening = prompt->storePageRequested.Subscribe([this](const std::string& link) { links.push_back(link); });
  }
  SceneForceUpdateScreen* prompt = nullptr;
  int closes = 0;
  std::vector<std::string> links;
  engine::Subscription counting, opening;
};

TEST_F(UpdatePromptTest, TheSoftPromptCountsEachCloseAndBindsItsButtonsOnce) {
  SceneManager::ShowForceUpdate(false);
  SceneManager::ShowForceUpdate(false);  // shown again: still one handler per button
  EXPECT_TRUE(prompt->contentObject->ActiveSelf());
  EXPECT_TRUE(prompt->closeButton->gameObject().ActiveSelf());
  prompt->upgradeButton->Click();
  // Going to the store counts as a close of the soft prompt as well, although it stays open.
  // Exactly 1 after two showings also proves that the handler was not bound twice.
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(links, std::vector<std::string>{"market://details?id=com.vantorel.game"});
  EXPECT_TRUE(prompt->contentObject->ActiveSelf());  // the prompt stays while the store opens
  prompt->closeButton->Click();
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(prompt->contentObject->ActiveSelf());
}

TEST_F(UpdatePromptTest, TheForcedPromptCannotBeDismissedAndCountsNothing) {
  SceneManager::ShowForceUpdate(true);
  EXPECT_FALSE(prompt->closeButton->gameObject().ActiveSelf());
  prompt->upgradeButton->Click();
  // The button is hidden, so its handler is called directly: the forced prompt has to refuse the
  // close in the handler itself and not merely hide the button.
  prompt->OnClickCloseButton();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_TRUE(prompt->contentObject->ActiveSelf());
}

}  // namespace
}  // namespace core
