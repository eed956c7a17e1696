/*
 * Connects colliders to the physics world and describes their geometry as lists of shapes. Each
 * collider type supplies its pieces through CollectShapes, which appends in local space, and
 * WorldBounds measures those same pieces. Setters that change the geometry or its properties
 * report it through MarkShapesChanged; most first compare with the current value, so that setting
 * it again costs nothing.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Transform.h"

namespace engine {

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  if (material == _material) return;
  _material = material;
  MarkShapesChanged();
}

void Collider2D::SetSensor(bool sensor) {
  if (sensor == _sensor) return;
  _sensor = sensor;
  MarkShapesChanged();
}

void Collider2D::OnEnable() {
  _world = &Runtime::Current().Get<PhysicsWorld>();
  _world->AddCollider(*this);
}

// Uses the world remembered by OnEnable, so the collider leaves the one it joined; clearing the
// pointer makes a second call harmless.
void Collider2D::OnDisable() {
  if (_world) _world->RemoveCollider(*this);
  _world = nullptr;
}

void Collider2D::WorldBounds(Vec3& min, Vec3& max) const {
  const Mat4& world = transform().LocalToWorld();
  // A collider without shapes yields a box of no size at its object's position. Otherwise the
  // first piece replaces this value, so the position itself does not widen the bounds.
  min = max = transform().Position();
  bool any = false;
  auto grow = [&](Vec3 lo, Vec3 hi) {
    min = any ? glm::min(min, lo) : lo;
    max = any ? glm::max(max, hi) : hi;
    any = true;
  };
  std::vector<Shape2D> shapes;
  CollectShapes(shapes);
  for (const Shape2D& shape : shapes) {
    if (shape.kind == Shape2D::Kind::Circle) {
      Vec3 center = Vec3(world * Vec4(shape.center, 0, 1));
      // The root of the determinant's size is the geometric mean of the x and y scales: 4 and 9
      // give 6. Mirroring makes the determinant negative, hence the fabs.
      float scale = std::sqrt(std::fabs(world[0][0] * world[1][1] - world[0][1] * world[1][0]));
      Vec3 reach{shape.radius * scale, shape.radius * scale, 0};
      grow(center - reach, center + reach);
      continue;
    }
    std::array<Vec2, MaxPolygonPoints> outline;
    int count = shape.Outline(outline);
    for (int i = 0; i < count; ++i) {
      // Each point is transformed before the bounds grow, so a rotated shape gets a fitting box: a
      // 2 by 2 square turned 45 degrees reaches about 1.41 from its centre.
      Vec3 p = Vec3(world * Vec4(outline[size_t(i)], 0, 1));
      grow(p, p);
    }
  }
}

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == _size) return;
  _size = size;
  MarkShapesChanged();
}

void BoxCollider2D::SetOffset(Vec2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  MarkShapesChanged();
}

void BoxCollider2D::SetChamfer(float chamfer) {
  if (chamfer == _chamfer) return;
  _chamfer = chamfer;
  MarkShapesChanged();
}

void BoxCollider2D::CollectShapes(std::vector<Shape2D>& out) const {
  out.push_back(Shape2D::Box(_size, _offset, _chamfer));
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  MarkShapesChanged();
}

void CircleCollider2D::SetOffset(Vec2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  MarkShapesChanged();
}

void CircleCollider2D::CollectShapes(std::vector<Shape2D>& out) const {
  out.push_back(Shape2D::Circle(_radius, _offset));
}

// Unlike the other single-shape setters, this one does not compare, so every call marks the shapes
// changed.
void PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
  _shape = Shape2D::Polygon(points);
  MarkShapesChanged();
}

void PolygonCollider2D::CollectShapes(std::vector<Shape2D>& out) const { out.push_back(_shape); }

void CompoundCollider2D::SetShapes(std::span<const Shape2D> shapes) {
  _shapes.assign(shapes.begin(), shapes.end());
  MarkShapesChanged();
}

void CompoundCollider2D::CollectShapes(std::vector<Shape2D>& out) const {
  out.insert(out.end(), _shapes.begin(), _shapes.end());
}

}  // namespace engine
