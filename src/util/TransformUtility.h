#pragma once
// Measuring objects of the scene: the world box that an object and its children occupy, the same box taken with
// the object at the origin and unturned, the screen rectangle that boxes or UI rectangles cover (clipped at the
// screen's edges for boxes partly off screen), screen rectangles in a UI rectangle's own space, centres of groups
// and points on a circle.
//
// A box is a util::Bounds (centre and size). Screen points and rectangles are pixels from the top left, as the
// engine's cameras and canvases give them; a camera's screen point also carries the depth in front of it (z). The
// camera functions take the screen size in pixels. UI canvases are drawn over the screen, so a UI rectangle's
// world space is the screen's pixels: its box and screen rectangle need no camera.
//
// A renderer is the component that draws an object: a MeshRenderer or SpriteRenderer, which report the world box
// they cover, or a particle system or world text, which report none and so contribute nothing. An object's
// renderer is the first of its components that draws.
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "util/Bounds.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class RectTransform;
}  // namespace engine

namespace util {

struct TransformUtility {
  // A box gathered from several: empty until the first is stored.
  struct CalculateBoundsResult {
    Bounds bounds;
    bool initialized = false;
    // Stores box, or widens the stored box to hold it too.
    void Grow(const Bounds& box);
  };
  // A box corner's screen point (z: depth) and the three corners joined to it by an edge of the box.
  struct CalculatePointResult {
    engine::Vec3 point{0};
    std::array<const CalculatePointResult*, 3> edgePoints{};
    bool check = false;  // set once this corner's edges have been clipped
  };
  // Boxes by object, in the order they were found.
  using BoundsMap = std::vector<std::pair<engine::GameObject*, Bounds>>;

  // numberOfPositions points at distance space around centerPoint, the first straight to its right, going
  // counter-clockwise; none for numberOfPositions <= 0.
  static std::vector<engine::Vec2> GetPositionsAroundPoint(engine::Vec2 centerPoint, int numberOfPositions,
                                                           float space);
  // The screen rectangle in rectTransform's own space; false, and an empty localRect, when a corner cannot be
  // converted (no canvas, a zero scale).
  static bool ScreenRectToLocalRectInRectangle(const engine::RectTransform& rectTransform,
                                               const engine::Rect& screenRect, engine::Rect& localRect);

  // The screen rectangle around the projections of a box's 8 corners (a corner behind the camera is taken as it
  // projects, not mirrored).
  static engine::Rect BoundsToScreenRect(const engine::Camera& camera, engine::Vec2 screenSize, const Bounds& bounds);
  // Around every box; empty for none. With isInFrustumCheck only the boxes that the camera's view reaches count
  // (empty when none does).
  static engine::Rect BoundsToScreenRect(const engine::Camera& camera, engine::Vec2 screenSize,
                                         std::span<const Bounds> bounds);
  static engine::Rect BoundsToScreenRect(const engine::Camera& camera, engine::Vec2 screenSize,
                                         std::span<const Bounds> bounds, bool isInFrustumCheck);
  // Spanned by the projections of the box's minimum and maximum corners only.
  static engine::Rect BoundsToScreenRectMinMax(const engine::Camera& camera, engine::Vec2 screenSize,
                                               const Bounds& bounds);
  static void GetMinMax(engine::Vec2 point, engine::Vec2& min, engine::Vec2& max);

  // The world centre of the object's mesh box, or its position without a mesh.
  static engine::Vec3 GetCenter(const engine::GameObject& target);
  // The average of GetCenter; the origin for none.
  static engine::Vec3 GetCommonCenter(std::span<engine::GameObject* const> transforms);
  // The average; the origin for none.
  static engine::Vec3 CenterPoint(std::span<const engine::Vec3> vectors);

