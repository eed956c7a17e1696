#pragma once
// The one gateway through which every modal and screen opens and closes. It owns two layers of the navigation
// package, found by name under containersHolderTransform: "ModalsContainer" (the stack of open modals, the current
// one on top) and "ScreensContainer" (the root screen and any screen pushed on it).
//
// Operations never overlap: each push or pop first waits, testing the loading flag once a frame, until no other is in
// progress, and sets the flag before it yields; the flag is cleared on every exit, failures and cancellation
// included. Names of open windows are compared with keys by prefix: a modal's object is named after its key.
//
// The navigator also runs the popup queues (the level-start popups, the result modal at the end of a level) and
// shows a full-screen wait screen while a purchase runs. A scene singleton of the game scene; the start-up sequence
// calls Initialize once, after the director has created the event hub.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/definitions/Definitions.h"
#include "data/definitions/ResourceData.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/navigation/WindowContainer.h"
#include "flow/LevelScreens.h"
#include "ui/navigation/ModalData.h"

namespace ui {

class ModalBase;
class IAwaitableModal;

// The first argument of every push: the template key, whether to animate, and a callback with the loaded window.
using WindowOptions = engine::PushOptions;

// One entry of a popup queue: opens one popup and ends when that popup is done with.
using AwaitablePopupDisplayAction = std::function<engine::Task<>()>;

// A modal that opens an ad-locked cell group takes the group once it has loaded.
class UnlockSpaceTarget {
 public:
  virtual ~UnlockSpaceTarget() = default;
  virtual void SetEntity(board::GridAdGroupEntity& group) = 0;
};

class ScreenNavigator final : public core::SceneSingleton<ScreenNavigator>, public flow::LevelNavigation {
 public:
  static constexpr std::string_view ModalsContainerName = "ModalsContainer";
  static constexpr std::string_view ScreensContainerName = "ScreensContainer";

  // Set by the scene.
  engine::Weak<engine::GameObject> containersHolderTransform;
  engine::Weak<engine::GameObject> _waitScreen;
  engine::Weak<engine::GameObject> _hardLevelWarningPanel, _superHardLevelWarningPanel;
  float _showWinGameModalDelay = 1.0f;   // real seconds between the level's result and its modal
  float _showLoseGameModalDelay = 1.2f;  // the same for a loss
  float _waitForHardLevelWarningAnimationCompletedDuration = 1.4f;  // game seconds the warning stays
  float _waitForHardLevelWarningAnimationDisappearDuration = 0.3f;  // game seconds its exit takes

  // Clears the flags, finds the layers, initialises the root screen (the first window already under the screens
  // layer) with a ScreenData without callback, and subscribes to the hub's LevelStarted, LevelPreloaded and
  // LevelResultCalculated. Once, at start-up.
  void Initialize();

  // ---- Modals ----

  // Pushes a modal on top of the open ones, unless the current modal's name begins with options.key (then
  // nothing is pushed and onLoaded is not called). Completes when the modal has been pushed or skipped; fails when
  // the push fails (a key without a template, a failing load hook).
  engine::Task<> LoadModal(WindowOptions options, std::shared_ptr<ModalData> data = nullptr);
  // Pops every open modal without animation, then pushes the given one.
  engine::Task<> LoadSingleModal(WindowOptions options, std::shared_ptr<ModalData> data = nullptr);
  // Pops the given modal (null: the current one). A modal with others above it is popped once they have gone by
  // other means. A modal that is no longer on the stack is left alone: nothing else is popped in its place.
  engine::Task<> PopModal(ModalBase* modal, bool playAnimation);
  // The same for a handle kept across frames: a handle whose modal has gone (or left the stack) pops nothing.
  engine::Task<> PopModal(engine::Weak<ModalBase> modal, bool playAnimation) {
    return PopModalWeak(modal, true, playAnimation);
  }
  // These run on their own, owned by the navigator.
  void PopTopmostModal();
  void PopAllModals();
  void PopAllAboveModals(ModalBase& modal);
  // Modal::Close and the backdrop: PopModal on its own.
  void ClosePopModal(ModalBase& modal, bool playAnimation);

  // ---- Screens ----

