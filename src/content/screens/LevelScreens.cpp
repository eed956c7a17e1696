/*
 * Builds the interface of a level and of its results out of kit widgets, and ties each modal's
 * builder to its template key. The kit writes weak references to the widgets it makes into locals,
 * and the builders copy them into the fields of the modal or screen component, which drives them
 * from then on. RegisterLevelScreens only stores builders under keys, while BuildGameUi makes its
 * objects at once: the screens, the modal layer, the warnings, the wait cover, the touch rings and
 * the navigator. The win and lose modals share CoinCounter, whose OverMenuCounter keeps the
 * counter lined up with the menu's header.
 */
#include "content/screens/LevelScreens.h"

#include <string>

#include "content/devtools/SdkDebuggerLook.h"
#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/BoosterScreens.h"
#include "content/levelui/PreLevelScreens.h"
#include "content/levelui/RefillLivesModals.h"
#include "content/liveops/BalloonStreakScreens.h"
#include "content/liveops/PassModals.h"
#include "content/liveops/RaceScreens.h"
#include "content/menu/MenuScreenContent.h"
#include "content/modals/AppModals.h"
#include "content/monetisation/AdsBreakLook.h"
#include "content/monetisation/OfferModals.h"
#include "content/monetisation/SandboxStoreLook.h"
#include "content/monetisation/ShopLook.h"
#include "content/monetisation/TestAdLook.h"
#include "content/screens/LivesElement.h"
#include "data/definitions/Constant.h"
#include "engine/Runtime.h"
#include "engine/navigation/WindowContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "flow/LivesResourceManager.h"
#include "levelui/GameScreen.h"
#include "levelui/ResultModals.h"
#include "monetisation/ads/SafeBanner.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MainScreen.h"
#include "ui/screens/MenuScreen.h"
#include "ui/widgets/TouchEffect.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::HideDialogDim;
using kit::ModalRoot;
using kit::Pin;
using kit::Stretched;
using kit::Strip;

template <class T>
T* Named(GameObject& object, std::string name) {
  // The name is changed even when the object has no T, in which case null comes back. The builders
  // below call this for the new name and drop the result.
  object.SetName(std::move(name));
  return object.Get<T>();
}

// The title label of a dialog's ribbon.
Weak<engine::Text> RibbonTitle(kit::DialogParts& parts) {
  // Without a "Header" in the panel, or without a text under it, the result is an empty reference,
  // which the caller can store unchecked.
  GameObject* header = parts.panel.Find("Header");
  engine::Text* text = header ? header->GetInChildren<engine::Text>() : nullptr;
  return text ? Weak<engine::Text>(*text) : Weak<engine::Text>();
}

// The HUD's coin pill: its widget's right edge and vertical middle, measured from the screen's top right corner.
constexpr float HudCoinsWidth = 300;
// Both distances are positive and run inwards; the users negate them, because from a top right
// anchor left and down are negative.
constexpr Vec2 HudCoinsAnchor{60, 110};
// How far a counter pill's plus button reaches past the end of the pill itself (the kit's overhang).
constexpr float PlusOverhang = 96 * 0.4f;

// Moves a modal's counter over the menu header's matching one while the menu is the screen beneath: the header's
// row is centred where the modal's counters keep to the corners, so their places part on a wide screen. Over a level
// the builder's place, the HUD's, holds. The two are matched at their left ends and vertical middles.
class OverMenuCounter final : public engine::Component {
 public:
  // Chooses which of the menu's read-outs Target starts from, and whether the pill itself or the
  // slot around it is the thing to match.
  enum class Counter { Coins, Lives };
  Counter counter = Counter::Coins;
  Weak<RectTransform> matched;  // the part laid over the header's; the object this is on moves

  // Permits one new search for the menu each time the counter is shown. Without the reset, a
  // counter first enabled before the menu existed would never find it later.
  void OnEnable() override { _looked = false; }

  // Measures how far the matched part is from the header's counter and shifts the slot by that
  // difference. Since the gap is measured afresh each time, the shift becomes zero once the two
  // line up, and a change of layout is followed without further bookkeeping.
  void LateUpdate() override {
    auto* slot = gameObject().Get<RectTransform>();
    RectTransform* part = matched.Get();
    RectTransform* parent = slot ? slot->ParentRect() : nullptr;
    if (!slot || !part || !parent) return;
    // The builder's place has to be saved before the first shift below, or the way back over a
    // level would lead to an already shifted place. It is taken once and kept through later
    // showings.
    if (!_placed) {
      _home = slot->anchoredPosition;
      _placed = true;
    }
    RectTransform* target = Target();
    // No visible menu counter to match, as over a level: go back to the builder's place, undoing
    // any earlier shift.
    if (!target) {
      slot->anchoredPosition = _home;
      return;
    }
    // Both points are turned into the parent's local space, the space anchoredPosition moves in. A
    // rectangle with no width or a failed conversion gives nothing to measure, so the slot keeps
    // its place for this frame.
    engine::Rect want = target->ScreenRect(), have = part->ScreenRect();
    Vec2 from, to;
    if (want.width <= 0 || have.width <= 0 || !parent->ScreenToLocal({have.x, have.Center().y}, from) ||
        !parent->ScreenToLocal({want.x, want.Center().y}, to))
      return;
    // With the part's left end at local x 100 and the header's at 120, the slot moves 20 to the
    // right, wherever its own pivot is. That is why the difference is added and the target's
    // position is not simply copied.
    slot->anchoredPosition += to - from;
  }

