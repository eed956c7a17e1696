/*
 * Lays out strings, rasterises their glyphs into a shared atlas and emits them as textured quads.
 * The setters only record values, marking the layout dirty where it depends on them; the work
 * waits for EmitQuads, which lays out again if needed, requests the glyphs, has WorldFonts upload
 * the atlas rows that changed, and then emits an optional outline pass followed by the letters.
 * WorldFonts compares version numbers to know whether its texture is behind the atlas page.
 */
#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine {

WorldFonts::WorldFonts(int atlasSize) : _atlas(atlasSize) {}

WorldFonts::~WorldFonts() = default;

Font& WorldFonts::AddFont(std::string key, std::vector<uint8_t> regular, std::vector<uint8_t> bold) {
  return _fonts.Add(std::move(key), std::move(regular), std::move(bold));
}

Font* WorldFonts::FindFont(std::string_view key) const { return _fonts.Find(key); }

std::shared_ptr<Texture> WorldFonts::PageTexture() {
  if (!_texture) {
    const Atlas::Page& page = _atlas.GetPage(0);
    _texture = Texture::FromPixels(page.width, page.height, page.pixels).texture;
    // Creation uploads the whole page, so its version counts as uploaded and Sync sends only later
    // changes.
    _uploadedVersion = page.version;
  }
  return _texture;
}

void WorldFonts::Sync() {
  const Atlas::Page& page = _atlas.GetPage(0);
  if (!_texture) PageTexture();
  // A texture just created by PageTexture is already up to date and leaves here; if there is still
  // none, a later call tries again.
  if (!_texture || page.version == _uploadedVersion) return;
  auto [from, to] = _atlas.RowsChangedSince(0, _uploadedVersion);
  _texture->UpdateRows(from, to, page.pixels);
  _uploadedVersion = page.version;
}

void TextRenderer::OnEnable() {
  BatchedRenderer::OnEnable();
  if (auto* fonts = Runtime::Current().FindSystem<WorldFonts>()) {
    SetTexture(fonts->PageTexture());
    // Looked up again on enabling because the font may have been added after the key was set;
    // without a match the text draws nothing.
    _font = fonts->FindFont(_fontKey);
  }
  _dirty = true;
}

void TextRenderer::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  _dirty = true;
  Changed();
}

void TextRenderer::SetFont(std::string_view key) {
  _fontKey = key;
  auto* fonts = Runtime::Current().FindSystem<WorldFonts>();
  _font = fonts ? fonts->FindFont(key) : nullptr;
  if (!_font) LogError("No world font has the key '{}'", key);
  _dirty = true;
  Changed();
}

void TextRenderer::SetHeight(float height) {
  _height = std::max(0.0f, height);
  _dirty = true;
  Changed();
}

void TextRenderer::SetColor(Color color) {
  // The layout stays valid, since colour is applied only when the quads are emitted; the same
  // holds for the outline.
  _color = color;
  Changed();
}

void TextRenderer::SetBold(bool bold) {
  _bold = bold;
  _dirty = true;
  Changed();
}

void TextRenderer::SetOutline(Color color, float width) {
  _outlineColor = color;
  _outlineWidth = std::max(0.0f, width);
  Changed();
}

void TextRenderer::SetDensity(float pixelsPerUnit) {
  // The floor of 1 keeps the division by the density in EmitPass finite.
  _density = std::max(1.0f, pixelsPerUnit);
  _dirty = true;
  Changed();
}

void TextRenderer::Relayout() {
  // Cleared before the early return, so that empty text is not laid out again on every draw.
  _dirty = false;
  if (!_font || _text.empty() || _height <= 0) {
    _layout.glyphs.clear();
    return;
  }
  TextSettings settings;
  settings.style.size = _height;
  settings.style.bold = _bold;
  settings.richText = false;
  settings.wrap = false;
  settings.horizontal = HorizontalAlign::Left;
  settings.vertical = VerticalAlign::Top;
  // The box is far larger than ordinary text and the alignment is top left, so positions start
  // near zero; EmitPass does the centring from the measured size.
  LayoutText(*_font, _text, settings, _density, {1e5f, 1e5f}, _layout);
}

void TextRenderer::EmitPass(QuadSink& sink, const Mat4& world, int outlinePixels, Color color) {
  // Centre the text on the object: layout positions run right and down from the top left.
  Vec2 centre = _layout.size * 0.5f;
  for (const LaidGlyph& glyph : _layout.glyphs) {
    const GlyphImage& image = _font->Glyph(glyph.codepoint, glyph.pixelSize, glyph.bold, outlinePixels);
    // Image offsets and sizes are in pixels, pens in world units. At density 48, an image 24
    // pixels wide covers 0.5 units.
    float unitsPerPixel = 1.0f / _density;
    float left = glyph.pen.x + image.left * unitsPerPixel - centre.x;
    float top = glyph.pen.y + image.top * unitsPerPixel - centre.y;
    float width = float(image.region.width) * unitsPerPixel, height = float(image.region.height) * unitsPerPixel;
    auto corner = [&](float x, float y, float u, float v) {
      // y is negated because layout runs down and the object's plane runs up. In a layout 1 unit
      // high, a top edge at 0 becomes -0.5 after centring and is drawn at +0.5.
      return QuadVertex{Vec3(world * Vec4(x, -y, 0, 1)), {u, v}, color};
    };
    const Rect& uv = image.region.uv;
    sink.Add(corner(left, top, uv.x, uv.y), corner(left + width, top, uv.x + uv.width, uv.y),
             corner(left + width, top + height, uv.x + uv.width, uv.y + uv.height),
             corner(left, top + height, uv.x, uv.y + uv.height));
  }
}

void TextRenderer::EmitQuads(QuadSink& sink, const Camera&) {
  if (_dirty) Relayout();
  if (_layout.glyphs.empty()) return;
  // Rasterise every glyph first, then send the atlas up once, so the draw sees them all.
  int outlinePixels = int(std::lround(_outlineWidth * _density));
  for (const LaidGlyph& glyph : _layout.glyphs) {
    // The returned images are ignored; EmitPass requests them again with the same arguments, which
    // must stay in step with these.
    _font->Glyph(glyph.codepoint, glyph.pixelSize, glyph.bold, 0);
    if (outlinePixels > 0) _font->Glyph(glyph.codepoint, glyph.pixelSize, glyph.bold, outlinePixels);
  }
  if (auto* fonts = Runtime::Current().FindSystem<WorldFonts>()) fonts->Sync();
  const Mat4& world = transform().LocalToWorld();
  // Emitted before the letters, so that the fill follows its outline in the sink.
  if (outlinePixels > 0) EmitPass(sink, world, outlinePixels, _outlineColor);
  EmitPass(sink, world, 0, _color);
}

}  // namespace engine
