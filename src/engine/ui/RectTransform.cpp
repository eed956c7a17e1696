#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Affine2D::InverseApply(Vec2 p, Vec2& out) const {
  float det = x.x * y.y - y.x * x.y;
  if (std::fabs(det) < 1e-12f) return false;
  Vec2 d = p - origin;
  out = {(d.x * y.y - y.x * d.y) / det, (x.x * d.y - d.x * x.y) / det};
  return true;
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin(insetMin);
  SetOffsetMax(-insetMax);
}

void RectTransform::SetOffsetMin(Vec2 offset) {
  Vec2 max = OffsetMax();
  sizeDelta = max - offset;
  anchoredPosition = offset + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(Vec2 offset) {
  Vec2 min = OffsetMin();
  sizeDelta = offset - min;
  anchoredPosition = min + sizeDelta * pivot;
}

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = gameObject().Parent();
  return parent ? parent->Get<RectTransform>() : nullptr;
}

namespace {
// The size of the region a root rectangle is anchored in: the canvas, or nothing for a loose rectangle.
Vec2 RootRegion(const RectTransform& rect) {
  Canvas* canvas = rect.gameObject().Get<Canvas>();
  return canvas ? canvas->Size() : Vec2(0);
}
}  // namespace

void RectTransform::SetSize(Vec2 size) {
  RectTransform* parent = ParentRect();
  Vec2 region = parent ? parent->Size() : RootRegion(*this);
  sizeDelta = size - region * (anchorMax - anchorMin);
}

Vec2 RectTransform::Size() const { return LocalRectIn(nullptr).Size(); }

Rect RectTransform::LocalRectIn(const Rect* parentRect) const {
  Vec2 size;
  if (parentRect) {
    size = parentRect->Size() * (anchorMax - anchorMin) + sizeDelta;
  } else if (RectTransform* parent = ParentRect()) {
    size = parent->Size() * (anchorMax - anchorMin) + sizeDelta;
  } else {
    size = gameObject().Get<Canvas>() ? RootRegion(*this) : sizeDelta;
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::LocalRect() const { return LocalRectIn(nullptr); }

Affine2D RectTransform::ToParent() const {
  RectTransform* parent = ParentRect();
  if (!parent) return ToParentIn(nullptr);
  Rect region = parent->LocalRect();
  return ToParentIn(&region);
}

Affine2D RectTransform::ToParentIn(const Rect* parentRect) const {
  Vec2 place{0};
  if (parentRect) {
    const Rect& region = *parentRect;
    Vec2 lo = anchorMin * region.Size(), hi = anchorMax * region.Size();
    place = region.Min() + lo + (hi - lo) * pivot + anchoredPosition;
  } else if (gameObject().Get<Canvas>()) {
    place = RootRegion(*this) * pivot;  // a canvas root covers the whole canvas
  } else {
    place = anchoredPosition;
  }
  const Transform& t = transform();
  Vec3 scale = t.LocalScale();
  Vec3 position = t.LocalPosition();
  // Only the rotation about z counts on a canvas.
  Vec3 right = t.LocalRotation() * Vec3(1, 0, 0);
  float angle = std::atan2(right.y, right.x);
  float c = std::cos(angle), s = std::sin(angle);
  return {Vec2(c, s) * scale.x, Vec2(-s, c) * scale.y, place + Vec2(position.x, position.y)};
}

Affine2D RectTransform::ToCanvas() const {
  Affine2D local = ToParent();
  RectTransform* parent = ParentRect();
  return parent ? parent->ToCanvas() * local : local;
}

void RectTransform::CanvasCorners(Vec2 out[4]) const {
  Affine2D m = ToCanvas();
  Rect r = LocalRect();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

namespace {
Rect Bounds(const Vec2* points, int count) {
  Vec2 lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = glm::min(lo, points[i]);
    hi = glm::max(hi, points[i]);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

Rect RectTransform::CanvasRect() const {
  Vec2 corners[4];
  CanvasCorners(corners);
  return Bounds(corners, 4);
}

Rect RectTransform::ScreenRect() const {
  Canvas* canvas = RootCanvas();
  if (!canvas) return {};
  Vec2 corners[4];
  CanvasCorners(corners);
  Affine2D screen = canvas->ToScreen();
  for (Vec2& c : corners) c = screen.Apply(c);
  return Bounds(corners, 4);
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& local) const {
  Canvas* canvas = RootCanvas();
  if (!canvas) return false;
  return (canvas->ToScreen() * ToCanvas()).InverseApply(screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  return ScreenToLocal(screenPoint, local) && LocalRect().Contains(local);
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (GameObject* o = &gameObject(); o; o = o->Parent())
    if (Canvas* c = o->Get<Canvas>()) found = c;
  return found;
}

}  // namespace engine