 private:
  // The header's counter, while the menu shows.
  RectTransform* Target() {
    // A search goes through the world, so a miss is remembered until the next OnEnable and not
    // repeated every frame. Once found, the menu is kept and no search is needed while it lives.
    if (!_menu && !_looked) {
      _looked = true;
      if (auto* menu = engine::Runtime::Current().world().FindObjectOfType<ui::MenuScreen>(true)) _menu = *menu;
    }
    ui::MenuScreen* menu = _menu.Get();
    // The menu object outlives its time on screen, so finding it is not enough; hidden, it counts
    // as no target.
    if (!menu || !menu->gameObject().ActiveInHierarchy()) return nullptr;
    engine::Text* text = (counter == Counter::Coins ? menu->_coinsText : menu->_livesText).Get();
    // The coins' pill holds its number; the lives' slot holds the lives widget in place of the first read-out.
    GameObject* pill = text ? &text->gameObject() : nullptr;
    while (pill && pill->Name() != "CounterPill") pill = pill->Parent();
    // BuildGameScene switches the first lives pill off and puts the lives widget beside it under
    // the same parent. So for lives the parent's rectangle is matched and the pill only serves to
    // find it; for coins it is the pill, which must be showing.
    GameObject* object = counter == Counter::Coins || !pill ? pill : pill->Parent();
    if (!object || (counter == Counter::Coins && !object->ActiveInHierarchy())) return nullptr;
    return object->Get<RectTransform>();
  }

  Weak<ui::MenuScreen> _menu;
  // _looked is cleared on every enabling, _placed never, so _home is recorded a single time in the
  // component's life.
  bool _looked = false, _placed = false;
  Vec2 _home{0};
};

// `slot` is the object that moves and `matched` the part that is measured. They differ for the
// coins, where the pill sits inside the slot, and are the same object for the lives. If `matched`
// has no RectTransform the reference stays empty and the follower does nothing.
void FollowMenuHeader(GameObject& slot, OverMenuCounter::Counter counter, GameObject& matched) {
  auto& follow = slot.Add<OverMenuCounter>();
  follow.counter = counter;
  if (auto* rect = matched.Get<RectTransform>()) follow.matched = *rect;
}

// The coin counter in a modal's top right corner, laid exactly over the HUD's (or the menu header's), so the number
// seems to stay put: its pill and coin cover the HUD's, and a plus button (buy coins) hangs past the pill's right
// end.
GameObject& CoinCounter(GameObject& root, Weak<engine::Text>* value, Weak<engine::Button>* plus) {
  // Without a plus button the slot is 300 wide and ends 60 from the screen's edge. With one it is
  // 338.4 wide and ends 21.6 from the edge (60 - 38.4), so the pill itself still ends at 60, where
  // the HUD's does.
  float overhang = plus ? PlusOverhang : 0;
  float width = HudCoinsWidth + overhang;
  GameObject& slot = Pin(root, "Coins", {1, 1}, {-(HudCoinsAnchor.x - overhang), -HudCoinsAnchor.y}, {width, 120});
  // With the pivot at the middle of the right end, the position above names that point and the
  // width grows to the left only.
  slot.GetOrAdd<RectTransform>().pivot = {1, 0.5f};
  GameObject& pill = kit::CounterPill(
      slot,
      {.icon = "coin", .value = "0", .width = width, .plus = plus != nullptr, .valueOut = value, .plusOut = plus});
  FollowMenuHeader(slot, OverMenuCounter::Counter::Coins, pill);
  return pill;
}

// ---- Win ----------------------------------------------------------------------------------------------------------

