#include "engine/physics/Shape2D.h"

#include <algorithm>

namespace engine {

Shape2D Shape2D::Box(Vec2 size, Vec2 center, float chamfer, float angleDegrees, uint8_t chamferCorners) {
  Shape2D s;
  s.chamferCorners = chamferCorners;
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
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  // A cut deeper than the half side would fold the outline over itself.
  float c = std::clamp(chamfer, 0.0f, std::min(hx, hy) * 0.9f);
  int count = 0;
  // Counter-clockwise from the bottom right; a cut corner gives two points, first the one met first.
  struct CornerPoints {
    Corner corner;
    Vec2 at, first, second;
  };
  const CornerPoints corners[] = {
      {BottomRight, {hx, -hy}, {hx - c, -hy}, {hx, -hy + c}},
      {TopRight, {hx, hy}, {hx, hy - c}, {hx - c, hy}},
      {TopLeft, {-hx, hy}, {-hx + c, hy}, {-hx, hy - c}},
      {BottomLeft, {-hx, -hy}, {-hx, -hy + c}, {-hx + c, -hy}},
  };
  for (const CornerPoints& k : corners) {
    if (c > 0 && (chamferCorners & k.corner)) {
      out[size_t(count++)] = k.first;
      out[size_t(count++)] = k.second;
    } else {
      out[size_t(count++)] = k.at;
    }
  }
  float radians = angle * Deg2Rad;
  float cs = std::cos(radians), sn = std::sin(radians);
  for (int i = 0; i < count; ++i) {
    Vec2 p = out[size_t(i)];
    out[size_t(i)] = center + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs);
  }
  return count;
}

}  // namespace engine
