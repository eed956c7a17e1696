#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiOverlay.h"

namespace engine::test {

namespace {

// A rounded rectangle of size x size pixels: a vertical gradient from top to bottom colour, a darker lip along
// the bottom and a soft edge; for nine-slicing with borders of radius.
std::vector<uint8_t> RoundedBox(int size, int radius, Color top, Color bottom, Color lip) {
  std::vector<uint8_t> pixels(size_t(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float px = float(x) + 0.5f, py = float(y) + 0.5f;
      float cx = std::clamp(px, float(radius), float(size - radius)),
            cy = std::clamp(py, float(radius), float(size - radius));
      float distance = std::hypot(px - cx, py - cy);
      float coverage = Clamp01(float(radius) - distance + 0.5f);
      Color c = Color::Lerp(top, bottom, py / float(size));
      if (py > float(size) - float(radius) * 0.45f) c = lip;
      uint8_t* out = &pixels[size_t(y * size + x) * 4];
      out[0] = uint8_t(c.r * 255);
      out[1] = uint8_t(c.g * 255);
      out[2] = uint8_t(c.b * 255);
      out[3] = uint8_t(coverage * c.a * 255);
    }
  return pixels;
}

class UiRendererTest : public engine::testing::GlTest {
 protected:
  UiRendererTest() {
    width = 540;
    height = 960;
  }
  Runtime runtime;
  Input& input = runtime.AddSystem<Input>();
  UiSystem& ui = runtime.AddSystem<UiSystem>(&input);
};

Color PixelAt(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch + ptrdiff_t(x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace

// Draws a small screen (a panel with a title, a clipped list of rows and two buttons) at a 9:16 phone size, saves
// it as a PNG for a person to look at, and checks a few pixels.
TEST_F(UiRendererTest, DrawsATestCanvas) {
  UiRenderer renderer;
  ASSERT_TRUE(renderer.IsReady()) << renderer.Error();
  ui.SetScreenSize({float(width), float(height)});
  std::string fredoka = std::string(VANTOREL_SOURCE_DIR) + "/assets/fonts/Fredoka-Bold.ttf";
  Font& font =
      std::filesystem::exists(fredoka) ? ui.LoadFont("title", fredoka) : ui.LoadFont("title", testBoldFontPath);

  auto box = [&](const char* key, Color top, Color bottom, Color lip) {
    std::vector<uint8_t> pixels = RoundedBox(96, 40, top, bottom, lip);
    return ui.AddSprite(key, 96, 96, pixels.data(), {96, 96}, Vec4(40));
  };
  Sprite panel = box("panel", Color::Hex(0xFFF6E5), Color::Hex(0xFFF1D6), Color::Hex(0xF0C987));
  Sprite green = box("green", Color::Hex(0x7BE06E), Color::Hex(0x4CC93F), Color::Hex(0x2E9A25));
  Sprite amber = box("amber", Color::Hex(0xFFD060), Color::Hex(0xFFB020), Color::Hex(0xC98200));
  Sprite ribbon = box("ribbon", Color::Hex(0x78A9FF), Color::Hex(0x4C8DFF), Color::Hex(0x2F63C9));

  GameObject& root = GameObject::Create("canvas");
  root.Add<Canvas>();
  auto image = [&](GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) -> Image& {
    GameObject& o = GameObject::Create(name, &parent);
    o.Add<RectTransform>().Place(anchor, position, size);
    return o.Add<Image>();
  };
  auto label = [&](GameObject& parent, const char* text, float size, Color color) -> Text& {
    GameObject& o = GameObject::Create("label", &parent);
    o.Add<RectTransform>().Stretch({24, 16}, {24, 24});
    Text& t = o.Add<Text>();
    t.font = &font;
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.shrinkToFit = true;
    return t;
  };
  Image& sky = image(root, "sky", {0.5f, 0.5f}, {0, 0}, {0, 0});
  sky.rectTransform().Stretch();
  // The sky is a texture of its own, outside the atlas: a vertical gradient.
  std::vector<uint8_t> gradient(size_t{4} * 64);
  for (int y = 0; y < 64; ++y) {
    Color c = Color::Lerp(Color::Hex(0x5AB8F5), Color::Hex(0xC9F0FF), float(y) / 63.0f);
    uint8_t texel[4] = {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255};
    std::memcpy(&gradient[size_t(y) * 4], texel, 4);
  }
  TextureResult skyTexture = Texture::FromPixels(1, 64, gradient);
  ASSERT_TRUE(skyTexture) << skyTexture.error;
  sky.sprite = {renderer.AddExternalTexture(skyTexture.texture), {0, 0, 1, 1}, {1080, 1920}, {}};

  Image& card = image(root, "panel", {0.5f, 0.5f}, {0, 80}, {920, 1180});
  card.sprite = panel;
  card.type = ImageType::Sliced;
  Image& title = image(card.gameObject(), "ribbon", {0.5f, 1}, {0, 40}, {700, 150});
  title.sprite = ribbon;
  title.type = ImageType::Sliced;
  Text& titleText = label(title.gameObject(), "Daily <color=#FFD060>Rewards</color>", 72, Color::White());
  titleText.outlineColor = Color::Hex(0x2F3A80);
  titleText.outlineWidth = 5;
  titleText.shadowOffset = {0, -6};
  titleText.shadowColor = Color::Hex(0x1E2650).WithAlpha(0.6f);

  GameObject& list = GameObject::Create("list", &card.gameObject());
  list.Add<RectTransform>().Place({0.5f, 0.5f}, {0, 70}, {800, 640});
  list.Add<RectMask>();
  GameObject& content = GameObject::Create("content", &list);
  auto& contentRect = content.Add<RectTransform>();
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.anchoredPosition = {0, 60};  // scrolled a little: the first row is cut by the mask
  contentRect.sizeDelta = {0, 0};
  auto& column = content.Add<VerticalLayoutGroup>();
  column.spacing = 20;
  column.expandChildWidth = true;
  content.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 6; ++i) {
    Image& row = image(content, "row", {0, 1}, {0, 0}, {800, 150});
    row.sprite = panel;
    row.type = ImageType::Sliced;
    row.color = Color::Hex(0xF0C987);
    row.gameObject().Add<LayoutElement>().preferredSize = {-1, 150};
    Text& t = label(row.gameObject(), "", 52, Color::Hex(0x3A2E5C));
    t.text = "Day " + std::to_string(i + 1) + "  <b><color=#4CC93F>+" + std::to_string(50 * (i + 1)) + "</color></b>";
    t.horizontal = HorizontalAlign::Left;
    Image& meter = image(row.gameObject(), "meter", {1, 0.5f}, {-70, 0}, {100, 100});
    meter.type = ImageType::Filled;
    meter.fillMethod = FillMethod::Radial;
    meter.fillAmount = float(i + 1) / 6.0f;
    meter.color = Color::Hex(0x4C8DFF);
  }
  auto button = [&](const char* name, Sprite sprite, Vec2 position, const char* text) {
    Image& b = image(card.gameObject(), name, {0.5f, 0}, position, {380, 150});
    b.sprite = sprite;
    b.type = ImageType::Sliced;
    b.gameObject().Add<Button>();
    Text& t = label(b.gameObject(), text, 64, Color::White());
    t.outlineColor = Color::Hex(0x1F5A18);
    t.outlineWidth = 4;
    t.shadowOffset = {0, -5};
  };
  button("claim", green, {-210, 110}, "Claim");
  button("double", amber, {210, 110}, "Double it with a video");

  runtime.Step(1 / 60.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, context->Framebuffer());
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(ui, {float(width), float(height)});
  EXPECT_EQ(renderer.LastDrawCalls(), ui.DrawCommandCount());
  EXPECT_LE(renderer.LastDrawCalls(), 3u);  // the sky, then everything else from the atlas
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  SDL_Surface* shot = ReadFramebuffer(width, height);
  std::string path = ::testing::TempDir() + "ui_canvas.png";
  IMG_SavePNG(shot, path.c_str());
  std::printf("UI test canvas: %s\n", path.c_str());

  auto near = [](Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.1f && std::fabs(a.g - b.g) < 0.1f && std::fabs(a.b - b.b) < 0.1f;
  };
  EXPECT_TRUE(near(PixelAt(shot, 4, 4), Color::Hex(0x5AB8F5)));  // the sky in a corner
  // The claim button's middle edge is green where no letter is; the panel's side is cream.
  Rect claim = root.Find("panel/claim")->Get<RectTransform>()->ScreenRect();
  EXPECT_TRUE(near(PixelAt(shot, int(claim.x + 12), int(claim.Center().y)), Color::Hex(0x4CC93F)) ||
              near(PixelAt(shot, int(claim.x + 12), int(claim.Center().y)), Color::Hex(0x7BE06E)));
  // Above the list, the first row is cut off by the mask: the panel shows there.
  Rect listRect = list.Get<RectTransform>()->ScreenRect();
  Color aboveList = PixelAt(shot, int(listRect.Center().x), int(listRect.y) - 6);
  EXPECT_FALSE(near(aboveList, Color::Hex(0xF0C987)));
  SDL_FreeSurface(shot);
}

// A sprite added to an atlas page after the page was first drawn reaches the screen: the renderer uploads the
// page's changed rows, premultiplied like the rest.
TEST_F(UiRendererTest, ShowsWhatTheAtlasGainsAfterTheFirstDraw) {
  UiRenderer renderer;
  ASSERT_TRUE(renderer.IsReady()) << renderer.Error();
  ui.SetScreenSize({float(width), float(height)});
  std::vector<uint8_t> red(size_t{32} * 32 * 4), halfBlue(size_t{32} * 32 * 4);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255, red[i + 3] = 255;
    halfBlue[i + 2] = 255, halfBlue[i + 3] = 128;
  }
  GameObject& root = GameObject::Create("canvas");
  root.Add<Canvas>();
  auto image = [&](const char* name, Vec2 position) -> Image& {
    GameObject& o = GameObject::Create(name, &root);
    o.Add<RectTransform>().Place({0.5f, 0.5f}, position, {200, 200});
    return o.Add<Image>();
  };
  image("first", {-300, 0}).sprite = ui.AddSprite("red", 32, 32, red.data(), {32, 32}, Vec4(0));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(ui, {float(width), float(height)});
  image("second", {300, 0}).sprite = ui.AddSprite("blue", 32, 32, halfBlue.data(), {32, 32}, Vec4(0));
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(ui, {float(width), float(height)});
  SDL_Surface* shot = ReadFramebuffer(width, height);
  Color left = PixelAt(shot, width / 4, height / 2), right = PixelAt(shot, width * 3 / 4, height / 2);
  SDL_FreeSurface(shot);
  EXPECT_NEAR(left.r, 1, 0.02f);
  EXPECT_NEAR(right.b, 0.5f, 0.03f);  // half of the blue over black: premultiplied on upload
  EXPECT_NEAR(right.r, 0, 0.02f);

  // A sole renderer lets the atlas free a page that takes no more images once it holds it; the picture stays.
  renderer.SetReleasesSealedPages(true);
  std::vector<uint8_t> wide(size_t(2020) * 40 * 4, 255);             // enough for either shape below
  ui.AddSprite("wide", 2000, 40, wide.data(), {2000, 40}, Vec4(0));  // too wide for the rest of page 0: page 1
  ui.AddSprite("tall", 40, 2020, wide.data(), {40, 2020}, Vec4(0));  // no room left beside it: page 2
  ASSERT_TRUE(ui.atlas().IsSealed(0));
  ASSERT_FALSE(ui.atlas().IsSealed(TextureId(ui.atlas().PageCount() - 1)));
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(ui, {float(width), float(height)});
  EXPECT_TRUE(ui.atlas().GetPage(0).pixels.empty());
  EXPECT_FALSE(ui.atlas().GetPage(TextureId(ui.atlas().PageCount() - 1)).pixels.empty());
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Draw(ui, {float(width), float(height)});
  shot = ReadFramebuffer(width, height);
  left = PixelAt(shot, width / 4, height / 2);
  SDL_FreeSurface(shot);
  EXPECT_NEAR(left.r, 1, 0.02f);
}

namespace {
// The UI overlay, counting the pictures of its still layers; without keepStill it hides them from the renderer,
// which then draws all of it every time.
struct Counted final : RenderOverlay {
  Counted(UiOverlay& ui, bool keepStill) : ui(ui), keepStill(keepStill) {}
  bool NeedsRedraw() const override { return ui.NeedsRedraw(); }
  void Draw(int width, int height, uint32_t& drawCalls) override { ui.Draw(width, height, drawCalls); }
  void Cover(OverlayCoverage& coverage) const override { ui.Cover(coverage); }
  uint64_t StillId() const override { return keepStill ? ui.StillId() : 0; }
  void DrawStill(int width, int height, uint32_t& drawCalls) override {
    ++stillDrawn;
    ui.DrawStill(width, height, drawCalls);
  }
  void DrawAboveStill(int width, int height, uint32_t& drawCalls) override {
    ui.DrawAboveStill(width, height, drawCalls);
  }
  UiOverlay& ui;
  bool keepStill;
  int stillDrawn = 0;
};

class StillLayersTest : public engine::testing::GlTest {
 protected:
  StillLayersTest() {
    width = 270;
    height = 480;
  }
  struct Run {
    std::vector<std::vector<uint8_t>> pictures;  // one a frame
    std::vector<uint64_t> stillIds;
    int stillDrawn = 0;
  };
  // A menu (a sky, see-through bands and a button that breathes) under a modal that fades in over a dimmed backdrop,
  // frame by frame; the button stops breathing halfway, and on the tenth frame a band changes. Then the scene and
  // the UI change in turns.
  Run Play(bool keepStill) {
    Run run;
    auto runtime = std::make_unique<Runtime>();
    Input& input = runtime->AddSystem<Input>();
    UiSystem& ui = runtime->AddSystem<UiSystem>(&input);
    ui.SetScreenSize({float(width), float(height)});
    RenderSystem& render = runtime->AddSystem<RenderSystem>(*context, AntiAliasing{.samples = 0, .edgeFilter = true});
    Camera& camera = GameObject::Create("Camera").Add<Camera>();
    camera.SetBackgroundColor(Color::Hex(0x3D4A73));
    UiRenderer renderer;
    UiOverlay overlay(ui, renderer);
    Counted counted(overlay, keepStill);
    render.AddOverlay(&counted);

    GameObject& root = GameObject::Create("canvas");
    root.Add<Canvas>().referenceSize = {270, 480};
    auto image = [&](GameObject& parent, Vec2 position, Vec2 size, Color color) -> Image& {
      GameObject& o = GameObject::Create("image", &parent);
      o.Add<RectTransform>().Place({0.5f, 0.5f}, position, size);
      Image& image = o.Add<Image>();
      image.color = color;
      return image;
    };
    image(root, {0, 0}, {270, 480}, Color::Hex(0x5AB8F5).WithAlpha(0.8f));  // the scene shows through
    image(root, {-40, 60}, {200, 90}, Color(1, 0.95f, 0.85f, 0.6f));
    Image& band = image(root, {30, 20}, {150, 160}, Color(0.3f, 0.8f, 0.3f, 0.45f));
    Image& button = image(root, {0, -150}, {120, 60}, Color::Hex(0x4CC93F));
    GameObject& modal = GameObject::Create("modal", &root);
    modal.Add<RectTransform>().Stretch();
    CanvasGroup& fade = modal.Add<CanvasGroup>();
    image(modal, {0, 0}, {270, 480}, Color(0, 0, 0, 0.5f));  // the backdrop
    image(modal, {0, 10}, {230, 400}, Color::Hex(0xFFF6E5));
    image(modal, {0, 100}, {200, 60}, Color(0.3f, 0.55f, 1, 0.8f));
    auto frame = [&] {
      runtime->Step(1.0f / 60);
      run.pictures.push_back(render.ReadPixels());
      run.stillIds.push_back(overlay.StillId());
    };
    constexpr int Frames = 10;
    for (int i = 0; i < Frames; ++i) {
      fade.alpha = float(i) / Frames;
      if (i < Frames / 2) button.rectTransform().SetSize({120.0f + float(i) * 3, 60});
      if (i == Frames - 1) band.color = Color(0.8f, 0.3f, 0.3f, 0.45f);
      frame();
    }
    fade.alpha = 0.95f;
    frame();
    // The scene changes under the still UI twice, which keeps the whole UI's picture; then the UI changes over the
    // still scene, and the scene under the still UI again.
    for (Color background : {Color::Hex(0x44527E), Color::Hex(0x2B2150)}) {
      camera.SetBackgroundColor(background);
      frame();
    }
    fade.alpha = 1;
    frame();
    camera.SetBackgroundColor(Color::Hex(0x3D4A73));
    frame();
    render.RemoveOverlay(&counted);
    run.stillDrawn = counted.stillDrawn;
    return run;
  }
};
}  // namespace

// A still bottom part of the UI is drawn once into a picture that is kept with the scene, and what changes over it
// is laid over copies of that: every frame looks exactly as if all of it had been drawn.
TEST_F(StillLayersTest, KeptUnderWhatChangesLooksAsIfDrawnWhole) {
  Run kept = Play(true), drawn = Play(false);
  ASSERT_EQ(kept.pictures.size(), drawn.pictures.size());
  for (size_t frame = 0; frame < kept.pictures.size(); ++frame)
    EXPECT_TRUE(kept.pictures[frame] == drawn.pictures[frame]) << "frame " << frame;
  // Nothing is still on the first frame. From the second the sky and the bands are, and they stay the part kept
  // while the button breathes and after it stops, until a band changes: that frame is drawn whole, and from the
  // next only what lies under the band is still.
  EXPECT_EQ(kept.stillIds[0], 0u);
  EXPECT_NE(kept.stillIds[1], 0u);
  for (size_t frame = 2; frame < 9; ++frame) EXPECT_EQ(kept.stillIds[frame], kept.stillIds[1]) << "frame " << frame;
  EXPECT_EQ(kept.stillIds[9], 0u);
  EXPECT_NE(kept.stillIds[10], kept.stillIds[1]);
  EXPECT_NE(kept.stillIds[10], 0u);
  // One picture of the still part for the first frames, another for the eleventh, and a third over the new scene.
  EXPECT_EQ(kept.stillDrawn, 3);
}

}  // namespace engine::test
