/*
 * Gives the 3D and 2D tools one shared set of plane formulas: file-local helpers take Vec2, and
 * the Vec3 methods first flatten their arguments through XY or XZ. Crossing tests write the result
 * back into the two coordinates that were used. Random vectors come from the shared engine source,
 * so each draw advances what later callers get. The averaging, change-tracking and preset classes
 * keep their own state between calls.
 */
#include "util/VectorTools.h"

#include <cmath>
#include <limits>

#include "util/Utilities.h"

namespace util {

using engine::Vec2;
using engine::Vec3;

namespace {
float Across(engine::Random& random) {
  // Written so that the span of the whole float range never overflows.
  float t = random.Value();
  // Weighting the two ends avoids computing max minus lowest, which would be infinite; t = 0.5
  // gives 0.
  return std::numeric_limits<float>::lowest() * (1 - t) + std::numeric_limits<float>::max() * t;
}
// Twice the signed area of the triangle a, b, c: positive when they run counterclockwise, zero
// when they are in line. (1,0), (0,1), (0,0) gives 1.
float Sign2(Vec2 a, Vec2 b, Vec2 c) { return (a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y); }
bool Cross2(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, Vec2& crossing) {
  Vec2 d1 = a2 - a1, d2 = b2 - b1, w = a1 - b1;
  float denom = d1.x * d2.y - d1.y * d2.x;
  // Parallel, collinear and zero-length segments all end here, before the division; crossing stays
  // untouched on every false return.
  if (denom == 0) return false;
  float s = (d1.x * w.y - d1.y * w.x) / denom;
  // t is the fraction along the first segment and s along the second. For (0,0)-(4,0) and
  // (1,-1)-(1,3), denom is 16, both are 0.25 and the crossing is (1,0).
  float t = (d2.x * w.y - d2.y * w.x) / denom;
  if (s < 0 || s > 1 || t < 0 || t > 1) return false;
  crossing = a1 + d1 * t;
  return true;
}
// Edges count as inside whichever way round the corners are given, so the centre of a quadrilateral, which lies on
// the diagonal it is split along, is inside it.
bool InTriangle2(Vec2 v, Vec2 v1, Vec2 v2, Vec2 v3) {
  float s1 = Sign2(v, v2, v3), s2 = Sign2(v, v1, v2), s3 = Sign2(v, v3, v1);
  bool negative = s1 < 0 || s2 < 0 || s3 < 0, positive = s1 > 0 || s2 > 0 || s3 > 0;
  // Mixed signs mean v is on different sides of the edges, hence outside; a zero counts for
  // neither side.
  return !(negative && positive);
}
// Strict comparison: a point exactly on the line is not left of it.
bool IsLeft2(Vec2 v, Vec2 v1, Vec2 v2) { return (v.y - v1.y) * (v2.x - v1.x) - (v.x - v1.x) * (v2.y - v1.y) > 0; }
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
Vec2 XZ(Vec3 v) { return {v.x, v.z}; }
float Step(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  if (from > to) return std::max(from - step, to);
  return from;
}
}  // namespace

Vec3 Vector3Tool::RandomVector() {
  engine::Random& random = EngineRandom();
  float x = Across(random), y = Across(random);
  return {x, y, Across(random)};
}

Vec3 Vector3Tool::Random(Vec3 minVector, Vec3 maxVector, bool sameX) {
  engine::Random& random = EngineRandom();
  float x = random.Range(minVector.x, maxVector.x);
  // Returns after a single draw, so the shared source advances less than without sameX.
  if (sameX) return Vec3(x);
  float y = random.Range(minVector.y, maxVector.y);
  return {x, y, random.Range(minVector.z, maxVector.z)};
}

float Vector3Tool::Sign(Vec3 v1, Vec3 v2, Vec3 v3) { return Sign2(XY(v1), XY(v2), XY(v3)); }

Vec3 Vector3Tool::ClosestPointOnLine(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 d = b - a;
  // The fraction is not clamped, so the result may lie beyond a or b: for a = (0,0,0), b =
  // (2,0,0), p = (6,3,0) it is 12 / 4 = 3, giving (6,0,0). a and b must differ.
  return a + d * (glm::dot(p - a, d) / glm::dot(d, d));
}

Vec3 Vector3Tool::To180Angle(Vec3 v) {
  for (int i = 0; i < 3; ++i)
    if (v[i] > 180) v[i] -= 360;
  return v;
}

float Vector3Tool::AngleSigned(Vec3 v1, Vec3 v2, Vec3 n) {
  // n must have unit length, since it scales only the sine argument of atan2. X to Y about Z gives
  // atan2(1, 0), which is 90 degrees.
  return std::atan2(glm::dot(n, glm::cross(v1, v2)), glm::dot(v1, v2)) * 57.29578f;
}

Vec3 Vector3Tool::Lerp(Vec3 baseVector, Vec3 targetVector, float t) {
  return baseVector + (targetVector - baseVector) * engine::Clamp01(t);
}
Vec3 Vector3Tool::LerpAngles(Vec3 baseVector, Vec3 targetVector, float t) {
  // Folding first lets 350 to 10 run from -10 to 10 through 0.
  return Lerp(To180Angle(baseVector), To180Angle(targetVector), t);
}
Vec3 Vector3Tool::LerpValue(Vec3 baseVector, Vec3 targetVector, float step) {
  return {Step(baseVector.x, targetVector.x, step), Step(baseVector.y, targetVector.y, step),
          Step(baseVector.z, targetVector.z, step)};
}

bool Vector3Tool::Intersection(Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2, Vec3& crossing) {
  Vec2 at;
  if (!Cross2(XY(a1), XY(a2), XY(b1), XY(b2), at)) return false;
  crossing.x = at.x;
  crossing.y = at.y;
  return true;
}
bool Vector3Tool::IntersectionZ(Vec3 a1, Vec3 a2, Vec3 b1, Vec3 b2, Vec3& crossing) {
  Vec2 at;
  if (!Cross2(XZ(a1), XZ(a2), XZ(b1), XZ(b2), at)) return false;
  crossing.x = at.x;
  // XZ put z in the second slot, so at.y holds a z here.
  crossing.z = at.y;
  return true;
}
bool Vector3Tool::InTriangle(Vec3 v, Vec3 v1, Vec3 v2, Vec3 v3) { return InTriangle2(XY(v), XY(v1), XY(v2), XY(v3)); }
bool Vector3Tool::InTriangleZ(Vec3 v, Vec3 v1, Vec3 v2, Vec3 v3) { return InTriangle2(XZ(v), XZ(v1), XZ(v2), XZ(v3)); }
bool Vector3Tool::InRectangle(Vec3 v, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 v4) {
  return InTriangle(v, v1, v2, v3) || InTriangle(v, v1, v3, v4);
}
bool Vector3Tool::InRectangleZ(Vec3 v, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 v4) {
  return InTriangleZ(v, v1, v2, v3) || InTriangleZ(v, v1, v3, v4);
}
bool Vector3Tool::IsLeft(Vec3 v, Vec3 v1, Vec3 v2) { return IsLeft2(XY(v), XY(v1), XY(v2)); }
bool Vector3Tool::IsLeftZ(Vec3 v, Vec3 v1, Vec3 v2) { return IsLeft2(XZ(v), XZ(v1), XZ(v2)); }

float Vector2Tool::Sign(Vec2 v1, Vec2 v2, Vec2 v3) { return Sign2(v1, v2, v3); }
Vec2 Vector2Tool::Lerp(Vec2 baseVector, Vec2 targetVector, float t) {
  return baseVector + (targetVector - baseVector) * engine::Clamp01(t);
}
bool Vector2Tool::Intersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, Vec2& crossing) {
  return Cross2(a1, a2, b1, b2, crossing);
}
bool Vector2Tool::InTriangle(Vec2 v, Vec2 v1, Vec2 v2, Vec2 v3) { return InTriangle2(v, v1, v2, v3); }
bool Vector2Tool::InRectangle(Vec2 v, Vec2 v1, Vec2 v2, Vec2 v3, Vec2 v4) {
  return InTriangle2(v, v1, v2, v3) || InTriangle2(v, v1, v3, v4);
}
bool Vector2Tool::IsLeft(Vec2 v, Vec2 v1, Vec2 v2) { return IsLeft2(v, v1, v2); }

