#pragma once
// Ready-made tweens on a transform. Each one targets the transform's game object: it ends when the object is
// destroyed and never touches it afterwards. Start values are read when the tween starts (after its delay).
#include <span>

#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class Space : uint8_t { World, Local };
enum class Axis : uint8_t { X, Y, Z };
// The local property a punch or shake moves.
enum class TransformChannel : uint8_t { Position, Rotation, Scale };
enum class PathKind : uint8_t {
  Linear,  // straight between the points
  Smooth,  // a curve through every point
};

// Moves the position to end (world units) in duration seconds.
Tween TweenMove(Transform& transform, Vec3 end, float duration, Space space = Space::World);
// Moves one coordinate only; the others are free to change meanwhile.
Tween TweenMoveAxis(Transform& transform, Axis axis, float end, float duration, Space space = Space::World);
// Scales the local scale to end.
Tween TweenScale(Transform& transform, Vec3 end, float duration);
Tween TweenScale(Transform& transform, float end, float duration);
// Rotates by Euler angles in degrees, interpolated angle by angle, so that (0, 0, 360) with SetRelative spins once.
Tween TweenRotate(Transform& transform, Vec3 eulerDegrees, float duration, Space space = Space::Local);
// Rotates to a rotation the short way round.
Tween TweenRotate(Transform& transform, Quat end, float duration, Space space = Space::Local);
// Hops to end in jumps arcs of height power along up; lands exactly on end.
Tween TweenJump(Transform& transform, Vec3 end, float power, int jumps, float duration, Space space = Space::World,
                Vec3 up = {0, 1, 0});
// Kicks a local property by punch (units, degrees or scale) and springs back to where it was, vibrato times over
// the duration; elasticity 0..1 is how far it swings past the start. Eases linearly unless set.
Tween TweenPunch(Transform& transform, TransformChannel channel, Vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);
// Shakes a local property by up to strength, calming down to where it was, vibrato moves over the duration. The
// directions come from the runtime's random source.
Tween TweenShake(Transform& transform, TransformChannel channel, Vec3 strength, float duration, int vibrato = 10);
// Moves from the current position through points, evenly by distance; the points are copied.
Tween TweenPath(Transform& transform, std::span<const Vec3> points, float duration, PathKind kind = PathKind::Linear,
                Space space = Space::World);

// The point at distance fraction t (0..1) along a polyline; t outside is clamped.
Vec3 PointAlong(std::span<const Vec3> polyline, std::span<const float> cumulativeLengths, float t);

}  // namespace engine
