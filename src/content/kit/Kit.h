#pragma once
// The widget kit: every screen is built from these few pieces, drawn in the skin's theme. Each call builds a small
// tree under parent and returns its root; sizes are canvas units (the design canvas is 1080 by 1920, y up).
//
// A widget that the game talks to hands it back through an out handle (`Weak<Button>* button`): the game's view
// keeps the weak handle and wires behaviour to it; the kit holds no rules. Every call has a Part form too, so that
// containers such as Dialog take their content as a list:
//
//   kit::Dialog(root, {.title = "More Lives", .close = &view.closeButton},
//       {kit::Picture({.sprite = "heart", .size = {260, 260}}),
//        kit::Label({.text = "Next life in", .out = &view.nextLifeText}),
//        kit::Button({.style = kit::ButtonStyle::Pay, .label = "900", .icon = "coin", .out = &view.refillButton})});
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/Theme.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
class RectTransform;
}

namespace content::kit {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

// Builds one widget under the given parent.
using Part = std::function<void(GameObject& parent)>;

// An empty object with a rectangle of the given size, centred in its parent, that layout groups keep at that size.
GameObject& Node(GameObject& parent, std::string name, Vec2 size);
// An empty object pinned to a point of its parent: anchor in the parent's unit square, position in units from that
// point, size in units.
GameObject& Pinned(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
// Fixes the size layout groups give object (width or height below zero: left to the group).
void PreferSize(GameObject& object, Vec2 size);
// The same, with its pivot where given, and left out of any layout group of its parent.
GameObject& Pin(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// A child that fills its parent, inset by (left, bottom) and (right, top), left out of any layout group.
GameObject& Stretched(GameObject& parent, std::string name, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});
// A pinned rectangle that lays its children out in a row, centred, at their preferred sizes.
GameObject& Strip(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, float spacing = 24);
// The theme of the current skin.
const Theme& CurrentTheme();

// ---- Text and pictures --------------------------------------------------------------------------------------

enum class Ink {
  Dark,    // theme ink, for panels
  Soft,    // theme soft ink, for secondary lines on panels
  Bright,  // white with outline and drop shadow, for anything coloured
};

struct LabelOptions {
  std::string text{};
  float size = 0;  // 0: the theme's body size
  Ink ink = Ink::Dark;
  bool bold = true;
  Vec2 box{760, 0};  // 0 height: one line of the font size, with room for the outline
  Weak<engine::Text>* out = nullptr;
};
GameObject& Label(GameObject& parent, const LabelOptions& options);
Part Label(LabelOptions options);

struct PictureOptions {
  std::string sprite{};  // an icon's asset key
  Vec2 size{160, 160};
  Weak<engine::Image>* out = nullptr;
};
GameObject& Picture(GameObject& parent, const PictureOptions& options);
Part Picture(PictureOptions options);

// A sprite on object, nine-sliced when the slice table knows it, else scaled with its aspect kept.
engine::Image& AddSprite(GameObject& object, std::string_view sprite);

// ---- Containers ---------------------------------------------------------------------------------------------

// A cream card with its rim and soft shadow; its children stack in a column inside the padding.
struct PanelOptions {
  Vec2 size{860, 0};   // 0 height: as tall as its content
  float padding = -1;  // -1: the theme's content padding
};
GameObject& Panel(GameObject& parent, const PanelOptions& options);

// A recessed well on a panel, to seat a picture or a list.
GameObject& Inset(GameObject& parent, Vec2 size);
Part Inset(Vec2 size, std::initializer_list<Part> content);

// The title banner across the top of a panel, in the colour of the difficulty.
struct RibbonOptions {
  std::string title{};
  Difficulty difficulty = Difficulty::Normal;
  float width = 760;
  Weak<engine::Text>* out = nullptr;
};
GameObject& Ribbon(GameObject& parent, const RibbonOptions& options);

// A column or row of parts, spaced by the theme.
Part Column(std::initializer_list<Part> parts, float spacing = -1);
Part Row(std::initializer_list<Part> parts, float spacing = -1);

// ---- Buttons and switches -----------------------------------------------------------------------------------

enum class ButtonStyle { Go, Pay, Ad, Danger, Neutral, Disabled };

// A glossy button with a darker lip that squashes while pressed: a label, an icon before it, or both.
struct ButtonOptions {
  ButtonStyle style = ButtonStyle::Go;
  std::string label{};
  std::string icon{};  // asset key; empty: none
  Vec2 size{520, 150};
  Weak<engine::Button>* out = nullptr;
  Weak<engine::Text>* labelOut = nullptr;
};
GameObject& Button(GameObject& parent, const ButtonOptions& options);
Part Button(ButtonOptions options);
// The two buttons every offer needs: a price in coins, and a free go for watching a video.
Part PayButton(std::string price, Weak<engine::Button>* out, Weak<engine::Text>* priceOut = nullptr);
Part AdButton(std::string label, Weak<engine::Button>* out);
// The play button of a level, in the colour of its difficulty.
GameObject& PlayButton(GameObject& parent, Difficulty difficulty, std::string label, Weak<engine::Button>* out);

// A round button that is only a picture (close, settings, plus).
struct IconButtonOptions {
  std::string icon{};
  float size = 112;
  Weak<engine::Button>* out = nullptr;
};
GameObject& IconButton(GameObject& parent, const IconButtonOptions& options);

// A tab: raised cream when on, blue when off; tabs sharing a group switch as radio buttons.
struct TabOptions {
  std::string label{};
  std::string icon{};
  Vec2 size{260, 128};
  engine::ToggleGroup* group = nullptr;
  Weak<engine::Toggle>* out = nullptr;
};
GameObject& Tab(GameObject& parent, const TabOptions& options);

// An on/off switch with a sliding knob.
struct SwitchOptions {
  bool on = false;
  Weak<engine::Toggle>* out = nullptr;
};
GameObject& Switch(GameObject& parent, const SwitchOptions& options);

// A red dot on a widget's top right corner, that tells something new waits behind it. Hidden until shown.
GameObject& NoticeDot(GameObject& widget);

// ---- Read-outs ----------------------------------------------------------------------------------------------

// The HUD's counter: an icon over the left end, a number, and a round plus to buy more.
struct CounterPillOptions {
  std::string icon{};  // coin, heart, star...
  std::string value{};
  float width = 320;  // icon and plus included
  bool plus = true;
  Weak<engine::Text>* valueOut = nullptr;
  Weak<engine::Button>* plusOut = nullptr;
};
GameObject& CounterPill(GameObject& parent, const CounterPillOptions& options);

// Shows a fraction 0..1 of its track filled; the fill never shrinks below its own height, so its round ends hold.
class ProgressBarView final : public engine::Component {
 public:
  // Fractions outside 0..1 are clamped; at 0 the fill is hidden.
  void SetValue(float fraction);
  float Value() const { return _value; }
  // The fill's rectangle, anchored to the left of the track (the kit binds it).
  void Bind(engine::RectTransform& fill, float inset);

 private:
  Weak<engine::RectTransform> _fill;
  float _inset = 0;
  float _value = 0;
};

struct ProgressBarOptions {
  Vec2 size{760, 56};
  float value = 0;
  std::string fillSprite{};  // empty: the theme's fill
  Weak<ProgressBarView>* out = nullptr;
  Weak<engine::Text>* labelOut = nullptr;  // an optional caption over the bar
};
GameObject& ProgressBar(GameObject& parent, const ProgressBarOptions& options);
Part ProgressBar(ProgressBarOptions options);

// A level's round badge with its number, in the colour of its difficulty.
struct LevelBadgeOptions {
  std::string number{};
  Difficulty difficulty = Difficulty::Normal;
  float size = 160;
  Weak<engine::Text>* out = nullptr;
};
GameObject& LevelBadge(GameObject& parent, const LevelBadgeOptions& options);
Part LevelBadge(LevelBadgeOptions options);

// A reward: its picture on a light tile, the amount below it.
struct RewardTileOptions {
  std::string icon{};
  std::string amount{};
  Vec2 size{176, 192};
  Weak<engine::Text>* amountOut = nullptr;
};
GameObject& RewardTile(GameObject& parent, const RewardTileOptions& options);
Part RewardTile(RewardTileOptions options);
// Tiles side by side, centred.
Part RewardRow(std::initializer_list<RewardTileOptions> tiles);

// A price label hung on an offer.
struct PriceTagOptions {
  std::string price{};
  Vec2 size{240, 100};
  Weak<engine::Text>* out = nullptr;
};
GameObject& PriceTag(GameObject& parent, const PriceTagOptions& options);

// One row of a list (a leaderboard, a settings line): its children sit in a row inside; the highlight row marks
// the player.
struct ListRowOptions {
  Vec2 size{800, 128};
  bool highlight = false;
};
GameObject& ListRow(GameObject& parent, const ListRowOptions& options);

// A vertical list that scrolls by drag and wheel inside a clipped viewport. Returns the content: add rows to it
// (ListRow, or anything with a size); it grows to hold them.
struct ScrollListOptions {
  Vec2 size{860, 900};
  float spacing = -1;  // -1: the theme's spacing, halved
  Weak<engine::ScrollRect>* out = nullptr;
};
GameObject& ScrollList(GameObject& parent, const ScrollListOptions& options);

// A speech bubble with its pointer under the middle, for hints.
struct TooltipOptions {
  std::string text{};
  Vec2 size{520, 150};
  Weak<engine::Text>* out = nullptr;
};
GameObject& Tooltip(GameObject& parent, const TooltipOptions& options);

// ---- Dialog -------------------------------------------------------------------------------------------------

struct DialogOptions {
  std::string title{};
  Difficulty difficulty = Difficulty::Normal;
  float width = 860;
  Weak<engine::Button>* close = nullptr;  // null: no close button (the modal then needs another way out)
  Weak<engine::Button>* dim = nullptr;    // a tap on the dimmed backdrop, if the modal wants it
};

struct DialogParts {
  GameObject& root;     // fills the screen: the dimmed backdrop
  GameObject& panel;    // centred card
  GameObject& content;  // the column holding the parts
};

// A modal: a dimmed backdrop, a panel with a ribbon title and a round red close button on its corner, and the
// parts stacked in a column on it (a picture, some text and one main action).
DialogParts Dialog(GameObject& parent, const DialogOptions& options, std::initializer_list<Part> content);

// ---- Modal helpers ------------------------------------------------------------------------------------------------

// A modal template's root: stretched over the container, with a canvas group for its fades.
GameObject& ModalRoot(GameObject& root);
// Hides a dialog's own dim where the container's backdrop already dims: it would darken twice.
void HideDialogDim(DialogParts& parts);
// Names the object of a button that a kit part handed out, so that its id reads as what it does.
void NameButton(const Weak<engine::Button>& button, std::string name);
// A node of a fixed size that lays its children out left to right (`RowNode`) or top to bottom (`ColumnNode`),
// centred, each at its own size.
GameObject& RowNode(GameObject& parent, std::string name, Vec2 size, float spacing);
GameObject& ColumnNode(GameObject& parent, std::string name, Vec2 size, float spacing);

}  // namespace content::kit
