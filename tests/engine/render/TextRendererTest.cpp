/*
 * Draws a text component with the engine's renderer and judges it by the pixels read back. The
 * fixture makes a small square picture with a black background and registers one font. Count
 * renders afresh before it tallies near-white and near-red pixels, so a change to the text shows
 * up in the next call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/RenderFixture.h"
#include "engine/render/TextRenderer.h"

namespace engine {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TextRendererTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, so the size is already in place when that runs.
    width = height = 128;
    RenderTest::SetUp();
    // The base can leave runtime null, and AddSystem below would dereference it.
    if (!runtime) return;
    camera->SetBackgroundColor(Color::Black());
    std::string fonts = std::string(VANTOREL_SOURCE_DIR) + "/assets/fonts/";
    runtime->AddSystem<WorldFonts>().AddFont("fredoka", ReadFile(fonts + "Fredoka-SemiBold.ttf"),
                                             ReadFile(fonts + "Fredoka-Bold.ttf"));
  }
  // How many pixels of the picture are mostly white, and how many mostly the outline's red.
  std::pair<int, int> Count() {
    render->Render(true);
    std::vector<uint8_t> pixels = render->ReadPixels();
    int white = 0, red = 0;
    // Four bytes a pixel; the fourth is not looked at.
    for (size_t i = 0; i < pixels.size(); i += 4) {
      white += pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
      red += pixels[i] > 200 && pixels[i + 1] < 60 && pixels[i + 2] < 60;
    }
    return {white, red};
  }
};

TEST_F(TextRendererTest, DrawsLettersCentredOnTheObjectWithTheirOutline) {
  auto& text = GameObject::Create("Counter").Add<TextRenderer>();
  text.transform().SetRotation(camera->transform().Rotation());  // facing the camera
  text.SetHeight(3);
  text.SetText("");
  EXPECT_EQ(Count().first, 0);
  text.SetText("88");
  auto [white, red] = Count();
  EXPECT_GT(white, 200);
  EXPECT_EQ(red, 0);
  // The letters sit around the centre of the picture, where the object is.
  Color centre = render->ReadPixel(width / 2 - 12, height / 2);
  Color corner = render->ReadPixel(2, 2);
  // The sum is 3 for pure white and 0 for black, so above 2 means a bright pixel.
  EXPECT_GT(centre.r + centre.g + centre.b, 2.0f) << "no letter at the centre";
  EXPECT_LT(corner.r + corner.g + corner.b, 0.1f);
  text.SetOutline(Color::Hex(0xFF0000), 0.3f);
  EXPECT_GT(Count().second, 50);
}

}  // namespace
}  // namespace engine
