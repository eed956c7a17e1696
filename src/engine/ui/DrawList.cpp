#include "engine/ui/DrawList.h"

#include <cmath>

namespace engine {

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
}

void DrawList::SetPlacement(const Affine2D& toScreen, const Rect* clip, float alpha) {
  _toScreen = toScreen;
  _clipped = clip != nullptr;
  if (clip) _clip = *clip;
  _alpha = alpha;
}

namespace {

uint32_t Pack(Color c) {
  auto byte = [](float v) { return uint32_t(std::lround(Clamp01(v) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

struct ClipVertex {
  Vec2 position, uv;
};

// Keeps the part of a convex polygon on the inner side of one edge (Sutherland-Hodgman).
int ClipEdge(const ClipVertex* in, int count, ClipVertex* out, int axis, float bound, bool keepBelow) {
  int n = 0;
  auto inside = [&](const ClipVertex& v) { return keepBelow ? v.position[axis] <= bound : v.position[axis] >= bound; };
  for (int i = 0; i < count; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % count];
    bool aIn = inside(a), bIn = inside(b);
    if (aIn) out[n++] = a;
    if (aIn != bIn) {
      float t = (bound - a.position[axis]) / (b.position[axis] - a.position[axis]);
      out[n++] = {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t};
    }
  }
  return n;
}

}  // namespace

void DrawList::AddPolygon(TextureId texture, std::span<const MeshVertex> polygon, Color color, bool snap) {
  if (polygon.size() < 3 || polygon.size() > 8) return;
  color.a *= _alpha;
  if (color.a <= 0) return;
  // Up to 8 vertices, and each of the four clip edges adds at most one.
  ClipVertex a[16], b[16];
  int count = int(polygon.size());
  for (int i = 0; i < count; ++i) a[i] = {_toScreen.Apply(polygon[size_t(i)].position), polygon[size_t(i)].uv};
  if (snap) {
    Vec2 shift = glm::round(a[0].position) - a[0].position;
    for (int i = 0; i < count; ++i) a[i].position += shift;
  }
  ClipVertex* result = a;
  if (_clipped) {
    count = ClipEdge(a, count, b, 0, _clip.x, false);
    count = ClipEdge(b, count, a, 0, _clip.x + _clip.width, true);
    count = ClipEdge(a, count, b, 1, _clip.y, false);
    count = ClipEdge(b, count, a, 1, _clip.y + _clip.height, true);
    if (count < 3) return;
  }
  if (commands.empty() || commands.back().texture != texture)
    commands.push_back({texture, uint32_t(indices.size()), 0});
  uint32_t base = uint32_t(vertices.size());
  uint32_t packed = Pack(color);
  for (int i = 0; i < count; ++i) vertices.push_back({result[i].position, result[i].uv, packed});
  for (int i = 1; i + 1 < count; ++i) {
    indices.push_back(base);
    indices.push_back(base + uint32_t(i));
    indices.push_back(base + uint32_t(i) + 1);
  }
  commands.back().indexCount = uint32_t(indices.size()) - commands.back().firstIndex;
}

}  // namespace engine
