/*
 * Keeps a game object's placement relative to its parent and derives world values by walking up
 * the parent chain. The setters store local values and mark the whole subtree dirty; the world
 * matrix is rebuilt only when it is next read. World rotation and scale are computed anew on each
 * call, not cached.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::Parent() const {
  GameObject* p = _owner.Parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkDirty() {
  ++_version;
  _dirty = true;
  // Descends even into children that are already dirty, because each change must also bump their
  // versions, which caches compare.
  for (GameObject* child : _owner.Children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(Vec3 position) {
  // An equal value leaves the version alone, so caches keyed on it are not rebuilt.
  if (position == _localPosition) return;
  _localPosition = position;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (rotation == _localRotation) return;
  _localRotation = rotation;
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (scale == _localScale) return;
  _localScale = scale;
  MarkDirty();
}

void Transform::SetLocal(Vec3 position, Quat rotation, Vec3 scale) {
  _localPosition = position;
  _localRotation = rotation;
  _localScale = scale;
  MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (_dirty) {
    Mat4 local =
        glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1), _localScale);
    Transform* parent = Parent();
    // Reading the parent through its own LocalToWorld refreshes stale ancestors first.
    _localToWorld = parent ? parent->LocalToWorld() * local : local;
    _dirty = false;
  }
  return _localToWorld;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
  Transform* parent = Parent();
  return parent ? parent->Rotation() * _localRotation : _localRotation;
}

Vec3 Transform::LossyScale() const {
  Transform* parent = Parent();
  // Multiplied axis by axis, ignoring rotation: 2 under a parent of 3 gives 6.
  return parent ? parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(Vec3 position) {
  Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
  Transform* parent = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Mat4& m = LocalToWorld();
  // A zero scale has no inverse: fall back to the origin rather than NaN.
  if (glm::determinant(m) == 0.0f) return Vec3(0);
  return Vec3(glm::inverse(m) * Vec4(world, 1));
}

Vec3 Transform::TransformDirection(Vec3 local) const { return Rotation() * local; }

}  // namespace engine
