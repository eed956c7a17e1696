// Level loading, the level-appeared step, level start, countdown start and the board's show-in.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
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
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "flow/GridManager.h"
#include "flow/LevelScreens.h"
#include "flow/LivesResourceManager.h"

namespace flow {

using engine::Ease;
using engine::Weak;

namespace {

// Rows of the board ordering are this many world units high.
constexpr float BoardRowHeight = 0.5f;

// The player is told what went wrong in a load; the text names no internals beyond the reason.
std::string LoadFailureText(std::string_view reason) {
  return "The level could not be loaded. Please try again.\n" + std::string(reason);
}

}  // namespace

void SortByBoardOrder(std::vector<Weak<engine::GameObject>>& pieces) {
  struct Keyed {
    int64_t row;
    float x;
    size_t index;
    Weak<engine::GameObject> piece;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(pieces.size());
  for (const Weak<engine::GameObject>& piece : pieces) {
    engine::Vec3 p = piece ? piece->transform().Position() : engine::Vec3(0);
    keyed.push_back({int64_t(std::floor(p.y / BoardRowHeight)), p.x, keyed.size(), piece});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.x != b.x) return a.x < b.x;
    return a.index < b.index;
  });
  for (size_t i = 0; i < keyed.size(); ++i) pieces[i] = keyed[i].piece;
}

engine::Task<> GameDirector::RunLoadLevelAsync() {
  if (_isLoadingGame) co_return;
  uint32_t trip = _levelSwitchTrip;
  if (trip != _homeTrips) co_return;
  _isLoadingGame = true;
  _hasLevelToAppear = false;
  // However the load ends (done, failed, or its frame dropped with the director), its flags come down.
  struct EndOfLoad {
    Weak<GameDirector> director;
    ~EndOfLoad() {
      if (GameDirector* d = director.Get()) {
        d->_isLoadingGame = false;
        d->isInLevelLoadingPhase = false;
      }
    }
  } end{Weak<GameDirector>(*this)};
  try {
    co_await RunLoadLevelSteps();
    _hasLevelToAppear = trip == _homeTrips;
  } catch (const engine::TaskCanceled&) {
    throw;
  } catch (const std::exception& failure) {
    FailLevelLoad(failure.what());
  }
}

engine::Task<> GameDirector::RunLoadLevelSteps() {
  engine::CancellationToken token = DestroyToken();
  platform::Status status = co_await CheckLoadLevelDataAsync();
  if (!status) throw std::runtime_error(status.Message());
  data::ConfigDataManager::Instance().SetCurrentStageIndex(0);
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelPreloaded.Raise();
  if (!Flags().IsMarkedAsFirstSessionPlay) {
    DestroyManagers();
    co_await engine::Delay(0.3f, engine::TimeKind::Unscaled, token);
    // Gone home meanwhile: the menu's teardown stands, no level is built under it.
    if (_levelSwitchTrip != _homeTrips) co_return;
    ReinitializeManagersByLevelLoad();
  }
  co_await RunLoadLevelOnManagersAsync();
  Flags().IsMarkedAsFirstSessionPlay = false;
}

// The screen is still covered: the player lands in the menu with a toast instead of on a half-built board.
void GameDirector::FailLevelLoad(std::string_view reason) {
  engine::LogError("Level load failed: {}", reason);
  _hasLevelToAppear = false;
  _isTransitionPending = false;
  isInLevelLoadingPhase = false;
  _isLoadingGame = false;
  Flags().IsGameplayStarted = false;
  core::ToastManager::Instance().Show(LoadFailureText(reason));
  SwitchToMenuContext(false);
}

void GameDirector::ReinitializeManagersByLevelLoad() {
  _flowCancellationTokenSource.emplace();
  ResetGameFlags();
  for (BaseManager* manager : LiveManagers()) manager->ReinitializeByLevelLoad(_flowCancellationTokenSource->Token());
}

engine::Task<> GameDirector::RunLoadLevelOnManagersAsync() {
  isInLevelLoadingPhase = true;
  struct EndOfPhase {
    Weak<GameDirector> director;
    ~EndOfPhase() {
      if (GameDirector* d = director.Get()) d->isInLevelLoadingPhase = false;
    }
  } end{Weak<GameDirector>(*this)};
  bool isFirst = Flags().IsMarkedAsFirstSessionPlay;
  for (BaseManager* manager :
       {static_cast<BaseManager*>(_cameraManager), static_cast<BaseManager*>(_entitiesManager),
        static_cast<BaseManager*>(_gridManager), static_cast<BaseManager*>(_livesResourceManager)})
    if (manager) co_await manager->RunLoadLevelAsync(isFirst);
  if (_cameraManager) _cameraManager->UpdateOrthoByLevel();
}

