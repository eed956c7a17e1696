#pragma once
// The game director: runs the level flow over its fixed list of seven level managers and owns the game event hub.
// A scene singleton on the game scene. What the game would keep in statics (the game-state flags, the hub) lives
// in the runtime: GameDirector::Flags() and flow::EventDispatcher().
//
// The start-up sequence calls, in order: InitializeAsync, RunSetUpUserSegmentationAsync (waited on at most 5 s),
// CheckLoadLevelDataAsync, PrepareInitialContext, then waits while IsInLevelLoadingPhase() and fits the camera.
//
// Every asynchronous step of a level is tied to that level's flow token, so it ends when the level is torn down;
// whatever blocks screen input releases it on every exit. Main thread only.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "flow/GameEventDispatcher.h"
#include "flow/LivePart.h"
#include "platform/Result.h"

namespace engine {
class GameObject;
}

namespace flow {

class BaseManager;
class BoardControl;
class BoosterBox;
class ContextPanel;
class GridManager;
class EntitiesManager;
class LivesResourceManager;
class CameraManager;
class LevelNavigation;
class LevelScreen;
class PreBoosterManager;

// The director's game-state flags, one copy per runtime.
struct GameFlags {
  bool IsMarkedAsFirstSessionPlay = false;  // the first level or stage load of this run is still to come
  bool HasInitialized = false;
  bool IsGameWin = false;
  bool IsGameplayStarted = false;
  bool IsGamePlaying = false;
  bool IsGameCountDownStarted = false;
  float FreezingTimeLeft = 0;  // seconds
  bool IsGameEnded = false;
  data::LevelEndType LastLevelEndType = data::LevelEndType::Won;
};

// The extra seconds and rockets of a pre-level win streak (0 to 5; more counts as 5).
struct WinStreakBonus {
  int seconds = 0;
  int rockets = 0;
};
WinStreakBonus WinStreakBonusOf(int streak);

// The board ordering of the show-in and the hide-out: objects are bucketed into rows 0.5 units high (bottom row
// first), each row left to right. Unlike a pairwise "same row within 0.5" test this is a strict weak order, so
// a sort by it is well defined; equal keys keep their order.
void SortByBoardOrder(std::vector<engine::Weak<engine::GameObject>>& pieces);

class GameDirector final : public core::SceneSingleton<GameDirector> {
 public:
  static constexpr float FreezerDuration = 20;  // seconds a freezer adds
  static constexpr int TimerPreBoosterSeconds = 30;
  static constexpr int ReturnHomeAfterLevel = 14;  // up to this level a run starts straight in a level

  static GameFlags& Flags();
  // Started and not ended: the drag input runs only then.
  static bool IsGameplayBoardRunning();
  // Started, not ended, playing, counting down and not frozen: the level timer and timed bombs count only then.
  static bool IsGameplayCountDownRunning();

  // ---- Start-up and context switches ----

  // Makes the manager list and the flow token, creates the hub, subscribes the director and initialises the
  // managers. Completes at once; called once by the start-up sequence.
  engine::Task<> InitializeAsync();
  // Segments a new player by the install campaign the attribution SDK reports (asking once a second, at most 60
  // times); a player segmented before only has a lapsed paying segment re-checked. Never fails by itself.
  static engine::Task<> RunSetUpUserSegmentationAsync();
  // Loads and decodes the current level's data asset; fails when it cannot be read.
  engine::Task<platform::Status> CheckLoadLevelDataAsync();
  // Chooses the first context: a level up to level 14 (loaded at once, behind the start-up panel), else the menu.
  engine::Task<> PrepareInitialContext();
  bool IsInLevelLoadingPhase() const { return isInLevelLoadingPhase; }

  // Starts a level from outside it behind the fake transition. Ignored while a transition this director started
  // is still running, so a double tap neither loads a level nor takes a life twice.
  void LoadLevelAndSwitchContext();
  // Leaves the level for the menu behind the fake transition.
  void GoHomeAndSwitchContext();
  // Starts the fake transition with the registered switch (replay, next level); ignored while one runs.
  void RunSceneLoading();
  // Developer tools: skips 10 seconds of play time.
  void TimeSkip();
  bool HasReviveWithAds() const { return _hasReviveWithAdsThisPlay; }
  void SetHasReviveWithAds(bool value) { _hasReviveWithAdsThisPlay = value; }

  // ---- Level load and start ----

  // The level load of the level middle task: data, teardown of the previous level, the managers' load. A second
  // call while one runs returns at once. A failed load clears its flags, tells the player and returns to the menu.
  engine::Task<> RunLoadLevelAsync();
  engine::Task<> RunLoadLevelOnManagersAsync();
  void ReinitializeManagersByLevelLoad();
  // The level has appeared: raises LevelStarted and lets the managers know. Runs once per completed load.
  void OnAfterSceneLoadLevelAppeared();
  // Scales the board in: gates, borders, slots, then the boxes one by one, then the cups.
  engine::Task<> RunShowEntityAnimation();

  // ---- Level end, revive and stages ----

