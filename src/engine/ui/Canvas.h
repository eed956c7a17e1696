#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the scene. It is laid out on the design canvas
// (1080x1920 units) scaled to the screen: it matches the width on screens taller than the design and the height
// on wider ones, between the narrowest and widest aspects; past those it keeps the limit aspect and sits centred.
//
// A backdrop that must fill the whole window goes on a canvas of its own with the aspect limits opened up
// (narrowestAspect 0, widestAspect very large) and a low sort order.
//
// Canvases draw in order of sortOrder, then of creation. A canvas below another canvas draws as part of it,
// unless it overrides the sorting.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas final : public Component {
 public:
  int sortOrder = 0;
  bool overrideSorting = false;  // for a canvas nested in another
  Vec2 referenceSize{1080, 1920};
  float narrowestAspect = 9.0f / 21.0f;  // width / height
  float widestAspect = 3.0f / 4.0f;

  // The window in pixels, from the UI system (the reference size when there is none).
  Vec2 ScreenSize() const;
  // The canvas size in units (the reference size stretched along one axis to the screen's aspect).
  Vec2 Size() const;
  // Pixels per unit.
  float Scale() const;
  // The part of the window the canvas covers, in pixels from the top left.
  Rect ScreenArea() const;
  // Canvas units to screen pixels.
  Affine2D ToScreen() const;
  Vec2 CanvasToScreen(Vec2 units) const { return ToScreen().Apply(units); }
  Vec2 ScreenToCanvas(Vec2 pixels) const;
  // Whether this canvas draws apart from any canvas above it.
  bool IsRoot() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
