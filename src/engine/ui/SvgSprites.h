#pragma once
// UI sprites from SVG drawings, rasterised at the screen's density so they stay sharp.
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "platform/Result.h"

namespace engine {

class UiSystem;

// Adds the drawing as sprite key, sized in canvas units by its own width and height and rasterised at density
// pixels per unit; border is the nine-slice border in units (left, bottom, right, top).
platform::Status AddSvgSprite(UiSystem& ui, std::string key, std::span<const uint8_t> svg, float density,
                              Vec4 border = Vec4(0));

}  // namespace engine
