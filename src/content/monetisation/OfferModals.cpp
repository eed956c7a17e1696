// The offer popups: the starter, limited and Halloween packs with their contents, the piggy bank, the pinata, the
// no-timer offer and remove-ads. Each shows its own picture, what it holds, a price button and a way out.
#include "content/monetisation/OfferModals.h"

#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "data/definitions/Constant.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/offers/OfferPackModals.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::ColumnNode;
using kit::CurrentTheme;
using kit::HideDialogDim;
using kit::ModalRoot;
using kit::Pin;
using kit::RowNode;

// A builder turns a root object into a finished popup: it adds the modal component, lets
// kit::Dialog run a list of parts that create the children, then copies the handles those parts
// filled into the component's fields. A part is a function from a parent object to new children,
// so its buttons and texts exist once Dialog has run it, and naming or storing them has to come
// after that call. Texts such as "0/0" are starting values, and their handles go to the component
// so that it can rewrite them. RegisterOfferModals ties the builders to their modal keys.
constexpr float dialogWidth = 900;
// Sections take 780 of the dialog's 900, leaving 120 for the margins. The rows below are sized
// against this width, so narrowing it means adding up their tiles and gaps again.
constexpr float contentWidth = 780;

// The offer's picture in a well, with the rays of a prize behind it.
kit::Part OfferPicture(std::string sprite, float height = 330) {
  // The part runs later, inside kit::Dialog, so it owns its copy of the sprite name. The lambda is
  // not mutable, so a run leaves that copy intact.
  return [sprite = std::move(sprite), height](GameObject& parent) {
    GameObject& well = kit::Inset(parent, {contentWidth, height});
    // Rays and picture scale with the well: at a height of 330 the rays are 363 square, a little
    // larger than the well is high, and the picture is 300 square. The rays are created first so
    // that the picture lies over them.
    GameObject& rays = Pin(well, "Rays", {0.5f, 0.5f}, {0, 0}, {height * 1.1f, height * 1.1f});
    kit::Picture(rays, {.sprite = "rays", .size = {height * 1.1f, height * 1.1f}});
    kit::Picture(Pin(well, "Picture", {0.5f, 0.5f}, {0, 0}, {height - 30, height - 30}),
                 {.sprite = sprite, .size = {height - 30, height - 30}});
  };
}

// A caption on the panel.
kit::Part Caption(std::string text, float height = 110) {
  // The theme is read when Caption is called, not when the label is created, so a theme meant for
  // this text has to be set before the list of parts is put together.
  return kit::Label({.text = std::move(text), .size = CurrentTheme().fonts.body, .box = {contentWidth, height}});
}

// The price button of a store purchase.
kit::Part PriceButton(Weak<engine::Button>* out, Weak<engine::Text>* priceOut) {
  // The button and its label are handed back through the pointers when the part runs, so the
  // variables behind them must still be alive then. The callers keep them as locals around the
  // Dialog call.
  return kit::Button(
      {.style = kit::ButtonStyle::Pay, .label = "$1.99", .size = {560, 150}, .out = out, .labelOut = priceOut});
}

// ---- Packs with contents ---------------------------------------------------------------------------------------

struct PackLook {
  const char* title;
  const char* picture;
  const char* caption;
  // Adds the clock row and picks the tighter layout in BuildPack. When false, Timer is not run and
  // the modal's time and purchase-count texts are left unset here.
  bool timed;
};

// The pack's contents as tiles: its coins, then one tile per booster in the order of the pack tables.
kit::Part Contents(monetisation::PackOfferModal& modal) {
  // The modal is captured by reference and written to while the part runs, so the component has to
  // be added to the root before Dialog is called.
  return [&modal](GameObject& parent) {
    // The tiles need 190 + 3 * 176 + 3 * 14 = 760 of the 780 available. A fourth booster would not
    // fit without smaller tiles.
    GameObject& row = RowNode(parent, "Contents", {contentWidth, 236}, 14);
    Weak<engine::Text> coins;
    kit::RewardTile(row, {.icon = "coins_stack", .amount = "0", .size = {190, 200}, .amountOut = &coins});
    modal._coinResourceText = coins;
    // No booster type is written on the elements below, so a tile's place in this list is what
    // ties it to its entry in the pack table. Changing the order would put amounts under the wrong
    // icons.
    for (const char* booster : {"freezer", "hammer", "bomb"}) {
      Weak<engine::Text> amount;
      GameObject& tile =
          kit::RewardTile(row, {.icon = booster, .amount = "x0", .size = {176, 200}, .amountOut = &amount});
      tile.SetName(std::string("Booster_") + booster);
      auto& element = tile.Add<monetisation::ResourceElement>();
      element.resourceAmountText = amount;
      // The icon is looked up by the child name "Icon" inside the tile. If the child or its image
      // is missing, the element keeps an empty image handle and the build goes on.
      if (engine::Image* icon = tile.Find("Icon") ? tile.Find("Icon")->GetInChildren<engine::Image>() : nullptr)
        element.resourceIconImage = *icon;
      modal._boosterResourceElements.push_back(element);
    }
  };
}