void BuildWin(GameObject& root) {
  // Makes the win modal in two steps: first the widgets, then the wiring of the modal's fields.
  // The race standings are the exception, since their builder receives the modal itself and runs
  // as one of the dialog's parts.
  auto& modal = ModalRoot(root).Add<levelui::ResultWinModal>();
  Weak<engine::Text> coinValue;
  GameObject& coins = CoinCounter(root, &coinValue, nullptr);
  modal._coinsText = coinValue;
  if (GameObject* icon = coins.Find("Icon")) modal._coinIcon = *icon;

  // These stay empty until the dialog below has been built, as the kit fills them through the
  // `out` pointers. They may be read or copied into the modal only after that call.
  Weak<engine::Button> claim, next;
  Weak<engine::Text> adAmount, nextAmount, adLabel;
  Weak<kit::ProgressBarView> piggyBar;
  Weak<engine::Text> piggyText;
  GameObject* piggyRow = nullptr;
  // Kit calls without a parent object return a part, which the dialog builds when it reaches it;
  // calls that take a parent build at once. The lambdas are parts too, and they capture locals by
  // reference because they run before this call returns.
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Level 1", .width = 900},
      {kit::Inset({780, 300}, {kit::Row({kit::Picture({.sprite = "star", .size = {120, 120}}),
                                         kit::Picture({.sprite = "trophy", .size = {250, 250}}),
                                         kit::Picture({.sprite = "star", .size = {120, 120}})},
                                        10)}),
       kit::Label({.text = "Level Complete!", .size = CurrentTheme().fonts.heading}),
       [&](GameObject& parent) { BuildRaceStandings(parent, modal); },
       [&](GameObject& parent) {
         GameObject& row = kit::Node(parent, "Piggy", {780, 120});
         piggyRow = &row;
         auto& group = row.Add<engine::HorizontalLayoutGroup>();
         // The picture of 120, this gap of 24 and the bar of 520 take 664 of the row's 780, so
         // centring leaves 58 free at each side. Neither child is stretched to fill the rest.
         group.spacing = 24;
         group.childAlignment = {0.5f, 0.5f};
         group.controlChildWidth = group.controlChildHeight = true;
         group.expandChildWidth = group.expandChildHeight = false;
         kit::Picture(row, {.sprite = "piggy", .size = {120, 120}});
         kit::ProgressBar(row, {.size = {520, 64}, .value = 0.4f, .out = &piggyBar, .labelOut = &piggyText});
       },
       kit::Row(
           {kit::Column({kit::RewardTile({.icon = "coin", .amount = "120", .size = {170, 180}, .amountOut = &adAmount}),
                         kit::Button({.style = kit::ButtonStyle::Ad,
                                      .label = "Claim X2",
                                      .icon = "video",
                                      .size = {400, 150},
                                      .out = &claim,
                                      .labelOut = &adLabel})},
                        16),
            kit::Column(
                {kit::RewardTile({.icon = "coin", .amount = "60", .size = {170, 180}, .amountOut = &nextAmount}),
                 kit::Button({.label = "Next", .size = {340, 150}, .out = &next})},
                16)},
           40)});
  // The modal layer made in BuildGameUi already darkens what lies behind a modal, and the dialog's
  // own dim would come on top of that.
  HideDialogDim(parts);
  // Dereferenced without a check, which holds because the dialog above has always built both
  // buttons by now.
  Named<engine::Button>(claim->gameObject(), "claim");
  Named<engine::Button>(next->gameObject(), "next");
  modal._levelText = RibbonTitle(parts);
  modal._nextButton = next;
  modal._nextClaimX2Button = claim;
  if (GameObject* group = claim->gameObject().Parent()) modal._claimGroup = *group;
  modal._adRewardedCoinsText = adAmount;
  modal._adRewardedDescriptionText = adLabel;
  modal._rewardedCoinsText = nextAmount;
  if (piggyRow) modal._piggyObject = *piggyRow;
  modal._piggyBankText = piggyText;
  // Holds a weak reference by value, so the function may outlive this builder and the bar: once
  // the bar is gone, a call does nothing.
  modal.setPiggyFill = [piggyBar](float fill) {
    if (kit::ProgressBarView* bar = piggyBar.Get()) bar->SetValue(fill);
  };

  // The grant: a burst of coins over the panel with the amount, shown after a press.
  GameObject& reward = Stretched(root, "Reward");
  // Added to the root after the dialog, so this half-clear cover is drawn over it.
  reward.Add<engine::Image>().color = CurrentTheme().dim.WithAlpha(0.45f);
  GameObject& burst = Pin(reward, "Burst", {0.5f, 0.5f}, {0, 120}, {420, 420});
  kit::Picture(Pin(burst, "Coin", {0.5f, 0.5f}, {0, 0}, {300, 300}), {.sprite = "coin", .size = {300, 300}});
  // Eight coins start stacked on the burst's centre, at {0, 120}, and switched off. The modal gets
  // them as a list, so their number can be changed here alone.
  for (int i = 0; i < 8; ++i) {
    GameObject& coin = Pin(reward, "Flying", {0.5f, 0.5f}, {0, 120}, {110, 110});
    kit::Picture(coin, {.sprite = "coin", .size = {110, 110}});
    modal._flyingCoins.push_back(coin);
    coin.SetActive(false);
  }
  Weak<engine::Text> granted;
  kit::Label(
      Pin(reward, "Amount", {0.5f, 0.5f}, {0, -130}, {700, 170}),
      {.text = "+60", .size = CurrentTheme().fonts.huge, .ink = kit::Ink::Bright, .box = {700, 170}, .out = &granted});
  modal._winRewardedCoinsText = granted;
  modal._winRewardContainer = reward;
  reward.SetActive(false);
}

// ---- Stage complete -----------------------------------------------------------------------------------------------

void BuildStageComplete(GameObject& root) {
  // The dialog has no button and no close sign, and no field of the component is filled, so how
  // long the modal stays and how it goes is up to the component.
  ModalRoot(root).Add<levelui::StageCompleteModal>();
  kit::DialogParts parts =
      kit::Dialog(root, {.title = "Stage Clear!"},
                  {kit::Inset({740, 260}, {kit::Picture({.sprite = "star", .size = {220, 220}})}),
                   kit::Label({.text = "The next stage is on its way", .size = CurrentTheme().fonts.body})});
  HideDialogDim(parts);
}

// ---- Lose ---------------------------------------------------------------------------------------------------------

struct LoseLook {
  // The three pointers refer to string literals, which last for the whole run, so a LoseLook can
  // be copied into a registered builder and used much later.
  const char* title;
  const char* picture;
  const char* badge;  // a small sign over the picture, or null
};

// One item of the keep-playing pack: its picture with the amount under it. Returns the item.
GameObject& OfferItem(GameObject& row, const char* icon, const char* amount, Weak<engine::Image>* picture,
                      Weak<engine::Text>* amountOut) {
  // The sprite's name also becomes the object's name. `picture` and `amountOut` say where to leave
  // the references; the coin item passes null for its picture because the offer only needs its
  // amount.
  GameObject& item = kit::Node(row, icon, {112, 132});
  kit::Picture(Pin(item, "Icon", {0.5f, 1}, {0, -2}, {84, 84}), {.sprite = icon, .size = {84, 84}, .out = picture});
  kit::Label(Pin(item, "Amount", {0.5f, 0}, {0, 0}, {112, 44}),
             {.text = amount, .size = CurrentTheme().fonts.caption, .box = {112, 44}, .out = amountOut});
  return item;
}

