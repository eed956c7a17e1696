/*
 * Answers pointer and visibility questions, places off-screen indicators, and draws weighted
 * choices and scattered points. The camera helpers all build on WorldToScreen, whose pixel y runs
 * down. An indicator's point passes through CalculateScreenPosition, is measured from the screen's
 * centre, pushed out by OntoBorder when needed, and converted by ToLocal. The scattering keeps its
 * point list, active list and grid in step, and IsValidPoint reads the grid to reject crowded
 * candidates. Weighted choice and scattering share the source returned by EngineRandom().
 */
#include "util/MathUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "util/Utilities.h"

namespace util {

using engine::Vec2;
using engine::Vec3;

bool IsPointerOverUIObject() {
  auto* input = engine::Runtime::Current().FindSystem<engine::Input>();
  return !input || input->IsPointerOverUI();
}

bool GetCurrentObjectsInPointerPosition(std::vector<engine::UiHit>& hits) {
  hits.clear();
  auto& runtime = engine::Runtime::Current();
  auto* input = runtime.FindSystem<engine::Input>();
  auto* ui = runtime.FindSystem<engine::UiSystem>();
  if (!input || !ui) return false;
  ui->RaycastAll(input->PointerPosition(), hits);
  // Only a lone marked hit is discarded; among two or more hits an IgnorePointer object stays in
  // the list.
  if (hits.size() == 1 && hits[0].object->Get<engine::IgnorePointer>()) {
    hits.clear();
    return false;
  }
  return true;
}

float EaseInSine(float start, float end, float value) {
  float d = end - start;
  // From 0 to 10, value 0.5 gives 10 * (1 - 0.707) = 2.93, a slow start; value 2 overshoots to 20.
  return -d * std::cos(value * 1.5707964f) + d + start;
}

Vec3 WorldToViewport(const engine::Camera& camera, Vec3 world, Vec2 screenSize) {
  Vec3 s = camera.WorldToScreen(world, int(screenSize.x), int(screenSize.y));
  // The flip turns top-left pixels into bottom-left viewport units: y = 480 on a 1920-high screen
  // becomes 0.75. Both sides of screenSize must be non-zero.
  return {s.x / screenSize.x, 1 - s.y / screenSize.y, s.z};
}

bool IsPositionOffScreen(Vec2 position, const engine::Camera& camera, Vec2 screenSize) {
  Vec3 v = WorldToViewport(camera, {position.x, position.y, 0}, screenSize);
  return v.x <= 0 || v.x >= 1 || v.y <= 0 || v.y >= 1;
}

const engine::Camera* MainCamera() {
  auto* renderer = engine::Runtime::Current().FindSystem<engine::RenderSystem>();
  return renderer ? renderer->MainCamera() : nullptr;
}

bool IsPositionOffScreen(Vec2 position) {
  auto* renderer = engine::Runtime::Current().FindSystem<engine::RenderSystem>();
  const engine::Camera* camera = renderer ? renderer->MainCamera() : nullptr;
  // A missing renderer leaves camera null too, so this one test also guards the renderer calls
  // below.
  if (!camera) throw std::logic_error("IsPositionOffScreen needs a main camera");
  return IsPositionOffScreen(position, *camera, Vec2(renderer->ScreenWidth(), renderer->ScreenHeight()));
}

int RandomChoiceFollowingDistribution(std::span<const float> probabilities) {
  std::vector<float> sums(probabilities.size());
  float sum = 0;
  // Running totals turn weights into adjoining intervals: 1, 3, 6 give 1, 4, 10, and a draw of 3.5
  // picks index 1. Weights need not add up to 1, but must not be negative, as lower_bound needs
  // sorted sums.
  for (size_t i = 0; i < probabilities.size(); ++i) sums[i] = sum += probabilities[i];
  float r = EngineRandom().Range(0.0f, sums.back());
  return int(std::lower_bound(sums.begin(), sums.end(), r) - sums.begin());
}

Vec2 CalculateEdgeIntercept(Vec2 pivot, const engine::Rect& rect) {
  Vec2 c = rect.Center();
  float dx = pivot.x - c.x, dy = pivot.y - c.y;
  // tx and ty are the fractions of the way to pivot at which the ray meets a vertical and a
  // horizontal side; the smaller is met first. For a 200 x 100 rectangle at the origin and pivot
  // (300, 100), tx = 0.5 and ty = 1, giving (200, 75). The 0.1 floor avoids dividing by zero when
  // pivot is level with the centre.
  float tx = rect.width * 0.5f / std::max(std::fabs(dx), 0.1f);
  float ty = rect.height * 0.5f / std::max(std::fabs(dy), 0.1f);
  if (tx < ty) return {dx > 0 ? rect.x + rect.width : rect.x, c.y + dy * tx};
  return {c.x + dx * ty, dy > 0 ? rect.y + rect.height : rect.y};
}

Vec2 CalculateOffsetPoint(Vec2 center, Vec2 interceptPoint, Vec2 displaySize) {
  Vec2 v = interceptPoint - center;
  float length = glm::length(v);
  float half = glm::length(displaySize * 0.5f);
  // Center (0, 0), intercept (30, 40) and display size (60, 80) give length 50 and half 50, so the
  // result is (60, 80).
  return length > 0.00001f ? center + v / length * (length + half) : center;
}

Vec3 CalculateScreenPosition(Vec3 position, const engine::Camera& camera, Vec2 screenSize) {
  Vec3 s = camera.WorldToScreen(position, int(screenSize.x), int(screenSize.y));
  // Perspective projection flips points behind the camera through the centre, so mirroring
  // restores the side they lie on. z stays negative, which lets callers still tell them apart.
  if (s.z < 0) {
    s.x = screenSize.x - s.x;
    s.y = screenSize.y - s.y;
  }
  return s;
}

bool TargetInBoundCheck(Vec3 position, Vec3 border) {
  // position must already be measured from the screen's centre, since fabs tests both sides at
  // once; border.z is not read.
  return std::fabs(position.x) < border.x && position.z > 0 && std::fabs(position.y) < border.y;
}

namespace {
Vec2 ScreenSizeOf(const engine::RectTransform& rect) {
  engine::Canvas* canvas = rect.RootCanvas();
  return canvas ? canvas->ScreenSize() : Vec2(1080, 1920);
}
bool ToLocal(const engine::RectTransform& rect, Vec2 screen, float depth, Vec3& out) {
  Vec2 local;
  if (!rect.ScreenToLocal(screen, local)) {
    out = Vec3(0);
    return false;
  }
  out = {local.x, local.y, depth};
  return true;
}
// Moves d onto the border of the centred box of half-size border, along the direction from the centre.
Vec2 OntoBorder(Vec2 d, Vec2 border) {
  float a = std::atan2(d.y, d.x) - engine::Pi / 2;
  // With a turned back by a quarter circle, cos(a) is the sine of d's angle and -sin(a) its
  // cosine, so m is the slope dy / dx.
  float m = std::cos(a) / -std::sin(a);
  float y = std::cos(a) > 0 ? border.y : -border.y;
  float x = y / m;
  // The first guess lies on the top or bottom side; if its x falls outside the box, the line
  // leaves through a left or right side instead. With border (400, 800) and d (1000, 500), m = 0.5
  // gives (1600, 800), which becomes (400, 200).
  if (x > border.x) {
    x = border.x;
    y = border.x * m;
  } else if (x < -border.x) {
    x = -border.x;
    y = -border.x * m;
  }
  return {x, y};
}

// The centre of a screen in whole pixels: each side's pixel count halved, rounding down.
Vec2 PixelCentre(Vec2 screen) {
  int x = int(screen.x) / 2, y = int(screen.y) / 2;
  return {float(x), float(y)};
}
}  // namespace

bool CalculateOutOfScreenPosition(Vec3 position, const engine::Camera* camera, const engine::RectTransform* rect,
                                  Vec3& targetLocation, float screenOffset, bool& outOfScreen) {
  outOfScreen = false;
  if (!camera || !rect) return false;
  Vec2 screen = ScreenSizeOf(*rect);
  Vec2 centre = PixelCentre(screen);
  Vec3 s = CalculateScreenPosition(position, *camera, screen);
  Vec2 d{s.x - centre.x, s.y - centre.y};
  Vec2 border = centre * screenOffset;
  // The depth test sends a point behind the camera to the border even when its mirrored x and y
  // fall inside.
  if (!(std::fabs(d.y) < border.y && s.z > 0 && std::fabs(d.x) < border.x)) {
    outOfScreen = true;
    d = OntoBorder(d, border);
  }
  bool converted = ToLocal(*rect, d + centre, 0, targetLocation);
  targetLocation.z = 0;
  return converted;
}

void CalculateOutOfScreenPosition(const engine::GameObject& object, const engine::Camera* camera,
                                  const engine::RectTransform* rect, Vec3& targetLocation, float screenOffset) {
  if (!camera || !rect) return;
  Vec2 screen = ScreenSizeOf(*rect);
  Vec2 centre = PixelCentre(screen);
  Vec3 s = CalculateScreenPosition(object.transform().Position(), *camera, screen);
  Vec2 d = OntoBorder({s.x - centre.x, s.y - centre.y}, centre * screenOffset);
  // A failed conversion is not reported here; targetLocation just becomes zero.
  ToLocal(*rect, d + centre, 0, targetLocation);
  targetLocation.z = 0;
}

Vec2 Bezier(Vec2 a, Vec2 b, float t) { return a + (b - a) * engine::Clamp01(t); }
// Each higher degree blends two curves of one degree less at the same t, ending in the linear
// form, which does the clamping.
Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) { return Bezier(Bezier(a, b, t), Bezier(b, c, t), t); }
Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) { return Bezier(Bezier(a, b, c, t), Bezier(b, c, d, t), t); }

