#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  _polygons.clear();
  _stillPolygons = _stillCommands = 0;
  _stillId = 0;
}

void DrawList::SetPlacement(const Affine2D& toScreen, const Rect* clip, float alpha) {
  _toScreen = toScreen;
  _clipped = clip != nullptr;
  if (clip) _clip = *clip;
  _alpha = alpha;
}

namespace {

uint32_t PackColor(Color c) {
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
  uint32_t packed = PackColor(color);
  Polygon& added = _polygons.emplace_back(
      Polygon{texture, uint32_t(indices.size()), uint32_t(count - 2) * 3, result[0].position, result[0].position});
  for (int i = 0; i < count; ++i) {
    vertices.push_back({result[i].position, result[i].uv, packed});
    added.low = glm::min(added.low, result[i].position);
    added.high = glm::max(added.high, result[i].position);
  }
  for (int i = 1; i + 1 < count; ++i) {
    indices.push_back(base);
    indices.push_back(base + uint32_t(i));
    indices.push_back(base + uint32_t(i) + 1);
  }
  commands.back().indexCount = uint32_t(indices.size()) - commands.back().firstIndex;
}

namespace {
// A quick 64-bit mix over whole words: a signature, not a checksum that must resist anything.
struct Hash {
  uint64_t value = 0xCBF29CE484222325ull;
  void Mix(uint64_t word) {
    value = (value ^ word) * 0x100000001B3ull;
    value ^= value >> 29;
  }
  void Mix(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      Mix(word);
    }
    for (; bytes > 0; --bytes, ++p) Mix(*p);
  }
};
}  // namespace

bool DrawList::AllInPolygons() const {
  size_t inPolygons = 0, ofPolygons = 0;
  for (const Polygon& polygon : _polygons) {
    inPolygons += polygon.indexCount;
    ofPolygons += polygon.indexCount / 3 + 2;
  }
  return inPolygons == indices.size() && ofPolygons == vertices.size();
}

uint64_t DrawList::Content() const {
  Hash hash;
  hash.Mix(vertices.data(), vertices.size() * sizeof(UiVertex));
  for (const Polygon& polygon : _polygons) hash.Mix(uint64_t(polygon.texture) << 32 | polygon.indexCount);
  // Indices written by hand are drawn as the commands say.
  if (!AllInPolygons()) {
    hash.Mix(indices.data(), indices.size() * sizeof(uint32_t));
    hash.Mix(commands.data(), commands.size() * sizeof(DrawCommand));
  }
  return hash.value;
}

void DrawList::Drawn(bool stillKept) {
  _drawnVertices.assign(vertices.begin(), vertices.end());
  _drawnPolygons.clear();
  // Written by hand, the vertices cannot be told apart by polygon: nothing in the next list is still.
  if (AllInPolygons())
    for (const Polygon& polygon : _polygons) _drawnPolygons.emplace_back(polygon.texture, polygon.indexCount / 3 + 2);
  _drawnKept = stillKept ? _stillPolygons : 0;
}

void DrawList::FindStill(float leastArea) {
  _stillPolygons = _stillCommands = 0;
  _stillId = 0;
  size_t shared = 0, vertex = 0;
  float area = 0;
  size_t most = std::min(_polygons.size(), _drawnPolygons.size());
  for (; shared < most; ++shared) {
    const Polygon& polygon = _polygons[shared];
    auto [texture, count] = _drawnPolygons[shared];
    // A texture from outside the atlas may show something else under the same vertices.
    if (polygon.texture != texture || polygon.indexCount / 3 + 2 != count || texture >= externalTextureBase) break;
    if (std::memcmp(&vertices[vertex], &_drawnVertices[vertex], count * sizeof(UiVertex)) != 0) break;
    vertex += count;
    // Kept as they were, the bottom polygons stay as many as those in the kept picture.
    if (_drawnKept > 0 && shared + 1 == _drawnKept) {
      ++shared;
      break;
    }
    area += (polygon.high.x - polygon.low.x) * (polygon.high.y - polygon.low.y);
  }
  // When the kept part has just changed, the frame of the change is drawn whole: a new picture costs a copy more,
  // and that frame, with what came new in it, is dear enough. The next one makes it.
  bool keptStays = _drawnKept > 0 && shared == _drawnKept;
  bool newAndLarge = _drawnKept == 0 && shared > 0 && area >= leastArea;
  if (!keptStays && !newAndLarge) return;
  _stillPolygons = shared;
  Hash hash;
  hash.Mix(_stillPolygons);
  for (size_t p = 0; p < _stillPolygons; ++p) hash.Mix(uint64_t(_polygons[p].texture) << 32 | _polygons[p].indexCount);
  hash.Mix(vertices.data(), vertex * sizeof(UiVertex));
  _stillId = hash.value | 1;  // never 0
}