// The keep-playing pack: its coins and boosters on a light strip, and its price on a buy button.
kit::Part LoseOffer(levelui::LoseOfferPackElement*& out) {
  // The part runs only when the dialog builds it, and it writes through this captured reference.
  // The caller's pointer must therefore live until the dialog is built, and stays null before
  // then.
  return [&out](GameObject& parent) {
    GameObject& strip = kit::Inset(parent, {760, 200});
    auto& offer = strip.Add<levelui::LoseOfferPackElement>();
    out = &offer;
    kit::Label(Pin(strip, "Caption", {0.5f, 1}, {0, -12}, {700, 44}),
               {.text = "Keep Playing Pack", .size = CurrentTheme().fonts.caption, .box = {700, 44}});
    GameObject& row = Strip(strip, "Contents", {0.5f, 0.5f}, {0, -26}, {740, 132}, 12);
    Weak<engine::Text> coinText;
    OfferItem(row, "coin", "3,600", nullptr, &coinText);
    offer._coinResourceText = coinText;
    // The pack's boosters, in its order.
    for (const char* icon : {"freezer", "hammer", "bomb"}) {
      // New references for each pass, filled by OfferItem and handed to that item's own
      // ResourceElement. The coin has no such element; its text goes straight to the offer.
      Weak<engine::Image> picture;
      Weak<engine::Text> amount;
      auto& element = OfferItem(row, icon, "x1", &picture, &amount).Add<monetisation::ResourceElement>();
      element.resourceIconImage = picture;
      element.resourceAmountText = amount;
      // The list takes the order of the loop: freezer at 0, hammer at 1, bomb at 2. Reordering the
      // icons reorders the elements the offer sees.
      offer._boosterResourceElements.push_back(element);
    }
    // An empty spacer that sets the buy button apart: with the row's spacing of 12 on both sides
    // of it, 36 separates the button from the last item. The whole row is then 730 of its 740 wide
    // (448 for items, 12, 210 for the button, 60 of spacing), so a fourth booster would not fit.
    kit::Node(row, "Gap", {12, 10});
    Weak<engine::Button> buy;
    Weak<engine::Text> price;
    kit::Button(row,
                {.style = kit::ButtonStyle::Go, .label = "$1.99", .size = {210, 112}, .out = &buy, .labelOut = &price});
    Named<engine::Button>(buy->gameObject(), "buy_offer");
    offer._buyButton = buy;
    offer._priceText = price;
  };
}

// What every lose modal is made of: the coins in the corner, a dialog with its picture, its words, the two revives,
// the offer and hold to see the board. description: where the modal's words go. Returns the picture's well.
GameObject& BuildLoseDialog(GameObject& root, levelui::LoseModalBase& modal, const LoseLook& look, const char* words,
                            Weak<engine::Text>* description) {
  // Asking for the plus button makes the counter wider than in the win modal, but its pill ends at
  // the same place.
  Weak<engine::Text> coinValue;
  Weak<engine::Button> buyCoins;
  CoinCounter(root, &coinValue, &buyCoins);
  modal._currentCoinsText = coinValue;
  modal._buyCoinButton = buyCoins;
  if (buyCoins) buyCoins->gameObject().SetName("buy_coins");
  // The lives in the other top corner, level with the coins, over the HUD's home and settings buttons and clear of
  // its level ribbon.
  GameObject& livesSlot = Pin(root, "Lives", {0, 1}, {20, -HudCoinsAnchor.y}, {340, 130});
  // Mirrors the coin counter: the pivot is at the middle of the left end, so the slot starts 20
  // from the screen's left edge at the height of the coins.
  livesSlot.GetOrAdd<RectTransform>().pivot = {0, 0.5f};
  GameObject& lives = GameObject::Create("LivesElement", &livesSlot);
  // Called directly on a child object, not through the template key. The line that reads
  // LivesResourceElement below relies on the builder adding that component to this very object.
  BuildLivesElement(lives);
  // The slot is both moved and measured, because for lives the menu side is a whole slot too.
  FollowMenuHeader(livesSlot, OverMenuCounter::Counter::Lives, livesSlot);
  auto& livesElement = *lives.Get<flow::LivesResourceElement>();
  modal._livesResourceElement = livesElement;
  if (engine::Button* refill = livesElement.refillLivesButton.Get()) refill->gameObject().SetName("refill_lives");
  // The free-coin ad offer that the shared header carries under the coins; the lose modals keep it hidden.
  GameObject& freeCoins =
      Pin(root, "FreeCoins", {1, 1}, {-(HudCoinsAnchor.x + 150), -(HudCoinsAnchor.y + 130)}, {300, 100});
  kit::Button(freeCoins, {.style = kit::ButtonStyle::Ad, .label = "Free", .icon = "coin", .size = {300, 100}});
  modal._freeCoinWatchAdsElement = freeCoins;
  freeCoins.SetActive(false);

  // The dialog goes under this group while the coins and lives stay outside it on the root, so
  // fading the group uncovers the board and leaves both counters as they are.
  GameObject& content = Stretched(root, "Content");
  auto& group = content.Add<engine::CanvasGroup>();
  modal._holdToSeeBoardCanvasGroup = group;

  Weak<engine::Button> close, coinsButton, adButton, hold;
  Weak<engine::Text> price, adText;
  GameObject* pictureWell = nullptr;
  levelui::LoseOfferPackElement* offer = nullptr;
  kit::DialogParts parts = kit::Dialog(
      content, {.title = look.title, .width = 880, .close = &close},
      {[&](GameObject& parent) {
         // The well is kept so that the sign below and the callers can pin more pictures into it.
         // It is set while the dialog is being built, hence the captured reference.
         pictureWell = &kit::Inset(parent, {760, 240});
         kit::Picture(*pictureWell, {.sprite = look.picture, .size = {200, 200}});
       },
       kit::Label({.text = words, .size = CurrentTheme().fonts.body, .box = {760, 120}, .out = description}),
       kit::Button({.style = kit::ButtonStyle::Pay,
                    .label = "1,350",
                    .icon = "coin",
                    .size = {600, 140},
                    .out = &coinsButton,
                    .labelOut = &price}),
       kit::Button({.style = kit::ButtonStyle::Ad,
                    .label = "Free",
                    .icon = "video",
                    .size = {600, 140},
                    .out = &adButton,
                    .labelOut = &adText}),
       LoseOffer(offer),
       kit::Button(
           {.style = kit::ButtonStyle::Neutral, .label = "Hold to see the board", .size = {600, 100}, .out = &hold})});
  HideDialogDim(parts);
  // Looks without a badge pass null and leave the picture plain. The sign is added after the
  // picture, so it is drawn over it.
  if (pictureWell && look.badge)
    kit::Picture(Pin(*pictureWell, "Sign", {0.5f, 0.5f}, {100, 70}, {100, 100}),
                 {.sprite = look.badge, .size = {100, 100}});
  Named<engine::Button>(close->gameObject(), "close");
  Named<engine::Button>(coinsButton->gameObject(), "revive_coins");
  Named<engine::Button>(adButton->gameObject(), "revive_ad");
  Named<engine::Button>(hold->gameObject(), "hold");
  modal._closeButton = close;
  modal._playOnByCoinButton = coinsButton;
  // Looked up before the grey cover below brings a second object named "Face" into the same
  // button. If the button has no such child, the modal's reference stays empty.
  if (GameObject* face = coinsButton->gameObject().Find("Face")) modal._playOnByCoinButtonObject = *face;
  modal._requiredToPlayOnCoinsText = price;
  modal._playOnByWatchAdsButton = adButton;
  modal._playOnByWatchAdsText = adText;
  modal._holdToSeeBoardButton = hold;
  if (offer) modal._loseOfferPackElement = *offer;

  // Too few coins: the same button greyed, still pressable (it opens the shop).
  GameObject& poor = Stretched(coinsButton->gameObject(), "Poor");
  // The cover fills the button but its image ignores touches, so a press still goes to the coin
  // button under it.
  kit::AddSprite(poor, "button_grey").raycastTarget = false;
  Weak<engine::Text> poorPrice;
  GameObject& poorFace = Pin(poor, "Face", {0.5f, 0.5f}, {0, 6}, {520, 110});
  auto& poorRow = poorFace.Add<engine::HorizontalLayoutGroup>();
  poorRow.spacing = 18;
  poorRow.childAlignment = {0.5f, 0.5f};
  poorRow.controlChildWidth = poorRow.controlChildHeight = true;
  poorRow.expandChildWidth = poorRow.expandChildHeight = false;
  kit::Picture(poorFace, {.sprite = "coin", .size = {96, 96}});
  kit::Label(poorFace, {.text = "1,350",
                        .size = CurrentTheme().fonts.button,
                        .ink = kit::Ink::Bright,
                        .box = {300, 100},
                        .out = &poorPrice});
  // The cover has its own price label beside the one in the normal face, so the modal holds two
  // texts for one price and has to keep both up to date.
  modal._requiredToPlayOnCoinsDisabledText = poorPrice;
  modal._playOnByCoinButtonDisabledObject = poor;
  poor.SetActive(false);
  // Today's ad revives used up.
  GameObject& spent = Stretched(adButton->gameObject(), "Spent");
  // Built like the grey cover of the coin button: an image that takes no touches, a label of its
  // own, and off at the start.
  kit::AddSprite(spent, "button_grey").raycastTarget = false;
  Weak<engine::Text> spentText;
  kit::Label(Pin(spent, "Face", {0.5f, 0.5f}, {0, 6}, {520, 110}), {.text = "0/3",
                                                                    .size = CurrentTheme().fonts.button,
                                                                    .ink = kit::Ink::Bright,
                                                                    .box = {520, 110},
                                                                    .out = &spentText});
  modal._playOnByWatchAdsDisableText = spentText;
  modal._playOnByWatchAdsButtonDisabledObject = spent;
  spent.SetActive(false);
  // Set by the dialog's first part, which has run by the time kit::Dialog returns, so the pointer
  // is not null here.
  return *pictureWell;
}

