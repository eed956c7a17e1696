#pragma once
// The 2D physics world: a runtime system that steps every body and collider at each fixed step (1/60 s by default),
// answers overlap and ray queries, and raises contact events. Add it to the runtime before creating bodies:
// runtime.AddSystem<PhysicsWorld>().
//
// A step is a function of the bodies, colliders and calls that led to it: the same inputs give the same positions
// bit for bit. Gravity is zero unless set.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Object.h"

class b2World;
class b2Fixture;
class b2Shape;

namespace engine {

inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* body = nullptr;  // null for a fixed collider
  Vec2 point{0};
  Vec2 normal{0};
  float distance = 0;  // from the origin along the ray
};

// Two colliders that began or ended touching. A collider destroyed since reads as empty.
struct Contact2D {
  Weak<Collider2D> a;
  Weak<Collider2D> b;
  bool sensor = false;  // one of the two is a sensor
};

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  Vec2 Gravity() const { return _gravity; }
  void SetGravity(Vec2 gravity);

  // Whether colliders on layers a and b (0..31) meet; all layers meet by default. Queries ignore this table and
  // take their own layer mask (bit n: layer n).
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Colliders containing point, nearest the viewer (lowest world z) first, then in the order they were enabled.
  // Writes at most results.size() and returns how many were written. Sensors count.
  int OverlapPoint(Vec2 point, std::span<Collider2D*> results, uint32_t layerMask = AllLayers);
  // The first collider OverlapPoint would give, or null.
  Collider2D* OverlapPointFirst(Vec2 point, uint32_t layerMask = AllLayers);
  // Colliders overlapping a box of the given size and turn (degrees) around center; ordered as OverlapPoint.
  int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, std::span<Collider2D*> results,
                 uint32_t layerMask = AllLayers);
  // Colliders overlapping a circle of radius around center; ordered as OverlapPoint.
  int OverlapCircle(Vec2 center, float radius, std::span<Collider2D*> results, uint32_t layerMask = AllLayers);
  // The nearest collider that a ray from origin along direction meets within distance. A shape that contains the
  // origin is not met. False (and hit untouched) for no hit, a zero direction or a distance not above 0.
  bool Raycast(Vec2 origin, Vec2 direction, float distance, RaycastHit2D& hit, uint32_t layerMask = AllLayers);
  // Every collider the ray meets within distance, nearest first (one hit per collider, its nearest). Writes at most
  // hits.size() and returns how many were written; 0 where Raycast would be false.
  int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::span<RaycastHit2D> hits,
                 uint32_t layerMask = AllLayers);

  // Raised after each step, in the order the contacts changed; handlers may create, change and destroy freely.
  Event<const Contact2D&> contactBegan;
  Event<const Contact2D&> contactEnded;

  // Brings bodies and colliders up to date with their transforms. Runs before every step and query; call it to
  // see a change made this frame elsewhere.
  void SyncTransforms();

  size_t BodyCount() const { return _bodies.size(); }
  size_t ColliderCount() const { return _colliders.size(); }

  void OnFixedStep(float dt) override;
  void OnPhase(FramePhase phase) override;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  class Listener;
  class Filter;

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  void SyncBody(Rigidbody2D& body);
  void SyncCollider(Collider2D& collider, bool resolve);
  void BuildFixtures(Collider2D& collider, Rigidbody2D* body, const std::array<float, 6>& placement);
  void DestroyFixtures(Collider2D& collider);
  void ApplyMoveTargets(float dt);
  void WritePoses();
  void DispatchContacts();
  // Inserts collider into the sorted results; count grows up to results.size().
  void InsertOrdered(Collider2D* collider, std::span<Collider2D*> results, int& count) const;
  Collider2D* ColliderOf(b2Fixture* fixture) const;
  int OverlapShape(const b2Shape& shape, std::span<Collider2D*> results, uint32_t layerMask);

  std::unique_ptr<b2World> _b2World;
  std::unique_ptr<Listener> _listener;
  std::unique_ptr<Filter> _filter;
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  std::vector<Shape2D> _shapeScratch;
  struct PendingContact {
    Contact2D contact;
    bool began;
  };
  std::vector<PendingContact> _pending;
  std::vector<PendingContact> _dispatching;
  std::array<uint32_t, 32> _layerMasks;
  Vec2 _gravity{0};
  uint64_t _nextOrder = 1;
  bool _hierarchyChanged = false;
};

}  // namespace engine
