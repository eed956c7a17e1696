/*
 * Computes boxes around scene objects and the screen rectangles they cover. World boxes are
 * gathered by walking objects and growing one CalculateBoundsResult; screen rectangles come from
 * projecting box corners and keeping the smallest and largest coordinates. For repeated use,
 * CalculateAllTransBound measures boxes with each renderer's position and rotation taken out, and
 * CalculateCombineScreenRect later puts them back through the current transforms and merges the
 * results. Some measuring methods move or turn the live object for a moment and restore it before
 * returning, so they need a mutable object.
 */
#include "util/TransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace util {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using Self = TransformUtility;

namespace {

// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float Tiny = 1e-10f;

float SquaredLength(Vec3 v) { return glm::dot(v, v); }
// Bounds stores the centre and the full size, not the half size.
Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, max - min}; }
// The two points may be any opposite corners in either order; width and height come out
// non-negative.
Rect FromPoints(Vec2 a, Vec2 b) {
  Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// A default rectangle would pull the union towards the origin, so callers leave out rectangles
// that hold nothing yet.
Rect Union(const Rect& a, const Rect& b) {
  Vec2 lo = glm::min(a.Min(), b.Min()), hi = glm::max(a.Max(), b.Max());
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
// Corner k of a box: x from the maximum when bit 0 is set, y when bit 1 is, z when bit 2 is.
Vec3 Corner(const Bounds& box, int k) {
  // For example k = 5, binary 101, takes the maximum x, the minimum y and the maximum z.
  Vec3 lo = box.Min(), hi = box.Max();
  return {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
}
// Divides by a scale; an axis that the scale flattens stays 0 rather than turning into NaN.
Vec3 Unscale(Vec3 v, Vec3 scale) {
  return {scale.x != 0 ? v.x / scale.x : 0, scale.y != 0 ? v.y / scale.y : 0, scale.z != 0 ? v.z / scale.z : 0};
}
// The size is cut to whole pixels for the camera. z is kept because CalculateScreenRectFromBound
// reads its sign to tell points behind the camera.
Vec3 Project(const engine::Camera& camera, Vec2 screenSize, Vec3 world) {
  return camera.WorldToScreen(world, int(screenSize.x), int(screenSize.y));
}

// The first component that draws the object.
engine::Component* FindRenderer(const engine::GameObject& object) {
  // The search stops at the first match even if that renderer reports no box; RendererBox then
  // returns false and no later component is tried.
  for (const auto& component : object.Components())
    if (!component->IsDestroying() && (dynamic_cast<const engine::MeshRenderer*>(component.get()) ||
                                       dynamic_cast<const engine::BatchedRenderer*>(component.get())))
      return component.get();
  return nullptr;
}
// The renderer's world box; false for one that reports none.
bool RendererBox(const engine::Component& renderer, Bounds& box) {
  Vec3 lo, hi;
  if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(&renderer))
    mesh->WorldBounds(lo, hi);
  else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer))
    sprite->WorldBounds(lo, hi);
  else
    return false;
  box = FromMinMax(lo, hi);
  return true;
}

// A UI rectangle's own space to the screen's pixels (to canvas units when it has no canvas).
engine::Affine2D UiToWorld(const engine::RectTransform& rt) {
  engine::Canvas* canvas = rt.RootCanvas();
  // The right-hand matrix applies first: from the rectangle to its canvas, then from the canvas to
  // the screen.
  return canvas ? canvas->ToScreen() * rt.ToCanvas() : rt.ToCanvas();
}

// Corners joined by an edge differ in exactly one bit of their index, so corner 5 (101) links to
// 4, 7 and 1. The links point into this same array, which must stay in place while they are used.
void WireEdges(std::array<Self::CalculatePointResult, 8>& corners) {
  static constexpr int edges[8][3] = {{1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7},
                                      {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 6, 5}};
  for (size_t k = 0; k < 8; ++k)
    for (size_t e = 0; e < 3; ++e) corners[k].edgePoints[e] = &corners[size_t(edges[k][e])];
}

}  // namespace

