// The looks of the test-ad service's screens: each says at a glance that it is a test and no real ad, and the
// fullscreen one covers and swallows everything under it.
#include "content/monetisation/TestAdLook.h"

#include <cmath>
#include <string>

#include "content/kit/Kit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/ads/LocalMediationHost.h"
#include "monetisation/ads/TestAdScreens.h"

namespace content {
namespace {

using engine::GameObject;
using monetisation::LocalMediationHost;

constexpr Color TestGround = Color::Hex(0x2B2150);  // the deep ink of the theme: nothing in the game is this dark

// A plain rectangle in `color` over the whole of `parent`, that takes every touch meant for what lies under it.
GameObject& Cover(GameObject& parent, const char* name, Color color) {
  GameObject& cover = kit::Stretched(parent, name);
  cover.Add<engine::Image>().color = color;
  return cover;
}

// A band of warning stripes across the top or bottom edge of `parent`, the mark of something that is only a test:
// tiles of the stripe picture, each four times as wide as the band is tall.
void StripeBand(GameObject& parent, float edge, float height) {
  GameObject& band = kit::Pin(parent, edge > 0.5f ? "StripesTop" : "StripesBottom", {0.5f, edge}, {0, 0},
                              {1080, height}, {0.5f, edge});
  const float tile = 4 * height;
  const int count = int(std::ceil(1080 / tile));
  for (int i = 0; i < count; ++i) {
    GameObject& piece = kit::Pin(band, "Stripe", {0, 0.5f}, {tile * (float(i) + 0.5f), 0}, {tile, height});
    kit::AddSprite(piece, "warning_stripe").raycastTarget = false;
  }
}

void BuildTestAd(GameObject& root) {
  root.Add<engine::Canvas>().sortOrder = 30600;  // over the wait screen and the store's dialog, under the touch rings
  GameObject& layer = kit::Stretched(root, "TestAd");
  Cover(layer, "Ground", TestGround);
  StripeBand(layer, 1, 90);
  StripeBand(layer, 0, 90);
  auto& screen = root.Add<monetisation::TestAdScreen>();
  const Theme& theme = kit::CurrentTheme();
  engine::Weak<engine::Button> close;
  kit::Dialog(
      layer, {.title = "Test Ad", .width = 900},
      {kit::Picture({.sprite = "video", .size = {280, 280}}),
       kit::Label({.text = "",
                   .size = theme.fonts.heading,
                   .ink = kit::Ink::Soft,
                   .box = {800, 80},
                   .out = &screen._kindText}),
       kit::Label({.text = "This is not a real ad. Nothing is bought and no money is paid.",
                   .size = theme.fonts.body,
                   .box = {780, 120}}),
       kit::Label({.text = "", .size = theme.fonts.heading, .box = {780, 80}, .out = &screen._countdownText}),
       kit::Label(
           {.text = "", .size = theme.fonts.body, .ink = kit::Ink::Soft, .box = {780, 70}, .out = &screen._rewardText}),
       kit::Button({.style = kit::ButtonStyle::Neutral, .label = "Close", .size = {560, 140}, .out = &close})});
  if (engine::Button* b = close.Get()) b->gameObject().SetName("close");
  screen._closeButton = close;
}

void BuildTestBanner(GameObject& root) {
  root.Add<engine::Canvas>().sortOrder = 29000;  // over the game's screens and modals, under the wait screen
  GameObject& strip = kit::Pin(root, "TestBanner", {0.5f, 0}, {0, 0}, {1080, 170}, {0.5f, 0});
  auto& rect = strip.GetOrAdd<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.sizeDelta = {0, 170};
  auto& banner = root.Add<monetisation::TestBannerStrip>();
  banner._strip = rect;
  Cover(strip, "Ground", TestGround);
  StripeBand(strip, 1, 24);
  const Theme& theme = kit::CurrentTheme();
  GameObject& words = kit::Strip(strip, "Words", {0.5f, 0.5f}, {0, 0}, {1040, 120}, 36);
  kit::Picture(words, {.sprite = "video", .size = {96, 96}});
  GameObject& column = kit::Node(words, "Text", {760, 120});
  kit::Label(kit::Pin(column, "Title", {0.5f, 1}, {0, -30}, {760, 60}),
             {.text = "Test banner", .size = theme.fonts.body, .ink = kit::Ink::Bright, .box = {760, 60}});
  kit::Label(kit::Pin(column, "Revenue", {0.5f, 0}, {0, 30}, {760, 50}), {.text = "",
                                                                          .size = theme.fonts.caption,
                                                                          .ink = kit::Ink::Bright,
                                                                          .box = {760, 50},
                                                                          .out = &banner._revenueText});
}

void BuildDebugger(GameObject& root) {
  root.Add<engine::Canvas>().sortOrder = 30700;  // over the test ad it may be opened from
  GameObject& layer = kit::Stretched(root, "MediationDebugger");
  auto& debugger = root.Add<monetisation::MediationDebuggerScreen>();
  const Theme& theme = kit::CurrentTheme();
  engine::Weak<engine::Button> close;
  GameObject* listContent = nullptr;
  kit::Dialog(layer, {.title = "Test Ad Units", .width = 960, .close = &close},
              {kit::Label({.text = "",
                           .size = theme.fonts.body,
                           .ink = kit::Ink::Soft,
                           .box = {860, 70},
                           .out = &debugger._summaryText}),
               [&](GameObject& parent) { listContent = &kit::ScrollList(parent, {.size = {880, 1040}}); }});
  if (engine::Button* b = close.Get()) b->gameObject().SetName("close");
  debugger._closeButton = close;
  if (listContent) debugger._list = *listContent;
  debugger._addRow = [](GameObject& list) {
    const Theme& look = kit::CurrentTheme();
    GameObject& row = kit::ListRow(list, {.size = {840, 140}});
    GameObject& column = kit::Node(row, "Unit", {800, 120});
    monetisation::MediationDebuggerScreen::Row views;
    kit::Label(kit::Pin(column, "Name", {0.5f, 1}, {0, -30}, {800, 56}),
               {.text = "", .size = look.fonts.body, .box = {800, 56}, .out = &views.name});
    kit::Label(kit::Pin(column, "State", {0.5f, 0}, {0, 28}, {800, 48}),
               {.text = "", .size = look.fonts.caption, .ink = kit::Ink::Soft, .box = {800, 48}, .out = &views.state});
    return views;
  };
}

}  // namespace

void RegisterTestAdScreens(engine::World& world) {
  world.RegisterTemplate(std::string(LocalMediationHost::TestAdKey), BuildTestAd);
  world.RegisterTemplate(std::string(LocalMediationHost::TestBannerKey), BuildTestBanner);
  world.RegisterTemplate(std::string(LocalMediationHost::DebuggerKey), BuildDebugger);
}

}  // namespace content
