#include "flow/GameDirector.h"

#include "core/CoreState.h"
#include "data/config/ConfigDataManager.h"
#include "flow/BaseManager.h"
#include "flow/CameraManager.h"
#include "flow/EntitiesManager.h"
#include "flow/GridManager.h"
#include "flow/LivesResourceManager.h"
#include "flow/PreBoosterManager.h"

namespace flow {

GameFlags& GameDirector::Flags() { return core::Of<GameFlags>(); }

bool GameDirector::IsGameplayBoardRunning() {
  const GameFlags& flags = Flags();
  return flags.IsGameplayStarted && !flags.IsGameEnded;
}

bool GameDirector::IsGameplayCountDownRunning() {
  const GameFlags& flags = Flags();
  return flags.IsGameplayStarted && !flags.IsGameEnded && flags.IsGamePlaying && flags.IsGameCountDownStarted &&
         !(flags.FreezingTimeLeft > 0);
}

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
    if (manager) _managers.push_back(manager);
  CreateEventDispatcher();
  flags.IsGameEnded = false;
  flags.IsGameWin = false;
  flags.IsGamePlaying = false;
  flags.IsGameCountDownStarted = false;
  flags.FreezingTimeLeft = 0;
  for (BaseManager* manager : _managers) manager->Initialize(_flowCancellationTokenSource->Token());
  co_return;
}

engine::Task<platform::Status> GameDirector::CheckLoadLevelDataAsync() {
  co_return co_await data::ConfigDataManager::Instance().CheckLoadLevelDataAsync(DestroyToken());
}

engine::Task<> GameDirector::PrepareInitialContext() { co_return; }

GridManager* GameDirector::GetGridManager() { return Exists() ? Instance()._gridManager : nullptr; }
EntitiesManager* GameDirector::GetEntitiesManager() { return Exists() ? Instance()._entitiesManager : nullptr; }
CameraManager* GameDirector::GetCameraManager() { return Exists() ? Instance()._cameraManager : nullptr; }
PreBoosterManager* GameDirector::GetPreBoosterManager() { return Exists() ? Instance()._preBoosterManager : nullptr; }

int GameDirector::GetLevelPlayDuration() const { return 0; }
int GameDirector::GetLevelBlocksClearedProgress() const { return 0; }

void GameDirector::OnDestroy() {
  for (BaseManager* manager : _managers) manager->HandleOnLevelDestroyed();
  _flowCancellationTokenSource.reset();
}

}  // namespace flow
