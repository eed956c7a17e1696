#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2BodyType ToBox2D(BodyType2D type) {
  switch (type) {
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}
}  // namespace

void Rigidbody2D::SetType(BodyType2D type) {
  if (type == _type) return;
  _type = type;
  if (type != BodyType2D::Dynamic) {
    _hasTarget = false;
    _velocity = Vec2(0);
  }
  if (!_body) return;
  _body->SetType(ToBox2D(type));
  if (type != BodyType2D::Dynamic) {
    _body->SetLinearVelocity(b2Vec2(0, 0));
    _body->SetAngularVelocity(0);
    // It stops where it is seen. An interpolating body can be up to a step ahead of its transform; left there,
    // it would be written on past the pose its transform showed, and whoever placed it by that pose would find
    // it elsewhere, most of all when they set the same pose again, which is no move at all to the world.
    _body->SetTransform(b2Vec2(_writtenPosition.x, _writtenPosition.y), _writtenAngle);
    _previousPosition = _currentPosition = _writtenPosition;
    _previousAngle = _currentAngle = _writtenAngle;
  }
  _body->SetAwake(true);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  _fixedRotation = fixed;
  if (_body) _body->SetFixedRotation(fixed);
}

void Rigidbody2D::SetBullet(bool bullet) {
  _bullet = bullet;
  if (_body) _body->SetBullet(bullet);
}

void Rigidbody2D::SetInterpolate(bool interpolate) { _interpolate = interpolate; }

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_body) _body->SetGravityScale(scale);
}

Vec2 Rigidbody2D::Position() const {
  if (!_body) {
    Vec3 p = transform().Position();
    return {p.x, p.y};
  }
  return _currentPosition;
}

float Rigidbody2D::Rotation() const { return _currentAngle * Rad2Deg; }

void Rigidbody2D::SetPosition(Vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.Position().z});
  if (!_body) return;
  _body->SetTransform(b2Vec2(position.x, position.y), _currentAngle);
  _previousPosition = _currentPosition = _writtenPosition = position;
  _previousAngle = _writtenAngle = _currentAngle;
  _writtenVersion = t.Version();
}

Vec2 Rigidbody2D::LinearVelocity() const {
  if (!_body) return _velocity;
  b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetLinearVelocity(Vec2 velocity) {
  _velocity = velocity;
  if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || _type == BodyType2D::Static) return;
  _target = target;
  _hasTarget = true;
  if (_body) _body->SetAwake(true);
}

void Rigidbody2D::StopMoving() {
  _hasTarget = false;
  SetLinearVelocity(Vec2(0));
}

void Rigidbody2D::SetMaxMoveDistance(float distance) { _maxMoveDistance = distance > 0 ? distance : 0; }

void Rigidbody2D::OnEnable() {
  _world = &Runtime::Current().Get<PhysicsWorld>();
  _world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (_world) _world->RemoveBody(*this);
  _world = nullptr;
}

}  // namespace engine