// One builder for every row of loseTemplates; only the look differs between them. The words are
// left empty because the modal receives the text through _descText and can set them itself.
void BuildLose(GameObject& root, const LoseLook& look) {
  auto& modal = ModalRoot(root).Add<levelui::ResultLoseModal>();
  Weak<engine::Text> description;
  GameObject& well = BuildLoseDialog(root, modal, look, "", &description);
  modal._descText = description;
  // The bomb that the out-of-time revive drops on a box.
  GameObject& bomb = Pin(well, "Bomb", {0.5f, 0.5f}, {-140, -35}, {120, 120});
  kit::Picture(bomb, {.sprite = "bomb", .size = {120, 120}});
  // The modal keeps a list of such objects, and this one starts hidden in the picture's well.
  modal._bombReviveObjects.push_back(bomb);
  bomb.SetActive(false);
}

// The balloon streak at stake: the balloon with the stars it has climbed, and what giving up costs.
void BuildLoseWinStreak(GameObject& root) {
  // Unlike BuildLose, this gives the words here for good and passes null for the description, so
  // the modal gets no text to change.
  auto& modal = ModalRoot(root).Add<levelui::ResultLoseWinStreakModal>();
  GameObject& well = BuildLoseDialog(root, modal, {"Don't Lose Your Streak!", "balloon", nullptr},
                                     "Give up now and your win streak\nis lost. Keep playing!", nullptr);
  for (Vec2 at : {Vec2(-170, 40), Vec2(175, 55), Vec2(-120, -70), Vec2(140, -60)})
    kit::Picture(Pin(well, "Star", {0.5f, 0.5f}, at, {70, 70}), {.sprite = "star", .size = {70, 70}});
}

struct LoseTemplate {
  std::string_view key;
  LoseLook look;
};

// All of these open the same ResultLoseModal, so another way to lose that needs only a new title
// and picture is one more row. The streak modal is not among them because it has a component of
// its own.
const LoseTemplate loseTemplates[] = {
    {data::Constant::MODAL_RESULT_LOSE, {"Out of Time!", "clock", nullptr}},
    {data::Constant::MODAL_RESULT_LOSE_GATE_CLOSE, {"Gate Closed!", "gate", "lock"}},
    {data::Constant::MODAL_RESULT_LOSE_BOMB_EXPLODE, {"Boom!", "bomb", nullptr}},
    {data::Constant::MODAL_RESULT_LOSE_MOVE_BOMB_EXPLODE, {"Out of Water!", "kettle", nullptr}},
    {data::Constant::MODAL_RESULT_LOSE_BOX_CLOSE, {"Box Closed!", "tray", "lock"}},
    {data::Constant::MODAL_RESULT_LOSE_WRONG_BOX_ORDER, {"Wrong Order!", "tray", "close"}},
};

