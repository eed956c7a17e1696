// The HUD's booster bar and what shows over the HUD around it.
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/BoosterScreens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/GameScreen.h"
#include "levelui/GameScreenWarningBar.h"
#include "monetisation/ads/SafeBanner.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::Pin;
using kit::Stretched;

// Pictures and words that must let taps through to the button under them.
void LetTapsThrough(GameObject& object) {
  // Reaches only the graphics that exist at the time of the call, so call it once the subtree is
  // complete; a picture added later would still catch taps.
  std::vector<engine::Graphic*> graphics;
  object.GetAllInChildren<engine::Graphic>(graphics, true);
  for (engine::Graphic* graphic : graphics) graphic->raycastTarget = false;
}

// The icon string is the sprite key and also names the slot, the visual and the pictures, so
// changing it renames those objects too.
struct BoosterLook {
  data::BoosterType type;
  const char* icon;
  const char* hint;
};

// The order matters: it is the left-to-right order in the bar, the order of _boosterButtons, and
// the index into _boosterObjects and _boosterHintIcons. Those two are written by index rather than
// appended to, so they need room for each row added here.
constexpr BoosterLook boosterLooks[] = {
    {data::BoosterType::Freezer, "freezer", "Tap to freeze the clock!"},
    {data::BoosterType::Hammer, "hammer", "Tap, then pick a tray to smash!"},
    {data::BoosterType::Bomb, "bomb", "Tap to drop a bomb on a tray!"},
};

// The button leaves 7 units free on each side of its slot. A badge centred 8 units in from the
// button's corner reaches 39 - 8 = 31 units past the button, so it overhangs the slot's side by
// 24.
constexpr float SlotSide = 190, ButtonSide = 176, BadgeSide = 78;

void BuildBoosterButton(GameObject& bar, const BoosterLook& look, levelui::GameScreen& hud) {
  const Theme& theme = CurrentTheme();
  GameObject& slot = kit::Node(bar, std::string("Slot_") + look.icon, {SlotSide, SlotSide + 10});
  auto& booster = slot.Add<levelui::GameScreenBoosterButton>();
  booster._boosterType = look.type;
  booster._holderCanvasGroup = slot.Add<engine::CanvasGroup>();
  booster._uninteractableCanvasGroupAlphaValue = 0.55f;
  GameObject& visual = Pin(slot, look.icon, {0.5f, 0.5f}, {0, 0}, {SlotSide, SlotSide});
  booster._visualHolder = visual.Add<engine::CanvasGroup>();

  Weak<engine::Button> use;
  GameObject& button = kit::Button(
      visual, {.style = kit::ButtonStyle::Neutral, .icon = look.icon, .size = {ButtonSide, ButtonSide}, .out = &use});
  button.SetName("use");
  booster._useBoosterButton = use;

  // Locked: the same button greyed, the booster faint behind a padlock, and the level that opens it.
  GameObject& locked = Stretched(button, "Locked");
  kit::AddSprite(locked, "button_grey");
  GameObject& faint = Pin(locked, "Booster", {0.5f, 0.5f}, {0, 14}, {112, 112});
  kit::Picture(faint, {.sprite = look.icon, .size = {112, 112}});
  // The fade sits on the booster's own holder; the padlock hangs from the locked panel instead, so
  // it keeps its full strength.
  faint.Add<engine::CanvasGroup>().alpha = 0.4f;
  kit::Picture(Pin(locked, "Lock", {0.5f, 0.5f}, {0, 16}, {84, 84}), {.sprite = "lock", .size = {84, 84}});
  // Centred 10 units below the button's lower edge: at 72 high it runs from 46 below that edge to
  // 26 above it.
  GameObject& levelTag = Pin(locked, "Level", {0.5f, 0}, {0, -10}, {184, 72});
  kit::AddSprite(levelTag, "pill");
  Weak<engine::Text> levelText;
  kit::Label(levelTag, {.text = "Level 8",
                        .size = theme.fonts.caption * 0.95f,
                        .ink = kit::Ink::Bright,
                        .box = {160, 50},
                        .out = &levelText});
  booster._lockedHolder = locked;
  booster._unlockedLevelText = levelText;

  // Unlocked: the count on a red badge, or a green plus when none is left.
  GameObject& unlocked = Stretched(button, "Unlocked");
  GameObject& count = Pin(unlocked, "Count", {1, 1}, {-8, -8}, {BadgeSide, BadgeSide});
  kit::AddSprite(count, "badge_red");
  Weak<engine::Text> amount;
  kit::Label(
      count,
      {.text = "0", .size = theme.fonts.caption * 1.1f, .ink = kit::Ink::Bright, .box = {64, 56}, .out = &amount});
  GameObject& plus = Pin(unlocked, "Plus", {1, 1}, {-8, -8}, {BadgeSide, BadgeSide});
  kit::Picture(plus, {.sprite = "plus", .size = {BadgeSide, BadgeSide}});
  booster._unlockedHolder = unlocked;
  booster._amountPanelObject = count;
  booster._amountText = amount;
  booster._buyPanelObject = plus;
  // Both overlays lie over the button, the locked one across its whole face, and would otherwise
  // take the taps meant for it.
  LetTapsThrough(locked);
  LetTapsThrough(unlocked);
  hud._boosterButtons.push_back(booster);
}

