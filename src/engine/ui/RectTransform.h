#pragma once
// The placement of a UI object inside its parent's rectangle. Canvas units have the origin at the bottom left
// of the canvas and y up; screen points are pixels from the top left of the window, y down.
//
// A rectangle is anchored to a region of its parent (anchorMin..anchorMax, fractions of the parent's size);
// sizeDelta is its size beyond that region and anchoredPosition moves its pivot from the pivot's place in the
// region. The object's Transform adds its local rotation (about z), local scale and local position (x, y) on top,
// so tweens of the transform move, spin and squash widgets.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

// A 2D affine map: p -> origin + x * p.x + y * p.y.
struct Affine2D {
  Vec2 x{1, 0}, y{0, 1}, origin{0};
  Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
  Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }
  Affine2D operator*(const Affine2D& o) const { return {ApplyVector(o.x), ApplyVector(o.y), Apply(o.origin)}; }
  // The point that maps to p; false when the map has collapsed (a zero scale).
  bool InverseApply(Vec2 p, Vec2& out) const;
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f}, anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100, 100};

  // Anchors and pivot at one point of the parent, with a fixed size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Fills the parent, inset by the offsets (left, bottom) and (right, top) in units.
  void Stretch(Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});
  // Edges relative to the anchor corners: offsetMin is the bottom left corner, offsetMax the top right.
  Vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);
  // Sets the size along the anchors so that the rectangle is size units large.
  void SetSize(Vec2 size);

  // Size in units, before the transform's scale.
  Vec2 Size() const;
  // The rectangle in the object's own space, whose origin is the pivot.
  Rect LocalRect() const;
  // Own space to the parent's own space, and to the root canvas's units.
  Affine2D ToParent() const;
  // The same two from the parent's own rectangle when the caller knows it (a walk down the tree); null for a
  // rectangle with no parent rectangle.
  Rect LocalRectIn(const Rect* parentRect) const;
  Affine2D ToParentIn(const Rect* parentRect) const;
  Affine2D ToCanvas() const;
  // The four corners (bottom left, top left, top right, bottom right) in canvas units and their bounds.
  void CanvasCorners(Vec2 out[4]) const;
  Rect CanvasRect() const;
  // Bounds on screen in pixels; empty without a canvas.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // A screen point in this object's own space; false without a canvas or at a zero scale.
  bool ScreenToLocal(Vec2 screenPoint, Vec2& local) const;

  RectTransform* ParentRect() const;
  // The outermost canvas above this object (itself included).
  Canvas* RootCanvas() const;
};

}  // namespace engine