  void OnLevelEnded(data::LevelEndType endType);
  void OnGameActionProceeded(data::GameActionType action);
  void OnBlockRemoved(board::BlockEntity& block);
  // Undoes the last loss; ignored unless the level has ended in a loss.
  void OnRevive(bool loseOffer);
  // The board's hide-out, with screen input blocked throughout.
  engine::Task<> RunWinGameProcess();
  engine::Task<> RunEndPhaseEnitiesAnimation();
  void ClearTheWeakestBlock();
  void RemoveTheWrongOrderBlock();
  engine::Task<> RunLoadNextLevelStageAsync();

  // ---- Boosters ----

  void OnBoosterTriggered(data::BoosterType booster, bool isFromTutorial);
  // The freezer countdown; started, not awaited, by a freezer use. A new use restarts it.
  engine::Task<> RunFreezeGameAsync(engine::CancellationToken token);
  void CancelFreeze();
  // The pre-level boosters and win streak at level start.
  engine::Task<> CheckUsingPreBooster(engine::CancellationToken token);
  // One rocket on the weakest box; nothing without one.
  engine::Task<> PreBoosterRocketTrigger(engine::CancellationToken token);

  // ---- Managers and read-outs ----

  // The managers, or null before the game scene has placed them.
  static GridManager* GetGridManager();
  static EntitiesManager* GetEntitiesManager();
  static CameraManager* GetCameraManager();
  static PreBoosterManager* GetPreBoosterManager();
  static BaseManager* GetBattlePassManager();
  static BaseManager* GetLiveOpsManager();

  // Read-outs for analytics.
  int GetPlayDurationLeft() const;
  int GetLevelPlayDuration() const;
  int GetLevelReviveTimes() const;
  int GetLevelConfigTimeRevive() const;
  int GetLevelTimeConfig() const;
  // Cleared boxes per started box, in whole percent; 0 on a board that started with none.
  int GetLevelBlocksClearedProgress() const;
  engine::CancellationToken FlowToken() const;
  int CurrentWinStreakCount() const { return _currentWinStreakCount; }
  // Whether the level's start effects (the clock's extra seconds, the pre-level and win-streak rockets) are still to
  // come or still play: from the level's load until they end. A box may still be cleared by them.
  bool IsPlayingStartEffects() const { return _hasLevelToAppear || _startEffectsPlaying > 0; }

  bool isInLevelLoadingPhase = false;

  // Set by the game scene when it places the managers.
  GridManager* _gridManager = nullptr;
  EntitiesManager* _entitiesManager = nullptr;
  LivesResourceManager* _livesResourceManager = nullptr;
  CameraManager* _cameraManager = nullptr;
  BaseManager* _battlePassManager = nullptr;
  PreBoosterManager* _preBoosterManager = nullptr;
  BaseManager* _liveOpsManager = nullptr;
  // Set by the game scene: the two panels, the navigator's level side and the board's side of the flow. Each
  // may stay null; the flow then skips what it would ask of it. With no board set, the grid manager's is used.
  LivePart<ContextPanel> _menuScreen;
  LivePart<LevelScreen> _gameScreen;
  LivePart<LevelNavigation> _navigation;
  LivePart<BoardControl> _board;
  // Shows the replay interstitial (placement "FA_Replay", cooldown honoured) and calls `done` once it has closed,
  // or at once when none is shown. Unset: the replay goes on at once.
  std::function<void(std::function<void()> done)> showReplayInterstitial;

 protected:
  void OnDestroy() override;

 private:
  BoardControl* Board() const;
  void SubscribeToHub();
  void ForEachManager(void (BaseManager::*handler)());
  void ResetGameFlags();
  void DestroyManagers();
  void SwitchToGameContext();
  void SwitchToMenuContext(bool isWin);
  bool StartTransition();
  void RegisterLevelSwitch(bool isLoadingGameplayScene);
  static engine::Task<> LevelMiddleTask(engine::Weak<GameDirector> self);
  static engine::Task<> MenuMiddleTask(engine::Weak<GameDirector> self);
  engine::Task<> LoadFirstTutorialLevel();
  engine::Task<> RunLoadLevelSteps();
  void FailLevelLoad(std::string_view reason);
  void OnLevelStarted();
  void OnCountDownStarted();
  void OnWon();
  void LogLevelEndRecord();
  void LogLevelStartRecord();
  engine::Task<> RunLoadNextLevelStageSteps();
  void UseFreezer();

  // Weak: the scene may destroy a manager before the director when it unloads.
  std::vector<engine::Weak<BaseManager>> _managers;
  std::vector<BaseManager*> LiveManagers() const;
  std::optional<engine::CancellationSource> _flowCancellationTokenSource;
  std::optional<engine::CancellationSource> _freezeCancellationTokenSource;
  engine::SubscriptionBag _subscriptions;
  bool _hasReviveWithAdsThisPlay = false;
  bool _isLoadingGame = false;
  // A transition this director started has not finished; guarded also by the scene loader's own count.
  bool _isTransitionPending = false;
  // A level load completed and its level has not appeared yet: the level-appeared step runs once per load.
  bool _hasLevelToAppear = false;
  // Trips home so far, and the count when the pending level switch was asked for: a switch that the player left
  // (going home while it still loads or fades in) shows no level and starts none.
  uint32_t _homeTrips = 0, _levelSwitchTrip = 0;
  bool _freezerEndSoundPlayed = false;
  int _currentWinStreakCount = 0;
  int _startEffectsPlaying = 0;
};

}  // namespace flow