// A banner where the bar was, while a hammer waits for its tray or a bomb falls.
GameObject& UsageView(GameObject& panel, const char* name, const char* icon, const char* words,
                      Weak<engine::Button>* close) {
  const Theme& theme = CurrentTheme();
  GameObject& view = Pin(panel, name, {0.5f, 0}, {0, 160}, {960, 210});
  view.Add<monetisation::SafeBanner>();  // above the banner, as the bar it stands in for
  kit::AddSprite(view, "panel");
  kit::Picture(Pin(view, "Icon", {0, 0.5f}, {110, 6}, {150, 150}), {.sprite = icon, .size = {150, 150}});
  // A null close means no cancel button, which frees room for the words. Measured from the middle,
  // the icon ends at -295. With a cancel button the words span -280 to 280 and the button's slot
  // starts at 320; without one they span -290 to 390, which would run into that slot.
  float textWidth = close ? 560 : 680;
  kit::Label(Pin(view, "Words", {0.5f, 0.5f}, {close ? 0.0f : 50.0f, 4}, {textWidth, 150}),
             {.text = words, .size = theme.fonts.heading * 0.8f, .box = {textWidth, 150}});
  if (close) {
    GameObject& slot = Pin(view, "Cancel", {1, 0.5f}, {-100, 4}, {120, 120});
    kit::IconButton(slot, {.icon = "close", .size = 112, .out = close});
    (*close)->gameObject().SetName("cancel");
  }
  LetTapsThrough(view);
  // The sweep above also covered the cancel button, so its image has to be switched back on
  // afterwards; in the other order the button could not be tapped.
  if (close && *close)
    if (auto* image = (*close)->gameObject().Get<engine::Image>()) image->raycastTarget = true;
  view.SetActive(false);
  return view;
}

}  // namespace

