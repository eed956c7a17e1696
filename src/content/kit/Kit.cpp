/*
 * Builds the game's widgets from the current skin's theme and sprites. Most builders create a
 * child object with Node, which also records a preferred size for layout groups, then add a
 * sprite, components and nested widgets. Many come in two forms: one builds at once and returns
 * the object, the other returns a Part, a closure that builds when a container such as Column or
 * Dialog runs it. Results reach the caller through optional weak-handle pointers filled during
 * building, so with a Part those pointers must still be valid when it runs, and the handles are
 * not set before that.
 */
#include "content/kit/Kit.h"

#include <algorithm>
#include <vector>

#include "content/Slices.h"
#include "content/kit/Skin.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace content::kit {

using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// Fills an optional out handle; a null pointer means the caller does not want one.
template <class T>
void Hand(Weak<T>* out, T& value) {
  if (out) *out = Weak<T>(value);
}

RectTransform& Rect(GameObject& object) { return object.GetOrAdd<RectTransform>(); }

// Adds the layout group used by most containers here. The cast to the base class gives both
// branches of the conditional a common type, as the vertical and horizontal groups are different
// classes.
engine::LinearLayoutGroup& Stack(GameObject& object, bool vertical, float spacing, Vec2 alignment) {
  engine::LinearLayoutGroup& group =
      vertical ? static_cast<engine::LinearLayoutGroup&>(object.Add<engine::VerticalLayoutGroup>())
               : object.Add<engine::HorizontalLayoutGroup>();
  group.spacing = spacing;
  group.childAlignment = alignment;
  // Children get their preferred sizes: fixed for widgets, measured for nested stacks, so a stack can be sized
  // before its own children are laid out.
  group.controlChildWidth = group.controlChildHeight = true;
  group.expandChildWidth = group.expandChildHeight = false;
  return group;
}

// Makes the object follow its content on the chosen axes; an axis that is not chosen keeps the
// fitter's default.
void FitContent(GameObject& object, bool width, bool height) {
  auto& fitter = object.Add<engine::ContentSizeFitter>();
  if (width) fitter.horizontalFit = engine::FitMode::PreferredSize;
  if (height) fitter.verticalFit = engine::FitMode::PreferredSize;
}

// Parts run in list order, which becomes the child order and so the order in the layout. An empty
// Part is skipped, so a caller can pass one for an optional piece.
void BuildAll(GameObject& parent, const std::vector<Part>& parts) {
  for (const Part& part : parts)
    if (part) part(parent);
}

// Null stands for the disabled style, and Button relies on that both to pick the grey picture and
// to switch off interaction.
const ButtonColors* ColorsOf(const Theme& theme, ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Go:
      return &theme.go;
    case ButtonStyle::Pay:
      return &theme.pay;
    case ButtonStyle::Ad:
      return &theme.ad;
    case ButtonStyle::Danger:
      return &theme.danger;
    case ButtonStyle::Neutral:
      return &theme.neutral;
    case ButtonStyle::Disabled:
      break;
  }
  return nullptr;
}

// A button's face sits above its lip: the share of the picture's height the lip takes.
constexpr float buttonLipShare = 14.0f / 140.0f;

