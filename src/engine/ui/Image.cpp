#include "engine/ui/Image.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return gameObject().GetOrAdd<RectTransform>(); }

void Graphic::OnCreate() { gameObject().GetOrAdd<RectTransform>(); }

Rect Graphic::RectFor(const GraphicContext& context) {
  return context.rect ? *context.rect : rectTransform().LocalRect();
}

namespace {

// Maps a position in a rectangle to texture coordinates of the sprite (or the white pixel).
struct UvMap {
  Rect rect;
  Rect uv;
  Vec2 operator()(Vec2 p) const {
    float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
  }
};

void AddRect(MeshSink& sink, TextureId texture, Rect r, Rect uv, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  // uv.y is the top (texture rows run down), the rectangle's y its bottom.
  MeshVertex v[4] = {{{r.x, r.y}, {uv.x, uv.y + uv.height}},
                     {{r.x, r.y + r.height}, {uv.x, uv.y}},
                     {{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y}},
                     {{r.x + r.width, r.y}, {uv.x + uv.width, uv.y + uv.height}}};
  sink.AddPolygon(texture, v, color);
}

// The point where a ray from the centre at angle (radians clockwise from up) leaves the rectangle.
Vec2 EdgePoint(Rect r, float angle) {
  Vec2 c = r.Center(), half = r.Size() * 0.5f;
  Vec2 d{std::sin(angle), std::cos(angle)};
  float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
  float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

// A radial fill as one convex piece per quarter: the centre, the edge at the start angle, the corner passed
// and the edge at the end angle.
void AddRadial(MeshSink& sink, TextureId texture, Rect r, UvMap map, Color color, float amount, bool clockwise) {
  const float full = 2 * Pi * Clamp01(amount);
  Vec2 corners[4] = {r.Max(), {r.x + r.width, r.y}, r.Min(), {r.x, r.y + r.height}};  // top right, then clockwise
  for (int quarter = 0; quarter < 4; ++quarter) {
    float start = quarter * Pi * 0.5f, end = std::min(start + Pi * 0.5f, full);
    if (end <= start) break;
    MeshVertex v[4];
    int count = 0;
    auto add = [&](Vec2 p) {
      if (!clockwise) p.x = 2 * r.Center().x - p.x;  // mirror about the vertical axis
      v[count++] = {p, map(p)};
    };
    add(r.Center());
    add(EdgePoint(r, start));
    // The corner of this quarter lies at the angle of its diagonal.
    Vec2 corner = corners[quarter];
    Vec2 toCorner = corner - r.Center();
    float cornerAngle = std::atan2(toCorner.x, toCorner.y);
    if (cornerAngle < 0) cornerAngle += 2 * Pi;
    if (cornerAngle > start && cornerAngle < end) add(corner);
    add(EdgePoint(r, end));
    if (!clockwise) std::reverse(v + 1, v + count);
    sink.AddPolygon(texture, std::span<const MeshVertex>(v, size_t(count)), color);
  }
}

// The shown part of a linear fill.
Rect LinearPart(Rect r, float amount, FillMethod method, bool fromEnd) {
  Rect part = r;
  if (method == FillMethod::Horizontal) {
    part.width = r.width * amount;
    if (fromEnd) part.x = r.x + r.width - part.width;
  } else {
    part.height = r.height * amount;
    if (fromEnd) part.y = r.y + r.height - part.height;
  }
  return part;
}

}  // namespace

Vec2 Image::PreferredSize(float) { return sprite.IsValid() ? sprite.size : Vec2(0); }

void Image::Populate(MeshSink& sink, const GraphicContext& context) {
  Rect r = RectFor(context);
  TextureId texture = sprite.IsValid() ? sprite.texture : context.white.page;
  Rect uv = sprite.IsValid() ? sprite.uv : context.white.uv;
  if (preserveAspect && type != ImageType::Sliced && sprite.IsValid() && r.width > 0 && r.height > 0) {
    float aspect = sprite.size.x / sprite.size.y;
    Vec2 size = r.width / r.height > aspect ? Vec2(r.height * aspect, r.height) : Vec2(r.width, r.width / aspect);
    Vec2 c = r.Center();
    r = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
  if (type == ImageType::Simple || (type == ImageType::Sliced && !sprite.IsValid())) {
    AddRect(sink, texture, r, uv, color);
    return;
  }
  if (type == ImageType::Sliced) {
    // A sliced bar with a linear fill shrinks along the fill, keeping its ends whole: a progress bar.
    if (fillAmount < 1 && fillMethod != FillMethod::Radial) {
      if (fillAmount <= 0) return;
      r = LinearPart(r, Clamp01(fillAmount), fillMethod, fillFromEnd);
    }
    // Border widths, shrunk together when the rectangle is smaller than the two borders.
    Vec4 b = sprite.border * borderScale;
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // Texture columns and rows of the borders (rows run down from the top).
    float us[4] = {uv.x, uv.x + uv.width * sprite.border.x / sprite.size.x,
                   uv.x + uv.width * (1 - sprite.border.z / sprite.size.x), uv.x + uv.width};
    float vs[4] = {uv.y + uv.height, uv.y + uv.height * (1 - sprite.border.y / sprite.size.y),
                   uv.y + uv.height * sprite.border.w / sprite.size.y, uv.y};
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        if (row == 1 && column == 1 && !fillCenter) continue;
        AddRect(sink, texture, {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                {us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]}, color);
      }
    return;
  }
  float amount = Clamp01(fillAmount);
  if (amount <= 0) return;
  UvMap map{r, uv};
  if (fillMethod == FillMethod::Radial) {
    AddRadial(sink, texture, r, map, color, amount, fillClockwise);
    return;
  }
  Rect part = LinearPart(r, amount, fillMethod, fillFromEnd);
  Vec2 lo = map(part.Min()), hi = map(part.Max());
  AddRect(sink, texture, part, {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y}, color);
}

}  // namespace engine
