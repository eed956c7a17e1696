#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Shader.h"
#include "engine/render/VertexAttributes.h"

namespace engine {

Mesh::~Mesh() {
  if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
  if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
  if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

void Mesh::MarkChanged() {
  ++_version;
  _min = _max = positions.empty() ? Vec3(0) : positions[0];
  for (Vec3 p : positions) {
    _min = glm::min(_min, p);
    _max = glm::max(_max, p);
  }
}

namespace {

struct PackedVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;
};

}  // namespace

void Mesh::Bind() {
  if (!_vertexArray) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
  }
  glBindVertexArray(_vertexArray);
  if (_uploaded == _version) return;
  _uploaded = _version;
  std::vector<PackedVertex> packed(positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    packed[i] = {positions[i], i < normals.size() ? normals[i] : Vec3(0, 0, -1), i < uvs.size() ? uvs[i] : Vec2(0),
                 i < colors.size() ? colors[i] : Color::White()};
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size() * sizeof(PackedVertex)), packed.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  constexpr auto stride = GLsizei(sizeof(PackedVertex));
  VertexAttribute(SlotPosition, 3, stride, offsetof(PackedVertex, position));
  VertexAttribute(SlotNormal, 3, stride, offsetof(PackedVertex, normal));
  VertexAttribute(SlotUv, 2, stride, offsetof(PackedVertex, uv));
  VertexAttribute(SlotColor, 4, stride, offsetof(PackedVertex, color));
}

namespace {

struct OutlinePoint {
  Vec2 position;
  Vec2 normal;
};

std::vector<OutlinePoint> BuildOutline(const RoundedOutline& outline) {
  float radius = std::clamp(outline.cornerRadius, 0.0f, std::min(outline.halfSize.x, outline.halfSize.y));
  Vec2 inner = outline.halfSize - Vec2(radius);
  int segments = std::max(outline.cornerSegments, 1);
  const Vec2 corners[4] = {{inner.x, inner.y}, {-inner.x, inner.y}, {-inner.x, -inner.y}, {inner.x, -inner.y}};
  std::vector<OutlinePoint> points;
  // Where a side has no straight part (a circle's four, a capsule's two ends), one corner's last point is the
  // next one's first: it is kept once, since a second copy only adds degenerate triangles to every band.
  auto same = [](const OutlinePoint& a, const OutlinePoint& b) {
    return glm::length(a.position - b.position) < 1e-6f && glm::dot(a.normal, b.normal) > 1 - 1e-6f;
  };
  for (int corner = 0; corner < 4; ++corner)
    for (int s = 0; s <= segments; ++s) {
      float angle = (float(corner) + float(s) / float(segments)) * Pi * 0.5f;
      Vec2 normal{std::cos(angle), std::sin(angle)};
      OutlinePoint point{corners[corner] + normal * radius, normal};
      if (!points.empty() && same(points.back(), point)) continue;
      points.push_back(point);
    }
  if (points.size() > 1 && same(points.back(), points.front())) points.pop_back();
  return points;
}

}  // namespace

