#pragma once
// Paths through point objects of the scene, measured by the straight distances between them: where along the path
// a fraction of its length lies, with the points' right and forward directions blended there, the path point
// nearest to a position and how far along the path it lies. Between two points the path is the straight segment.
//
// The segment lengths are measured when the component is created and again by Rebuild, not when the points move:
// call Rebuild after moving them. Every point must be alive when the path is measured or asked.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace util {

struct EvaluatePoint {
  engine::Vec3 position{0};
  engine::Vec3 right{0};    // blended, not renormalised
  engine::Vec3 forward{0};  // the same
};

class Spliner : public engine::Component {
 public:
  Spliner() = default;
  explicit Spliner(std::vector<engine::Weak<engine::GameObject>> pathPoints) : points(std::move(pathPoints)) {}

  void Rebuild() { CalculateSegmentLengths(); }
  void CalculateSegmentLengths();
  float GetTotalPathLength() const;
  // The place at percentage (0..1) of the path's length; above 1 counts as 1, below 0 gives the first point.
  // std::logic_error with fewer than two points. A segment of zero length gives its start.
  EvaluatePoint Evaluate(float percentage) const;
  // How far along the path the path point nearest to position lies; 0 without segments.
  float FindDistanceTraveledOnSpline(engine::Vec3 position) const;
  // The path point nearest to position (the earlier segment's on a tie); the origin without segments.
  engine::Vec3 Project(engine::Vec3 position) const;
  // The point of the segment from a to b nearest to p; a when the two ends coincide.
  static engine::Vec3 ProjectOntoSegment(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p);

  // Segment i runs from points[i] to points[i + 1].
  std::vector<engine::Weak<engine::GameObject>> points;
  std::vector<float> segmentLengths;

 protected:
  void OnCreate() override { CalculateSegmentLengths(); }

 private:
  engine::Vec3 PointPosition(size_t index) const;
  int SegmentCount() const;
  // The winning segment's index and the projection on it; -1 without segments.
  int Nearest(engine::Vec3 position, engine::Vec3& projection) const;
};

// A test scene's component: at its first frame it grows a random chain of numPoints points from each start point,
// stepping stepSize along x and jittering up to stepSize along z, for a debug view to draw.
class MultipleSplines : public engine::Component {
 public:
  // Appends one chain that begins at startPoint's world position.
  void GenerateSpline(const engine::GameObject& startPoint);
  // Hands each chain's segments to drawLine, chain by chain.
  void DrawDebugLines(const std::function<void(engine::Vec3 from, engine::Vec3 to)>& drawLine) const;

  std::vector<engine::Weak<engine::GameObject>> startPoints;
  int numPoints = 5;
  float stepSize = 2;
  std::vector<std::vector<engine::Vec3>> splines;

 protected:
  void Start() override;
};

}  // namespace util
