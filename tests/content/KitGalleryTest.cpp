// Draws a sample screen built from the kit through the real renderer, in both seasons, and saves the pictures for a
// person to look at; a few pixels are checked so that a broken picture or slice fails here.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "content/KitFixture.h"
#include "content/kit/Kit.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using namespace content;

namespace {

// A row or column of widgets pinned to a place on the canvas.
GameObject& Strip(GameObject& canvas, Vec2 anchor, Vec2 position, Vec2 size, bool vertical) {
  GameObject& strip = kit::Node(canvas, "Strip", size);
  strip.GetOrAdd<RectTransform>().Place(anchor, position, size);
  // Both branches of the conditional need one type, so the vertical group is cast to the shared
  // base and the horizontal one converts to it.
  LinearLayoutGroup& group =
      vertical ? static_cast<LinearLayoutGroup&>(strip.Add<VerticalLayoutGroup>()) : strip.Add<HorizontalLayoutGroup>();
  group.spacing = 24;
  group.childAlignment = {0.5f, 0.5f};
  // Without expansion the children keep their own widths and heights, and spare room stays around
  // them.
  group.expandChildWidth = group.expandChildHeight = false;
  return strip;
}

// Handles to the two buttons whose pixels are checked later. kit::Dialog fills them through the
// pointers it is given, and they can be used only while the world that owns the buttons exists.
struct Sample {
  Weak<Button> close, refill;
};

// The order of creation matters: the sky comes first and the dialog last, so that the dialog's
// dimming lies over everything else. The corner check in the test relies on this.
Sample BuildSample(const Theme& theme, GameObject& canvas) {
  GameObject& sky = GameObject::Create("Sky", &canvas);
  sky.GetOrAdd<RectTransform>().Stretch();
  // The sky has to fill the whole canvas whatever its shape, so its proportions are given up.
  kit::AddSprite(sky, theme.backdropSprite).preserveAspect = false;

  // Anchors run from {0, 0} at the bottom left to {1, 1} at the top right. This strip hangs from
  // the top centre, so its y offset of -30 points down; the strips anchored at y 0 use positive
  // offsets to move up.
  GameObject& hud = Strip(canvas, {0.5f, 1}, {0, -30}, {1000, 120}, false);
  kit::CounterPill(hud, {.icon = "heart", .value = "5", .width = 280});
  kit::CounterPill(hud, {.icon = "coin", .value = "1,250", .width = 360});
  kit::NoticeDot(kit::IconButton(hud, {.icon = "gear", .size = 110})).SetActive(true);

  GameObject& badges = Strip(canvas, {1, 1}, {-30, -170}, {360, 150}, false);
  for (Difficulty difficulty : {Difficulty::Normal, Difficulty::Hard, Difficulty::SuperHard})
    kit::LevelBadge(badges, {.number = std::to_string(12 + int(difficulty)), .difficulty = difficulty, .size = 104});

  GameObject& tip = kit::Tooltip(canvas, {.text = "Tap a tray to lift it", .size = {460, 150}});
  tip.GetOrAdd<RectTransform>().Place({0, 1}, {40, -170}, {460, 150});

  GameObject& middle = Strip(canvas, {0.5f, 0}, {0, 250}, {1000, 210}, true);
  kit::ProgressBar(middle, {.size = {700, 56}, .value = 0.62f});
  GameObject& row = kit::ListRow(middle, {.size = {860, 120}, .highlight = true});
  kit::Picture(row, {.sprite = "trophy", .size = {90, 90}});
  kit::Label(row, {.text = "Mia  1,420", .box = {440, 0}});
  kit::PriceTag(row, {.price = "$4.99", .size = {220, 90}});

  GameObject& bottom = Strip(canvas, {0.5f, 0}, {0, 40}, {1000, 200}, false);
  // The tabs get a pointer to this group, so it is added before them.
  auto& tabs = bottom.Add<ToggleGroup>();
  Weak<Toggle> home;
  kit::Tab(bottom, {.label = "Shop", .icon = "shop", .group = &tabs});
  kit::Tab(bottom, {.label = "Home", .icon = "home", .group = &tabs, .out = &home});
  kit::Switch(bottom, {.on = true});
  kit::Switch(bottom, {.on = false});
  // Home is switched on only after both tabs exist, through the handle its tab filled in.
  home->SetIsOn(true);

  Sample sample;
  kit::Dialog(canvas, {.title = "More Lives", .close = &sample.close},
              {kit::Inset({740, 260}, {kit::Picture({.sprite = "heart", .size = {210, 210}})}),
               kit::Label({.text = "Next life in 12:34"}),
               kit::RewardRow({{.icon = "heart", .amount = "x5"},
                               {.icon = "infinity", .amount = "30m"},
                               {.icon = "freezer", .amount = "x1"}}),
               kit::Button({.style = kit::ButtonStyle::Pay, .label = "900", .icon = "coin", .out = &sample.refill})});
  return sample;
}

// Reads four bytes per pixel as red, green, blue and alpha, and returns alpha as 1. Coordinates
// are cut to whole pixels, so {14.9, 3.2} reads column 14 of row 3. The point has to lie inside
// the surface.
Color PixelAt(SDL_Surface* surface, Vec2 point) {
  const uint8_t* p =
      static_cast<const uint8_t*>(surface->pixels) + ptrdiff_t(point.y) * surface->pitch + ptrdiff_t(point.x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

// Each channel is judged alone: a red value 0.25 away fails a tolerance of 0.2 even when green and
// blue match exactly. Alpha is not compared.
bool Near(Color a, Color b, float tolerance) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

class KitGallery : public engine::testing::GlTest {
 protected:
  KitGallery() {
    width = 540;
    height = 960;
  }
};

}  // namespace

TEST_F(KitGallery, DrawsTheSampleScreenInBothSeasons) {
  for (const Theme* theme : {&StandardTheme(), &HalloweenTheme()}) {
    // 960 / 1920 gives 0.5 pixels per unit, so a picture 200 units wide is rasterised 100 pixels
    // wide, close to the size at which it is drawn.
    float density = float(height) / 1920.0f;
    // A new world for each theme, so no widget or sprite of one season can show up in the picture
    // of the other.
    test::KitWorld world(density, *theme);
    UiRenderer renderer;
    ASSERT_TRUE(renderer.IsReady()) << renderer.Error();
    // Set before the widgets are built and stepped, because the screen rectangles read below have
    // to match the pixels of the picture.
    world.ui.SetScreenSize({float(width), float(height)});
    Sample sample = BuildSample(*theme, world.canvas);
    world.runtime.Step(1 / 60.0f);
    // The context's framebuffer is bound and cleared before the draw, and ReadFramebuffer takes
    // the picture afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, context->Framebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.Draw(world.ui, {float(width), float(height)});
    // OpenGL keeps an error until it is asked for, so this also catches one raised by an earlier
    // call, not only by Draw.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The surface belongs to this loop and is freed at its end, after the last pixel has been
    // read.
    SDL_Surface* shot = ReadFramebuffer(width, height);
    std::string path = ::testing::TempDir() + (theme == &StandardTheme() ? "kit.png" : "kit_halloween.png");
    IMG_SavePNG(shot, path.c_str());
    std::printf("kit sample screen: %s\n", path.c_str());

    // The close button is red left of its cross; the pay button is amber left of its coin, near the lip.
    Rect close = sample.close->gameObject().GetOrAdd<RectTransform>().ScreenRect();
    // Samples a fifth of the way in at mid height: a button 50 pixels wide starting at x 400 is
    // read at x 410. The tolerance leaves room for shading, since the theme colour is only the
    // bottom one of the button.
    EXPECT_TRUE(Near(PixelAt(shot, {close.x + close.width * 0.2f, close.Center().y}), theme->danger.bottom, 0.2f));
    Rect refill = sample.refill->gameObject().GetOrAdd<RectTransform>().ScreenRect();
    // A fixed 14 pixels from the left edge, which is 28 units at this density.
    EXPECT_TRUE(Near(PixelAt(shot, {refill.x + 14, refill.Center().y}), theme->pay.bottom, 0.15f));
    // The dimmed sky shows in a corner, darker than the sky itself.
    Color corner = PixelAt(shot, {4, float(height) - 4});
    // Compares the sums of the three channels, so the corner may shift in hue but has to be darker
    // overall. The point is near the bottom left, hence the theme's bottom backdrop colour.
    EXPECT_LT(corner.r + corner.g + corner.b,
              theme->backdropBottom.r + theme->backdropBottom.g + theme->backdropBottom.b);
    SDL_FreeSurface(shot);
  }
}
