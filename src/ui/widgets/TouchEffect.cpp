/*
 * Shows a growing, fading mark at each press of the first pointer and recycles the marks through a
 * queue. The queue holds the idle effects: DisplayTouchEffect takes one from the front and shows
 * it, and the effect's own timer later hands it to ReturnToPool, which hides it and puts it at the
 * back. Effects on show are therefore not in the queue.
 */
#include "ui/widgets/TouchEffect.h"

#include "engine/Runtime.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ui {

void TouchEffect::SetVisibility(bool visible) {
  gameObject().SetActive(visible);
  // Without this, the timer of an earlier showing could end a later one too soon.
  if (_call) engine::CurrentScheduler().CancelCall(_call);
  _call = 0;
  if (!visible) return;
  transform().SetLocalScale(0.5f);
  // The growth and the fade take 60% of the display time: with 1 s they end at 0.6 s, and the
  // effect stays invisible for 0.4 s until it is returned.
  engine::TweenScale(transform(), 1.3f, _displayTime * 0.6f).SetEase(engine::Ease::OutQuad).SetUnscaled();
  if (auto* group = gameObject().Get<engine::CanvasGroup>()) {
    engine::Weak<engine::CanvasGroup> weak(*group);
    group->alpha = 1;
    engine::TweenFloat(1, 0, _displayTime * 0.6f,
                       [weak](float a) {
                         if (engine::CanvasGroup* g = weak.Get()) g->alpha = a;
                       })
        .SetTarget(*group)
        .SetUnscaled();
  }
  engine::Weak<TouchEffect> self(*this);
  _call = engine::Invoke(
      _displayTime,
      [self] {
        TouchEffect* effect = self.Get();
        if (!effect) return;
        // The call has run, so its number is cleared before _onEnd, which hides the effect and
        // would otherwise try to cancel it.
        effect->_call = 0;
        if (effect->_onEnd) effect->_onEnd(*effect);
      },
      DestroyToken(), engine::TimeKind::Unscaled);
}

void TouchEffectController::OnCreate() {
  SceneSingleton::OnCreate();
  SpawnBatch();
  if (auto* input = engine::Runtime::Current().FindSystem<engine::Input>())
    _pointer = input->pointer.Subscribe([this](const engine::PointerInput& p) {
      if (p.phase == engine::PointerPhase::Down && p.id == 0) DisplayTouchEffect(p.position);
    });
}

void TouchEffectController::SpawnBatch() {
  if (!effectTemplate) return;
  for (int i = 0; i < _initialSpawnCount; ++i) {
    engine::GameObject& object = effectTemplate(gameObject());
    auto& effect = object.GetOrAdd<TouchEffect>();
    object.GetOrAdd<engine::CanvasGroup>().blocksRaycasts = false;
    effect.Init([this](TouchEffect& e) { ReturnToPool(e); });
    object.SetActive(false);
    _touchEffectsQueue.emplace_back(effect);
    ++_made;
  }
}

void TouchEffectController::DisplayTouchEffect(engine::Vec2 screen) {
  while (!_touchEffectsQueue.empty() && !_touchEffectsQueue.front().IsAlive()) _touchEffectsQueue.pop_front();
  if (_touchEffectsQueue.empty()) SpawnBatch();
  // Still empty when there is no template or the batch size is not above 0.
  if (_touchEffectsQueue.empty()) return;
  TouchEffect* effect = _touchEffectsQueue.front().Get();
  _touchEffectsQueue.pop_front();
  auto* canvas = gameObject().GetInParent<engine::Canvas>();
  auto& rect = effect->gameObject().GetOrAdd<engine::RectTransform>();
  // Canvas units from the canvas's own corner; the effects' layer fills the canvas.
  engine::Vec2 units = canvas ? canvas->ScreenToCanvas(screen) : screen;
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = units;
  effect->gameObject().SetAsLastSibling();
  effect->SetVisibility(true);
}

void TouchEffectController::ReturnToPool(TouchEffect& effect) {
  effect.SetVisibility(false);
  _touchEffectsQueue.emplace_back(effect);
}

// Destroys the idle effects only; one on show still joins the queue when its time ends.
void TouchEffectController::CleanPool() {
  for (auto& effect : _touchEffectsQueue)
    if (TouchEffect* e = effect.Get()) engine::Destroy(e->gameObject());
  _touchEffectsQueue.clear();
}

}  // namespace ui
