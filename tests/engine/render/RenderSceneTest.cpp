#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

class RenderScene : public testing::RenderTest {
 protected:
  RenderScene() {
    width = 360;
    height = 640;
    samples = std::getenv("VANTOREL_SAMPLES") ? std::atoi(std::getenv("VANTOREL_SAMPLES")) : 4;
  }

  MeshRenderer& Place(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 position,
                      Color color = Color::White()) {
    GameObject& object = GameObject::Create("piece");
    object.transform().SetPosition(position);
    auto& renderer = object.Add<MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetMaterial(std::move(material));
    renderer.SetColor(color);
    return renderer;
  }

  // A little board: a slate chequer floor in a cream frame, trays and tumblers on it.
  void BuildBoard() {
    std::vector<uint8_t> chequer(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        Color c = ((x + y) & 1) ? Color::Hex(0x44527E) : Color::Hex(0x3D4A73);
        uint8_t* p = &chequer[size_t(y * 8 + x) * 4];
        p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
      }
    auto floorMaterial = std::make_shared<Material>();
    floorMaterial->texture =
        Texture::FromPixels(8, 8, chequer, {.filter = TextureFilter::Nearest, .wrap = TextureWrap::Repeat}).texture;
    floorMaterial->rim = 0;
    floorMaterial->gloss = 0.05f;
    auto frameMaterial = std::make_shared<Material>();
    frameMaterial->color = Color::Hex(0xFFF1D6);
    auto plastic = std::make_shared<Material>();

    Place(RoundedBoxMesh({16.4f, 16.4f, 0.4f}, 0.6f, 0.15f), floorMaterial, {0, 0, 0.4f});
    MeshRenderer& frame = Place(TrayMesh({17.6f, 17.6f, 1.0f}, 1.2f, 0.6f, 0.95f), frameMaterial, {0, 0, 0.4f});
    frame.SetContactShadow(false);

    auto tray1 = TrayMesh({3.8f, 3.8f, 1.0f}, 0.7f, 0.35f, 0.55f);
    auto tray2 = TrayMesh({3.8f, 7.8f, 1.0f}, 0.7f, 0.35f, 0.55f);
    auto tray3 = TrayMesh({7.8f, 3.8f, 1.0f}, 0.7f, 0.35f, 0.55f);
    Place(tray2, plastic, {-5, 2, 0}, Color::Hex(0xF2504B));
    Place(tray1, plastic, {-1, 4, 0}, Color::Hex(0x4CC93F));
    Place(tray3, plastic, {3, 4, 0}, Color::Hex(0x4C8DFF));
    Place(tray1, plastic, {5, -4, 0}, Color::Hex(0xFFB020));
    Place(tray3, plastic, {-1, -4, 0}, Color::Hex(0x9B5CFF));
    Place(tray1, plastic, {1, 0, 0}, Color::Hex(0x4CC93F));

    auto cup = TumblerMesh(0.55f, 0.7f, 1.7f);
    auto straw = TumblerMesh(0.07f, 0.07f, 2.4f, 12);
    auto strawMaterial = std::make_shared<Material>();
    strawMaterial->color = Color::Hex(0xFFFFFF);
    const std::pair<Vec2, uint32_t> cups[] = {{{-5, 3}, 0xF2504B}, {{-5, 1}, 0xF2504B},  {{-1, 4}, 0x4CC93F},
                                              {{5, -4}, 0xFFB020}, {{-2, -4}, 0x9B5CFF}, {{0, -4}, 0x9B5CFF},
                                              {{5, 1}, 0x4C8DFF},  {{5, -1}, 0xFFB020}};
    for (auto [at, color] : cups) {
      float floorZ = -0.45f;
      Place(cup, plastic, {at.x, at.y, floorZ}, Color::Hex(color));
      Place(straw, strawMaterial, {at.x + 0.2f, at.y + 0.1f, floorZ - 1.2f}).SetContactShadow(false);
    }
  }
};

TEST_F(RenderScene, BoardScreenshot) {
  BuildBoard();
  AimCamera(*camera, tilt, 17);
  runtime->Step(1.0f / 60);
  const char* out = std::getenv("VANTOREL_RENDER_SHOT");
  std::string path = out ? out : ::testing::TempDir() + "render-board.png";
  EXPECT_EQ(render->CaptureToPng(path), "");
  EXPECT_GT(render->Stats().drawCalls, 0u);
}

}  // namespace
}  // namespace engine