std::shared_ptr<Mesh> SweepMesh(const RoundedOutline& outline, std::span<const ProfilePoint> profile) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<OutlinePoint> ring = BuildOutline(outline);
  size_t ringSize = ring.size();
  float maxInset = std::min(outline.halfSize.x, outline.halfSize.y);
  float top = 0;
  for (const ProfilePoint& p : profile) top = std::max(top, p.height);
  std::vector<Vec2> rowNormals;
  rowNormals.reserve(profile.size());
  for (size_t i = 0; i < profile.size(); ++i) {
    // The profile's normal in (outwards, up), from its neighbours so that curves shade smoothly.
    const ProfilePoint& before = profile[i == 0 ? 0 : i - 1];
    const ProfilePoint& after = profile[std::min(i + 1, profile.size() - 1)];
    Vec2 tangent{-(after.inset - before.inset), after.height - before.height};
    Vec2 normal = glm::length(tangent) > Epsilon ? glm::normalize(Vec2(tangent.y, -tangent.x)) : Vec2(0, 1);
    rowNormals.push_back(normal);
    float inset = std::min(profile[i].inset, maxInset);
    float height = profile[i].height;
    // Ambient occlusion near the floor: the foot of a wall sees less sky.
    float foot = 1.0f - 0.35f * std::exp(-height / std::max(top * 0.18f, 0.02f));
    for (const OutlinePoint& o : ring) {
      Vec2 xy = o.position - o.normal * inset;
      mesh->positions.push_back({xy.x, xy.y, -height});
      mesh->normals.push_back(glm::normalize(Vec3(o.normal * normal.x, -normal.y)));
      mesh->uvs.push_back({xy.x / (2 * outline.halfSize.x) + 0.5f, 0.5f - xy.y / (2 * outline.halfSize.y)});
      mesh->colors.push_back({foot, foot, foot, 1});
    }
  }
  // A profile that starts or ends on the centre closes there with a flat cap: drawn as a fan over the ring next to
  // it, in about half the triangles of the band it replaces, with that ring's own vertices (so the vertex layout
  // stays one ring per profile point). That holds only where the ring is convex (inset no deeper than the corner
  // radius; a deeper one folds over at the corners) and its normal already faces as the cap does.
  float radius = std::clamp(outline.cornerRadius, 0.0f, maxInset);
  auto caps = [&](size_t centre, size_t next) {
    return profile.size() >= 3 && profile[centre].inset >= maxInset &&
           std::min(profile[next].inset, maxInset) <= radius + Epsilon &&
           glm::dot(rowNormals[centre], rowNormals[next]) > 0.995f;
  };
  bool bottomCap = caps(0, 1);
  bool topCap = caps(profile.size() - 1, profile.size() - 2);
  for (size_t i = bottomCap ? 1 : 0; i + 1 < profile.size() - (topCap ? 1 : 0); ++i)
    for (size_t j = 0; j < ringSize; ++j) {
      auto a = uint32_t(i * ringSize + j), b = uint32_t(i * ringSize + (j + 1) % ringSize);
      auto c = uint32_t(a + ringSize), d = uint32_t(b + ringSize);
      mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
  // Wound as the band it replaces.
  auto cap = [&](size_t row, bool reversed) {
    auto base = uint32_t(row * ringSize);
    for (auto j = uint32_t(1); j + 1 < uint32_t(ringSize); ++j)
      if (reversed)
        mesh->indices.insert(mesh->indices.end(), {base, base + j + 1, base + j});
      else
        mesh->indices.insert(mesh->indices.end(), {base, base + j, base + j + 1});
  };
  if (bottomCap) cap(1, true);
  if (topCap) cap(profile.size() - 2, false);
  mesh->oneSided = true;
  mesh->MarkChanged();
  return mesh;
}

namespace {

// Segments for a quarter circle of this radius (world units) and for a bevel of this size: enough that no facet
// shows at the board's scale (a cell of 2 units is some 40 pixels on a phone), and no more.
int QuarterSegments(float radius, int most) { return std::clamp(int(std::ceil(radius * 6)), 1, most); }
int BevelSteps(float bevel) { return std::clamp(int(std::ceil(bevel * 15)), 1, 5); }

// Appends a quarter arc from (inset, height) turning from going up to going inwards, of the given radius.
void AppendBevel(std::vector<ProfilePoint>& profile, float inset, float height, float radius, bool concave = false,
                 int steps = 5) {
  for (int s = 0; s <= steps; ++s) {
    float angle = float(s) / float(steps) * Pi * 0.5f;
    if (!concave)
      profile.push_back({inset + radius * (1 - std::cos(angle)), height - radius + radius * std::sin(angle)});
    else  // going inwards, then down
      profile.push_back({inset + radius * std::sin(angle), height - radius * (1 - std::cos(angle))});
  }
}

}  // namespace

std::shared_ptr<Mesh> RoundedBoxMesh(Vec3 size, float cornerRadius, float bevel, bool base) {
  float half = std::min(size.x, size.y) * 0.5f;
  bevel = std::clamp(bevel, 0.0f, std::min(half, size.z) * 0.99f);
  std::vector<ProfilePoint> profile;
  if (base)
    profile = {{half, 0}, {0.02f, 0}, {0, 0.02f}};
  else
    profile = {{0, 0}};
  AppendBevel(profile, 0, size.z, bevel, false, BevelSteps(bevel));
  profile.push_back({half, size.z});
  return SweepMesh({.halfSize = {size.x * 0.5f, size.y * 0.5f},
                    .cornerRadius = cornerRadius,
                    .cornerSegments = QuarterSegments(cornerRadius, 8)},
                   profile);
}

