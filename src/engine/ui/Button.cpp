/*
 * Turns pointer events into clicks, a squash animation and a disabled tint. The handlers only
 * record held and inside flags or forward to Click, while Update polls those flags and the canvas
 * groups to drive scale and colour.
 */
#include "engine/ui/Button.h"

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

GroupState EffectiveGroupState(const GameObject& object) {
  GroupState state;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    CanvasGroup* group = o->Get<CanvasGroup>();
    // A disabled group is skipped entirely, including its ignoreParentGroups flag.
    if (!group || !group->Enabled()) continue;
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    // Checked after merging, so this group still counts and only those above it are left out.
    if (group->ignoreParentGroups) break;
  }
  return state;
}

bool Button::IsInteractable() const { return interactable && EffectiveGroupState(gameObject()).interactable; }

void Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  Clicked();
  onClick.Raise();
}

void Button::OnPointerDown(const PointerEventData&) {
  _held = true;
  // Lets a press count even without an earlier enter event.
  _inside = true;
}

void Button::OnPointerUp(const PointerEventData&) { _held = false; }

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnPointerEnter(const PointerEventData&) { _inside = true; }

void Button::OnPointerExit(const PointerEventData&) { _inside = false; }

void Button::OnDisable() {
  _held = _inside = false;
  if (_squash != 1) {
    _squash = 1;
    transform().SetLocalScale(1.0f);
  }
}

void Button::Update() {
  float target = IsPressed() ? pressedScale : 1.0f;
  if (_squash != target) {
    _squash = MoveTowards(_squash, target, squashSpeed * Time().unscaledDeltaTime);
    transform().SetLocalScale(_squash);
  }
  if (targetGraphic) {
    bool tint = !IsInteractable();
    if (tint != _tinted) {
      if (tint) {
        // Saved only on the change to disabled, so the tint is not multiplied in again every
        // frame.
        _enabledColor = targetGraphic->color;
        targetGraphic->color = disabledColor * _enabledColor;
      } else {
        targetGraphic->color = _enabledColor;
      }
      _tinted = tint;
    }
  }
}

}  // namespace engine
