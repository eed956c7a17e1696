// The game's icon, the window's and the desktop entry's picture: it draws from its SVG as a square tile whose
// rounded corners stay clear.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"

namespace {

TEST(AppIcon, DrawsASquareTileWithClearCorners) {
  std::ifstream in(std::filesystem::path(VANTOREL_SOURCE_DIR) / "assets" / "svg" / "app_icon.svg", std::ios::binary);
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened also reads as empty, so the test stops here before the
  // rasteriser gets it.
  ASSERT_FALSE(svg.empty());
  auto drawn = engine::RasteriseSvg({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, "app_icon", 256, 256);
  ASSERT_TRUE(drawn) << drawn.Message();
  const engine::Bitmap& icon = drawn.Value();
  ASSERT_EQ(icon.width, 256);
  ASSERT_EQ(icon.height, 256);
  // Four bytes a pixel, row after row, with alpha last: (253, 2) is byte (2 * 256 + 253) * 4 + 3 =
  // 3063.
  auto alpha = [&](int x, int y) { return icon.rgba[(size_t(y) * 256 + size_t(x)) * 4 + 3]; };
  for (auto [x, y] : {std::pair{2, 2}, {253, 2}, {2, 253}, {253, 253}}) EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  for (auto [x, y] : {std::pair{128, 128}, {40, 60}, {216, 200}}) EXPECT_EQ(alpha(x, y), 255) << x << "," << y;
  std::string shot = ::testing::TempDir() + "/app_icon.png";
  // WritePng returns an empty string on success; a picture that cannot be written only goes
  // unmentioned and does not fail the test.
  if (engine::RenderSystem::WritePng(shot, icon.rgba, icon.width, icon.height).empty())
    std::printf("app icon: %s\n", shot.c_str());
}

}  // namespace