// Shared body of all text buttons. On a 400 by 140 button with an icon, the lip takes 14, leaving
// 126 for the face; the icon is about 91 square, and the label gets 400 - 70 - (91 + 18), about
// 221 wide.
GameObject& GlossyButton(GameObject& parent, std::string_view sprite, const ButtonOptions& options, bool enabled) {
  const Theme& theme = CurrentTheme();
  // Each side is raised to the smallest comfortable touch size separately, so the result can be
  // larger than requested. Everything below uses this size, not the one in the options.
  Vec2 size = {std::max(options.size.x, theme.sizes.touchTargetMinimum),
               std::max(options.size.y, theme.sizes.touchTargetMinimum)};
  GameObject& root = Node(parent, "Button", size);
  Image& image = AddSprite(root, sprite);
  auto& button = root.Add<engine::Button>();
  button.targetGraphic = &image;
  button.pressedScale = theme.sizes.buttonPressScale;
  button.interactable = enabled;
  Hand(options.out, button);

  // The bottom inset keeps icon and label off the lip, so they look centred on the raised face.
  GameObject& face = Stretched(root, "Face", {size.y * 0.06f, size.y * buttonLipShare}, {size.y * 0.06f, 0});
  Stack(face, false, 18, {0.5f, 0.5f});
  float inner = size.y * (1 - buttonLipShare);
  float iconSide = inner * 0.72f;
  if (!options.icon.empty()) Picture(face, {.sprite = options.icon, .size = {iconSide, iconSide}});
  if (!options.label.empty()) {
    // The 18 matches the spacing of the stack above; change both together or the label's room no
    // longer fits.
    float room = size.x - size.y * 0.5f - (options.icon.empty() ? 0 : iconSide + 18);
    Label(face, {.text = options.label,
                 .size = std::min(theme.fonts.button, inner * 0.56f),
                 .ink = Ink::Bright,
                 .box = {room, inner * 0.8f},
                 .out = options.labelOut});
  }
  return root;
}

}  // namespace

// Read afresh on each call. A Part therefore takes its fonts and sizes from the theme current when
// it runs, not when it was made.
const Theme& CurrentTheme() { return Skin::Current().theme(); }

// Places an object at a fixed spot and takes it out of the parent's layout, so a badge, header or
// close button can be added to a stacked container without shifting its rows.
GameObject& Pin(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  auto& rect = Rect(object);
  rect.Place(anchor, position, size);
  rect.pivot = pivot;
  object.Add<engine::LayoutElement>().ignoreLayout = true;
  return object;
}

// Fills the parent minus the insets, where insetMin is left and bottom and insetMax is right and
// top. Like Pin, it is ignored by the parent's layout group.
GameObject& Stretched(GameObject& parent, std::string name, Vec2 insetMin, Vec2 insetMax) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  Rect(object).Stretch(insetMin, insetMax);
  object.Add<engine::LayoutElement>().ignoreLayout = true;
  return object;
}

// The strip itself ignores its parent's layout but arranges its own children in a centred row.
GameObject& Strip(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size, float spacing) {
  GameObject& strip = Pin(parent, std::move(name), anchor, position, size);
  auto& group = strip.Add<engine::HorizontalLayoutGroup>();
  group.spacing = spacing;
  group.childAlignment = {0.5f, 0.5f};
  group.controlChildWidth = group.controlChildHeight = true;
  group.expandChildWidth = group.expandChildHeight = false;
  return strip;
}

// Unlike Pin, this adds no LayoutElement, so it does not opt out of a layout group on the parent.
// Use it under parents that do not arrange their children.
GameObject& Pinned(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  Rect(object).Place(anchor, position, size);
  return object;
}

// The usual start of a widget. Placement gives it a size under a plain parent, and the preferred
// size gives the same result under a layout group.
GameObject& Node(GameObject& parent, std::string name, Vec2 size) {
  GameObject& object = GameObject::Create(std::move(name), &parent);
  Rect(object).Place({0.5f, 0.5f}, {0, 0}, size);
  PreferSize(object, size);
  return object;
}

// A side of zero or less is stored as -1, meaning no preference: {900, 0} becomes {900, -1},
// leaving the height to the content. Column, Row and Panel depend on this.
void PreferSize(GameObject& object, Vec2 size) {
  auto& element = object.GetOrAdd<engine::LayoutElement>();
  element.preferredSize = {size.x > 0 ? size.x : -1.0f, size.y > 0 ? size.y : -1.0f};
}

// Reuses an image already on the object. A sprite with slice data is stretched by its borders, so
// corners keep their shape at any size; other sprites keep their aspect ratio inside the box.
Image& AddSprite(GameObject& object, std::string_view sprite) {
  Image& image = object.GetOrAdd<Image>();
  image.sprite = Skin::Current().Sprite(sprite);
  if (std::optional<SpriteSlice> slice = FindSlice(sprite)) {
    image.type = engine::ImageType::Sliced;
    // A border that came with the sprite wins; the slice table only fills in a missing one. The
    // order here is left, bottom, right, top.
    if (image.sprite.border == engine::Vec4(0))
      image.sprite.border = {slice->left, slice->bottom, slice->right, slice->top};
  } else {
    image.preserveAspect = true;
  }
  return image;
}

