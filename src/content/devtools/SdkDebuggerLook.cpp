// The looks of the SDK debugger and its ad-unit panel: a tall panel over the game whose checks are always in view,
// with one tab per category below them, and a text dialog with a dark well for the long values (their colours are
// those of a console, and read on dark ground). Status colours are drawn with the outlined ink, so that green,
// yellow and white read on the cream panel too.
#include "content/devtools/SdkDebuggerLook.h"

#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "devtools/sdk/PanelAdMaxDebugger.h"
#include "devtools/sdk/SdkDebugger.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

constexpr float ContentWidth = 840;  // a panel of 920, whose close button stays on a 9:16 screen
// A category's page: its name and a list that holds the longest page without scrolling. With it the whole
// debugger stays clear of a banner at the bottom of a 9:16 screen.
constexpr float PagesHeight = 760;
// The 10 is the spacing CategoryPage gives both of its grids: (840 - 10) / 2 = 415, and 415 + 10 +
// 415 fills ContentWidth exactly. Change the two together, or the second column no longer ends at
// the page's edge.
constexpr float Cell = (ContentWidth - 10) / 2;                        // a value row or a button, two to a line
constexpr engine::Color ConsoleGround = engine::Color::Hex(0x2B2150);  // the theme's deepest ink

// Prepares a template's root and returns it so that the caller can add its own component in the
// same expression. The CanvasGroup is added without looking for an existing one, so this belongs
// on a fresh root, once.
GameObject& ModalRoot(GameObject& root) {
  root.GetOrAdd<engine::RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  return root;
}

// The container's backdrop dims; the dialog's own dim would darken twice.
void HideDialogDim(kit::DialogParts& parts) {
  // Found by its object name in the kit's dialog. If nothing is called "Dim" this does nothing, so
  // a renamed object would show up only as a darker backdrop.
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
}

// An empty handle is skipped. The name lands on the object that holds the button, not on its
// caption.
void Name(const Weak<engine::Button>& button, std::string name) {
  if (engine::Button* b = button.Get()) b->gameObject().SetName(std::move(name));
}

// Sets the horizontal alignment only and leaves the vertical one as the kit made it. The result is
// null when the handle is empty, so check it before use.
engine::Text* Aligned(const Weak<engine::Text>& label, engine::HorizontalAlign horizontal) {
  engine::Text* text = label.Get();
  if (text) text->horizontal = horizontal;
  return text;
}

// An empty object that a parent's layout sizes from its own layout group (a grid of rows that grows with them).
GameObject& Grows(GameObject& parent, std::string name) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  object.GetOrAdd<engine::RectTransform>();
  return object;
}

// Only the column count is fixed; the number of rows follows from the children. Five fields 96
// high with a spacing of 10 make three rows, 3 * 96 + 2 * 10 = 308 units.
engine::GridLayoutGroup& TwoColumns(GameObject& object, Vec2 cell, float spacing) {
  auto& grid = object.Add<engine::GridLayoutGroup>();
  grid.cellSize = cell;
  grid.spacing = {spacing, spacing};
  grid.fixedColumns = 2;
  grid.childAlignment = {0.5f, 1};
  return grid;
}

// A row whose whole face is a button, on the list-row picture.
GameObject& TappableRow(GameObject& parent, std::string name, Vec2 size, Weak<engine::Button>& out) {
  // The row's picture is both the touch surface and the graphic the button acts on. Labels pinned
  // on the row later take no touches themselves, so a tap on the text still reaches the button.
  GameObject& row = kit::Node(parent, std::move(name), size);
  engine::Image& image = kit::AddSprite(row, "list_row");
  auto& button = row.Add<engine::Button>();
  button.targetGraphic = &image;
  button.pressedScale = 0.97f;
  out = Weak<engine::Button>(button);
  return row;
}

// ---- The debugger ---------------------------------------------------------------------------------------------

