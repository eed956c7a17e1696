/*
 * Turns a label's fields into laid-out glyphs and those into textured quads. Settings gathers the
 * fields, Layout and PreferredSize each keep one cached result under its own key, and Populate
 * takes its glyphs from Layout and emits up to three passes of quads. Nothing announces a changed
 * field: both caches compare the current values with their key on each call.
 */
#include "engine/ui/Text.h"

#include "engine/text/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TextSettings Text::Settings() const {
  TextSettings s;
  s.style = {fontSize, color, bold};
  s.richText = richText;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.horizontal = horizontal;
  s.vertical = vertical;
  s.shrinkToFit = shrinkToFit;
  s.minimumSize = minimumSize;
  return s;
}

namespace {
// A setting added to Settings must be compared here too, or changing it would leave a stale layout
// in the cache.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.style.size == b.style.size && a.style.color == b.style.color && a.style.bold == b.style.bold &&
         a.richText == b.richText && a.wrap == b.wrap && a.lineSpacing == b.lineSpacing &&
         a.horizontal == b.horizontal && a.vertical == b.vertical && a.shrinkToFit == b.shrinkToFit &&
         a.minimumSize == b.minimumSize;
}
}  // namespace

// The cheap tests of font, scale and box come before the string comparison.
bool Text::Matches(const Key& key, const TextSettings& settings, float pixelsPerUnit, Vec2 box) const {
  return key.font == font && key.pixelsPerUnit == pixelsPerUnit && key.box == box && key.text == text &&
         SameSettings(key.settings, settings);
}

const TextLayoutResult& Text::Layout(float pixelsPerUnit) {
  TextSettings settings = Settings();
  // The outline grows every letter, so it must fit inside the box too.
  Vec2 box = glm::max(rectTransform().Size() - Vec2(2 * std::max(outlineWidth, 0.0f)), Vec2(1));
  if (!font) {
    _layout.Clear();
    return _layout;
  }
  if (!Matches(_key, settings, pixelsPerUnit, box)) {
    LayoutText(*font, text, settings, pixelsPerUnit, box, _layout);
    _key.text = text;
    _key.font = font;
    _key.settings = settings;
    _key.pixelsPerUnit = pixelsPerUnit;
    _key.box = box;
  }
  return _layout;
}

Vec2 Text::PreferredSize(float pixelsPerUnit) {
  if (!font) return {0, 0};
  TextSettings settings = Settings();
  // Measures the text at its full fontSize. The separate key keeps this measurement from evicting
  // the layout that is drawn.
  settings.shrinkToFit = false;
  // Unwrapped, except that a wrapping label keeps its current width.
  Vec2 box{wrap ? std::max(rectTransform().Size().x - 2 * std::max(outlineWidth, 0.0f), 1.0f) : 0, 0};
  if (!Matches(_preferredKey, settings, pixelsPerUnit, box)) {
    LayoutText(*font, text, settings, pixelsPerUnit, box, _preferred);
    _preferredKey = {text, font, settings, pixelsPerUnit, box};
  }
  // Adds room for the outline on both sides: text 100 wide with an outline of 3 reports 106.
  return _preferred.size + Vec2(2 * std::max(outlineWidth, 0.0f));
}

void Text::Populate(MeshSink& sink, const GraphicContext& context) {
  if (!font) return;
  float ppu = context.pixelsPerUnit;
  const TextLayoutResult& layout = Layout(ppu);
  Rect r = RectFor(context);
  float inset = std::max(outlineWidth, 0.0f);
  Vec2 topLeft{r.x + inset, r.y + r.height - inset};
  // A thin outline never rounds away: 0.2 units at 1 pixel per unit rounds to 0 and is raised to
  // 1.
  int outlinePixels = outlineWidth > 0 ? std::max(1, int(std::lround(outlineWidth * ppu))) : 0;

  // Shadows under everything, then outlines, then the letters, so no outline covers a neighbouring letter.
  enum class Pass { Shadow, Outline, Fill };
  // The shadow pass uses the outlined glyph image too, so the shadow is as broad as the letter
  // with its outline.
  auto draw = [&](Pass pass) {
    Vec2 offset = pass == Pass::Shadow ? shadowOffset : Vec2(0);
    int outline = pass == Pass::Fill ? 0 : outlinePixels;
    for (const LaidGlyph& g : layout.glyphs) {
      const GlyphImage& image = font->Glyph(g.codepoint, g.pixelSize, g.bold, outline);
      if (image.region.width == 0) continue;
      // The pen is in units but left and top are in pixels, hence the divisions. Pen y and top
      // count downwards while the canvas has y up: with the box top at 100, pen y 30 and top 20 at
      // 2 pixels per unit, the quad starts at 60.
      float x = topLeft.x + offset.x + g.pen.x + image.left / ppu;
      float top = topLeft.y + offset.y - g.pen.y - image.top / ppu;
      float w = float(image.region.width) / ppu, h = float(image.region.height) / ppu;
      const Rect& uv = image.region.uv;
      MeshVertex v[4] = {{{x, top}, {uv.x, uv.y}},
                         {{x + w, top}, {uv.x + uv.width, uv.y}},
                         {{x + w, top - h}, {uv.x + uv.width, uv.y + uv.height}},
                         {{x, top - h}, {uv.x, uv.y + uv.height}}};
      // Outline and shadow fade with their letter: shadow alpha 0.5 under a glyph of alpha 0.5
      // gives 0.25.
      Color c = pass == Pass::Fill      ? g.color
                : pass == Pass::Outline ? outlineColor.WithAlpha(outlineColor.a * g.color.a)
                                        : shadowColor.WithAlpha(shadowColor.a * g.color.a);
      sink.AddPolygon(image.region.page, v, c, true);
    }
  };
  if (shadowOffset != Vec2(0) && shadowColor.a > 0) draw(Pass::Shadow);
  if (outlinePixels > 0 && outlineColor.a > 0) draw(Pass::Outline);
  draw(Pass::Fill);
}

}  // namespace engine
