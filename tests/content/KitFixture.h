/*
 * Gives kit tests a canvas to build on: a test makes one KitWorld and adds widgets to its canvas.
 * The constructor loads the font first, then rasterises the pictures through LoadSprites, and then
 * adds the skin, which takes the UI system and the font. Density changes only the number of
 * pixels, because each sprite is registered with its natural size as well.
 */
#pragma once
// A runtime with the UI system, the game's font and every picture of assets/svg loaded, and the kit's skin.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "content/Slices.h"
#include "content/kit/Skin.h"
#include "engine/Runtime.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace content::test {

inline const std::filesystem::path assetFolder = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets";

// Rasterises every picture at density pixels per unit into the UI system, with its slice borders.
inline void LoadSprites(engine::UiSystem& ui, float density) {
  for (const auto& entry : std::filesystem::directory_iterator(assetFolder / "svg")) {
    if (entry.path().extension() != ".svg") continue;
    SDL_RWops* stream = SDL_RWFromFile(entry.path().c_str(), "rb");
    // The first load only learns the natural size, which becomes the sprite's size in units.
    SDL_Surface* natural = IMG_LoadSVG_RW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(natural, nullptr) << entry.path();
    engine::Vec2 size{float(natural->w), float(natural->h)};
    SDL_FreeSurface(natural);
    stream = SDL_RWFromFile(entry.path().c_str(), "rb");
    // The width is rounded and kept at 1 or more: 101 units at density 0.5 give 51 pixels. Height
    // 0 keeps the proportions.
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(stream, std::max(1, int(size.x * density + 0.5f)), 0);
    SDL_RWclose(stream);
    ASSERT_NE(loaded, nullptr) << entry.path();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint8_t> pixels(size_t(rgba->w) * rgba->h * 4);
    // Rows are copied one by one because a surface's pitch may be larger than width times 4.
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(&pixels[size_t(y) * rgba->w * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                  size_t(rgba->w) * 4);
    std::string key = entry.path().stem().string();
    engine::Vec4 border{0};
    // The border order is left, bottom, right, top; a picture without a slice keeps zeros.
    if (auto slice = FindSlice(key)) border = {slice->left, slice->bottom, slice->right, slice->top};
    ui.AddSprite(key, rgba->w, rgba->h, pixels.data(), size, border);
    SDL_FreeSurface(rgba);
  }
}

struct KitWorld {
  explicit KitWorld(float density = 1, const Theme& theme = StandardTheme()) {
    engine::Font& font = ui.LoadFont("fredoka", (assetFolder / "fonts" / "Fredoka-SemiBold.ttf").string(),
                                     (assetFolder / "fonts" / "Fredoka-Bold.ttf").string());
    LoadSprites(ui, density);
    runtime.AddSystem<kit::Skin>(ui, &font, theme);
    canvas.Add<engine::Canvas>();
  }
  // Must stay first: the members below are initialised in this order, and ui is a system inside
  // the runtime.
  engine::Runtime runtime;
  engine::UiSystem& ui = runtime.AddSystem<engine::UiSystem>(nullptr, 4096);
  engine::GameObject& canvas = engine::GameObject::Create("Canvas");
};

}  // namespace content::test
