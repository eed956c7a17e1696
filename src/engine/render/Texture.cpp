#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

namespace {

GLint WrapMode(TextureWrap wrap) {
  switch (wrap) {
    case TextureWrap::Clamp:
      return GL_CLAMP_TO_EDGE;
    case TextureWrap::Repeat:
      return GL_REPEAT;
    case TextureWrap::Mirror:
      return GL_MIRRORED_REPEAT;
  }
  return GL_CLAMP_TO_EDGE;
}

// RGBA bytes with each colour multiplied by its alpha, rounded as (c * a + 127) / 255. Red and blue share one
// multiply in the halves of a word, whose sums stay below 2^16, and floor(x / 255) is (x + 1 + (x >> 8)) >> 8 for
// every such x: a row of a glyph page thousands of pixels wide costs a few instructions a pixel.
void Premultiply(std::span<const uint8_t> rgba, uint8_t* out) {
  static_assert(std::endian::native == std::endian::little, "red is the lowest byte of a pixel's word");
  for (size_t i = 0; i + 4 <= rgba.size(); i += 4) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, &rgba[i], 4);
    uint32_t alpha = pixel >> 24;
    uint32_t redBlue = (pixel & 0x00FF00FFu) * alpha + 0x007F007Fu;
    redBlue = ((redBlue + 0x00010001u + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t green = ((pixel >> 8) & 0xFFu) * alpha + 0x7Fu;
    green = (green + 1 + (green >> 8)) >> 8;
    pixel = alpha << 24 | green << 8 | redBlue;
    std::memcpy(&out[i], &pixel, 4);
  }
}

std::vector<uint8_t> PremultipliedCopy(std::span<const uint8_t> rgba) {
  std::vector<uint8_t> out(rgba.size());
  Premultiply(rgba, out.data());
  return out;
}

// Premultiplied rows go up a band at a time through a buffer that stays in the cache, rather than through a copy of
// the whole area: a fresh copy of a 1024-pixel page costs more in clearing and faulting in its memory than in the
// multiplies.
constexpr size_t BandBytes = size_t{256} * 1024;

// Takes ownership of surface and uploads it as RGBA.
TextureResult FromSurface(SDL_Surface* surface, std::string_view name, TextureOptions options) {
  if (!surface) return {nullptr, std::string(name) + ": " + SDL_GetError()};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return {nullptr, std::string(name) + ": " + SDL_GetError()};
  std::vector<uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
    std::copy(row, row + size_t(rgba->w) * 4, pixels.begin() + std::ptrdiff_t(size_t(y) * size_t(rgba->w) * 4));
  }
  SDL_UnlockSurface(rgba);
  int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return Texture::FromPixels(w, h, pixels, options);
}

// Uploads the levels below level 0, each the 2x2 box average of the one above (an odd edge repeats its last
// row or column). Built here rather than by the driver: a software rasteriser compiles a blit program the
// first time it is asked to make mipmaps, which costs far more than averaging a small picture.
void UploadMipLevels(int width, int height, const uint8_t* level0) {
  std::vector<uint8_t> kept, below;  // the level above once it is not the caller's
  const uint8_t* above = level0;
  for (int level = 1; width > 1 || height > 1; ++level) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    below.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
      int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
      for (int x = 0; x < w; ++x) {
        int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
        auto at = [&](int px, int py) { return above + (size_t(py) * size_t(width) + size_t(px)) * 4; };
        const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
        uint8_t* out = below.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        for (int i = 0; i < 4; ++i) out[i] = uint8_t((unsigned(a[i]) + b[i] + c[i] + d[i] + 2) / 4);
      }
    }
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
    kept.swap(below);
    above = kept.data();
    width = w;
    height = h;
  }
}

SDL_RWops* OpenFile(const std::string& path, std::string& error) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) error = path + ": cannot open (" + SDL_GetError() + ")";
  return file;
}

}  // namespace

Texture::Texture(TextureOptions options) : _options(options) { glGenTextures(1, &_id); }

Texture::~Texture() {
  if (_id) glDeleteTextures(1, &_id);
}

TextureResult Texture::FromPixels(int width, int height, std::span<const uint8_t> rgba, TextureOptions options) {
  if (width <= 0 || height <= 0)
    return {nullptr, "texture of size " + std::to_string(width) + "x" + std::to_string(height)};
  if (rgba.size() < size_t(width) * size_t(height) * 4)
    return {nullptr, "texture pixels: " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) + "x" +
                         std::to_string(height)};
  std::shared_ptr<Texture> texture(new Texture(options));
  texture->Update(width, height, rgba);
  return {std::move(texture), {}};
}

