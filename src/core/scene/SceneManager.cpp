/*
 * Covers the screen, changes what lies beneath and uncovers it again. A real load and its reveal
 * are separate tasks joined only by the world's activeSceneChanged event: LoadScene fades the
 * loader root in and asks for the scene, and OnSceneChanged swaps the root for the fade image,
 * which then fades off. A fake reload does all of its steps in one coroutine, on copies of the
 * registered actions. Screens and manager are held weakly across waits, since either may be
 * destroyed while a run is suspended.
 */
#include "core/scene/SceneManager.h"

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/render/RenderSystem.h"

namespace core {

void DrawSceneUnderCover() {
  if (auto* render = engine::Runtime::Current().FindSystem<engine::RenderSystem>()) render->PrepareScene();
}

using engine::CancellationToken;
using engine::CanvasGroup;
using engine::Task;
using engine::Weak;

namespace {

float UnscaledDelta() { return engine::Time().unscaledDeltaTime; }

// Like the two helpers below, does nothing when the group is unset or gone, so callers need no
// test of their own.
void Show(const Weak<CanvasGroup>& group, bool visible) {
  if (CanvasGroup* g = group.Get()) g->gameObject().SetActive(visible);
}

void SetAlpha(const Weak<CanvasGroup>& group, float alpha) {
  if (CanvasGroup* g = group.Get()) g->alpha = alpha;
}

// Shows the group and makes it take every touch, or hides it and lets touches through.
void Cover(const Weak<CanvasGroup>& group, bool covering) {
  CanvasGroup* g = group.Get();
  if (!g) return;
  g->blocksRaycasts = covering;
  g->interactable = covering;
  // Alpha is reset only on hiding. A caller that covers has to set the alpha it wants.
  if (!covering) g->alpha = 0;
  g->gameObject().SetActive(covering);
}

// Takes t from 0 to 2, not 0 to 1: 0.5 gives 0.0625, 1 gives 0.5, 1.5 gives 0.9375 and 2 gives 1.
float EaseInOutCubic(float t) { return t < 1 ? t * t * t / 2 : ((t - 2) * (t - 2) * (t - 2) + 2) / 2; }

// Holds the navigation's input block while a cover is up, so that the driver and the navigator see input as
// blocked; released with the frame that holds it, however the run ends.
engine::InputBlock BlockInput() {
  if (auto* navigation = engine::Runtime::Current().FindSystem<engine::Navigation>())
    return navigation->Blocker().Acquire();
  // Without a navigation system the caller gets an empty block and follows the same path.
  return {};
}

// Ends (as cancelled) when the token is cancelled; never otherwise.
Task<> UntilCancelled(CancellationToken token) {
  co_await engine::WaitUntil([] { return false; }, token);
}

}  // namespace

// ---- Loader screen -----------------------------------------------------------------------------------------

Task<> SceneLoaderScreen::FadeRootIn(CancellationToken token) {
  // The group and the duration are copied out so that nothing after a wait reads the screen, which
  // may be gone by then.
  Weak<CanvasGroup> root = rootCanvasGroup;
  Cover(root, true);
  SetAlpha(root, 0);
  float duration = startLoadSceneDelay;
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += UnscaledDelta();
    // The factor 2 maps the run onto the ease's range: a quarter of the duration gives t = 0.5 and
    // alpha 0.0625. The break below leaves without waiting one more frame at full alpha.
    SetAlpha(root, EaseInOutCubic(std::min(2.0f, 2 * elapsed / duration)));
    if (elapsed >= duration) break;
    co_await engine::NextFrame(engine::FramePhase::Update, token);
  }
  SetAlpha(root, 1);
}

void SceneLoaderScreen::StartSceneFadeIn(const SceneLoadingInfo* info, std::function<void()> done) {
  // The fade image is made opaque in the same call that hides the root, so no frame shows the
  // scene between the two covers.
  SetAlpha(fadeImageCanvas, 1);
  Show(rootCanvasGroup, false);
  Cover(fadeImageCanvas, true);
  SetAlpha(fadeImageCanvas, 1);
  // Read now and passed by value, because info points into the manager and a later load can
  // overwrite it. Without an entry there is no delay and the first-load speed applies.
  float delay = info ? info->fadeInDelay : 0;
  float speed = info ? info->fadeInSpeed : sceneFirstLoadFadeInSpeed;
  Run(RevealScene(*this, delay, speed, std::move(done)));
}

