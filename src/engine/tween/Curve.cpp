/*
 * Keeps keyframes sorted by time and evaluates the cubic Hermite segment between the two keys
 * around a given time. The constructors sort, and the binary search in Evaluate relies on that
 * order. Linear and EaseInOut only choose tangents for two keys.
 */
#include "engine/tween/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<Keyframe> keys) : _keys(keys) { Sort(); }

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
  // Keys at equal times have no finite slope, so the tangents become 0 instead of dividing by
  // zero.
  float slope = time1 == time0 ? 0.0f : (value1 - value0) / (time1 - time0);
  return Curve({Keyframe{time0, value0, slope, slope}, Keyframe{time1, value1, slope, slope}});
}

Curve Curve::EaseInOut(float time0, float value0, float time1, float value1) {
  return Curve({Keyframe{time0, value0, 0, 0}, Keyframe{time1, value1, 0, 0}});
}

void Curve::Sort() {
  // Insertion sort: stable, and curves hold a handful of keys.
  for (size_t i = 1; i < _keys.size(); ++i)
    for (size_t j = i; j > 0 && _keys[j].time < _keys[j - 1].time; --j) std::swap(_keys[j], _keys[j - 1]);
}

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The first key after time; the one before it starts the segment.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  float t = (time - a.time) / span;
  float t2 = t * t;
  float t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1;
  float h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2;
  float h11 = t3 - t2;
  // Tangents are slopes per unit of time while t runs from 0 to 1, hence the factor span.
  // EaseInOut(0, 0, 1, 1) at 0.25 has zero tangents, so only h01 = 0.15625 remains.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
