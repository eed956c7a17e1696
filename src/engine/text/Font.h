#pragma once
// A font: a regular and an optional bold face from TrueType files, opened through SDL_ttf at whatever pixel
// sizes are asked for. Text is laid out and rasterised at the real pixel size of the screen, so it stays sharp
// at any density. Rasterised glyphs (and their outlines) go into a shared atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/Atlas.h"

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): the font library's own name for its handle

namespace engine {

// Metrics of one glyph at one pixel size, in pixels.
struct GlyphMetrics {
  float advance = 0;
  bool present = false;  // the face has this character
};

// A rasterised glyph: where it is in the atlas and where its bitmap sits relative to the pen position on the
// baseline (left and top in pixels, y down).
struct GlyphImage {
  AtlasRegion region;
  float left = 0, top = 0;
};

struct LineMetrics {
  float ascent = 0, descent = 0, lineSkip = 0;  // pixels; descent is positive below the baseline
};

class Font {
 public:
  // Reads the faces once from files; a bold path may be empty (bold is then synthesised). Throws
  // std::runtime_error when a file cannot be read or is not a font. The atlas must outlive the font.
  Font(Atlas& atlas, const std::string& regularPath, const std::string& boldPath = {});
  // The same from the bytes of TrueType files (bold may be empty); name is for errors.
  Font(Atlas& atlas, std::vector<uint8_t> regular, std::vector<uint8_t> bold, std::string_view name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  GlyphMetrics Metrics(char32_t codepoint, int pixelSize, bool bold);
  LineMetrics Line(int pixelSize, bool bold);
  // The glyph in white (alpha is coverage), or with an outline of outlinePixels around it; rasterised on first use.
  const GlyphImage& Glyph(char32_t codepoint, int pixelSize, bool bold, int outlinePixels = 0);
  Atlas& atlas() const { return _atlas; }

 private:
  _TTF_Font* Handle(int pixelSize, bool bold, int outlinePixels);
  void Check(std::string_view name);

  Atlas& _atlas;
  // Every size opens its own handle over these bytes, so the files are read once.
  std::vector<uint8_t> _regular, _bold;
  std::unordered_map<uint64_t, _TTF_Font*> _handles;
  std::unordered_map<uint64_t, GlyphMetrics> _metrics;
  std::unordered_map<uint64_t, GlyphImage> _glyphs;
};

}  // namespace engine