bool IsValidPoint(Vec2 checkedPoint, float cellSize, float objectRadius, const std::vector<Vec2>& generatedPoints,
                  PointGrid& grid) {
  // A cell's diagonal equals objectRadius, so anything closer than that lies at most two cells
  // away and a 5 x 5 block is enough to search.
  int i = int(checkedPoint.x / cellSize), j = int(checkedPoint.y / cellSize);
  for (int column = std::max(0, i - 2); column <= std::min(i + 2, grid.columns - 1); ++column)
    for (int row = std::max(0, j - 2); row <= std::min(j + 2, grid.rows - 1); ++row)
      if (int n = grid.At(column, row); n != 0) {
        Vec2 d = checkedPoint - generatedPoints[size_t(n - 1)];
        if (glm::dot(d, d) < objectRadius * objectRadius) return false;
      }
  return true;
}

std::vector<Vec2> GetPointsInRegion(float objectRadius, Vec2 regionSize) {
  // Dividing by the square root of 2 leaves room for one point per cell, so one int per cell
  // suffices. Radius 10 gives cells of 7.07, and a side of 100 needs 15 of them. objectRadius must
  // be above 0.
  float cell = objectRadius / 1.4142135f;
  PointGrid grid;
  grid.columns = int(std::ceil(regionSize.x / cell));
  grid.rows = int(std::ceil(regionSize.y / cell));
  grid.cells.assign(size_t(std::max(0, grid.columns * grid.rows)), 0);
  std::vector<Vec2> points;
  // The region's centre only seeds the growth: it enters neither points nor the grid, so it is not
  // returned.
  std::vector<Vec2> active{regionSize * 0.5f};
  engine::Random& random = EngineRandom();
  while (!active.empty()) {
    size_t pick = size_t(random.Range(0, int(active.size())));
    Vec2 around = active[pick];
    bool accepted = false;
    for (int attempt = 0; attempt < NumberOfSamplingPoints && !accepted; ++attempt) {
      float angle = random.Value() * 2 * engine::Pi;
      Vec2 candidate = around + Vec2(std::sin(angle), std::cos(angle)) * objectRadius;
      // This must come before any grid access, because PointGrid::At does no range check.
      if (candidate.x < 0 || candidate.x >= regionSize.x || candidate.y < 0 || candidate.y >= regionSize.y) continue;
      if (!IsValidPoint(candidate, cell, objectRadius, points, grid)) continue;
      points.push_back(candidate);
      active.push_back(candidate);
      // Written after push_back, so the new size is the point's 1-based index and 0 keeps meaning
      // empty.
      grid.At(int(candidate.x / cell), int(candidate.y / cell)) = int(points.size());
      accepted = true;
    }
    // A point that yielded a neighbour stays active and may be picked again; the loop ends once
    // every point has failed a full round.
    if (!accepted) active.erase(active.begin() + std::ptrdiff_t(pick));
  }
  return points;
}

std::vector<Vec2> GetPointsInCircle(float circleRadius, float objectRadius) {
  std::vector<Vec2> points = GetPointsInRegion(objectRadius, Vec2(2 * circleRadius));
  // Removing the corner points afterwards cannot bring the remaining ones closer, so the spacing
  // still holds.
  std::erase_if(points, [&](Vec2 p) { return glm::length(p - Vec2(circleRadius)) >= circleRadius; });
  return points;
}

}  // namespace util
