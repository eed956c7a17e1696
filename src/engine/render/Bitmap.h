#pragma once
// Pictures in main memory: SVG drawings rasterised to RGBA pixels for the UI's atlas, and screenshots written
// and read back.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "platform/Result.h"

namespace engine {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, rows top first
};

// The drawing's own size in its units, from its width and height. name is for the error message.
platform::Result<Vec2> SvgNaturalSize(std::span<const uint8_t> svg, std::string_view name);
// The drawing rasterised at width x height pixels; a zero height keeps the aspect ratio.
platform::Result<Bitmap> RasteriseSvg(std::span<const uint8_t> svg, std::string_view name, int width, int height = 0);
// The size in pixels of a picture file's bytes (PNG, JPEG or any format the image loader reads).
platform::Result<IVec2> ImagePixelSize(std::span<const uint8_t> bytes, std::string_view name);
// Writes RGBA pixels (rows top first) to a JPEG file, opaque, at quality 1 to 100.
platform::Status WriteJpeg(const std::string& path, const Bitmap& picture, int quality = 92);

}  // namespace engine