void Self::CalculateBoundsResult::Grow(const Bounds& box) {
  // The first box is taken as it is; merging it with the default bounds would draw the origin into
  // the result.
  if (!initialized) {
    bounds = box;
    initialized = true;
    return;
  }
  bounds = FromMinMax(glm::min(bounds.Min(), box.Min()), glm::max(bounds.Max(), box.Max()));
}

// Positions start on the positive x side and go round in equal angles at distance space. Four
// around (0, 0) with space 2 give, up to rounding, (2, 0), (0, 2), (-2, 0) and (0, -2).
std::vector<Vec2> Self::GetPositionsAroundPoint(Vec2 centerPoint, int numberOfPositions, float space) {
  std::vector<Vec2> positions;
  if (numberOfPositions <= 0) return positions;
  float step = 360.0f / float(numberOfPositions), angle = 0;
  for (int i = 0; i < numberOfPositions; ++i, angle += step) {
    float radians = angle * 0.017453292f;
    positions.emplace_back(centerPoint.x + std::cos(radians) * space, centerPoint.y + std::sin(radians) * space);
  }
  return positions;
}

bool Self::ScreenRectToLocalRectInRectangle(const engine::RectTransform& rectTransform, const Rect& screenRect,
                                            Rect& localRect) {
  Vec2 first, second;
  // Only two opposite corners are mapped, so for a rotated rectangle the result is the upright box
  // around that diagonal.
  if (!rectTransform.ScreenToLocal(screenRect.Min(), first) || !rectTransform.ScreenToLocal(screenRect.Max(), second)) {
    localRect = {};
    return false;
  }
  localRect = FromPoints(first, second);
  return true;
}

// All eight corners are projected because any of them can end up outermost once the camera is
// turned or perspective applies.
Rect Self::BoundsToScreenRect(const engine::Camera& camera, Vec2 screenSize, const Bounds& bounds) {
  Vec2 lo{0}, hi{0};
  for (int k = 0; k < 8; ++k) {
    Vec2 p = Vec2(Project(camera, screenSize, Corner(bounds, k)));
    // Seeding both limits from the first corner keeps the zeros they start with from counting as a
    // point.
    if (k == 0) lo = hi = p;
    GetMinMax(p, lo, hi);
  }
  return FromPoints(lo, hi);
}

Rect Self::BoundsToScreenRect(const engine::Camera& camera, Vec2 screenSize, std::span<const Bounds> bounds) {
  return BoundsToScreenRect(camera, screenSize, bounds, false);
}

Rect Self::BoundsToScreenRect(const engine::Camera& camera, Vec2 screenSize, std::span<const Bounds> bounds,
                              bool isInFrustumCheck) {
  engine::Frustum frustum;
  // The frustum is built once for all boxes, and only when the check is asked for.
  if (isInFrustumCheck) frustum = camera.ViewFrustum(int(screenSize.x), int(screenSize.y));
  Rect rect;
  bool any = false;
  for (const Bounds& box : bounds) {
    if (isInFrustumCheck && !frustum.Intersects(box.Min(), box.Max())) continue;
    Rect boxRect = BoundsToScreenRect(camera, screenSize, box);
    // The flag, rather than a test for emptiness, marks the first accepted box, so even one that
    // projects to a single pixel position counts. With none accepted the default rectangle is
    // returned.
    rect = any ? Union(rect, boxRect) : boxRect;
    any = true;
  }
  return rect;
}

// Projects two corners instead of eight. When the camera is turned relative to the box, other
// corners can lie further out, so the result may be smaller than that of BoundsToScreenRect.
Rect Self::BoundsToScreenRectMinMax(const engine::Camera& camera, Vec2 screenSize, const Bounds& bounds) {
  return FromPoints(Vec2(Project(camera, screenSize, bounds.Min())), Vec2(Project(camera, screenSize, bounds.Max())));
}

// Only widens the range it is given; the caller must seed min and max with a real point.
void Self::GetMinMax(Vec2 point, Vec2& min, Vec2& max) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

