/*
 * Reads a value from an engine object, changes part of it and writes it back, or does plain maths
 * on vectors, points and rectangles; it keeps no state of its own. The partial setters share
 * Replace, which fills absent components from the value just read. RandomPosition and the clamps
 * grow a rectangle through Extend, while Contains shrinks it, so one positive margin widens the
 * first group and narrows the other. Random results come from EngineRandom, so the number and
 * order of draws here affect what later draws return.
 */
#include "util/EngineHelper.h"

#include "core/CoreState.h"
#include "core/PreferenceStore.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "util/Utilities.h"
#include "util/VectorTools.h"

namespace util {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// An explicit 0 counts as a given component; an empty optional falls back to v.
Vec3 Replace(Vec3 v, EngineHelper::Optional x, EngineHelper::Optional y, EngineHelper::Optional z) {
  return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

// Without points the zero sum is returned as it is, since dividing by a count of 0 would give NaN.
template <class V>
V Average(std::span<const V> points) {
  V sum{0};
  for (const V& p : points) sum += p;
  return points.empty() ? sum : sum / float(points.size());
}

}  // namespace

engine::Transform& EngineHelper::SetPosition(engine::Transform& transform, Optional x, Optional y, Optional z) {
  transform.SetPosition(Replace(transform.Position(), x, y, z));
  return transform;
}

engine::Transform& EngineHelper::SetLocalPosition(engine::Transform& transform, Optional x, Optional y, Optional z) {
  transform.SetLocalPosition(Replace(transform.LocalPosition(), x, y, z));
  return transform;
}

engine::Transform& EngineHelper::SetLocalScale(engine::Transform& transform, Optional x, Optional y, Optional z) {
  transform.SetLocalScale(Replace(transform.LocalScale(), x, y, z));
  return transform;
}

// Measures the parents' scale instead of walking up the tree: with a local scale of one, the world
// scale that is read back is the parents' share alone. Both the wanted world scale and the old
// local scale must be read before that overwrite.
engine::Transform& EngineHelper::SetLossyScale(engine::Transform& transform, Optional x, Optional y, Optional z) {
  Vec3 wanted = Replace(transform.LossyScale(), x, y, z);
  Vec3 kept = transform.LocalScale();
  transform.SetLocalScale(Vector3Tool::one);
  Vec3 parents = transform.LossyScale();
  Vec3 local{0};
  // With parents at 2 on an axis and 3 wanted, the local scale becomes 1.5. An axis left out
  // divides its own world scale by the parents' and so gets its old local scale back, up to
  // rounding.
  for (int axis = 0; axis < 3; ++axis) local[axis] = parents[axis] != 0 ? wanted[axis] / parents[axis] : kept[axis];
  transform.SetLocalScale(local);
  return transform;
}

// The stored rotation is turned into angles, patched and turned back. One orientation has several
// angle triples, so the components left out come from the triple read here, which may differ from
// the one last set.
engine::Transform& EngineHelper::SetEulerAngles(engine::Transform& transform, Optional x, Optional y, Optional z) {
  transform.SetRotation(engine::EulerDegrees(Replace(engine::ToEulerDegrees(transform.Rotation()), x, y, z)));
  return transform;
}

engine::Transform& EngineHelper::SetLocalEulerAngles(engine::Transform& transform, Optional x, Optional y, Optional z) {
  transform.SetLocalEulerAngles(Replace(engine::ToEulerDegrees(transform.LocalRotation()), x, y, z));
  return transform;
}

// Scale is left alone, so the two objects can still differ in size.
void EngineHelper::CopyPositionAndRotatationFrom(engine::Transform& transform, const engine::Transform& source) {
  transform.SetPosition(source.Position());
  transform.SetRotation(source.Rotation());
}

Vec2 EngineHelper::Change2(Vec2 vector, Optional x, Optional y) { return {x.value_or(vector.x), y.value_or(vector.y)}; }

Vec3 EngineHelper::Change3(Vec3 vector, Optional x, Optional y, Optional z) { return Replace(vector, x, y, z); }

Vec4 EngineHelper::Change4(Vec4 vector, Optional x, Optional y, Optional z, Optional w) {
  return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z), w.value_or(vector.w)};
}

engine::Color EngineHelper::Change(engine::Color color, Optional r, Optional g, Optional b, Optional a) {
  return {r.value_or(color.r), g.value_or(color.g), b.value_or(color.b), a.value_or(color.a)};
}

// The object itself gets the layer whether active or not. An inactive child is skipped together
// with its whole subtree, because the walk does not descend into it.
void EngineHelper::AssignLayerToHierarchy(engine::GameObject& gameObject, int layer) {
  gameObject.SetLayer(layer);
  // The lambda receives itself as self because a lambda has no name to call itself by.
  auto visit = [&](auto& self, engine::GameObject& object) -> void {
    for (engine::GameObject* child : object.Children()) {
      if (!child->ActiveInHierarchy()) continue;
      child->SetLayer(layer);
      self(self, *child);
    }
  };
  visit(visit, gameObject);
}

std::string EngineHelper::GetNameWithoutClone(const engine::GameObject& gameObject) {
  const std::string& name = gameObject.Name();
  // Without a match find gives npos, and substr then takes the whole name. "Enemy(Clone)(Clone)"
  // becomes "Enemy".
  return name.substr(0, name.find("(Clone)"));
}

void EngineHelper::StripCloneFromName(engine::GameObject& gameObject) {
  gameObject.SetName(GetNameWithoutClone(gameObject));
}

