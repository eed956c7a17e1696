#include "engine/ui/DrawList.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/text/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace engine::test {

using DrawListTest = UiTest;

namespace {
Sprite SolidSprite(UiSystem& ui, const char* key, uint32_t rgba) {
  std::vector<uint32_t> pixels(size_t{32} * 32, rgba);
  return ui.AddSprite(key, 32, 32, reinterpret_cast<const uint8_t*>(pixels.data()), {32, 32}, Vec4(8));
}
}  // namespace

// A busy screen: a scrolling list of 60 rows (panel, icon, label, badge, price) under a mask, a header and a
// popup canvas. Sprites and glyphs share the atlas, so the batches split only between canvases.
TEST_F(DrawListTest, ThreeHundredWidgetsDrawInAFewCalls) {
  ui.SetScreenSize({720, 1280});
  Font& font = ui.LoadFont("body", testFontPath, testBoldFontPath);
  Sprite panel = SolidSprite(ui, "panel", 0xFFE5F6FF), icon = SolidSprite(ui, "icon", 0xFF3FC94C);
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, {540, 960}, {1080, 1920}, "backdrop").color = Color::Hex(0x5AB8F5);
  GameObject& list = MakeRect(canvas, {540, 900}, {1000, 1400}, "list");
  list.Add<RectMask>();
  GameObject& content = MakeRect(list, {500, 700}, {1000, 100}, "content");
  auto& column = content.Add<VerticalLayoutGroup>();
  column.spacing = 10;
  column.expandChildWidth = true;
  content.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  int widgets = 2;
  for (int i = 0; i < 60; ++i) {
    Image& row = MakeImage(content, {0, 0}, {1000, 140}, "row");
    row.sprite = panel;
    row.type = ImageType::Sliced;
    row.gameObject().Add<LayoutElement>().preferredSize = {-1, 140};
    MakeImage(row.gameObject(), {80, 70}, {100, 100}, "icon").sprite = icon;
    Text& label = MakeRect(row.gameObject(), {450, 70}, {500, 100}, "label").Add<Text>();
    label.font = &font;
    label.text = "<b>Level</b> " + std::to_string(i + 1);
    label.outlineWidth = 3;
    label.shadowOffset = {0, -4};
    Image& badge = MakeImage(row.gameObject(), {800, 70}, {120, 80}, "badge");
    badge.type = ImageType::Filled;
    badge.fillMethod = FillMethod::Radial;
    badge.fillAmount = float(i % 10) / 10.0f;
    Text& price = MakeRect(row.gameObject(), {920, 70}, {140, 80}, "price").Add<Text>();
    price.font = &font;
    price.text = "<color=#FFB020>$" + std::to_string(i) + ".99</color>";
    price.shrinkToFit = true;
    widgets += 5;
  }
  GameObject& popupCanvas = MakeCanvas(10);
  popupCanvas.Add<CanvasGroup>().alpha = 0.9f;
  MakeImage(popupCanvas, {540, 960}, {800, 600}, "popup").sprite = panel;
  Text& title = MakeRect(popupCanvas, {540, 1200}, {700, 120}, "title").Add<Text>();
  title.font = &font;
  title.text = "Out of lives";
  widgets += 2;
  ASSERT_GE(widgets, 300);

  runtime->Step(1 / 60.0f);  // layout
  const auto& lists = ui.BuildDrawLists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_LE(ui.DrawCommandCount(), 10u);
  // The glyphs and sprites all fit the first page here, so each canvas is one call.
  EXPECT_EQ(ui.DrawCommandCount(), 2u);
  EXPECT_LT(lists[0].sortOrder, lists[1].sortOrder);
  EXPECT_EQ(lists[1].vertices[0].color >> 24, uint32_t(std::lround(0.9f * 255)));  // the popup's group fades it

  // Everything in the list is clipped to it on screen.
  Rect clip = list.Get<RectTransform>()->ScreenRect();
  size_t insideList = 0;
  for (const UiVertex& v : lists[0].vertices) {
    EXPECT_GE(v.position.x, -0.01f);
    EXPECT_LE(v.position.x, 720.01f);
    if (v.position.y > clip.y + clip.height + 0.01f) ++insideList;
  }
  EXPECT_GT(lists[0].vertices.size(), 1000u);
  // Rows scrolled below the list's bottom edge produced nothing past it, except the backdrop's corners.
  EXPECT_LE(insideList, 2u);

  // Rebuilding a steady screen reuses the same storage.
  const UiVertex* storage = lists[0].vertices.data();
  size_t capacity = lists[0].vertices.capacity();
  ui.BuildDrawLists();
  EXPECT_EQ(lists[0].vertices.data(), storage);
  EXPECT_EQ(lists[0].vertices.capacity(), capacity);
}

