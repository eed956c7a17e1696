#pragma once
// Constant vectors and plane geometry: signs, segment crossings, points in triangles and quadrilaterals, sides of a
// line, clamped and stepwise interpolation. The plain forms work in the x-y plane; the forms ending in Z work in
// the x-z plane (z in place of y), leaving the third coordinate alone. Also small trackers of a vector over time.
#include <vector>

#include "engine/core/Math.h"

namespace util {

struct Vector3Tool {
  static constexpr engine::Vec3 back{0, 0, -1};
  static constexpr engine::Vec3 down{0, -1, 0};
  static constexpr engine::Vec3 forward{0, 0, 1};
  static constexpr engine::Vec3 left{-1, 0, 0};
  static constexpr engine::Vec3 one{1, 1, 1};
  static constexpr engine::Vec3 right{1, 0, 0};
  static constexpr engine::Vec3 up{0, 1, 0};
  static constexpr engine::Vec3 zero{0, 0, 0};

  // Every component drawn from the engine's random source over the whole finite float range.
  static engine::Vec3 RandomVector();
  // x from [min.x, max.x]; with sameX (x, x, x), else y and z drawn the same way, in that order.
  static engine::Vec3 Random(engine::Vec3 minVector, engine::Vec3 maxVector, bool sameX);

  static float Sign(engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3);
  // The closest point on the infinite line through a and b.
  static engine::Vec3 ClosestPointOnLine(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p);
  // (z, y, -x): a forward direction turned to its right in the x-z plane.
  static engine::Vec3 ForwardToRight(engine::Vec3 v) { return {v.z, v.y, -v.x}; }
  // Every component above 180 reduced by 360, once.
  static engine::Vec3 To180Angle(engine::Vec3 v);
  // Degrees from v1 to v2, positive when their cross product points to the side of n.
  static float AngleSigned(engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 n);
  static engine::Vec3 Cross(engine::Vec3 lhs, engine::Vec3 rhs) { return glm::cross(lhs, rhs); }
  static float Dot(engine::Vec3 lhs, engine::Vec3 rhs) { return glm::dot(lhs, rhs); }
  static float Distance(engine::Vec3 v1, engine::Vec3 v2) { return glm::length(v1 - v2); }
  // t clamped to 0..1.
  static engine::Vec3 Lerp(engine::Vec3 baseVector, engine::Vec3 targetVector, float t);
  static engine::Vec3 LerpAngles(engine::Vec3 baseVector, engine::Vec3 targetVector, float t);
  // Each component moved towards the target by at most step, never past it.
  static engine::Vec3 LerpValue(engine::Vec3 baseVector, engine::Vec3 targetVector, float step);
  // No guard against the zero vector.
  static engine::Vec3 Normalize(engine::Vec3 v) { return v * (1 / glm::length(v)); }
  // Whether the segments cross (ends included; parallel ones never do); the crossing is written into crossing.
  static bool Intersection(engine::Vec3 line1Start, engine::Vec3 line1End, engine::Vec3 line2Start,
                           engine::Vec3 line2End, engine::Vec3& crossing);
  static bool IntersectionZ(engine::Vec3 line1Start, engine::Vec3 line1End, engine::Vec3 line2Start,
                            engine::Vec3 line2End, engine::Vec3& crossing);
  // A point on an edge counts as inside, for corners given either way round.
  static bool InTriangle(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3);
  static bool InTriangleZ(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3);
  // A quadrilateral given in order, split along v1-v3.
  static bool InRectangle(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3, engine::Vec3 v4);
  static bool InRectangleZ(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2, engine::Vec3 v3, engine::Vec3 v4);
  static bool IsLeft(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2);
  static bool IsLeftZ(engine::Vec3 v, engine::Vec3 v1, engine::Vec3 v2);
};

struct Vector2Tool {
  static constexpr engine::Vec2 one{1, 1};
  static constexpr engine::Vec2 right{1, 0};
  static constexpr engine::Vec2 up{0, 1};
  static constexpr engine::Vec2 zero{0, 0};

  static float Sign(engine::Vec2 v1, engine::Vec2 v2, engine::Vec2 v3);
  static engine::Vec2 Lerp(engine::Vec2 baseVector, engine::Vec2 targetVector, float t);
  static bool Intersection(engine::Vec2 line1Start, engine::Vec2 line1End, engine::Vec2 line2Start,
                           engine::Vec2 line2End, engine::Vec2& crossing);
  static bool InTriangle(engine::Vec2 v, engine::Vec2 v1, engine::Vec2 v2, engine::Vec2 v3);
  static bool InRectangle(engine::Vec2 v, engine::Vec2 v1, engine::Vec2 v2, engine::Vec2 v3, engine::Vec2 v4);
  static bool IsLeft(engine::Vec2 v, engine::Vec2 v1, engine::Vec2 v2);
};

struct Vector4Tool {
  static constexpr engine::Vec4 zero{0, 0, 0, 0};
};

// The average of the last limit values put (5 by default; limit must be above 0).
class Vector3Average {
 public:
  explicit Vector3Average(int limit = 5) : _buffer(size_t(limit)) {}
  // Stores value, dropping the oldest when full, and returns the new average.
  engine::Vec3 Put(engine::Vec3 value);
  void Reset();
  engine::Vec3 value{0};

 private:
  std::vector<engine::Vec3> _buffer;
  size_t _count = 0;
};

// A value with the one before it and whether it changed since the flag was last read.
class Vector3BeforeNow {
 public:
  engine::Vec3 Now() const { return _now; }
  // Moves the current value to before; sets the flag when the new value differs.
  void SetNow(engine::Vec3 value);
  // Reads and clears the flag: a change is reported once however many sets came since.
  bool IsChanged();
  void Reset();
  engine::Vec3 before{0};

 private:
  engine::Vec3 _now{0};
  bool _isChanged = false;
};

// A ring of random vectors drawn up front, read one after the other.
class Vector3RandomBox {
 public:
  Vector3RandomBox() { UpdatePreset(); }
  Vector3RandomBox(engine::Vec3 minRange, engine::Vec3 maxRange, int size);
  // Draws every preset again from the engine's random source.
  Vector3RandomBox& UpdatePreset();
  // The next preset; after the last one the first comes again.
  engine::Vec3 Next();
  engine::Vec3 presetMinRange{0};
  engine::Vec3 presetMaxRange{1};
  int presetSize = 100;

 private:
  std::vector<engine::Vec3> _presets;
  size_t _readIndex = 0;
};

}  // namespace util
