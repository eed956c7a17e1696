/*
 * Poses one game board, steps it for ten frames and writes the result to a PNG. The checks cover
 * only the capture's error text and the number of frames drawn; the look itself is left to a
 * person. The camera has to be aimed before the board is built, because the outline camera copies
 * its size and clip planes once. The fixture owns the outline mask, which the outline camera and
 * the renderer reach through a plain pointer.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Renders a small board the way the game frames it and saves it, so that the look can be judged by eye. Set
// VANTOREL_RENDER_SHOT to choose the file.
class RenderScene : public testing::RenderTest {
 protected:
  RenderScene() {
    width = 540;
    height = 960;
    samples = 4;
  }

  // Returns the renderer so that callers can chain the exceptions: no contact shadow, a layer, a
  // rotation.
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

  static std::shared_ptr<Texture> Gradient(Color top, Color bottom) {
    std::vector<uint8_t> pixels(size_t{64} * 4);
    for (int y = 0; y < 64; ++y) {
      // Dividing by 63, not 64, makes row 0 exactly `top` and row 63 exactly `bottom`.
      Color c = Color::Lerp(top, bottom, float(y) / 63);
      uint8_t* p = &pixels[size_t(y) * 4];
      p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
    }
    return Texture::FromPixels(1, 64, pixels).texture;
  }

  static constexpr int HeldLayer = 8;
  std::unique_ptr<RenderTarget> outlineMask;

  void TearDown() override {
    // The base teardown runs while the mask still exists, as the outline camera and the renderer
    // were given its address.
    RenderTest::TearDown();
    outlineMask.reset();
  }

  void BuildBoard() {
    auto& backdrop = GameObject::Create("backdrop").Add<SpriteRenderer>();
    backdrop.SetTexture(Gradient(Color::Hex(0x5AB8F5), Color::Hex(0xC9F0FF)));
    backdrop.SetSize({60, 80});
    backdrop.SetSortingOrder(-100);
    // Smaller z is nearer the viewer: the backdrop lies at 20, and the held box is lifted to -0.9.
    backdrop.transform().SetPosition({0, 0, 20});

    std::vector<uint8_t> chequer(size_t{8} * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        Color c = ((x + y) & 1) ? Color::Hex(0x44527E) : Color::Hex(0x3D4A73);
        uint8_t* p = &chequer[size_t(y * 8 + x) * 4];
        p[0] = uint8_t(c.r * 255), p[1] = uint8_t(c.g * 255), p[2] = uint8_t(c.b * 255), p[3] = 255;
      }
    auto floorMaterial = std::make_shared<Material>();
    floorMaterial->texture = Texture::FromPixels(8, 8, chequer, {.filter = TextureFilter::Nearest}).texture;
    floorMaterial->rim = 0;
    floorMaterial->gloss = 0.05f;
    auto frameMaterial = std::make_shared<Material>();
    frameMaterial->color = Color::Hex(0xFFF1D6);
    auto plastic = std::make_shared<Material>();

    MeshRenderer& floor = Place(RoundedBoxMesh({16.4f, 16.4f, 0.4f}, 0.6f, 0.15f), floorMaterial, {0, 0, 0.4f});
    // The floor overhangs the 16-unit grid by 0.2 on each side. With u from 0 to 1 across the
    // mesh, u * 1.025 - 0.0125 is 0 at 0.2 units in and 1 at 16.2, so each texel covers one 2-unit
    // cell.
    floor.SetTextureTransform({16.4f / 16, 16.4f / 16, -0.2f / 16, -0.2f / 16});
    Place(TrayMesh({17.8f, 17.8f, 1.0f}, 1.3f, 0.7f, 0.95f), frameMaterial, {0, 0, 0.4f}).SetContactShadow(false);

    // Boxes on a grid of 2-unit cells: first cell (column, row from the bottom), size in cells, colour.
    struct Box {
      IVec2 cell, cells;
      uint32_t color;
      int cups;
    };
    const Box boxes[] = {{{0, 2}, {1, 3}, 0xF2504B, 2}, {{2, 5}, {2, 2}, 0x4CC93F, 3}, {{4, 7}, {3, 1}, 0x4C8DFF, 1},
                         {{5, 1}, {2, 1}, 0xFFB020, 2}, {{1, 0}, {3, 1}, 0x9B5CFF, 2}, {{7, 3}, {1, 2}, 0x2EC4C4, 0},
                         {{3, 3}, {2, 1}, 0xFF6FA8, 1}};
    auto well = WellMesh(0.66f);
    auto cup = TumblerMesh(0.5f, 0.64f, 1.5f);
    auto straw = TumblerMesh(0.08f, 0.08f, 1.4f, 12);
    auto lid = LidMesh(0.7f, 0.22f);
    auto white = std::make_shared<Material>();
    for (const Box& box : boxes) {
      Vec2 size = Vec2(box.cells) * 2.0f;
      // The grid is centred on the origin. The red box at cell (0, 2), 1 by 3 cells, has size (2,
      // 6) and centre (0, 4) - 8 + (1, 3) = (-7, -1).
      Vec2 centre = Vec2(box.cell) * 2.0f - Vec2(8) + size * 0.5f;
      Color color = Color::Hex(box.color);
      // The pink box is held: lifted, tilted and outlined.
      bool held = box.color == 0xFF6FA8;
      float lift = held ? -0.9f : 0.0f;
      // Trimming 0.16 leaves a gap between neighbouring boxes. Only the tray joins the held layer,
      // so the outline follows its silhouette and not the cups.
      Place(TrayMesh({size.x - 0.16f, size.y - 0.16f, 0.9f}, 0.55f, 0.3f, 0.5f), plastic, {centre, lift}, color)
          .gameObject()
          .SetLayer(held ? HeldLayer : 0);
      int placed = 0;
      for (int y = 0; y < box.cells.y; ++y)
        for (int x = 0; x < box.cells.x; ++x) {
          Vec2 at = Vec2(box.cell + IVec2(x, y)) * 2.0f - Vec2(7);
          Place(well, plastic, {at, lift - 0.4f}, Color::Lerp(color, Color::White(), 0.25f)).SetContactShadow(false);
          // Each cell has its well by now; cups fill the first cells, row by row from the bottom.
          // The green box, 2 by 2 with 3 cups, leaves only its top right well empty.
          if (placed++ >= box.cups) continue;
          Color cupColor = Color::Lerp(color, Color::White(), 0.08f);
          Place(cup, plastic, {at, lift - 0.42f}, cupColor);
          // The 1.5 matches the cup mesh's length, which puts the lid at the cup's far end.
          Place(lid, plastic, {at, lift - 0.42f - 1.5f}, Color::Lerp(color, Color::White(), 0.5f))
              .SetContactShadow(false);
          MeshRenderer& s = Place(straw, white, {at + Vec2(0.18f, 0.12f), lift - 0.42f - 1.6f});
          s.SetContactShadow(false);
          s.transform().SetLocalRotation(EulerDegrees(-28, 14, 0));
        }
    }

    // Frosted ice over the cyan box.
    auto ice = std::make_shared<Material>();
    ice->translucent = true;
    ice->color = Color(0.92f, 0.97f, 1.0f, 0.62f);
    ice->rim = 0.8f;
    ice->gloss = 0.6f;
    // Placed by hand: the cyan box's cell works out to centre (7, 0), so moving that box means
    // moving the ice too.
    Place(RoundedBoxMesh({2.1f, 4.1f, 1.3f}, 0.5f, 0.35f), ice, {7, -0.9f + 0.9f, 0}).SetContactShadow(false);

    outlineMask = std::make_unique<RenderTarget>(render->ScreenWidth(), render->ScreenHeight());
    // The outline camera rides on the main one, so that it always sees the same.
    auto& outlineCamera = GameObject::Create("OutlineCamera", &camera->gameObject()).Add<Camera>();
    outlineCamera.SetOrthographicSize(camera->OrthographicSize());
    outlineCamera.SetClipPlanes(camera->Near(), camera->Far());
    outlineCamera.SetDepth(-1);
    outlineCamera.SetTarget(outlineMask.get());
    outlineCamera.SetDrawSilhouettes(true);
    outlineCamera.SetBackgroundColor(Color::Clear());
    outlineCamera.SetCullingMask(1u << HeldLayer);
    render->SetOutline({.mask = outlineMask.get(), .color = Color::White(), .thickness = 2});

    auto& burst = GameObject::Create("burst").Add<ParticleSystem>();
    burst.transform().SetPosition({-1, -5, -1.5f});
    burst.settings.bursts = {{0, 60}};
    burst.settings.speed = {3, 7};
    burst.settings.size = {0.35f, 0.8f};
    // Even the shortest life, 0.8 s, outlasts the ten steps of about 0.17 s in total, which the
    // test's frame count relies on.
    burst.settings.lifetime = {0.8f, 1.2f};
    burst.settings.colorA = Color::Hex(0xFFFFFF);
    burst.settings.colorB = Color::Hex(0xB98CFF);
    burst.settings.gravity = {0, -6, 0};
    burst.settings.alphaOverLifetime = LifetimeCurve::Line(1, 0);
    burst.settings.direction = {0, 0.4f, -1};
    burst.settings.spread = 70;
  }
};

TEST_F(RenderScene, BoardScreenshot) {
  AimCamera(*camera, tilt, 16.6f);
  BuildBoard();
  for (int i = 0; i < 10; ++i) runtime->Step(1.0f / 60);
  const char* out = std::getenv("VANTOREL_RENDER_SHOT");
  std::string path = out ? out : ::testing::TempDir() + "render-board.png";
  EXPECT_EQ(render->CaptureToPng(path), "");
  // Read after the capture, so ten also means that the capture counted no extra frame.
  EXPECT_EQ(render->Stats().framesDrawn, 10u) << "live particles redraw every frame";
}

}  // namespace
}  // namespace engine
