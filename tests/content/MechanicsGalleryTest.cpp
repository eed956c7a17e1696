// Draws every box mechanic and booster through the real renderer and saves the picture for a person to look at.
// Set VANTOREL_MECHANICS_SHOT to choose the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "content/samples/MechanicsGallery.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using namespace engine;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class MechanicsGallery : public engine::testing::RenderTest {
 protected:
  MechanicsGallery() {
    width = 540;
    height = 960;
    samples = 4;
  }
};

TEST_F(MechanicsGallery, Screenshot) {
  std::string fonts = std::string(VANTOREL_SOURCE_DIR) + "/assets/fonts/";
  runtime->AddSystem<WorldFonts>().AddFont("fredoka", ReadFile(fonts + "Fredoka-SemiBold.ttf"),
                                           ReadFile(fonts + "Fredoka-Bold.ttf"));
  camera->SetBackgroundColor(Color::Hex(0x8FD3F8));
  AimCamera(*camera, tilt, 12.5f);
  GameObject& root = GameObject::Create("Gallery");
  content::BuildMechanicsGallery(root);
  for (int i = 0; i < 14; ++i) runtime->Step(1.0f / 60);
  const char* out = std::getenv("VANTOREL_MECHANICS_SHOT");
  std::string path = out ? out : ::testing::TempDir() + "mechanics-gallery.png";
  EXPECT_EQ(render->CaptureToPng(path), "");
}

}  // namespace