void GameDirector::OnAfterSceneLoadLevelAppeared() {
  // A transition whose load failed or was dropped, or a second after action of overlapping transitions, has no
  // level to show: it must not start one (nor take a life).
  if (!_hasLevelToAppear) return;
  _hasLevelToAppear = false;
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LevelStarted.Raise();
  Flags().IsGameplayStarted = true;
  for (BaseManager* manager : LiveManagers()) manager->HandleOnLevelAppeared();
}

void GameDirector::OnLevelStarted() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  data::TransitionedData& transitioned = data::DataManager::Transitioned();
  transitioned.ResetOnLevelStarted();
  transitioned.HasStartedLevelWithUnlimitedLives = local.IsInUnlimitedLivesStatus();
  int level = local.RealCurrentLevel();
  if (!transitioned.HasStartedLevelWithUnlimitedLives && level != 1)
    local.RemoveResource(data::ResourceType::Lives, 1, data::ResourceSpendSourceType::DepositLevel, true, true);
  int unlockLevel = data::FirebaseManager::Instance().win_streak_unlock_lv;
  _currentWinStreakCount = unlockLevel >= 1 ? local.GetWinStreakCount() : 0;
  if (level >= unlockLevel) local.SetWinStreak(0);
  engine::CancellationToken token = FlowToken();
  if (_gameScreen) engine::Spawn(_gameScreen->RunTaskProcessBoosterOffer(token), token);
  engine::Spawn(CheckUsingPreBooster(token), token);
  LogLevelStartRecord();
  Flags().FreezingTimeLeft = 0;
}

void GameDirector::LogLevelStartRecord() {
  using Record = data::LevelTrackRecord;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  Record record;
  record.action_type = Record::ACTION_TYPE::_start;
  record.action_name = Record::ACTION_NAME::_start;
  record.level = local.RealCurrentLevel();
  record.heart = int32_t(local.GetResource(data::ResourceType::Lives));
  record.win_streak = _currentWinStreakCount;
  record.is_unlimited_heart =
      local.IsInUnlimitedLivesStatus() ? Record::IS_UNLIMITED_HEART::_1 : Record::IS_UNLIMITED_HEART::_0;
  record.step = std::to_string(data::ConfigDataManager::Instance().CurrentStageIndex() + 1);
  data::Tracker::LogEvent(record);
}

void GameDirector::OnCountDownStarted() {
  Flags().IsGameCountDownStarted = true;
  Flags().IsGamePlaying = true;
  ForEachManager(&BaseManager::HandleLevelCountDownStarted);
}

engine::Task<> GameDirector::RunShowEntityAnimation() {
  if (!Board()) co_return;
  engine::CancellationToken token = FlowToken();
  BoardPieces pieces = Board()->ShowPieces();
  for (auto* list : {&pieces.boxVisuals, &pieces.slots, &pieces.borders, &pieces.gates}) SortByBoardOrder(*list);

  std::vector<engine::Vec3> borderScales;
  auto hide = [](const Weak<engine::GameObject>& piece) {
    if (piece) piece->transform().SetLocalScale(0.0f);
  };
  for (const auto& box : pieces.boxVisuals) hide(box);
  for (const auto& slot : pieces.slots) hide(slot);
  for (const auto& border : pieces.borders) {
    borderScales.push_back(border ? border->transform().LocalScale() : engine::Vec3(1));
    hide(border);
  }
  for (const auto& gate : pieces.gates) hide(gate);
  for (const auto& cups : pieces.cupsOfGates)
    for (const auto& cup : cups) hide(cup);

  auto grow = [&token](const Weak<engine::GameObject>& piece, engine::Vec3 scale, Ease ease) {
    if (piece)
      engine::TweenScale(piece->transform(), scale, 0.3f).SetEase(ease).SetTarget(*piece.Get()).SetToken(token);
  };
  // Every wait counts from the start of the show-in, not from the frame in which the one before it ended: a step
  // whose time has come within the last frame starts at once, so a frame longer than 0.01 s does not push the
  // whole wave back by a frame for each box.
  float due = engine::Time().time;
  auto after = [&due, &token](float seconds) {
    due += seconds;
    return engine::Delay(due - engine::Time().time, engine::TimeKind::Scaled, token);
  };
  for (const auto& gate : pieces.gates) grow(gate, engine::Vec3(1), Ease::OutBack);
  co_await after(0.01f);
  for (size_t i = 0; i < pieces.borders.size(); ++i) grow(pieces.borders[i], borderScales[i], Ease::OutBack);
  co_await after(0.01f);
  for (const auto& slot : pieces.slots) grow(slot, engine::Vec3(1), Ease::OutBack);
  co_await after(0.01f);
  for (const auto& box : pieces.boxVisuals) {
    grow(box, engine::Vec3(1), Ease::OutSine);
    co_await after(0.01f);
  }
  co_await after(0.3f);
  if (pieces.rearrangeGates) pieces.rearrangeGates();
  for (const auto& cups : pieces.cupsOfGates)
    for (const auto& cup : cups) grow(cup, engine::Vec3(1.3f, 1.3f, 3), Ease::OutBack);
  co_await after(0.3f);
}

}  // namespace flow
