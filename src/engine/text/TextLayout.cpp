/*
 * Turns a string with optional rich text tags into positioned glyphs, and picks a smaller size
 * when shrink-to-fit asks for one. LayoutText runs LayoutAtSize once at the full size and, if that
 * fails under shrink-to-fit, again for each size of a binary search. Every run parses the text
 * afresh into styled characters measured by the font, breaks them into lines, measures the lines
 * and places the glyphs. All of it lands in the caller's TextLayoutResult, which each run clears
 * first, so the last run is the one the caller sees.
 */
#include "engine/text/TextLayout.h"

#include <charconv>
#include <cmath>

#include "engine/text/Font.h"

namespace engine {

// The caller must pass index < text.size(). The lead byte gives the number of continuation bytes,
// each adding six bits: E2 82 AC starts as 2, becomes 130, then 8364 (U+20AC).
char32_t DecodeUtf8(std::string_view text, size_t& index) {
  auto byte = [&](size_t i) { return uint8_t(text[i]); };
  uint8_t lead = byte(index);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text consumes one byte, so
  // decoding always moves on.
  if (extra < 0 || index + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
    ++index;
    return extra == 0 ? lead : U'\uFFFD';
  }
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(index + size_t(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, as it may start a character of its own.
      index += size_t(k);
      return U'\uFFFD';
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  index += size_t(extra) + 1;
  return cp;
}

namespace {

// items[0] is the base style and is never popped, so Top is always valid.
struct StyleStack {
  static constexpr int depth = 16;
  TextStyle items[depth];
  int count = 1;
  TextStyle& Top() { return items[count - 1]; }
  void Push(TextStyle s) {
    if (count < depth) items[count++] = s;
  }
  void Pop() {
    if (count > 1) --count;
  }
};

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
  // from_chars stops quietly at the first character that is not a hex digit; the end check rejects
  // such a colour.
  if (error != std::errc() || end != hex.data() + hex.size()) return false;
  out = Color::Hex(value, hex.size() == 9);
  return true;
}

// Applies the tag at text[index] ('<'), returning whether it was one we understand.
bool ApplyTag(std::string_view tag, StyleStack& styles, float sizeScale) {
  if (tag == "b") {
    TextStyle s = styles.Top();
    s.bold = true;
    styles.Push(s);
    return true;
  }
  // The game's face has no italic: an italic run reads in the upright face, its tags not drawn.
  if (tag == "i") {
    // The copy gives the closing tag something to pop; without it, </i> would end the enclosing
    // style.
    styles.Push(styles.Top());
    return true;
  }
  // A closing tag drops the newest style, whichever tag opened it.
  if (tag == "/b" || tag == "/i" || tag == "/color" || tag == "/size") {
    styles.Pop();
    return true;
  }
  if (tag.starts_with("color=")) {
    TextStyle s = styles.Top();
    if (!ParseHexColor(tag.substr(6), s.color)) return false;
    // The base alpha carries into coloured runs: a tag alpha of 1 over a base alpha of 0.5 gives
    // 0.5.
    s.color.a *= styles.items[0].color.a;
    styles.Push(s);
    return true;
  }
  if (tag.starts_with("size=")) {
    std::string_view number = tag.substr(5);
    float size = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
    if (error != std::errc() || end != number.data() + number.size() || size <= 0) return false;
    TextStyle s = styles.Top();
    // Tagged sizes shrink with the base: when a 40 unit style is tried at 20, <size=30> becomes
    // 15.
    s.size = size * sizeScale;
    styles.Push(s);
    return true;
  }
  return false;
}

void Parse(Font& font, std::string_view text, const TextSettings& settings, float baseSize, float ppu,
           std::vector<StyledChar>& out) {
  out.clear();
  StyleStack styles;
  styles.items[0] = settings.style;
  styles.items[0].size = baseSize;
  float sizeScale = settings.style.size > 0 ? baseSize / settings.style.size : 1;
  size_t i = 0;
  while (i < text.size()) {
    if (settings.richText && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      // A tag that is refused falls through, and its '<' is decoded as an ordinary character.
      if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1), styles, sizeScale)) {
        i = close + 1;
        continue;
      }
    }
    char32_t cp = DecodeUtf8(text, i);
    if (cp == U'\r') continue;
    if (cp == U'\t') cp = U' ';
    const TextStyle& s = styles.Top();
    StyledChar c{cp, s.size, 0, std::max(1, int(std::lround(s.size * ppu))), s.bold, s.color};
    // Advances are measured at the rounded pixel size that will be drawn, then turned back into
    // units.
    if (cp != U'\n') c.advance = font.Metrics(cp, c.pixelSize, c.bold).advance / ppu;
    out.push_back(c);
  }
}

