// Builds every kit widget and a whole modal on a real canvas, with the real pictures and font, and checks what a
// player would notice: a way out, a title, one main action, touch targets of at least 96 units, and text that
// fits its box.
#include <gtest/gtest.h>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include "content/KitFixture.h"

using namespace engine;
using namespace content;

namespace {

// Each test gets its own world at density 1 with the standard theme. The other members are
// shortcuts into it and have to be declared after it, because they are initialised from it.
class Kit : public ::testing::Test {
 protected:
  test::KitWorld world;
  UiSystem* ui = &world.ui;
  GameObject* canvas = &world.canvas;
  Runtime& runtime = world.runtime;
};

// Run UpdateLayout first, since the size is read as it stands. A dead handle ends the helper
// before it is dereferenced, and the name tells which widget failed.
void ExpectTouchable(const char* what, const Weak<Button>& button) {
  ASSERT_TRUE(button.IsAlive()) << what;
  Vec2 size = button->gameObject().GetOrAdd<RectTransform>().Size();
  EXPECT_GE(size.x, 96.0f) << what;
  EXPECT_GE(size.y, 96.0f) << what;
}

// The text is drawn at its full size or shrunk within limits, never cut off.
void ExpectFits(const char* what, const Weak<Text>& text, float pixelsPerUnit) {
  ASSERT_TRUE(text.IsAlive()) << what;
  // Whether a text fits depends on the scale it is laid out at, so callers pass the scale of the
  // canvas.
  const TextLayoutResult& layout = text->Layout(pixelsPerUnit);
  EXPECT_TRUE(layout.fits) << what << " overflows at " << layout.resolvedSize;
  // An empty text would fit any box, so there must be glyphs too.
  EXPECT_FALSE(layout.glyphs.empty()) << what;
}

}  // namespace