TEST_F(DrawListTest, ClipsPolygonsAndFadesWithGroups) {
  DrawList list;
  Rect clip{10, 10, 100, 100};
  list.SetPlacement({}, &clip, 0.5f);
  MeshVertex square[4] = {{{0, 0}, {0, 0}}, {{50, 0}, {1, 0}}, {{50, 50}, {1, 1}}, {{0, 50}, {0, 1}}};
  list.AddPolygon(0, square, Color::White());
  ASSERT_EQ(list.vertices.size(), 4u);
  for (const UiVertex& v : list.vertices) {
    EXPECT_GE(v.position.x, 10);
    EXPECT_GE(v.position.y, 10);
    // Texture coordinates are cut with the edges.
    EXPECT_NEAR(v.uv.x, v.position.x / 50, 1e-5f);
  }
  EXPECT_EQ(list.vertices[0].color >> 24, 128u);
  // Wholly outside: nothing; another texture starts a new command.
  MeshVertex far[3] = {{{200, 200}, {}}, {{300, 200}, {}}, {{300, 300}, {}}};
  list.AddPolygon(1, far, Color::White());
  EXPECT_EQ(list.commands.size(), 1u);
  list.SetPlacement({}, nullptr, 1);
  list.AddPolygon(1, far, Color::White());
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[1].texture, 1u);
  EXPECT_EQ(list.commands[1].indexCount, 3u);
}

// A picture that paints the whole screen opaquely (a loading panel's sky) leaves every list under it empty, and
// what its own canvas drew before it; what lies over it is drawn. Anything that lets a pixel through hides nothing.
TEST(DrawListCover, AnOpaquePictureOverTheWholeScreenHidesWhatLiesUnderIt) {
  struct Case {
    const char* name;
    bool hides;
    float groupAlpha = 1;
    float inset = 0;       // units short of the screen's top edge
    int pixelDivisor = 1;  // the sprite's pixels, as a fraction of the screen's
    bool onePixelClear = false;
    bool preserveAspect = false;
  };
  const Case cases[] = {
      {"plain", true},
      {"faded by its group", false, 0.99f},
      {"short of the top edge", false, 1, 20},
      {"stretched from fewer pixels", false, 1, 0, 2},
      {"a clear pixel in the sprite", false, 1, 0, 1, true},
      {"fitted to its aspect", false, 1, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime runtime;
    UiSystem& system = runtime.AddSystem<UiSystem>(&runtime.AddSystem<Input>());
    system.SetScreenSize({108, 192});
    auto canvas = [](int sortOrder) -> GameObject& {
      GameObject& o = GameObject::Create("canvas");
      o.Add<Canvas>().sortOrder = sortOrder;
      return o;
    };
    auto image = [](GameObject& parent, Vec2 center, Vec2 size, Sprite sprite) -> Image& {
      GameObject& o = GameObject::Create("image", &parent);
      auto& rect = o.Add<RectTransform>();
      rect.Place({0, 0}, center, size);
      rect.pivot = {0.5f, 0.5f};
      Image& picture = o.Add<Image>();
      picture.sprite = sprite;
      return picture;
    };
    int w = 108 / c.pixelDivisor, h = 192 / c.pixelDivisor;
    std::vector<uint32_t> pixels(size_t(w * h), 0xFFF5B85Au);
    if (c.onePixelClear) pixels[size_t(w * h / 2)] = 0x00F5B85Au;
    Sprite sky = system.AddSprite("sky", w, h, reinterpret_cast<const uint8_t*>(pixels.data()), {1080, 1920});
    Sprite badge = SolidSprite(system, "badge", 0xFF3FC94C);

    image(canvas(0), {540, 960}, {600, 600}, badge);  // a menu
    GameObject& panel = canvas(5);
    panel.Add<CanvasGroup>().alpha = c.groupAlpha;
    image(panel, {540, 960}, {300, 300}, badge);
    image(panel, {540, 960 - c.inset / 2}, {1080, 1920 - c.inset}, sky).preserveAspect = c.preserveAspect;
    image(panel, {540, 400}, {700, 60}, badge);        // a progress bar
    image(canvas(9), {540, 1500}, {400, 400}, badge);  // a fading logo over it all

    const auto& lists = system.BuildDrawLists();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].vertices.empty(), c.hides);
    EXPECT_EQ(lists[1].vertices.size(), c.hides ? 8u : 12u);  // the cover and the bar, or all three
    EXPECT_EQ(lists[2].vertices.size(), 4u);
  }
}

