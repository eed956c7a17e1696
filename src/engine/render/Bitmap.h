#pragma once
// Pictures in main memory: SVG drawings rasterised to RGBA pixels for the UI's atlas.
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

}  // namespace engine