void BuildBoosterBar(GameObject& bar, GameObject& panel, levelui::GameScreen& hud) {
  const Theme& theme = CurrentTheme();
  auto& row = bar.Add<engine::HorizontalLayoutGroup>();
  row.spacing = 34;
  row.childAlignment = {0.5f, 0.5f};
  // The group applies each slot's preferred 190 by 200 and does not stretch it to fill the bar.
  // Three slots and two gaps come to 3 * 190 + 2 * 34 = 638 units, centred.
  row.controlChildWidth = row.controlChildHeight = true;
  row.expandChildWidth = row.expandChildHeight = false;
  for (const BoosterLook& look : boosterLooks) BuildBoosterButton(bar, look, hud);

  Weak<engine::Button> cancelHammer;
  hud._hammerBoosterUsageObject = UsageView(panel, "HammerView", "hammer", "Tap a tray to smash it!", &cancelHammer);
  // UsageView fills cancelHammer during the call above, so this copy has to come after it.
  hud._closeHammerBoosterUsageButton = cancelHammer;
  hud._bombBoosterUsageObject = UsageView(panel, "BombView", "bomb", "Here comes the bomb!", nullptr);

  // The offer: the booster on a violet button over its own button in the bar, free for a video.
  GameObject& offers = Stretched(panel, "BoosterOffer");
  offers.Add<monetisation::SafeBanner>();  // over its button in the bar, which rises above a banner
  auto& offer = offers.Add<levelui::GameScreenBoosterOfferButton>();
  // Anchored to the panel's lower left corner, so a position given to it later counts from there;
  // nothing in this function moves it over a button.
  GameObject& shown = Pin(offers, "Shown", {0, 0}, {0, 0}, {200, 220});
  shown.GetOrAdd<engine::RectTransform>().pivot = {0.5f, 0.5f};
  Weak<engine::Button> offerButton;
  GameObject& button = kit::Button(shown, {.style = kit::ButtonStyle::Ad, .size = {184, 184}, .out = &offerButton});
  button.SetName("booster_offer");
  // The pictures are stacked on one spot, one per booster, to be picked by index.
  for (size_t i = 0; i < std::size(boosterLooks); ++i) {
    GameObject& picture = Pin(button, boosterLooks[i].icon, {0.5f, 0.5f}, {0, 18}, {116, 116});
    kit::Picture(picture, {.sprite = boosterLooks[i].icon, .size = {116, 116}});
    offer._boosterObjects[i] = picture;
  }
  kit::Picture(Pin(button, "Video", {1, 1}, {-10, -10}, {70, 70}), {.sprite = "video", .size = {70, 70}});
  kit::Label(Pin(button, "Free", {0.5f, 0}, {0, 30}, {170, 56}),
             {.text = "FREE", .size = theme.fonts.caption * 1.15f, .ink = kit::Ink::Bright, .box = {170, 56}});
  LetTapsThrough(button);
  // Only the button's own image takes taps again; the pictures and the word on it stay transparent
  // to them.
  if (auto* image = button.Get<engine::Image>()) image->raycastTarget = true;
  offer._offerButton = offerButton;
  offer._showObject = shown;
  hud._boosterOfferButton = offer;

  // The hazard stripes along the top and bottom edges while the clock is low.
  for (float top : {1.0f, 0.0f}) {
    GameObject& stripe = GameObject::Create(top > 0 ? "WarningTop" : "WarningBottom", &panel);
    auto& rect = stripe.GetOrAdd<engine::RectTransform>();
    rect.anchorMin = {0, top};
    rect.anchorMax = {1, top};
    // The pivot follows the edge, so the strip lies wholly inside the panel: with top = 1 it hangs
    // down 38 units, with top = 0 it rises 38. A pivot in the middle would push 19 units outside.
    rect.pivot = {0.5f, top};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, 38};
    stripe.GetOrAdd<engine::LayoutElement>().ignoreLayout = true;
    // Inside this loop the name hides the function's bar parameter.
    auto& bar = stripe.Add<levelui::GameScreenWarningBar>();
    // Both copies start on the same spot, centred on the stripe's left end and so reaching 540
    // units to either side of it.
    for (Weak<engine::RectTransform>* image : {&bar._warningImage, &bar._sideWarningImage}) {
      GameObject& copy = Pin(stripe, "Stripe", {0, 0.5f}, {0, 0}, {1080, 38});
      auto& picture = kit::AddSprite(copy, "warning_stripe");
      // Lets the art stretch to the full 1080 by 38, whatever its own proportions.
      picture.preserveAspect = false;
      picture.raycastTarget = false;
      *image = *copy.Get<engine::RectTransform>();
    }
    hud._warningBarObjects.push_back(stripe);
    stripe.SetActive(false);
  }

  // The hint after an introduction: the booster glowing over its button and a word on what a tap does. It lets
  // the board be played meanwhile.
  GameObject& hint = Stretched(panel, "BoosterHint");
  GameObject& holder = Pin(hint, "Holder", {0, 0}, {0, 0}, {220, 220});
  holder.GetOrAdd<engine::RectTransform>().pivot = {0.5f, 0.5f};  // placed by its middle, over the button's
  kit::AddSprite(holder, "touch_ring");
  Weak<engine::Button> hintButton;
  auto& hintTap = holder.Add<engine::Button>();
  hintButton = hintTap;
  holder.SetName("use_booster");
  for (size_t i = 0; i < std::size(boosterLooks); ++i) {
    GameObject& icon = Pin(holder, boosterLooks[i].icon, {0.5f, 0.5f}, {0, 0}, {220, 220});
    kit::Picture(Pin(icon, "Booster", {0.5f, 0.5f}, {0, 0}, {150, 150}),
                 {.sprite = boosterLooks[i].icon, .size = {150, 150}});
    // Its middle is 100 units above the icon's top edge; at 160 high, that leaves a gap of 20
    // between the bubble's box and the ring.
    GameObject& tip = Pin(icon, "Tip", {0.5f, 1}, {0, 100}, {560, 160});
    kit::Tooltip(tip, {.text = boosterLooks[i].hint, .size = {560, 160}});
    // Applied to each icon and not to the holder, because the ring on the holder is the button's
    // own graphic and must stay as it is to be tapped.
    LetTapsThrough(icon);
    hud._boosterHintIcons[i] = icon;
  }
  hud._boosterHintPanel = hint;
  hud._boosterHintIconHolder = holder;
  hud._boosterHintButton = hintButton;
  hint.SetActive(false);
}

}  // namespace content