// The timed packs' line: the clock with the time left, and the purchases left.
kit::Part Timer(monetisation::PackOfferModal& modal) {
  return [&modal](GameObject& parent) {
    const Theme& theme = CurrentTheme();
    // The pill, the gap and the count take 360 + 24 + 380 = 764 of the 780 available.
    GameObject& row = RowNode(parent, "Timer", {contentWidth, 90}, 24);
    GameObject& pill = kit::Node(row, "Countdown", {360, 84});
    kit::AddSprite(pill, "pill").raycastTarget = false;
    GameObject& line = RowNode(pill, "Line", {340, 80}, 8);
    kit::Picture(line, {.sprite = "clock", .size = {64, 64}});
    Weak<engine::Text> time, left;
    kit::Label(line, {.text = "2d 23h",
                      .size = theme.fonts.caption * 1.2f,
                      .ink = kit::Ink::Bright,
                      .box = {250, 70},
                      .out = &time});
    kit::Label(row, {.text = "3/3 AVAILABLE",
                     .size = theme.fonts.caption * 1.1f,
                     .ink = kit::Ink::Soft,
                     .box = {380, 70},
                     .out = &left});
    // The labels above filled these handles, so the copies to the modal come last; taken earlier
    // they would be empty.
    modal._timeDurationText = time;
    modal._boughtTimeCountText = left;
  };
}

// Shared by the starter, limited and Halloween packs. Modal must convert to PackOfferModal,
// because Timer and Contents take that type, and must have the close, buy and price fields set at
// the end.
template <class Modal>
void BuildPack(GameObject& root, const PackLook& look) {
  ModalRoot(root);
  auto& modal = root.Add<Modal>();
  Weak<engine::Button> close, buy;
  Weak<engine::Text> price;
  // The clock row costs 90 units of height, so the timed layout gives back 30 from the picture
  // (330 to 300) and 10 from the caption (110 to 100). The untimed one uses the default heights.
  kit::DialogParts parts =
      look.timed ? kit::Dialog(root, {.title = look.title, .width = dialogWidth, .close = &close},
                               {OfferPicture(look.picture, 300), Timer(modal), Caption(look.caption, 100),
                                Contents(modal), PriceButton(&buy, &price)})
                 : kit::Dialog(
                       root, {.title = look.title, .width = dialogWidth, .close = &close},
                       {OfferPicture(look.picture), Caption(look.caption), Contents(modal), PriceButton(&buy, &price)});
  HideDialogDim(parts);
  // The handles were empty until Dialog ran its parts, so the buttons can be named from here on
  // and no sooner.
  kit::NameButton(close, "close");
  kit::NameButton(buy, "buy");
  modal._closeButton = close;
  modal._buyButton = buy;
  modal._priceText = price;
}

// The Halloween sale wears the season's theme: dusk colours, the pumpkin ribbon.
void BuildHalloween(GameObject& root) {
  // The skin is shared state, so the season's theme must not outlast this builder. The destructor
  // of Restore hands the former theme back when the scope ends, whether by return or by exception.
  // Restore refers to that Theme object and does not copy it, so the object has to stay alive and
  // unchanged until then.
  kit::Skin& skin = kit::Skin::Current();
  struct Restore {
    kit::Skin& skin;
    const Theme& theme;
    ~Restore() { skin.SetTheme(theme); }
  } restore{skin, skin.theme()};
  // Set after restore has noted the former theme, or the season's own would be put back; and set
  // before BuildPack, whose parts read the current theme as they are made.
  skin.SetTheme(HalloweenTheme());
  BuildPack<monetisation::HalloweenPackModal>(
      root, {"Halloween Sale", "offer_halloween", "A spooky treat of coins, boosters and free play!", true});
}

