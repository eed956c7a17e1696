#include "engine/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {
uint64_t Key(char32_t codepoint, int pixelSize, bool bold, int outline) {
  return uint64_t(codepoint) | uint64_t(pixelSize & 0xFFFF) << 32 | uint64_t(bold) << 48 |
         uint64_t(outline & 0x7FFF) << 49;
}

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
  TTF_Quit();
}

_TTF_Font* Font::Handle(int pixelSize, bool bold, int outlinePixels) {
  pixelSize = std::clamp(pixelSize, 1, 2000);
  uint64_t key = Key(0, pixelSize, bold, outlinePixels);
  if (auto it = _handles.find(key); it != _handles.end()) return it->second;
  bool ownBold = bold && !_bold.empty();
  const std::vector<uint8_t>& bytes = ownBold ? _bold : _regular;
  if (bytes.empty()) return nullptr;
  TTF_Font* handle = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, pixelSize);
  if (!handle) return nullptr;
  if (bold && !ownBold) TTF_SetFontStyle(handle, TTF_STYLE_BOLD);
  if (outlinePixels > 0) TTF_SetFontOutline(handle, outlinePixels);
  TTF_SetFontHinting(handle, TTF_HINTING_LIGHT);
  _handles.emplace(key, handle);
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
  GlyphImage image;
  TTF_Font* handle = Handle(pixelSize, bold, outlinePixels);
  SDL_Surface* surface =
      handle ? TTF_RenderGlyph32_Blended(handle, Uint32(codepoint), SDL_Color{255, 255, 255, 255}) : nullptr;
  if (surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb) {
      std::vector<uint8_t> rgba(size_t(argb->w) * size_t(argb->h) * 4);
      for (int y = 0; y < argb->h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + ptrdiff_t(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
          uint8_t* out = &rgba[(size_t(y) * size_t(argb->w) + size_t(x)) * 4];
          out[0] = out[1] = out[2] = 255;
          out[3] = uint8_t(row[x] >> 24);
        }
      }
      image.region = _atlas.Add(argb->w, argb->h, rgba.data(), argb->w * 4);
      // The bitmap's top left is at the pen position and the top of the ascent; an outline grows it on all sides.
      image.left = float(-outlinePixels);
      image.top = float(-TTF_FontAscent(Handle(pixelSize, bold, 0)) - outlinePixels);
      SDL_FreeSurface(argb);
    }
  }
  return _glyphs.emplace(key, image).first->second;
}

}  // namespace engine