Vec3 Self::GetCenter(const engine::GameObject& target) {
  const auto* renderer = target.Get<engine::MeshRenderer>();
  if (!renderer || !renderer->GetMesh()) return target.transform().Position();
  const engine::Mesh& mesh = *renderer->GetMesh();
  // The middle of the mesh's own box is taken to world space, so it follows the object's rotation
  // and scale and can differ from the pivot.
  return target.transform().TransformPoint((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f);
}

Vec3 Self::GetCommonCenter(std::span<engine::GameObject* const> transforms) {
  Vec3 sum{0};
  for (const engine::GameObject* object : transforms) sum += GetCenter(*object);
  // Each object weighs the same whatever its size; an empty list gives the origin instead of a
  // division by zero.
  return transforms.empty() ? sum : sum / float(transforms.size());
}

Vec3 Self::CenterPoint(std::span<const Vec3> vectors) {
  Vec3 sum{0};
  for (Vec3 v : vectors) sum += v;
  return vectors.empty() ? sum : sum / float(vectors.size());
}

Bounds Self::CalculateBounds(std::span<engine::GameObject* const> transforms) {
  CalculateBoundsResult result;
  for (const engine::GameObject* object : transforms) CalculateBounds(*object, result);
  // When nothing could be measured, the fallback is a box without size at the average of the
  // objects' positions.
  if (result.initialized) return result.bounds;
  Vec3 sum{0};
  for (const engine::GameObject* object : transforms) sum += object->transform().Position();
  return {transforms.empty() ? sum : sum / float(transforms.size()), Vec3(0)};
}

Bounds Self::CalculateBounds(const engine::GameObject& transform) {
  CalculateBoundsResult result;
  CalculateBounds(transform, result);
  return result.initialized ? result.bounds : Bounds{transform.transform().Position(), Vec3(0)};
}

// A RectTransform takes precedence over a renderer on the same object. The walk goes through the
// whole subtree and does not ask whether objects are active.
void Self::CalculateBounds(const engine::GameObject& transform, CalculateBoundsResult& result) {
  if (const auto* rt = transform.Get<engine::RectTransform>())
    CalculateBounds(*rt, result);
  else if (const engine::Component* renderer = FindRenderer(transform))
    CalculateBounds(*renderer, result);
  for (const engine::GameObject* child : transform.Children()) CalculateBounds(*child, result);
}

// Four corners are mapped so that a rotated rectangle is fully enclosed; the box is flat at z = 0.
void Self::CalculateBounds(const engine::RectTransform& rt, CalculateBoundsResult& result) {
  engine::Affine2D toWorld = UiToWorld(rt);
  Rect local = rt.LocalRect();
  Vec2 lo{0}, hi{0};
  for (int k = 0; k < 4; ++k) {
    Vec2 p = toWorld.Apply({k & 1 ? local.x + local.width : local.x, k & 2 ? local.y + local.height : local.y});
    if (k == 0) lo = hi = p;
    GetMinMax(p, lo, hi);
  }
  result.Grow(FromMinMax(Vec3(lo, 0), Vec3(hi, 0)));
}

void Self::CalculateBounds(const engine::Component& renderer, CalculateBoundsResult& result) {
  Bounds box;
  if (!RendererBox(renderer, box)) return;
  const engine::Transform& transform = renderer.transform();
  // A box of almost no size that lies away from the object's position is taken to be in the
  // object's own space and is moved to world space; other boxes are used as reported.
  if (SquaredLength(box.size) < Tiny && SquaredLength(box.center - transform.Position()) >= Tiny)
    box = TranslateBounds(transform.LocalToWorld(), box);
  result.Grow(box);
}

// The centre has w = 1 and is moved by the translation; the half extents have w = 0 and are only
// turned and scaled. Summing their absolute values gives an upright box around the turned one: a 2
// by 2 square turned 45 degrees about z reaches 0.707 + 0.707 on each side, so its size becomes
// about 2.83.
Bounds Self::TranslateBounds(const engine::Mat4& matrix, const Bounds& bounds) {
  Vec3 extents = bounds.size * 0.5f;
  Vec3 reach = glm::abs(Vec3(matrix * engine::Vec4(extents.x, 0, 0, 0))) +
               glm::abs(Vec3(matrix * engine::Vec4(0, extents.y, 0, 0))) +
               glm::abs(Vec3(matrix * engine::Vec4(0, 0, extents.z, 0)));
  return {Vec3(matrix * engine::Vec4(bounds.center, 1)), reach * 2.0f};
}

// Measures the box with the object turned upright, then turns the corners with the object. This
// fits more closely than projecting the upright world box of the rotated object.
Rect Self::CalculateScreenRect(engine::GameObject& trans, const engine::Camera& camera, Vec2 screenSize) {
  const engine::Component* renderer = FindRenderer(trans);
  engine::Transform& transform = trans.transform();
  engine::Quat rotation = transform.LocalRotation();
  transform.SetRotation(engine::Quat(1, 0, 0, 0));
  Bounds box;
  bool measured = renderer && RendererBox(*renderer, box);
  Vec3 position = transform.Position();
  // The rotation is restored before the early return, and before TransformPoint below, which needs
  // the real one.
  transform.SetLocalRotation(rotation);
  if (!measured) return {};
  Vec3 scale = transform.LocalScale();
  Vec2 lo{0}, hi{0};
  for (int k = 0; k < 8; ++k) {
    // Subtracting the position and dividing by the scale takes a corner to the object's own space:
    // with position 10 and scale 2, a corner at 12 becomes 1. TransformPoint then applies scale,
    // rotation and position.
    Vec3 world = transform.TransformPoint(Unscale(Corner(box, k) - position, scale));
    Vec2 p = Vec2(Project(camera, screenSize, world));
    if (k == 0) lo = hi = p;
    GetMinMax(p, lo, hi);
  }
  return FromPoints(lo, hi);
}

Rect Self::CalculateScreenRect(const engine::RectTransform& transform, bool cutDecimals) {
  engine::Affine2D toScreen = UiToWorld(transform);
  Rect local = transform.LocalRect();
  Vec2 lowerLeft = toScreen.Apply(local.Min()), upperRight = toScreen.Apply(local.Max());
  // Each corner is cut towards zero before the size is taken, so the size is whole as well: 10.7
  // to 20.2 becomes 10 to 20, width 10 rather than 9.5.
  if (cutDecimals) {
    lowerLeft = glm::trunc(lowerLeft);
    upperRight = glm::trunc(upperRight);
  }
  return FromPoints(lowerLeft, upperRight);
}

// Expects bounds as CalculateUnscaledBounds gives them for a renderer: measured at the origin
// without rotation, but with the scale still in, which is why each corner is divided by it before
// TransformPoint. Corners on the screen are kept, and edges leaving it contribute the points where
// they cross the border, so the rectangle is clipped to the screen. Without a camera the result is
// empty and outOfScreen stays false.
Rect Self::CalculateScreenRectFromBound(const engine::GameObject& transform, const engine::Camera* camera,
                                        Vec2 screenSize, const Bounds& bounds, bool& outOfScreen) {
  outOfScreen = false;
  if (!camera) return {};
  std::array<CalculatePointResult, 8> corners;
  WireEdges(corners);
  const engine::Transform& place = transform.transform();
  Vec3 scale = place.LocalScale();
  int behind = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 p = Project(*camera, screenSize, place.TransformPoint(Unscale(Corner(bounds, k), scale)));
    if (p.z < 0) {
      ++behind;
      // Behind a perspective camera a projection comes out mirrored through the screen's centre: mirror it back.
      // An orthographic one projects such a point where it is.
      if (!camera->IsOrthographic()) {
        p.x = screenSize.x - p.x;
        p.y = screenSize.y - p.y;
      }
    }
    corners[size_t(k)].point = p;
  }
  // Only a box with every corner behind the camera is dropped here; a partly hidden one goes on
  // with its mirrored corners.
  if (behind == 8) {
    outOfScreen = true;
    return {};
  }
  std::vector<Vec3> boundPoints;
  int offScreen = 0;
  for (CalculatePointResult& corner : corners) {
    if (!CheckPointOutOfScreen(corner, screenSize)) {
      boundPoints.push_back(corner.point);
      continue;
    }
    // Up to three corners may lie off the screen. The fourth ends the work and reports the object
    // as out, even if the remaining corners are visible.
    if (++offScreen > 3) {
      outOfScreen = true;
      return {};
    }
    // check marks off-screen corners already handled, so an edge between two of them is cut once.
    // An edge to a visible corner is cut from its off-screen end.
    for (const CalculatePointResult* other : corner.edgePoints)
      if (!other->check) GetInterceptionPoint(corner, *other, boundPoints, screenSize);
    corner.check = true;
  }
  if (boundPoints.empty()) return {};
  Vec2 lo = Vec2(boundPoints[0]), hi = lo;
  for (Vec3 p : boundPoints) GetMinMax(Vec2(p), lo, hi);
  return FromPoints(lo, hi);
}

