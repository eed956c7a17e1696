#pragma once
// How each stretchable picture in assets/svg is cut into nine: the borders keep their size, the middle stretches.
// Borders are in the picture's own units (its SVG width and height), so they scale with it.
#include <array>
#include <optional>
#include <string_view>

namespace content {

struct SpriteSlice {
  std::string_view sprite;
  float width, height;  // the picture's natural size
  float left, top, right, bottom;
};

inline constexpr std::array<SpriteSlice, 29> spriteSlices = {{
    {"panel", 200, 216, 56, 56, 56, 72},
    {"panel_inset", 120, 120, 32, 32, 32, 32},
    {"ribbon_blue", 420, 140, 112, 40, 112, 40},
    {"ribbon_red", 420, 140, 112, 40, 112, 40},
    {"ribbon_violet", 420, 140, 112, 40, 112, 40},
    {"ribbon_orange", 420, 140, 112, 40, 112, 40},
    {"button_green", 200, 140, 44, 44, 44, 52},
    {"button_amber", 200, 140, 44, 44, 44, 52},
    {"button_violet", 200, 140, 44, 44, 44, 52},
    {"button_red", 200, 140, 44, 44, 44, 52},
    {"button_blue", 200, 140, 44, 44, 44, 52},
    {"button_orange", 200, 140, 44, 44, 44, 52},
    {"button_grey", 200, 140, 44, 44, 44, 52},
    {"pill", 240, 96, 48, 40, 48, 50},
    {"progress_track", 200, 56, 28, 24, 28, 28},
    {"progress_fill_green", 200, 48, 24, 22, 24, 22},
    {"progress_fill_amber", 200, 48, 24, 22, 24, 22},
    {"progress_fill_blue", 200, 48, 24, 22, 24, 22},
    {"tab_on", 200, 128, 44, 48, 44, 8},
    {"tab_off", 200, 128, 44, 48, 44, 8},
    {"reward_tile", 160, 176, 40, 44, 40, 48},
    {"price_tag", 240, 100, 56, 30, 30, 30},
    {"list_row", 400, 128, 36, 36, 36, 40},
    {"list_row_highlight", 400, 128, 36, 36, 36, 40},
    {"tooltip", 200, 128, 40, 36, 40, 40},
    {"toggle_on", 176, 104, 52, 50, 52, 52},
    {"toggle_off", 176, 104, 52, 50, 52, 52},
    {"backdrop", 1080, 1920, 0, 0, 0, 0},
    {"menu_tab_selector", 200, 180, 48, 48, 48, 48},
}};

// The slice of a stretchable picture; nothing for pictures that only scale (icons, emblems).
constexpr std::optional<SpriteSlice> FindSlice(std::string_view sprite) {
  for (const SpriteSlice& slice : spriteSlices)
    if (slice.sprite == sprite) return slice;
  return std::nullopt;
}

}  // namespace content