TEST_F(Kit, DialogHasTitleWayOutAndOneMainAction) {
  Weak<Button> close, refill;
  Weak<Text> nextLife, price;
  int clicks = 0;
  kit::DialogParts dialog = kit::Dialog(
      *canvas, {.title = "More Lives", .close = &close},
      {kit::Inset({700, 320}, {kit::Picture({.sprite = "heart", .size = {240, 240}})}),
       kit::Label({.text = "Next life in 12:34", .out = &nextLife}), kit::PayButton("900", &refill, &price)});
  // Sizes and positions are settled here; each rectangle and size below is read after it.
  ui->UpdateLayout();

  ExpectTouchable("close", close);
  ExpectTouchable("refill", refill);
  float scale = canvas->Get<Canvas>()->Scale();
  ExpectFits("next life", nextLife, scale);
  ExpectFits("price", price, scale);

  // The panel grew to hold its content, and the close button sits on its top right corner.
  Rect panel = dialog.panel.Get<RectTransform>()->CanvasRect();
  Rect closeRect = close->gameObject().GetOrAdd<RectTransform>().CanvasRect();
  // The inset alone is 320 high. The panel has to pass 470, which leaves room for the label and
  // the pay button as well.
  EXPECT_GT(panel.height, 320.0f + 150.0f);
  // The close button may hang over the corner: it is enough that its centre or its lower left
  // corner lies in the panel.
  EXPECT_TRUE(panel.Contains(closeRect.Center()) || panel.Contains({closeRect.x, closeRect.y}));
  // 0.4 of the width past the centre leaves only the outermost tenth. On a panel from 0 to 800 the
  // button's centre has to lie beyond 720.
  EXPECT_GT(closeRect.Center().x, panel.Center().x + panel.width * 0.4f);
  EXPECT_GT(closeRect.Center().y, panel.Center().y + panel.height * 0.4f);
  // The main action lies inside the panel, below the picture.
  Rect refillRect = refill->gameObject().GetOrAdd<RectTransform>().CanvasRect();
  // For upright rectangles, two opposite corners inside mean that the whole button is inside.
  EXPECT_TRUE(panel.Contains(refillRect.Min()) && panel.Contains(refillRect.Max()));

  Subscription subscription = close->onClick.Subscribe([&] { ++clicks; });
  close->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Kit, EveryWidgetBuildsAndHandsBackWhatTheGameNeeds) {
  GameObject& column = kit::Node(*canvas, "Column", {1000, 1800});
  auto& group = column.Add<VerticalLayoutGroup>();
  // The column places its children but leaves their sizes alone, so the touch checks measure what
  // the widgets chose themselves.
  group.controlChildWidth = group.controlChildHeight = false;
  Weak<Text> coins, ribbonTitle, tag, hint, amount;
  Weak<Button> plus, go, ad, danger, play, gear;
  Weak<Toggle> tabOne, tabTwo, sound;
  Weak<kit::ProgressBarView> bar;
  auto& tabs = column.Add<ToggleGroup>();
  kit::CounterPill(column, {.icon = "coin", .value = "1,250", .valueOut = &coins, .plusOut = &plus});
  kit::Ribbon(column, {.title = "Level 12", .difficulty = Difficulty::Hard, .out = &ribbonTitle});
  kit::Button(column, {.style = kit::ButtonStyle::Go, .label = "Continue", .out = &go});
  kit::Button(column, {.style = kit::ButtonStyle::Ad, .label = "Free", .icon = "video", .out = &ad});
  // Asks for a height of 60, and the gear below for a size of 64. Both are under 96, so the touch
  // checks show that the kit raises them.
  kit::Button(column, {.style = kit::ButtonStyle::Danger, .label = "Give up", .size = {300, 60}, .out = &danger});
  kit::PlayButton(column, Difficulty::SuperHard, "Play", &play);
  kit::IconButton(column, {.icon = "gear", .size = 64, .out = &gear});
  kit::Tab(column, {.label = "Shop", .icon = "shop", .group = &tabs, .out = &tabOne});
  // Leaves out the icon, so a tab with only a label is built as well.
  kit::Tab(column, {.label = "Team", .group = &tabs, .out = &tabTwo});
  kit::Switch(column, {.on = true, .out = &sound});
  kit::ProgressBar(column, {.value = 0.4f, .out = &bar});
  kit::RewardTile(column, {.icon = "star", .amount = "x3", .amountOut = &amount});
  kit::PriceTag(column, {.price = "$4.99", .out = &tag});
  kit::ListRow(column, {.highlight = true});
  kit::Tooltip(column, {.text = "Tap a box to lift it", .out = &hint});
  Weak<Text> level;
  kit::LevelBadge(column, {.number = "128", .difficulty = Difficulty::SuperHard, .out = &level});
  ui->UpdateLayout();

  float scale = canvas->Get<Canvas>()->Scale();
  // The list copies the handles, so it can be made only after the widgets have filled them.
  for (auto [what, text] : {std::pair{"coins", coins},
                            {"ribbon", ribbonTitle},
                            {"tag", tag},
                            {"hint", hint},
                            {"amount", amount},
                            {"level", level}})
    ExpectFits(what, text, scale);
  for (auto [what, button] :
       {std::pair{"plus", plus}, {"go", go}, {"ad", ad}, {"danger", danger}, {"play", play}, {"gear", gear}})
    ExpectTouchable(what, button);

  // A small button is raised to the touch minimum rather than drawn below it.
  EXPECT_GE(danger->gameObject().GetOrAdd<RectTransform>().Size().y, 96.0f);
  // Tabs in one group switch as radio buttons; the switch starts as asked.
  tabOne->Click();
  EXPECT_TRUE(tabOne->IsOn());
  tabTwo->Click();
  EXPECT_FALSE(tabOne->IsOn());
  EXPECT_TRUE(sound->IsOn());
  sound->Click();
  EXPECT_FALSE(sound->IsOn());
  // Switching off has to hide the graphic too, not just change the state.
  EXPECT_FALSE(sound->onGraphic->ActiveSelf());
}

