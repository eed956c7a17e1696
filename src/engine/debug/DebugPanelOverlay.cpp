/*
 * Turns the panel's last built geometry into a draw list for the UI renderer. Draw refreshes the
 * font texture when its version moved, clips each triangle on the CPU to its command's rectangle
 * and appends what remains to one reused list. The panel's version number, remembered on each
 * Draw, decides whether another redraw is needed.
 */
#include "engine/debug/DebugPanelOverlay.h"

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/debug/DebugPanel.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

using Vertex = DebugPanel::Geometry::Vertex;

Vec4 Unpack(uint32_t color) {
  return {float(color & 0xFF), float((color >> 8) & 0xFF), float((color >> 16) & 0xFF), float((color >> 24) & 0xFF)};
}

// Adding 0.5 before the cut to an integer rounds to nearest, and the clamp keeps each channel
// within its byte: 127.5 becomes 128, and 255 stays 255.
uint32_t Pack(Vec4 c) {
  auto byte = [](float v) { return uint32_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  return byte(c.x) | byte(c.y) << 8 | byte(c.z) << 16 | byte(c.w) << 24;
}

Vertex Between(const Vertex& a, const Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          Pack(Unpack(a.color) + (Unpack(b.color) - Unpack(a.color)) * t)};
}

// Keeps the part of a convex polygon on the inner side of one edge of the clip rectangle: axis 0 or 1, at
// `limit`, the inner side above it (`upper` false) or below it.
int ClipEdge(const Vertex* in, int count, Vertex* out, int axis, float limit, bool upper) {
  auto inside = [&](const Vertex& v) { return upper ? v.position[axis] <= limit : v.position[axis] >= limit; };
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Vertex& a = in[i];
    const Vertex& b = in[(i + 1) % count];
    bool aIn = inside(a), bIn = inside(b);
    if (aIn) out[kept++] = a;
    // The division cannot be by zero, since the ends lie on different sides of the limit and so
    // differ on this axis. With a at 10, b at 30 and a limit of 15, t is 0.25.
    if (aIn != bIn) out[kept++] = Between(a, b, (limit - a.position[axis]) / (b.position[axis] - a.position[axis]));
  }
  return kept;
}

void Append(DrawList& list, std::span<const Vertex> polygon, uint32_t texture) {
  // Consecutive polygons with the same texture extend one command; its firstIndex stays put and
  // only indexCount grows.
  if (list.commands.empty() || list.commands.back().texture != texture)
    list.commands.push_back({texture, uint32_t(list.indices.size()), 0});
  auto base = uint32_t(list.vertices.size());
  for (const Vertex& v : polygon) list.vertices.push_back({v.position, v.uv, v.color});
  // Fans out from the first corner, which is right only for convex polygons: five corners give the
  // triangles 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < polygon.size(); ++i) {
    list.indices.push_back(base);
    list.indices.push_back(base + i);
    list.indices.push_back(base + i + 1);
  }
  list.commands.back().indexCount = uint32_t(list.indices.size()) - list.commands.back().firstIndex;
}

}  // namespace

bool DebugPanelOverlay::NeedsRedraw() const { return _panel.Version() != _drawnVersion; }

void DebugPanelOverlay::Cover(OverlayCoverage& coverage) const {
  const DebugPanel::Geometry* geometry = _panel.LastGeometry();
  if (geometry && !geometry->commands.empty()) coverage.AddAll();
}

void DebugPanelOverlay::Draw(int width, int height, uint32_t& drawCalls) {
  // Taken before the early returns, so a hidden panel also counts as drawn and does not keep
  // asking for redraws.
  _drawnVersion = _panel.Version();
  const DebugPanel::Geometry* geometry = _panel.LastGeometry();
  if (!geometry || geometry->commands.empty()) return;
  DebugPanel::FontPixels font = _panel.Font();
  if (!font.rgba) return;
  if (!_font || font.version != _fontVersion) {
    std::span<const uint8_t> pixels(font.rgba, size_t(font.width) * size_t(font.height) * 4);
    if (_font) {
      // Updating the same texture object lets the id registered with the renderer stay in use.
      _font->Update(font.width, font.height, pixels);
    } else {
      TextureResult made = Texture::FromPixels(font.width, font.height, pixels);
      if (!made) {
        LogError("developer panel font: {}", made.error);
        return;
      }
      _font = made.texture;
      _fontTexture = _renderer.AddExternalTexture(_font);
    }
    _fontVersion = font.version;
  }
  if (_lists.empty()) _lists.emplace_back();
  DrawList& list = _lists.front();
  list.Clear();
  const auto& v = geometry->vertices;
  for (const auto& command : geometry->commands) {
    const Rect& clip = command.clip;
    if (clip.width <= 0 || clip.height <= 0) continue;
    for (uint32_t i = command.firstIndex; i + 3 <= command.firstIndex + command.indexCount; i += 3) {
      Vertex a[8] = {v[geometry->indices[i]], v[geometry->indices[i + 1]], v[geometry->indices[i + 2]]};
      bool inside = true;
      for (int k = 0; k < 3; ++k) inside = inside && clip.Contains(a[k].position);
      // Triangles wholly within the rectangle skip the four clipping passes.
      if (inside) {
        Append(list, std::span(a, 3), _fontTexture);
        continue;
      }
      // A triangle at most gains one corner per edge of the rectangle.
      Vertex b[8];
      // The passes swap between the two buffers and, being four, end in `a`. Three corners plus
      // one per edge make at most seven, so eight slots suffice. A triangle entirely outside drops
      // to zero corners, which later passes accept.
      int count = ClipEdge(a, 3, b, 0, clip.x, false);
      count = ClipEdge(b, count, a, 0, clip.x + clip.width, true);
      count = ClipEdge(a, count, b, 1, clip.y, false);
      count = ClipEdge(b, count, a, 1, clip.y + clip.height, true);
      if (count >= 3) Append(list, std::span(a, size_t(count)), _fontTexture);
    }
  }
  _renderer.DrawLists(_ui, _lists, {float(width), float(height)});
  drawCalls += uint32_t(_renderer.LastDrawCalls());
}

}  // namespace engine
