#include "engine/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Parallel.h"

namespace engine {

namespace {
uint64_t Key(char32_t codepoint, int pixelSize, bool bold, int outline) {
  return uint64_t(codepoint) | uint64_t(pixelSize & 0xFFFF) << 32 | uint64_t(bold) << 48 |
         uint64_t(outline & 0x7FFF) << 49;
}

// The font library shares one instance between all handles: opening and closing them is not safe from two
// threads at once (rasterising through different handles is).
std::mutex openingHandles;

// Fewer new glyphs than this at once are rasterised on the calling thread: starting threads would cost more.
constexpr size_t GlyphsPerThread = 16;

std::vector<uint8_t> ReadFile(const std::string& path) {
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) throw std::runtime_error("cannot read font " + path + ": " + SDL_GetError());
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  SDL_free(data);
  return bytes;
}
}  // namespace

Font::Font(Atlas& atlas, const std::string& regularPath, const std::string& boldPath)
    : Font(atlas, ReadFile(regularPath), boldPath.empty() ? std::vector<uint8_t>{} : ReadFile(boldPath), regularPath) {}

Font::Font(Atlas& atlas, std::vector<uint8_t> regular, std::vector<uint8_t> bold, std::string_view name)
    : _atlas(atlas), _regular(std::move(regular)), _bold(std::move(bold)) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("font library: ") + TTF_GetError());
  Check(name);
}

// Opens both faces now, so that a bad font fails here and not in the middle of a frame.
void Font::Check(std::string_view name) {
  bool ok = Handle(16, false, 0) && (_bold.empty() || Handle(16, true, 0));
  if (ok) return;
  std::string message = "not a usable font: " + std::string(name) + ": " + TTF_GetError();
  for (auto& [key, handle] : _handles) TTF_CloseFont(handle);
  _handles.clear();
  TTF_Quit();
  throw std::runtime_error(message);
}

Font::~Font() {
  for (auto& [key, handle] : _handles) TTF_CloseFont(handle);
  for (Handles& handles : _borrowed)
    for (auto& [key, handle] : handles) TTF_CloseFont(handle);
  TTF_Quit();
}

_TTF_Font* Font::Handle(Handles& handles, int pixelSize, bool bold, int outlinePixels) {
  pixelSize = std::clamp(pixelSize, 1, 2000);
  uint64_t key = Key(0, pixelSize, bold, outlinePixels);
  if (auto it = handles.find(key); it != handles.end()) return it->second;
  bool ownBold = bold && !_bold.empty();
  const std::vector<uint8_t>& bytes = ownBold ? _bold : _regular;
  if (bytes.empty()) return nullptr;
  std::lock_guard lock(openingHandles);
  TTF_Font* handle = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, pixelSize);
  if (!handle) return nullptr;
  if (bold && !ownBold) TTF_SetFontStyle(handle, TTF_STYLE_BOLD);
  if (outlinePixels > 0) TTF_SetFontOutline(handle, outlinePixels);
  TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
  handles.emplace(key, handle);
  return handle;
}

GlyphMetrics Font::Metrics(char32_t codepoint, int pixelSize, bool bold) {
  uint64_t key = Key(codepoint, pixelSize, bold, 0);
  if (auto it = _metrics.find(key); it != _metrics.end()) return it->second;
  GlyphMetrics m;
  if (TTF_Font* handle = Handle(pixelSize, bold, 0)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    m.present = TTF_GlyphIsProvided32(handle, Uint32(codepoint)) != 0;
    if (TTF_GlyphMetrics32(handle, Uint32(codepoint), &minX, &maxX, &minY, &maxY, &advance) == 0)
      m.advance = float(advance);
  }
  _metrics.emplace(key, m);
  return m;
}

LineMetrics Font::Line(int pixelSize, bool bold) {
  TTF_Font* handle = Handle(pixelSize, bold, 0);
  if (!handle) return {};
  return {float(TTF_FontAscent(handle)), float(-TTF_FontDescent(handle)), float(TTF_FontLineSkip(handle))};
}

const GlyphImage& Font::Glyph(char32_t codepoint, int pixelSize, bool bold, int outlinePixels) {
  uint64_t key = Key(codepoint, pixelSize, bold, outlinePixels);
  if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
  Pending glyph{key, codepoint, pixelSize, bold, outlinePixels};
  if (_deferring) {
    static const GlyphImage none;
    if (_pendingKeys.insert(key).second) _pending.push_back(glyph);
    return none;
  }
  return Place(glyph, Rasterise(Handle(pixelSize, bold, outlinePixels), codepoint));
}