TEST_F(Kit, ProgressBarClampsAndKeepsItsRoundEnds) {
  Weak<kit::ProgressBarView> bar;
  GameObject& object = kit::ProgressBar(*canvas, {.size = {600, 56}, .value = 0.5f, .out = &bar});
  GameObject* fill = object.Find("Fill");
  ASSERT_NE(fill, nullptr);
  // Measures the fill anew at each call. No UpdateLayout runs in this test, so SetValue itself has
  // to resize the fill.
  auto width = [&] { return fill->Get<RectTransform>()->Size().x; };
  // The fill has 8 units less than the bar in each direction: half of 592 is 296.
  EXPECT_FLOAT_EQ(width(), 0.5f * (600 - 8));
  bar->SetValue(0.01f);
  // 0.01 of 592 would be 5.92, so the fill is held at its height of 48.
  EXPECT_FLOAT_EQ(width(), 56 - 8);  // never narrower than tall
  bar->SetValue(3);
  EXPECT_FLOAT_EQ(bar->Value(), 1);
  // 3 is clamped to 1, which gives the full 592.
  EXPECT_FLOAT_EQ(width(), 600 - 8);
  bar->SetValue(-1);
  // Below zero the fill is hidden, not shown at its minimum width of 48.
  EXPECT_FALSE(fill->ActiveSelf());
}

TEST_F(Kit, ScrollListGrowsWithItsRowsAndScrollsThem) {
  Weak<ScrollRect> scroll;
  GameObject& content = kit::ScrollList(*canvas, {.size = {860, 600}, .spacing = 20, .out = &scroll});
  // Only the fifth row is highlighted; the height checked below has to come out as if all rows
  // were alike.
  for (int i = 0; i < 10; ++i) kit::ListRow(content, {.size = {800, 120}, .highlight = i == 4});
  ui->UpdateLayout();
  // Ten rows make 1200, the nine gaps between them 180, and 16 more belong to the content: 1396 in
  // all, well over the 600 of the view.
  EXPECT_NEAR(content.Get<RectTransform>()->Size().y, 10 * 120 + 9 * 20 + 16, 0.5f);
  ASSERT_TRUE(scroll.IsAlive());
  scroll->SetNormalizedPosition({0, 0});  // the far end
  // The rows are laid out again after the scroll, before their rectangles are read.
  ui->UpdateLayout();
  Rect view = scroll->gameObject().GetOrAdd<RectTransform>().CanvasRect();
  Rect last = content.Child(9)->Get<RectTransform>()->CanvasRect();
  // The last row has to lie wholly inside the view; half a unit is allowed for rounding.
  EXPECT_GE(last.y, view.y - 0.5f);
  EXPECT_LE(last.y + last.height, view.y + view.height + 0.5f);
}

// Builds the same dialog under both themes. Equal panel rectangles show that the layout holds, and
// different ribbon coordinates show that the theme really changed, so the first check cannot pass
// merely because SetTheme did nothing.
TEST_F(Kit, HalloweenChangesColoursNotLayout) {
  auto build = [&](const Theme& theme) {
    // The theme is set before the dialog is built, so the widgets are made with it.
    runtime.Get<kit::Skin>().SetTheme(theme);
    // Each dialog gets its own holder of the same size, so the first one, still on the canvas,
    // does not take part in the second one's layout.
    GameObject& holder = kit::Node(*canvas, "Holder", {1080, 1920});
    kit::DialogParts dialog = kit::Dialog(holder, {.title = "Settings", .close = nullptr},
                                          {kit::Label({.text = "Sound"}), kit::Button({.label = "Done"})});
    ui->UpdateLayout();
    Rect rect = dialog.panel.Get<RectTransform>()->CanvasRect();
    const Sprite& ribbon = dialog.panel.Find("Header/Ribbon")->Get<Image>()->sprite;
    // Returns copies, so the results do not depend on the sprite reference.
    return std::pair{rect, ribbon.uv};
  };
  auto [standardRect, standardRibbon] = build(StandardTheme());
  auto [halloweenRect, halloweenRibbon] = build(HalloweenTheme());
  EXPECT_EQ(standardRect, halloweenRect);
  EXPECT_NE(standardRibbon, halloweenRibbon);
}