  // Pops every modal, then pushes a screen, unless the current screen's name begins with the key.
  engine::Task<> LoadScreen(WindowOptions options, std::shared_ptr<ScreenData> data = nullptr);
  // Pops the current screen when at least two are open; the root screen stays.
  engine::Task<> PopScreen(bool playAnimation);
  engine::Task<> PopToRootScreen();
  void ClosePopScreen(bool playAnimation);

  // ---- Queries (they do not wait) ----

  bool IsOpeningAModal() const override;
  bool IsOpeningMoreThanAScreen() const;
  bool IsOpenAWindowAbove() const { return IsOpeningAModal() || IsOpeningMoreThanAScreen(); }
  bool IsShowingModal(std::string_view name) const;
  bool IsShowingScreen(std::string_view name) const;
  bool IsShowingOnlyScreen(std::string_view name) const;
  bool IsLoading() const { return _isLoading; }
  // The current modal, or null.
  ModalBase* CurrentModal() const;
  engine::WindowContainer* ModalsContainer() const { return _modals.Get(); }
  engine::WindowContainer* ScreensContainer() const { return _screens.Get(); }

  // The wait screen that blocks the interface while a purchase runs.
  void StartWait();
  void StopWait();

  void OnTriggerChangeScene();
  // The back key: pops the current modal, else a screen above the root, else nothing.
  engine::Task<> CallBackKeyOperationAsync();

  // ---- Popups ----

  // Starts the level-start queue on its own (also what LevelStarted does).
  void CheckToShowGameScreenAwaitablePopUps();
  // Schedules the result modal of endType after the win or lose delay (real time). The pending modal belongs to
  // the level that ended: a revive, a replay, a next level, going home or another result drops it.
  void OnLevelResultCalculated(data::LevelEndType endType);
  // Drops a result modal that is still waiting for its delay.
  void CancelPendingResult();
  bool HasPendingResult() const { return _resultCall != 0; }
  void DisplayLevelWin();
  void DisplayLevelLose(data::LevelEndType endType);
  // The lose modal's key of an end type; empty for the ends that have none.
  static std::string_view LoseModalKey(data::LevelEndType endType);
  // Opens the stage-complete modal and hands it back once loaded (empty when the push was skipped).
  engine::Task<engine::Weak<ModalBase>> OpenStageCompletePopupAsync();
  // The director's form: opens it and keeps it until CloseStageCompletePopup closes it with animation.
  engine::Task<> DisplayStageCompletePopupAsync() override;
  void CloseStageCompletePopup() override;
  // Opens the modal that unlocks an ad-locked cell group, when it is built.
  void OpenUnlockSpaceModal(board::GridAdGroupEntity& group) override;
  // The hard-level warning for the current level, without and with the difficulty test.
  engine::Task<> ShowingHardLevelWarningPanelAsync() override;
  engine::Task<> CheckShowingHardLevelWarningPanelAsync();
  engine::Task<> DisplayNewMechanicUnlockedModalAsync(data::GameplayMechanicType mechanic);
  engine::Task<> DisplayRateUsPopupAsync();
  engine::Task<> PreloadWinStreakModal();

  // ---- The menu's popups ----

