#pragma once
// A GPU texture made from RGBA pixels, a PNG or an SVG rasterised at a chosen size.
//
// Textures are shared: renderers and materials hold a std::shared_ptr<Texture>. Creating and destroying one needs the
// render context current on this thread. Pixels are stored with premultiplied alpha unless the options say otherwise,
// so that filtering never darkens a transparent edge; draw them with blending ONE, ONE_MINUS_SRC_ALPHA.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class TextureFilter { Nearest, Linear, Mipmapped };
enum class TextureWrap { Clamp, Repeat, Mirror };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  bool premultiply = true;  // multiply colour by alpha on upload
};

class Texture;

// A texture or the reason there is none; error names the file or what was wrong with the input.
struct TextureResult {
  std::shared_ptr<Texture> texture;
  std::string error;
  explicit operator bool() const { return texture != nullptr; }
};

class Texture {
 public:
  // width x height pixels of 4 bytes (R, G, B, A, straight alpha), rows top first.
  static TextureResult FromPixels(int width, int height, std::span<const uint8_t> rgba, TextureOptions options = {});
  // A texture whose pixels are undefined until UpdateRows fills them, so that a new atlas page pays only for the
  // rows it uses. Not mipmapped.
  static TextureResult Unfilled(int width, int height, TextureOptions options = {});
  // A PNG (or any format SDL_image reads) from a file, or from bytes already read; name is used in errors.
  static TextureResult FromFile(const std::string& path, TextureOptions options = {});
  static TextureResult FromImageBytes(std::span<const uint8_t> bytes, std::string_view name,
                                      TextureOptions options = {});
  // An SVG rasterised at width x height pixels. A zero width or height keeps the drawing's aspect ratio.
  static TextureResult FromSvgFile(const std::string& path, int width, int height, TextureOptions options = {});
  static TextureResult FromSvgBytes(std::span<const uint8_t> bytes, std::string_view name, int width, int height,
                                    TextureOptions options = {});

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Replaces the pixels; the size may change. Same layout as FromPixels.
  void Update(int width, int height, std::span<const uint8_t> rgba);
  // Replaces the rows [from, to) only, taken from `rgba`, a whole picture of the texture's size in the layout of
  // FromPixels: a small change to a large texture costs only its rows.
  void UpdateRows(int from, int to, std::span<const uint8_t> rgba);
  void SetFilter(TextureFilter filter);
  void SetWrap(TextureWrap wrap);

  uint32_t Id() const { return _id; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Premultiplied() const { return _options.premultiply; }
  // Binds to texture unit `unit`.
  void Bind(int unit) const;

 private:
  explicit Texture(TextureOptions options);
  void ApplySampling();

  uint32_t _id = 0;
  int _width = 0;
  int _height = 0;
  TextureOptions _options;
  bool _hasMipLevels = false;  // every level below the first is uploaded
};

}  // namespace engine