TEST_F(DrawListTest, TextDrawsShadowsThenOutlinesThenLetters) {
  Font& font = ui.LoadFont("body", testFontPath);
  GameObject& canvas = MakeCanvas();
  Text& text = MakeRect(canvas, {540, 960}, {600, 200}, "label").Add<Text>();
  text.font = &font;
  text.text = "Hi";
  text.color = Color::White();
  text.outlineColor = Color::Hex(0x3A2E5C);
  text.outlineWidth = 4;
  text.shadowColor = Color::Black();
  text.shadowOffset = {0, -6};
  const auto& lists = ui.BuildDrawLists();
  const auto& v = lists[0].vertices;
  ASSERT_EQ(v.size(), 3u * 2 * 4);
  auto colorOf = [&](size_t glyph) { return v[glyph * 4].color; };
  EXPECT_EQ(colorOf(0), 0xFF000000u);
  EXPECT_EQ(colorOf(2), 0xFF5C2E3Au);
  EXPECT_EQ(colorOf(4), 0xFFFFFFFFu);
  // The shadow is of the outlined letter (4 pixels taller each way) and sits 6 units (pixels here) lower; glyph
  // corners land on whole pixels.
  EXPECT_NEAR(v[0].position.y - v[16].position.y, 6 - 4, 1.01f);
  EXPECT_NEAR(v[8].position.x - v[16].position.x, -4, 1.01f);
  EXPECT_EQ(v[16].position.x, std::round(v[16].position.x));
  // Centred in its box: the letters' middle is near the box's middle.
  float mid = (v[16].position.x + v[23].position.x) * 0.5f;
  EXPECT_NEAR(mid, 540, 40);
}

namespace {
struct Box {
  TextureId texture;
  Vec2 low, high;
};

// Each box as a quad, on screen as it is: a quad's vertices start at four times its number.
void AddBoxes(DrawList& list, const std::vector<Box>& boxes) {
  list.SetPlacement({}, nullptr, 1);
  for (const Box& box : boxes) {
    MeshVertex quad[4] = {{{box.low.x, box.low.y}, {}},
                          {{box.high.x, box.low.y}, {}},
                          {{box.high.x, box.high.y}, {}},
                          {{box.low.x, box.high.y}, {}}};
    list.AddPolygon(box.texture, quad, Color::White());
  }
}

// Each box drawn as a quad, then the commands merged: true when every box is drawn exactly once and every two that
// overlap are drawn in the order they were added.
::testing::AssertionResult MergesKeepingOverlapsInOrder(const std::vector<Box>& boxes, size_t* commandCount) {
  DrawList list;
  AddBoxes(list, boxes);
  size_t before = list.commands.size();
  list.MergeCommands();
  *commandCount = list.commands.size();
  if (list.commands.size() > before) return ::testing::AssertionFailure() << "more commands than before";
  // A quad's vertices start at four times its number; its place is where its first triangle is drawn.
  std::vector<int> place(boxes.size(), -1);
  int drawn = 0;
  uint32_t next = 0;
  for (const DrawCommand& command : list.commands) {
    if (command.firstIndex != next) return ::testing::AssertionFailure() << "commands leave a gap";
    next += command.indexCount;
    for (uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; i += 6) {
      size_t box = list.indices[i] / 4;
      if (box >= boxes.size() || place[box] >= 0 || boxes[box].texture != command.texture)
        return ::testing::AssertionFailure() << "box " << box << " drawn twice or with another texture";
      place[box] = drawn++;
    }
  }
  if (drawn != int(boxes.size())) return ::testing::AssertionFailure() << drawn << " of " << boxes.size() << " drawn";
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b) {
      bool overlap = boxes[a].low.x < boxes[b].high.x && boxes[b].low.x < boxes[a].high.x &&
                     boxes[a].low.y < boxes[b].high.y && boxes[b].low.y < boxes[a].high.y;
      if (overlap && place[a] > place[b])
        return ::testing::AssertionFailure() << "box " << b << " now drawn under box " << a;
    }
  return ::testing::AssertionSuccess();
}
}  // namespace