devtools::ValidatorElement& ValidatorRow(GameObject& list) {
  // Pinned offsets are measured to a label's centre. The name spans 0 to 600 of the 800 units and
  // the status, centred 95 from the right edge, spans 610 to 800, which leaves 10 between them.
  // Widening either one means moving its centre by half as much.
  const Theme& theme = kit::CurrentTheme();
  GameObject& row = kit::Node(list, "Validator", {800, 50});
  Weak<engine::Text> name, status;
  kit::Label(kit::Pin(row, "Name", {0, 0.5f}, {300, 0}, {600, 50}),
             {.text = "", .size = theme.fonts.caption, .box = {600, 50}, .out = &name});
  kit::Label(kit::Pin(row, "Status", {1, 0.5f}, {-95, 0}, {190, 50}),
             {.text = "", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {190, 50}, .out = &status});
  Aligned(name, engine::HorizontalAlign::Left);
  Aligned(status, engine::HorizontalAlign::Right);
  auto& element = row.Add<devtools::ValidatorElement>();
  element.txtName = name;
  element.txtStatus = status;
  return element;
}

// The title and the value share a height of 96: the title takes 6 to 42 from the top, the value 46
// to 90. Both are 40 narrower than the cell, which leaves 20 at each side.
devtools::DebuggerElementField& FieldRow(GameObject& grid) {
  const Theme& theme = kit::CurrentTheme();
  Weak<engine::Button> button;
  GameObject& row = TappableRow(grid, "Field", {Cell, 96}, button);
  Weak<engine::Text> title, value;
  kit::Label(kit::Pin(row, "Title", {0.5f, 1}, {0, -24}, {Cell - 40, 36}),
             {.text = "", .size = 28, .ink = kit::Ink::Soft, .box = {Cell - 40, 36}, .out = &title});
  kit::Label(kit::Pin(row, "Value", {0.5f, 0}, {0, 28}, {Cell - 40, 44}),
             {.text = "", .size = theme.fonts.caption, .box = {Cell - 40, 44}, .out = &value});
  Aligned(title, engine::HorizontalAlign::Left);
  Aligned(value, engine::HorizontalAlign::Left);
  // The value is the system's own text: tags in it are shown as written.
  if (engine::Text* text = value.Get()) text->richText = false;
  auto& field = row.Add<devtools::DebuggerElementField>();
  field.title = title;
  field.value = value;
  field.button = button;
  return field;
}

engine::Button& CategoryButton(GameObject& grid, const std::string& caption) {
  Weak<engine::Button> out;
  Weak<engine::Text> label;
  kit::Button(
      grid,
      {.style = kit::ButtonStyle::Neutral, .label = caption, .size = {Cell, 110}, .out = &out, .labelOut = &label});
  // Captions run to three words and more: smaller type, over two lines when need be.
  if (engine::Text* text = label.Get()) {
    text->fontSize = 36;
    text->minimumSize = 22;
  }
  // This form of kit::Button takes the parent and builds at once, so the handle is already filled
  // and can be dereferenced here.
  engine::Button& button = *out.Get();
  // The object is named by the id that IdOf makes from the caption, not by the caption itself, so
  // code that looks the button up has to go through the same function.
  button.gameObject().SetName(devtools::DebuggerCategoryGroup::IdOf(caption));
  return button;
}

// One category: its tab in the strip and its page among the pages, the first of them shown.
devtools::DebuggerCategoryGroup& CategoryPage(GameObject& pages, GameObject& tabs, engine::ToggleGroup& tabGroup) {
  const Theme& theme = kit::CurrentTheme();
  Weak<engine::Toggle> tab;
  GameObject& tabObject = kit::Tab(tabs, {.label = " ", .size = {270, 100}, .group = &tabGroup, .out = &tab});

  // Each page is stretched over the same parent, so the pages lie on top of one another and only
  // one should be active at a time.
  GameObject& page = kit::Stretched(pages, "Category");
  auto& column = page.Add<engine::VerticalLayoutGroup>();
  column.spacing = 10;
  column.childAlignment = {0.5f, 1};
  // The column sets its children's sizes but does not stretch them over spare room, so the heading
  // and the list keep the sizes given below.
  column.controlChildWidth = column.controlChildHeight = true;
  column.expandChildWidth = column.expandChildHeight = false;
  Weak<engine::Text> name;
  kit::Label(page, {.text = "", .size = theme.fonts.caption * 1.2f, .box = {ContentWidth, 50}, .out = &name});
  // Heading, gap and list add up to the page: 50 + 10 + (760 - 60) = 760. A taller heading or a
  // wider gap has to be taken off the list's height.
  GameObject& list = kit::ScrollList(page, {.size = {ContentWidth, PagesHeight - 60}, .spacing = 14});
  GameObject& fields = Grows(list, "Fields");
  TwoColumns(fields, {Cell, 96}, 10);
  GameObject& buttons = Grows(list, "Buttons");
  TwoColumns(buttons, {Cell, 110}, 10);

  auto& group = page.Add<devtools::DebuggerCategoryGroup>();
  group.txtCategoryName = name;
  // Only the toggle is handed out by the tab, so its label is looked up among the tab's children.
  // If there is none, txtTabName stays empty.
  if (engine::Text* label = tabObject.GetInChildren<engine::Text>(true)) group.txtTabName = Weak<engine::Text>(*label);
  group.grid = Weak<GameObject>(fields);
  group.buttonGrid = Weak<GameObject>(buttons);
  // Builder functions serve as the prefabs: a call makes one new row or button under the grid
  // passed in and returns its component, already wired.
  group.debuggerElementField = FieldRow;
  group.btnPrefab = CategoryButton;
  group.tab = tab;
  return group;
}