bool Self::CheckPointOutOfScreen(const CalculatePointResult& point, Vec2 screenSize) {
  Vec3 p = point.point;
  // A point exactly on the border counts as on the screen, and depth is not looked at.
  return p.x < 0 || p.x > screenSize.x || p.y < 0 || p.y > screenSize.y;
}

// Adds the points where the edge crosses the screen's border, treating it as the line y = a * x +
// b and testing each border in turn. On a 100 by 100 screen, the edge from (-20, 40) to (20, 60)
// has a = 0.5 and b = 50, so it adds (0, 50) and nothing else. A crossing at a screen corner can
// be added twice, which does not alter the caller's minimum and maximum.
void Self::GetInterceptionPoint(const CalculatePointResult& pt1, const CalculatePointResult& pt2,
                                std::vector<Vec3>& points, Vec2 screenSize) {
  Vec3 p1 = pt1.point, p2 = pt2.point;
  float w = screenSize.x, h = screenSize.y;
  // An edge with an end behind the camera adds no crossing.
  if (p1.z < 0 || p2.z < 0) return;
  // With both ends beyond the same border the edge cannot touch the screen.
  if ((p1.x < 0 && p2.x < 0) || (p1.x > w && p2.x > w) || (p1.y < 0 && p2.y < 0) || (p1.y > h && p2.y > h)) return;
  // Accepts the ends in either order and includes them, so an edge that just touches the border
  // counts.
  auto spans = [](float a, float b, float line) { return (a <= line && line <= b) || (b <= line && line <= a); };
  if (p1.x == p2.x) {
    // A vertical edge has no slope: it can only cross the bottom and top borders, where it stands.
    if (p1.x < 0 || p1.x > w) return;
    if (spans(p1.y, p2.y, 0)) points.emplace_back(p1.x, 0, 0);
    if (spans(p1.y, p2.y, h)) points.emplace_back(p1.x, h, 0);
    return;
  }
  float a = (p2.y - p1.y) / (p2.x - p1.x);
  float b = p1.y - p1.x * a;
  if (spans(p1.x, p2.x, 0) && b >= 0 && b <= h) points.emplace_back(0, b, 0);
  if (float y = b + a * w; spans(p1.x, p2.x, w) && y >= 0 && y <= h) points.emplace_back(w, y, 0);
  // This return also protects the two divisions by a that follow.
  if (a == 0) return;  // a horizontal edge meets the bottom and top borders only along them
  if (float x = -b / a; spans(p1.y, p2.y, 0) && x >= 0 && x <= w) points.emplace_back(x, 0, 0);
  if (float x = (h - b) / a; spans(p1.y, p2.y, h) && x >= 0 && x <= w) points.emplace_back(x, h, 0);
}

