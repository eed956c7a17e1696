#pragma once
// Colliders: the shapes a 2D body collides with. A collider moves with the nearest enabled Rigidbody2D on its own
// object or an ancestor (so the cells of an L-shaped box, each a child with its own collider, make one compound
// body, and a box parented under a group's body moves with that body). A collider with no body above it is fixed in
// place; moving its object moves it at the next physics step.
//
// Shapes follow the object's whole transform down to the body (position, rotation, scale). A shape that the scale
// flattens to nothing (a zero scale) is left out rather than made invalid. The category of a collider is its
// object's layer; which layers meet is set on the PhysicsWorld.
#include <cstdint>
#include <vector>

#include "engine/physics/Shape2D.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct PhysicsMaterial2D {
  float friction = 0.2f;     // 0: frictionless
  float restitution = 0.0f;  // 0: no bounce, 1: full bounce
  float density = 1.0f;      // mass per square unit, for dynamic bodies
  bool operator==(const PhysicsMaterial2D&) const = default;
};

class Collider2D : public Component {
 public:
  const PhysicsMaterial2D& Material() const { return _material; }
  void SetMaterial(const PhysicsMaterial2D& material);
  // A sensor reports contacts but pushes nothing.
  bool IsSensor() const { return _sensor; }
  void SetSensor(bool sensor);

  // The body this collider moves with, or null when it is fixed (or disabled). Valid after the next physics sync.
  Rigidbody2D* AttachedBody() const { return _body; }
  // How many physics fixtures the collider has now: one per shape that is not degenerate.
  int FixtureCount() const { return int(_fixtures.size()); }
  // The world-space box around the collider's shapes where its object stands now (a circle scaled as the physics
  // scales it, by the square root of the area scale); the object's position for a collider without shapes.
  void WorldBounds(Vec3& min, Vec3& max) const;

 protected:
  // The collider's shapes, in its object's local space. Called when the collider is (re)built.
  virtual void CollectShapes(std::vector<Shape2D>& out) const = 0;
  // Subclasses call this when their geometry changes; the fixtures are rebuilt at the next sync.
  void MarkShapesChanged() { _shapesChanged = true; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* _world = nullptr;
  Rigidbody2D* _body = nullptr;
  b2Body* _ownBody = nullptr;  // the fixed body of a collider with no Rigidbody2D above it
  std::vector<b2Fixture*> _fixtures;
  std::array<float, 6> _placement{};  // local-to-body affine map the fixtures were built with
  uint32_t _syncedVersion = 0;
  uint32_t _bodyBase = 0;  // the body's base generation the fixtures were built against
  uint64_t _order = 0;     // registration order, for stable query results
  PhysicsMaterial2D _material;
  int _layer = -1;
  bool _sensor = false;
  bool _shapesChanged = true;
};

// An axis-aligned box of the given size around offset (both in the object's local space), with optional cut corners.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size);
  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset);
  float Chamfer() const { return _chamfer; }
  void SetChamfer(float chamfer);

 protected:
  void CollectShapes(std::vector<Shape2D>& out) const override;

 private:
  Vec2 _size{1};
  Vec2 _offset{0};
  float _chamfer = 0;
};

class CircleCollider2D : public Collider2D {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  Vec2 Offset() const { return _offset; }
  void SetOffset(Vec2 offset);

 protected:
  void CollectShapes(std::vector<Shape2D>& out) const override;

 private:
  float _radius = 0.5f;
  Vec2 _offset{0};
};

// A convex polygon of at most MaxPolygonPoints points; a concave outline is taken as its convex hull.
class PolygonCollider2D : public Collider2D {
 public:
  std::span<const Vec2> Points() const { return std::span(_shape.points.data(), size_t(_shape.pointCount)); }
  void SetPoints(std::span<const Vec2> points);

 protected:
  void CollectShapes(std::vector<Shape2D>& out) const override;

 private:
  Shape2D _shape = Shape2D::Polygon({});
};

// Several shapes as one collider: one fixture each, all on the same body.
class CompoundCollider2D : public Collider2D {
 public:
  std::span<const Shape2D> Shapes() const { return _shapes; }
  void SetShapes(std::span<const Shape2D> shapes);

 protected:
  void CollectShapes(std::vector<Shape2D>& out) const override;

 private:
  std::vector<Shape2D> _shapes;
};

}  // namespace engine
