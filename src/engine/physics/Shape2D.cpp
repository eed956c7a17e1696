/*
 * Builds collision shapes as plain values and turns a box or polygon into corner points. Each
 * factory sets just the fields its kind uses and leaves the rest at their defaults, so leftovers
 * never make two shapes differ under the defaulted ==.
 */
#include "engine/physics/Shape2D.h"

#include <algorithm>

namespace engine {

Shape2D Shape2D::Box(Vec2 size, Vec2 center, float chamfer, float angleDegrees) {
  Shape2D s;
  s.kind = Kind::Box;
  s.size = size;
  s.center = center;
  s.chamfer = chamfer;
  s.angle = angleDegrees;
  return s;
}

Shape2D Shape2D::Circle(float radius, Vec2 center) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.radius = radius;
  s.center = center;
  return s;
}

Shape2D Shape2D::Polygon(std::span<const Vec2> points) {
  Shape2D s;
  s.kind = Kind::Polygon;
  // Twelve points give a count of 8; an empty span gives 0.
  s.pointCount = int(std::min(points.size(), size_t(MaxPolygonPoints)));
  std::copy_n(points.begin(), s.pointCount, s.points.begin());
  return s;
}

int Shape2D::Outline(std::array<Vec2, MaxPolygonPoints>& out) const {
  if (kind == Kind::Polygon) {
    out = points;
    return pointCount;
  }
  if (kind != Kind::Box) return 0;
  // Dropping the size's sign keeps the corners below counter-clockwise. A 2 by 1 box with a
  // chamfer of 1 has half sides 1 and 0.5, so its cut is held at 0.45.
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // A cut deeper than the half side would fold the outline over itself.
  float c = std::clamp(chamfer, 0.0f, std::min(hx, hy) * 0.9f);
  int count = 0;
  if (c > 0) {
    for (Vec2 p : {Vec2(hx - c, -hy), Vec2(hx, -hy + c), Vec2(hx, hy - c), Vec2(hx - c, hy), Vec2(-hx + c, hy),
                   Vec2(-hx, hy - c), Vec2(-hx, -hy + c), Vec2(-hx + c, -hy)})
      out[size_t(count++)] = p;
  } else {
    for (Vec2 p : {Vec2(hx, -hy), Vec2(hx, hy), Vec2(-hx, hy), Vec2(-hx, -hy)}) out[size_t(count++)] = p;
  }
  float radians = angle * Deg2Rad;
  float cs = std::cos(radians), sn = std::sin(radians);
  for (int i = 0; i < count; ++i) {
    Vec2 p = out[size_t(i)];
    // Turned about the box's own middle first and moved after, so the angle never swings the box
    // around the object's origin.
    out[size_t(i)] = center + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
  }
  return count;
}

}  // namespace engine
