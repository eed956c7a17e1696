// The driver's reading of the labels as drawn, the template keys, and a modal opened by its key.
#include <algorithm>
#include <exception>

#include "app/GameHost.h"
#include "engine/Runtime.h"
#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "ui/navigation/ScreenNavigator.h"

namespace app {

using namespace engine;

namespace {

// RunFrame steps 1/60 s of virtual time, so 180 frames are the 3 seconds named in OpenModal's
// error text; change the two together.
constexpr int OpenLimitFrames = 180;

// The path of object names below the canvas, as the driver names buttons.
std::string PathOf(const GameObject& object) {
  std::string path(object.Name());
  // The walk stops at the object that has no parent, so the root's name stays out: a Title in a
  // Panel under the canvas gives "Panel/Title".
  for (const GameObject* o = object.Parent(); o && o->Parent(); o = o->Parent())
    path.insert(0, std::string(o->Name()) + "/");
  return path;
}

// The screen bounds of a rectangle in a graphic's own space.
Rect OnScreen(const Affine2D& toScreen, Vec2 low, Vec2 high) {
  // All four corners are mapped because a rotation can make any of them the outermost, and a
  // transform that flips y swaps low and high.
  Vec2 corners[4] = {toScreen.Apply(low), toScreen.Apply(high), toScreen.Apply({low.x, high.y}),
                     toScreen.Apply({high.x, low.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (Vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Where the letters of a label land, in its own space, as Text draws them: each glyph's bitmap with its outline.
bool DrawnBounds(Text& text, const Rect& rect, float pixelsPerUnit, Vec2& low, Vec2& high) {
  const TextLayoutResult& layout = text.Layout(pixelsPerUnit);
  float inset = std::max(text.outlineWidth, 0.0f);
  // A positive outline takes at least one pixel: a width of 0.2 at 2 pixels per unit rounds from
  // 0.4 to 0 and is raised to 1.
  int outline = text.outlineWidth > 0 ? std::max(1, int(std::lround(text.outlineWidth * pixelsPerUnit))) : 0;
  Vec2 topLeft{rect.x + inset, rect.y + rect.height - inset};
  bool any = false;
  for (const LaidGlyph& g : layout.glyphs) {
    const GlyphImage& image = text.font->Glyph(g.codepoint, g.pixelSize, g.bold, outline);
    if (image.region.width == 0) continue;
    // The pen is in units but the bitmap's offsets and size are in pixels, hence the divisions; y
    // grows upwards here, so distances down from the top are subtracted.
    float x = topLeft.x + g.pen.x + image.left / pixelsPerUnit;
    float top = topLeft.y - g.pen.y - image.top / pixelsPerUnit;
    Vec2 a{x, top - float(image.region.height) / pixelsPerUnit}, b{x + float(image.region.width) / pixelsPerUnit, top};
    // Labels passes low and high unset, so the first glyph with a bitmap sets them; when none has
    // one they stay unset and the return is false.
    low = any ? glm::min(low, a) : a;
    high = any ? glm::max(high, b) : b;
    any = true;
  }
  return any;
}

}  // namespace

DriverLabels GameHost::Labels() {
  DriverLabels labels;
  auto* ui = runtime().FindSystem<UiSystem>();
  if (!ui) return labels;
  ui->UpdateLayout();
  labels.screen = ui->ScreenSize();
  ui->VisitDrawnGraphics([&](const DrawnGraphic& drawn) {
    auto* text = dynamic_cast<Text*>(drawn.graphic);
    if (!text || text->text.empty() || !text->font) return;
    float alpha = drawn.alpha * text->color.a;
    if (alpha <= 0) return;
    float ppu = drawn.canvas->Scale();
    DriverLabel label;
    label.text = text->text;
    label.path = PathOf(text->gameObject());
    label.box = OnScreen(drawn.toScreen, drawn.rect.Min(), drawn.rect.Max());
    Vec2 low, high;
    if (DrawnBounds(*text, drawn.rect, ppu, low, high)) label.drawn = OnScreen(drawn.toScreen, low, high);
    label.clip = drawn.clip;
    // The scale is the one DrawnBounds laid the text out with, so this speaks of the same layout
    // as the drawn bounds.
    label.fits = text->Layout(ppu).fits;
    label.shrunk = text->shrinkToFit && text->ResolvedSize() < text->fontSize;
    label.alpha = alpha;
    labels.labels.push_back(std::move(label));
  });
  return labels;
}

std::vector<std::string> GameHost::TemplateKeys(std::string_view prefix) {
  return runtime().world().TemplateKeys(prefix);
}

std::string GameHost::OpenModal(const std::string& key) {
  if (!ui::ScreenNavigator::Exists()) return "no navigator in this scene";
  if (!runtime().world().HasTemplate(key)) return "no template has the key " + key;
  try {
    Task<> push = ui::ScreenNavigator::Instance().LoadSingleModal({.key = key});
    for (int i = 0; i < OpenLimitFrames && !push.IsDone(); ++i) RunFrame();
    if (!push.IsDone()) return "did not open within 3 seconds";
    // Result is read inside the try, so an exception it throws comes back as the error text
    // instead of leaving the call.
    push.Result();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace app
