#pragma once
// A font: a regular and an optional bold face from TrueType files, opened through SDL_ttf at whatever pixel
// sizes are asked for. Text is laid out and rasterised at the real pixel size of the screen, so it stays sharp
// at any density. Rasterised glyphs (and their outlines) go into a shared atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
  // While deferring, a glyph not yet rasterised is noted and comes back empty (nothing to draw).
  const GlyphImage& Glyph(char32_t codepoint, int pixelSize, bool bold, int outlinePixels = 0);
  Atlas& atlas() const { return _atlas; }

  // A screen that opens with a hundred new letters rasterises them side by side: between these two calls glyphs
  // are only noted, then RasterisePending rasterises them over the cores and places them in the atlas in the order
  // they were asked for (the same atlas as one by one). True when it rasterised any, so that what was drawn
  // without them is drawn again.
  void DeferGlyphs() { _deferring = true; }
  bool RasterisePending();

 private:
  using Handles = std::unordered_map<uint64_t, _TTF_Font*>;
  struct Pending {
    uint64_t key;
    char32_t codepoint;
    int pixelSize;
    bool bold;
    int outlinePixels;
  };
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  _TTF_Font* Handle(int pixelSize, bool bold, int outlinePixels) {
    return Handle(_handles, pixelSize, bold, outlinePixels);
  }
  _TTF_Font* Handle(Handles& handles, int pixelSize, bool bold, int outlinePixels);
  static Bitmap Rasterise(_TTF_Font* handle, char32_t codepoint);
  const GlyphImage& Place(const Pending& glyph, const Bitmap& bitmap);
  void Check(std::string_view name);

  Atlas& _atlas;
  // Every size opens its own handle over these bytes, so the files are read once.
  std::vector<uint8_t> _regular, _bold;
  Handles _handles;
  // The handles of the helper threads of RasterisePending, one set for each, kept for the next screen: opening one
  // costs as much as rasterising a few glyphs.
  std::vector<Handles> _borrowed;
  bool _deferring = false;
  std::vector<Pending> _pending;
  std::unordered_set<uint64_t> _pendingKeys;
  std::unordered_map<uint64_t, GlyphMetrics> _metrics;
  std::unordered_map<uint64_t, GlyphImage> _glyphs;
};

}  // namespace engine