// ---- Text and pictures --------------------------------------------------------------------------------------

GameObject& Label(GameObject& parent, const LabelOptions& options) {
  const Theme& theme = CurrentTheme();
  float size = options.size > 0 ? options.size : theme.fonts.body;
  // A box without a height means a single line: the height comes from the font size plus the
  // outline on both sides. With size 40 and an outline of 3 that is 52 + 6 = 58.
  Vec2 box = {options.box.x, options.box.y > 0 ? options.box.y : size * 1.3f + 2 * theme.sizes.textOutline};
  GameObject& object = Node(parent, "Label", box);
  Text& text = object.Add<Text>();
  text.text = options.text;
  text.font = Skin::Current().font();
  text.fontSize = size;
  text.bold = options.bold;
  // Only a caller that gives a height gets wrapping, since a derived height has room for just one
  // line.
  text.wrap = options.box.y > 0;
  text.shrinkToFit = true;
  // Text too long for its box shrinks, but not below 60% of its size: 40 goes down to 24 at the
  // least.
  text.minimumSize = size * 0.6f;
  // Only bright ink sets an outline and shadow, which keep light text readable on coloured
  // pictures; the dark inks leave both at their defaults.
  switch (options.ink) {
    case Ink::Dark:
      text.color = theme.ink;
      break;
    case Ink::Soft:
      text.color = theme.inkSoft;
      break;
    case Ink::Bright:
      text.color = theme.onColor;
      text.outlineColor = theme.textOutline;
      text.outlineWidth = theme.sizes.textOutline;
      text.shadowColor = theme.textShadow;
      text.shadowOffset = {0, -theme.sizes.textShadowOffset};
      break;
  }
  Hand(options.out, text);
  return object;
}

// The closure owns its copy of the options. The call inside passes a parent first, so it selects
// the building overload and not this one.
Part Label(LabelOptions options) {
  return [options = std::move(options)](GameObject& parent) { Label(parent, options); };
}

GameObject& Picture(GameObject& parent, const PictureOptions& options) {
  GameObject& object = Node(parent, options.sprite, options.size);
  Image& image = AddSprite(object, options.sprite);
  // A picture is often placed inside a button, and must let the tap through to it.
  image.raycastTarget = false;
  Hand(options.out, image);
  return object;
}

Part Picture(PictureOptions options) {
  return [options = std::move(options)](GameObject& parent) { Picture(parent, options); };
}

// ---- Containers ---------------------------------------------------------------------------------------------

GameObject& Panel(GameObject& parent, const PanelOptions& options) {
  const Theme& theme = CurrentTheme();
  // A negative padding selects the theme's value, so 0 remains usable as a real choice.
  float padding = options.padding >= 0 ? options.padding : theme.sizes.contentPadding;
  GameObject& object = Node(parent, "Panel", options.size);
  AddSprite(object, "panel");
  auto& column = Stack(object, true, theme.sizes.spacing, {0.5f, 1});
  // The picture's bottom border holds its shadow, under the rim.
  column.padding = {padding, padding, padding, padding + theme.sizes.panelShadowOffset};
  // Without a given height the panel grows with its rows; the width stays as passed.
  if (options.size.y <= 0) FitContent(object, false, true);
  return object;
}

GameObject& Inset(GameObject& parent, Vec2 size) {
  GameObject& object = Node(parent, "Inset", size);
  AddSprite(object, "panel_inset").raycastTarget = false;
  Stack(object, true, CurrentTheme().sizes.spacing * 0.5f, {0.5f, 0.5f});
  return object;
}

Part Inset(Vec2 size, std::initializer_list<Part> content) {
  // The list is copied into a vector because an initializer_list's storage ends with the calling
  // expression, while the Part may run much later.
  return [size, parts = std::vector<Part>(content)](GameObject& parent) { BuildAll(Inset(parent, size), parts); };
}

