/*
 * Delays and guards button taps, and tracks held presses. A tap starts two separate real-time
 * routines, one that runs the action and one that lifts the guard.
 */
#include "presentation/buttons/PerfectButton.h"

#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioConstants.h"
#include "presentation/audio/AudioController.h"

namespace presentation {

void PerfectButton::OnPointerClick(const engine::PointerEventData&) {
  if (_blockInput || !IsInteractable()) return;
  _blockInput = true;
  Press();
  // The guard is lifted from here whatever Press returns, so an override of Press needn't handle
  // it.
  StartRoutine(ClearGuardLater());
}

bool PerfectButton::Press() {
  if (!IsActiveAndEnabled()) return false;
  StartRoutine(ProceedLater());
  return true;
}

engine::Task<> PerfectButton::ClearGuardLater() {
  // A tap at 1.00 s acts at about 1.10 s, and the next one counts from about 1.15 s.
  co_await engine::Delay(PreventSpamDelayTime, engine::TimeKind::Unscaled);
  _blockInput = false;
}

engine::Task<> PerfectButton::ProceedLater() {
  co_await engine::Delay(ProceedOnClickDelayTime, engine::TimeKind::Unscaled);
  ProceedAction();
}

void PerfectButton::ProceedAction() {
  Clicked();
  onClick.Raise();
  if (AudioController::Exists()) AudioController::Instance().PlaySoundEffect(AudioConstants::CLICK_BUTTON);
}

void PressButton::OnPointerDown(const engine::PointerEventData& data) {
  Button::OnPointerDown(data);
  // The flag changes before the event, so listeners already see the new IsPressing.
  _isPressing = true;
  onPressStart.Raise();
}

void PressButton::OnPointerUp(const engine::PointerEventData& data) {
  Button::OnPointerUp(data);
  _isPressing = false;
  onPressStop.Raise();
}

void DisableButtonVisual::Start() {
  if (!button) button = Get<engine::Button>();
  if (engine::Button* b = button.Get()) _previousInteractableState = b->interactable;
}

}  // namespace presentation
