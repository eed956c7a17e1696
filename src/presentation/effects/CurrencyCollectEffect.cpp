/*
 * Turns a gain in currency into one tween sequence that scatters pooled icons and flies them along
 * curves. SetData must come before Play, because Play takes the gain and the landing point from
 * the stored values. Each landing callback adds a fixed step to the stored current amount, which
 * CurrentValue reports while the play runs. The tween id ties a play to its object, so a new play
 * can end the previous one.
 */
#include "presentation/effects/CurrencyCollectEffect.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "core/Live.h"
#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTransform.h"

namespace presentation {

void CurrencyCollectEffect::SetData(engine::RectTransform* target, int64_t curValue, int64_t targetValue) {
  _target = target;
  _curValue = curValue;
  _targetValue = targetValue;
}

engine::Vec2 CurrencyCollectEffect::TargetInOwnSpace() const {
  auto* target = core::LiveOrNull(_target);
  auto* own = Get<engine::RectTransform>();
  if (!target || !own) return {0, 0};
  engine::Vec2 local{0, 0};
  // A failed inversion gives the centre, the same answer as a missing target or rect, so icons
  // then fly nowhere instead of to a wild point.
  if (!own->ToCanvas().InverseApply(target->CanvasRect().Center(), local)) return {0, 0};
  return local;
}

void CurrencyCollectEffect::Play() {
  int64_t diff = _targetValue - _curValue;
  // Clamped while still 64-bit, so a huge gain can't overflow the int: a gain of 5,000,000,000
  // with 10 icons gives 10, a loss gives 0.
  int count = int(std::clamp<int64_t>(diff, 0, int64_t(currencyImages.size())));
  // The object's index keeps the ids of separate effects apart; with the prefix alone, one play
  // would kill the others.
  std::string id = fmt::format("{}{}", ID, gameObject().Id().index);
  engine::Runtime::Current().Get<engine::TweenSystem>().KillId(id);
  _sequence = engine::TweenSequence();
  _sequence.SetId(id).SetTarget(gameObject());
  if (count == 0) return;
  int64_t step = diff / count;
  engine::Random& random = engine::Runtime::Current().random();
  engine::Vec2 target = TargetInOwnSpace();
  engine::Weak<CurrencyCollectEffect> self(this);
  for (int i = 0; i < count; ++i) {
    engine::Image* icon = core::LiveOrNull(currencyImages[size_t(i)]);
    if (!icon) continue;
    float start = float(i) * random.Range(0.01f, 0.045f);
    engine::Transform& t = icon->transform();
    icon->gameObject().SetActive(true);
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale(0.0f);
    icon->color = engine::Color::White();
    _sequence.Insert(start, engine::TweenScale(t, 1.0f, explosionDuration));

    engine::Vec2 d{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    float length = glm::length(d);
    // A direction too short to normalise becomes zero, which avoids dividing by about 0.
    d = length > 0.00001f ? d / length : engine::Vec2{0, 0};
    float r = random.Range(0.3f * explosionRadius, explosionRadius);
    _sequence.Insert(start, engine::TweenMove(t, {d.x * r, d.y * r, 0}, explosionDuration, engine::Space::Local)
                                .SetEase(engine::Ease::OutQuad));

    // A cubic Bézier from the centre (both first points) to the target, bent a little by the spread.
    engine::Vec2 p0{0, 0}, p1 = p0, p2 = (target + p0) * 0.5f + 0.012f * d * r, p3 = target;
    std::array<engine::Vec3, 10> path;
    for (size_t k = 0; k < path.size(); ++k) {
      // u runs from 0.1 to 1, so the last point is exactly the target.
      float u = float(k + 1) / float(path.size()), v = 1 - u;
      engine::Vec2 p = v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
      path[k] = {p.x, p.y, 0};
    }
    _sequence.Insert(start + explosionDuration,
                     engine::TweenPath(t, path, moveDurationPerCurrency, engine::PathKind::Linear, engine::Space::Local)
                         .SetEase(engine::Ease::InOutQuad)
                         .OnComplete([self, step] {
                           if (auto* effect = core::LiveOrNull(self)) effect->_curValue += step;
                         }));
    engine::Weak<engine::Image> image(icon);
    // With the default times an icon fades from 1.1 s to 1.2 s after its own start.
    _sequence.Insert(start + explosionDuration + moveDurationPerCurrency + 0.1f,
                     engine::TweenFloat(1, 0, 0.1f, [image](float alpha) {
                       if (auto* live = core::LiveOrNull(image)) live->color.a = alpha;
                     }).SetEase(engine::Ease::InQuad));
  }
}

}  // namespace presentation
