#include "engine/render/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The size read from the root element must be the one the rasteriser itself gives the drawing, whichever way the
// root states it.
TEST(SvgNaturalSizeTest, MatchesTheRasterisersOwnSize) {
  struct Case {
    const char* root;
    Vec2 size;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64" viewBox="0 0 128 64">)", {128, 64}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="9" width='10.5px' height="20">)", {11, 20}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 40">)", {30, 40}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="48" viewBox="0 0 96 48">)", {96, 48}},
  };
  for (const Case& c : cases) {
    std::string svg = std::string("<?xml version=\"1.0\"?>\n") + c.root + R"(<rect width="5" height="5"/></svg>)";
    auto size = SvgNaturalSize(Bytes(svg), "case");
    ASSERT_TRUE(size) << c.root << ": " << size.Message();
    EXPECT_EQ(size.Value(), c.size) << c.root;
    auto bitmap = RasteriseSvg(Bytes(svg), "case", int(c.size.x), int(c.size.y));
    ASSERT_TRUE(bitmap) << c.root;
    EXPECT_EQ(bitmap.Value().width, int(c.size.x)) << c.root;
  }
}

}  // namespace
}  // namespace engine
