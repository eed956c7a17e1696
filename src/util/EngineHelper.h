#pragma once
// Small conveniences around the engine's objects and maths: single components of positions, scales and angles,
// copying a pose, layers and names of object trees, 2D turns and angles, colour channels, centroids, random points
// and sub-rectangles, rectangle clamping and containment with a margin, booleans in the preference store, layer
// masks, collider box unions, a character capsule and the world size of a perspective camera's view.
//
// An absent optional component (std::nullopt, or left out) stays as it is. Angles are degrees unless a name says
// radians.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "util/Bounds.h"

namespace engine {
class Camera;
class CharacterController;
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace util {

struct EngineHelper {
  using Optional = std::optional<float>;

  // Each returns the transform, for chaining.
  static engine::Transform& SetPosition(engine::Transform& transform, Optional x = {}, Optional y = {},
                                        Optional z = {});
  static engine::Transform& SetLocalPosition(engine::Transform& transform, Optional x = {}, Optional y = {},
                                             Optional z = {});
  static engine::Transform& SetLocalScale(engine::Transform& transform, Optional x = {}, Optional y = {},
                                          Optional z = {});
  // Sets the world scale: the local scale becomes the wanted world scale divided by the parents' scale. An axis
  // that the parents flatten to zero keeps its local scale, since no local scale reaches the wanted one there.
  static engine::Transform& SetLossyScale(engine::Transform& transform, Optional x = {}, Optional y = {},
                                          Optional z = {});
  static engine::Transform& SetEulerAngles(engine::Transform& transform, Optional x = {}, Optional y = {},
                                           Optional z = {});
  static engine::Transform& SetLocalEulerAngles(engine::Transform& transform, Optional x = {}, Optional y = {},
                                                Optional z = {});
  // The world position and rotation of source.
  static void CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source);

  static engine::Vec2 Change2(engine::Vec2 vector, Optional x = {}, Optional y = {});
  static engine::Vec3 Change3(engine::Vec3 vector, Optional x = {}, Optional y = {}, Optional z = {});
  static engine::Vec4 Change4(engine::Vec4 vector, Optional x = {}, Optional y = {}, Optional z = {}, Optional w = {});
  static engine::Color Change(engine::Color color, Optional r = {}, Optional g = {}, Optional b = {}, Optional a = {});
  static engine::Color ChangeAlpha(engine::Color color, float a) { return color.WithAlpha(a); }

  // The object and those of its descendants that are active in the hierarchy get layer (0..31).
  static void AssignLayerToHierarchy(engine::GameObject& gameObject, int layer);
  // The name cut before its first "(Clone)"; the whole name without one.
  static std::string GetNameWithoutClone(const engine::GameObject& gameObject);
  static void StripCloneFromName(engine::GameObject& gameObject);

  static engine::Vec3 Multiply(engine::Vec3 vector, engine::Vec3 other) { return vector * other; }
  // Counter-clockwise.
  static engine::Vec2 RotateRad(engine::Vec2 v, float angleRad);
  static engine::Vec2 RotateDeg(engine::Vec2 v, float angleDeg) { return RotateRad(v, angleDeg * 0.017453292f); }
  static engine::Vec2 CreateVector2AngleRad(float angleRad) { return {std::cos(angleRad), std::sin(angleRad)}; }
  static engine::Vec2 CreateVector2AngleDeg(float angleDeg) { return CreateVector2AngleRad(angleDeg * 0.017453292f); }
  static float GetAngleRad(engine::Vec2 vector) { return std::atan2(vector.y, vector.x); }
  static float GetAngleDeg(engine::Vec2 vector) { return std::atan2(vector.y, vector.x) * 57.29578f; }
  // The average; the zero vector for none.
  static engine::Vec2 CalculateCentroid(std::span<const engine::Vec2> points);
  static engine::Vec3 CalculateCentroid(std::span<const engine::Vec3> points);
  static engine::Vec4 CalculateCentroid(std::span<const engine::Vec4> points);

  // A point of the rectangle grown by extendDistance on every side, x drawn before y (the engine's random source).
  static engine::Vec2 RandomPosition(const engine::Rect& rect, float extendDistance);
  // A width x height rectangle (each cut to the rectangle's own size) at a random place inside rect.
  static engine::Rect RandomSubRect(const engine::Rect& rect, float width, float height);
  // x and y clamped to the rectangle grown by extendDistance; Clamp3 keeps z.
  static engine::Vec2 Clamp2(const engine::Rect& rect, engine::Vec2 position, float extendDistance);
  static engine::Vec3 Clamp3(const engine::Rect& rect, engine::Vec3 position, float extendDistance);
  static engine::Rect Extend(const engine::Rect& rect, float extendDistance);
  // Strictly inside the rectangle shrunk by extendDistance on every side.
  static bool Contains(const engine::Rect& rect, engine::Vec2 position, float extendDistance);
  // (x-min, y-min), (x-max, y-min), (x-max, y-max), (x-min, y-max).
  static std::array<engine::Vec2, 4> GetCornerPoints(const engine::Rect& rect);

  // True when the store's int under key is 1; a missing key reads as defaultValue.
  static bool PrefsGetBool(std::string_view key, bool defaultValue);
  // Stores 1 or 0 as an int.
  static void PrefsSetBool(std::string_view key, bool value);
  // Bit layer (taken modulo 32) of mask.
  static bool ContainsLayer(uint32_t mask, int layer) { return (mask >> (uint32_t(layer) & 31u)) & 1u; }
  // The box around the world boxes of every collider; a zero box at the origin for none.
  static Bounds CombineColliderBounds(std::span<const engine::Collider2D* const> colliders);
  // The capsule of characterController standing at origin, scaled with its object: the centres of its lower
  // (point1) and upper (point2) caps, and its radius.
  static void GetCapsuleCastData(const engine::CharacterController& characterController, engine::Vec3 origin,
                                 engine::Vec3& point1, engine::Vec3& point2, float& radius);
  // Width and height of a perspective camera's view at distance in front of it; aspectRatio 0 takes the camera's
  // viewport shape on a screen of screenSize pixels.
  static engine::Vec2 CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance,
                                                           float aspectRatio, engine::Vec2 screenSize);
  // The engine's random source.
  static engine::Vec2 RandomOnUnitCircle();
  static float RandomSign();
  static bool RandomBool();
};

}  // namespace util
