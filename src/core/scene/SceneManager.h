#pragma once
// Every scene change of the game and the covers that hide it:
//
// - a real load of a scene through the world (LoadSceneAsync), behind the loader screen, which also fades in
//   every newly active scene (the first appearance of the game scene included);
// - a fake reload (LoadFakeSceneAsync): no scene changes, but the screen is covered while the level flow swaps
//   the menu and a level underneath, then uncovered;
// - the app-update prompt, soft or forced.
//
// The flow's actions are registered with an owner, a component: an action whose owner has gone (the director of
// a scene that a real load replaced) is dropped instead of run. Whatever way a cover's run ends (done, failed,
// its middle task's owner gone), the screen is uncovered and input is given back. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace core {

// Timing of the real loads of the scenes whose name starts with sceneStartNameFormat.
struct SceneLoadingInfo {
  std::string sceneStartNameFormat = "Scene Name";
  std::string description{};
  float sceneLoadingMinTime = 0;  // seconds; informs HasFinishedLoading, never holds the load back
  float fadeInDelay = 0;          // seconds before the new scene starts to show
  float fadeInSpeed = 1;          // fade-image alpha per second; 0 or less: shown at once after the delay
  std::string LoadedSceneName{};  // the full name of the last scene loaded with this entry
};

// The cover of real loads. Its template starts with the fade image shown at full alpha and the root hidden, so
// the boot screen stays covered until the first scene has faded in.
class SceneLoaderScreen final : public engine::Component {
 public:
  float sceneFirstLoadFadeInSpeed = 1;                // alpha per second when no entry applies
  float startLoadSceneDelay = 1;                      // seconds the root takes to fade in before a load
  engine::Weak<engine::CanvasGroup> fadeImageCanvas;  // the full-screen fade image
  engine::Weak<engine::CanvasGroup> rootCanvasGroup;  // the loading screen

  // Shows the root and fades it in over startLoadSceneDelay seconds (ease in-out cubic).
  engine::Task<> FadeRootIn(engine::CancellationToken token);
  // Covers with the fade image at full alpha and starts revealing the scene; `done` runs when it is revealed.
  void StartSceneFadeIn(const SceneLoadingInfo* info, std::function<void()> done);
  // Hides the root and the fade image.
  void Uncover();

 private:
  static engine::Task<> RevealScene(engine::Weak<SceneLoaderScreen> self, float delay, float speed,
                                    std::function<void()> done);
};

// The cover of fake reloads; the durations depend on whether the reload goes to a level or to the menu.
class SceneFakeLoaderScreen final : public engine::Component {
 public:
  engine::Weak<engine::CanvasGroup> fadeTransitionedImage;  // the full-screen image that fades the cover off
  engine::Weak<engine::CanvasGroup> rootCanvasGroup;        // the cover
  float gameplayFadeTransitionedDuration = 0.35f;           // seconds
  int gameplayFakeDelayAfterLoadInMilliseconds = 200;
  float menuFadeTransitionedDuration = 0.3f;
  int menuFakeDelayAfterLoadInMilliseconds = 100;
  bool isLoadingGameplayScene = false;

  float FadeTransitioneDuration() const {
    return isLoadingGameplayScene ? gameplayFadeTransitionedDuration : menuFadeTransitionedDuration;
  }
  int FakeDelayAfterLoadInMilliseconds() const {
    return isLoadingGameplayScene ? gameplayFakeDelayAfterLoadInMilliseconds : menuFakeDelayAfterLoadInMilliseconds;
  }
  // Hides the cover and the fade image; input goes through again.
  void Uncover();
};

