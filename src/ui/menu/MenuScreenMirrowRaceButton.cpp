/*
 * Runs the race button: its visibility, its countdown, its progress bar and the modal it opens.
 * Setup binds the click, registers the button with LiveOpsManager and calls Refresh, which
 * replaces the running routine with a new one. That routine waits for the win effect, counts down
 * while no stage runs, and ends in ShowFinalState. The cancellation source allows one current
 * routine per button, and the routine holds the button weakly because it can be destroyed during a
 * wait.
 */
#include "ui/menu/MenuScreenMirrowRaceButton.h"

#include <algorithm>

#include "core/Live.h"
#include "core/time/TimeManager.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"
#include "liveops/LiveOpsManager.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace ui {
namespace {

using util::live::SetText;
constexpr int EndMarginSeconds = 10;

void SetRaceButtonFill(const engine::Weak<engine::Image>& image, float fill) {
  if (engine::Image* i = image.Get()) {
    // The fill is clamped to 0..1, and at 0 the image is switched off altogether.
    i->fillAmount = std::clamp(fill, 0.0f, 1.0f);
    i->SetEnabled(fill > 0);
  }
}

std::string Progress(int level, int target) { return std::to_string(level) + "/" + std::to_string(target); }

}  // namespace

void MenuScreenMirrowRaceButton::Setup() {
  if (liveops::LiveOpsManager::IsUnlocked()) {
    Show();
    // Setup may run many times, but the click is bound once; a second binding would open the modal
    // twice. The handler holds a weak handle, so a click after the button is gone does nothing.
    if (!_raceClick.Active())
      if (engine::Button* b = _button.Get()) {
        engine::Weak<MenuScreenMirrowRaceButton> self(*this);
        _raceClick = b->onClick.Subscribe([self] {
          if (MenuScreenMirrowRaceButton* button = self.Get()) button->OpenRace();
        });
      }
  } else {
    Hide();
  }
  if (liveops::LiveOpsManager* manager = liveops::LiveOpsManager::Current()) manager->SetButton(*this);
  Refresh();
}

void MenuScreenMirrowRaceButton::Refresh() {
  // The old routine is dropped before the visibility check, so a hidden button is not left with
  // one running.
  _timeRemainsCountDownSource.reset();
  // A hidden button runs no countdown; its next showing refreshes it.
  if (!gameObject().ActiveInHierarchy()) return;
  _timeRemainsCountDownSource.emplace();
  Run(RunCountDown(engine::Weak<MenuScreenMirrowRaceButton>(*this), _timeRemainsCountDownSource->Token()));
}

engine::Task<> MenuScreenMirrowRaceButton::RunCountDown(engine::Weak<MenuScreenMirrowRaceButton> self,
                                                        engine::CancellationToken token) {
  liveops::LiveOpsManager* manager = liveops::LiveOpsManager::Current();
  if (MenuScreenMirrowRaceButton* button = self.Get(); button && manager) manager->SetButton(*button);
  if (manager) co_await liveops::LiveOpsManager::PlayMirrowRaceTweenFx(engine::Weak<liveops::LiveOpsManager>(*manager));
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The effect may take a while and the button can go away meanwhile, so its pointer is fetched
  // again after the wait, as it is after each delay in the loop.
  MenuScreenMirrowRaceButton* button = self.Get();
  if (!button) co_return;
  // Never below zero, whatever the clock did.
  button->_eventTimeRemains =
      int(std::clamp<int64_t>(local.MirrowRaceEventTimeEndInSeconds() - EndMarginSeconds, 0, int64_t(INT32_MAX)));
  // The bar stays hidden during the countdown; ShowFinalState brings it back only for a completed
  // stage or one with progress.
  SetRaceButtonFill(button->_progressFill, 0);
  // If the stored time gives 13, the counter starts at 13 - 10 = 3, the loop writes 3, 2 and 1
  // seconds' worth, and leaves with 0, which ShowFinalState shows as ended. A stage that starts
  // meanwhile ends the loop at its next check, with the counter still above zero.
  while (local.MirrowRaceStartTime() <= 0 && button->_eventTimeRemains >= 1) {
    button->_text.clear();
    core::AppendDayHourMinute(button->_text, platform::Seconds(button->_eventTimeRemains));
    SetText(button->_counDownText, button->_text);
    --button->_eventTimeRemains;
    // Unscaled time keeps the countdown going at the same pace when the game's time scale changes.
    co_await engine::Delay(1, engine::TimeKind::Unscaled, token);
    button = self.Get();
    if (!button) co_return;
  }
  button->ShowFinalState();
}

void MenuScreenMirrowRaceButton::ShowFinalState() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  int target = local.MirrowRaceStageLevelTarget();
  // The order of the tests matters: the end of the event hides the stage's result, and progress is
  // shown only when the stage is neither completed nor failed.
  if (_eventTimeRemains <= EndMarginSeconds) {
    SetText(_counDownText, EndedText);
  } else if (local.IsMirrowRaceStageCompleted()) {
    SetText(_counDownText, CompletedText);
    SetRaceButtonFill(_progressFill, 1);
  } else if (local.IsMirrowRaceStageFailed()) {
    SetText(_counDownText, FailedText);
  } else {
    int level = local.TrueMirrowRaceStageLevelWin();
    SetText(_counDownText, Progress(level, target));
    // Both numbers are cast first, as whole-number division would give 0 for 3 of 10 instead of
    // 0.3.
    SetRaceButtonFill(_progressFill, float(level) / float(target));
  }
}

void MenuScreenMirrowRaceButton::FakeSetup(int level) {
  int target = data::LocalDataManager::Instance().MirrowRaceStageLevelTarget();
  // Clamped so the text stays within the target: 12 of 10 shows as 10/10. Nothing is stored, and
  // the next ShowFinalState overwrites it.
  level = std::clamp(level, 0, target);
  SetText(_counDownText, Progress(level, target));
  SetRaceButtonFill(_progressFill, float(level) / float(target));
}

void MenuScreenMirrowRaceButton::Bounce() {
  engine::RectTransform* icon = _iconTr.Get();
  if (!icon) return;
  engine::Transform& transform = icon->gameObject().transform();
  // Scale is put back to 1 and the icon's running tweens are killed before the new punch, so quick
  // repeated bounces do not start from a half-finished scale.
  transform.SetLocalScale(1);
  engine::Tweens().KillTarget(icon->gameObject());
  engine::TweenPunch(transform, engine::TransformChannel::Scale, {0.1f, 0.1f, 0.1f}, 0.4f, 10, 1)
      .SetEase(engine::Ease::OutElastic);
}

void MenuScreenMirrowRaceButton::OpenRace() {
  UiServices::Current().PlaySound("sfx_click_button");
  // This is the same test that ends the countdown loop, so the modal matches what the button
  // shows.
  std::string_view key = data::LocalDataManager::Instance().MirrowRaceStartTime() > 0
                             ? data::Constant::MODAL_MIRROW_RACE_PROGRESS
                             : data::Constant::MODAL_MIRROW_RACE;
  // Returning here also skips the tracking below, so a view is logged only when a modal was
  // requested.
  if (!ScreenNavigator::Exists() || !engine::Runtime::Current().world().HasTemplate(key)) {
    engine::LogInfo("menu: no modal {} to open", key);
    return;
  }
  ScreenNavigator& navigator = ScreenNavigator::Instance();
  navigator.Run(navigator.LoadModal({.key = std::string(key)}));
  data::AppEventTracker::Feature_Track_ViewPopUp(data::AppEventTracker::Feature::_mirrow_race, false);
}

}  // namespace ui
