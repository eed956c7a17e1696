/*
 * Measures a chain of scene points and answers questions about places along it.
 * CalculateSegmentLengths stores the distances between neighbours; Evaluate walks those stored
 * lengths to find a segment, then blends between its two points, while Project and
 * FindDistanceTraveledOnSpline share the search in Nearest. Positions are read live and lengths
 * are not, so the two agree only while the points stay where they were measured. MultipleSplines
 * is independent of this and grows random chains of plain positions.
 */
#include "util/Spliner.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "util/Utilities.h"

namespace util {

using engine::Vec3;

namespace {

// Turns a destroyed point into an exception, so the callers can use the reference without a null
// check.
const engine::GameObject& Alive(const engine::Weak<engine::GameObject>& point) {
  const engine::GameObject* object = point.Get();
  if (!object) throw std::logic_error("a path point has been destroyed");
  return *object;
}

}  // namespace

void Spliner::CalculateSegmentLengths() {
  segmentLengths.clear();
  // Writing i + 1 < size() instead of i < size() - 1 keeps an empty list from wrapping around.
  // Four points give three lengths.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    segmentLengths.push_back(glm::length(PointPosition(i + 1) - PointPosition(i)));
}

float Spliner::GetTotalPathLength() const {
  float total = 0;
  for (float length : segmentLengths) total += length;
  return total;
}

// With lengths 3 and 5, a percentage of 0.5 gives target 4: the first segment ends at 3 and is
// passed, the second ends at 8 and is chosen, and t is (4 - 3) / 5 = 0.2.
EvaluatePoint Spliner::Evaluate(float percentage) const {
  int segments = SegmentCount();
  if (segments < 1) throw std::logic_error("a path needs two points to be evaluated");
  float target = std::min(percentage, 1.0f) * GetTotalPathLength();
  float passed = 0;
  int chosen = -1;
  for (int i = 0; i < segments && chosen < 0; ++i) {
    // Because of >=, a target exactly on a joint stays in the earlier segment with t = 1. A
    // negative target picks the first segment, where the clamp makes t 0.
    if (passed + segmentLengths[size_t(i)] >= target)
      chosen = i;
    else
      passed += segmentLengths[size_t(i)];
  }
  if (chosen < 0) chosen = 0;  // only a target that is not a number gets here
  float length = segmentLengths[size_t(chosen)];
  float t = length > 0 ? engine::Clamp01((target - passed) / length) : 0;
  // Blending with a NaN would spoil all three vectors, so such a target falls back to the
  // segment's start.
  if (std::isnan(t)) t = 0;
  const engine::Transform& from = Alive(points[size_t(chosen)]).transform();
  const engine::Transform& to = Alive(points[size_t(chosen) + 1]).transform();
  return {glm::mix(from.Position(), to.Position(), t), glm::mix(from.Right(), to.Right(), t),
          glm::mix(from.Forward(), to.Forward(), t)};
}

float Spliner::FindDistanceTraveledOnSpline(Vec3 position) const {
  Vec3 projection{0};
  int winner = Nearest(position, projection);
  if (winner < 0) return 0;
  float distance = 0;
  for (int i = 0; i < winner; ++i) distance += segmentLengths[size_t(i)];
  // Whole segments before the winner count with their stored lengths; the part inside the winner
  // is measured from its start point's present position.
  return distance + glm::length(projection - PointPosition(size_t(winner)));
}

Vec3 Spliner::Project(Vec3 position) const {
  Vec3 projection{0};
  Nearest(position, projection);
  return projection;
}

Vec3 Spliner::ProjectOntoSegment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 along = b - a;
  float squared = glm::dot(along, along);
  if (squared == 0) return a;
  // The clamp keeps the result between the ends: for a = (0,0,0), b = (4,0,0) and p = (6,1,0) the
  // ratio is 24 / 16 = 1.5, which becomes 1 and gives b.
  return a + along * engine::Clamp01(glm::dot(p - a, along) / squared);
}

Vec3 Spliner::PointPosition(size_t index) const { return Alive(points[index]).transform().Position(); }

// points is public and can change after measuring, so the smaller of the two counts is used;
// neither list is then read past its end.
int Spliner::SegmentCount() const {
  return int(std::min(segmentLengths.size(), points.empty() ? size_t(0) : points.size() - 1));
}

// projection is written only when a segment wins, so callers set it to zero first. The strict <
// keeps the earlier segment on a tie.
int Spliner::Nearest(Vec3 position, Vec3& projection) const {
  int winner = -1;
  float best = 0;
  for (int i = 0; i < SegmentCount(); ++i) {
    Vec3 candidate = ProjectOntoSegment(PointPosition(size_t(i)), PointPosition(size_t(i) + 1), position);
    float distance = glm::length(candidate - position);
    if (winner < 0 || distance < best) {
      winner = i;
      best = distance;
      projection = candidate;
    }
  }
  return winner;
}

void MultipleSplines::Start() {
  for (const auto& point : startPoints)
    if (const engine::GameObject* start = point.Get()) GenerateSpline(*start);
}

void MultipleSplines::GenerateSpline(const engine::GameObject& startPoint) {
  // A negative numPoints counts as 0, and an empty chain is still appended.
  std::vector<Vec3> chain(size_t(std::max(numPoints, 0)));
  for (size_t i = 0; i < chain.size(); ++i) {
    if (i == 0) {
      chain[0] = startPoint.transform().Position();
      continue;
    }
    float jitter = EngineRandom().Range(-1.0f, 1.0f);
    // The jitter adds up from point to point, so z wanders while x advances evenly: with 5 points
    // and a step of 2 the last lies 8 along x from the start.
    chain[i] = chain[i - 1] + Vec3(stepSize, 0, jitter * stepSize);
  }
  splines.push_back(std::move(chain));
}

void MultipleSplines::DrawDebugLines(const std::function<void(Vec3 from, Vec3 to)>& drawLine) const {
  for (const std::vector<Vec3>& chain : splines)
    for (size_t i = 1; i < chain.size(); ++i) drawLine(chain[i - 1], chain[i]);
}

}  // namespace util
