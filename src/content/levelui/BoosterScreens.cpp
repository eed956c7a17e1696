// The booster shops and the booster introductions.
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/BoosterScreens.h"
#include "content/monetisation/ShopLook.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/BoosterModal.h"
#include "levelui/BoosterTutorialModal.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::HideDialogDim;
using kit::ModalRoot;
using kit::Pin;
using kit::Stretched;

// Clears raycastTarget on the graphics found under the object at the moment of the call, so a tap
// lands on whatever lies beneath. A graphic added afterwards keeps its own setting, which is why
// BuildSale calls this once the greyed face has its coin and price.
void LetScreenTapsThrough(GameObject& object) {
  std::vector<engine::Graphic*> graphics;
  object.GetAllInChildren<engine::Graphic>(graphics, true);
  for (engine::Graphic* graphic : graphics) graphic->raycastTarget = false;
}

// The coin counter laid exactly over the HUD's, so the number seems to stay put on any screen: the HUD's top bar is
// 1040 wide and centred, its coins end 40 in from the bar's right end, 110 down from the top. The buy-coins plus
// hangs past the pill's right end.
GameObject& CoinCounter(GameObject& root, Weak<engine::Text>* value, Weak<engine::Button>* plus) {
  // The pill should end where the HUD's coins end: 520 - 40 = 480 right of the middle. The plus
  // sticks out a further 38.4, so the slot is made 338.4 wide and ends at 518.4. The HUD's sizes
  // are repeated here as plain numbers, so a change to its top bar has to be made here too.
  constexpr float hudRight = 1040 * 0.5f - 40, width = 300, overhang = 96 * 0.4f;
  GameObject& slot = Pin(root, "Coins", {0.5f, 1}, {hudRight + overhang, -110}, {width + overhang, 120});
  // With the pivot on the right edge, the x given above is the slot's right end and not its
  // middle. The slot then runs from 180 to 518.4, and a wider pill would grow to the left.
  slot.GetOrAdd<engine::RectTransform>().pivot = {1, 0.5f};
  kit::CounterPill(
      slot,
      {.icon = "coin", .value = "0", .width = width + overhang, .plus = true, .valueOut = value, .plusOut = plus});
  return slot;
}

// ---- The shops ----------------------------------------------------------------------------------------------------

struct SaleLook {
  // Doubles as the template's name when the shop is registered. It is a view, so it must point at
  // text that outlives the registered builder, as the constants in the tables below do.
  std::string_view key;
  const char* title;
  const char* icon;
  // Shown in a box 760 by 130; the line breaks are written into the text by hand.
  const char* words;
};