  // Starts a menu run on its own: the ten menu rules, in order, fill the queue, whose popups then show one after
  // another. A rule whose modal is not built yet is passed over (logged) and changes nothing, so no flag or
  // counter is spent on a popup that never showed. The menu screen calls it each time it becomes visible.
  void CheckToShowMenuScreenAwaitablePopUps();
  // The next menu run shows the race's stage-progress popup instead of its announcement.
  void RequestMirrowRaceProgressPopup() { _isRequestMirrowRaceStageProgressPopup = true; }
  bool IsStarterPackShowedThisSession() const { return _isStarterPackShowedThisSession; }
  bool IsLimitedPackShowedThisSession() const { return _isLimitedPackShowedThisSession; }
  // The rules, as the menu run applies them; each queues its popup when it holds.
  void CheckToShowPiggyBank();
  void CheckToShowStarterPack();
  void CheckToShowLimitedPack();
  void CheckToShowSeasonalPack();
  void CheckToShowNoTimerPopupModal();
  void CheckToShowFirstBattlePassFirstReward();
  void CheckToShowRemoveAdsModal();
  void CheckToShowBattlePassModal();
  void CheckToShowMirrowRaceEvent();
  void CheckToShowBalloonStreak();
  // The display operations of the menu's popups (also the menu's starter-pack button's).
  engine::Task<> DisplayPiggyBankPopupAsync();
  engine::Task<> DisplayStarterPackPopupAsync();
  engine::Task<> DisplayLimitedPackPopupAsync();
  engine::Task<> DisplayHalloweenPackPopupAsync();
  engine::Task<> DisplayNoTimerPopupAsync();
  engine::Task<> DisplayBattlePassFirstRewardPopupAsync();
  engine::Task<> DisplayRemoveAdsPopupAsync();
  engine::Task<> DisplayEndBattlePassPopupAsync();
  engine::Task<> DisplayStartBattlePassPopupAsync();
  engine::Task<> DisplayMirrowRaceEventPopupAsync();
  engine::Task<> DisplayMirrowRaceEventProgressPopupAsync();
  engine::Task<> DisplayStartBalloonStreakPopupAsync();
  engine::Task<> DisplayEndBalloonStreakPopupAsync(std::vector<data::ResourceData> rewards);
  // The display pattern: opens key with LoadModal, runs afterLoad, then waits for the modal to close when it is
  // awaitable. A key without a template is skipped quietly, so a popup whose modal is not built yet never stops
  // a run.
  engine::Task<> DisplayPopupAsync(std::string key, std::shared_ptr<ModalData> data = nullptr,
                                   std::function<void()> afterLoad = nullptr);
  // Queues the booster unlock tutorials among the level-start popups; set by the in-level screen.
  std::function<void(ScreenNavigator&)> boosterTutorialRule;
  // Adds an entry to the shared queue (the rules of a run call it).
  void Enqueue(AwaitablePopupDisplayAction action) { _awaitablePopupDisplayActionsQueue.push_back(std::move(action)); }
  // Empties the queue, applies rules, then shows the queued popups one after another.
  engine::Task<> RunPopupQueueAsync(std::function<void(ScreenNavigator&)> rules, bool hardWarningFirst);
  bool IsWaitingForPopupToFinish() const { return _isWaitingForPopupToFinish; }
  size_t QueuedPopupCount() const { return _awaitablePopupDisplayActionsQueue.size(); }

  // Raised after each completed push with the modal's key (for the popup queues and tests).
  engine::Event<std::string_view> modalPushed;

 protected:
  void OnDestroy() override;

 private:
  class LoadingScope;
  engine::Task<> WaitForRest();
  engine::Task<> PushModal(WindowOptions options, std::shared_ptr<ModalData> data);
  engine::Task<> PopAllModalsNow();
  engine::Task<> PopAllAbove(engine::Weak<ModalBase> modal);
  engine::Task<> PopModalWeak(engine::Weak<ModalBase> modal, bool given, bool playAnimation);
  engine::Task<> RunLevelStartQueue();
  engine::Task<> ShowHardWarning(bool superHard);
  void AddLevelStartRules();
  void AddMenuRules();
  // Queues display when key has a template; otherwise logs it and returns false, and the rule changes nothing.
  bool EnqueueBuilt(std::string_view key, AwaitablePopupDisplayAction display);
  void ResetLevelFlow();
  static void OnResultDue(engine::Weak<ScreenNavigator> self, data::LevelEndType endType);

  engine::Weak<engine::WindowContainer> _modals, _screens;
  bool _isLoading = false;
  bool _isSceneTransitioned = false;
  bool _isBackKeyOperated = false;
  bool _isWaitingForPopupToFinish = false;
  bool _isStarterPackShowedThisSession = false;
  bool _isLimitedPackShowedThisSession = false;
  bool _isRequestMirrowRaceStageProgressPopup = false;
  std::deque<AwaitablePopupDisplayAction> _awaitablePopupDisplayActionsQueue;
  std::vector<data::GameplayMechanicType> _gameplayMechanicTypes;
  // Ends what belongs to the present level: the level-start queue and a result modal waiting for its delay.
  std::optional<engine::CancellationSource> _levelFlow;
  uint64_t _resultCall = 0;
  engine::Weak<ModalBase> _stageComplete;
  engine::SubscriptionBag _hubHandlers;
};

}  // namespace ui
