/*
 * Drives a level from start-up to teardown: it collects the managers, subscribes to the event hub,
 * picks the first context and moves between menu and level behind a fake scene load. A switch
 * first registers a middle action, which does the loading or teardown, and then starts the
 * transition that runs it. Trip counters and a pending mark decide whether a late action still
 * counts. InitializeAsync has to come first, because it creates the flow token and the hub the
 * rest relies on, and DestroyManagers ends what that token governs.
 */
#include "flow/GameDirector.h"

#include <cmath>

#include "core/CoreState.h"
#include "core/scene/SceneManager.h"
#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/async/Scheduler.h"
#include "flow/BaseManager.h"
#include "flow/BoardControl.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GridManager.h"
#include "flow/GridManagerInput.h"
#include "flow/LevelScreens.h"
#include "flow/LivesResourceManager.h"
#include "flow/PreBoosterManager.h"
#include "liveops/BattlePassManager.h"

namespace flow {

GameFlags& GameDirector::Flags() { return core::Of<GameFlags>(); }

bool GameDirector::IsGameplayBoardRunning() {
  const GameFlags& flags = Flags();
  return flags.IsGameplayStarted && !flags.IsGameEnded;
}

// Pausing clears IsGamePlaying and so stops the clock, while IsGameplayBoardRunning stays true
// through a pause.
bool GameDirector::IsGameplayCountDownRunning() {
  const GameFlags& flags = Flags();
  return flags.IsGameplayStarted && !flags.IsGameEnded && flags.IsGamePlaying && flags.IsGameCountDownStarted &&
         !(flags.FreezingTimeLeft > 0);
}

// Leaves IsGameplayStarted and LastLevelEndType alone: the context switches own the first, and a
// revive reads the second.
void GameDirector::ResetGameFlags() {
  GameFlags& flags = Flags();
  flags.IsGameEnded = false;
  flags.IsGameWin = false;
  flags.IsGamePlaying = false;
  flags.IsGameCountDownStarted = false;
  flags.FreezingTimeLeft = 0;
}

// Takes a snapshot in list order, leaving out managers the scene has already destroyed. The
// pointers are meant for the walk at hand and should not be stored.
std::vector<BaseManager*> GameDirector::LiveManagers() const {
  std::vector<BaseManager*> live;
  for (const engine::Weak<BaseManager>& manager : _managers)
    if (BaseManager* m = manager.Get()) live.push_back(m);
  return live;
}

void GameDirector::ForEachManager(void (BaseManager::*handler)()) {
  // A handler may reach back into the director: walk a copy.
  for (BaseManager* manager : LiveManagers()) (manager->*handler)();
}

// The order of the manager list built here is the order in which every later broadcast reaches the
// managers. An unset manager is left out, so the list may be shorter than seven.
engine::Task<> GameDirector::InitializeAsync() {
  _managers.clear();
  _flowCancellationTokenSource.emplace();
  GameFlags& flags = Flags();
  flags.IsMarkedAsFirstSessionPlay = true;
  flags.HasInitialized = true;
  for (BaseManager* manager :
       {static_cast<BaseManager*>(_gridManager), static_cast<BaseManager*>(_entitiesManager),
        static_cast<BaseManager*>(_livesResourceManager), static_cast<BaseManager*>(_cameraManager), _battlePassManager,
        static_cast<BaseManager*>(_preBoosterManager), _liveOpsManager})
    if (manager) _managers.emplace_back(*manager);
  // The hub must exist before SubscribeToHub, which dereferences it without a test.
  CreateEventDispatcher();
  SubscribeToHub();
  ResetGameFlags();
  for (BaseManager* manager : LiveManagers()) manager->Initialize(_flowCancellationTokenSource->Token());
  co_return;
}

// Emptying the bag first keeps a second call from handling each event twice. The handlers capture
// this, so the bag must be cleared before the director goes away, as OnDestroy does.
void GameDirector::SubscribeToHub() {
  _subscriptions.Clear();
  GameEventDispatcher& hub = *EventDispatcher();
  _subscriptions += hub.LevelPreloaded.Subscribe([] {});
  _subscriptions += hub.LevelStarted.Subscribe([this] { OnLevelStarted(); });
  _subscriptions += hub.LevelEnded.Subscribe([this](data::LevelEndType type) { OnLevelEnded(type); });
  _subscriptions += hub.GameActionProceeded.Subscribe([this](data::GameActionType a) { OnGameActionProceeded(a); });
  _subscriptions +=
      hub.BoosterTriggered.Subscribe([this](data::BoosterType b, bool tutorial) { OnBoosterTriggered(b, tutorial); });
  _subscriptions += hub.PreBoosterActivated.Subscribe([](data::PreBoosterType, bool) {});
  _subscriptions += hub.BlockedRemoved.Subscribe([this](board::BlockEntity& block) { OnBlockRemoved(block); });
  _subscriptions += hub.ZenModeTimeUpdated.Subscribe([] {});
  _subscriptions += hub.BreakThePig.Subscribe([] {});
}

// Uses the director's own lifetime token and not the flow token, so tearing down a level does not
// stop this load.
engine::Task<platform::Status> GameDirector::CheckLoadLevelDataAsync() {
  co_return co_await data::ConfigDataManager::Instance().CheckLoadLevelDataAsync(DestroyToken());
}

engine::Task<> GameDirector::PrepareInitialContext() {
  // Level 14 still goes straight into play and level 15 gets the menu. The level load is started
  // but not awaited, so this task finishes while the level is still loading.
  if (data::LocalDataManager::Instance().RealCurrentLevel() <= ReturnHomeAfterLevel) {
    SwitchToGameContext();
    Flags().IsMarkedAsFirstSessionPlay = false;
    Run(LoadFirstTutorialLevel());
    co_return;
  }
  // Spawned so that the menu need not wait for the grid layout; the flow token ends it with a
  // teardown.
  if (_gridManager) engine::Spawn(_gridManager->RunLoadGridLayoutAsync(), FlowToken());
  if (_menuScreen) _menuScreen->ShowPanel(false);
  if (_gameScreen) _gameScreen->HidePanel(false);
  if (auto* pass = dynamic_cast<liveops::BattlePassManager*>(_battlePassManager))
    co_await pass->PreloadBattlePassModal();
}

// No transition runs here, so this method itself does what the after action would do: it marks a
// level as loaded and calls the appeared step. The switch it registers serves later replays and
// next levels. A cancelled load is rethrown and does not reach FailLevelLoad.
engine::Task<> GameDirector::LoadFirstTutorialLevel() {
  RegisterLevelSwitch(false);
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelPreloaded.Raise();
  bool loaded = false;
  try {
    co_await RunLoadLevelOnManagersAsync();
    loaded = true;
  } catch (const engine::TaskCanceled&) {
    throw;
  } catch (const std::exception& failure) {
    FailLevelLoad(failure.what());
  }
  if (!loaded) co_return;
  _hasLevelToAppear = true;
  OnAfterSceneLoadLevelAppeared();
}

// Notes the current trip count so that LevelMiddleTask can spot a stale switch. With 3 trips so
// far it stores 3; going home makes the count 4, and the middle task then returns without loading.
// The callbacks hold a weak handle because they may run after the director is gone.
void GameDirector::RegisterLevelSwitch(bool isLoadingGameplayScene) {
  _levelSwitchTrip = _homeTrips;
  engine::Weak<GameDirector> self(*this);
  core::SceneManager::RegisterMiddleSceneAppeared([self] { return LevelMiddleTask(self); }, isLoadingGameplayScene,
                                                  *this);
  core::SceneManager::RegisterAfterSceneAppeared(
      [self] {
        if (GameDirector* director = self.Get()) {
          director->_isTransitionPending = false;
          director->OnAfterSceneLoadLevelAppeared();
        }
      },
      *this);
}

bool GameDirector::StartTransition() {
  // The scene loader's count tells whether a transition of ours can still be running: once none runs, a pending
  // mark left by a transition that ended without its after action no longer holds requests back.
  if (_isTransitionPending && core::SceneManager::Instance().RunningFakeReloads() > 0) return false;
  // Cleared by the after action of a level switch, or by MenuMiddleTask for a trip home.
  _isTransitionPending = true;
  core::SceneManager::LoadFakeSceneAsync();
  return true;
}

void GameDirector::LoadLevelAndSwitchContext() {
  // The same test as in StartTransition, made early because a refused request must not touch the
  // flags or replace the registered actions of the running transition.
  if (_isTransitionPending && core::SceneManager::Instance().RunningFakeReloads() > 0) return;
  Flags().IsGameplayStarted = true;
  _hasReviveWithAdsThisPlay = false;
  RegisterLevelSwitch(true);
  StartTransition();
}

void GameDirector::GoHomeAndSwitchContext() {
  Flags().IsGameplayStarted = false;
  // Makes any level switch registered earlier stale, and the next line drops a loaded level that
  // has not appeared yet, which also takes it out of IsPlayingStartEffects.
  ++_homeTrips;
  _hasLevelToAppear = false;
  engine::Weak<GameDirector> self(*this);
  core::SceneManager::RegisterMiddleSceneAppeared([self] { return MenuMiddleTask(self); }, false, *this);
  core::SceneManager::RegisterAfterSceneAppeared(nullptr, *this);
  // Going home is never refused: it must win over a level start that is still under way.
  _isTransitionPending = true;
  core::SceneManager::LoadFakeSceneAsync();
}

void GameDirector::RunSceneLoading() { StartTransition(); }

// Static, with the weak handle taken by value, so the coroutine keeps its own copy once the
// registered lambda has returned.
engine::Task<> GameDirector::LevelMiddleTask(engine::Weak<GameDirector> self) {
  if (self->_levelSwitchTrip != self->_homeTrips) co_return;
  self->SwitchToGameContext();
  co_await self->RunLoadLevelAsync();
}

engine::Task<> GameDirector::MenuMiddleTask(engine::Weak<GameDirector> self) {
  self->DestroyManagers();
  Flags().IsGameplayStarted = false;
  // IsGameWin still holds the result of the level just left, since DestroyManagers does not reset
  // it.
  self->SwitchToMenuContext(Flags().IsGameWin);
  // A menu transition has no after action; it is done once the menu shows.
  self->_isTransitionPending = false;
  co_return;
}

void GameDirector::SwitchToGameContext() {
  if (_gameScreen) _gameScreen->ShowPanel(false);
  if (_menuScreen) _menuScreen->HidePanel(false);
}

void GameDirector::SwitchToMenuContext(bool isWin) {
  if (_menuScreen) _menuScreen->ShowPanel(isWin);
  if (_gameScreen) _gameScreen->HidePanel(isWin);
}

void GameDirector::TimeSkip() {
  if (_gameScreen) _gameScreen->SkipPlayTime(10);
}

// The managers hear of the teardown before the token is cancelled. Resetting the source afterwards
// makes FlowToken hand out an already cancelled token until a new source is made.
void GameDirector::DestroyManagers() {
  ForEachManager(&BaseManager::HandleOnLevelDestroyed);
  if (_flowCancellationTokenSource) {
    _flowCancellationTokenSource->Cancel();
    _flowCancellationTokenSource.reset();
  }
  CancelFreeze();
  // A cancelled countdown leaves its remaining seconds behind and never reaches its own stop call
  // to the screen, so both are done here.
  Flags().FreezingTimeLeft = 0;
  if (_gameScreen) _gameScreen->TriggerStopUsingFreezerBooster();
}

// May return null, when neither a board nor a grid manager is set, so callers test the result.
BoardControl* GameDirector::Board() const {
  if (BoardControl* board = _board.Get()) return board;
  return _gridManager ? _gridManager->Input() : nullptr;
}

engine::CancellationToken GameDirector::FlowToken() const {
  if (_flowCancellationTokenSource) return _flowCancellationTokenSource->Token();
  // Between a teardown and the next reinitialisation there is no level: work started now ends at once.
  struct EndedFlow {
    EndedFlow() { source.Cancel(); }
    engine::CancellationSource source;
  };
  return core::Of<EndedFlow>().source.Token();
}

GridManager* GameDirector::GetGridManager() { return Exists() ? Instance()._gridManager : nullptr; }
EntitiesManager* GameDirector::GetEntitiesManager() { return Exists() ? Instance()._entitiesManager : nullptr; }
CameraManager* GameDirector::GetCameraManager() { return Exists() ? Instance()._cameraManager : nullptr; }
PreBoosterManager* GameDirector::GetPreBoosterManager() { return Exists() ? Instance()._preBoosterManager : nullptr; }
BaseManager* GameDirector::GetBattlePassManager() { return Exists() ? Instance()._battlePassManager : nullptr; }
BaseManager* GameDirector::GetLiveOpsManager() { return Exists() ? Instance()._liveOpsManager : nullptr; }

// Rounds up, so 12.2 seconds left reads as 13; the other time read-outs cut the fraction off.
int GameDirector::GetPlayDurationLeft() const {
  return _gameScreen ? int(std::ceil(_gameScreen->LevelPlayTimeLeft())) : 0;
}
int GameDirector::GetLevelPlayDuration() const { return _gameScreen ? int(_gameScreen->LevelPlayTimeDuration()) : 0; }
int GameDirector::GetLevelReviveTimes() const { return _gameScreen ? _gameScreen->LevelPlayReviveTimes() : 0; }
int GameDirector::GetLevelConfigTimeRevive() const {
  return _gameScreen ? int(_gameScreen->LevelPlayReviveTimeConfig()) : 0;
}
int GameDirector::GetLevelTimeConfig() const { return _gameScreen ? int(_gameScreen->LevelPlayTimeConfig()) : 0; }

// The zero test guards the division. One box cleared out of three gives 33, as the fraction is
// dropped.
int GameDirector::GetLevelBlocksClearedProgress() const {
  if (!Board() || Board()->StartedBlockCount() <= 0) return 0;
  return int(float(Board()->ClearedBlockCount()) / float(Board()->StartedBlockCount()) * 100.0f);
}

// Subscriptions go first, so that events raised during the teardown no longer reach this director.
void GameDirector::OnDestroy() {
  _subscriptions.Clear();
  DestroyManagers();
}

}  // namespace flow