Task<> SceneLoaderScreen::RevealScene(Weak<SceneLoaderScreen> self, float delay, float speed,
                                      std::function<void()> done) {
  // No token is passed to the waits here; the tests of self after them end the run when the screen
  // is gone, and done is then dropped.
  co_await engine::Delay(delay, engine::TimeKind::Unscaled);
  if (speed > 0) {
    for (float alpha = 1; alpha > 0;) {
      co_await engine::NextFrame();
      if (!self) co_return;
      // A speed of 2 clears the image in half a second.
      alpha -= UnscaledDelta() * speed;
      SetAlpha(self->fadeImageCanvas, std::max(alpha, 0.0f));
    }
  }
  if (!self) co_return;
  // Revealed first: a failing action must not leave the scene covered.
  self->Uncover();
  if (done) done();
}

void SceneLoaderScreen::Uncover() {
  // Hides both covers whichever is up, since this ends a reveal as well as a load that changed
  // nothing.
  Cover(fadeImageCanvas, false);
  Cover(rootCanvasGroup, false);
}

// ---- Fake loader screen ------------------------------------------------------------------------------------

void SceneFakeLoaderScreen::Uncover() {
  Cover(fadeTransitionedImage, false);
  Cover(rootCanvasGroup, false);
}

// ---- Update prompt -----------------------------------------------------------------------------------------

void SceneForceUpdateScreen::Show(bool forced) {
  isForceUpdate = forced;
  if (auto* content = contentObject.Get()) content->SetActive(true);
  if (auto* close = closeButton.Get()) close->gameObject().SetActive(!forced);
  if (auto* message = messageText.Get()) message->text = forced ? forcedMessage : softMessage;
  // An active subscription is kept, so showing the prompt again does not bind twice; a button
  // missing now is tried again at the next showing.
  if (!_upgradeClick.Active())
    if (auto* upgrade = upgradeButton.Get())
      _upgradeClick = upgrade->onClick.Subscribe([this] { OnClickUpgradeButton(); });
  if (!_closeClick.Active())
    if (auto* close = closeButton.Get()) _closeClick = close->onClick.Subscribe([this] { OnClickCloseButton(); });
}

void SceneForceUpdateScreen::OnClickUpgradeButton() {
  // An upgrade from the soft prompt counts as a close too, raised before the store page is
  // requested. The prompt itself stays open.
  if (!isForceUpdate) softUpdateClosed.Raise();
  storePageRequested.Raise(StoreLink());
}

void SceneForceUpdateScreen::OnClickCloseButton() {
  if (isForceUpdate) return;  // a forced prompt cannot be dismissed, even by a stray call
  softUpdateClosed.Raise();
  if (auto* content = contentObject.Get()) content->SetActive(false);
}

// ---- Scene manager -----------------------------------------------------------------------------------------

template <class F>
bool SceneManager::Owned<F>::Live() const {
  // Both tests are needed: calling an empty std::function throws, and an action may use state that
  // went away with its owner.
  return action && LiveOrNull(owner) != nullptr;
}

void SceneManager::OnCreate() {
  PersistentSingleton::OnCreate();
  _isLoadingScene = false;
}

void SceneManager::OnEnable() {
  _sceneChanged =
      engine::Runtime::Current().world().activeSceneChanged.Subscribe([this](engine::Scene&) { OnSceneChanged(); });
}

// From here until OnEnable subscribes again, a scene change starts no reveal and runs no after
// action.
void SceneManager::OnDisable() { _sceneChanged.Reset(); }

void SceneManager::RegisterMiddleSceneAppeared(MiddleTask middle, bool isLoadingGameplayScene,
                                               const engine::Component& owner) {
  SceneManager& self = Instance();
  // The registration is not used up: each later fake reload runs it again until it is replaced or
  // its owner goes. The const is cast away to build the weak handle; the owner is only tested for
  // life and asked for its destroy token.
  self._middle = {std::move(middle), Weak<engine::Component>(const_cast<engine::Component*>(&owner))};
  self._isLoadingGameplayScene = isLoadingGameplayScene;
}

void SceneManager::RegisterAfterSceneAppeared(Action after, const engine::Component& owner) {
  Instance()._after = {std::move(after), Weak<engine::Component>(const_cast<engine::Component*>(&owner))};
}

