#pragma once
// A spline on a game object: control points in the object's local space, answers in world space (so a track
// follows its object when it is moved, turned or scaled).
#include <span>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineComponent : public Component {
 public:
  void SetPoints(std::span<const Vec3> localPoints);
  std::span<const Vec3> LocalPoints() const { return _localPoints; }
  SplineMode Mode() const { return _mode; }
  void SetMode(SplineMode mode);
  bool Closed() const { return _closed; }
  void SetClosed(bool closed);

  // The spline in world space, rebuilt when the points or the object's transform have changed.
  const Spline& WorldSpline() const;
  float Length() const { return WorldSpline().Length(); }
  SplineSample Evaluate(float t) const { return WorldSpline().Evaluate(t); }
  SplineSample EvaluateAtDistance(float distance) const { return WorldSpline().EvaluateAtDistance(distance); }
  SplineProjection Project(Vec3 worldPoint) const { return WorldSpline().Project(worldPoint); }

 private:
  std::vector<Vec3> _localPoints;
  SplineMode _mode = SplineMode::CatmullRom;
  bool _closed = false;
  mutable Spline _world;
  mutable std::vector<Vec3> _worldPoints;
  mutable uint32_t _builtVersion = 0;
  mutable bool _changed = true;
};

}  // namespace engine
