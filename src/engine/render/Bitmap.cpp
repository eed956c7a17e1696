/*
 * Decodes SVG and other pictures through SDL_image and writes JPEG files. Each function frees its
 * SDL surfaces before it returns, so callers hold plain sizes, pixel vectors or error values.
 * SvgNaturalSize and RasteriseSvg share one loader, which the former needs just when the root tag
 * gives no usable size.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace engine {

namespace {
// A width of 0 asks for the drawing's own size and ignores height. The stream reads svg's memory
// in place and is closed here, since the SVG loaders leave it open. The caller owns the returned
// surface; null means failure.
SDL_Surface* Load(std::span<const uint8_t> svg, int width, int height) {
  SDL_RWops* memory = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  if (!memory) return nullptr;
  SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(memory, width, height) : IMG_LoadSVG_RW(memory);
  SDL_RWclose(memory);
  return surface;
}

// To be called before another SDL call can fail, because SDL_GetError holds just the latest
// message.
platform::Error Unreadable(std::string_view name) {
  return {"the picture " + std::string(name) + " could not be read as SVG: " + SDL_GetError()};
}

// A root attribute's length in pixels when it is a plain number, with "px" or no unit; none otherwise.
std::optional<float> PixelLength(std::string_view tag, std::string_view attribute) {
  for (size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
    // A whole attribute name: "width", not "stroke-width".
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::string_view rest = tag.substr(at + attribute.size());
    // The first whole-name match decides: a form not read here, such as a space before the '=',
    // gives none and leaves the measuring to the rasteriser.
    if (rest.size() < 2 || rest[0] != '=' || (rest[1] != '"' && rest[1] != '\'')) return std::nullopt;
    size_t end = rest.find(rest[1], 2);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = rest.substr(2, end - 2);
    float number = 0;
    auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    std::string_view unit(last, size_t(value.data() + value.size() - last));
    // from_chars stops at the first character that is not part of the number: "64px" leaves "px"
    // and passes, while "50%" and "10mm" are turned down.
    if (error != std::errc() || number <= 0 || !(unit.empty() || unit == "px")) return std::nullopt;
    return number;
  }
  return std::nullopt;
}
}  // namespace

platform::Result<Vec2> SvgNaturalSize(std::span<const uint8_t> svg, std::string_view name) {
  // Read from the root element when it states its size in pixels, as every picture of the game does: the
  // rasteriser would make the whole picture at that size only to measure it. It rounds a size up to whole pixels.
  std::string_view text(reinterpret_cast<const char*>(svg.data()), svg.size());
  if (size_t open = text.find("<svg"); open != std::string_view::npos) {
    size_t close = text.find('>', open);
    std::string_view tag = text.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open);
    auto width = PixelLength(tag, "width"), height = PixelLength(tag, "height");
    // Both lengths are needed; with one alone the picture is rasterised and measured. A width of
    // 63.2 gives 64.
    if (width && height) return Vec2{std::ceil(*width), std::ceil(*height)};
  }
  SDL_Surface* surface = Load(svg, 0, 0);
  if (!surface) return Unreadable(name);
  Vec2 size{float(surface->w), float(surface->h)};
  SDL_FreeSurface(surface);
  return size;
}

platform::Result<Bitmap> RasteriseSvg(std::span<const uint8_t> svg, std::string_view name, int width, int height) {
  // A width below 1 becomes 1, as 0 would make Load choose the natural size.
  SDL_Surface* loaded = Load(svg, width < 1 ? 1 : width, height);
  if (!loaded) return Unreadable(name);
  // The loaded surface may have another pixel layout; RGBA32 is red, green, blue, alpha in byte
  // order on any platform.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return Unreadable(name);
  Bitmap bitmap{rgba->w, rgba->h, std::vector<uint8_t>(size_t(rgba->w) * size_t(rgba->h) * 4)};
  // Copied row by row because a surface's pitch may be larger than width * 4, while Bitmap's rows
  // are packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&bitmap.rgba[size_t(y) * size_t(rgba->w) * 4],
                static_cast<uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch, size_t(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return bitmap;
}

platform::Result<IVec2> ImagePixelSize(std::span<const uint8_t> bytes, std::string_view name) {
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 makes IMG_Load_RW close the stream itself, on failure too, so it must not be closed
  // again here.
  SDL_Surface* surface = memory ? IMG_Load_RW(memory, 1) : nullptr;
  if (!surface) return platform::Error{"the picture " + std::string(name) + " could not be read: " + SDL_GetError()};
  IVec2 size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

platform::Status WriteJpeg(const std::string& path, const Bitmap& picture, int quality) {
  int w = picture.width, h = picture.height;
  // SDL is given a bare pointer and cannot check its length, so the buffer must match exactly: 2
  // by 2 pixels need 16 bytes.
  if (w <= 0 || h <= 0 || picture.rgba.size() != size_t(w) * size_t(h) * 4)
    return platform::Error{path + ": the picture has no pixels"};
  // A copy, so that forcing alpha to 255 leaves the caller's picture as it was.
  std::vector<uint8_t> pixels = picture.rgba;
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // The surface borrows the vector's memory, so pixels must stay alive and unresized until the
  // surface is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return platform::Error{path + ": " + SDL_GetError()};
  int failed = IMG_SaveJPG(surface, path.c_str(), quality);
  SDL_FreeSurface(surface);
  if (failed) return platform::Error{path + ": " + SDL_GetError()};
  return {};
}

}  // namespace engine
