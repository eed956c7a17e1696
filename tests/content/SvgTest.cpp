// Every picture in assets/svg goes through the same rasteriser the game uses, at a small and a large size: a file
// it cannot read, or one that comes out empty, fails here rather than as a hole on a screen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path svgFolder = std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets" / "svg";

std::vector<std::filesystem::path> SvgFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(svgFolder))
    if (entry.path().extension() == ".svg") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Fraction of pixels that are not fully transparent.
float CoveredFraction(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  size_t covered = 0;
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) covered += row[x * 4 + 3] != 0;
  }
  float fraction = float(covered) / float(rgba->w * rgba->h);
  SDL_FreeSurface(rgba);
  return fraction;
}

}  // namespace

TEST(Svg, EveryPictureRasterisesAtTwoSizes) {
  std::vector<std::filesystem::path> files = SvgFiles();
  ASSERT_GE(files.size(), 60u);
  for (const auto& file : files) {
    for (int size : {48, 256}) {
      SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
      ASSERT_NE(stream, nullptr) << file;
      SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, size, size);
      SDL_RWclose(stream);
      ASSERT_NE(surface, nullptr) << file << ": " << IMG_GetError();
      EXPECT_EQ(std::max(surface->w, surface->h), size) << file;
      EXPECT_GT(CoveredFraction(surface), 0.05f) << file.filename() << " at " << size;
      SDL_FreeSurface(surface);
    }
  }
}

// The rasteriser skips what it does not know without a word, so the folder keeps to what it draws.
TEST(Svg, PicturesAvoidWhatTheRasteriserIgnores) {
  for (const auto& file : SvgFiles()) {
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    std::string text(size_t(SDL_RWsize(stream)), '\0');
    SDL_RWread(stream, text.data(), 1, text.size());
    SDL_RWclose(stream);
    for (const char* unsupported : {"<clipPath", "<filter", "<use", "<text", "rgba(", "<style", "<mask"})
      EXPECT_EQ(text.find(unsupported), std::string::npos) << file.filename() << " uses " << unsupported;
  }
}
