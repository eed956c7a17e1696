#pragma once
// A keyframe curve: cubic Hermite segments between keys, each key with its own in and out tangent (slope in
// value per unit of time). Before the first key and after the last the curve holds the end values.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  // Keys are sorted by time; keys at the same time keep their order (a step).
  Curve(std::initializer_list<Keyframe> keys);
  explicit Curve(std::vector<Keyframe> keys);

  // A straight line from (time0, value0) to (time1, value1).
  static Curve Linear(float time0, float value0, float time1, float value1);
  // A flat-ended S from (time0, value0) to (time1, value1).
  static Curve EaseInOut(float time0, float value0, float time1, float value1);
  static Curve Constant(float value) { return Curve({Keyframe{0, value, 0, 0}}); }

  // The value at time. An empty curve is 0 everywhere.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  // The time of the last key (0 when empty).
  float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

 private:
  void Sort();
  std::vector<Keyframe> _keys;
};

}  // namespace engine
