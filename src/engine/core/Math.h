#pragma once
// The engine's vector types. Floats stay 32-bit everywhere so that runs repeat exactly.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using IVec2 = glm::ivec2;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
inline constexpr float Epsilon = 1e-5f;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual order for a Y-up scene).
Quat EulerDegrees(Vec3 degrees);
inline Quat EulerDegrees(float x, float y, float z) { return EulerDegrees({x, y, z}); }
// Euler angles in degrees back from a rotation; for display and tools only: keep authored angles where they matter.
Vec3 ToEulerDegrees(Quat q);

inline bool ApproximatelyEqual(float a, float b, float tolerance = Epsilon) { return std::fabs(a - b) <= tolerance; }
inline bool ApproximatelyEqual(Vec3 a, Vec3 b, float tolerance = Epsilon) {
  return glm::dot(a - b, a - b) <= tolerance * tolerance;
}
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The fraction of the way v lies from a to b; 0 when a equals b (never NaN).
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : (v - a) / (b - a); }
// Moves current towards target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  float d = target - current;
  return std::fabs(d) <= maxDelta ? target : current + (d > 0 ? maxDelta : -maxDelta);
}

// An RGBA colour with 32-bit float channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // From 0xRRGGBB (alpha 1) or, with hasAlpha, 0xRRGGBBAA.
  static constexpr Color Hex(uint32_t value, bool hasAlpha = false) {
    if (!hasAlpha) value = (value << 8) | 0xFFu;
    return {((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f,
            (value & 0xFF) / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color Lerp(const Color& x, const Color& y, float t) {
    return {engine::Lerp(x.r, y.r, t), engine::Lerp(x.g, y.g, t), engine::Lerp(x.b, y.b, t), engine::Lerp(x.a, y.a, t)};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// An axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 Size() const { return {width, height}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