Vec3 Vector3Average::Put(Vec3 next) {
  if (_count < _buffer.size()) {
    _buffer[_count++] = next;
  } else {
    // Shifting keeps the oldest value at index 0, so the last slot is free for the new one.
    for (size_t i = 1; i < _buffer.size(); ++i) _buffer[i - 1] = _buffer[i];
    _buffer.back() = next;
  }
  Vec3 sum(0);
  for (size_t i = 0; i < _count; ++i) sum += _buffer[i];
  // Divides by the values held, not the capacity: with a limit of 5, puts of 2 and 4 average 3.
  value = sum / float(_count);
  return value;
}

void Vector3Average::Reset() {
  // Old entries stay in the buffer but are overwritten before they are read again.
  _count = 0;
  value = Vec3(0);
}

void Vector3BeforeNow::SetNow(Vec3 next) {
  before = _now;
  _now = next;
  // Once set, the flag survives later sets, so going from 1 to 2 and back to 1 still reports a
  // change.
  if (!_isChanged) _isChanged = !engine::ApproximatelyEqual(before, _now, 1e-5f);
}

bool Vector3BeforeNow::IsChanged() { return std::exchange(_isChanged, false); }

void Vector3BeforeNow::Reset() {
  // The next SetNow is compared with zero, not with the value held before the reset.
  before = _now = Vec3(0);
  _isChanged = false;
}

Vector3RandomBox::Vector3RandomBox(Vec3 minRange, Vec3 maxRange, int size)
    : presetMinRange(minRange), presetMaxRange(maxRange), presetSize(size) {
  UpdatePreset();
}

Vector3RandomBox& Vector3RandomBox::UpdatePreset() {
  // Edits to the public preset fields take effect only here; a negative size gives an empty ring.
  _presets.resize(size_t(std::max(presetSize, 0)));
  for (Vec3& preset : _presets) preset = Vector3Tool::Random(presetMinRange, presetMaxRange, false);
  // Reading goes on from the same position unless the ring shrank past it: index 40 with 10
  // presets restarts at 0.
  if (_readIndex >= _presets.size()) _readIndex = 0;
  return *this;
}

Vec3 Vector3RandomBox::Next() {
  // Must come first, as the modulo below cannot take a size of zero.
  if (_presets.empty()) return Vec3(0);
  Vec3 next = _presets[_readIndex];
  _readIndex = (_readIndex + 1) % _presets.size();
  return next;
}

}  // namespace util