GameObject& Ribbon(GameObject& parent, const RibbonOptions& options) {
  const Theme& theme = CurrentTheme();
  // The band fills the picture's top two thirds; its tails hang below.
  constexpr float height = 140, bandLift = 13;
  GameObject& object = Node(parent, "Ribbon", {options.width, height});
  AddSprite(object, theme.ForDifficulty(options.difficulty).ribbonSprite).raycastTarget = false;
  GameObject& title = Pin(object, "Title", {0.5f, 0.5f}, {0, bandLift}, {options.width - 220, 96});
  Label(title, {.text = options.title,
                .size = theme.fonts.title,
                .ink = Ink::Bright,
                .box = {options.width - 220, 96},
                .out = options.out});
  return object;
}

// Starts with no size of its own and fits both axes to its parts, so columns and rows can be
// nested freely. Negative spacing means the theme's.
Part Column(std::initializer_list<Part> parts, float spacing) {
  return [spacing, parts = std::vector<Part>(parts)](GameObject& parent) {
    GameObject& object = Node(parent, "Column", {0, 0});
    Stack(object, true, spacing >= 0 ? spacing : CurrentTheme().sizes.spacing, {0.5f, 0.5f});
    FitContent(object, true, true);
    BuildAll(object, parts);
  };
}

Part Row(std::initializer_list<Part> parts, float spacing) {
  return [spacing, parts = std::vector<Part>(parts)](GameObject& parent) {
    GameObject& object = Node(parent, "Row", {0, 0});
    Stack(object, false, spacing >= 0 ? spacing : CurrentTheme().sizes.spacing, {0.5f, 0.5f});
    FitContent(object, true, true);
    BuildAll(object, parts);
  };
}

// ---- Buttons and switches -----------------------------------------------------------------------------------

GameObject& Button(GameObject& parent, const ButtonOptions& options) {
  // The neutral style also has colours and stays clickable; only the disabled style ends up grey
  // and not interactable.
  const ButtonColors* colors = ColorsOf(CurrentTheme(), options.style);
  return GlossyButton(parent, colors ? colors->sprite : "button_grey", options, colors != nullptr);
}

Part Button(ButtonOptions options) {
  return [options = std::move(options)](GameObject& parent) { Button(parent, options); };
}

// The price is the button's label, so priceOut receives the text that must change when the price
// does.
Part PayButton(std::string price, Weak<engine::Button>* out, Weak<engine::Text>* priceOut) {
  return Button(
      {.style = ButtonStyle::Pay, .label = std::move(price), .icon = "coin", .out = out, .labelOut = priceOut});
}

Part AdButton(std::string label, Weak<engine::Button>* out) {
  return Button({.style = ButtonStyle::Ad, .label = std::move(label), .icon = "video", .out = out});
}

// The picture comes from the level's difficulty and not from a ButtonStyle, so this skips the
// style lookup and is always enabled.
GameObject& PlayButton(GameObject& parent, Difficulty difficulty, std::string label, Weak<engine::Button>* out) {
  const DifficultyColors& colors = CurrentTheme().ForDifficulty(difficulty);
  return GlossyButton(parent, colors.play.sprite, {.label = std::move(label), .out = out}, true);
}

GameObject& IconButton(GameObject& parent, const IconButtonOptions& options) {
  // A side below the touch minimum is raised, so the button can be larger than the frame a caller
  // pinned for it.
  float side = std::max(options.size, CurrentTheme().sizes.touchTargetMinimum);
  GameObject& object = Node(parent, options.icon, {side, side});
  Image& image = AddSprite(object, options.icon);
  auto& button = object.Add<engine::Button>();
  button.targetGraphic = &image;
  button.pressedScale = CurrentTheme().sizes.buttonPressScale;
  Hand(options.out, button);
  return object;
}