// Whether the text fits the box at that size; with `splitFits` false a layout that splits a word does not count.
bool LayoutAtSize(Font& font, std::string_view text, const TextSettings& settings, float ppu, Vec2 box, float size,
                  TextLayoutResult& out, bool splitFits) {
  out.Clear();
  out.resolvedSize = size;
  Parse(font, text, settings, size, ppu, out.characters);
  const auto& chars = out.characters;
  const bool wrap = settings.wrap && box.x > 0;

  auto pushLine = [&](size_t start, size_t end) {
    TextLine line;
    line.firstGlyph = uint32_t(start);  // a character index until placement below
    line.glyphCount = uint32_t(end - start);
    out.lines.push_back(line);
  };
  size_t lineStart = 0;
  size_t lastSpace = size_t(-1);
  float width = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const StyledChar& c = chars[i];
    if (c.codepoint == U'\n') {
      pushLine(lineStart, i);
      lineStart = i + 1;
      width = 0;
      lastSpace = size_t(-1);
      continue;
    }
    if (c.codepoint == U' ') {
      lastSpace = i;
      width += c.advance;
      continue;
    }
    // Spaces never reach this test, so they may hang past the edge. i > lineStart keeps at least
    // one character on a line, however narrow the box. With a box of 50 and advances of 10, "abc
    // defg" overflows at 'e': the line ends before the space, the space is dropped, and the next
    // line starts at 'd' with width 10.
    if (wrap && width + c.advance > box.x + 0.01f && i > lineStart) {
      if (lastSpace != size_t(-1) && lastSpace >= lineStart) {
        pushLine(lineStart, lastSpace);
        lineStart = lastSpace + 1;
      } else {
        pushLine(lineStart, i);
        lineStart = i;
        out.wordBroken = true;
      }
      width = 0;
      for (size_t k = lineStart; k < i; ++k) width += chars[k].advance;
      lastSpace = size_t(-1);
    }
    width += c.advance;
  }
  // Runs even with no characters left, so empty text or a final line break still yields a line.
  pushLine(lineStart, chars.size());

  // Measure the lines, then place them.
  LineMetrics baseLine = font.Line(std::max(1, int(std::lround(size * ppu))), settings.style.bold);
  float top = 0;
  for (TextLine& line : out.lines) {
    float ascent = 0, skip = 0, w = 0, trailing = 0;
    for (uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      const StyledChar& c = chars[k];
      LineMetrics m = font.Line(c.pixelSize, c.bold);
      ascent = std::max(ascent, m.ascent / ppu);
      skip = std::max(skip, m.lineSkip / ppu);
      w += c.advance;
      // Any other character resets this, so only spaces at the line's end are left out of its
      // width and do not shift its alignment.
      trailing = c.codepoint == U' ' ? trailing + c.advance : 0;
    }
    // An empty line has no characters to measure and takes its height from the base style.
    if (skip == 0) {
      ascent = baseLine.ascent / ppu;
      skip = baseLine.lineSkip / ppu;
    }
    line.width = w - trailing;
    line.top = top;
    line.height = skip * settings.lineSpacing;
    line.baseline = top + ascent;
    top += line.height;
    out.size.x = std::max(out.size.x, line.width);
  }
  out.size.y = top;

  // An unbounded side takes the text's own extent, so alignment has no spare room to share out
  // there.
  Vec2 area{box.x > 0 ? box.x : out.size.x, box.y > 0 ? box.y : out.size.y};
  float hFactor = settings.horizontal == HorizontalAlign::Left     ? 0
                  : settings.horizontal == HorizontalAlign::Center ? 0.5f
                                                                   : 1;
  float vFactor = settings.vertical == VerticalAlign::Top ? 0 : settings.vertical == VerticalAlign::Middle ? 0.5f : 1;
  float yOffset = (area.y - out.size.y) * vFactor;
  for (TextLine& line : out.lines) {
    float x = (area.x - line.width) * hFactor;
    uint32_t first = uint32_t(out.glyphs.size());
    for (uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      const StyledChar& c = chars[k];
      if (c.codepoint != U' ')
        out.glyphs.push_back({c.codepoint, {x, line.baseline + yOffset}, c.pixelSize, c.bold, c.color});
      x += c.advance;
    }
    line.top += yOffset;
    line.baseline += yOffset;
    // From here the line's range counts entries of out.glyphs, which has no spaces, instead of
    // characters.
    line.firstGlyph = first;
    line.glyphCount = uint32_t(out.glyphs.size()) - first;
  }
  const float slack = 0.01f;
  out.fits = (box.x <= 0 || out.size.x <= box.x + slack) && (box.y <= 0 || out.size.y <= box.y + slack);
  return out.fits && (splitFits || !out.wordBroken);
}

}  // namespace

void LayoutText(Font& font, std::string_view text, const TextSettings& settings, float pixelsPerUnit, Vec2 boxSize,
                TextLayoutResult& out) {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  float largest = settings.style.size;
  if (LayoutAtSize(font, text, settings, ppu, boxSize, largest, out, !settings.shrinkToFit) || !settings.shrinkToFit)
    return;
  // The largest whole size in [minimum, largest) that fits whole words; the minimum when none does, where a word
  // that is still too long is split.
  int low = int(std::ceil(std::min(settings.minimumSize, largest)));
  int high = int(std::floor(largest)) - 1;
  int best = low;
  // The search relies on smaller sizes fitting whenever a larger one does. From 10 to 39 it tries
  // 24 first; if that fits, it goes on with 25 to 39.
  while (low <= high) {
    int mid = (low + high) / 2;
    if (LayoutAtSize(font, text, settings, ppu, boxSize, float(mid), out, false)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  // The last size tried may not be the best one, so out is filled again.
  LayoutAtSize(font, text, settings, ppu, boxSize, float(best), out, true);
}

}  // namespace engine