// ---- The root screen ----------------------------------------------------------------------------------------------

// The no-timer offer beside the clock, and its hint on the clock's other side.
void BuildNoTimerOffer(GameObject& top, levelui::GameScreen& hud) {
  // Centred 250 from the bar's middle and 130 wide, the slot begins at 185. The clock, 340 wide,
  // ends at 170, which leaves 15 between them; widening either one closes that gap.
  GameObject& slot = Pin(top, "NoTimerOffer", {0.5f, 1}, {250, -220}, {130, 116});
  Weak<engine::Button> offer;
  kit::Button(slot, {.style = kit::ButtonStyle::Pay, .icon = "infinity", .size = {130, 116}, .out = &offer});
  Named<engine::Button>(offer->gameObject(), "no_timer");
  hud._noTimerButtonObject = slot;
  hud._noTimerButton = offer;
  slot.SetActive(false);
  // The hint stays within the top bar, left of the clock, so that it never covers the board.
  GameObject& hint = Pin(top, "NoTimerHint", {0.5f, 1}, {-370, -220}, {320, 110});
  kit::AddSprite(Pin(hint, "Bubble", {0.5f, 0.5f}, {-14, 0}, {292, 104}), "tooltip");
  GameObject& pointer = Pin(hint, "Pointer", {1, 0.5f}, {-14, 0}, {56, 44});
  kit::AddSprite(pointer, "tooltip_arrow").raycastTarget = false;
  // A quarter turn lays the arrow on its side, as the clock stands to the right of the hint and
  // not above or below it.
  pointer.transform().SetLocalRotation(engine::EulerDegrees(0, 0, 90));
  // The call to act, and under it the time the level has left to play.
  kit::Label(Pin(hint, "Text", {0.5f, 0.5f}, {-14, 22}, {260, 44}),
             {.text = "Stop the clock!", .size = CurrentTheme().fonts.caption, .box = {260, 44}});
  Weak<engine::Text> left;
  kit::Label(
      Pin(hint, "TimeLeft", {0.5f, 0.5f}, {-14, -22}, {260, 44}),
      {.text = "00:00", .size = CurrentTheme().fonts.caption, .ink = kit::Ink::Soft, .box = {260, 44}, .out = &left});
  hud._noTimerTutorialText = left;
  // The button sits on the hint's own object, so the bubble and both lines of text act as a single
  // thing to press.
  Weak<engine::Button> hintButton(hint.Add<engine::Button>());
  hintButton->pressedScale = 0.97f;
  hint.SetName("no_timer_hint");
  hud._noTimerTutorialPanel = hint;
  hud._noTimerTutButton = hintButton;
  hint.SetActive(false);
}

