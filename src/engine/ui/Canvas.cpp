/*
 * Maps between screen pixels and canvas units for a design of referenceSize. The screen's aspect
 * is clamped to the allowed range, Size extends the design to that aspect, and ScreenArea centres
 * the matching region on screen. Scale and ToScreen combine the two, so all of them must use the
 * same aspect.
 */
#include "engine/ui/Canvas.h"

#include "engine/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::OnCreate() { gameObject().GetOrAdd<RectTransform>(); }

void Canvas::OnEnable() {
  if (auto* ui = Runtime::Current().FindSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = Runtime::Current().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

Vec2 Canvas::ScreenSize() const {
  if (Runtime::HasCurrent())
    if (auto* ui = Runtime::Current().FindSystem<UiSystem>()) return ui->ScreenSize();
  // Without a runtime or UI system the design size stands in for the screen.
  return referenceSize;
}

namespace {
// The aspect the canvas takes on a screen of the given size.
float CanvasAspect(const Canvas& canvas, Vec2 screen) {
  float aspect = screen.y > 0 ? screen.x / screen.y : canvas.referenceSize.x / canvas.referenceSize.y;
  return std::clamp(aspect, canvas.narrowestAspect, canvas.widestAspect);
}
}  // namespace

Vec2 Canvas::Size() const {
  float aspect = CanvasAspect(*this, ScreenSize());
  float reference = referenceSize.x / referenceSize.y;
  // Taller than the design: keep the width and grow the height; wider: keep the height.
  if (aspect <= reference) return {referenceSize.x, referenceSize.x / aspect};
  // A 1000 x 500 reference at aspect 3 becomes 1500 x 500.
  return {referenceSize.y * aspect, referenceSize.y};
}

Rect Canvas::ScreenArea() const {
  Vec2 screen = ScreenSize();
  float aspect = CanvasAspect(*this, screen);
  // On a 2000 x 1000 screen with the aspect clamped to 1, the area is 1000 x 1000 with 500 pixels
  // left free on each side.
  Vec2 area = screen.x / screen.y > aspect ? Vec2(screen.y * aspect, screen.y) : Vec2(screen.x, screen.x / aspect);
  return {(screen.x - area.x) * 0.5f, (screen.y - area.y) * 0.5f, area.x, area.y};
}

float Canvas::Scale() const {
  Vec2 size = Size();
  return size.x > 0 ? ScreenArea().width / size.x : 1;
}

Affine2D Canvas::ToScreen() const {
  Rect area = ScreenArea();
  float scale = Scale();
  // Canvas y grows upwards and screen y downwards, hence the negative scale and an origin at the
  // area's bottom edge.
  return {{scale, 0}, {0, -scale}, {area.x, area.y + area.height}};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
  Vec2 out{0};
  ToScreen().InverseApply(pixels, out);
  return out;
}

bool Canvas::IsRoot() const {
  if (overrideSorting) return true;
  for (GameObject* o = gameObject().Parent(); o; o = o->Parent())
    if (o->Get<Canvas>()) return false;
  return true;
}

}  // namespace engine