void DrawList::MergeCommands(float leastStillArea) {
  _stillPolygons = _stillCommands = 0;
  _stillId = 0;
  // Indices written by hand (not through AddPolygon) have no bounds to go by.
  if (_polygons.empty() || _polygons.back().firstIndex + _polygons.back().indexCount != indices.size()) return;
  if (AllInPolygons()) FindStill(leastStillArea);
  if (commands.size() <= 1 && _stillPolygons == 0) return;
  // A grid over everything drawn holds, for each cell, the latest command that a polygon over the cell joined. A
  // polygon may join the latest command of its texture only if no cell under its bounds holds a later one: then
  // nothing drawn since that command overlaps it. Cells are coarse, so this errs only towards another command.
  Vec2 low = _polygons.front().low, high = _polygons.front().high;
  for (const Polygon& polygon : _polygons) {
    low = glm::min(low, polygon.low);
    high = glm::max(high, polygon.high);
  }
  constexpr int MostCells = 128;     // a side
  constexpr float SmallestCell = 8;  // pixels
  Vec2 extent = high - low;
  bool finite = std::isfinite(extent.x) && std::isfinite(extent.y);
  // A polygon at the far edge lands in the last cell, not past it.
  float cell = finite ? std::max(SmallestCell, std::max(extent.x, extent.y) / float(MostCells - 1)) : 1;
  int columns = finite ? std::min(MostCells, int(extent.x / cell) + 1) : 1;
  int rows = finite ? std::min(MostCells, int(extent.y / cell) + 1) : 1;
  _cells.assign(size_t(columns) * size_t(rows), -1);
  // The cells under a polygon's bounds; bounds that are not finite take the whole grid.
  auto span = [&](float from, float to, float origin, int count) {
    float a = (from - origin) / cell, b = (to - origin) / cell;
    if (!(a >= 0) || !(b < float(count)) || !(a <= b)) return std::pair{0, count - 1};
    return std::pair{int(a), int(b)};
  };

  // Each texture's commands so far, in order. A polygon may join any of them drawn no earlier than the latest
  // command under it; it joins the earliest such, which leaves the cells under it as low as they can be: a
  // label's letters on two pages with outlines over their neighbours then share the commands of the label before
  // it instead of starting two of their own.
  size_t textures = 0;
  std::vector<DrawCommand>& merged = _mergedCommands;
  merged.clear();
  _commandOf.resize(_polygons.size());
  for (size_t p = 0; p < _polygons.size(); ++p) {
    // No command holds both still polygons and others: above them, every texture starts a new command.
    if (p == _stillPolygons && p > 0) {
      textures = 0;
      _stillCommands = merged.size();
    }
    const Polygon& polygon = _polygons[p];
    auto [x0, x1] = span(polygon.low.x, polygon.high.x, low.x, columns);
    auto [y0, y1] = span(polygon.low.y, polygon.high.y, low.y, rows);
    int32_t below = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) below = std::max(below, _cells[size_t(y) * size_t(columns) + size_t(x)]);
    TextureCommands* known = _textureCommands.data() + textures;
    TextureCommands* same = std::find_if(_textureCommands.data(), known,
                                         [&](const TextureCommands& t) { return t.texture == polygon.texture; });
    int32_t command = 0;
    if (auto joinable = same != known ? std::lower_bound(same->commands.begin(), same->commands.end(), below)
                                      : std::vector<int32_t>::iterator();
        same != known && joinable != same->commands.end()) {
      command = *joinable;
    } else {
      command = int32_t(merged.size());
      merged.push_back({polygon.texture, 0, 0});
      if (same == known) {
        // Past a handful of textures the least recent one is forgotten, which only costs a merge.
        if (textures == _textureCommands.size()) {
          std::rotate(_textureCommands.begin(), _textureCommands.begin() + 1, _textureCommands.end());
          --textures;
        }
        same = &_textureCommands[textures++];
        same->texture = polygon.texture;
        same->commands.clear();
      }
      same->commands.push_back(command);
    }
    merged[size_t(command)].indexCount += polygon.indexCount;
    _commandOf[p] = uint32_t(command);
    for (int y = y0; y <= y1; ++y) std::fill_n(&_cells[size_t(y) * size_t(columns) + size_t(x0)], x1 - x0 + 1, command);
  }
  if (_stillPolygons == _polygons.size()) _stillCommands = merged.size();
  if (merged.size() == commands.size() && _stillPolygons == 0) return;

  uint32_t first = 0;
  for (DrawCommand& command : merged) {
    command.firstIndex = first;
    first += command.indexCount;
    command.indexCount = 0;
  }
  _merged.resize(indices.size());
  for (size_t p = 0; p < _polygons.size(); ++p) {
    Polygon& polygon = _polygons[p];
    DrawCommand& command = merged[_commandOf[p]];
    uint32_t to = command.firstIndex + command.indexCount;
    std::copy_n(indices.begin() + polygon.firstIndex, polygon.indexCount, _merged.begin() + to);
    polygon.firstIndex = to;
    command.indexCount += polygon.indexCount;
  }
  indices.swap(_merged);
  commands.swap(merged);
}

}  // namespace engine