// The text dialog over the whole debugger: a panel with the title and a dark well in which the text scrolls.
devtools::DialogStringInfo& StringDialog(GameObject& root) {
  const Theme& theme = kit::CurrentTheme();
  GameObject& layer = kit::Stretched(root, "StringInfo");
  layer.Add<engine::Image>().color = theme.dim.WithAlpha(0.7f);  // also keeps taps off the debugger under it
  GameObject& panel = kit::Panel(kit::Pin(layer, "Frame", {0.5f, 0.5f}, {0, 0}, {980, 1500}), {.size = {980, 1500}});
  Weak<engine::Text> title, message;
  Weak<engine::Button> close;
  kit::Label(panel, {.text = "", .size = theme.fonts.heading, .box = {860, 80}, .out = &title});
  GameObject& well = kit::Node(panel, "Well", {880, 1080});
  well.Add<engine::Image>().color = ConsoleGround;
  // The list is 40 smaller than the well in both directions, so 20 units of dark ground stay
  // visible on every side of the text.
  GameObject& list =
      kit::ScrollList(kit::Pin(well, "Scroll", {0.5f, 0.5f}, {0, 0}, {840, 1040}), {.size = {840, 1040}});
  // Its height follows the text, so the list scrolls through all of it.
  GameObject& text = GameObject::Create("Message", &list);
  text.GetOrAdd<engine::RectTransform>();
  // The width is fixed at 820, 10 in from each side of the list, so that lines wrap; -1 sets no
  // preferred height here and leaves it to the text.
  text.Add<engine::LayoutElement>().preferredSize = {820, -1};
  // A bare Text rather than a kit label, so font, size, colour and wrapping are all set by hand.
  // White needs the dark well behind it to be readable.
  engine::Text& label = text.Add<engine::Text>();
  label.font = kit::Skin::Current().font();
  label.fontSize = 30;
  label.color = engine::Color::White();
  label.horizontal = engine::HorizontalAlign::Left;
  label.vertical = engine::VerticalAlign::Top;
  label.wrap = true;
  message = Weak<engine::Text>(label);
  kit::Button(panel, {.style = kit::ButtonStyle::Neutral, .label = "Close", .size = {420, 130}, .out = &close});
  // Not "close", because the debugger's own close button has that name under the same root and a
  // search by name could find the wrong one.
  Name(close, "DialogClose");
  auto& dialog = layer.Add<devtools::DialogStringInfo>();
  dialog.txtTitle = title;
  dialog.txtMessage = message;
  dialog._closeButton = close;
  layer.SetActive(false);
  return dialog;
}