// A list of rows, each a card from one atlas page with a label from another over it: drawn in hierarchy order that
// is two calls a row, and merged it is two in all, unless something drawn later overlaps what would move.
TEST(DrawListMerge, DrawsEachTextureTogetherWhereNothingBetweenOverlaps) {
  std::vector<Box> rows;
  for (int i = 0; i < 20; ++i) {
    float top = 10 + 60 * float(i);
    rows.push_back({1, {10, top}, {500, top + 50}});
    rows.push_back({2, {20, top + 10}, {200, top + 40}});
    rows.push_back({2, {220, top + 10}, {400, top + 40}});
  }
  size_t commands = 0;
  EXPECT_TRUE(MergesKeepingOverlapsInOrder(rows, &commands));
  EXPECT_EQ(commands, 2u);

  // A badge from the cards' page over the last row's label stays above it, so it needs a third call; a backdrop
  // under everything and a veil over everything keep their places.
  std::vector<Box> layered = rows;
  layered.insert(layered.begin(), {3, {0, 0}, {540, 1300}});
  layered.push_back({1, {150, 1165}, {250, 1185}});
  layered.push_back({3, {0, 0}, {540, 1300}});
  EXPECT_TRUE(MergesKeepingOverlapsInOrder(layered, &commands));
  EXPECT_EQ(commands, 5u);
}

// Rows of outlined labels whose letters sit on two atlas pages (some rasterised on an earlier screen), each row
// over a card: a label's outlines overlap their neighbours, and its letters overlap its outlines. Each label's
// letters may still join the commands of the label before it, so the whole list takes one call per texture and
// layer: the cards, the outlines of each page, the letters of each page.
TEST(DrawListMerge, LabelsOnTwoPagesShareTheCommandsOfTheLabelBefore) {
  std::vector<Box> rows;
  for (int row = 0; row < 20; ++row) {
    float top = 10 + 50 * float(row);
    rows.push_back({3, {10, top}, {500, top + 44}});
    for (float grow : {3.0f, 0.0f})  // the outlines, then the letters
      for (int letter = 0; letter < 8; ++letter) {
        float left = 20 + 16 * float(letter);
        rows.push_back({letter < 5 ? 4u : 5u, {left - grow, top + 8 - grow}, {left + 14 + grow, top + 34 + grow}});
      }
  }
  size_t commands = 0;
  EXPECT_TRUE(MergesKeepingOverlapsInOrder(rows, &commands));
  EXPECT_EQ(commands, 5u);
}

TEST(DrawListMerge, RandomScenesKeepEveryOverlapInOrder) {
  std::mt19937 random(7);
  size_t fewer = 0;
  for (int scene = 0; scene < 200; ++scene) {
    std::uniform_real_distribution<float> at(-50, 1000), size(0.5f, scene % 2 ? 40.0f : 400.0f);
    std::uniform_int_distribution<int> texture(0, scene % 3 + 1), count(1, 120);
    std::vector<Box> boxes;
    for (int i = count(random); i > 0; --i) {
      Vec2 low{at(random), at(random)};
      boxes.push_back({TextureId(texture(random)), low, low + Vec2(size(random), size(random))});
    }
    size_t before = 0;
    for (size_t i = 0; i < boxes.size(); ++i) before += i == 0 || boxes[i].texture != boxes[i - 1].texture;
    size_t commands = 0;
    ASSERT_TRUE(MergesKeepingOverlapsInOrder(boxes, &commands)) << "scene " << scene;
    fewer += commands < before;
  }
  EXPECT_GT(fewer, 100u) << "merging seldom saved a call";
}

