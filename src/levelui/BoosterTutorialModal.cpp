/*
 * Runs the booster introduction in two stages, the reveal and then the flight to the HUD button.
 * The tap on Get It starts the container's tweens, whose end calls back into
 * StartTransitioningEffect; with no container the flight starts straight away. The flight fades
 * the panel, moves and scales the picture, runs the owner's callback and closes the modal.
 * Initialize must restore what the flight changed, because the same object can be opened more than
 * once.
 */
#include "levelui/BoosterTutorialModal.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UiServices.h"

namespace levelui {

namespace {

// The fade starts from the alpha the group has at the call, so it makes no jump when the group is
// already partly faded. The setter looks the group up anew at each step, since it may be destroyed
// before the tween ends.
engine::Tween FadeGroup(engine::CanvasGroup& group, float to, float duration) {
  Weak<engine::CanvasGroup> held(group);
  return engine::TweenFloat(group.alpha, to, duration,
                            [held](float alpha) {
                              if (engine::CanvasGroup* g = held.Get()) g->alpha = alpha;
                            })
      .SetUnscaled()
      .SetTarget(group);
}

}  // namespace

// ---- The reveal -------------------------------------------------------------------------------------------------

void BoosterTutorialAnimatorContainer::TriggerPlayAnimation() {
  // Stops a reveal that is still playing, including its closing delay, so that a restarted reveal
  // calls back once and not twice.
  for (engine::Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
  if (engine::GameObject* revealed = _revealed.Get()) {
    _tweens.push_back(engine::TweenPunch(revealed->transform(), engine::TransformChannel::Scale,
                                         engine::Vec3(0.35f, 0.35f, 0), _revealDuration, 6, 0.5f)
                          .SetUnscaled()
                          .SetTarget(*revealed));
    _tweens.push_back(engine::TweenPunch(revealed->transform(), engine::TransformChannel::Rotation,
                                         engine::Vec3(0, 0, 18), _revealDuration, 8, 0.6f)
                          .SetUnscaled()
                          .SetTarget(*revealed));
  }
  for (const Weak<engine::GameObject>& spinning : _spinning)
    if (engine::GameObject* object = spinning.Get())
      _tweens.push_back(engine::TweenRotate(object->transform(), engine::Vec3(0, 0, -90), _revealDuration)
                            .SetRelative()
                            .SetUnscaled()
                            .SetTarget(*object));
  // A bare delay as long as the reveal marks its end, instead of the end of one of the other
  // tweens. The callback therefore comes even when nothing is set to pop or to spin.
  Weak<BoosterTutorialAnimatorContainer> self(*this);
  _tweens.push_back(engine::TweenDelay(_revealDuration).SetUnscaled().SetTarget(*this).OnComplete([self] {
    if (BoosterTutorialAnimatorContainer* container = self.Get()) container->CallOnCompletedPlayAnimation();
  }));
}

void BoosterTutorialAnimatorContainer::CallOnCompletedPlayAnimation() {
  if (CompletedAnimationCallbackAction) CompletedAnimationCallbackAction();
}

void BoosterTutorialAnimatorContainer::OnDestroy() {
  for (engine::Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
}

// ---- The modal --------------------------------------------------------------------------------------------------

engine::Task<> BoosterTutorialModal::Initialize(std::shared_ptr<BoosterTutorialModalData> data) {
  co_await AwaitableModal::Initialize(std::move(data));
  _hasTriggeredAnimation = false;
  // The same modal object may be opened again: the booster starts from where the template put it.
  if (engine::GameObject* flying = _transitionedObject.Get()) {
    auto* rect = flying->Get<engine::RectTransform>();
    // The rest position and scale are read at the first opening alone. On a later one the picture
    // still sits where the last flight left it, and reading it again would make the landing spot
    // the new start.
    if (!_restKept) {
      _restPosition = rect ? rect->anchoredPosition : engine::Vec2(0);
      _restScale = flying->transform().LocalScale();
      _restKept = true;
    }
    if (rect) rect->anchoredPosition = _restPosition;
    flying->transform().SetLocalScale(_restScale);
  }
  if (engine::CanvasGroup* twinkles = _disabledOnTransitionedTwinkleCanvasGroup.Get()) twinkles->alpha = 1;
  if (engine::CanvasGroup* panel = _fadedOnTransitionedCanvasGroup.Get()) panel->alpha = 1;
  // Drops the subscription of an earlier opening; otherwise one tap would run the handler twice.
  _clicks.Clear();
  if (engine::Button* button = _getItButton.Get()) {
    button->interactable = true;
    _clicks += button->onClick.Subscribe([this] { OnClickGetItButton(); });
  }
  if (BoosterTutorialAnimatorContainer* container = _boosterTutorialAnimatorContainer.Get()) {
    // The container keeps this callback, so it holds the modal weakly and does nothing once the
    // modal is gone.
    Weak<BoosterTutorialModal> self(*this);
    container->SetCompletedAnimationCallbackAction([self] {
      if (BoosterTutorialModal* modal = self.Get()) modal->StartTransitioningEffect();
    });
  }
  ui::UiServices::Current().PlaySound("sfx_booster_appear");
}

engine::Task<> BoosterTutorialModal::Cleanup() {
  _clicks.Clear();
  // Without this, a reveal that ends after the modal has been cleaned up would still start the
  // flight.
  if (BoosterTutorialAnimatorContainer* container = _boosterTutorialAnimatorContainer.Get())
    container->SetCompletedAnimationCallbackAction(nullptr);
  co_await AwaitableModal::Cleanup();
}

void BoosterTutorialModal::OnClickGetItButton() {
  // The flag lets one tap through per opening; Initialize clears it for the next.
  if (_hasTriggeredAnimation) return;
  _hasTriggeredAnimation = true;
  if (engine::Button* button = _getItButton.Get()) button->interactable = false;
  ui::UiServices::Current().PlaySound("sfx_click_button");
  if (BoosterTutorialAnimatorContainer* container = _boosterTutorialAnimatorContainer.Get()) {
    container->TriggerPlayAnimation();
  } else {
    StartTransitioningEffect();
  }
}

void BoosterTutorialModal::StartTransitioningEffect() { Run(StartDisplayTransitioningEffectAsync()); }

engine::Task<> BoosterTutorialModal::StartDisplayTransitioningEffectAsync() {
  engine::CancellationToken token = DestroyToken();
  if (engine::CanvasGroup* twinkles = _disabledOnTransitionedTwinkleCanvasGroup.Get())
    FadeGroup(*twinkles, 0, _twinkleDisableFadeDuration);
  if (engine::CanvasGroup* panel = _fadedOnTransitionedCanvasGroup.Get())
    FadeGroup(*panel, 0, _moveTransitioningDuration * 0.5f);
  engine::GameObject* flying = _transitionedObject.Get();
  engine::GameObject* target = ownerModalData ? ownerModalData->boosterButtonTransform.Get() : nullptr;
  auto* rect = flying ? flying->Get<engine::RectTransform>() : nullptr;
  auto* targetRect = target ? target->Get<engine::RectTransform>() : nullptr;
  if (rect && targetRect) {
    // For example, a picture centred at (100, 800) and a button at (300, 200) give a delta of
    // (200, -600) pixels. With a canvas scale of 2 and y flipped, the picture moves by (100, 300)
    // units, plus the template's offset.
    auto* canvas = flying->GetInParent<engine::Canvas>();
    float scale = canvas ? canvas->Scale() : 1;
    engine::Rect from = rect->ScreenRect(), to = targetRect->ScreenRect();
    // Screen pixels (y down) to the picture's parent units (y up).
    engine::Vec2 delta = to.Center() - from.Center();
    engine::Vec2 start = rect->anchoredPosition;
    engine::Vec2 end = start + engine::Vec2(delta.x, -delta.y) / scale +
                       engine::Vec2(_transitionedTargetOffset.x, _transitionedTargetOffset.y);
    // The booster lands the size of the button's picture.
    float shrink = from.height > 0 ? std::min(to.width, to.height) / from.height : 1;
    // A picture 200 high and a button 120 by 100 give a shrink of 0.5, and the default factor of
    // 0.8 makes it 0.4. That is relative to the size on screen now, hence the product with the
    // current scale.
    engine::Vec3 landed =
        engine::Vec3(shrink, shrink, 1) * _boosterPlayAnimationScale * flying->transform().LocalScale();
    engine::TweenScale(flying->transform(), landed, _scaleTransitioningDuration)
        .SetEase(_scaleTransitionAnimationCurve)
        .SetUnscaled()
        .SetTarget(*flying);
    Weak<engine::RectTransform> moved(*rect);
    engine::Tween move = engine::TweenFloat(0, 1, _moveTransitioningDuration,
                                            [moved, start, end](float t) {
                                              if (engine::RectTransform* r = moved.Get())
                                                r->anchoredPosition = start + (end - start) * t;
                                            })
                             .SetEase(_moveTransitionAnimationCurve)
                             .SetUnscaled()
                             .SetTarget(*flying);
    // The move alone is awaited. A scale duration longer than the move would leave the picture
    // still shrinking when the modal begins to close.
    co_await move.Completion(token);
  } else {
    // With no picture or no target there is no flight, but the same time passes, so the fades can
    // play out before the callback.
    co_await engine::Delay(_moveTransitioningDuration, engine::TimeKind::Unscaled, token);
  }
  for (const Weak<engine::GameObject>& reset : _resetRotationOnTransitionedObjects)
    if (engine::GameObject* object = reset.Get()) object->transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  // The callback is taken out of the data before it runs, so it cannot run a second time from the
  // same data. It comes before Close, while the modal is still open.
  if (ownerModalData && ownerModalData->onCompletedReceiveBoosterCallbackAction)
    std::exchange(ownerModalData->onCompletedReceiveBoosterCallbackAction, nullptr)();
  ui::UiServices::Current().PlaySound("sfx_collect_booster");
  Close(false);
}

}  // namespace levelui
