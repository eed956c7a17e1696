/*
 * Turns control points into cubic pieces and a table of marks that relates distance to curve
 * parameter, then answers queries from them. Set builds everything in order: knots, segments,
 * marks, total length. An evaluation converts t to a distance, finds the two marks around it,
 * interpolates the parameter between them and evaluates the cubic. Projection searches the marks
 * first and refines the result through the same evaluation.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Marks per smooth segment: enough for lengths within a small fraction of a percent on board-sized tracks.
constexpr int MarksPerCurve = 16;
// Each step keeps about 0.618 of the interval, so 24 steps shrink it to roughly a
// hundred-thousandth.
constexpr int RefineSteps = 24;

Vec3 SafeDivide(Vec3 v, float d) { return d > 0 ? v / d : Vec3(0); }

}  // namespace

Spline::Spline(std::span<const Vec3> points, SplineMode mode, bool closed) { Set(points, mode, closed); }

void Spline::Set(std::span<const Vec3> points, SplineMode mode, bool closed) {
  _points.assign(points.begin(), points.end());
  _mode = mode;
  _closed = closed;
  _knots.clear();
  for (Vec3 p : points) {
    bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    // Non-finite points are dropped here but stay in _points. Comparing with the last kept knot
    // removes consecutive repeats only; a path may revisit a point later.
    if (finite && (_knots.empty() || p != _knots.back())) _knots.push_back(p);
  }
  // A closed path returns to its start by itself: A, B, C, A becomes three knots and three
  // segments, the last from C to A. Keeping the second A would add a segment of zero length.
  if (closed && _knots.size() > 1 && _knots.front() == _knots.back()) _knots.pop_back();

  _segments.clear();
  _marks.clear();
  _length = 0;
  size_t n = _knots.size();
  if (n < 2) return;
  size_t count = closed ? n : n - 1;
  auto knot = [&](ptrdiff_t i) -> Vec3 {
    ptrdiff_t size = ptrdiff_t(n);
    // The remainder of a negative index is negative in C++, hence the second step: with four
    // knots, -1 becomes 3.
    if (closed) return _knots[size_t(((i % size) + size) % size)];
    // Open ends continue straight, so the curve leaves its first and last point along the end segments.
    if (i < 0) return 2.0f * _knots[0] - _knots[1];
    if (i >= size) return 2.0f * _knots[n - 1] - _knots[n - 2];
    return _knots[size_t(i)];
  };
  for (size_t s = 0; s < count; ++s) {
    ptrdiff_t i = ptrdiff_t(s);
    Vec3 p0 = knot(i - 1), p1 = knot(i), p2 = knot(i + 1), p3 = knot(i + 2);
    Segment piece;
    piece.d = p1;
    if (mode == SplineMode::Linear) {
      piece.c = p2 - p1;
    } else {
      // Centripetal knot spacing: the square root of each chord.
      float t01 = std::sqrt(glm::length(p1 - p0)), t12 = std::sqrt(glm::length(p2 - p1)),
            t23 = std::sqrt(glm::length(p3 - p2));
      // m1 and m2 are the tangents at p1 and p2, multiplied by t12 so that they fit a parameter
      // running from 0 to 1 over this segment.
      Vec3 m1 = (p2 - p1) + t12 * (SafeDivide(p1 - p0, t01) - SafeDivide(p2 - p0, t01 + t12));
      Vec3 m2 = (p2 - p1) + t12 * (SafeDivide(p3 - p2, t23) - SafeDivide(p3 - p1, t12 + t23));
      // Hermite form expanded into powers of u: u = 0 gives p1 with slope m1, and u = 1 gives p2
      // with slope m2. Neighbours therefore meet at the shared knot.
      piece.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
      piece.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
      piece.c = m1;
    }
    _segments.push_back(piece);
  }

  int perSegment = mode == SplineMode::Linear ? 1 : MarksPerCurve;
  // The opening mark at distance 0 gives each later one a predecessor. An open smooth path of four
  // knots has 3 * 16 + 1 = 49 marks; a straight segment needs just its end, as distance grows
  // evenly with u.
  _marks.push_back({0, 0, 0, _segments[0].d});
  for (uint32_t s = 0; s < uint32_t(count); ++s)
    for (int k = 1; k <= perSegment; ++k) {
      float u = float(k) / float(perSegment);
      Vec3 p = AtSegment(s, u).position;
      _length += glm::length(p - _marks.back().position);
      _marks.push_back({_length, s, u, p});
    }
}

SplineSample Spline::AtSegment(uint32_t segment, float u) const {
  const Segment& s = _segments[segment];
  SplineSample out;
  out.position = ((s.a * u + s.b) * u + s.c) * u + s.d;
  Vec3 derivative = (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
  float length = glm::length(derivative);
  // Where the curve momentarily has no speed, the direction from the segment's start to its end
  // stands in, avoiding a division by zero.
  if (length > Epsilon) {
    out.tangent = derivative / length;
  } else {
    Vec3 chord = s.a + s.b + s.c;  // P(1) - P(0)
    float chordLength = glm::length(chord);
    out.tangent = chordLength > Epsilon ? chord / chordLength : Vec3(0);
  }
  return out;
}

float Spline::WrapDistance(float distance) const {
  if (!std::isfinite(distance)) return 0;
  if (!_closed) return std::clamp(distance, 0.0f, _length);
  // On a closed path of length 10, -3 becomes 7, and both 10 and 20 become 0. Callers make sure
  // that _length is positive, since fmod by zero gives NaN.
  float wrapped = std::fmod(distance, _length);
  if (wrapped < 0) wrapped += _length;
  // Adding the length to a tiny negative remainder can round up.
  return std::min(wrapped, _length);
}

SplineSample Spline::Evaluate(float t) const { return EvaluateAtDistance(t * _length); }

SplineSample Spline::EvaluateAtDistance(float distance) const {
  if (_segments.empty() || !(_length > 0)) return {_knots.empty() ? Vec3(0) : _knots[0], Vec3(0)};
  float d = WrapDistance(distance);
  // The first and last marks are left out of the search, so the result always has a predecessor
  // and can be dereferenced, even at the full length. With marks at 0, 2 and 5, distance 3 falls
  // between 2 and 5 and f is 1/3.
  auto after = std::upper_bound(_marks.begin() + 1, _marks.end() - 1, d,
                                [](float value, const Mark& m) { return value < m.distance; });
  const Mark& end = *after;
  const Mark& start = *(after - 1);
  float span = end.distance - start.distance;
  float f = span > 0 ? Clamp01((d - start.distance) / span) : 0;
  // The mark before the first of a segment is the end of the previous one, which is u = 0 of this one.
  float startU = start.segment == end.segment ? start.u : 0;
  return AtSegment(end.segment, startU + (end.u - startU) * f);
}

SplineProjection Spline::Project(Vec3 point) const {
  SplineProjection best;
  if (_segments.empty() || !(_length > 0)) {
    best.position = _knots.empty() ? Vec3(0) : _knots[0];
    return best;
  }
  // Nearest point of the polyline through the marks, then a local search on the curve itself.
  float bestSquared = INFINITY;
  float window = 0;
  for (size_t i = 1; i < _marks.size(); ++i) {
    const Mark& a = _marks[i - 1];
    const Mark& b = _marks[i];
    Vec3 ab = b.position - a.position;
    float lengthSquared = glm::dot(ab, ab);
    float f = lengthSquared > 0 ? Clamp01(glm::dot(point - a.position, ab) / lengthSquared) : 0;
    Vec3 q = a.position + ab * f;
    float squared = glm::dot(point - q, point - q);
    // The strict comparison keeps the earlier piece on a tie.
    if (squared < bestSquared) {
      bestSquared = squared;
      best.distance = a.distance + (b.distance - a.distance) * f;
      window = b.distance - a.distance;
    }
  }
  if (_mode == SplineMode::CatmullRom) {
    auto cost = [&](float d) {
      Vec3 q = EvaluateAtDistance(d).position;
      return glm::dot(point - q, point - q);
    };
    // On a closed path the interval may reach below 0 or beyond the length; evaluation wraps it,
    // so the search can cross the seam.
    float low = best.distance - window, high = best.distance + window;
    if (!_closed) {
      low = std::max(low, 0.0f);
      high = std::min(high, _length);
    }
    constexpr float golden = 0.618034f;
    // Golden-section search: over 0 to 1 the probes are 0.382 and 0.618. Dropping the upper part
    // makes 0.618 the new end and the old 0.382 the new upper probe, so each step costs just one
    // evaluation.
    float x1 = high - golden * (high - low), x2 = low + golden * (high - low);
    float c1 = cost(x1), c2 = cost(x2);
    for (int i = 0; i < RefineSteps; ++i) {
      if (c1 <= c2) {
        high = x2;
        x2 = x1;
        c2 = c1;
        x1 = high - golden * (high - low);
        c1 = cost(x1);
      } else {
        low = x1;
        x1 = x2;
        c1 = c2;
        x2 = low + golden * (high - low);
        c2 = cost(x2);
      }
    }
    // Compared on the curve: the polyline's own distance can be the smaller, cutting inside a bend.
    float refined = (low + high) * 0.5f;
    if (cost(refined) <= cost(best.distance)) best.distance = refined;
  }
  // Brings a result found across the seam back into range before t is derived from it.
  best.distance = WrapDistance(best.distance);
  best.t = best.distance / _length;
  best.position = EvaluateAtDistance(best.distance).position;
  return best;
}

}  // namespace engine
