#pragma once
// Small maths for the board input, countdowns and off-screen indicators: the pointer-over-UI test, the sine ease-in
// curve of the hops, weighted choice, Bezier curves, Poisson-disc scattering and indicator geometry.
//
// Screen points are pixels from the top left, as the engine's cameras and canvases use them; viewport points run
// 0..1 from the bottom left. The camera functions take the screen size in pixels.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace util {

// Whether the current pointer is over UI that takes input; true without an input or UI system, so that the board
// ignores it. A lone hit on an IgnorePointer object does not count.
bool IsPointerOverUIObject();
// Everything under the current pointer, front to back, into hits; false (hits empty) without an input or UI
// system, or when the only hit is an IgnorePointer object.
bool GetCurrentObjectsInPointerPosition(std::vector<engine::UiHit>& hits);

// start + (end - start) * (1 - cos(value * pi / 2)); value is not clamped.
float EaseInSine(float start, float end, float value);

// A world point's viewport position (x, y) and its depth in front of the camera (z).
engine::Vec3 WorldToViewport(const engine::Camera& camera, engine::Vec3 world, engine::Vec2 screenSize);
// Off screen when the point's viewport x or y is at or beyond 0 or 1.
bool IsPositionOffScreen(engine::Vec2 position, const engine::Camera& camera, engine::Vec2 screenSize);
// The same through the main camera on the renderer's screen; std::logic_error without a renderer or camera.
bool IsPositionOffScreen(engine::Vec2 position);
// The lowest-depth camera drawing to the screen, or null without a renderer or such camera.
const engine::Camera* MainCamera();

// An index drawn with the engine's random source, each with its weight; probabilities must not be empty.
int RandomChoiceFollowingDistribution(std::span<const float> probabilities);

// Where the ray from the rectangle's centre towards pivot leaves the rectangle.
engine::Vec2 CalculateEdgeIntercept(engine::Vec2 pivot, const engine::Rect& rect);
// The intercept pushed outward by half the diagonal of displaySize; center when the two coincide.
engine::Vec2 CalculateOffsetPoint(engine::Vec2 center, engine::Vec2 interceptPoint, engine::Vec2 displaySize);
// The screen point (x, y) and depth (z); a point behind the camera is mirrored through the screen's centre.
engine::Vec3 CalculateScreenPosition(engine::Vec3 position, const engine::Camera& camera, engine::Vec2 screenSize);
// |x| < border x, |y| < border y and in front of the camera.
bool TargetInBoundCheck(engine::Vec3 position, engine::Vec3 screenBorderPosition);
// Where an indicator for a world point goes in rect's own space: the point itself while it lies inside the centred
// part of the screen screenOffset (0..1) wide and high, else on that part's border towards the point. outOfScreen
// tells which; false (targetLocation untouched) without a camera or rectangle, or zero when the conversion fails.
bool CalculateOutOfScreenPosition(engine::Vec3 position, const engine::Camera* camera,
                                  const engine::RectTransform* rect, engine::Vec3& targetLocation, float screenOffset,
                                  bool& outOfScreen);
// For an object: always on the border, with no inside test; nothing without a camera or rectangle.
void CalculateOutOfScreenPosition(const engine::GameObject& object, const engine::Camera* camera,
                                  const engine::RectTransform* rect, engine::Vec3& targetLocation, float screenOffset);

// Linear, quadratic and cubic Bezier points; t is clamped to 0..1.
engine::Vec2 Bezier(engine::Vec2 a, engine::Vec2 b, float t);
engine::Vec2 Bezier(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, float t);
engine::Vec2 Bezier(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d, float t);

// Candidates tried around one point of the scattering before it is retired.
inline constexpr int NumberOfSamplingPoints = 10;
// Points in [0, width) x [0, height), no two closer than objectRadius, grown from the region's centre with the
// engine's random source.
std::vector<engine::Vec2> GetPointsInRegion(float objectRadius, engine::Vec2 regionSize);
// The points of the square of side 2 * circleRadius that lie strictly inside its inscribed circle (square
// coordinates, not centred on the origin).
std::vector<engine::Vec2> GetPointsInCircle(float circleRadius, float objectRadius);

// The grid behind the scattering: 0 for an empty cell, else the 1-based index of the point in it.
struct PointGrid {
  int columns = 0, rows = 0;
  std::vector<int> cells;
  int& At(int column, int row) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
};
// Whether no point within two cells of checkedPoint is closer than objectRadius.
bool IsValidPoint(engine::Vec2 checkedPoint, float cellSize, float objectRadius,
                  const std::vector<engine::Vec2>& generatedPoints, PointGrid& grid);

}  // namespace util