void BuildHud(GameObject& panel, levelui::GameScreen& hud) {
  const Theme& theme = CurrentTheme();
  GameObject& top = Pin(panel, "TopBar", {0.5f, 1}, {0, -40}, {1040, 300});
  // With the pivot at the top, the offset of -40 is the distance from the screen's top to the
  // bar's upper edge, which the coin position further down counts on.
  top.GetOrAdd<RectTransform>().pivot = {0.5f, 1};
  hud._topBar = top;

  // Left: give up and settings.
  GameObject& left = Strip(top, "Left", {0, 1}, {70, -70}, {250, 120}, 18);
  left.GetOrAdd<RectTransform>().pivot = {0, 0.5f};
  Weak<engine::Button> home, settings;
  kit::IconButton(left, {.icon = "home", .size = 112, .out = &home});
  kit::IconButton(left, {.icon = "gear", .size = 112, .out = &settings});
  Named<engine::Button>(home->gameObject(), "give_up");
  Named<engine::Button>(settings->gameObject(), "settings");
  hud._returnButton = home;
  hud._settingsButton = settings;

  // Middle: the level in its difficulty's ribbon.
  struct LevelLabel {
    // `panel` and `text` point at fields of the HUD, so one loop can build three ribbons and fill
    // six fields.
    Difficulty difficulty;
    Weak<engine::GameObject>* panel;
    Weak<engine::Text>* text;
  };
  for (LevelLabel label : {LevelLabel{Difficulty::Normal, &hud._normalLevelPanel, &hud._levelText},
                           LevelLabel{Difficulty::Hard, &hud._hardLevelPanel, &hud._hardLevelText},
                           LevelLabel{Difficulty::SuperHard, &hud._superHardLevelPanel, &hud._superHardLevelText}}) {
    GameObject& slot = Pin(top, "Level", {0.5f, 1}, {0, -75}, {440, 140});
    kit::Ribbon(slot, {.title = "LEVEL 1", .difficulty = label.difficulty, .width = 440, .out = label.text});
    *label.panel = slot;
    // The three ribbons lie in the same place, so just one may be active at a time; the normal one
    // is on until the level's difficulty is known.
    slot.SetActive(label.difficulty == Difficulty::Normal);
  }

  // Right: coins.
  // The top bar stands 20 in from the screen's right edge and 40 down from its top.
  GameObject& right =
      Pin(top, "Right", {1, 1}, {-(HudCoinsAnchor.x - 20), -(HudCoinsAnchor.y - 40)}, {HudCoinsWidth, 120});
  // Measured from the bar's corner, the position comes to {-40, -70}. Adding the bar's 20 and 40
  // gives 60 and 110 from the screen's corner, exactly where CoinCounter lays its pill.
  right.GetOrAdd<RectTransform>().pivot = {1, 0.5f};
  Weak<engine::Text> coins;
  kit::CounterPill(right, {.icon = "coin", .value = "0", .width = HudCoinsWidth, .plus = false, .valueOut = &coins});
  hud._coinsText = coins;

  // The clock under the title, its warning in the same place, and the frozen view.
  GameObject& clock = Pin(top, "Clock", {0.5f, 1}, {0, -220}, {340, 120});
  hud._timePanelObject = clock;
  Weak<engine::Text> time;
  GameObject& pill =
      kit::CounterPill(clock, {.icon = "clock", .value = "00:00", .width = 340, .plus = false, .valueOut = &time});
  hud._timeText = time;
  // "Icon" and "Value" are looked up by name inside the kit's pill. A name that is not found
  // leaves the matching HUD field empty and raises no error.
  if (GameObject* icon = pill.Find("Icon")) hud._clockObject = *icon;
  if (GameObject* value = pill.Find("Value")) {
    // The warning is a child of the pill's "Value" object, which puts it right over the normal
    // time. Switching that object off would hide the warning with it.
    Weak<engine::Text> warning;
    kit::Label(
        *value,
        {.text = "00:10", .size = theme.fonts.counter, .ink = kit::Ink::Bright, .box = {220, 80}, .out = &warning});
    warning->color = Color::Hex(0xFFE066);
    warning->gameObject().SetActive(false);
    hud._warningTimeText = warning;
  }
  // Clock, frozen view and no-timer sign share one place and size. They start with the clock alone
  // visible, and whoever shows one of them has to hide the others.
  GameObject& frozen = Pin(top, "Frozen", {0.5f, 1}, {0, -220}, {340, 120});
  Weak<engine::Text> frozenTime;
  kit::CounterPill(frozen, {.icon = "freezer", .value = "00:00", .width = 340, .plus = false, .valueOut = &frozenTime});
  hud._freezedTimeText = frozenTime;
  hud._freezedTimePanelObject = frozen;
  frozen.SetActive(false);
  GameObject& noTimer = Pin(top, "NoTimer", {0.5f, 1}, {0, -220}, {340, 120});
  kit::CounterPill(noTimer, {.icon = "infinity", .value = "No timer", .width = 340, .plus = false});
  hud._noTimerObject = noTimer;
  noTimer.SetActive(false);
  BuildNoTimerOffer(top, hud);

  // The frost over the board while the freezer runs, with its own countdown.
  GameObject& frost = Stretched(panel, "Frost");
  // As the first child, the tint is drawn beneath the bars and buttons of the HUD. Its image
  // ignores touches, so the boxes on the board can still be dragged through it.
  frost.SetAsFirstSibling();
  auto& frostImage = frost.Add<engine::Image>();
  frostImage.color = Color::Hex(0xBFEFFF).WithAlpha(0.28f);
  frostImage.raycastTarget = false;
  Weak<engine::Text> frostCount;
  kit::Label(Pin(frost, "Count", {0.5f, 1}, {0, -400}, {300, 140}),
             {.text = "20", .size = theme.fonts.huge, .ink = kit::Ink::Bright, .box = {300, 140}, .out = &frostCount});
  hud._freezedCountDownTimeText = frostCount;
  hud._freezerBackgroundObject = frost;
  frost.SetActive(false);

  // Bottom: replay and the boosters.
  GameObject& bottom = Strip(panel, "BottomBar", {0.5f, 0}, {0, 150}, {1000, 190}, 30);
  bottom.Add<monetisation::SafeBanner>();  // the boosters stay above the banner while it shows
  GameObject& replaySlot = kit::Node(bottom, "ReplaySlot", {150, 150});
  Weak<engine::Button> replay;
  kit::IconButton(replaySlot, {.icon = "replay", .size = 130, .out = &replay});
  Named<engine::Button>(replay->gameObject(), "replay");
  hud._replayButton = replay;
  // A second replay picture in the same slot, at 0.4 of full strength, which the screen can switch
  // separately from the real button.
  GameObject& dimmed = Stretched(replaySlot, "Dimmed");
  kit::Picture(dimmed, {.sprite = "replay", .size = {130, 130}});
  dimmed.Add<engine::CanvasGroup>().alpha = 0.4f;
  hud._nonInteractableReplayVisualObject = dimmed;

  // Must stay a direct child of the bottom bar: KeepBoardClearOfHud takes this object's parent as
  // the area the board has to avoid. The replay slot, the spacing and this node use 840 of the
  // bar's 1000.
  GameObject& boosters = kit::Node(bottom, "Boosters", {660, 210});
  hud._boostersHolderObject = boosters;
  BuildBoosterBar(boosters, panel, hud);
}

// Stacks a ribbon over one line of text, both keeping their own size, and returns the panel
// switched off. The caller passes it to the navigator, which decides when it shows.
GameObject& BuildWarning(GameObject& parent, const char* name, const char* title, Difficulty difficulty) {
  GameObject& panel = Pin(parent, name, {0.5f, 0.5f}, {0, 200}, {900, 320});
  auto& column = panel.Add<engine::VerticalLayoutGroup>();
  column.childAlignment = {0.5f, 0.5f};
  column.controlChildWidth = column.controlChildHeight = true;
  column.expandChildWidth = column.expandChildHeight = false;
  column.spacing = 10;
  kit::Ribbon(panel, {.title = title, .difficulty = difficulty, .width = 820});
  kit::Label(panel, {.text = "Fewer seconds, bigger reward!",
                     .size = CurrentTheme().fonts.heading * 0.8f,
                     .ink = kit::Ink::Bright,
                     .box = {860, 90}});
  panel.SetActive(false);
  return panel;
}

}  // namespace