Bounds Self::CalculateUnscaledBounds(engine::GameObject& transform, bool includeChildrens) {
  CalculateBoundsResult result;
  CalculateUnscaledBounds(transform, result, includeChildrens);
  return result.initialized ? result.bounds : Bounds{transform.transform().Position(), Vec3(0)};
}

void Self::CalculateUnscaledBounds(engine::GameObject& transform, CalculateBoundsResult& result,
                                   bool includeChildrens) {
  if (const auto* rt = transform.Get<engine::RectTransform>()) {
    CalculateBounds(*rt, result);
  } else if (engine::Component* renderer = FindRenderer(transform)) {
    CalculateUnscaledBounds(*renderer, result);
  }
  if (!includeChildrens) return;
  // Passing false stops the descent after the direct children; grandchildren are not included.
  for (engine::GameObject* child : transform.Children()) CalculateUnscaledBounds(*child, result, false);
}

// Puts the object at the world origin without rotation, so the renderer's box comes out relative
// to the object, with its scale still applied. The local values are saved and put back whether or
// not the renderer reports a box, leaving the object where it was under its parent.
void Self::CalculateUnscaledBounds(engine::Component& renderer, CalculateBoundsResult& result) {
  engine::Transform& transform = renderer.transform();
  Vec3 position = transform.LocalPosition();
  engine::Quat rotation = transform.LocalRotation();
  transform.SetPosition(Vec3(0));
  transform.SetRotation(engine::Quat(1, 0, 0, 0));
  Bounds box;
  bool measured = RendererBox(renderer, box);
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
  if (measured) result.Grow(box);
}

