#pragma once
// The hop and pulse curves with which cups, keys and the rocket jump across the board, jump tweens built on them,
// canvas-group show and hide, text formats for analytics and ad placements, child look-ups and the placement of
// world and screen points on canvases and rectangles.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "util/Bounds.h"
#include "util/Enums.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace util {

// The hop from from to to at progress time: along the line by e = EaseInSine(0, 1, time), raised by
// up * jumpHeight * (4e - 4e^2). time is not clamped; up is not normalised.
engine::Vec3 CalcJumpVector(engine::Vec3 from, engine::Vec3 to, float time, engine::Vec3 up, float jumpHeight);
// Swells from from to to (at e = 0.5) and back (at e = 1), for a scale.
engine::Vec3 CalcJumpScale(engine::Vec3 from, engine::Vec3 to, float time);
// Hops the world (or local) position from where it stands now to end over duration seconds along CalcJumpVector;
// the tween ends with the transform's object. The caller chains ease, delay and completion.
engine::Tween TweenJump(engine::Transform& transform, engine::Vec3 end, engine::Vec3 up, float jumpHeight,
                        float duration);
engine::Tween TweenLocalJump(engine::Transform& transform, engine::Vec3 end, engine::Vec3 up, float jumpHeight,
                             float duration);

// Shown: alpha 1, interactable and blocking raycasts; hidden: alpha 0 and neither.
void SetActive(engine::CanvasGroup& group, bool isActive);
// The same, leaving the alpha as it is.
void SetActiveWithoutAlpha(engine::CanvasGroup& group, bool isActive);

// "<color=#RRGGBBAA>text</color>".
std::string ToColorString(std::string_view text, engine::Color color);
// "CoinPack" -> "coin_pack", "Level10" -> "level_10": an underscore before each capital and before a run of digits
// that starts at index 2 or later; all lower case.
std::string ToTrackingFormat(std::string_view text);
// The same split with the first letter and the letters after each underscore upper case: "coinPack" -> "Coin_Pack".
std::string ToAdPlacementFormat(std::string_view text);
std::string ToLowercaseFormat(std::string_view text);
std::string ToUppercaseFormat(std::string_view text);
template <NamedEnum T>
std::string ToTrackingFormat(T value) {
  return ToTrackingFormat(EnumName(value));
}
template <NamedEnum T>
std::string ToAdPlacementFormat(T value) {
  return ToAdPlacementFormat(EnumName(value));
}
template <NamedEnum T>
std::string ToLowercaseFormat(T value) {
  return ToLowercaseFormat(EnumName(value));
}
template <NamedEnum T>
std::string ToUppercaseFormat(T value) {
  return ToUppercaseFormat(EnumName(value));
}

// Cuts or extends list to exactly n elements, new ones being fillValue; returns it.
template <class T>
std::vector<T>& EnsureArrayLength(std::vector<T>& list, size_t n, const T& fillValue) {
  list.resize(n, fillValue);
  return list;
}
// An index chosen with the given weights from a fresh random source; -1 when nothing can be chosen (no items, a
// zero sum). An item of weight 0 is never chosen.
int ChooseRandomItem(std::span<const float> itemRatios);

// Sets the object's own active flag only when it differs.
void SetActiveWithCheck(engine::GameObject& gameObject, bool isActive);
// The first direct child named name (exactly); only when none is, the first match in each child's subtree in turn.
engine::GameObject* FindChildGameObject(engine::GameObject& root, std::string_view name);
engine::Transform* FindChildTransform(engine::GameObject& root, std::string_view name);

// The box of a UI rectangle in its own space (depth 0); an empty box at the origin for an object without one.
Bounds CalculateRelativeLocalBounds(const engine::GameObject& object);

// A viewport point (0..1 from the bottom left) scaled by the rectangle's size and local scale, measured from its
// lower left corner.
engine::Vec3 ViewportToRectTransformPosition(const engine::RectTransform& rect, engine::Vec2 viewportPosition);
// The same for a world point as camera sees it on the screen of the rectangle's canvas (std::logic_error for a
// rectangle on no canvas).
engine::Vec3 WorldToRectTransformPosition(const engine::RectTransform& rect, engine::Vec3 worldPosition,
                                          const engine::Camera& camera);
// Whether all four corners of item lie inside viewport's own rectangle (minimum edges included, maximum ones not).
bool IsElementFullyView(const engine::RectTransform& viewport, const engine::RectTransform& item);
// How many of the rectangle's corners lie on the screen of its canvas.
int CountCornersVisibleFrom(const engine::RectTransform& rect);
// Active in the hierarchy and all four (or at least one) corners on screen.
bool IsFullyVisibleFrom(const engine::RectTransform& rect);
bool IsVisibleFrom(const engine::RectTransform& rect);

// Points relative to the canvas centre, in canvas units.
engine::Vec3 ViewportToCanvasPosition(const engine::Canvas& canvas, engine::Vec2 viewportPosition);
// screenPosition in pixels from the top left.
engine::Vec3 ScreenToCanvasPosition(const engine::Canvas& canvas, engine::Vec2 screenPosition);
// camera null: the main camera (std::logic_error when there is none).
engine::Vec3 WorldToCanvasPosition(const engine::Canvas& canvas, engine::Vec3 worldPosition,
                                   const engine::Camera* camera);

}  // namespace util
