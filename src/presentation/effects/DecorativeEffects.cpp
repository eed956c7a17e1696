/*
 * Moves decorative widgets either by recomputing a pose each frame or by tweens. Twinkles derive
 * their pose from the time since Start, while the scroll and the rotator add a step to the present
 * one. The clock hand chains one tween after another, and the pulse holds a looping tween that it
 * must kill itself.
 */
#include "presentation/effects/DecorativeEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Live.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"

namespace presentation {

void TwinklesEffect::Start() { _startTime = engine::Time().time; }

void TwinklesEffect::Update() {
  float t = engine::Time().time - _startTime;
  for (size_t i = 0; i < graphics.size(); ++i) {
    engine::Graphic* graphic = core::LiveOrNull(graphics[i]);
    if (!graphic) continue;
    // Alpha stays between 0.45 and 1.
    graphic->color.a = 1 - 0.55f * std::min(1.0f, std::fabs(std::sin(2 * t)));
    // A graphic without an angle of its own gets 0: it glints but doesn't sway.
    float angle = i < angles.size() ? angles[i] : 0;
    graphic->transform().SetLocalEulerAngles({0, 0, angle * std::sin(t)});
  }
}

void ClockHandAnim::Rotate() {
  engine::Weak<ClockHandAnim> self(this);
  engine::TweenRotate(transform(), engine::Vec3{0, 0, -90}, 0.3f)
      .SetRelative()
      .SetDelay(1)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        // The weak reference ends the chain once the component is gone.
        if (auto* live = core::LiveOrNull(self)) live->Rotate();
      });
}

void ContinuousBackgroundScroll::Update() {
  engine::RectTransform* rect = core::LiveOrNull(rectTransform);
  if (!rect) rect = Get<engine::RectTransform>();
  if (!rect) return;
  float x = rect->anchoredPosition.x;
  rect->anchoredPosition.x = x < originX - spriteWidth ? 0 : x - speed * engine::Time().deltaTime;
}

void PulseAnimation::StartAnimation() {
  _tween.Kill();
  _tween = engine::TweenScale(transform(), endValue, 0.4f)
               .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo)
               .SetDelay(delay)
               .SetTimeKind(unscaledTime ? engine::TimeKind::Unscaled : engine::TimeKind::Scaled);
  if (!curve.Empty()) _tween.SetEase(curve);
}

void PulseAnimation::StopAnimation() { _tween.Kill(true); }

void Rotator::Update() {
  engine::Transform& t = transform();
  // Multiplying on the right applies the turn in the object's own space.
  t.SetLocalRotation(t.LocalRotation() * engine::EulerDegrees(axis * speed * engine::Time().deltaTime));
}

}  // namespace presentation
