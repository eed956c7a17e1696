/*
 * Recognises a drawn loop from pointer events: a press records the start, drag events add up the
 * path, and the release tests length and closing distance. On a marked device the press raises the
 * gesture itself and starts no tracking.
 */
#include "devtools/DebugGestureCheck.h"

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "devtools/DebugManager.h"

namespace devtools {

void DebugGestureCheck::OnCreate() { isOk = core::State().preferences().GetInt(CheatOkKey, 0) == 1; }

void DebugGestureCheck::Start() {
  if (DebugManager::Exists()) DebugManager::Instance().Watch(*this);
}

void DebugGestureCheck::CheatOk() {
  isOk = true;
  core::State().preferences().SetInt(CheatOkKey, 1);
}

void DebugGestureCheck::OnPointerDown(const engine::PointerEventData& data) {
  if (isOk) {
    b = false;
    gestureComplete.Raise();
    return;
  }
  StartDrag(data);
}

void DebugGestureCheck::StartDrag(const engine::PointerEventData& data) {
  b = true;
  f = 0;
  vs = vc = data.position;
}

void DebugGestureCheck::OnDrag(const engine::PointerEventData& data) {
  // The path is measured from event to event, so its first stretch (before the drag threshold) counts too.
  f += glm::length(data.position - vc);
  vc = data.position;
}

void DebugGestureCheck::OnPointerUp(const engine::PointerEventData& data) {
  // After a press that already raised the gesture, b is false, so its release cannot raise it
  // again.
  if (!b) return;
  b = false;
  // A 2500-pixel path ending 4 pixels from its start passes; exactly 2000 or exactly 10 fails.
  if (glm::length(data.position - vs) < LoopClosing && f > LoopLength) gestureComplete.Raise();
  f = 0;
}

}  // namespace devtools
