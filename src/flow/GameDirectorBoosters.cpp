// In-level boosters chosen on the screens, the freezer countdown and the pre-level boosters at level start.
#include <algorithm>

#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Time.h"
#include "flow/BaseManager.h"
#include "flow/BoardControl.h"
#include "flow/GameDirector.h"
#include "flow/LevelScreens.h"
#include "flow/PreBoosterManager.h"

namespace flow {

// Each win is worth 5 seconds up to the cap, and the rocket comes from 4 wins on: a streak of 3
// gives 15 seconds and no rocket, 4 gives 20 and one, 7 counts as 5 and gives 25 and one.
WinStreakBonus WinStreakBonusOf(int streak) {
  if (streak <= 0) return {};
  int capped = std::min(streak, 5);
  return {.seconds = 5 * capped, .rockets = capped >= 4 ? 1 : 0};
}

// Bomb and hammer only enter a mode here, which a later StoppedBombBooster or StoppedHammerBooster
// action ends. The freezer takes effect at once and makes no use of the tutorial flag.
void GameDirector::OnBoosterTriggered(data::BoosterType booster, bool isFromTutorial) {
  switch (booster) {
    case data::BoosterType::Bomb:
      ForEachManager(&BaseManager::HandleOnBombBoosterStarted);
      if (_gameScreen) _gameScreen->TriggerStartUsingBombBooster(isFromTutorial);
      break;
    case data::BoosterType::Hammer:
      ForEachManager(&BaseManager::HandleOnHammerBoosterStarted);
      if (_gameScreen) _gameScreen->TriggerStartUsingHammerBooster(isFromTutorial);
      break;
    case data::BoosterType::Freezer:
      UseFreezer();
      break;
  }
}

void GameDirector::UseFreezer() {
  using Record = data::BoosterTrackRecord;
  Record record;
  record.placement = Record::PLACEMENT::_gameplay;
  record.action_type = Record::ACTION_TYPE::_action;
  record.value = 1;
  record.action_name = Record::ACTION_NAME::_out;
  record.booster_name = Record::BOOSTER_NAME::_freezer;
  record.duration = GetLevelPlayDuration();
  record.progress = GetLevelBlocksClearedProgress();
  data::Tracker::LogEvent(record);
  if (_gameScreen) _gameScreen->TriggerStartUsingFreezerBooster();
  // Adds to what is left: a second freezer used with 8 seconds remaining gives 28.
  Flags().FreezingTimeLeft += FreezerDuration;
  data::DataManager::Transitioned().HasUsedBoosterInLevel = true;
  data::LocalDataManager::Instance().RemoveResource(data::ResourceType::FreezerBooster, 1,
                                                    data::ResourceSpendSourceType::UseBooster, true, true);
  // The old countdown must end before a new one starts, or two loops would both subtract frame
  // time from the same counter. Cancelling leaves the time just added untouched.
  CancelFreeze();
  // The countdown ends with its level as well as with the next freezer use.
  _freezeCancellationTokenSource.emplace(engine::CancellationSource::Linked({FlowToken()}));
  engine::CancellationToken token = _freezeCancellationTokenSource->Token();
  engine::Spawn(RunFreezeGameAsync(token), token);
}

engine::Task<> GameDirector::RunFreezeGameAsync(engine::CancellationToken token) {
  // Reset per countdown, so a freezer used after the end sound has played gets its own end sound
  // later.
  _freezerEndSoundPlayed = false;
  PlaySoundEffect("sfx_booster_freezer_start");
  GameFlags& flags = Flags();
  while (flags.FreezingTimeLeft > 0) {
    // While a modal is opening, frames pass without using up freezer time.
    if (_navigation && _navigation->IsOpeningAModal()) {
      co_await engine::NextFrame(engine::FramePhase::Update, token);
      continue;
    }
    if (!_freezerEndSoundPlayed && flags.FreezingTimeLeft <= 1) {
      PlaySoundEffect("sfx_booster_freezer_end");
      _freezerEndSoundPlayed = true;
    }
    co_await engine::NextFrame(engine::FramePhase::Update, token);
    // Time stands still once the level has ended, so a revived level keeps its remaining freeze.
    // The clamp ends the loop cleanly: 0.03 seconds left minus a 0.05 second frame gives 0, not a
    // negative value.
    if (!flags.IsGameEnded) flags.FreezingTimeLeft = std::max(0.0f, flags.FreezingTimeLeft - engine::Time().deltaTime);
  }
  if (_gameScreen) _gameScreen->TriggerStopUsingFreezerBooster();
}

// Stops only the countdown; FreezingTimeLeft keeps its value, and callers that want the freeze
// gone must zero it themselves.
void GameDirector::CancelFreeze() {
  if (!_freezeCancellationTokenSource) return;
  _freezeCancellationTokenSource->Cancel();
  _freezeCancellationTokenSource.reset();
}

engine::Task<> GameDirector::CheckUsingPreBooster(engine::CancellationToken token) {
  // Counted while the effects play, however they end (a level torn down cancels them).
  struct Playing {
    engine::Weak<GameDirector> director;
    explicit Playing(GameDirector& d) : director(d) { ++d._startEffectsPlaying; }
    ~Playing() {
      if (GameDirector* d = director.Get()) --d->_startEffectsPlaying;
    }
  } playing(*this);
  // Streak and chosen boosters add up: a streak of 4 with both the timer and the rocket booster
  // gives 20 + 30 = 50 seconds and 1 + 1 = 2 rockets. The boosters are read here, before they are
  // cleared below.
  WinStreakBonus bonus = WinStreakBonusOf(_currentWinStreakCount);
  int seconds = bonus.seconds;
  int rockets = bonus.rockets;
  PreBoosterManager* preBoosters = _preBoosterManager;
  if (preBoosters && preBoosters->HasBooster(data::PreBoosterType::Timer)) seconds += TimerPreBoosterSeconds;
  if (preBoosters && preBoosters->HasBooster(data::PreBoosterType::Rocket)) rockets += 1;
  // Spend before the first wait: a level torn down mid-animation has still used what the player chose.
  if (preBoosters) {
    preBoosters->ReduceBoosterResourceOnUse();
    preBoosters->ClearAllBooster();
  }
  if (seconds > 0 && _gameScreen) co_await _gameScreen->PlayPreBoosterTimerAnimation(seconds, token);
  // One rocket at a time, so each picks its target from the board as the previous one left it.
  for (int i = 0; i < rockets; ++i) co_await PreBoosterRocketTrigger(token);
}

engine::Task<> GameDirector::PreBoosterRocketTrigger(engine::CancellationToken token) {
  // The token is tested as well because a teardown may fall between two rockets.
  if (!Board() || token.IsCancelled()) co_return;
  std::vector<BoosterBox*> boxes = Board()->LiveBoxes();
  int weakest = ChooseWeakestBox(boxes);
  // A negative index means no box qualifies, for instance when all are blocked or leaving; the
  // rocket is then dropped without touching the board.
  if (weakest < 0) co_return;
  BoosterBox& box = *boxes[size_t(weakest)];
  Board()->ResetSelectedBlockEntity();
  Board()->SetUpGridHandlingType(GridHandlingType::Bomb);
  co_await Board()->RunOperationOnRocketedBlockEntityAsync(box, box.Position());
}

}  // namespace flow
