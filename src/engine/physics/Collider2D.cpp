#include "engine/physics/Collider2D.h"

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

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

void Collider2D::OnDisable() {
  if (_world) _world->RemoveCollider(*this);
  _world = nullptr;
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

void PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
  _shape = Shape2D::Polygon(points);
  MarkShapesChanged();
}

void PolygonCollider2D::CollectShapes(std::vector<Shape2D>& out) const { out.push_back(_shape); }

void CompoundCollider2D::SetShapes(std::span<const Shape2D> shapes) {
  _shapes.assign(shapes.begin(), shapes.end());
  MarkShapesChanged();
}

void CompoundCollider2D::AddShape(const Shape2D& shape) {
  _shapes.push_back(shape);
  MarkShapesChanged();
}

void CompoundCollider2D::CollectShapes(std::vector<Shape2D>& out) const {
  out.insert(out.end(), _shapes.begin(), _shapes.end());
}

}  // namespace engine