// Has to run before any of these keys is instantiated. It builds nothing itself; a builder runs on
// a fresh root each time its template is used.
void RegisterLevelScreens(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_RESULT_WIN), BuildWin);
  world.RegisterTemplate(std::string(data::Constant::MODAL_STAGE_COMPLETE), BuildStageComplete);
  for (const LoseTemplate& lose : loseTemplates)
    world.RegisterTemplate(std::string(lose.key), [look = lose.look](GameObject& root) { BuildLose(root, look); });
  world.RegisterTemplate(std::string(data::Constant::MODAL_WIN_STREAK_LOSE), BuildLoseWinStreak);
  RegisterUnlockSpaceModal(world);
  RegisterBoosterScreens(world);
  RegisterAppModals(world);
  RegisterPreLevelModal(world);
  RegisterNewMechanicModal(world);
  RegisterNoTimerModal(world);
  RegisterRefillLivesModals(world);
  RegisterWarningModals(world);
  RegisterSandboxStoreDialog(world);
  RegisterTestAdScreens(world);
  RegisterAdsBreak(world);
  RegisterShopModal(world);
  RegisterOfferModals(world);
  RegisterSdkDebugger(world);
  RegisterBalloonStreakModals(world);
  RegisterRaceModals(world);
  RegisterPassModals(world);
}

// Makes the whole interface below the given canvas, except for the touch rings, which get a canvas
// of their own. The order of creation is also the drawing order among siblings: containers, then
// warnings, then the wait cover. The objects belong to the scene; the result only refers to three
// of their components.
GameUi BuildGameUi(GameObject& canvas) {
  GameObject& holder = Stretched(canvas, "Containers");

  // Both containers carry the names that the navigator declares for them and sit directly under
  // the holder it is given, so renaming or moving one by hand would part them.
  GameObject& screens = Stretched(holder, std::string(ui::ScreenNavigator::ScreensContainerName));
  screens.Add<engine::WindowContainer>(engine::ContainerKind::Screen);
  GameObject& root = Stretched(screens, "MainScreen");
  auto& main = root.Add<ui::MainScreen>();
  main.isPreloaded = true;

  GameObject& menuPanel = Stretched(root, "Menu");
  auto& menu = menuPanel.Add<ui::MenuScreen>();
  menu.ownerCanvasGroup = menuPanel.Add<engine::CanvasGroup>();
  BuildMenu(menuPanel, menu);

  GameObject& hudPanel = Stretched(root, "Hud");
  // The component is added first because BuildHud fills its fields while it makes the widgets. The
  // panel is hidden only once complete, which leaves the menu as the panel that shows at the
  // start.
  auto& hud = hudPanel.Add<levelui::GameScreen>();
  hud.ownerCanvasGroup = hudPanel.Add<engine::CanvasGroup>();
  BuildHud(hudPanel, hud);
  hudPanel.SetActive(false);
  // The main screen gets both panels ready-made, the menu first and the HUD second.
  main._preloadedMainScreenPanels = {Weak<ui::PreloadedScreen>(menu), Weak<ui::PreloadedScreen>(hud)};

  // Created after the screens, so modals are drawn over the menu and the HUD.
  GameObject& modals = Stretched(holder, std::string(ui::ScreenNavigator::ModalsContainerName));
  auto& modalLayer = modals.Add<engine::WindowContainer>(engine::ContainerKind::Modal);
  modalLayer.backdropAlpha = 0.62f;
  modalLayer.duration = 0.3f;

  GameObject& warnings = Stretched(canvas, "Warnings");
  GameObject& hard = BuildWarning(warnings, "HardLevel", "Hard Level", Difficulty::Hard);
  GameObject& superHard = BuildWarning(warnings, "SuperHardLevel", "Super Hard", Difficulty::SuperHard);

  // Stretched over the canvas after everything else in it so far, the half-clear image darkens the
  // modals as well and catches the touches meant for them.
  GameObject& wait = Stretched(canvas, "Wait");
  wait.Add<engine::Image>().color = CurrentTheme().dim.WithAlpha(0.5f);
  kit::Label(Pin(wait, "Text", {0.5f, 0.5f}, {0, 0}, {800, 120}),
             {.text = "Please wait", .size = CurrentTheme().fonts.heading, .ink = kit::Ink::Bright, .box = {800, 120}});
  wait.SetActive(false);

  // A ring under every press, above everything else and never in the way.
  GameObject& touches = GameObject::Create("Touches");
  // A separate root canvas, so its order counts against the other canvases: 31000 is above the
  // input blocker's 18000 and the start-up failure view's 19200, and a press still shows its ring
  // while those are up.
  auto& touchCanvas = touches.Add<engine::Canvas>();
  touchCanvas.sortOrder = 31000;
  GameObject& touchLayer = Stretched(touches, "Layer");
  touchLayer.SetActive(false);  // the controller makes its pool when the layer comes alive
  auto& controller = touchLayer.Add<ui::TouchEffectController>();
  // Called with the parent to put the ring under, once for each ring wanted. Turning off raycasts
  // on the group covers the ring's picture too, so a ring never takes the press it marks.
  controller.effectTemplate = [](GameObject& parent) -> GameObject& {
    GameObject& ring = Pin(parent, "Touch", {0, 0}, {0, 0}, {150, 150});
    kit::Picture(ring, {.sprite = "touch_ring", .size = {150, 150}});
    ring.Add<engine::CanvasGroup>().blocksRaycasts = false;
    return ring;
  };
  // Must follow the assignment of effectTemplate, since the controller needs it to make its rings
  // when the layer is switched on.
  touchLayer.SetActive(true);

  // Made after the parts it refers to, then given the holder, the wait cover and both warnings.
  // BuildGameScene puts the director under the same canvas later and needs it to be the last
  // child, so nothing may be added to the canvas after that.
  GameObject& navigatorObject = GameObject::Create("ScreenNavigator", &canvas);
  auto& navigator = navigatorObject.Add<ui::ScreenNavigator>();
  navigator.containersHolderTransform = holder;
  navigator._waitScreen = wait;
  navigator._hardLevelWarningPanel = hard;
  navigator._superHardLevelWarningPanel = superHard;
  // The fields of GameUi are filled by position, so this order has to match its declaration.
  return {navigator, menu, hud};
}

}  // namespace content
