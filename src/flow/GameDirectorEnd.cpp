// Level end, the level-wide game actions, revive with its board help, the board's hide-out and the next stage.
#include <algorithm>
#include <stdexcept>

#include "core/scene/SceneManager.h"
#include "core/ui/InputBlocker.h"
#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/analytics/AttributionEvents.h"
#include "data/config/ConfigDataManager.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenTransform.h"
#include "flow/BaseManager.h"
#include "flow/BoardControl.h"
#include "flow/CameraManager.h"
#include "flow/GameDirector.h"
#include "flow/LevelScreens.h"
#include "liveops/BattlePassManager.h"

namespace flow {

using data::GameActionType;
using data::LevelEndType;

// Returns an index into the given list, or -1 if no box qualifies. Iced boxes beat uncovered ones;
// among iced boxes the lower ice count wins, then fewer empty slots; among uncovered ones only
// empty slots count. Ties keep the earlier box. Given an uncovered box, then iced ones with counts
// 3, 2 and 2 and, for the last two, 4 and 3 empty slots, the choice moves through each and ends on
// index 3.
int ChooseWeakestBox(const std::vector<BoosterBox*>& boxes) {
  int best = -1;
  for (int i = 0; i < int(boxes.size()); ++i) {
    const BoosterBox* candidate = boxes[size_t(i)];
    // Null, blocked and leaving boxes are skipped before any comparison, so best always refers to
    // a usable box.
    if (!candidate || candidate->IsMovementBlocked() || candidate->IsLeaving()) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const BoosterBox& current = *boxes[size_t(best)];
    bool candidateIced = candidate->StillHasIceCovered(), currentIced = current.StillHasIceCovered();
    bool replaces = false;
    if (candidateIced && !currentIced) {
      replaces = true;
    } else if (candidateIced && currentIced) {
      replaces =
          candidate->CurrentIceCount() < current.CurrentIceCount() ||
          (candidate->CurrentIceCount() == current.CurrentIceCount() && candidate->EmptySlot() < current.EmptySlot());
    } else if (!candidateIced && !currentIced) {
      replaces = candidate->EmptySlot() < current.EmptySlot();
    }
    // An uncovered candidate never displaces an iced current choice: none of the branches above
    // covers that pair, and replaces stays false.
    if (replaces) best = i;
  }
  return best;
}

void GameDirector::OnLevelEnded(LevelEndType endType) {
  GameFlags& flags = Flags();
  // A level ends once: a second end event, or one that arrives outside a level, would otherwise
  // grant the win rewards again or repeat the loss handling.
  if (flags.IsGameEnded || !flags.IsGameplayStarted) return;
  if (endType == LevelEndType::Won) {
    OnWon();
  } else {
    ForEachManager(&BaseManager::HandleOnLevelLost);
  }
  flags.LastLevelEndType = endType;
  flags.IsGameWin = endType == LevelEndType::Won;
  // All three result flags are set before the hub events go out, so listeners see the finished
  // result. The EndLevel action also comes back to this director, where it falls into the default
  // case.
  flags.IsGameEnded = true;
  if (GameEventDispatcher* hub = EventDispatcher()) {
    hub->GameActionProceeded.Raise(GameActionType::EndLevel);
    hub->LevelResultCalculated.Raise(endType);
  }
}

// Grants the rewards of a win and moves the saved progress on. The order matters: the end record,
// the streak and the attribution event all need the level just won and the old streak count, so
// the level advances and the count is zeroed last.
void GameDirector::OnWon() {
  Run(RunWinGameProcess());
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::TransitionedData& transitioned = data::DataManager::Transitioned();
  transitioned.HasJustWonLevel = true;
  if (auto* pass = dynamic_cast<liveops::BattlePassManager*>(_battlePassManager))
    pass->AddBattlePassPoint(5 * data::ConfigDataManager::Instance().GetCurrentLevelMultiply());
  int level = local.RealCurrentLevel();
  // Gives back a life, except on level 1 or when the level was started with unlimited lives.
  if (!transitioned.HasStartedLevelWithUnlimitedLives && level != 1)
    local.AddResource(data::ResourceType::Lives, 1, data::ResourceEarnSourceType::RetrieveLevel, true, true);
  if (local.BalloonStreak().IsUnlocked()) local.BalloonStreak().AddStreak();
  LogLevelEndRecord();
  int unlockLevel = data::FirebaseManager::Instance().win_streak_unlock_lv;
  // With an unlock level of 10, winning level 12 on a streak of 2 stores 3, while winning level 9
  // stores 0. An unlock level below 1 stores 0 at every level.
  local.SetWinStreak(unlockLevel >= 1 && level >= unlockLevel ? _currentWinStreakCount + 1 : 0);
  data::AttributionEventTracking::TrackLevelWon(level);  // the level just won, before it advances
  local.SetCurrentLevel(level + 1);
  _currentWinStreakCount = 0;
}

// Serves both a won level and a completed stage, so it must run before the level or the stage
// index moves on.
void GameDirector::LogLevelEndRecord() {
  using Record = data::LevelTrackRecord;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  const data::TransitionedData& transitioned = data::DataManager::Transitioned();
  const data::ConfigDataManager& config = data::ConfigDataManager::Instance();
  Record record;
  record.result = Record::RESULT::_win;
  record.action_type = Record::ACTION_TYPE::_end;
  record.action_name = Record::ACTION_NAME::_end;
  record.level = local.RealCurrentLevel();
  record.revive_num = GetLevelReviveTimes();
  record.duration = GetLevelPlayDuration();
  record.config_time_revive = GetLevelConfigTimeRevive();
  record.time_config = GetLevelTimeConfig();
  record.progress = 100;
  // The win counts towards the streak only in the last stage: a count of 2 is logged as 2 in an
  // earlier stage and as 3 in the last one. A count of 5 there would make 6 and is held at 5.
  record.win_streak = std::clamp(_currentWinStreakCount + (config.CurrentlyInTheLastStageOfThisLevel() ? 1 : 0), 0, 5);
  record.is_view_ads = transitioned.HasViewAdsInLevel ? Record::IS_VIEW_ADS::_1 : Record::IS_VIEW_ADS::_0;
  record.is_use_booster = transitioned.HasUsedBoosterInLevel ? Record::IS_USE_BOOSTER::_1 : Record::IS_USE_BOOSTER::_0;
  record.is_unlimited_heart =
      local.IsInUnlimitedLivesStatus() ? Record::IS_UNLIMITED_HEART::_1 : Record::IS_UNLIMITED_HEART::_0;
  // Stage indexes start at 0 and the logged step at 1.
  record.step = std::to_string(config.CurrentStageIndex() + 1);
  data::Tracker::LogEvent(record);
}

void GameDirector::OnGameActionProceeded(GameActionType action) {
  GameFlags& flags = Flags();
  switch (action) {
    case GameActionType::ReplayLevel: {
      auto& streak = data::LocalDataManager::Instance().BalloonStreak();
      if (streak.IsUnlocked()) streak.ResetStreak();
      int level = data::LocalDataManager::Instance().RealCurrentLevel();
      int retryLevel =
          data::FirebaseManager::Instance().CurrentUserSegmentationConfigData().EnabledInterstitialRetryLevel();
      // With a retry level of 5 the interstitial can show from level 6 on. It is skipped for
      // players who bought ad removal and when no callback is set.
      if (showReplayInterstitial && level - 1 >= retryLevel &&
          !data::LocalDataManager::Instance().HasBoughtRemoveAds()) {
        // The callback runs whenever the interstitial closes, by which time the director may be
        // gone, hence the weak handle.
        engine::Weak<GameDirector> self(*this);
        showReplayInterstitial([self] {
          if (GameDirector* director = self.Get()) director->RunSceneLoading();
        });
      } else {
        RunSceneLoading();
      }
      break;
    }
    case GameActionType::LoadNextLevel:
      RunSceneLoading();
      break;
    case GameActionType::ReviveLevel:
      OnRevive(false);
      break;
    case GameActionType::LoseOfferReviveLevel:
      OnRevive(true);
      break;
    case GameActionType::PauseLevel:
      // Holds the countdown through IsGameplayCountDownRunning without ending the level.
      flags.IsGamePlaying = false;
      break;
    case GameActionType::ContinueLevel:
      flags.IsGamePlaying = true;
      break;
    case GameActionType::CountDownLevel:
      OnCountDownStarted();
      break;
    case GameActionType::SwitchUserSegmentedType: {
      data::FirebaseManager& remote = data::FirebaseManager::Instance();
      // Must precede the next call, which reads the unlock values from the segmentation config
      // chosen here.
      remote.SetUpCurrentUserSegmentationConfigData();
      remote.InitializeFeatureUnlockedValueData(remote.CurrentUserSegmentationConfigData().feature_unlocked_values);
      break;
    }
    case GameActionType::StageCompleted:
      // Logged before the stage load is started, because that load advances the stage index the
      // record's step is built from.
      LogLevelEndRecord();
      Run(RunLoadNextLevelStageAsync());
      LogLevelStartRecord();
      break;
    case GameActionType::StoppedHammerBooster:
      ForEachManager(&BaseManager::HandleOnHammerBoosterStopped);
      if (_gameScreen) _gameScreen->TriggerStopUsingHammerBooster();
      break;
    case GameActionType::StoppedBombBooster:
      ForEachManager(&BaseManager::HandleOnMagnetBoosterStopped);
      if (_gameScreen) _gameScreen->TriggerStopUsingMagnetBooster();
      break;
    case GameActionType::OnNoTimerLevelBought:
      CancelFreeze();
      // The countdown no longer runs down the freezer time; left above zero it would hold the clock for ever.
      flags.FreezingTimeLeft = 0;
      if (_gameScreen) _gameScreen->TriggerNoTimerLevel();
      break;
    default:
      break;
  }
}

void GameDirector::OnBlockRemoved(board::BlockEntity& block) {
  for (BaseManager* manager : LiveManagers()) manager->HandleOnBlockRemoved(block);
}

// Undoes the loss according to its cause and only then reopens the level, so the managers' revive
// handlers still run with IsGameEnded set. Clearing that flag also makes a repeated revive do
// nothing.
void GameDirector::OnRevive(bool loseOffer) {
  GameFlags& flags = Flags();
  // A revive raised while the level is running (the deluxe pass grants one) or after a win has nothing to undo.
  if (!flags.IsGameplayStarted || !flags.IsGameEnded || flags.IsGameWin || flags.LastLevelEndType == LevelEndType::Won)
    return;
  switch (flags.LastLevelEndType) {
    case LevelEndType::FailedGate:
      ForEachManager(&BaseManager::HandleOnLevelRevivedFailedGate);
      break;
    case LevelEndType::FailedOutOfTime:
      if (_gameScreen) _gameScreen->SetUpReviveLevel();
      // Needs the remote setting, and a revive through the lose offer gets no box cleared.
      if (!loseOffer && data::FirebaseManager::Instance().ClearBlockOnRevive()) ClearTheWeakestBlock();
      break;
    case LevelEndType::FailedBombExplode:
    case LevelEndType::FailedMoveBombExplode:
      ForEachManager(&BaseManager::HandleOnLevelRevivedBombExploded);
      break;
    case LevelEndType::FailedBlockClose:
      ForEachManager(&BaseManager::HandleOnLevelRevivedFailedBoxClose);
      break;
    case LevelEndType::WrongBlockOrder:
      ForEachManager(&BaseManager::HandleOnLevelRevivedFailedWrongBoxOrder);
      RemoveTheWrongOrderBlock();
      break;
    default:
      break;
  }
  flags.IsGameWin = false;
  flags.IsGameEnded = false;
}

// The operation is spawned, not awaited, so the revive carries on at once and the box is cleared
// while the level is open again. The flow token ends it if the level is torn down first.
void GameDirector::ClearTheWeakestBlock() {
  if (!Board()) return;
  std::vector<BoosterBox*> boxes = Board()->LiveBoxes();
  int weakest = ChooseWeakestBox(boxes);
  if (weakest < 0) return;
  BoosterBox& box = *boxes[size_t(weakest)];
  Board()->ResetSelectedBlockEntity();
  Board()->SetUpGridHandlingType(GridHandlingType::Bomb);
  engine::CancellationToken token = FlowToken();
  engine::Spawn(Board()->RunOperationOnBombedBlockEntityAsync(box, box.Position()), token);
}

void GameDirector::RemoveTheWrongOrderBlock() {
  if (!Board()) return;
  BoosterBox* box = Board()->WrongOrderBox();
  // A box already on its way out needs no rocket; without this test it would be hit a second time.
  if (!box || box->IsLeaving()) return;
  Board()->ResetSelectedBlockEntity();
  Board()->SetUpGridHandlingType(GridHandlingType::Bomb);
  engine::CancellationToken token = FlowToken();
  engine::Spawn(Board()->RunOperationOnRocketedBlockEntityAsync(*box, box->Position()), token);
}

engine::Task<> GameDirector::RunWinGameProcess() {
  // Held in the coroutine frame, so input stays blocked until the hide-out has finished or been
  // cancelled.
  core::BlockScope block;
  co_await RunEndPhaseEnitiesAnimation();
}

// Shrinks gates, borders, slots and box visuals to nothing. All tweens start in the same pass and
// last 0.2 seconds, so the single delay at the end, of the same length, waits for the whole board;
// change both together.
engine::Task<> GameDirector::RunEndPhaseEnitiesAnimation() {
  if (!Board()) co_return;
  engine::CancellationToken token = FlowToken();
  BoardPieces pieces = Board()->ShowPieces();
  for (auto* list : {&pieces.slots, &pieces.borders, &pieces.gates}) SortByBoardOrder(*list);
  for (auto* list : {&pieces.gates, &pieces.borders, &pieces.slots, &pieces.boxVisuals})
    for (const auto& piece : *list)
      if (piece)
        engine::TweenScale(piece->transform(), 0.0f, 0.2f)
            .SetEase(engine::Ease::InSine)
            .SetTarget(*piece.Get())
            .SetToken(token);
  co_await engine::Delay(0.2f, engine::TimeKind::Scaled, token);
}

engine::Task<> GameDirector::RunLoadNextLevelStageAsync() {
  core::BlockScope block;
  try {
    // Cancellation is passed on as a normal end. Any other standard exception shows a toast,
    // reloads the game scene and resumes the camera, which the steps may have left paused.
    co_await RunLoadNextLevelStageSteps();
  } catch (const engine::TaskCanceled&) {
    throw;
  } catch (const std::exception& failure) {
    core::ToastManager::Instance().Show(std::string("If you ever see this message, report to the developer!\n") +
                                        failure.what());
    engine::Spawn(core::SceneManager::LoadSceneAsync("GameScene"));
    if (_cameraManager) _cameraManager->ContinueRender();
  }
}

// Swaps the board for the next stage of the same level: popup, hide-out, paused camera, teardown,
// load, then the reverse. The stage index moves first, since the load that follows is for the new
// stage.
engine::Task<> GameDirector::RunLoadNextLevelStageSteps() {
  data::ConfigDataManager& config = data::ConfigDataManager::Instance();
  config.SetCurrentStageIndex(config.CurrentStageIndex() + 1);
  // The flow token would not do here: DestroyManagers below cancels it, and the delay after it
  // would end the whole stage change.
  engine::CancellationToken token = DestroyToken();
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  if (_navigation) co_await _navigation->DisplayStageCompletePopupAsync();
  co_await RunEndPhaseEnitiesAnimation();
  // The camera holds its last picture while the old board is torn down and the next one built.
  if (_cameraManager) co_await _cameraManager->PauseRender();
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelPreloaded.Raise();
  // Skipped while the first load of the run is still to come. Otherwise the managers are torn down
  // and given 0.3 seconds of unscaled time, then reinitialised before they load again.
  if (!Flags().IsMarkedAsFirstSessionPlay) {
    DestroyManagers();
    co_await engine::Delay(0.3f, engine::TimeKind::Unscaled, token);
    ReinitializeManagersByLevelLoad();
  }
  co_await RunLoadLevelOnManagersAsync();
  if (_navigation) _navigation->CloseStageCompletePopup();
  if (_cameraManager) _cameraManager->ContinueRender();
  // Takes the flow token afresh, after the reinitialisation, so the warning panel belongs to the
  // new stage; it plays alongside the show-in and is not awaited.
  if (_navigation) engine::Spawn(_navigation->ShowingHardLevelWarningPanelAsync(), FlowToken());
  co_await RunShowEntityAnimation();
  Flags().IsMarkedAsFirstSessionPlay = false;
}

}  // namespace flow
