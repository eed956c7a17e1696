#pragma once
// A 2D physics body on a game object. Bodies live in the world's XY plane: the body takes its object's world x and
// y (and turn about z) and writes them back each frame; the object's world z, and its tilt about x and y, are left
// as they are. Colliders on the object and its descendants move with it (see Collider2D.h).
//
// Moving the object's transform from outside (a snap, a tween) teleports the body at the next physics step, and
// the transform keeps the new place. The pose is written to the transform after the frame's fixed steps (the
// FixedUpdate phase), interpolated between the last two steps: a body moves smoothly at any frame rate and is drawn
// up to one step behind.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType2D {
  Static,     // never moves by itself
  Kinematic,  // moves by its velocity, pushes dynamic bodies, is stopped by nothing
  Dynamic,    // moves by forces and contacts
};

class Rigidbody2D : public Component {
 public:
  BodyType2D Type() const { return _type; }
  // Switching to static or kinematic stops the body where its transform last showed it, and drops its move target.
  void SetType(BodyType2D type);
  // A body with fixed rotation never turns.
  bool FixedRotation() const { return _fixedRotation; }
  void SetFixedRotation(bool fixed);
  // A bullet is swept against other moving bodies too, not only against fixed and kinematic ones.
  bool IsBullet() const { return _bullet; }
  void SetBullet(bool bullet);
  // Off: the transform shows the latest step exactly.
  bool Interpolates() const { return _interpolate; }
  void SetInterpolate(bool interpolate);
  float GravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);

  // The body's position after the latest step, in world units.
  Vec2 Position() const;
  // The body's turn since its transform was last set from outside, in degrees.
  float Rotation() const;
  // Teleports the body (and its transform) at once, with no interpolation across the jump.
  void SetPosition(Vec2 position);
  Vec2 LinearVelocity() const;
  void SetLinearVelocity(Vec2 velocity);

  // Drives the body towards target (world units): at every fixed step, until another target is given or the
  // move is stopped, its velocity is set to cover the remaining distance in that step, but at most
  // MaxMoveDistance. Contacts then stop it where something is in the way.
  void MovePosition(Vec2 target);
  void StopMoving();
  bool HasMoveTarget() const { return _hasTarget; }
  Vec2 MoveTarget() const { return _target; }
  // Units per step (2 by default, one cell of the board); above it bodies would skip through thin walls.
  float MaxMoveDistance() const { return _maxMoveDistance; }
  void SetMaxMoveDistance(float distance);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  PhysicsWorld* _world = nullptr;
  b2Body* _body = nullptr;
  BodyType2D _type = BodyType2D::Dynamic;
  bool _fixedRotation = false;
  bool _bullet = false;
  bool _interpolate = true;
  bool _hasTarget = false;
  float _gravityScale = 1;
  float _maxMoveDistance = 2;
  Vec2 _target{0};
  Vec2 _velocity{0};  // kept while there is no physics body
  // Poses of the last two steps (angle in radians), and the one last written to the transform.
  Vec2 _previousPosition{0}, _currentPosition{0}, _writtenPosition{0};
  float _previousAngle = 0, _currentAngle = 0, _writtenAngle = 0;
  // The object's world rotation and linear map when the body was last placed from its transform; shapes are built
  // against them and the body's own angle turns on top.
  Quat _baseRotation{1, 0, 0, 0};
  std::array<float, 9> _baseLinear{};
  std::array<float, 9> _lastLinear{};
  uint32_t _baseGeneration = 1;
  uint32_t _writtenVersion = 0;
};

}  // namespace engine