// The selected picture is a layer over the unselected one, and the face with icon and label comes
// after both, so it stays visible in either state.
GameObject& Tab(GameObject& parent, const TabOptions& options) {
  GameObject& object = Node(parent, "Tab", options.size);
  AddSprite(object, "tab_off");
  auto& toggle = object.Add<engine::Toggle>();
  toggle.pressedScale = CurrentTheme().sizes.buttonPressScale;
  GameObject& on = Stretched(object, "On");
  AddSprite(on, "tab_on").raycastTarget = false;
  toggle.onGraphic = &on;
  GameObject& face = Stretched(object, "Face", {0, 0}, {0, 8});
  Stack(face, false, 12, {0.5f, 0.5f});
  // For a tab of 300 by 100 the icon is 60 square and the label gets 300 - 104 = 196; without an
  // icon it gets 268.
  float iconSide = options.size.y * 0.6f;
  if (!options.icon.empty()) Picture(face, {.sprite = options.icon, .size = {iconSide, iconSide}});
  if (!options.label.empty())
    Label(face, {.text = options.label,
                 .size = CurrentTheme().fonts.caption * 1.2f,
                 .ink = Ink::Bright,
                 .box = {options.size.x - (options.icon.empty() ? 32 : iconSide + 44), options.size.y * 0.6f}});
  // The group is joined before the state is set. Every tab asks to start off, so choosing the
  // first selected one is a separate step.
  if (options.group) toggle.SetGroup(options.group);
  toggle.SetIsOn(false, false);
  Hand(options.out, toggle);
  return object;
}

GameObject& Switch(GameObject& parent, const SwitchOptions& options) {
  constexpr Vec2 size{176, 104};
  // Travel is (176 - 96) / 2 - 4 = 36, so a knob centred 36 from the middle ends 4 short of the
  // switch's edge.
  constexpr float knob = 96, travel = (size.x - knob) * 0.5f - 4;
  GameObject& object = Node(parent, "Switch", size);
  AddSprite(object, "toggle_off");
  auto& toggle = object.Add<engine::Toggle>();
  Picture(Pin(object, "KnobOff", {0.5f, 0.5f}, {-travel, 0}, {knob, knob}),
          {.sprite = "toggle_knob", .size = {knob, knob}});
  // The off knob is not hidden when the switch turns on. The On layer is created after it and
  // covers the whole switch, bringing its own knob on the other side.
  GameObject& on = Stretched(object, "On");
  AddSprite(on, "toggle_on").raycastTarget = false;
  Picture(Pin(on, "KnobOn", {0.5f, 0.5f}, {travel, 0}, {knob, knob}), {.sprite = "toggle_knob", .size = {knob, knob}});
  toggle.onGraphic = &on;
  toggle.SetIsOn(options.on, false);
  // The layer is set by hand as well, so the picture agrees with the starting state from the
  // beginning.
  on.SetActive(options.on);
  Hand(options.out, toggle);
  return object;
}

// The dot hangs 12 beyond the top right corner and starts hidden; the caller activates the
// returned object when there is something to notice.
GameObject& NoticeDot(GameObject& widget) {
  constexpr float side = 48;
  GameObject& dot = Pin(widget, "Notice", {1, 1}, {side * 0.25f, side * 0.25f}, {side, side});
  AddSprite(dot, "dot").raycastTarget = false;
  dot.SetActive(false);
  return dot;
}

// ---- Read-outs ----------------------------------------------------------------------------------------------

GameObject& CounterPill(GameObject& parent, const CounterPillOptions& options) {
  const Theme& theme = CurrentTheme();
  // The icon and the plus overhang the pill's ends but stay inside the widget's rectangle, so rows of pills
  // can be laid out without overlapping.
  constexpr float pillHeight = 96, icon = 120, plus = 96;
  float iconOverhang = icon * 0.4f, plusOverhang = options.plus ? plus * 0.4f : 0;
  // BindFlyTargets finds this widget by the name CounterPill and its icon by the name Icon, so
  // renaming either one disconnects the coin flight.
  GameObject& object = Node(parent, "CounterPill", {options.width, icon});
  float edge = (icon - pillHeight) * 0.5f;
  AddSprite(Stretched(object, "Pill", {iconOverhang, edge}, {plusOverhang, edge}), "pill").raycastTarget = false;
  // With a width of 300 and a plus, left is 108 and right 91.2, leaving 100.8 for the number.
  // Without the plus the right side is 48, the same as the icon's overhang.
  float left = icon * 0.9f, right = options.plus ? plus * 0.95f : iconOverhang;
  GameObject& value = Stretched(object, "Value", {left, edge + 8}, {right, edge + 8});
  Label(value, {.text = options.value,
                .size = theme.fonts.counter,
                .ink = Ink::Bright,
                .box = {options.width - left - right, pillHeight - 16},
                .out = options.valueOut});
  Picture(Pin(object, "Icon", {0, 0.5f}, {0, 0}, {icon, icon}), {.sprite = options.icon, .size = {icon, icon}});
  if (options.plus)
    IconButton(Pin(object, "Plus", {1, 0.5f}, {0, 0}, {plus, plus}),
               {.icon = "plus", .size = plus, .out = options.plusOut});
  return object;
}