// ---- Piggy bank ------------------------------------------------------------------------------------------------

void BuildPiggyBank(GameObject& root) {
  ModalRoot(root);
  // The sections below write some handles straight into this component, so it has to exist before
  // Dialog runs them. The rest travel through the locals and are stored at the end.
  auto& modal = root.Add<monetisation::PiggyBankModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, buy;
  Weak<engine::Text> price, progress, cooldown, notEnough;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Piggy Bank", .width = dialogWidth, .close = &close},
      {OfferPicture("offer_piggy"),
       [&](GameObject& parent) {
         // The bank's fill: a track, the fill cut to the bank's share, the count over it.
         GameObject& bar = kit::Node(parent, "Bank", {contentWidth - 40, 72});
         kit::AddSprite(bar, "progress_track").raycastTarget = false;
         // The fill sits 6 units inside the 740 by 72 track, so the track shows as a rim around
         // it.
         GameObject& fill = kit::Stretched(bar, "Fill", {6, 6}, {6, 6});
         engine::Image& image = kit::AddSprite(fill, "progress_fill_amber");
         image.raycastTarget = false;
         // The fill keeps its full size and is cut by fillAmount, from 0 to 1: at 0.5 half the
         // width shows. It starts at 0, an empty bank, until the modal sets the share.
         image.fillMethod = engine::FillMethod::Horizontal;
         image.fillAmount = 0;
         modal._progressionFill = image;
         // Created after the fill, so the count stays readable over it.
         GameObject& count = kit::Stretched(bar, "Count");
         kit::Label(count, {.text = "0/0",
                            .size = theme.fonts.caption * 1.2f,
                            .ink = kit::Ink::Bright,
                            .box = {contentWidth - 80, 64},
                            .out = &progress});
       },
       Caption("Every level you win drops coins in the bank.", 90),
       [&](GameObject& parent) {
         // One fixed slot of 300 holds both states, Buy and CoolDown, stretched over the same
         // area. The dialog therefore keeps its height when the modal swaps one for the other.
         GameObject& slot = kit::Node(parent, "State", {contentWidth, 300});
         // Ready to break, or not yet half full; the price button under either.
         GameObject& buyState = kit::Stretched(slot, "Buy");
         // The words, the gap and the price button take 110 + 20 + 150 = 280 of the slot's 300.
         GameObject& column = ColumnNode(buyState, "Column", {contentWidth, 300}, 20);
         // CanBreak and CannotBreak cover the same box and both are active when built. The modal
         // gets a handle to each, since showing both would print one text over the other.
         GameObject& words = kit::Node(column, "Words", {contentWidth, 110});
         GameObject& can = kit::Stretched(words, "CanBreak");
         kit::Label(
             can, {.text = "Break it open and keep every coin!", .size = theme.fonts.body, .box = {contentWidth, 110}});
         GameObject& cannot = kit::Stretched(words, "CannotBreak");
         // The two lines, 60 and 50 high with no gap, fill the 110 of the words box exactly.
         GameObject& line = ColumnNode(cannot, "Line", {contentWidth, 110}, 0);
         kit::Label(line, {.text = "Fill it halfway to break it", .size = theme.fonts.body, .box = {contentWidth, 60}});
         kit::Label(line, {.text = "0/1500",
                           .size = theme.fonts.caption * 1.2f,
                           .ink = kit::Ink::Soft,
                           .box = {contentWidth, 50},
                           .out = &notEnough});
         // PriceButton returns a part; calling it at once with the column builds the button here
         // and fills buy and price.
         PriceButton(&buy, &price)(column);
         modal._buyObject = buyState;
         modal._canBreakObject = can;
         modal._cannotBreakObject = cannot;
         // Paid out today: it opens again at midnight.
         GameObject& rest = kit::Stretched(slot, "CoolDown");
         GameObject& restColumn = ColumnNode(rest, "Column", {contentWidth, 300}, 12);
         kit::Label(restColumn,
                    {.text = "The bank opens again in", .size = theme.fonts.body, .box = {contentWidth, 70}});
         GameObject& pill = kit::Node(restColumn, "Time", {380, 110});
         kit::AddSprite(pill, "pill").raycastTarget = false;
         // Clock, gap and time take 80 + 10 + 250 = 340 of the line's 360.
         GameObject& timeLine = RowNode(pill, "Line", {360, 100}, 10);
         kit::Picture(timeLine, {.sprite = "clock", .size = {80, 80}});
         kit::Label(timeLine, {.text = "0:00",
                               .size = theme.fonts.counter,
                               .ink = kit::Ink::Bright,
                               .box = {250, 90},
                               .out = &cooldown});
         modal._coolDownObject = rest;
         // Hidden last, once its children are built and the modal holds its handle. The popup thus
         // starts in the Buy state, and the two states don't overlap.
         rest.SetActive(false);
       }});
  HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(buy, "buy");
  modal._closeButton = close;
  modal._buyButton = buy;
  modal._pricesText = price;
  modal._progressText = progress;
  modal._coolDownText = cooldown;
  modal._notEnoughBankText = notEnough;
}

