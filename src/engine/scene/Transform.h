#pragma once
// Position, rotation and scale of a game object relative to its parent. World values are derived and cached.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return _owner; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return _localPosition; }
  Quat LocalRotation() const { return _localRotation; }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalScale(float uniform) { SetLocalScale(Vec3(uniform)); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }
  void SetLocal(Vec3 position, Quat rotation, Vec3 scale);

  // World space.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);

  const Mat4& LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 Right() const { return TransformDirection({1, 0, 0}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }

  // Bumped on every change of this transform or of an ancestor; lets caches see a move.
  uint32_t Version() const { return _version; }

 private:
  friend class GameObject;
  void MarkDirty();

  GameObject& _owner;
  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};
  mutable Mat4 _localToWorld{1};
  mutable bool _dirty = true;
  uint32_t _version = 1;
};

}  // namespace engine
