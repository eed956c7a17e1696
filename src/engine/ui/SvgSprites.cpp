/*
 * Measures an SVG, rasterises it at a whole pixel width and registers the bitmap as a sprite,
 * stopping at the first failure.
 */
#include "engine/ui/SvgSprites.h"

#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/ui/UiSystem.h"

namespace engine {

platform::Status AddSvgSprite(UiSystem& ui, std::string key, std::span<const uint8_t> svg, float density, Vec4 border) {
  auto size = SvgNaturalSize(svg, key);
  if (!size) return size.ToStatus();
  // A width of 24.4 units at density 2 gives 49 pixels; a tiny one still gets 1.
  auto bitmap = RasteriseSvg(svg, key, std::max(1, int(std::lround(size.Value().x * density))));
  if (!bitmap) return bitmap.ToStatus();
  const Bitmap& b = bitmap.Value();
  ui.AddSprite(std::move(key), b.width, b.height, b.rgba.data(), size.Value(), border);
  return {};
}

}  // namespace engine