Vec2 EngineHelper::RotateRad(Vec2 v, float angleRad) {
  float c = std::cos(angleRad), s = std::sin(angleRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 EngineHelper::CalculateCentroid(std::span<const Vec2> points) { return Average(points); }
Vec3 EngineHelper::CalculateCentroid(std::span<const Vec3> points) { return Average(points); }
Vec4 EngineHelper::CalculateCentroid(std::span<const Vec4> points) { return Average(points); }

// A negative extendDistance draws from a smaller rectangle inside rect.
Vec2 EngineHelper::RandomPosition(const Rect& rect, float extendDistance) {
  Rect grown = Extend(rect, extendDistance);
  float x = EngineRandom().Range(grown.x, grown.x + grown.width);
  float y = EngineRandom().Range(grown.y, grown.y + grown.height);
  return {x, y};
}

// Draws the centre from a range inset by half the size, which keeps the result within rect. For x
// 0, width 10 and a wanted width of 4, the centre lies in 2 to 8 and the left edge in 0 to 6. A
// wanted width of 12 is cut to 10 and the range shrinks to the single centre 5.
Rect EngineHelper::RandomSubRect(const Rect& rect, float width, float height) {
  float w = std::min(width, rect.width);
  float centerX = EngineRandom().Range(rect.x + w / 2, rect.x + rect.width - w / 2);
  float h = std::min(height, rect.height);
  float centerY = EngineRandom().Range(rect.y + h / 2, rect.y + rect.height - h / 2);
  return {centerX - w / 2, centerY - h / 2, w, h};
}

// A negative extendDistance must not exceed half the shorter side in size, or the lower bound
// passes the upper one and the clamp has no defined result.
Vec2 EngineHelper::Clamp2(const Rect& rect, Vec2 position, float extendDistance) {
  Rect grown = Extend(rect, extendDistance);
  return glm::clamp(position, grown.Min(), grown.Max());
}

Vec3 EngineHelper::Clamp3(const Rect& rect, Vec3 position, float extendDistance) {
  return {Clamp2(rect, Vec2(position), extendDistance), position.z};
}

// The size grows by twice the margin because the origin also moves out by one: x 0, width 10 and
// margin 1 give x -1, width 12, so the right edge is at 11.
Rect EngineHelper::Extend(const Rect& rect, float extendDistance) {
  float e = extendDistance;
  return {rect.x - e, rect.y - e, rect.width + 2 * e, rect.height + 2 * e};
}

bool EngineHelper::Contains(const Rect& rect, Vec2 position, float extendDistance) {
  float e = extendDistance;
  return rect.x + e < position.x && position.x < rect.x + rect.width - e && rect.y + e < position.y &&
         position.y < rect.y + rect.height - e;
}

std::array<Vec2, 4> EngineHelper::GetCornerPoints(const Rect& rect) {
  Vec2 lo = rect.Min(), hi = rect.Max();
  return {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
}

// A stored int other than 1, such as 2, reads as false.
bool EngineHelper::PrefsGetBool(std::string_view key, bool defaultValue) {
  return core::State().preferences().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void EngineHelper::PrefsSetBool(std::string_view key, bool value) {
  core::State().preferences().SetInt(key, value ? 1 : 0);
}

Bounds EngineHelper::CombineColliderBounds(std::span<const engine::Collider2D* const> colliders) {
  if (colliders.empty()) return {};
  Vec3 min, max;
  // Starting from the first box rather than a zero box keeps the origin out of the union. Boxes
  // spanning 0 to 2 and 4 to 6 on an axis give centre 3 and size 6. No entry may be null.
  colliders[0]->WorldBounds(min, max);
  for (const engine::Collider2D* collider : colliders) {
    Vec3 lo, hi;
    collider->WorldBounds(lo, hi);
    min = glm::min(min, lo);
    max = glm::max(max, hi);
  }
  return {(min + max) * 0.5f, max - min};
}

// The capsule stands along the world y axis at origin; the object's own position and rotation are
// not used. The radius follows the x scale alone.
void EngineHelper::GetCapsuleCastData(const engine::CharacterController& characterController, Vec3 origin, Vec3& point1,
                                      Vec3& point2, float& radius) {
  Vec3 scale = characterController.transform().LossyScale();
  radius = characterController.radius * scale.x;
  // From here height is the distance between the cap centres: a total height of 2 with radius 0.5
  // leaves 1, so the points lie 0.5 below and above the centre.
  float height = scale.y * characterController.height - 2 * radius;
  Vec3 center = origin + scale * characterController.center;
  point1 = center + Vec3(0, -1, 0) * (height / 2);
  point2 = point1 + Vec3(0, 1, 0) * height;
}

// screenSize matters just when aspectRatio is 0, and a viewport without height then counts as
// square.
Vec2 EngineHelper::CalculateViewportWorldSizeAtDistance(const engine::Camera& camera, float distance, float aspectRatio,
                                                        Vec2 screenSize) {
  if (aspectRatio == 0) {
    Rect pixels = camera.PixelRect(int(screenSize.x), int(screenSize.y));
    aspectRatio = pixels.height > 0 ? pixels.width / pixels.height : 1;
  }
  // Half the vertical angle spans half the height, hence the division and the doubling: 90 degrees
  // at distance 5 gives a height of 10.
  float height = 2 * std::tan(camera.FieldOfView() * 0.017453292f / 2) * distance;
  return {aspectRatio * height, height};
}

Vec2 EngineHelper::RandomOnUnitCircle() {
  float angle = EngineRandom().Range(0.0f, 6.2831855f);
  return {std::cos(angle), std::sin(angle)};
}

// Uses one draw, split at the same half as RandomBool: a value that gives -1 here gives true
// there.
float EngineHelper::RandomSign() { return EngineRandom().Value() < 0.5f ? -1.0f : 1.0f; }

bool EngineHelper::RandomBool() { return EngineRandom().Value() < 0.5f; }

}  // namespace util
