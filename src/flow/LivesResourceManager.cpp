/*
 * Grants lives as the clock earns them and shows the result. The saved record in LocalDataManager
 * is the shared state: the manager brings it up to date once a second, on start and on resume, and
 * raises LivesResourceUpdated when it grants lives. The widget follows that event and rebuilds
 * itself from the record, choosing one of three panels and starting the matching countdown. When a
 * countdown ends, its action goes back to the manager, which updates the record. The record must
 * be brought up to date before the widget reads it.
 */
#include "flow/LivesResourceManager.h"

#include "core/time/TimeManager.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameEventDispatcher.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/IntegerText.h"
#include "util/LiveHandles.h"
#include "util/TimeText.h"

namespace flow {

namespace {
// Without a hub the announcement is dropped, not kept for later.
void RaiseLivesUpdated() {
  if (GameEventDispatcher* hub = EventDispatcher()) hub->LivesResourceUpdated.Raise();
}
using util::live::SetActive;
}  // namespace

// ---- LivesCountdown ----

void LivesCountdown::StartCountdown(int64_t endInSeconds, std::function<void()> finished) {
  _end = endInSeconds;
  _finished = std::move(finished);
  _running = true;
  // No clamped remaining time equals -1, so the first Show writes the label even if it last showed
  // the same number.
  _shown = -1;
  // An end already in the past shows zero here, but the action waits for the next Update.
  Show(std::max<int64_t>(0, _end - core::TimeManager::NowInSeconds()));
}

void LivesCountdown::Dispose() {
  _running = false;
  _finished = {};
}

// Zero is written before the action runs. With an end of 100, a clock of 98 shows 2, and a clock
// that jumps to 103 gives -3, which is shown as 0 and ends the countdown.
void LivesCountdown::Update() {
  if (!_running) return;
  int64_t remaining = _end - core::TimeManager::NowInSeconds();
  Show(std::max<int64_t>(0, remaining));
  if (remaining > 0) return;
  // Cleared before the action runs, because clearing it afterwards would stop a countdown that the
  // action had just started.
  _running = false;
  // The action may rebuild the widget and start this countdown again.
  if (auto finished = std::exchange(_finished, {})) finished();
}

// Update calls this on each frame while running, so the comparison saves formatting the same
// second again.
void LivesCountdown::Show(int64_t remaining) {
  if (remaining == _shown) return;
  _shown = remaining;
  if (engine::Text* text = timeText.Get()) text->text = util::GetFormatTimeDuration(double(remaining));
}

// ---- LivesResourceElement ----

void LivesResourceElement::Initialize(std::function<void()> onUnlimitedLivesTimeRemainFinished,
                                      std::function<void()> onRestoreNextLifeTimeRemainFinished) {
  GameEventDispatcher* hub = EventDispatcher();
  // Without a hub the element stays not set up, so a later call can still succeed.
  if (!hub || _isInited) return;
  _onUnlimitedFinished = std::move(onUnlimitedLivesTimeRemainFinished);
  _onRestoreNextLifeFinished = std::move(onRestoreNextLifeTimeRemainFinished);
  engine::Weak<LivesResourceElement> self(this);
  _livesUpdated = hub->LivesResourceUpdated.Subscribe([self] {
    if (LivesResourceElement* element = self.Get()) element->SetUp();
  });
  // SetUp hands the stored end actions to the countdowns, so they have to be in place by now.
  SetUp();
  _isInited = true;
}

// A running countdown holds its own copy of its end action, so it can still fire after this call.
void LivesResourceElement::Deinitialize() {
  if (!_isInited) return;
  _onUnlimitedFinished = {};
  _onRestoreNextLifeFinished = {};
  _livesUpdated = {};
  _isInited = false;
}

void LivesResourceElement::SetUp() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int64_t now = core::TimeManager::NowInSeconds();
  // Unlimited is tested first, so it wins whatever the life count is.
  if (local.IsInUnlimitedLivesStatus()) {
    _status = LivesResourceStatusType::Unlimited;
    SetActive(unlimitedLivesStatusPanelObject, true);
    SetActive(fullLivesStatusPanelObject, false);
    SetActive(notFullLivesStatusPanelObject, false);
    // The next-life countdown is stopped here so that it cannot run its end action behind a hidden
    // panel.
    if (auto* next = restoreNextLivesTimeRemainElement.Get()) next->Dispose();
    if (auto* unlimited = unlimitedRemainTimeRemainElement.Get()) {
      unlimited->Dispose();
      // The record gives a remaining time and the countdown wants a moment: at 1000 with 90
      // seconds left it ends at 1090.
      unlimited->StartCountdown(now + local.GetUnlimitedLivesRemainingTime(), _onUnlimitedFinished);
    }
  } else if (local.IsInNotFullLivesStatus()) {
    _status = LivesResourceStatusType::NotFull;
    SetActive(notFullLivesStatusPanelObject, true);
    SetActive(unlimitedLivesStatusPanelObject, false);
    SetActive(fullLivesStatusPanelObject, false);
    if (auto* button = refillLivesButton.Get()) {
      engine::Weak<LivesResourceElement> self(this);
      // One listener however often this state is rebuilt.
      _refillClick = button->onClick.Subscribe([self] {
        if (LivesResourceElement* element = self.Get()) element->OnClickRefillLivesButton();
      });
    }
    if (auto* text = currentLivesText.Get())
      util::SetText(*text, int32_t(local.GetResource(data::ResourceType::Lives)));
    if (auto* unlimited = unlimitedRemainTimeRemainElement.Get()) unlimited->Dispose();
    if (auto* next = restoreNextLivesTimeRemainElement.Get()) {
      next->Dispose();
      next->StartCountdown(now + local.GetRestoreNextLifeRemainingTime(), _onRestoreNextLifeFinished);
    }
  } else {
    _status = LivesResourceStatusType::Full;
    SetActive(fullLivesStatusPanelObject, true);
    SetActive(unlimitedLivesStatusPanelObject, false);
    SetActive(notFullLivesStatusPanelObject, false);
    if (auto* text = fullLivesText.Get()) util::SetText(*text, local.MaxLives());
  }
}

