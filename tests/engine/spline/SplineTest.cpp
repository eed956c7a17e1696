// Splines: lengths, even spacing by distance, projection, and inputs that must not give NaN.
#include <cmath>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplineComponent.h"

namespace engine::testing {
namespace {

// False for infinities as well as NaN.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The start is not repeated at the end, because i / count stays below 1; a closed spline adds the
// last stretch itself. With a count of 4 the angles are 0, 90, 180 and 270 degrees.
std::vector<Vec3> Circle(float radius, int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    float a = 2 * Pi * float(i) / float(count);
    points.push_back({radius * std::cos(a), radius * std::sin(a), 0});
  }
  return points;
}

// A winding track like a gate's, ending at the board; its bends are wider than the offsets the tests use.
const std::vector<Vec3> Track = {{-8, 8, 0}, {-4, 9, 0}, {0, 8, 0}, {3, 5, 0}, {4, 1, 0}, {6, -2, 0}};

TEST(Spline, LengthsOfKnownShapes) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    SplineMode mode;
    bool closed;
    float length;
    float tolerance;
  };
  // Expected lengths follow from the shapes: the closed square is 4 * 2 = 8, the last side coming
  // from closing it, and the 3D polyline is 5 + 12 = 17. The circle has a looser tolerance because
  // a curve through 16 points only comes close to a true circle.
  const Case cases[] = {
      {"a square, closed", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, SplineMode::Linear, true, 8, 1e-5f},
      {"an open polyline in 3D", {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}}, SplineMode::Linear, false, 17, 1e-5f},
      {"a smooth curve through points on a line",
       {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       SplineMode::CatmullRom,
       false,
       4,
       1e-4f},
      {"a smooth closed curve through 16 points of a circle", Circle(5, 16), SplineMode::CatmullRom, true, 2 * Pi * 5,
       0.05f},
      {"repeated points count once",
       {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       SplineMode::CatmullRom,
       false,
       2,
       1e-4f},
  };
  for (const Case& c : cases) {
    Spline spline(c.points, c.mode, c.closed);
    EXPECT_NEAR(spline.Length(), c.length, c.tolerance) << c.name;
  }
}

TEST(Spline, EvaluatesByDistanceAndT) {
  Spline spline(Track);
  EXPECT_EQ(spline.Evaluate(0).position, Track.front());
  EXPECT_TRUE(ApproximatelyEqual(spline.Evaluate(1).position, Track.back(), 1e-4f));
  // An open spline holds at its ends, where a closed one wraps.
  EXPECT_EQ(spline.Evaluate(-1).position, spline.Evaluate(0).position) << "clamped";
  EXPECT_EQ(spline.Evaluate(2).position, spline.Evaluate(1).position);
  // It passes through every control point.
  for (const Vec3& p : Track) EXPECT_LT(glm::distance(spline.Project(p).position, p), 1e-3f);

  // Cups 1.25 apart along the track are 1.25 apart along the curve (measured finely between them) and a little
  // less in a straight line; asking by t gives the same places.
  constexpr float spacing = 1.25f;
  // Rounded down, so the last cup still lies on the track and no distance below is clamped at its
  // end.
  int cups = int(spline.Length() / spacing);
  // Keeps the loop from passing on a handful of cups, or none, if the length came out wrong.
  ASSERT_GE(cups, 15);
  for (int i = 1; i <= cups; ++i) {
    // Sums 50 short chords of 0.025 each, close enough to the curve to stand for its length.
    float from = float(i - 1) * spacing;
    float arc = 0;
    for (int k = 1; k <= 50; ++k)
      arc += glm::distance(spline.EvaluateAtDistance(from + spacing * float(k - 1) / 50).position,
                           spline.EvaluateAtDistance(from + spacing * float(k) / 50).position);
    EXPECT_NEAR(arc, spacing, spacing * 0.005f) << "cup " << i;
    Vec3 a = spline.EvaluateAtDistance(from).position;
    Vec3 b = spline.EvaluateAtDistance(from + spacing).position;
    // A straight line cuts the bends, so it may fall short of 1.25, but by no more than 3 percent:
    // at least 1.2125.
    EXPECT_GT(glm::distance(a, b), spacing * 0.97f) << "cup " << i;
    EXPECT_LT(glm::distance(spline.Evaluate((from + spacing) / spline.Length()).position, b), 1e-4f);
  }

  // Tangents point along the way; a closed spline wraps round.
  Spline line(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, SplineMode::Linear);
  EXPECT_TRUE(ApproximatelyEqual(line.Evaluate(0.3f).tangent, Vec3(1, 0, 0)));
  Spline loop(Circle(5, 8), SplineMode::CatmullRom, true);
  EXPECT_LT(glm::distance(loop.Evaluate(1.25f).position, loop.Evaluate(0.25f).position), 1e-3f);
  EXPECT_LT(glm::distance(loop.Evaluate(-0.25f).position, loop.Evaluate(0.75f).position), 1e-3f);
  // The circle starts at (5, 0), where going counter-clockwise means straight up. A dot product
  // near 1 also needs the tangent to have about unit length.
  EXPECT_NEAR(glm::dot(loop.Evaluate(0).tangent, Vec3(0, 1, 0)), 1, 1e-3f) << "round the circle, counter-clockwise";
}