// The shop of one booster: the coins in the corner; the booster with its bundle's size, what it does, its price in
// coins and a free one for a video.
void BuildSale(GameObject& root, levelui::BoosterSaleModal& modal, const SaleLook& look) {
  // Fills in the fields that the in-level and pre-level modals share through BoosterSaleModal. The
  // caller adds the modal to the root and sets its booster type; this builds the widgets and hands
  // their handles over. The texts and amounts given here are starting values, and those the modal
  // may change are passed to it as handles.
  const Theme& theme = CurrentTheme();
  Weak<engine::Text> coins;
  Weak<engine::Button> buyCoins;
  modal._coinResourceObject = CoinCounter(root, &coins, &buyCoins);
  modal._currentCoinsText = coins;
  modal._buyCoinButton = buyCoins;
  // The handle is weak, so Get() can give null, and the plus is named only if it exists.
  if (engine::Button* b = buyCoins.Get()) b->gameObject().SetName("buy_coins");
  // Under the coins: free coins for a short video, where the player's segment offers them.
  GameObject& freeCoins = Pin(root, "FreeCoins", {0.5f, 1}, {330, -245}, {300, 110});
  Weak<engine::Button> watchForCoins;
  Weak<engine::Text> freeAmount;
  // The button fills its slot of 300 by 110, and its label, the amount, comes back in freeAmount
  // for the offer element to write to.
  kit::Button(freeCoins, {.style = kit::ButtonStyle::Ad,
                          .label = "900",
                          .icon = "coin",
                          .size = {300, 110},
                          .out = &watchForCoins,
                          .labelOut = &freeAmount});
  watchForCoins->gameObject().SetName("free_coins");
  kit::Picture(Pin(watchForCoins->gameObject(), "Video", {1, 1}, {-6, -6}, {56, 56}),
               {.sprite = "video", .size = {56, 56}});
  // The element sits on the slot and not on the button, and the modal keeps the element alone: the
  // amount and the button are reached through it.
  auto& freeOffer = freeCoins.Add<monetisation::FreeCoinWatchAdsElement>();
  freeOffer._coinText = freeAmount;
  freeOffer._watchAdsButton = watchForCoins;
  modal._freeCoinWatchAdsElement = freeOffer;

  // These handles start empty and are filled while the dialog builds its content, so they can be
  // read only after kit::Dialog has returned.
  Weak<engine::Button> close, buy, watch;
  Weak<engine::Text> price, count;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = look.title, .width = 880, .close = &close},
      {[&](GameObject& parent) {
         GameObject& well = kit::Inset(parent, {760, 300});
         kit::Picture(Pin(well, "Glow", {0.5f, 0.5f}, {0, 0}, {300, 300}),
                      {.sprite = "touch_ring", .size = {300, 300}});
         kit::Picture(Pin(well, "Booster", {0.5f, 0.5f}, {0, 0}, {240, 240}),
                      {.sprite = look.icon, .size = {240, 240}});
         // Placed 160 right and 90 down from the well's middle, so the badge overlaps the lower
         // right corner of the booster's 240 picture, which reaches 120 out each way.
         GameObject& badge = Pin(well, "Count", {0.5f, 0.5f}, {160, -90}, {200, 120});
         kit::AddSprite(badge, "badge_orange");
         kit::Label(
             badge,
             {.text = "x3", .size = theme.fonts.heading, .ink = kit::Ink::Bright, .box = {180, 100}, .out = &count});
       },
       kit::Label({.text = look.words, .size = theme.fonts.body, .box = {760, 130}}),
       kit::Button({.style = kit::ButtonStyle::Pay,
                    .label = "1,350",
                    .icon = "coin",
                    .size = {620, 150},
                    .out = &buy,
                    .labelOut = &price}),
       kit::Button(
           {.style = kit::ButtonStyle::Ad, .label = "Free", .icon = "video", .size = {620, 140}, .out = &watch})});
  HideDialogDim(parts);
  // From here on the handles are used without a null check: the dialog must have made the three
  // buttons by now.
  close->gameObject().SetName("close");
  buy->gameObject().SetName("buy");
  watch->gameObject().SetName("watch");
  // Copied into the modal because the local handles end with this function, while the modal needs
  // the buttons for as long as the shop is open.
  modal._closeButton = close;
  modal._useBoosterByCoinButton = buy;
  modal._useBoosterByWatchAdsButton = watch;
  modal._requiredToUseBoosterCoinsText = price;
  modal._boosterCountText = count;
  // The normal face and the grey one built next form a pair for the modal to switch between. This
  // lookup comes before Poor is added, since Poor has a child named Face as well and must not be
  // the one found. With no Face the field stays unset.
  if (GameObject* face = buy->gameObject().Find("Face")) modal._useBoosterByCoinButtonObject = *face;

  // Too few coins: the same button greyed, still pressable (it leads to more coins).
  GameObject& poor = Stretched(buy->gameObject(), "Poor");
  // The grey sprite stretches over the whole button, so it covers the normal look without a second
  // button being needed.
  kit::AddSprite(poor, "button_grey");
  GameObject& poorFace = Pin(poor, "Face", {0.5f, 0.5f}, {0, 6}, {520, 110});
  auto& row = poorFace.Add<engine::HorizontalLayoutGroup>();
  row.spacing = 18;
  row.childAlignment = {0.5f, 0.5f};
  // The row sizes its children but does not stretch them, so the coin and the price stay together
  // in the middle, 18 apart, whether the price is short or long.
  row.controlChildWidth = row.controlChildHeight = true;
  row.expandChildWidth = row.expandChildHeight = false;
  kit::Picture(poorFace, {.sprite = "coin", .size = {90, 90}});
  // The grey face has a price label of its own. The modal gets both labels and has to keep them
  // the same, or the price would seem to change with the face.
  Weak<engine::Text> poorPrice;
  kit::Label(
      poorFace,
      {.text = "1,350", .size = theme.fonts.button, .ink = kit::Ink::Bright, .box = {300, 100}, .out = &poorPrice});
  // Must come after the coin and the price are in place. Otherwise they could catch the tap meant
  // for the pay button under them.
  LetScreenTapsThrough(poor);
  modal._requiredToUseBoosterCoinsDisabledText = poorPrice;
  modal._useBoosterByCoinButtonDisabledObject = poor;
  // Hidden at first, so the shop opens with the normal face until the modal finds the coins too
  // few.
  poor.SetActive(false);
}

