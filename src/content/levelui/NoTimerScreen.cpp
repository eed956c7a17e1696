// The no-timer offer: the stopped clock, the coins owned with the way to the shop, and the price on the use button.
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/PreLevelScreens.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/NoTimerModal.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::Pin;

// Lays out the offer and gives the modal its handles. The modal is added before the dialog and
// wired after it, because the buttons and texts exist only once the dialog's content has been
// built.
void BuildNoTimer(GameObject& root) {
  root.GetOrAdd<RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<levelui::NoTimerModal>();
  const Theme& theme = kit::Skin::Current().theme();
  // Empty until kit::Dialog below has run its content; the callbacks capture them by reference.
  Weak<engine::Button> close, use, shop;
  Weak<engine::Text> coins, price;
  GameObject* well = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "No Timer", .width = 880, .close = &close},
      {[&](GameObject& parent) {
         well = &kit::Inset(parent, {760, 300});
         // The clock sits 40 left of the middle and the infinity sign, added later and so in
         // front, overlaps its lower right.
         kit::Picture(Pin(*well, "Clock", {0.5f, 0.5f}, {-40, 0}, {240, 240}), {.sprite = "clock", .size = {240, 240}});
         kit::Picture(Pin(*well, "Infinity", {0.5f, 0.5f}, {110, -70}, {150, 150}),
                      {.sprite = "infinity", .size = {150, 150}});
       },
       kit::Label({.text = "Stop the clock and finish this level at your own pace.",
                   .size = theme.fonts.body,
                   .box = {740, 130}}),
       [&](GameObject& parent) {
         // The row is as wide as the text above and holds the pill in its middle, so the pill's
         // 360 does not have to match the dialog's column.
         GameObject& row = kit::Node(parent, "Coins", {740, 120});
         GameObject& pill = kit::CounterPill(
             Pin(row, "Pill", {0.5f, 0.5f}, {0, 0}, {360, 110}),
             {.icon = "coin", .value = "0", .width = 360, .plus = true, .valueOut = &coins, .plusOut = &shop});
         (void)pill;
       },
       kit::Button({.style = kit::ButtonStyle::Pay,
                    .label = "FREE",
                    .icon = "coin",
                    .size = {600, 150},
                    .out = &use,
                    .labelOut = &price})});
  // Hides the dialog's own dimming layer; a dialog without one is left as it is.
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
  // The close and use buttons are taken for granted here, while the plus on the coin pill is
  // checked before use further down.
  close->gameObject().SetName("close");
  use->gameObject().SetName("use");
  modal._closeButton = close;
  modal._buyButton = use;
  modal._currentCoinsText = coins;
  modal._requiredToUseCoinsText = price;
  // Found before the grey face is added, because that one has a child named Face too and this
  // lookup must not land on it.
  if (GameObject* face = use->gameObject().Find("Face")) modal._useByCoinButtonObject = *face;
  // If the pill came without a plus, both fields stay unset, so the modal has neither a button to
  // listen to nor an object to show or hide.
  if (engine::Button* plus = shop.Get()) {
    plus->gameObject().SetName("buy_coins");
    modal._buyCoinButton = shop;
    modal._buyCoinObject = plus->gameObject();
  }

  // Too few coins: the same button greyed, still pressable (it opens the shop).
  GameObject& poor = GameObject::Create("Poor", &use->gameObject());
  // Fills the use button completely, so when it is shown nothing of the normal face is visible
  // around it.
  poor.GetOrAdd<RectTransform>().Stretch();
  // The grey sprite takes no taps itself, which leaves the press to the use button it covers.
  kit::AddSprite(poor, "button_grey").raycastTarget = false;
  GameObject& poorFace = Pin(poor, "Face", {0.5f, 0.5f}, {0, 6}, {520, 110});
  auto& poorRow = poorFace.Add<engine::HorizontalLayoutGroup>();
  poorRow.spacing = 18;
  poorRow.childAlignment = {0.5f, 0.5f};
  // The layout sizes the coin and the price but does not spread them, so they stay side by side in
  // the middle for a price of any length.
  poorRow.controlChildWidth = poorRow.controlChildHeight = true;
  poorRow.expandChildWidth = poorRow.expandChildHeight = false;
  kit::Picture(poorFace, {.sprite = "coin", .size = {96, 96}});
  Weak<engine::Text> poorPrice;
  kit::Label(
      poorFace,
      {.text = "1,800", .size = theme.fonts.button, .ink = kit::Ink::Bright, .box = {300, 100}, .out = &poorPrice});
  // The price exists twice, once on each face. The modal has to write both, or the two faces would
  // disagree.
  modal._requiredToUseCoinsDisabledText = poorPrice;
  modal._useByCoinButtonDisabledObject = poor;
  // The offer opens with the normal face; the modal shows this one in its place when the coins
  // fall short.
  poor.SetActive(false);
}

}  // namespace

// The template's key is turned into a string at registration, and the function is handed over
// directly since it needs no data of its own.
void RegisterNoTimerModal(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_NO_TIMER), BuildNoTimer);
}

}  // namespace content