// The app-update prompt. Soft: a close button, and each close or upgrade counts one close. Forced: no way out.
class SceneForceUpdateScreen final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> contentObject;  // the prompt
  engine::Weak<engine::Button> upgradeButton, closeButton;
  // The prompt's text, which says whether the player may go on without updating.
  engine::Weak<engine::Text> messageText;
  std::string softMessage, forcedMessage;
  std::string packageIdentifier = "com.vantorel.game";
  bool isForceUpdate = false;

  // Raised when the soft prompt counts one close; the player data keeps the count.
  engine::Event<> softUpdateClosed;
  // Raised with the store page of this app ("market://details?id=" and the package identifier) to open.
  engine::Event<const std::string&> storePageRequested;

  // Shows the prompt; the buttons are bound at the first showing only.
  void Show(bool forced);
  void OnClickUpgradeButton();
  void OnClickCloseButton();
  std::string StoreLink() const { return "market://details?id=" + packageIdentifier; }

 private:
  engine::Subscription _upgradeClick, _closeClick;
};

// Has the scene drawn under a cover (a loading panel, a reload's sky) from now until the cover lets it through. The
// renderer leaves a covered scene undrawn; called once what the cover will reveal is in place, it makes the cover
// fade over a scene whose drawing is set up, not over the frames that set it up.
void DrawSceneUnderCover();

class SceneManager final : public PersistentSingleton<SceneManager> {
 public:
  using MiddleTask = std::function<engine::Task<>()>;
  using Action = std::function<void()>;

  std::vector<SceneLoadingInfo> scenesLoadingInfo;
  engine::Weak<SceneLoaderScreen> sceneLoaderScreen;
  engine::Weak<SceneFakeLoaderScreen> sceneFakeLoaderScreen;
  engine::Weak<SceneForceUpdateScreen> sceneForceUpdateScreen;

  // Raised once a fake reload has covered the screen, before its middle task: the navigator closes every modal.
  engine::Event<> covered;

  // Real load of the named scene behind the loader screen. While another real load runs it completes at once
  // and loads nothing. Fails when the world has no such scene; the loader screen is then taken down.
  static engine::Task<> LoadSceneAsync(std::string sceneName);
  // Starts a fake reload with the registrations as they are now, and returns at once.
  static void LoadFakeSceneAsync();
  // What the fake reload runs while covered, and whether it goes to a level. Replaces the last registration.
  static void RegisterMiddleSceneAppeared(MiddleTask middle, bool isLoadingGameplayScene,
                                          const engine::Component& owner);
  // What runs once a screen has been uncovered (fake reload) or faded in (real load). Null clears it.
  static void RegisterAfterSceneAppeared(Action after, const engine::Component& owner);
  // Adds an action to run once just before the next real load starts.
  static void RegisterBeforeChangeScene(Action before, const engine::Component& owner);
  static void ShowForceUpdate(bool isForceUpdate);

  bool IsLoadingScene() const { return _isLoadingScene; }
  bool IsLoadingGameplayScene() const { return _isLoadingGameplayScene; }
  bool HasFinishedLoading() const { return _hasFinishedLoading; }
  // The entry of the running or last real load, or null.
  const SceneLoadingInfo* CurrentLoadingInfo() const { return _hasLoadingInfo ? &_loadingInfo : nullptr; }
  // Fake reloads under way.
  int RunningFakeReloads() const { return _fakeReloads; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class F>
  struct Owned {
    F action;
    engine::Weak<engine::Component> owner;
    bool Live() const;
  };
  static engine::Task<> LoadScene(engine::Weak<SceneManager> self, std::string sceneName);
  static engine::Task<> FakeReload(engine::Weak<SceneManager> self, engine::Weak<SceneFakeLoaderScreen> screen,
                                   Owned<MiddleTask> middle, Owned<Action> after, engine::CancellationToken token);
  void OnSceneChanged();
  void RunAfter(const Owned<Action>& after);

  bool _isLoadingScene = false;
  bool _isLoadingGameplayScene = false;
  bool _hasFinishedLoading = false;
  bool _hasLoadingInfo = false;
  int _fakeReloads = 0;
  SceneLoadingInfo _loadingInfo;
  Owned<MiddleTask> _middle;
  Owned<Action> _after;
  std::vector<Owned<Action>> _before;
  engine::Subscription _sceneChanged;
};

}  // namespace core