// Ties a shop's look to the booster it sells. Pre-level boosters have a separate enum, hence the
// second struct of the same shape below.
struct InLevelSale {
  data::BoosterType type;
  SaleLook look;
};

// One row makes one shop: RegisterBoosterScreens turns each row into a template under the row's
// key, so a new in-level booster needs a row here and no new building code.
const InLevelSale inLevelSales[] = {
    {data::BoosterType::Freezer,
     {data::Constant::MODAL_BOOSTER_FREEZER, "Freezer", "freezer",
      "Stops the clock for 20 seconds\nwhile you plan your next moves."}},
    {data::BoosterType::Hammer,
     {data::Constant::MODAL_BOOSTER_HAMMER, "Hammer", "hammer",
      "Smash any tray you choose:\nits cups pour in and it's gone."}},
    {data::BoosterType::Bomb,
     {data::Constant::MODAL_BOOSTER_BOMB, "Bomb", "bomb", "Drops on a tray at random\nand clears it off the board."}},
};

// The pre-level twin of InLevelSale. Its type goes to a PreBoosterModal, whose shop is built
// without the booster pack card.
struct PreLevelSale {
  data::PreBoosterType type;
  SaleLook look;
};

// The seconds named in the words are plain text and not read from the game's settings, so they
// have to be edited by hand when the bonus changes. The same goes for the freezer's 20 seconds
// above.
const PreLevelSale preLevelSales[] = {
    {data::PreBoosterType::Timer,
     {data::Constant::MODAL_PRE_BOOSTER_TIMER, "Extra Time", "time_extra",
      "Start the level with\n30 extra seconds on the clock."}},
    {data::PreBoosterType::Rocket,
     {data::Constant::MODAL_PRE_BOOSTER_ROCKET, "Rocket", "rocket",
      "A rocket clears a tray the\nmoment the level begins."}},
};

// ---- The introductions --------------------------------------------------------------------------------------------

struct TutorialLook {
  // The tutorial's own modal key, different from the key of the same booster's shop.
  std::string_view key;
  const char* name;
  const char* icon;
  const char* words;
};

// The gift of 2 is part of the words. Nothing here grants it, so the text and the amount really
// given must be kept in step.
const TutorialLook tutorialLooks[] = {
    {data::Constant::MODAL_BOOSTER_FREEZER_TUTORIAL, "Freezer", "freezer",
     "Tap it to stop the clock for 20 seconds.\nHere are 2 to start with!"},
    {data::Constant::MODAL_BOOSTER_HAMMER_TUTORIAL, "Hammer", "hammer",
     "Tap it, then tap any tray to smash it.\nHere are 2 to start with!"},
    {data::Constant::MODAL_BOOSTER_BOMB_TUTORIAL, "Bomb", "bomb",
     "Tap it to blast a tray off the board.\nHere are 2 to start with!"},
};