bool Font::RasterisePending() {
  _deferring = false;
  if (_pending.empty()) return false;
  std::vector<Pending> pending;
  pending.swap(_pending);
  _pendingKeys.clear();
  // The glyphs go to the threads a handle at a time: the first glyph through a handle pays for setting up its size
  // (some four outlined glyphs' worth), so a size rasterised on one thread costs that once and not on each. Every
  // handle's glyphs go, largest first, to the thread that would finish them soonest, counting the set-up only where
  // that thread has no such handle yet (the font's own, which layout has used, or one kept from an earlier screen).
  // An outlined glyph costs some four plain ones.
  constexpr double SetUp = 6;
  size_t shares = std::clamp<size_t>(pending.size() / GlyphsPerThread, 1, 4);
  if (_borrowed.size() < shares - 1) _borrowed.resize(shares - 1);
  auto handlesOf = [&](size_t share) -> Handles& { return share == 0 ? _handles : _borrowed[share - 1]; };
  struct Run {
    uint64_t handle;
    std::vector<size_t> glyphs;  // indices into pending, in its order
    double work = 0;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < pending.size(); ++i) {
    uint64_t handle = Key(0, std::clamp(pending[i].pixelSize, 1, 2000), pending[i].bold, pending[i].outlinePixels);
    auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.handle == handle; });
    if (run == runs.end()) run = runs.insert(runs.end(), Run{handle, {}, 0});
    run->glyphs.push_back(i);
    run->work += pending[i].outlinePixels > 0 ? 4 : 1;
  }
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.work != b.work ? a.work > b.work : a.glyphs.front() < b.glyphs.front();
  });
  std::vector<double> load(shares, 0);
  std::vector<std::vector<size_t>> glyphsOf(shares);
  for (const Run& run : runs) {
    size_t best = 0;
    double soonest = 0;
    for (size_t share = 0; share < shares; ++share) {
      double done = load[share] + run.work + (handlesOf(share).contains(run.handle) ? 0 : SetUp);
      if (share == 0 || done < soonest) best = share, soonest = done;
    }
    load[best] = soonest;
    glyphsOf[best].insert(glyphsOf[best].end(), run.glyphs.begin(), run.glyphs.end());
  }
  auto bitmaps = ParallelMap(
      shares,
      [&](size_t share) {
        Handles& handles = handlesOf(share);
        std::vector<Bitmap> out;
        for (size_t i : glyphsOf[share])
          out.push_back(Rasterise(Handle(handles, pending[i].pixelSize, pending[i].bold, pending[i].outlinePixels),
                                  pending[i].codepoint));
        return out;
      },
      unsigned(shares));
  std::vector<const Bitmap*> bitmapOf(pending.size());
  for (size_t share = 0; share < shares; ++share)
    for (size_t k = 0; k < glyphsOf[share].size(); ++k) bitmapOf[glyphsOf[share][k]] = &bitmaps[share][k];
  for (size_t i = 0; i < pending.size(); ++i) Place(pending[i], *bitmapOf[i]);
  return true;
}

// White pixels whose alpha is the glyph's coverage. Touches only the handle, so handles of their own let threads
// rasterise side by side.
Font::Bitmap Font::Rasterise(_TTF_Font* handle, char32_t codepoint) {
  Bitmap bitmap;
  SDL_Surface* surface =
      handle ? TTF_RenderGlyph32_Blended(handle, Uint32(codepoint), SDL_Color{255, 255, 255, 255}) : nullptr;
  if (!surface) return bitmap;
  // The font library's blended glyphs come as ARGB already; anything else is converted first.
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) {
    bitmap.width = argb->w;
    bitmap.height = argb->h;
    bitmap.rgba.resize(size_t(argb->w) * size_t(argb->h) * 4);
    for (int y = 0; y < argb->h; ++y) {
      auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + ptrdiff_t(y) * argb->pitch);
      for (int x = 0; x < argb->w; ++x) {
        uint8_t* out = &bitmap.rgba[(size_t(y) * size_t(argb->w) + size_t(x)) * 4];
        out[0] = out[1] = out[2] = 255;
        out[3] = uint8_t(row[x] >> 24);
      }
    }
    if (argb != surface) SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(surface);
  return bitmap;
}

const GlyphImage& Font::Place(const Pending& glyph, const Bitmap& bitmap) {
  GlyphImage image;
  if (!bitmap.rgba.empty()) {
    image.region = _atlas.Add(bitmap.width, bitmap.height, bitmap.rgba.data(), bitmap.width * 4);
    // The bitmap's top left is at the pen position and the top of the ascent; an outline grows it on all sides.
    image.left = float(-glyph.outlinePixels);
    image.top = float(-TTF_FontAscent(Handle(glyph.pixelSize, glyph.bold, 0)) - glyph.outlinePixels);
  }
  return _glyphs.emplace(glyph.key, image).first->second;
}

}  // namespace engine