TextureResult Texture::Unfilled(int width, int height, TextureOptions options) {
  if (width <= 0 || height <= 0 || options.filter == TextureFilter::Mipmapped)
    return {nullptr, "unfilled texture of size " + std::to_string(width) + "x" + std::to_string(height)};
  std::shared_ptr<Texture> texture(new Texture(options));
  texture->_width = width;
  texture->_height = height;
  glBindTexture(GL_TEXTURE_2D, texture->_id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  texture->ApplySampling();
  return {std::move(texture), {}};
}

void Texture::Update(int width, int height, std::span<const uint8_t> rgba) {
  _width = width;
  _height = height;
  size_t count = size_t(width) * size_t(height) * 4;
  std::vector<uint8_t> premultiplied;
  const uint8_t* data = rgba.data();
  if (_options.premultiply) {
    premultiplied = PremultipliedCopy(rgba.first(count));
    data = premultiplied.data();
  }
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  _hasMipLevels = _options.filter == TextureFilter::Mipmapped;
  if (_hasMipLevels) UploadMipLevels(width, height, data);
  ApplySampling();
}

void Texture::UpdateRows(int from, int to, std::span<const uint8_t> rgba) {
  from = std::clamp(from, 0, _height);
  to = std::clamp(to, from, _height);
  size_t rowBytes = size_t(_width) * 4;
  if (from == to || rgba.size() < size_t(_height) * rowBytes) return;
  if (_options.filter == TextureFilter::Mipmapped) {  // every smaller level changes too
    Update(_width, _height, rgba);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, _id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!_options.premultiply) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, _width, to - from, GL_RGBA, GL_UNSIGNED_BYTE, &rgba[from * rowBytes]);
    return;
  }
  int bandRows = int(std::max<size_t>(1, BandBytes / rowBytes));
  thread_local std::vector<uint8_t> band;
  band.resize(size_t(std::min(bandRows, to - from)) * rowBytes);
  for (int y = from; y < to; y += bandRows) {
    int rows = std::min(bandRows, to - y);
    Premultiply(rgba.subspan(size_t(y) * rowBytes, size_t(rows) * rowBytes), band.data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, _width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
  }
}

void Texture::ApplySampling() {
  glBindTexture(GL_TEXTURE_2D, _id);
  GLint minFilter = _options.filter == TextureFilter::Nearest  ? GL_NEAREST
                    : _options.filter == TextureFilter::Linear ? GL_LINEAR
                                                               : GL_LINEAR_MIPMAP_LINEAR;
  // A texture made with another filter has only its first level until now.
  if (_options.filter == TextureFilter::Mipmapped && !_hasMipLevels) glGenerateMipmap(GL_TEXTURE_2D);
  _hasMipLevels = _options.filter == TextureFilter::Mipmapped;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  _options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(_options.wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(_options.wrap));
}

void Texture::SetFilter(TextureFilter filter) {
  _options.filter = filter;
  ApplySampling();
}

void Texture::SetWrap(TextureWrap wrap) {
  _options.wrap = wrap;
  ApplySampling();
}

void Texture::Bind(int unit) const {
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, _id);
}

TextureResult Texture::FromFile(const std::string& path, TextureOptions options) {
  std::string error;
  SDL_RWops* file = OpenFile(path, error);
  if (!file) return {nullptr, error};
  return FromSurface(IMG_Load_RW(file, 1), path, options);
}

TextureResult Texture::FromImageBytes(std::span<const uint8_t> bytes, std::string_view name, TextureOptions options) {
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  return FromSurface(IMG_Load_RW(memory, 1), name, options);
}

TextureResult Texture::FromSvgFile(const std::string& path, int width, int height, TextureOptions options) {
  std::string error;
  SDL_RWops* file = OpenFile(path, error);
  if (!file) return {nullptr, error};
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(file, width, height);
  SDL_RWclose(file);
  return FromSurface(surface, path, options);
}

TextureResult Texture::FromSvgBytes(std::span<const uint8_t> bytes, std::string_view name, int width, int height,
                                    TextureOptions options) {
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(memory, width, height);
  SDL_RWclose(memory);
  return FromSurface(surface, name, options);
}

}  // namespace engine
