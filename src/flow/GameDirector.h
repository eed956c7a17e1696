#pragma once
// The game director: runs the level flow over its fixed list of seven level managers and owns the game event hub.
// A scene singleton on the game scene. What the game would keep in statics (the game-state flags, the hub) lives
// in the runtime: GameDirector::Flags() and flow::EventDispatcher().
//
// The start-up sequence calls, in order: InitializeAsync, RunSetUpUserSegmentationAsync (waited on at most 5 s),
// CheckLoadLevelDataAsync, PrepareInitialContext, then waits while IsInLevelLoadingPhase() and fits the camera.
#include <optional>
#include <vector>

#include "core/Singleton.h"
#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "flow/GameEventDispatcher.h"
#include "platform/Result.h"

namespace flow {

class BaseManager;
class GridManager;
class EntitiesManager;
class LivesResourceManager;
class CameraManager;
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

class GameDirector final : public core::SceneSingleton<GameDirector> {
 public:
  static GameFlags& Flags();
  // Started and not ended: the drag input runs only then.
  static bool IsGameplayBoardRunning();
  // Started, not ended, playing, counting down and not frozen: the level timer and timed bombs count only then.
  static bool IsGameplayCountDownRunning();

  // Makes the manager list and the flow token, creates the hub, subscribes the director and initialises the
  // managers. Completes at once; called once by the start-up sequence.
  engine::Task<> InitializeAsync();
  // Segments a new player by the install campaign the attribution SDK reports (asking once a second, at most 60
  // times); a player segmented before only has a lapsed paying segment re-checked. Never fails by itself.
  static engine::Task<> RunSetUpUserSegmentationAsync();
  // Loads and decodes the current level's data asset; fails when it cannot be read.
  engine::Task<platform::Status> CheckLoadLevelDataAsync();
  // Chooses the first context: a level up to level 14, else the menu.
  engine::Task<> PrepareInitialContext();
  bool IsInLevelLoadingPhase() const { return isInLevelLoadingPhase; }

  // The managers, or null before the game scene has placed them.
  static GridManager* GetGridManager();
  static EntitiesManager* GetEntitiesManager();
  static CameraManager* GetCameraManager();
  static PreBoosterManager* GetPreBoosterManager();

  // Read-outs for analytics.
  int GetLevelPlayDuration() const;
  int GetLevelBlocksClearedProgress() const;

  bool isInLevelLoadingPhase = false;

  // Set by the game scene when it places the managers.
  GridManager* _gridManager = nullptr;
  EntitiesManager* _entitiesManager = nullptr;
  LivesResourceManager* _livesResourceManager = nullptr;
  CameraManager* _cameraManager = nullptr;
  BaseManager* _battlePassManager = nullptr;
  PreBoosterManager* _preBoosterManager = nullptr;
  BaseManager* _liveOpsManager = nullptr;

 protected:
  void OnDestroy() override;

 private:
  std::vector<BaseManager*> _managers;
  std::optional<engine::CancellationSource> _flowCancellationTokenSource;
};

}  // namespace flow