void SceneManager::RegisterBeforeChangeScene(Action before, const engine::Component& owner) {
  // Unlike the middle and after actions, these add up, and the next real load takes them all.
  Instance()._before.push_back({std::move(before), Weak<engine::Component>(const_cast<engine::Component*>(&owner))});
}

void SceneManager::ShowForceUpdate(bool isForceUpdate) {
  SceneManager& self = Instance();
  if (auto* screen = self.sceneForceUpdateScreen.Get()) {
    screen->Show(isForceUpdate);
  } else {
    engine::LogWarning("The update prompt is missing; the app's version check shows nothing");
  }
}

void SceneManager::RunAfter(const Owned<Action>& after) {
  if (after.Live()) after.action();
}

void SceneManager::OnSceneChanged() {
  _hasFinishedLoading = false;
  SceneLoaderScreen* screen = sceneLoaderScreen.Get();
  Weak<SceneManager> self(*this);
  // Looks up _after when the reveal ends, not now, so an action that the new scene registers
  // during the fade is the one that runs.
  auto done = [self] {
    if (SceneManager* manager = self.Get()) manager->RunAfter(manager->_after);
  };
  if (!screen) {
    done();
    return;
  }
  screen->StartSceneFadeIn(CurrentLoadingInfo(), std::move(done));
}

Task<> SceneManager::LoadSceneAsync(std::string sceneName) {
  SceneManager& self = Instance();
  if (self._isLoadingScene) return engine::CompletedTask();
  return LoadScene(self, std::move(sceneName));
}

Task<> SceneManager::LoadScene(Weak<SceneManager> self, std::string sceneName) {
  self->_isLoadingScene = true;
  Weak<SceneLoaderScreen> screen = self->sceneLoaderScreen;
  // However the load ends (done, failed, or its task dropped), the flag is cleared and input given back; unless
  // the scene changed, nothing new is under the cover, so it comes down and the old scene plays on.
  struct EndOfLoad {
    Weak<SceneManager> manager;
    Weak<SceneLoaderScreen> screen;
    bool changed = false;
    ~EndOfLoad() {
      if (SceneManager* m = manager.Get()) m->_isLoadingScene = false;
      if (SceneLoaderScreen* s = screen.Get(); s && !changed) s->Uncover();
    }
  } end{self, screen};
  // Held only until this coroutine ends. During the reveal the fade image itself takes the
  // touches.
  engine::InputBlock block = BlockInput();
  CancellationToken token = self->DestroyToken();

  self->_hasLoadingInfo = false;
  // The first matching prefix wins, so a longer prefix must stand before a shorter one: with
  // "Level" listed ahead of "LevelBoss", the scene "LevelBoss1" gets the "Level" entry. The entry
  // is copied, and the scene name is written to the copy, not to the list.
  for (const SceneLoadingInfo& info : self->scenesLoadingInfo) {
    if (!sceneName.starts_with(info.sceneStartNameFormat)) continue;
    self->_loadingInfo = info;
    self->_loadingInfo.LoadedSceneName = sceneName;
    self->_hasLoadingInfo = true;
    break;
  }
  if (screen) co_await screen->FadeRootIn(token);
  if (!self) co_return;
  // The list is emptied before the actions run, so each runs for one load only, and an action that
  // registers another adds it for the next load instead of changing the vector being walked.
  auto before = std::exchange(self->_before, {});
  for (const Owned<Action>& action : before)
    if (action.Live()) action.action();
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  float minimum = self->_hasLoadingInfo ? self->_loadingInfo.sceneLoadingMinTime : 0;
  // Taken after the cover has faded in, so startLoadSceneDelay does not count towards the minimum
  // time.
  float started = engine::Time().unscaledTime;
  // A true result leaves the cover to the reveal. If the call throws, changed stays false and
  // EndOfLoad takes the cover down.
  end.changed = co_await engine::Runtime::Current().world().LoadSceneAsync(sceneName);
  if (!end.changed) throw std::runtime_error("The scene '" + sceneName + "' could not be loaded");
  if (self && engine::Time().unscaledTime - started >= minimum) self->_hasFinishedLoading = true;
}

