/*
 * Caches a world-space spline built from local points, rebuilding it on the next query after a
 * change.
 */
#include "engine/spline/SplineComponent.h"

#include "engine/scene/GameObject.h"

namespace engine {

void SplineComponent::SetPoints(std::span<const Vec3> localPoints) {
  _localPoints.assign(localPoints.begin(), localPoints.end());
  _changed = true;
}

void SplineComponent::SetMode(SplineMode mode) {
  // Accumulates with |= so that setting an equal value cannot cancel an earlier pending change.
  _changed |= mode != _mode;
  _mode = mode;
}

void SplineComponent::SetClosed(bool closed) {
  _changed |= closed != _closed;
  _closed = closed;
}

const Spline& SplineComponent::WorldSpline() const {
  const Transform& t = transform();
  // The version also moves with ancestors, so moving a parent triggers a rebuild.
  if (_changed || t.Version() != _builtVersion) {
    _worldPoints.clear();
    for (Vec3 p : _localPoints) _worldPoints.push_back(t.TransformPoint(p));
    _world.Set(_worldPoints, _mode, _closed);
    _builtVersion = t.Version();
    _changed = false;
  }
  return _world;
}

}  // namespace engine
