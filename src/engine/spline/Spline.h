#pragma once
// A path through control points, measured by arc length: smooth (centripetal Catmull-Rom, which passes through
// every point without loops or cusps) or straight segments, open or closed. Positions along it are asked for by
// normalized t (0 at the start, 1 at the end, proportional to distance) or by distance in world units.
//
// Building allocates; evaluating and projecting do not. Points that repeat their predecessor are skipped, so no
// input gives NaN: no point gives the origin, a single point gives that point with a zero tangent.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class SplineMode { CatmullRom, Linear };

struct SplineSample {
  Vec3 position{0};
  Vec3 tangent{0};  // unit direction of travel; zero where there is none
};

struct SplineProjection {
  float t = 0;         // normalized, 0..1
  float distance = 0;  // from the start along the spline
  Vec3 position{0};    // the nearest point of the spline
};

class Spline {
 public:
  Spline() = default;
  Spline(std::span<const Vec3> points, SplineMode mode = SplineMode::CatmullRom, bool closed = false);

  // Rebuilds the curve and its length table; reuses the memory of the previous build.
  void Set(std::span<const Vec3> points, SplineMode mode = SplineMode::CatmullRom, bool closed = false);
  std::span<const Vec3> Points() const { return _points; }
  SplineMode Mode() const { return _mode; }
  bool Closed() const { return _closed; }

  float Length() const { return _length; }
  // t is clamped to 0..1 on an open spline and wraps round a closed one.
  SplineSample Evaluate(float t) const;
  // distance in units from the start; clamped or wrapped as t is.
  SplineSample EvaluateAtDistance(float distance) const;
  // The point of the spline nearest to point; on ties the one nearer the start.
  SplineProjection Project(Vec3 point) const;

 private:
  // One piece between two control points: P(u) = ((a u + b) u + c) u + d for u in 0..1.
  struct Segment {
    Vec3 a{0}, b{0}, c{0}, d{0};
  };
  // The length table: distance from the start at parameter u of a segment.
  struct Mark {
    float distance;
    uint32_t segment;
    float u;
    Vec3 position;
  };
  SplineSample AtSegment(uint32_t segment, float u) const;
  float WrapDistance(float distance) const;

  std::vector<Vec3> _points;  // as given
  std::vector<Vec3> _knots;   // the points without repeats
  std::vector<Segment> _segments;
  std::vector<Mark> _marks;
  SplineMode _mode = SplineMode::CatmullRom;
  bool _closed = false;
  float _length = 0;
};

}  // namespace engine