// ---- Pinata ----------------------------------------------------------------------------------------------------

void BuildPinata(GameObject& root) {
  ModalRoot(root);
  auto& modal = root.Add<monetisation::PinatasModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, buy;
  Weak<engine::Text> price, percent, time, available, coins, unlimited;
  // Unlike the packs, the component that needs these handles is added after Dialog has returned,
  // so the sections collect everything in locals first.
  std::vector<Weak<monetisation::ResourceElement>> boosters;
  GameObject* holder = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Weekly Pinata", .width = dialogWidth, .close = &close},
      {[&](GameObject& parent) {
         OfferPicture("offer_pinata")(parent);
         // The discount on a tag over the well's corner.
         GameObject* well = parent.Child(parent.ChildCount() - 1);
         GameObject& tag = Pin(*well, "Discount", {1, 1}, {-110, -60}, {200, 90});
         kit::AddSprite(tag, "price_tag").raycastTarget = false;
         kit::Label(
             kit::Stretched(tag, "Percent", {50, 6}, {12, 6}),
             {.text = "80%", .size = theme.fonts.body, .ink = kit::Ink::Dark, .box = {140, 76}, .out = &percent});
       },
       [&](GameObject& parent) {
         GameObject& row = RowNode(parent, "Timer", {contentWidth, 90}, 24);
         GameObject& pill = kit::Node(row, "Countdown", {360, 84});
         kit::AddSprite(pill, "pill").raycastTarget = false;
         GameObject& line = RowNode(pill, "Line", {340, 80}, 8);
         kit::Picture(line, {.sprite = "clock", .size = {64, 64}});
         kit::Label(line, {.text = "1d 12h",
                           .size = theme.fonts.caption * 1.2f,
                           .ink = kit::Ink::Bright,
                           .box = {250, 70},
                           .out = &time});
         // Caption, gap and count take 260 + 10 + 100 = 370 of the 380 given to this half of the
         // row.
         GameObject& left = RowNode(row, "Left", {380, 84}, 10);
         kit::Label(
             left,
             {.text = "Left this week:", .size = theme.fonts.caption * 1.05f, .ink = kit::Ink::Soft, .box = {260, 70}});
         kit::Label(left, {.text = "3/3", .size = theme.fonts.caption * 1.2f, .box = {100, 70}, .out = &available});
       },
       [&](GameObject& parent) {
         // The tier's contents: its coins, then the boosters in the pinata tables' order, then its free play.
         GameObject& row = RowNode(parent, "Contents", {contentWidth, 226}, 10);
         kit::RewardTile(row, {.icon = "coins_stack", .amount = "0", .size = {176, 190}, .amountOut = &coins});
         // Bomb comes before hammer here, the reverse of the order in Contents. As there, the
         // position alone ties a tile to its table entry, so the two lists can't be merged into
         // one.
         for (const char* booster : {"freezer", "bomb", "hammer"}) {
           Weak<engine::Text> amount;
           GameObject& tile =
               kit::RewardTile(row, {.icon = booster, .amount = "x0", .size = {140, 190}, .amountOut = &amount});
           tile.SetName(std::string("Booster_") + booster);
           auto& element = tile.Add<monetisation::ResourceElement>();
           element.resourceAmountText = amount;
           boosters.emplace_back(element);
         }
         kit::RewardTile(row, {.icon = "infinity", .amount = "0m", .size = {150, 190}, .amountOut = &unlimited});
       },
       [&](GameObject& parent) {
         // The node belongs to the object tree, so the pointer stays usable after this section
         // returns. The price button is built into it straight away.
         holder = &ColumnNode(parent, "Pack", {contentWidth, 170}, 0);
         PriceButton(&buy, &price)(*holder);
       }});
  HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(buy, "buy");
  // holder is null until the last section has run, and it is used here without a check, so that
  // section has to stay in the dialog.
  auto& element = holder->Add<monetisation::PinataPackElement>();
  element._priceText = price;
  element._buyButton = buy;
  element._percentValueText = percent;
  element._timeRemainText = time;
  element._availableText = available;
  element._coinResourceText = coins;
  element._unlimitedPlayTimeResourceText = unlimited;
  element._boosterResourceElements = boosters;
  modal._closeButton = close;
  // The modal itself keeps the close button and this element; price, buy button, timer and
  // contents are reached through the element.
  modal._pinataPackElement = element;
}