// A new booster in a sparkling well, its name and what it does, and Get It; the booster then flies to its button.
void BuildTutorial(GameObject& root, const TutorialLook& look) {
  // Unlike BuildSale, this adds its modal itself. The modal goes on first because the dialog's
  // content callback writes into it while the dialog is being built.
  const Theme& theme = CurrentTheme();
  auto& modal = ModalRoot(root).Add<levelui::BoosterTutorialModal>();
  // The dialog is put under this layer and not straight under the root, so one canvas group can
  // fade the whole panel while the root and its modal stay as they are.
  GameObject& content = Stretched(root, "Content");
  modal._fadedOnTransitionedCanvasGroup = content.Add<engine::CanvasGroup>();
  Weak<engine::Button> getIt;
  // Set inside the callback below and read once the dialog is done; null would mean that the
  // callback never ran.
  GameObject* booster = nullptr;
  kit::DialogParts parts = kit::Dialog(
      content, {.title = "New Booster!", .width = 860},
      {[&](GameObject& parent) {
         GameObject& well = kit::Inset(parent, {760, 360});
         // The animator lives on the well and gets its objects here: the glow and the stars to
         // spin, and the booster to reveal.
         auto& reveal = well.Add<levelui::BoosterTutorialAnimatorContainer>();
         modal._boosterTutorialAnimatorContainer = reveal;
         // The glow and the stars share a layer with its own canvas group, so they can be faded
         // together without touching the booster, which is a child of the well and not of this
         // layer.
         GameObject& twinkles = Stretched(well, "Twinkles");
         modal._disabledOnTransitionedTwinkleCanvasGroup = twinkles.Add<engine::CanvasGroup>();
         GameObject& glow = Pin(twinkles, "Glow", {0.5f, 0.5f}, {0, 0}, {340, 340});
         kit::Picture(glow, {.sprite = "touch_ring", .size = {340, 340}});
         reveal._spinning.push_back(glow);
         // A star's place from the well's middle and the side of its square. The places and sizes
         // are uneven, so the four do not form a regular pattern.
         struct Star {
           Vec2 at;
           float side;
         };
         for (Star star : {Star{{-250, 110}, 70}, Star{{240, 120}, 56}, Star{{-210, -110}, 50}, Star{{260, -90}, 74}}) {
           GameObject& twinkle = Pin(twinkles, "Star", {0.5f, 0.5f}, star.at, {star.side, star.side});
           kit::Picture(twinkle, {.sprite = "star", .size = {star.side, star.side}});
           // The list ends up with five objects, the glow first and then the four stars.
           reveal._spinning.push_back(twinkle);
         }
         // The booster keeps its own opacity while the panel fades around it.
         booster = &Pin(well, "Booster", {0.5f, 0.5f}, {0, 0}, {260, 260});
         kit::Picture(*booster, {.sprite = look.icon, .size = {260, 260}});
         auto& own = booster->Add<engine::CanvasGroup>();
         // Without this the booster would take on the alpha of the content's group and vanish with
         // the panel before it could fly to its button.
         own.ignoreParentGroups = true;
         // The booster takes no taps, so it cannot block a button it passes over or rests on.
         own.blocksRaycasts = false;
         reveal._revealed = *booster;
       },
       kit::Label({.text = look.name, .size = theme.fonts.heading}),
       kit::Label({.text = look.words, .size = theme.fonts.body, .ink = kit::Ink::Soft, .box = {760, 130}}),
       kit::Button({.label = "Get It!", .size = {520, 150}, .out = &getIt})});
  HideDialogDim(parts);
  getIt->gameObject().SetName("get_it");
  modal._getItButton = getIt;
  // The booster goes into two fields: as the object that flies, and in the list of those whose
  // rotation is reset for the flight.
  if (booster) {
    modal._transitionedObject = *booster;
    modal._resetRotationOnTransitionedObjects.push_back(*booster);
  }
}

}  // namespace

// Registers eight templates: three in-level shops, two pre-level shops and three introductions.
// Each builder captures its table row by value, so it does not depend on the loop variable when it
// runs later.
void RegisterBoosterScreens(engine::World& world) {
  for (const InLevelSale& sale : inLevelSales)
    world.RegisterTemplate(std::string(sale.look.key), [sale](GameObject& root) {
      auto& modal = ModalRoot(root).Add<levelui::BoosterModal>();
      // The type and the look come from the same row, so a shop cannot show one booster and sell
      // another.
      modal._boosterType = sale.type;
      BuildSale(root, modal, sale.look);
      // The store's booster pack under the shop, for players who want a stock of all three.
      modal._boosterPackElement =
          BuildBoosterPackCard(Pin(root, "BoosterPack", {0.5f, 0}, {0, 70}, {900, 230}, {0.5f, 0}), 900);
    });
  // The same steps with the other modal class; BuildSale takes either one as a BoosterSaleModal.
  for (const PreLevelSale& sale : preLevelSales)
    world.RegisterTemplate(std::string(sale.look.key), [sale](GameObject& root) {
      auto& modal = ModalRoot(root).Add<levelui::PreBoosterModal>();
      modal._boosterType = sale.type;
      BuildSale(root, modal, sale.look);
    });
  for (const TutorialLook& look : tutorialLooks)
    world.RegisterTemplate(std::string(look.key), [look](GameObject& root) { BuildTutorial(root, look); });
}

}  // namespace content