// A list remembers what it drew: its bottom polygons that stay the same from one drawing to the next are its still
// part, drawn by commands of their own, named by an id that stays while they do.
TEST(DrawListStill, BottomPolygonsThatStayAreDrawnApart) {
  DrawList list;
  auto fill = [&](const std::vector<Box>& boxes, float leastArea) {
    list.Clear();
    AddBoxes(list, boxes);
    list.MergeCommands(leastArea);
  };
  // The boxes the still commands draw, and whether the others draw the rest.
  auto stillBoxes = [&](size_t count) {
    std::vector<size_t> still;
    size_t rest = 0;
    for (size_t c = 0; c < list.commands.size(); ++c)
      for (uint32_t i = list.commands[c].firstIndex; i < list.commands[c].firstIndex + list.commands[c].indexCount;
           i += 6)
        if (c < list.StillCommands())
          still.push_back(list.indices[i] / 4);
        else
          ++rest;
    EXPECT_EQ(still.size() + rest, count);
    std::sort(still.begin(), still.end());
    return still;
  };
  // A sky, two cards from two pages with a label over each, and a button that breathes over the second card.
  std::vector<Box> menu = {{1, {0, 0}, {540, 960}},    {1, {20, 100}, {520, 300}}, {2, {40, 150}, {300, 200}},
                           {1, {20, 400}, {520, 600}}, {2, {40, 450}, {300, 500}}, {1, {200, 420}, {340, 560}}};
  fill(menu, 0);
  EXPECT_EQ(list.StillId(), 0u) << "never drawn";
  list.Drawn(false);
  menu[5].high += Vec2(4);
  fill(menu, 0);
  EXPECT_EQ(stillBoxes(menu.size()), (std::vector<size_t>{0, 1, 2, 3, 4}));
  uint64_t id = list.StillId();
  EXPECT_NE(id, 0u);

  // While kept, the still part stays the same, also once more of the bottom stays; a modal over it changes nothing.
  list.Drawn(true);
  menu[5].high += Vec2(4);
  fill(menu, 0);
  EXPECT_EQ(list.StillId(), id);
  list.Drawn(true);
  std::vector<Box> withModal = menu;
  withModal.push_back({1, {0, 0}, {540, 960}});
  withModal.push_back({2, {60, 300}, {480, 700}});
  fill(withModal, 0);
  EXPECT_EQ(list.StillId(), id);
  EXPECT_EQ(stillBoxes(withModal.size()), (std::vector<size_t>{0, 1, 2, 3, 4}));

  // Not kept, it is what this list shares with the last one drawn.
  list.Drawn(false);
  withModal[6].low.x += 1;
  fill(withModal, 0);
  EXPECT_EQ(stillBoxes(withModal.size()), (std::vector<size_t>{0, 1, 2, 3, 4, 5}));

  // A change inside the kept part leaves nothing still in the list that has it; the next one keeps what stayed.
  list.Drawn(true);
  withModal[3].high.y += 1;
  fill(withModal, 0);
  EXPECT_EQ(list.StillId(), 0u);
  list.Drawn(false);
  fill(withModal, 0);
  EXPECT_EQ(stillBoxes(withModal.size()), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6, 7}));

  // A change at the bottom leaves nothing still; so does a still part too small to be worth it, or one drawn from a
  // texture outside the atlas.
  list.Drawn(true);
  withModal[0].high.y -= 1;
  fill(withModal, 0);
  EXPECT_EQ(list.StillId(), 0u);
  EXPECT_EQ(list.StillCommands(), 0u);
  list.Drawn(false);
  fill(withModal, 540 * 960 * 4);
  EXPECT_EQ(list.StillId(), 0u);
  list.Drawn(false);
  withModal[0].texture = externalTextureBase;
  fill(withModal, 0);
  list.Drawn(false);
  fill(withModal, 0);
  EXPECT_EQ(list.StillId(), 0u);
}

}  // namespace engine::test
