#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The signed area, seen from the camera's side, of the triangles lying wholly in the plane z = planeZ.
float AreaInPlane(const Mesh& mesh, float planeZ) {
  float area = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
         c = mesh.positions[mesh.indices[i + 2]];
    if (std::abs(a.z - planeZ) > 1e-5f || std::abs(b.z - planeZ) > 1e-5f || std::abs(c.z - planeZ) > 1e-5f) continue;
    area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return area;
}

// A regular polygon of n corners on a circle of radius r.
float PolygonArea(int n, float r) { return 0.5f * float(n) * r * r * std::sin(2 * Pi / float(n)); }

TEST(MeshTest, FlatEndsCloseAsCapsOverTheirOwnRings) {
  // A disc 0.5 high whose profile starts and ends on the centre, with a small round at the foot and the top.
  const ProfilePoint profile[] = {{1, 0}, {0.05f, 0}, {0, 0.05f}, {0, 0.45f}, {0.05f, 0.5f}, {1, 0.5f}};
  auto mesh = SweepMesh({.halfSize = {1, 1}, .cornerRadius = 1, .cornerSegments = 3}, profile);
  // A circle's quarters meet in shared points, each kept once.
  const int ring = 4 * 3;
  // One ring of vertices per profile point, as callers that shade by row rely on.
  EXPECT_EQ(mesh->positions.size(), size_t(6 * ring));
  // Three bands of quads and two fans, none of their triangles degenerate.
  EXPECT_EQ(mesh->indices.size(), size_t(3 * (3 * 2 * ring) + 2 * 3 * (ring - 2)));
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
         c = mesh->positions[mesh->indices[i + 2]];
    EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-6f) << "triangle " << i / 3;
  }
  // Top and bottom are closed once each, with opposite windings, over the ring inset 0.05 (a circle's quarters
  // meet in shared points: 12 corners).
  float cap = PolygonArea(4 * 3, 0.95f);
  EXPECT_NEAR(std::abs(AreaInPlane(*mesh, -0.5f)), cap, 1e-3f);
  EXPECT_NEAR(std::abs(AreaInPlane(*mesh, 0)), cap, 1e-3f);
  EXPECT_LT(AreaInPlane(*mesh, -0.5f) * AreaInPlane(*mesh, 0), 0);
}

TEST(MeshTest, RoundedShapesTakeSegmentsByTheirSizeAndStayClosed) {
  // The same box with a tiny and a generous corner: the tiny one needs far fewer triangles.
  auto sharp = RoundedBoxMesh({2, 2, 1}, 0.02f, 0.02f);
  auto round = RoundedBoxMesh({2, 2, 1}, 0.5f, 0.2f);
  EXPECT_LT(sharp->indices.size() * 2, round->indices.size());
  // The top is whole: the flat inside the bevel, a square with rounded corners, covered once.
  float inner = 2 - 2 * 0.2f, corner = 0.5f - 0.2f;
  float expected = inner * inner - (4 - Pi) * corner * corner;
  EXPECT_NEAR(std::abs(AreaInPlane(*round, -1)), expected, expected * 0.02f);
  // Zero-sized wells and boxes give finite vertices.
  for (const auto& mesh : {WellMesh(0), RoundedBoxMesh({0, 0, 0}, 0, 0)})
    for (Vec3 p : mesh->positions) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
}  // namespace engine
