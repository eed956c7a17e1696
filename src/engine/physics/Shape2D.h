#pragma once
// A collision shape in the local space of a collider's object: a box (optionally with cut corners), a circle or a
// convex polygon. Units are world units; angles are degrees, counter-clockwise.
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// The most corners a polygon shape may have; a box with cut corners uses all eight.
inline constexpr int MaxPolygonPoints = 8;

struct Shape2D {
  enum class Kind : uint8_t { Box, Circle, Polygon };

  Kind kind = Kind::Box;
  Vec2 center{0};     // box and circle
  Vec2 size{1};       // box: full width and height
  float angle = 0;    // box: turn about its centre, degrees
  float chamfer = 0;  // box: how far each corner is cut back along both of its edges
  float radius = 0.5f;
  std::array<Vec2, MaxPolygonPoints> points{};  // polygon: convex, in order (either winding)
  int pointCount = 0;

  static Shape2D Box(Vec2 size, Vec2 center = Vec2(0), float chamfer = 0, float angleDegrees = 0);
  static Shape2D Circle(float radius, Vec2 center = Vec2(0));
  // Takes the first MaxPolygonPoints points.
  static Shape2D Polygon(std::span<const Vec2> points);

  // The outline of a box or polygon (4 corners, 8 with a chamfer); a circle has none. Returns the count.
  int Outline(std::array<Vec2, MaxPolygonPoints>& out) const;

  bool operator==(const Shape2D&) const = default;
};

}  // namespace engine
