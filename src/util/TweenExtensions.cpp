/*
 * Computes hop and pulse curves, runs jump tweens on them, switches canvas groups, reformats
 * identifiers, picks weighted indices, searches child objects and maps points onto canvases and
 * rectangles. Both public jump tweens go through one helper that differs only in which position it
 * reads and writes. World points become viewport points first, using the canvas's screen size, and
 * are then scaled to the rectangle or canvas. The visibility tests all rest on counting corners.
 */
#include "util/TweenExtensions.h"

#include <cctype>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "util/MathUtility.h"
#include "util/Utilities.h"

namespace util {

using engine::Vec2;
using engine::Vec3;

Vec3 CalcJumpVector(Vec3 from, Vec3 to, float time, Vec3 up, float jumpHeight) {
  float e = EaseInSine(0, 1, time);
  // The arc is 0 at e = 0 and e = 1 and peaks at 1 when e = 0.5, so jumpHeight is the full height
  // above the line. With jumpHeight 2, e = 0.25 gives 0.75 and a lift of 1.5.
  float arc = 4 * e - 4 * e * e;
  return from + (to - from) * e + up * (jumpHeight * arc);
}

Vec3 CalcJumpScale(Vec3 from, Vec3 to, float time) {
  float e = EaseInSine(0, 1, time);
  // The clamp keeps the result between from and to even when e leaves 0..1: e = 1.2 gives -0.96,
  // which becomes 0.
  float k = engine::Clamp01(4 * e - 4 * e * e);
  return from + (to - from) * k;
}

namespace {
engine::Tween Jump(engine::Transform& transform, Vec3 end, Vec3 up, float jumpHeight, float duration, bool local) {
  // The start is read once, when the tween is created, so moving the object during a delay does
  // not change where the hop begins.
  Vec3 from = local ? transform.LocalPosition() : transform.Position();
  // The callback outlives this call, so it holds a weak handle instead of the transform reference
  // and does nothing once the object is gone.
  engine::Weak<engine::GameObject> object(transform.gameObject());
  return engine::TweenFloat(0, 1, duration,
                            [object, from, end, up, jumpHeight, local](float t) {
                              engine::GameObject* o = object.Get();
                              if (!o) return;
                              Vec3 at = CalcJumpVector(from, end, t, up, jumpHeight);
                              if (local)
                                o->transform().SetLocalPosition(at);
                              else
                                o->transform().SetPosition(at);
                            })
      .SetTarget(transform.gameObject());
}
}  // namespace

engine::Tween TweenJump(engine::Transform& transform, Vec3 end, Vec3 up, float jumpHeight, float duration) {
  return Jump(transform, end, up, jumpHeight, duration, false);
}

engine::Tween TweenLocalJump(engine::Transform& transform, Vec3 end, Vec3 up, float jumpHeight, float duration) {
  return Jump(transform, end, up, jumpHeight, duration, true);
}

void SetActive(engine::CanvasGroup& group, bool isActive) {
  group.alpha = isActive ? 1.0f : 0.0f;
  SetActiveWithoutAlpha(group, isActive);
}

void SetActiveWithoutAlpha(engine::CanvasGroup& group, bool isActive) {
  group.interactable = isActive;
  group.blocksRaycasts = isActive;
}

std::string ToColorString(std::string_view text, engine::Color color) {
  // Clamping first keeps each channel to two hex digits; 0.5 becomes 127.5, rounds to 128 and
  // prints as 80.
  auto channel = [](float v) { return unsigned(std::lround(engine::Clamp01(v) * 255.0f)); };
  return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", channel(color.r), channel(color.g),
                     channel(color.b), channel(color.a), text);
}

namespace {
// The casts in these helpers matter because the cctype functions are undefined for negative char
// values.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

std::string Split(std::string_view text, bool placement) {
  std::string out;
  if (text.empty()) return out;
  out.reserve(text.size() + 4);
  out.push_back(placement ? Upper(text[0]) : Lower(text[0]));
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    // Each capital breaks, even in a row, so "UIPanel" gives "u_i_panel". A digit breaks only at
    // the start of a run and not at index 1, so "V2Pack" gives "v2_pack".
    bool breaks = IsUpper(c) || (i >= 2 && IsDigit(c) && !IsDigit(text[i - 1]));
    if (breaks) out.push_back('_');
    // A character that breaks is already a capital or a digit, so the placement format can keep it
    // unchanged.
    out.push_back(placement && breaks ? c : Lower(c));
  }
  return out;
}
}  // namespace

std::string ToTrackingFormat(std::string_view text) { return Split(text, false); }
std::string ToAdPlacementFormat(std::string_view text) { return Split(text, true); }