void SceneManager::LoadFakeSceneAsync() {
  SceneManager& self = Instance();
  SceneFakeLoaderScreen* screen = self.sceneFakeLoaderScreen.Get();
  // The run is given to the same component whose destroy token it watches: the screen if there is
  // one, else the manager.
  CancellationToken token = screen ? screen->DestroyToken() : self.DestroyToken();
  Task<> run = FakeReload(self, screen, self._middle, self._after, token);
  if (screen) {
    screen->Run(std::move(run));
  } else {
    self.Run(std::move(run));
  }
}

Task<> SceneManager::FakeReload(Weak<SceneManager> self, Weak<SceneFakeLoaderScreen> screen, Owned<MiddleTask> middle,
                                Owned<Action> after, CancellationToken token) {
  // A count and not a flag, since nothing here stops a second fake reload from starting during the
  // first. The destructor below lowers it on every way out.
  ++self->_fakeReloads;
  struct Count {
    Weak<SceneManager> manager;
    ~Count() {
      if (SceneManager* m = manager.Get()) --m->_fakeReloads;
    }
  } count{self};
  engine::InputBlock block = BlockInput();
  float duration = 0;
  int delayMs = 0;
  if (SceneFakeLoaderScreen* s = screen.Get()) {
    // Set before the two getters are called, because both choose by it: with the defaults a level
    // gets 0.35 seconds and 200 ms, the menu 0.3 seconds and 100 ms.
    s->isLoadingGameplayScene = self->_isLoadingGameplayScene;
    duration = s->FadeTransitioneDuration();
    delayMs = s->FakeDelayAfterLoadInMilliseconds();
    Cover(s->rootCanvasGroup, true);
    SetAlpha(s->rootCanvasGroup, 0);
  }
  try {
    for (float elapsed = 0; elapsed < duration;) {
      elapsed += UnscaledDelta();
      if (SceneFakeLoaderScreen* s = screen.Get()) SetAlpha(s->rootCanvasGroup, std::min(1.0f, elapsed / duration));
      co_await engine::NextFrame(engine::FramePhase::Update, token);
    }
    if (!self) co_return;
    self->covered.Raise();
    if (middle.Live()) {
      std::vector<Task<>> race;
      race.push_back(middle.action());
      // This racer never finishes normally. It ends as cancelled when the owner is destroyed, so a
      // middle task that would wait forever without its owner cannot keep the screen covered.
      race.push_back(UntilCancelled(middle.owner->DestroyToken()));
      co_await engine::WhenAny(std::move(race));
    }
    DrawSceneUnderCover();
    co_await engine::Delay(float(delayMs) / 1000.0f, engine::TimeKind::Unscaled, token);
  } catch (const engine::TaskCanceled&) {
    // Two causes arrive here. If the run's own token is cancelled, the cancellation is passed on;
    // otherwise the reload ends quietly, without running the after action.
    if (token.IsCancelled()) throw;
    // The middle task's owner went away: nothing is left to show under the cover.
    if (SceneFakeLoaderScreen* s = screen.Get()) s->Uncover();
    co_return;
  } catch (...) {
    if (SceneFakeLoaderScreen* s = screen.Get()) s->Uncover();
    throw;
  }
  if (SceneFakeLoaderScreen* s = screen.Get()) {
    // The cover gives way to the opaque fade image with no wait between, so the swap is not seen.
    Cover(s->rootCanvasGroup, false);
    Cover(s->fadeTransitionedImage, true);
    SetAlpha(s->fadeTransitionedImage, 1);
    // The player may touch the new screen while the last of the cover fades.
    if (CanvasGroup* image = s->fadeTransitionedImage.Get()) image->blocksRaycasts = false;
  }
  // Released before the fade and not at the end of the coroutine; together with the image letting
  // touches through, this makes the new screen usable at once.
  block.Release();
  // The fade off takes as long as the fade in, so a level with the defaults takes about 0.9
  // seconds (0.35 + 0.2 + 0.35) plus its middle task.
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += UnscaledDelta();
    if (SceneFakeLoaderScreen* s = screen.Get())
      SetAlpha(s->fadeTransitionedImage, std::max(0.0f, 1 - elapsed / duration));
    co_await engine::NextFrame(engine::FramePhase::Update, token);
  }
  if (SceneFakeLoaderScreen* s = screen.Get()) Cover(s->fadeTransitionedImage, false);
  if (after.Live()) after.action();
  // The reload still counts in RunningFakeReloads for one frame after its after action.
  co_await engine::NextFrame(engine::FramePhase::Update, token);
}

}  // namespace core