  // The world box of the objects and all their descendants, inactive ones included; with nothing to measure, a
  // zero box at their average position (the origin for none).
  static Bounds CalculateBounds(std::span<engine::GameObject* const> transforms);
  // The same for one object, with nothing to measure a zero box at its position.
  static Bounds CalculateBounds(const engine::GameObject& transform);
  // Grows result by the object (a UI rectangle's box, else its renderer's) and then by each child, recursively.
  static void CalculateBounds(const engine::GameObject& transform, CalculateBoundsResult& result);
  static void CalculateBounds(const engine::RectTransform& rt, CalculateBoundsResult& result);
  // A renderer's world box; a zero-size box away from the object's position is taken as a local box and placed
  // by the object first.
  static void CalculateBounds(const engine::Component& renderer, CalculateBoundsResult& result);
  // The axis-aligned box around bounds mapped by matrix.
  static Bounds TranslateBounds(const engine::Mat4& matrix, const Bounds& bounds);

  // The tight screen rectangle of the object's renderer box as the object is turned (the box is measured unturned,
  // then turned with it); empty without a renderer box. Turns the object for the measurement and back.
  static engine::Rect CalculateScreenRect(engine::GameObject& trans, const engine::Camera& camera,
                                          engine::Vec2 screenSize);
  // A UI rectangle's screen rectangle, from its lower left to its upper right corner (an unturned rectangle is
  // assumed), each corner cut to whole pixels towards zero with cutDecimals.
  static engine::Rect CalculateScreenRect(const engine::RectTransform& transform, bool cutDecimals);
  // The screen rectangle of bounds, an unscaled box of transform (as CalculateUnscaledBounds makes it), placed by
  // the transform and clipped at the screen's edges. Empty with outOfScreen set when every corner is behind the
  // camera or four or more lie off screen; empty without a camera or when nothing is on screen.
  static engine::Rect CalculateScreenRectFromBound(const engine::GameObject& transform, const engine::Camera* camera,
                                                   engine::Vec2 screenSize, const Bounds& bounds, bool& outOfScreen);
  // Off screen: x or y beyond 0..screen size (the borders are on screen).
  static bool CheckPointOutOfScreen(const CalculatePointResult& point, engine::Vec2 screenSize);
  // Appends the points where the edge from pt1 to pt2 crosses the screen's borders; nothing for an edge with an
  // end behind the camera or wholly beyond one border.
  static void GetInterceptionPoint(const CalculatePointResult& pt1, const CalculatePointResult& pt2,
                                   std::vector<engine::Vec3>& points, engine::Vec2 screenSize);

  // The box of an object as it would be at the world origin and unturned, its scale kept, with (includeChildrens)
  // its direct children measured the same way but not their children; with nothing to measure a zero box at its
  // position. A UI rectangle gives its world box.
  static Bounds CalculateUnscaledBounds(engine::GameObject& transform, bool includeChildrens);
  static void CalculateUnscaledBounds(engine::GameObject& transform, CalculateBoundsResult& result,
                                      bool includeChildrens);
  // Moves the renderer's object to the origin, unturned, for the measurement and back.
  static void CalculateUnscaledBounds(engine::Component& renderer, CalculateBoundsResult& result);
  // The unscaled box (without children) of the object and each descendant, depth first with the object first,
  // inactive ones only with includeInactive; objects with a box of zero size are left out.
  static BoundsMap CalculateAllTransBound(engine::GameObject& transform, bool includeInactive);
  // The clipped screen rectangles of every entry merged; outOfScreen when any entry was out of screen (the others
  // still count).
  static engine::Rect CalculateCombineScreenRect(const BoundsMap& unscaledBounds, const engine::Camera* camera,
                                                 engine::Vec2 screenSize, bool& outOfScreen);
  static engine::Rect CalculateCombineScreenRect(const engine::GameObject& transform, const Bounds& unscaledBound,
                                                 const engine::Camera* camera, engine::Vec2 screenSize,
                                                 bool& outOfScreen);
  // Widens combineRect to hold rect; an empty rect (zero diagonal) changes nothing, an empty combineRect becomes
  // rect.
  static void CalculateCombineRect(engine::Rect& combineRect, const engine::Rect& rect);
  // The screen rectangles of the UI rectangles merged.
  static engine::Rect RectTransformToScreenSpace(std::span<const engine::RectTransform* const> rectTransforms);
};

}  // namespace util