TEST(Spline, ProjectsPointsOffTheCurve) {
  // The spacing is uneven on purpose, to tell a t measured by length from one counted by control
  // points.
  Spline line(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, SplineMode::Linear);
  SplineProjection beside = line.Project({1.5f, 2, 0});
  EXPECT_NEAR(beside.distance, 1.5f, 1e-5f);
  // 1.5 of a length of 3 is 0.5; counting by control points would give 0.625.
  EXPECT_NEAR(beside.t, 0.5f, 1e-5f);
  EXPECT_TRUE(ApproximatelyEqual(beside.position, Vec3(1.5f, 0, 0)));
  SplineProjection past = line.Project({9, 1, 0});
  // Points beyond an end project onto that end, so t stays within 0 to 1.
  EXPECT_EQ(past.t, 1);
  EXPECT_EQ(line.Project({-4, -4, 0}).t, 0);

  // Points pushed off a smooth track along its normal come back to where they left it.
  Spline track(Track);
  // Stays half a unit away from both ends, where a projection could be clamped to the end point.
  for (float d = 0.5f; d < track.Length() - 0.5f; d += 0.9f) {
    SplineSample on = track.EvaluateAtDistance(d);
    // The tangent turned a quarter to the left in the plane of the track; the two signs of the
    // offset then try both sides.
    Vec3 normal(-on.tangent.y, on.tangent.x, 0);
    for (float offset : {-0.5f, 0.5f}) {
      SplineProjection p = track.Project(on.position + normal * offset);
      EXPECT_NEAR(p.distance, d, 2e-3f) << "at " << d << " offset " << offset;
      EXPECT_LT(glm::distance(p.position, on.position), 2e-3f);
    }
  }
  // The front of a queue found by projection, moved on and projected again, keeps its place.
  SplineProjection front = track.Project(track.Evaluate(0.4f).position);
  EXPECT_NEAR(front.t, 0.4f, 1e-3f);
}

// A spline without usable length has to act as a single point: length 0, t 0, no direction, and
// its first point wherever it is asked, or the origin when it has no points.
TEST(Spline, DegenerateInputsGiveNoNaN) {
  const std::vector<std::vector<Vec3>> inputs = {
      {}, {{3, 4, 5}}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 0}}};
  for (SplineMode mode : {SplineMode::CatmullRom, SplineMode::Linear})
    for (bool closed : {false, true})
      for (const auto& points : inputs) {
        Spline spline(points, mode, closed);
        EXPECT_EQ(spline.Length(), 0);
        // NaN is tried as a parameter too, since it fails both comparisons of an ordinary range
        // check.
        for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, NAN}) {
          SplineSample s = spline.Evaluate(t);
          EXPECT_TRUE(Finite(s.position) && Finite(s.tangent));
          EXPECT_EQ(s.position, points.empty() ? Vec3(0) : points[0]);
          // Normalising a direction of zero length would divide by zero, so a zero tangent is the
          // expected answer.
          EXPECT_EQ(s.tangent, Vec3(0));
        }
        SplineProjection p = spline.Project({7, 7, 7});
        EXPECT_EQ(p.t, 0);
        EXPECT_TRUE(Finite(p.position));
      }
  // Two points that are the same after a repeat: a plain segment, closed or not.
  Spline back(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, SplineMode::CatmullRom, true);
  // The repeat adds nothing, which leaves 2 out and 2 back.
  EXPECT_NEAR(back.Length(), 4, 0.05f);
  EXPECT_TRUE(Finite(back.Evaluate(0.5f).position));
  // Here the points are sound and only the parameter is NaN.
  EXPECT_TRUE(Finite(Spline(Track).Evaluate(NAN).position));
}

class SplineOnObject : public EngineTest {};

// The points are given in the object's own space, while lengths, distances and answers are in
// world space. The object is moved, scaled, turned and closed between queries, so each answer must
// reflect the latest state and not one kept from before.
TEST_F(SplineOnObject, AnswersInWorldSpaceAndFollowsItsObject) {
  GameObject& gate = GameObject::Create("gate");
  auto& spline = gate.Add<SplineComponent>();
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  spline.SetPoints(points);
  spline.SetMode(SplineMode::Linear);
  gate.transform().SetPosition({10, 5, 0});
  gate.transform().SetLocalScale(2);
  // The local length of 3 is doubled by the scale.
  EXPECT_NEAR(spline.Length(), 6, 1e-5f);
  EXPECT_EQ(spline.Evaluate(0).position, Vec3(10, 5, 0));
  // The distance is in world units: 3 along the track is 1.5 in local space, and lands at x = 10 +
  // 3.
  EXPECT_TRUE(ApproximatelyEqual(spline.EvaluateAtDistance(3).position, Vec3(13, 5, 0)));
  // The nearest point is (13, 5, 0), 3 along a length of 6.
  EXPECT_NEAR(spline.Project({13, 9, 0}).t, 0.5f, 1e-5f);

  gate.transform().SetLocalEulerAngles({0, 0, 90});
  // The end at (3, 0, 0) is scaled to (6, 0, 0), turned to (0, 6, 0), then moved to (10, 11, 0).
  EXPECT_TRUE(ApproximatelyEqual(spline.Evaluate(1).position, Vec3(10, 11, 0), 1e-4f));
  EXPECT_TRUE(ApproximatelyEqual(spline.Evaluate(0.5f).tangent, Vec3(0, 1, 0), 1e-4f));
  spline.SetClosed(true);
  // Closing a straight line runs the same 6 units back to the start.
  EXPECT_NEAR(spline.Length(), 12, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
