#pragma once
// Ray casts and overlap queries of the physics world that write into the helpers' shared buffers of 16 entries
// instead of allocating. Results stay valid until the next query; further hits are dropped. The physics world must
// have been added to the runtime.
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace util {

struct CastTool {
  static constexpr int HitBudget = 16;
  static std::span<engine::RaycastHit2D> InternalHits();
  // Every collider along the ray within distance, nearest first; returns how many were written.
  static int RaycastNonAlloc(engine::Vec2 origin, engine::Vec2 direction, float distance,
                             uint32_t mask = engine::AllLayers);
  // Whether anything was hit; the nearest hit goes into hit.
  static bool Raycast(engine::Vec2 origin, engine::Vec2 direction, engine::RaycastHit2D& hit, float distance,
                      uint32_t mask = engine::AllLayers);
  // The nearest of the first count buffered hits (the earliest on ties); an empty record for count <= 0.
  static engine::RaycastHit2D GetClosestHit(int count);
};

struct OverlapTool {
  static std::span<engine::Collider2D*> InternalColliders();
  // Colliders overlapping a box (half extents, turned by angleDegrees) or a circle; returns how many were written.
  static int OverlapBox(engine::Vec2 center, engine::Vec2 halfExtents, float angleDegrees,
                        uint32_t mask = engine::AllLayers);
  static int OverlapSphere(engine::Vec2 center, float radius, uint32_t mask = engine::AllLayers);
};

// A ray cast from a previous position to the current one, to catch what a fast mover passed through.
class Vector3Raycast {
 public:
  // distance = |now - before| + distanceOffset; direction points from before to now (they must differ).
  void Calculate(float distanceOffset);
  // Casts from before along direction for distance (plus distanceOffset). Without a hit, hit becomes a made-up
  // record at now + direction * distance facing back along the ray. False with no query for a distance not above 0.
  bool Raycast(uint32_t layerMask);
  bool Raycast(float distanceOffset, uint32_t layerMask);
  // The same, except that hit keeps its previous content when nothing is hit.
  bool RaycastKeepingHit(uint32_t layerMask);
  // Positions, direction and distance to zero, hasHit false; hit is left as it is.
  void Reset();

  engine::Vec3 before{0}, now{0}, direction{0};
  engine::RaycastHit2D hit;
  bool hasHit = false;
  float distance = 0;

 private:
  bool Cast(float length, uint32_t layerMask, bool makeUpMiss);
};

}  // namespace util