std::shared_ptr<Mesh> TrayMesh(Vec3 size, float cornerRadius, float rim, float depth) {
  float half = std::min(size.x, size.y) * 0.5f;
  float round = std::min(rim * 0.45f, size.z * 0.3f);
  depth = std::min(depth, size.z * 0.9f);
  std::vector<ProfilePoint> profile{{half, 0}, {0.02f, 0}, {0, 0.02f}};
  AppendBevel(profile, 0, size.z, round);
  // Over the rim and down into the well, rounding its inner lip.
  for (int s = 1; s <= 5; ++s) {
    float angle = float(s) / 5.0f * Pi * 0.5f;
    profile.push_back({rim - round + round * std::sin(angle), size.z - round * (1 - std::cos(angle))});
  }
  float floorHeight = size.z - depth;
  profile.push_back({rim, floorHeight + round});
  for (int s = 1; s <= 4; ++s) {
    float angle = float(s) / 4.0f * Pi * 0.5f;
    profile.push_back({rim + round * (1 - std::cos(angle)), floorHeight + round - round * std::sin(angle)});
  }
  profile.push_back({half, floorHeight});
  return SweepMesh({.halfSize = {size.x * 0.5f, size.y * 0.5f}, .cornerRadius = cornerRadius, .cornerSegments = 8},
                   profile);
}

std::shared_ptr<Mesh> TumblerMesh(float bottomRadius, float topRadius, float height, int segments) {
  float lip = std::max(topRadius * 0.08f, 0.01f);
  std::vector<ProfilePoint> profile{{bottomRadius, 0}, {lip, 0}, {0, lip}};
  float bodyTop = height - lip * 2;
  for (int s = 1; s <= 6; ++s) {
    float t = float(s) / 6.0f;
    profile.push_back({-(topRadius - bottomRadius) * t, lip + (bodyTop - lip) * t});
  }
  // A rolled rim standing out from the body, then a slightly domed lid.
  float out = -(topRadius - bottomRadius);
  for (int s = 0; s <= 6; ++s) {
    float angle = float(s) / 6.0f * Pi;
    profile.push_back({out - lip * std::sin(angle), bodyTop + lip - lip * std::cos(angle)});
  }
  for (int s = 1; s <= 5; ++s) {
    float t = float(s) / 5.0f;
    profile.push_back({out + (bottomRadius - out) * t, height + lip * 1.5f * std::sin(t * Pi * 0.5f)});
  }
  float radius = bottomRadius;
  return SweepMesh({.halfSize = {radius, radius}, .cornerRadius = radius, .cornerSegments = std::max(segments / 4, 2)},
                   profile);
}

std::shared_ptr<Mesh> LidMesh(float radius, float height) {
  float edge = std::min(height * 0.45f, radius * 0.2f);
  std::vector<ProfilePoint> profile{{radius, 0}, {edge, 0}};
  for (int s = 1; s <= 6; ++s) {
    float angle = float(s) / 6.0f * Pi;
    profile.push_back({edge - edge * std::sin(angle), edge - edge * std::cos(angle)});
  }
  for (int s = 1; s <= 6; ++s) {
    float t = float(s) / 6.0f;
    profile.push_back({edge + (radius - edge) * t, edge * 2 + (height - edge * 2) * std::sin(t * Pi * 0.5f)});
  }
  return SweepMesh({.halfSize = {radius, radius}, .cornerRadius = radius, .cornerSegments = 8}, profile);
}

std::shared_ptr<Mesh> WellMesh(float radius, float lip) {
  float ring = std::max(radius * 0.16f, 0.02f);
  std::vector<ProfilePoint> profile{{-ring, 0.001f}};
  const int steps = std::clamp(int(std::ceil(ring * 20)), 2, 8);
  for (int s = 1; s <= steps; ++s) {
    float angle = float(s) / float(steps) * Pi;
    profile.push_back({-ring + ring * (1 - std::cos(angle)), 0.001f + lip * std::sin(angle)});
  }
  profile.push_back({ring * 1.6f, 0.004f});
  profile.push_back({radius + ring, 0.004f});
  const int segments = QuarterSegments(radius, 10);
  auto mesh = SweepMesh({.halfSize = {radius, radius}, .cornerRadius = radius, .cornerSegments = segments}, profile);
  // The sunken disc reads darker than the ring, as if in its own shade.
  size_t ringSize = mesh->positions.size() / profile.size();
  for (size_t i = 0; i < mesh->colors.size(); ++i) {
    float shade = i / ringSize >= profile.size() - 2 ? 0.8f : 1.0f;
    mesh->colors[i] = {shade, shade, shade, 1};
  }
  return mesh;
}

std::shared_ptr<Mesh> QuadMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