// Applies the stored value at once, so a fraction set before the fill existed is not lost.
void ProgressBarView::Bind(RectTransform& fill, float inset) {
  _fill = Weak<RectTransform>(fill);
  _inset = inset;
  SetValue(_value);
}

// Values outside 0 to 1 are clamped. On a 400 by 40 track with inset 4 the fill is 32 high and at
// most 392 wide: 0.5 gives 196, while 0.05 would give 19.6 and is widened to 32.
void ProgressBarView::SetValue(float fraction) {
  _value = engine::Clamp01(fraction);
  RectTransform* fill = _fill.Get();
  if (!fill) return;
  // The track is measured on each call, so after a resize the fill is right again only at the next
  // SetValue.
  Vec2 track = gameObject().GetOrAdd<RectTransform>().Size();
  float height = track.y - 2 * _inset;
  // The fill is at least as wide as it is high, which keeps its end caps from being squashed; the
  // exact zero is handled by hiding it below.
  float width = std::max(height, _value * (track.x - 2 * _inset));
  fill->anchorMin = {0, 0.5f};
  fill->anchorMax = {0, 0.5f};
  fill->pivot = {0, 0.5f};
  fill->anchoredPosition = {_inset, 0};
  fill->sizeDelta = {width, height};
  fill->gameObject().SetActive(_value > 0);
}

GameObject& ProgressBar(GameObject& parent, const ProgressBarOptions& options) {
  const Theme& theme = CurrentTheme();
  GameObject& object = Node(parent, "ProgressBar", options.size);
  AddSprite(object, "progress_track");
  auto& view = object.Add<ProgressBarView>();
  // Created without a size, because the view computes position and size as soon as it is bound.
  GameObject& fill = Pin(object, "Fill", {0, 0.5f}, {0, 0}, {0, 0});
  AddSprite(fill, options.fillSprite.empty() ? theme.progressFillSprite : options.fillSprite).raycastTarget = false;
  view.Bind(Rect(fill), 4);
  view.SetValue(options.value);
  // The caption exists only if the caller asks for its handle, and starts empty for the caller to
  // fill.
  if (options.labelOut) {
    GameObject& caption = Stretched(object, "Caption");
    Label(caption,
          {.text = "", .size = theme.fonts.caption, .ink = Ink::Bright, .box = options.size, .out = options.labelOut});
  }
  Hand(options.out, view);
  return object;
}

Part ProgressBar(ProgressBarOptions options) {
  return [options = std::move(options)](GameObject& parent) { ProgressBar(parent, options); };
}

// The number scales with the badge up to the theme's largest font: a badge of 200 has a text box
// of 124 and a font of at most 84.
GameObject& LevelBadge(GameObject& parent, const LevelBadgeOptions& options) {
  const Theme& theme = CurrentTheme();
  GameObject& object = Node(parent, "LevelBadge", {options.size, options.size});
  AddSprite(object, theme.ForDifficulty(options.difficulty).badgeSprite).raycastTarget = false;
  float box = options.size * 0.62f;
  Label(object, {.text = options.number,
                 .size = std::min(theme.fonts.huge, options.size * 0.42f),
                 .ink = Ink::Bright,
                 .box = {box, box},
                 .out = options.out});
  return object;
}

Part LevelBadge(LevelBadgeOptions options) {
  return [options = std::move(options)](GameObject& parent) { LevelBadge(parent, options); };
}