void LivesResourceElement::OnClickRefillLivesButton() {
  // Raised before the checks below, so listeners hear of the click even when no modal can open.
  refillRequested.Raise(RefillLivesModalKey);
  if (!ui::ScreenNavigator::Exists()) return;
  if (!engine::Runtime::Current().world().HasTemplate(RefillLivesModalKey)) {
    engine::LogWarning("The refill-lives modal is not built yet");
    return;
  }
  ui::ScreenNavigator& navigator = ui::ScreenNavigator::Instance();
  // The load is bound to the navigator's lifetime, not to that of this widget.
  engine::Spawn(navigator.LoadModal({.key = RefillLivesModalKey, .animate = true}), navigator.DestroyToken());
}

// ---- LivesResourceManager ----

void LivesResourceManager::Initialize(engine::CancellationToken token) {
  BaseManager::Initialize(token);
  CatchUpAndSetUp();
}

void LivesResourceManager::HandleOnApplicationPause(bool paused) {
  if (paused) return;
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // Both values are read before catching up, since afterwards there would be nothing to compare
  // with. The unlimited flag is compared too, because a period can end without the life count
  // changing.
  int64_t lives = local.GetResource(data::ResourceType::Lives);
  bool unlimited = local.IsInUnlimitedLivesStatus();
  // Initialize returns at once on a widget that is already set up, so without this step it would
  // not be rebuilt.
  if (auto* element = livesResourceElement.Get()) element->Deinitialize();
  CatchUpAndSetUp();
  // What else shows the lives (an open refill modal) learns of the lives earned while away.
  if (lives != local.GetResource(data::ResourceType::Lives) || unlimited != local.IsInUnlimitedLivesStatus())
    RaiseLivesUpdated();
}

void LivesResourceManager::Update() {
  int64_t now = core::TimeManager::NowInSeconds();
  // The test is for a different second, not a later one, so a clock that is set back is checked as
  // well.
  if (now == _checkedAt) return;
  _checkedAt = now;
  CatchUpDueTimers();
}

// Handles at most one kind of change per call. While an unlimited period has time left, the
// next-life timer is not looked at; when the period ends, a life that is due waits for the next
// call.
bool LivesResourceManager::CatchUpDueTimers() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.IsInUnlimitedLivesStatus()) {
    if (local.GetUnlimitedLivesRemainingTime() > 0) return false;
    local.ResetUnlimitedLivesEndTimeOnTimeRemainCompleted();
    return true;
  }
  if (local.ClampRestoreNextLifeStartTime()) {
    RaiseLivesUpdated();
    return true;
  }
  if (!local.IsRestoreNextLifeDue()) {
    // Lives below the cap always have a countdown, even while no widget has read it yet.
    if (local.IsInNotFullLivesStatus()) local.GetRestoreNextLifeRemainingTime();
    return false;
  }
  local.CheckResetRestoreNextLifeStartTime();
  // Raised after the record has changed, because listeners rebuild from it.
  RaiseLivesUpdated();
  return true;
}

// Raises nothing itself; the resume path compares the lives and announces a change. The end
// actions hold the manager weakly, since the copies kept by the countdowns may outlive it.
void LivesResourceManager::CatchUpAndSetUp() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  local.CheckResetUnlimitedLivesEndTime();
  local.CheckResetRestoreNextLifeStartTime();
  engine::Weak<LivesResourceManager> self(this);
  if (auto* element = livesResourceElement.Get())
    element->Initialize(
        [self] {
          if (LivesResourceManager* manager = self.Get()) manager->OnUnlimitedLivesTimeRemainFinished();
        },
        [self] {
          if (LivesResourceManager* manager = self.Get()) manager->OnRestoreNextLifeTimeRemainFinished();
        });
}

void LivesResourceManager::OnUnlimitedLivesTimeRemainFinished() {
  data::LocalDataManager::Instance().ResetUnlimitedLivesEndTimeOnTimeRemainCompleted();
}

void LivesResourceManager::OnRestoreNextLifeTimeRemainFinished() {
  // Whole periods, not one life from now: a countdown that ends after a jump of the clock grants every life the
  // jump has earned and keeps the part of a period that has passed. With nothing due the widget is rebuilt from
  // the record, so it never rests on a finished countdown.
  if (!CatchUpDueTimers()) RaiseLivesUpdated();
}

}  // namespace flow
