#pragma once
// The emblems printed on cup lids and in tray wells, so that a colour can be told by shape as well as by hue.
// Each names a white picture in assets/svg/emblem_<name>.svg, tinted at draw time.
#include <array>
#include <string_view>

namespace content {

// Ordered so that the first six are the silhouettes least alike, for the early levels that use only six colours.
inline constexpr std::array<std::string_view, 17> emblemNames = {
    "star", "heart",  "moon",  "drop", "leaf",   "bolt",    "lemon", "berry", "flower",
    "sun",  "cherry", "shell", "fish", "clover", "diamond", "apple", "cloud",
};

}  // namespace content