GameObject& RewardTile(GameObject& parent, const RewardTileOptions& options) {
  const Theme& theme = CurrentTheme();
  GameObject& object = Node(parent, "RewardTile", options.size);
  AddSprite(object, "reward_tile").raycastTarget = false;
  // Sizes follow the tile. At 200 by 220 the icon is 140 square, set 17.6 below the top, and the
  // amount is 184 by 74.8, set 10 above the bottom.
  float icon = options.size.x * 0.7f;
  Picture(Pin(object, "Icon", {0.5f, 1}, {0, -options.size.y * 0.08f}, {icon, icon}),
          {.sprite = options.icon, .size = {icon, icon}});
  GameObject& amount = Pin(object, "Amount", {0.5f, 0}, {0, 10}, {options.size.x - 16, options.size.y * 0.34f});
  Label(amount, {.text = options.amount,
                 .size = theme.fonts.caption * 1.2f,
                 .ink = Ink::Bright,
                 .box = {options.size.x - 16, options.size.y * 0.34f},
                 .out = options.amountOut});
  return object;
}

Part RewardTile(RewardTileOptions options) {
  return [options = std::move(options)](GameObject& parent) { RewardTile(parent, options); };
}

// Copies the tile options for later and builds them in order, in a row that fits its tiles.
Part RewardRow(std::initializer_list<RewardTileOptions> tiles) {
  return [tiles = std::vector<RewardTileOptions>(tiles)](GameObject& parent) {
    GameObject& row = Node(parent, "Rewards", {0, 0});
    Stack(row, false, CurrentTheme().sizes.spacing * 0.75f, {0.5f, 0.5f});
    FitContent(row, true, true);
    for (const RewardTileOptions& tile : tiles) RewardTile(row, tile);
  };
}

GameObject& PriceTag(GameObject& parent, const PriceTagOptions& options) {
  GameObject& object = Node(parent, "PriceTag", options.size);
  AddSprite(object, "price_tag").raycastTarget = false;
  // The left inset of 0.6 times the height keeps the price off the tag's left end. The label box
  // repeats the same sums, so a tag of 200 by 80 gives 138 by 64 in both.
  GameObject& text = Stretched(object, "Price", {options.size.y * 0.6f, 8}, {14, 8});
  Label(text, {.text = options.price,
               .size = CurrentTheme().fonts.caption * 1.3f,
               .ink = Ink::Dark,
               .box = {options.size.x - options.size.y * 0.6f - 14, options.size.y - 16},
               .out = options.out});
  return object;
}

GameObject& ListRow(GameObject& parent, const ListRowOptions& options) {
  GameObject& object = Node(parent, "ListRow", options.size);
  AddSprite(object, options.highlight ? "list_row_highlight" : "list_row");
  auto& row = Stack(object, false, CurrentTheme().sizes.spacing, {0, 0.5f});
  // Padding runs left, right, top, bottom; the larger bottom value moves the content up by 4 from
  // the row's centre.
  row.padding = {28, 28, 12, 20};
  return object;
}

// Returns the inner content object, not the viewport, so that rows added to the result scroll and
// are clipped.
GameObject& ScrollList(GameObject& parent, const ScrollListOptions& options) {
  GameObject& viewport = Node(parent, "ScrollList", options.size);
  // Clear, yet hit: a drag that starts between rows still scrolls.
  viewport.Add<Image>().color = Color::Clear();
  viewport.Add<engine::RectMask>();
  GameObject& content = GameObject::Create("Content", &viewport);
  RectTransform& rect = Rect(content);
  // Anchored along the viewport's top edge with its pivot there too, the content keeps the full
  // width and grows downwards as rows are added.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {0, 0};
  auto& column =
      Stack(content, true, options.spacing >= 0 ? options.spacing : CurrentTheme().sizes.spacing * 0.5f, {0.5f, 1});
  column.padding = {0, 0, 8, 8};
  // Only the height follows the rows; the width comes from the anchors.
  FitContent(content, false, true);
  auto& scroll = viewport.Add<engine::ScrollRect>();
  scroll.content = Weak<RectTransform>(rect);
  Hand(options.out, scroll);
  return content;
}