Self::BoundsMap Self::CalculateAllTransBound(engine::GameObject& transform, bool includeInactive) {
  BoundsMap boxes;
  // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
  auto visit = [&](auto& self, engine::GameObject& object) -> void {
    // An inactive object ends its whole branch, as its descendants are not active in the hierarchy
    // either.
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    // Children are left out here because the walk gives them entries of their own, each to be
    // placed by its own transform.
    Bounds box = CalculateUnscaledBounds(object, false);
    // Objects with nothing to measure come back as a box of no size and are dropped here along
    // with truly flat points.
    if (SquaredLength(box.size) >= Tiny) boxes.emplace_back(&object, box);
    for (engine::GameObject* child : object.Children()) self(self, *child);
  };
  visit(visit, transform);
  return boxes;
}

Rect Self::CalculateCombineScreenRect(const BoundsMap& unscaledBounds, const engine::Camera* camera, Vec2 screenSize,
                                      bool& outOfScreen) {
  outOfScreen = false;
  Rect combined;
  for (const auto& [object, box] : unscaledBounds) {
    bool out = false;
    Rect rect = CalculateScreenRectFromBound(*object, camera, screenSize, box, out);
    if (out) {
      // One object out of the screen is enough to set the flag; the others are still combined, so
      // a filled rectangle can come back together with true.
      outOfScreen = true;
      continue;
    }
    CalculateCombineRect(combined, rect);
  }
  return combined;
}

Rect Self::CalculateCombineScreenRect(const engine::GameObject& transform, const Bounds& unscaledBound,
                                      const engine::Camera* camera, Vec2 screenSize, bool& outOfScreen) {
  Rect combined;
  Rect rect = CalculateScreenRectFromBound(transform, camera, screenSize, unscaledBound, outOfScreen);
  if (!outOfScreen) CalculateCombineRect(combined, rect);
  return combined;
}

void Self::CalculateCombineRect(Rect& combineRect, const Rect& rect) {
  // Empty means that both width and height are 0; a rectangle flat in one direction still counts.
  // This lets callers start from a default rectangle without pulling the union to the origin.
  auto empty = [](const Rect& r) { return r.width * r.width + r.height * r.height == 0; };
  if (empty(rect)) return;
  combineRect = empty(combineRect) ? rect : Union(combineRect, rect);
}

Rect Self::RectTransformToScreenSpace(std::span<const engine::RectTransform* const> rectTransforms) {
  Rect combined;
  for (const engine::RectTransform* rt : rectTransforms)
    CalculateCombineRect(combined, CalculateScreenRect(*rt, false));
  return combined;
}

}  // namespace util
