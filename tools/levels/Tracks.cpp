#include "Tracks.h"

#include <algorithm>
#include <cmath>

#include "content/board/GateArt.h"
#include "data/definitions/Constant.h"
#include "engine/spline/Spline.h"

namespace levelgen {

namespace {

// Gate-local x and y turned onto the gate's side, as the gate's rotation turns them.
std::pair<float, float> Turn(Side side, float x, float y) {
  switch (side) {
    case Side::Down:
      return {x, y};
    case Side::Top:
      return {-x, -y};
    case Side::Left:
      return {y, -x};
    case Side::Right:
      return {-y, x};
  }
  return {x, y};
}

float PointSegment(float px, float py, float x0, float y0, float x1, float y1) {
  float vx = x1 - x0, vy = y1 - y0;
  float length = vx * vx + vy * vy;
  float t = length > 0 ? std::clamp(((px - x0) * vx + (py - y0) * vy) / length, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - (x0 + t * vx), py - (y0 + t * vy));
}

// The shortest distance between segments ab and cd.
float SegmentDistance(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
  auto cross = [](float x0, float y0, float x1, float y1, float x2, float y2) {
    return (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  };
  float d1 = cross(ax, ay, bx, by, cx, cy), d2 = cross(ax, ay, bx, by, dx, dy);
  float d3 = cross(cx, cy, dx, dy, ax, ay), d4 = cross(cx, cy, dx, dy, bx, by);
  if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
  return std::min({PointSegment(ax, ay, cx, cy, dx, dy), PointSegment(bx, by, cx, cy, dx, dy),
                   PointSegment(cx, cy, ax, ay, bx, by), PointSegment(dx, dy, ax, ay, bx, by)});
}

// Gate-local samples of the track's centre line, from past its start, where the belt runs on and the count of the
// cups waiting behind it stands, to the gate.
std::vector<engine::Vec2> LocalTrack(data::GridGateTrackDirectionType track, size_t cups) {
  constexpr float Lead = 1.55f, Step = 0.25f;
  std::vector<engine::Vec3> points = content::GateTrackPoints(track, cups);
  engine::Spline spline(points);
  float length = spline.Length();
  engine::SplineSample start = spline.EvaluateAtDistance(0);
  std::vector<engine::Vec2> samples{engine::Vec2(start.position - start.tangent * Lead)};
  int steps = std::max(1, int(std::ceil(length / Step)));
  for (int s = 0; s <= steps; ++s)
    samples.push_back(spline.EvaluateAtDistance(length * float(s) / float(steps)).position);
  return samples;
}

}  // namespace

Polyline TrackPolyline(Side side, int along, int width, int height, data::GridGateTrackDirectionType track,
                       size_t cups) {
  float gx = 0, gy = 0;
  GateWorldPosition(side, along, width, height, gx, gy);
  Polyline world;
  for (engine::Vec2 p : LocalTrack(track, cups)) {
    auto [x, y] = Turn(side, p.x, p.y);
    world.push_back({gx + x, gy + y});
  }
  return world;
}

float PolylineDistance(const Polyline& a, const Polyline& b) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    for (size_t j = 0; j + 1 < b.size(); ++j)
      best = std::min(best, SegmentDistance(a[i].first, a[i].second, a[i + 1].first, a[i + 1].second, b[j].first,
                                            b[j].second, b[j + 1].first, b[j + 1].second));
  return best;
}

TrackFacts MeasureTracks(const PlayBoard& board) {
  TrackFacts facts{.gates = int(board.gates.size())};
  // The rim's outer edge: the inner cells and the one-cell frame round them.
  float rimX = float(board.width + 2), rimY = float(board.height + 2);
  std::vector<Polyline> lines;
  for (const PlayGate& gate : board.gates) {
    size_t cups = gate.cups.size();
    std::vector<engine::Vec2> local = LocalTrack(gate.track, cups);
    float length = engine::Spline(content::GateTrackPoints(gate.track, cups)).Length();
    // The cups the queue lays out on the track at rest: the front at its end, one spacing apart, and none before
    // its start.
    float spacing = data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM;
    size_t places = length > 0 ? size_t(std::floor(length / spacing + 1e-3f)) + 1 : 1;
    if (cups > places) ++facts.waiting;
    if (std::min(cups, places) < std::min(cups, size_t(5))) ++facts.shortTracks;
    float gx = 0, gy = 0;
    GateWorldPosition(gate.side, gate.along, board.width, board.height, gx, gy);
    Polyline world;
    for (engine::Vec2 p : local) {
      auto [x, y] = Turn(gate.side, p.x, p.y);
      world.push_back({gx + x, gy + y});
      // Straight out from its own frame cell the track runs into the chute.
      if (std::fabs(p.x) <= 1) continue;
      float outX = std::fabs(gx + x) - rimX, outY = std::fabs(gy + y) - rimY;
      float outside = outX > 0 && outY > 0 ? std::hypot(outX, outY) : std::max(outX, outY);
      facts.closestRim = std::min(facts.closestRim, outside);
    }
    lines.push_back(std::move(world));
  }
  for (size_t a = 0; a < lines.size(); ++a)
    for (size_t b = a + 1; b < lines.size(); ++b)
      facts.closestTracks = std::min(facts.closestTracks, PolylineDistance(lines[a], lines[b]));
  return facts;
}

bool TracksClear(const TrackFacts& facts) {
  return facts.shortTracks == 0 && facts.closestTracks >= TrackClearance && facts.closestRim >= RimClearance;
}

}  // namespace levelgen
