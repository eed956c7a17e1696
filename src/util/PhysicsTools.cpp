/*
 * Forwards ray and overlap queries to the runtime's physics world and keeps the bookkeeping for a
 * ray between two positions. The multi-result queries fill buffers owned by the shared helpers, so
 * their count and contents must be used before the next query overwrites them. For Vector3Raycast,
 * set before and now, call Calculate, then cast.
 */
#include "util/PhysicsTools.h"

#include <limits>

#include "util/Utilities.h"

namespace util {

using engine::Vec2;

namespace {
engine::PhysicsWorld& World() { return engine::Runtime::Current().Get<engine::PhysicsWorld>(); }
}  // namespace

std::span<engine::RaycastHit2D> CastTool::InternalHits() { return Shared().Hits(); }

int CastTool::RaycastNonAlloc(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
  return World().RaycastAll(origin, direction, distance, InternalHits(), mask);
}

bool CastTool::Raycast(Vec2 origin, Vec2 direction, engine::RaycastHit2D& hit, float distance, uint32_t mask) {
  return World().Raycast(origin, direction, distance, hit, mask);
}

// count is meant to be what the preceding RaycastNonAlloc returned; the single-hit Raycast does
// not fill this buffer. Distances 4, 2, 2 pick the second entry.
engine::RaycastHit2D CastTool::GetClosestHit(int count) {
  if (count <= 0) return {};
  std::span<engine::RaycastHit2D> hits = InternalHits();
  size_t closest = 0;
  for (size_t i = 1; i < size_t(count) && i < hits.size(); ++i)
    if (hits[i].distance < hits[closest].distance) closest = i;
  return hits[closest];
}

std::span<engine::Collider2D*> OverlapTool::InternalColliders() { return Shared().Colliders(); }

int OverlapTool::OverlapBox(Vec2 center, Vec2 halfExtents, float angleDegrees, uint32_t mask) {
  // The world takes full sizes: half extents (1, 2) become (2, 4).
  return World().OverlapBox(center, halfExtents * 2.0f, angleDegrees, InternalColliders(), mask);
}

int OverlapTool::OverlapSphere(Vec2 center, float radius, uint32_t mask) {
  return World().OverlapCircle(center, radius, InternalColliders(), mask);
}

// From (0, 0, 0) to (3, 4, 0) with offset 1, distance is 6 and direction (0.6, 0.8, 0).
void Vector3Raycast::Calculate(float distanceOffset) {
  engine::Vec3 delta = now - before;
  float length = glm::length(delta);
  distance = length + distanceOffset;
  direction = delta / length;
}

bool Vector3Raycast::Cast(float length, uint32_t layerMask, bool makeUpMiss) {
  // Zero and negative lengths end here, leaving hit and hasHit as they were.
  if (length < std::numeric_limits<float>::denorm_min()) return false;
  // A local record lets a miss leave hit untouched for RaycastKeepingHit.
  engine::RaycastHit2D found;
  hasHit = World().Raycast({before.x, before.y}, {direction.x, direction.y}, length, found, layerMask);
  if (hasHit) {
    hit = found;
  } else if (makeUpMiss) {
    // Clearing first drops whatever an earlier hit left in the other fields.
    hit = {};
    hit.distance = length;
    hit.normal = -Vec2(direction.x, direction.y);
    engine::Vec3 end = now + direction * length;
    hit.point = {end.x, end.y};
  }
  return hasHit;
}

bool Vector3Raycast::Raycast(uint32_t layerMask) { return Cast(distance, layerMask, true); }
bool Vector3Raycast::Raycast(float distanceOffset, uint32_t layerMask) {
  // This offset adds to the one Calculate already put into distance.
  return Cast(distance + distanceOffset, layerMask, true);
}
bool Vector3Raycast::RaycastKeepingHit(uint32_t layerMask) { return Cast(distance, layerMask, false); }

void Vector3Raycast::Reset() {
  before = now = direction = engine::Vec3(0);
  hasHit = false;
  distance = 0;
}

}  // namespace util