GameObject& Tooltip(GameObject& parent, const TooltipOptions& options) {
  constexpr float arrowHeight = 44, arrowOverlap = 8;
  GameObject& object = Node(parent, "Tooltip", options.size);
  // The bubble starts 44 - 8 = 36 above the bottom, so the pointer reaches 8 into it and no gap
  // shows between them.
  GameObject& bubble = Stretched(object, "Bubble", {0, arrowHeight - arrowOverlap});
  AddSprite(bubble, "tooltip");
  Picture(Pin(object, "Pointer", {0.5f, 0}, {0, 0}, {64, arrowHeight}),
          {.sprite = "tooltip_arrow", .size = {64, arrowHeight}});
  GameObject& text = Stretched(bubble, "Text", {28, 22}, {28, 16});
  Label(text, {.text = options.text,
               .size = CurrentTheme().fonts.caption * 1.15f,
               .ink = Ink::Dark,
               .box = {options.size.x - 56, options.size.y - arrowHeight - 30},
               .out = options.out});
  return object;
}

// ---- Dialog -------------------------------------------------------------------------------------------------

DialogParts Dialog(GameObject& parent, const DialogOptions& options, std::initializer_list<Part> content) {
  // Creation order matters: the dim comes first so that the panel lies over it, and the content
  // goes in before the header and close button, which are pinned and take no place in the column.
  const Theme& theme = CurrentTheme();
  GameObject& root = GameObject::Create("Dialog", &parent);
  Rect(root).Stretch();
  GameObject& dim = Stretched(root, "Dim");
  Image& shade = dim.Add<Image>();
  shade.color = theme.dim;  // a plain rectangle that also swallows taps meant for what lies under the modal
  // The dim becomes a button only if the caller wants its handle, for instance to close on a tap
  // outside.
  if (options.dim) Hand(options.dim, dim.Add<engine::Button>());

  // Height 0 lets the panel fit whatever the parts build.
  GameObject& panel = Panel(root, {.size = {options.width, 0}});
  // Room under the ribbon, which straddles the panel's top edge.
  panel.Get<engine::VerticalLayoutGroup>()->padding.top += options.title.empty() ? 0 : 70;
  BuildAll(panel, std::vector<Part>(content));
  if (!options.title.empty())
    Ribbon(Pin(panel, "Header", {0.5f, 1}, {0, 70}, {options.width - 40, 140}),
           {.title = options.title, .difficulty = options.difficulty, .width = options.width - 40});
  if (options.close) {
    float side = theme.sizes.closeButton;
    IconButton(Pin(panel, "Close", {1, 1}, {side * 0.3f, side * 0.3f}, {side, side}),
               {.icon = "close", .size = side, .out = options.close});
  }
  // The panel is returned twice because the content is built straight into it, with no separate
  // container.
  return {root, panel, panel};
}

// ---- Modal helpers ------------------------------------------------------------------------------------------------

GameObject& ModalRoot(GameObject& root) {
  // Works on an object the caller already has and returns that same object for convenience.
  Rect(root).Stretch();
  root.Add<engine::CanvasGroup>();
  return root;
}

// Looks for the child that Dialog names Dim. Deactivating it removes the shade and also its tap
// blocking and button.
void HideDialogDim(DialogParts& parts) {
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
}

// Does nothing for an empty handle, so call it after the button's Part has run.
void NameButton(const Weak<engine::Button>& button, std::string name) {
  if (engine::Button* b = button.Get()) b->gameObject().SetName(std::move(name));
}

namespace {

// Uses the same group settings as Stack but adds no size fitter, so the node keeps the size and
// name it is given.
template <class Group>
GameObject& LaidOut(GameObject& parent, std::string name, Vec2 size, float spacing) {
  GameObject& node = Node(parent, std::move(name), size);
  auto& group = node.Add<Group>();
  group.spacing = spacing;
  group.childAlignment = {0.5f, 0.5f};
  group.controlChildWidth = group.controlChildHeight = true;
  group.expandChildWidth = group.expandChildHeight = false;
  return node;
}

}  // namespace

GameObject& RowNode(GameObject& parent, std::string name, Vec2 size, float spacing) {
  return LaidOut<engine::HorizontalLayoutGroup>(parent, std::move(name), size, spacing);
}

GameObject& ColumnNode(GameObject& parent, std::string name, Vec2 size, float spacing) {
  return LaidOut<engine::VerticalLayoutGroup>(parent, std::move(name), size, spacing);
}

}  // namespace content::kit