std::string ToLowercaseFormat(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string ToUppercaseFormat(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

int ChooseRandomItem(std::span<const float> itemRatios) {
  // Taking a fresh source draws a seed from the runtime's generator, so each call advances that
  // generator, even one that returns -1.
  engine::Random random = Shared().FreshRandom();
  float r = random.Value();
  float sum = 0;
  for (float ratio : itemRatios) sum += ratio;
  // Written as a negation so that a NaN sum is rejected along with zero and negative ones, before
  // the division below.
  if (!(sum > 0)) return -1;
  float total = 0;
  for (size_t i = 0; i < itemRatios.size(); ++i) {
    // Shares accumulate towards 1 and the first total above r wins: weights 1 and 3 give 0.25 and
    // 1, so r = 0.1 picks index 0 and r = 0.25 picks index 1.
    total += itemRatios[i] / sum;
    if (itemRatios[i] > 0 && total > r) return int(i);
  }
  return -1;
}

void SetActiveWithCheck(engine::GameObject& gameObject, bool isActive) {
  if (gameObject.ActiveSelf() != isActive) gameObject.SetActive(isActive);
}

engine::GameObject* FindChildGameObject(engine::GameObject& root, std::string_view name) {
  // Direct children are all checked before any descent, so a later child beats a grandchild under
  // an earlier one. The root's own name is not tested.
  for (engine::GameObject* child : root.Children())
    if (child->Name() == name) return child;
  // The descent is depth first: a deep match under the first child wins over a shallower one under
  // the second.
  for (engine::GameObject* child : root.Children())
    if (engine::GameObject* found = FindChildGameObject(*child, name)) return found;
  return nullptr;
}

engine::Transform* FindChildTransform(engine::GameObject& root, std::string_view name) {
  engine::GameObject* found = FindChildGameObject(root, name);
  return found ? &found->transform() : nullptr;
}

Bounds CalculateRelativeLocalBounds(const engine::GameObject& object) {
  auto* rect = object.Get<engine::RectTransform>();
  if (!rect) return {};
  engine::Rect local = rect->LocalRect();
  // Bounds wants a centre, so half the size is added to the rectangle's minimum corner: x = -50
  // with width 100 gives 0.
  return {{local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0}, {local.width, local.height, 0}};
}

Vec3 ViewportToRectTransformPosition(const engine::RectTransform& rect, Vec2 viewportPosition) {
  Vec3 scale = rect.gameObject().transform().LocalScale();
  // Only sizeDelta and the local scale count here, not the parents' scales: 0.5 across a sizeDelta
  // of 200 at scale 2 gives 200.
  return {viewportPosition.x * rect.sizeDelta.x * scale.x, viewportPosition.y * rect.sizeDelta.y * scale.y, 0};
}

Vec3 WorldToRectTransformPosition(const engine::RectTransform& rect, Vec3 worldPosition, const engine::Camera& camera) {
  const engine::Canvas* canvas = rect.RootCanvas();
  if (!canvas) throw std::logic_error("WorldToRectTransformPosition needs a rectangle on a canvas");
  Vec3 viewport = WorldToViewport(camera, worldPosition, canvas->ScreenSize());
  return ViewportToRectTransformPosition(rect, {viewport.x, viewport.y});
}

bool IsElementFullyView(const engine::RectTransform& viewport, const engine::RectTransform& item) {
  // Both rectangles' corners are brought into the viewport's own space before they are compared.
  engine::Rect area = viewport.LocalRect();
  engine::Affine2D toCanvas = viewport.ToCanvas();
  Vec2 corners[4];
  item.CanvasCorners(corners);
  int inside = 0;
  for (Vec2 corner : corners) {
    Vec2 local;
    // A transform that cannot be inverted leaves nothing to compare, so the item counts as not in
    // view.
    if (!toCanvas.InverseApply(corner, local)) return false;
    inside += local.x >= area.x && local.x < area.x + area.width && local.y >= area.y && local.y < area.y + area.height;
  }
  return inside == 4;
}

int CountCornersVisibleFrom(const engine::RectTransform& rect) {
  engine::Canvas* canvas = rect.RootCanvas();
  // Without a canvas there is no screen to test against, and the count of 0 makes both visibility
  // checks false.
  if (!canvas) return 0;
  Vec2 screen = canvas->ScreenSize();
  Vec2 corners[4];
  rect.CanvasCorners(corners);
  int visible = 0;
  for (Vec2 corner : corners) {
    Vec2 p = canvas->CanvasToScreen(corner);
    visible += p.x >= 0 && p.x < screen.x && p.y >= 0 && p.y < screen.y;
  }
  return visible;
}

bool IsFullyVisibleFrom(const engine::RectTransform& rect) {
  return rect.gameObject().ActiveInHierarchy() && CountCornersVisibleFrom(rect) == 4;
}

bool IsVisibleFrom(const engine::RectTransform& rect) {
  return rect.gameObject().ActiveInHierarchy() && CountCornersVisibleFrom(rect) > 0;
}

Vec3 ViewportToCanvasPosition(const engine::Canvas& canvas, Vec2 viewportPosition) {
  Vec2 size = canvas.Size();
  // Subtracting 0.5 moves the origin from the lower left corner to the centre: 0.75 across a width
  // of 800 gives 200.
  return {(viewportPosition.x - 0.5f) * size.x, (viewportPosition.y - 0.5f) * size.y, 0};
}

Vec3 ScreenToCanvasPosition(const engine::Canvas& canvas, Vec2 screenPosition) {
  Vec2 screen = canvas.ScreenSize();
  // Screen y runs down while viewport y runs up, hence the flip: pixel row 270 of 1080 becomes
  // 0.75.
  return ViewportToCanvasPosition(canvas, {screenPosition.x / screen.x, 1 - screenPosition.y / screen.y});
}

Vec3 WorldToCanvasPosition(const engine::Canvas& canvas, Vec3 worldPosition, const engine::Camera* camera) {
  if (!camera) camera = MainCamera();
  if (!camera) throw std::logic_error("WorldToCanvasPosition needs a camera");
  Vec3 viewport = WorldToViewport(*camera, worldPosition, canvas.ScreenSize());
  return ViewportToCanvasPosition(canvas, {viewport.x, viewport.y});
}

}  // namespace util
