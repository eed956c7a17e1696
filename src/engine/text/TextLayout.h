#pragma once
// Text layout: rich-text parsing, line breaking and placement, in layout units (canvas units for the UI), measured
// with the font at the real pixel size (units x pixelsPerUnit). No GPU work: a laid-out text can be measured and
// tested without a window.
//
// Rich text tags: <b>…</b>, <color=#RRGGBB>…</color> (or #RRGGBBAA), <size=N>…</size> with N in units. A tag
// that is not understood is shown as written.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 40;  // units
  Color color = Color::White();
  bool bold = false;
};

struct TextSettings {
  TextStyle style;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;  // a factor of the font's line skip
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  // With shrink-to-fit, the style size is the largest size; its smallest is minimumSize.
  bool shrinkToFit = false;
  float minimumSize = 10;
};

struct LaidGlyph {
  char32_t codepoint = 0;
  Vec2 pen{0};  // the pen position on the baseline, units from the box's top left, y down
  int pixelSize = 0;
  bool bold = false;
  Color color;
};

struct TextLine {
  float width = 0, top = 0, height = 0, baseline = 0;  // units, y down from the box top
  uint32_t firstGlyph = 0, glyphCount = 0;
};

struct StyledChar {
  char32_t codepoint = 0;
  float size = 0;     // units
  float advance = 0;  // units
  int pixelSize = 0;
  bool bold = false;
  Color color;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;  // visible glyphs only (no spaces or line breaks)
  std::vector<TextLine> lines;
  Vec2 size{0};                        // of the laid-out text, units
  float resolvedSize = 0;              // the base size used (smaller than asked under shrink-to-fit)
  bool fits = true;                    // nothing overflows the box
  bool wordBroken = false;             // a word too long for its line was split between its letters
  std::vector<StyledChar> characters;  // working space
  void Clear() {
    glyphs.clear();
    lines.clear();
    size = {0, 0};
    fits = true;
    wordBroken = false;
  }
};

// Lays out text in a box of boxSize units (wrapping at its width when settings.wrap; a box height of 0 or less
// means unbounded). Under shrink-to-fit a smaller size is taken before a word is split between its letters: only
// the minimum size splits one. Reuses the vectors of out, so a steady relayout allocates nothing.
void LayoutText(Font& font, std::string_view text, const TextSettings& settings, float pixelsPerUnit, Vec2 boxSize,
                TextLayoutResult& out);

// Decodes one UTF-8 character at text[index] and advances index; a malformed byte reads as U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& index);

}  // namespace engine