void BuildSdkDebugger(GameObject& root) {
  auto& debugger = ModalRoot(root).Add<devtools::CanvasSdkDebugger>();
  const Theme& theme = kit::CurrentTheme();
  Weak<engine::Button> close;
  // The column's parts assign these while kit::Dialog runs. They are null before that call and are
  // dereferenced without a check after it, so each part that sets one must stay in the column.
  GameObject* validators = nullptr;
  GameObject* tabs = nullptr;
  GameObject* pages = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "SDK Debugger", .width = 920, .close = &close},
      {kit::Column({[&](GameObject& parent) {
                      GameObject& heading = kit::Node(parent, "Heading", {ContentWidth, 60});
                      auto& row = heading.Add<engine::HorizontalLayoutGroup>();
                      row.spacing = 16;
                      row.childAlignment = {0, 0.5f};
                      row.controlChildWidth = row.controlChildHeight = true;
                      row.expandChildWidth = row.expandChildHeight = false;
                      kit::Picture(heading, {.sprite = "gear", .size = {60, 60}});
                      Weak<engine::Text> label;
                      kit::Label(heading, {.text = "Health checks",
                                           .size = theme.fonts.caption * 1.2f,
                                           .box = {ContentWidth - 80, 56},
                                           .out = &label});
                      Aligned(label, engine::HorizontalAlign::Left);
                    },
                    [&](GameObject& parent) {
                      GameObject& inset = kit::Inset(parent, {ContentWidth, 500});
                      // Rows are 50 high with 4 between them: eight take 428 of the 480 units,
                      // nine would take 482 and start to scroll.
                      validators = &kit::ScrollList(inset, {.size = {ContentWidth - 20, 480}, .spacing = 4});
                    },
                    [&](GameObject& parent) {
                      GameObject& strip = kit::Node(parent, "Tabs", {ContentWidth, 104});
                      auto& row = strip.Add<engine::HorizontalLayoutGroup>();
                      // Three tabs of 270 with two gaps of 14 take 838 of the 840 units, so three
                      // is the most that fit at full size.
                      row.spacing = 14;
                      row.childAlignment = {0.5f, 0.5f};
                      row.controlChildWidth = row.controlChildHeight = true;
                      row.expandChildWidth = row.expandChildHeight = false;
                      // Must be on the strip before the first category is made: the page builder
                      // below fetches it from there and dereferences it, and it is what joins the
                      // separately built tabs into one choice.
                      strip.Add<engine::ToggleGroup>();
                      tabs = &strip;
                    },
                    [&](GameObject& parent) { pages = &kit::Node(parent, "Pages", {ContentWidth, PagesHeight}); }},
                   16)});
  HideDialogDim(parts);
  Name(close, "close");
  debugger._closeButton = close;
  debugger.validationGrid = Weak<GameObject>(*validators);
  debugger.categoryTabs = Weak<GameObject>(*tabs);
  debugger.categoryGrid = Weak<GameObject>(*pages);
  debugger.elementPrefab = ValidatorRow;
  // Whoever calls this passes only the pages' parent, so the strip comes from the capture. The
  // pointer is captured by value because the local variable is gone once this function returns,
  // while the strip itself lives on under root.
  debugger.debuggerElementPrefab = [tabs](GameObject& pageParent) -> devtools::DebuggerCategoryGroup& {
    return CategoryPage(pageParent, *tabs, *tabs->Get<engine::ToggleGroup>());
  };
  // Built after the main dialog, which makes it a later child of root and so draws it on top.
  debugger.dialogStringInfo = Weak<devtools::DialogStringInfo>(StringDialog(root));
}

// ---- The ad-unit panel ----------------------------------------------------------------------------------------

devtools::AdUnitVisualizer& UnitRow(GameObject& list) {
  // The id spans 20 to 560 of the 820 units and the two right-hand labels 575 to 805, so a long id
  // has 540 units and a height of 84 before it would run into them.
  const Theme& theme = kit::CurrentTheme();
  Weak<engine::Button> button;
  GameObject& row = TappableRow(list, "Unit", {ContentWidth - 20, 100}, button);
  Weak<engine::Text> id, state, revenue;
  kit::Label(kit::Pin(row, "Id", {0, 0.5f}, {290, 0}, {540, 84}),
             {.text = "", .size = 30, .box = {540, 84}, .out = &id});
  kit::Label(kit::Pin(row, "State", {1, 1}, {-130, -30}, {230, 46}),
             {.text = "", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {230, 46}, .out = &state});
  kit::Label(kit::Pin(row, "Revenue", {1, 0}, {-130, 28}, {230, 42}),
             {.text = "", .size = 30, .ink = kit::Ink::Soft, .box = {230, 42}, .out = &revenue});
  Aligned(id, engine::HorizontalAlign::Left);
  Aligned(state, engine::HorizontalAlign::Right);
  Aligned(revenue, engine::HorizontalAlign::Right);
  // Ids are shown character for character; anything in them that looks like a tag is not taken as
  // formatting.
  if (engine::Text* text = id.Get()) text->richText = false;
  auto& unit = row.Add<devtools::AdUnitVisualizer>();
  unit.txtId = id;
  unit.txtState = state;
  unit.txtRevenue = revenue;
  unit.button = button;
  return unit;
}