// ---- No timer --------------------------------------------------------------------------------------------------

void BuildNoTimer(GameObject& root) {
  ModalRoot(root);
  auto& modal = root.Add<monetisation::NoTimerIAPModal>();
  Weak<engine::Button> close, buy;
  Weak<engine::Text> price;
  kit::DialogParts parts =
      kit::Dialog(root, {.title = "No Timer", .width = dialogWidth, .close = &close},
                  {OfferPicture("offer_no_timer"), Caption("Play every level without a clock for 48 hours!", 120),
                   PriceButton(&buy, &price)});
  HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(buy, "buy");
  modal._closeButton = close;
  modal._buyButton = buy;
  // The price field is _pricesText here and in the piggy bank, but _priceText in the packs and the
  // pack elements.
  modal._pricesText = price;
}

// ---- Remove ads ------------------------------------------------------------------------------------------------

void BuildRemoveAds(GameObject& root) {
  ModalRoot(root);
  auto& modal = root.Add<monetisation::RemoveAdsModal>();
  Weak<engine::Button> buy, noThanks;
  Weak<engine::Text> price;
  GameObject* holder = nullptr;
  // No close handle is asked for, so "No Thanks" is the way out that the modal gets, and it must
  // stay wired at the end.
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "No Ads", .width = dialogWidth},
      {OfferPicture("offer_no_ads"), Caption("No banners and no breaks between levels, for good.", 120),
       [&](GameObject& parent) {
         holder = &ColumnNode(parent, "Pack", {contentWidth, 170}, 0);
         PriceButton(&buy, &price)(*holder);
       },
       kit::Button({.style = kit::ButtonStyle::Neutral, .label = "No Thanks", .size = {420, 120}, .out = &noThanks})});
  HideDialogDim(parts);
  kit::NameButton(buy, "buy");
  kit::NameButton(noThanks, "no_thanks");
  // Added after Dialog because holder is set by the third section. The shop's "No Ads" card uses
  // the same element type, so a change to that type reaches both places.
  auto& element = holder->Add<monetisation::RemoveAdsPackElement>();
  element._priceText = price;
  element._buyButton = buy;
  // Despite the field's name, it receives the plain RemoveAdsPackElement, not the bundle's
  // element.
  modal._removeAdsBundlePackElement = element;
  modal._noThanksButton = noThanks;
}

}  // namespace

void RegisterOfferModals(engine::World& world) {
  using data::Constant;
  // A builder takes the root alone, while BuildPack also needs a look, so a lambda supplies it.
  // The Halloween pack has a named builder instead because it changes the theme around the call.
  world.RegisterTemplate(std::string(Constant::MODAL_STARTER_PACK), [](GameObject& root) {
    BuildPack<monetisation::StarterPackModal>(
        root, {"Starter Pack", "offer_starter", "Everything you need for a flying start!", false});
  });
  world.RegisterTemplate(std::string(Constant::MODAL_LIMITED_PACK), [](GameObject& root) {
    BuildPack<monetisation::LimitedPackModal>(
        root, {"Limited Offer", "offer_limited", "A bundle of coins and boosters, for a short time only!", true});
  });
  world.RegisterTemplate(std::string(Constant::MODAL_HALLOWEEN_PACK), BuildHalloween);
  world.RegisterTemplate(std::string(Constant::MODAL_PIGGY_BANK), BuildPiggyBank);
  world.RegisterTemplate(std::string(Constant::MODAL_PINATA_PACK), BuildPinata);
  world.RegisterTemplate(std::string(Constant::MODAL_NO_TIMER_IAP), BuildNoTimer);
  world.RegisterTemplate(std::string(Constant::MODAL_REMOVE_ADS), BuildRemoveAds);
}

}  // namespace content
