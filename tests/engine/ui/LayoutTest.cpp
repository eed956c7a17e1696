#include "engine/ui/Layout.h"

#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

namespace engine::test {

using LayoutTest = UiTest;

namespace {
Rect RectOf(GameObject& o) { return o.Get<RectTransform>()->CanvasRect(); }
}  // namespace

TEST_F(LayoutTest, RowsAndColumnsPlaceTheirChildren) {
  GameObject& canvas = MakeCanvas();
  GameObject& row = MakeRect(canvas, {540, 960}, {1000, 200}, "row");  // spans x 40..1040, y 860..1060
  auto& h = row.Add<HorizontalLayoutGroup>();
  h.padding = {10, 20, 30, 40};
  h.spacing = 5;
  GameObject* items[3];
  for (int i = 0; i < 3; ++i) {
    items[i] = &MakeRect(row, {0, 0}, {50, 50}, "item");
    items[i]->Add<LayoutElement>().preferredSize = {100.0f * float(i + 1), 60};
  }
  // Preferred widths at the top left after the padding, heights their own.
  ui.UpdateLayout();
  EXPECT_EQ(RectOf(*items[0]), (Rect{50, 1060 - 30 - 60, 100, 60}));
  EXPECT_EQ(RectOf(*items[1]), (Rect{155, 970, 200, 60}));
  EXPECT_EQ(RectOf(*items[2]), (Rect{360, 970, 300, 60}));
  EXPECT_EQ(h.PreferredSize(1), Vec2(10 + 600 + 10 + 20, 60 + 70));

  // Centred, then stretched: the space left is shared out and the height fills the padding box.
  h.childAlignment = {0.5f, 0.5f};
  ui.UpdateLayout();
  float left = 1000 - 30 - 610;
  EXPECT_NEAR(RectOf(*items[0]).x, 50 + left * 0.5f, 1e-3f);
  h.expandChildWidth = h.expandChildHeight = true;
  ui.UpdateLayout();
  EXPECT_NEAR(RectOf(*items[0]).width, 100 + left / 3, 1e-3f);
  EXPECT_NEAR(RectOf(*items[2]).x + RectOf(*items[2]).width, 1040 - 20, 1e-3f);
  EXPECT_EQ(RectOf(*items[0]).height, 200 - 70);

  // Inactive and ignoring children take no place; the order can be reversed.
  items[1]->SetActive(false);
  items[0]->Get<LayoutElement>()->ignoreLayout = true;
  h.expandChildWidth = false;
  h.childAlignment = {0, 1};
  h.reverseArrangement = true;
  ui.UpdateLayout();
  EXPECT_EQ(RectOf(*items[2]).x, 50);

  // A column of text labels sized by a fitter: the column grows to its content.
  GameObject& column = MakeRect(canvas, {540, 960}, {600, 10}, "column");
  auto& v = column.Add<VerticalLayoutGroup>();
  v.spacing = 10;
  v.expandChildWidth = true;
  column.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  Font& font = ui.LoadFont("body", testFontPath);
  float heights = 0;
  for (const char* line : {"Level 12", "A much longer line of text that wraps across the column"}) {
    auto& text = MakeRect(column, {0, 0}, {600, 10}, "label").Add<Text>();
    text.font = &font;
    text.text = line;
    text.fontSize = 48;
    heights += text.PreferredSize(1).y;
  }
  ui.UpdateLayout();
  EXPECT_NEAR(column.Get<RectTransform>()->Size().y, heights + 10, 0.01f);
  EXPECT_GT(heights, 48 * 3);  // the long one wrapped
}

TEST_F(LayoutTest, GridsFillRowsFromTheTopLeft) {
  GameObject& canvas = MakeCanvas();
  GameObject& grid = MakeRect(canvas, {540, 960}, {700, 500}, "grid");  // x 190..890, top 1210
  auto& g = grid.Add<GridLayoutGroup>();
  g.cellSize = {200, 100};
  g.spacing = {20, 10};
  g.padding = {10, 10, 10, 10};
  std::vector<GameObject*> cells;
  cells.reserve(7);
  for (int i = 0; i < 7; ++i) cells.push_back(&MakeRect(grid, {0, 0}, {1, 1}, "cell"));
  EXPECT_EQ(g.Columns(), 3);  // (680 + 20) / 220
  ui.UpdateLayout();
  EXPECT_EQ(RectOf(*cells[0]), (Rect{200, 1100, 200, 100}));
  EXPECT_EQ(RectOf(*cells[2]), (Rect{640, 1100, 200, 100}));
  EXPECT_EQ(RectOf(*cells[3]), (Rect{200, 990, 200, 100}));
  EXPECT_EQ(RectOf(*cells[6]), (Rect{200, 880, 200, 100}));
  EXPECT_EQ(g.PreferredSize(1), Vec2(3 * 200 + 2 * 20 + 20, 3 * 100 + 2 * 10 + 20));
  g.fixedColumns = 2;
  ui.UpdateLayout();
  EXPECT_EQ(RectOf(*cells[2]), (Rect{200, 990, 200, 100}));
}

}  // namespace engine::test