// A format's heading, its "not started" line and its list.
kit::Part UnitSection(const char* title, const char* name, float height, GameObject** list,
                      Weak<engine::Text>* status) {
  // Copies the pointers, not what they point to. The list variable and the status handle must
  // still exist when the part runs, which holds because kit::Dialog runs it before it returns.
  return [=](GameObject& parent) {
    const Theme& theme = kit::CurrentTheme();
    Weak<engine::Text> heading;
    kit::Label(parent, {.text = title, .size = theme.fonts.caption * 1.2f, .box = {ContentWidth, 50}, .out = &heading});
    Aligned(heading, engine::HorizontalAlign::Left);
    kit::Label(
        parent,
        {.text = "", .size = theme.fonts.caption, .ink = kit::Ink::Soft, .box = {ContentWidth, 46}, .out = status});
    *list = &kit::ScrollList(parent, {.size = {ContentWidth, height}, .spacing = 10});
    (*list)->Parent()->SetName(name);
  };
}

void BuildAdUnitPanel(GameObject& root) {
  // Added before the dialog is built, because the sections write their status labels straight into
  // this component's fields.
  auto& panel = ModalRoot(root).Add<devtools::PanelAdMaxDebugger>();
  Weak<engine::Button> close, interstitial, rewarded;
  GameObject* interstitials = nullptr;
  GameObject* rewardeds = nullptr;
  // The two buttons and their gap take 400 + 20 + 400 = 820 of the 840 units. In the lists, five
  // unit rows of 100 with 10 between them fill 540 exactly, while 450 holds four whole rows, 430
  // units, before scrolling.
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Ad Units", .width = 920, .close = &close},
      {kit::Column({kit::Row({kit::Button({.style = kit::ButtonStyle::Ad,
                                           .label = "Interstitial",
                                           .icon = "video",
                                           .size = {400, 120},
                                           .out = &interstitial}),
                              kit::Button({.style = kit::ButtonStyle::Ad,
                                           .label = "Rewarded",
                                           .icon = "video",
                                           .size = {400, 120},
                                           .out = &rewarded})},
                             20),
                    kit::Label({.text = "Tap a unit to load it, or to show the ad it holds.",
                                .size = 30,
                                .ink = kit::Ink::Soft,
                                .box = {ContentWidth, 80}}),
                    UnitSection("Interstitial units", "Interstitials", 540, &interstitials, &panel.interstitialStatus),
                    UnitSection("Rewarded units", "RewardedVideos", 450, &rewardeds, &panel.rewardedStatus)},
                   14)});
  HideDialogDim(parts);
  Name(close, "close");
  Name(interstitial, "ShowInterstitial");
  Name(rewarded, "ShowRewarded");
  panel.btnClose = close;
  panel.btnShowInterstitial = interstitial;
  panel.btnShowRewarded = rewarded;
  panel.interstitialContainer = Weak<GameObject>(*interstitials);
  panel.rewardedContainer = Weak<GameObject>(*rewardeds);
  // One row builder serves both containers; the format is not known to the row's look.
  panel.adUnitVisualizerPrefab = UnitRow;
}

}  // namespace

// Registers the two builders under the keys their component classes declare, so a modal asked for
// by its ModalKey gets the look built here. Both builders add components without checking for
// existing ones and therefore expect a new root each time.
void RegisterSdkDebugger(engine::World& world) {
  world.RegisterTemplate(std::string(devtools::SdkDebugger::ModalKey), BuildSdkDebugger);
  world.RegisterTemplate(std::string(devtools::PanelAdMaxDebugger::ModalKey), BuildAdUnitPanel);
}

}  // namespace content
