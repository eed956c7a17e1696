/*
 * Builds the whole main menu under one panel and hands its widgets to the menu component and its
 * page panels. BuildMenu lays the backdrop, then a column of header, pager and tab bar, fills the
 * three pages, and adds the header's content, the offers and the tabs. The kit's builders return
 * buttons and texts through weak handles, which are copied to the components once filled; the
 * texts set here are mostly placeholders. The order of the pages is shared by the pager's indexes,
 * the panel list and the tabs, so the three must change together.
 */
#include "content/menu/MenuScreenContent.h"

#include <array>
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/liveops/BalloonStreakScreens.h"
#include "content/liveops/PassModals.h"
#include "content/liveops/RaceScreens.h"
#include "content/monetisation/ShopLook.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "monetisation/ads/SafeBanner.h"
#include "monetisation/shop/FreeCoinWatchAdsElement.h"
#include "monetisation/shop/PackElements.h"
#include "presentation/effects/DecorativeEffects.h"
#include "ui/menu/MenuScreenHomePanel.h"
#include "ui/menu/MenuScreenLeaderboardPanel.h"
#include "ui/menu/MenuScreenShopPanel.h"
#include "ui/menu/NavigationScrollSnap.h"
#include "ui/menu/NavigationTabBar.h"
#include "ui/screens/MenuScreen.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::Pin;
using kit::Stretched;

// Heights of the menu's bands, top to bottom, in canvas units; the pager takes what is left.
constexpr float headerHeight = 210;
// The offer columns are placed by hand from this height and the header's, and the tab selector is
// sized from this one, so they follow a change of either band.
constexpr float tabBarHeight = 190;

// A band of the menu's column: the given height (0: whatever is left), the full width.
GameObject& Band(GameObject& column, std::string name, float height) {
  // -1 leaves an axis to the layout. A fixed band asks for its height; a band of 0 asks for
  // nothing but is flexible, so it takes the rest: in a column 1920 units high, the pager gets
  // 1920 - 210 - 190 = 1520.
  GameObject& band = GameObject::Create(std::move(name), &column);
  band.GetOrAdd<RectTransform>();
  auto& element = band.Add<engine::LayoutElement>();
  element.preferredSize = {-1, height > 0 ? height : 0};
  if (height <= 0) element.flexibleSize = {-1, 1};
  return band;
}

// Adds the group to an object that already exists, sizing the children without stretching them
// into spare room. The alignment runs from 0 to 1 on each axis, so {0, 0.5f} packs a row to the
// left.
engine::LinearLayoutGroup& Row(GameObject& object, float spacing, Vec2 alignment = {0.5f, 0.5f}) {
  auto& row = object.Add<engine::HorizontalLayoutGroup>();
  row.spacing = spacing;
  row.childAlignment = alignment;
  row.controlChildWidth = row.controlChildHeight = true;
  row.expandChildWidth = row.expandChildHeight = false;
  return row;
}

// The vertical twin of Row. The alignment's second number decides which end the children gather at
// when they do not fill the height, which the offer columns use.
engine::LinearLayoutGroup& Column(GameObject& object, float spacing, Vec2 alignment = {0.5f, 0.5f}) {
  auto& column = object.Add<engine::VerticalLayoutGroup>();
  column.spacing = spacing;
  column.childAlignment = alignment;
  column.controlChildWidth = column.controlChildHeight = true;
  column.expandChildWidth = column.expandChildHeight = false;
  return column;
}

// Does nothing when the handle is empty, so it must come after the kit has filled it; called
// earlier, it would leave the button with its default name without any sign of it.
void Rename(const Weak<engine::Button>& button, std::string name) {
  if (engine::Button* b = button.Get()) b->gameObject().SetName(std::move(name));
}

// Returns an empty handle when the object holds no text, so callers can store the result without a
// check and their lists keep their positions.
Weak<engine::Text> TextIn(GameObject& object) {
  engine::Text* text = object.GetInChildren<engine::Text>();
  return text ? Weak<engine::Text>(*text) : Weak<engine::Text>();
}

// ---- Backdrop -----------------------------------------------------------------------------------------------------

void BuildBeach(GameObject& panel) {
  // The sky is made before the beach and covers the whole panel, so the beach lies over its lower
  // part. Neither picture takes presses, and both may stretch out of proportion to fit the screen.
  GameObject& sky = Stretched(panel, "Sky");
  engine::Image& skyImage = kit::AddSprite(sky, CurrentTheme().backdropSprite);
  skyImage.preserveAspect = false;
  skyImage.raycastTarget = false;
  // The sea's horizon stands a little above the middle; the sand runs under the stand and the tab bar.
  GameObject& beach = GameObject::Create("Beach", &panel);
  auto& rect = beach.GetOrAdd<RectTransform>();
  rect.anchorMin = {0, 0};
  // With both offsets at zero the anchors alone set the size: the full width and the lower 60% of
  // the panel, on any screen.
  rect.anchorMax = {1, 0.6f};
  rect.sizeDelta = {0, 0};
  rect.anchoredPosition = {0, 0};
  beach.Add<engine::LayoutElement>().ignoreLayout = true;
  engine::Image& beachImage = kit::AddSprite(beach, "menu_beach");
  beachImage.preserveAspect = false;
  beachImage.raycastTarget = false;
  // A boat out at sea and a palm at the water's edge, placed on the beach so that they stay on sea and sand.
  kit::Picture(Pin(beach, "Boat", {0.12f, 0.76f}, {0, 0}, {160, 160}), {.sprite = "menu_boat", .size = {160, 160}});
  // The pivot {1, 0} pins the palm by its lower right corner, 40 units in from the edge. Its
  // height of 0.3 is a share of the beach, so it stands at 0.3 * 0.6 = 18% of the panel, and the
  // boat's centre at 0.76 * 0.6, about 46%.
  kit::Picture(Pin(beach, "Palm", {1, 0.3f}, {-40, 0}, {300, 525}, {1, 0}),
               {.sprite = "menu_palm", .size = {300, 525}});
}

// ---- Header -------------------------------------------------------------------------------------------------------

void BuildHeader(GameObject& header, ui::MenuScreen& menu) {
  // Fills one centred strip from left to right: lives, coins, remove ads, settings. The order of
  // the calls is the order on screen, because the strip is a row.
  GameObject& strip = Pin(header, "Strip", {0.5f, 0.5f}, {0, -10}, {1020, 140});
  Row(strip, 26);
  // The lives pill; the game scene puts the lives widget in its slot.
  GameObject& livesSlot = kit::Node(strip, "LivesSlot", {340, 130});
  Weak<engine::Text> lives, coins;
  kit::CounterPill(livesSlot, {.icon = "heart", .value = "5", .width = 300, .plus = false, .valueOut = &lives});
  menu._livesText = lives;
  Weak<engine::Button> buyCoins;
  // As wide as the HUD's coin pill with the plus's overhang, so that a modal's coin counter covers it exactly.
  constexpr float coinsWidth = 300 + 96 * 0.4f;
  kit::CounterPill(
      strip,
      {.icon = "coin", .value = "0", .width = coinsWidth, .plus = true, .valueOut = &coins, .plusOut = &buyCoins});
  menu._coinsText = coins;
  Rename(buyCoins, "buy_coins");
  menu._buyCoinsButton = buyCoins;
  Weak<engine::Button> removeAds, settings;
  kit::IconButton(strip, {.icon = "no_ads", .size = 112, .out = &removeAds});
  kit::IconButton(strip, {.icon = "gear", .size = 112, .out = &settings});
  Rename(removeAds, "remove_ads");
  Rename(settings, "settings");
  menu._removeAdsButton = removeAds;
  menu._settingsButton = settings;
}

// The offers stand in four short columns, two down the edges under the header beside the sign and two beside the
// stand, so that none covers the level path between them. Every offer keeps itself hidden until it is on; the
// countdown of a running no-timer period heads the top right one.
void BuildOfferColumn(GameObject& panel, ui::MenuScreen& menu) {
  // One pivot does two jobs. It fixes the column's corner to the anchor, and its y becomes the
  // alignment, so a column hung from the top fills downwards and a low one gathers at its foot.
  auto column = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 pivot) -> GameObject& {
    GameObject& object = Pin(panel, name, anchor, position, {180, 520}, pivot);
    Column(object, 10, {0.5f, pivot.y});
    return object;
  };
  // The upper columns start 210 + 10 = 220 units from the top, 10 below the header. The low ones
  // stand 190 + 30 = 220 from the bottom, 30 above the tab bar.
  GameObject& left = column("Offers", {0, 1}, {20, -(headerHeight + 10)}, {0, 1});
  GameObject& right = column("MoreOffers", {1, 1}, {-20, -(headerHeight + 10)}, {1, 1});
  GameObject& lowLeft = column("EventOffers", {0, 0}, {20, tabBarHeight + 30}, {0, 0});
  GameObject& lowRight = column("Events", {1, 0}, {-20, tabBarHeight + 30}, {1, 0});
  // Made before the other buttons of the right column, since the order of creation is the order
  // from the top.
  GameObject& noTimer = kit::Node(right, "NoTimer", {180, 160});
  Weak<engine::Text> countdown;
  kit::Picture(Pin(noTimer, "Icon", {0.5f, 1}, {0, -56}, {110, 110}), {.sprite = "infinity", .size = {110, 110}});
  GameObject& time = Pin(noTimer, "Time", {0.5f, 0}, {0, 24}, {176, 50});
  kit::AddSprite(time, "pill").raycastTarget = false;
  kit::Label(time, {.text = "0m 0s",
                    .size = CurrentTheme().fonts.caption * 0.9f,
                    .ink = kit::Ink::Bright,
                    .box = {164, 46},
                    .out = &countdown});
  menu._noTimerObject = noTimer;
  menu._noTimerCountDownText = countdown;
  noTimer.SetActive(false);

  // An offer's button: its picture, and under it a pill for its countdown or count when it has one.
  struct Slot {
    GameObject& slot;
    Weak<engine::Button> button;
    Weak<engine::Text> caption;
  };
  // Makes a hidden slot, 164 high with a pill and 130 without. The caller adds the offer's own
  // component afterwards, to an object that is already inactive. Without a caption the returned
  // text handle is empty.
  auto slot = [&](GameObject& column, const char* name, const char* icon, bool caption) -> Slot {
    GameObject& object = kit::Node(column, name, {180, caption ? 164 : 130});
    Weak<engine::Button> button;
    kit::IconButton(Pin(object, "Icon", {0.5f, 1}, {0, -64}, {128, 128}), {.icon = icon, .size = 128, .out = &button});
    Rename(button, "open");
    Weak<engine::Text> text;
    if (caption) {
      GameObject& pill = Pin(object, "Pill", {0.5f, 0}, {0, 22}, {176, 46});
      kit::AddSprite(pill, "pill").raycastTarget = false;
      kit::Label(pill, {.text = "0m 0s",
                        .size = CurrentTheme().fonts.caption * 0.9f,
                        .ink = kit::Ink::Bright,
                        .box = {164, 46},
                        .out = &text});
    }
    object.SetActive(false);
    return {object, button, text};
  };
  // The component's type is deduced from the weak field passed as `out`, so the menu's field
  // decides what is added. These offers always go to the low left column and have a countdown.
  auto timed = [&]<class Element>(Weak<Element>& out, const char* name, const char* icon) -> Element& {
    Slot made = slot(lowLeft, name, icon, true);
    auto& element = made.slot.Add<Element>();
    element._button = made.button;
    element._timeDurationText = made.caption;
    out = element;
    return element;
  };
  // The same for offers without a countdown: the column is chosen by the caller and no text is
  // wired.
  auto plain = [&]<class Element>(GameObject& column, Weak<Element>& out, const char* name,
                                  const char* icon) -> Element& {
    Slot made = slot(column, name, icon, false);
    auto& element = made.slot.Add<Element>();
    element._button = made.button;
    out = element;
    return element;
  };
  plain(left, menu._starterPackButton, "starter_pack", "offer_starter");
  {
    // Wired like a timed offer, but written out because it belongs in the upper left column, while
    // the helper above is bound to the low left one.
    Slot made = slot(left, "limited_pack", "offer_limited", true);
    auto& element = made.slot.Add<ui::MenuLimitedPackButtonElement>();
    element._button = made.button;
    element._timeDurationText = made.caption;
    menu._limitedPackButton = element;
  }
  // The menu keeps its seasonal offers in a list, not a single field, so the handle is caught in a
  // local first and then becomes the list's only entry. The type set on the element has to agree
  // with the icon's season.
  Weak<ui::MenuSeasonalSalePackButtonElement> seasonal;
  timed(seasonal, "seasonal_pack", "offer_halloween")._type = data::SeasonalType::Halloween;
  menu._seasonalSalePackButtons = {seasonal};
  timed(menu._pinataPackButton, "pinata_pack", "offer_pinata");
  {
    // The piggy bank's button wears the bank's fill under its picture.
    Slot made = slot(right, "piggy_bank", "piggy", false);
    // The slot was made 130 high, without a pill, and the bar needs 164. Both sizes must change:
    // the column lays its children out by the preferred size, so the rectangle alone would not
    // hold.
    if (auto* rect = made.slot.Get<RectTransform>()) rect->sizeDelta = {180, 164};
    if (auto* layout = made.slot.Get<engine::LayoutElement>()) layout->preferredSize = {180, 164};
    GameObject& bar = Pin(made.slot, "Bank", {0.5f, 0}, {0, 22}, {176, 46});
    kit::AddSprite(bar, "progress_track").raycastTarget = false;
    GameObject& fill = Stretched(bar, "Fill", {4, 4}, {4, 4});
    engine::Image& image = kit::AddSprite(fill, "progress_fill_amber");
    image.raycastTarget = false;
    image.fillAmount = 0;
    Weak<engine::Text> text;
    kit::Label(Stretched(bar, "Count"), {.text = "0/0",
                                         .size = CurrentTheme().fonts.caption * 0.85f,
                                         .ink = kit::Ink::Bright,
                                         .box = {170, 46},
                                         .out = &text});
    auto& element = made.slot.Add<ui::MenuScreenPiggyBankButtonElement>();
    // One button serves both fields, so a press reaches the element through either of them.
    element._button = made.button;
    element._piggyButton = made.button;
    element._piggyBankText = text;
    element._piggyProgressFill = image;
    menu._piggyButton = element;
  }
  plain(right, menu._noTimerButton, "no_timer", "offer_no_timer");
  // The panel passed on as the screen is the object holding the bands, so a won level's icon takes
  // off from the middle of that area.
  BuildRaceButton(lowRight, panel, menu);
  BuildWinStreakButton(lowRight, menu);
}

// ---- Home ---------------------------------------------------------------------------------------------------------

// One badge of the level path: the current level's is large, the later ones step down in size along the strip.
ui::MenuScreenHomeLevelButtonElement& BuildLevelBadge(GameObject& slot, float size) {
  // Stacks five looks in one slot: normal, hard, super hard, next and passed. All are left active
  // here, and the component holds each of them with its text, so it can show the one that fits the
  // level.
  auto& badge = slot.Add<ui::MenuScreenHomeLevelButtonElement>();
  // Each difficulty gets a holder of its own with a complete badge inside, so changing the look
  // means switching holders, not recolouring one badge.
  auto look = [&](const char* name, Difficulty difficulty, Weak<engine::Text>* text) -> GameObject& {
    GameObject& holder = Stretched(slot, name);
    kit::LevelBadge(holder, {.number = "1", .difficulty = difficulty, .size = size, .out = text});
    return holder;
  };
  Weak<engine::Text> normal, hard, superHard, next;
  badge._normalLevelVisualObject = look("Normal", Difficulty::Normal, &normal);
  badge._hardLevelVisualObject = look("Hard", Difficulty::Hard, &hard);
  badge._superHardLevelVisualObject = look("SuperHard", Difficulty::SuperHard, &superHard);
  // A level still ahead: a cream badge with its number in ink.
  GameObject& ahead = Stretched(slot, "Next");
  GameObject& face = kit::Node(ahead, "Badge", {size, size});
  kit::AddSprite(face, "badge_next").raycastTarget = false;
  kit::Label(
      face,
      {.text = "2", .size = size * 0.4f, .ink = kit::Ink::Dark, .box = {size * 0.62f, size * 0.62f}, .out = &next});
  badge._nextLevelVisualObject = ahead;
  GameObject& passed = Stretched(slot, "Passed");
  kit::Picture(passed, {.sprite = "check", .size = {size, size}});
  badge._passedLevelVisualObject = passed;
  badge._normalLevelText = normal;
  badge._hardLevelText = hard;
  badge._superHardLevelText = superHard;
  badge._nextLevelText = next;
  // The badges with a difficulty wear its name on a small ribbon under the number.
  for (auto [holder, label] :
       {std::pair{badge._hardLevelVisualObject, "Hard"}, std::pair{badge._superHardLevelVisualObject, "Super Hard"}}) {
    if (!holder) continue;
    // All measures follow the badge's size. At 200 the ribbon is 240 by 64 and its text at most
    // 40; at 120 it is 144 by 38.4 with text of at most 24. The caption size caps the text on
    // large badges.
    GameObject& tag = Pin(*holder, "Tag", {0.5f, 0}, {0, size * 0.02f}, {size * 1.2f, size * 0.32f});
    kit::AddSprite(tag, "pill").raycastTarget = false;
    kit::Label(tag, {.text = label,
                     .size = std::min(CurrentTheme().fonts.caption, size * 0.2f),
                     .ink = kit::Ink::Bright,
                     .box = {size * 1.1f, size * 0.28f}});
  }
  return badge;
}

// Places the sign, the stand, the level path, the play buttons and the pass. The sign hangs from
// the top, the stand and buttons rise from the bottom, and the path and pass sit at 58% of the
// height, so the gaps between them absorb different screen heights.
void BuildHome(GameObject& page, ui::MenuScreenHomePanel& home) {
  // The game's sign in the sky.
  GameObject& logo = Pin(page, "Logo", {0.5f, 1}, {0, -30}, {620, 310}, {0.5f, 1});
  kit::Picture(logo, {.sprite = "logo", .size = {620, 310}});

  // The stand on the sand, with the play button before its counter.
  GameObject& stand = Pin(page, "Stand", {0.5f, 0}, {0, 190}, {600, 562}, {0.5f, 0});
  kit::Picture(stand, {.sprite = "menu_stand", .size = {600, 562}});

  // The path of the levels ahead, from the current one at its left. It stands between the stand and the sign, a
  // little nearer the stand, whatever the screen's height.
  constexpr std::array<float, 5> sizes = {200, 150, 140, 130, 120};
  // The badges take 200 + 150 + 140 + 130 + 120 = 740, and four gaps of 34 make it 876, within the
  // path's 1000. A sixth badge of 120 would need 1030.
  GameObject& path = Pin(page, "LevelPath", {0.5f, 0.58f}, {0, 0}, {1000, 230}, {0.5f, 0});
  // The line is made before the badges, so it runs behind them and shows only in the gaps.
  GameObject& line = Pin(path, "Line", {0.5f, 0.5f}, {20, 0}, {700, 16});
  auto& lineImage = kit::AddSprite(line, "progress_track");
  lineImage.preserveAspect = false;
  lineImage.raycastTarget = false;
  Row(path, 34);
  for (size_t i = 0; i < sizes.size(); ++i) {
    // Only the current level's slot is taller than its badge: 200 + 30 = 230, the full height of
    // the path.
    GameObject& slot = kit::Node(path, "Badge" + std::to_string(i), {sizes[i], sizes[i] + (i == 0 ? 30 : 0)});
    // The list keeps the path's order, with the current level at index 0 and the levels after it
    // behind.
    home._levelButtonElementsHolder._menuScreenHomeLevelButtonElements.push_back(BuildLevelBadge(slot, sizes[i]));
  }

  struct Play {
    Difficulty difficulty;
    const char* name;
    Weak<engine::Button>* out;
  };
  GameObject& plays = Pin(page, "PlaySlot", {0.5f, 0}, {0, 40}, {620, 200}, {0.5f, 0});
  // One button per difficulty, all in the same place. `out` points straight at the home panel's
  // field, so each button is wired as it is made.
  for (Play play : {Play{Difficulty::Normal, "Normal", &home._startNormalLevelButton},
                    Play{Difficulty::Hard, "Hard", &home._startHardLevelButton},
                    Play{Difficulty::SuperHard, "SuperHard", &home._startSuperHardLevelButton}}) {
    // The pulse goes on this slot and not on the button, so the breathing carries the button along
    // without touching the button's own scale.
    GameObject& slot = Stretched(plays, play.name);
    slot.Add<presentation::PulseAnimation>().endValue = 1.04f;  // the play button breathes, asking to be pressed
    GameObject& button = kit::PlayButton(slot, play.difficulty, "Level 1", play.out);
    button.SetName("play");
    if (auto* rect = button.Get<RectTransform>()) rect->sizeDelta = {620, 200};
    // The order is Normal, Hard, SuperHard. A button without a text would still add an empty
    // handle, so the index keeps standing for the difficulty.
    home._levelTexts.push_back(TextIn(button));
  }

  // The month's pass, over the sea at the right of the stand, under the path.
  GameObject& pass = Pin(page, "PassSlot", {1, 0.58f}, {-115, -150}, {200, 230});
  BuildPassButton(pass, &home._battlePassButton);
}

// ---- Shop ----------------------------------------------------------------------------------------------------------

GameObject& PageList(GameObject& page, float top, Weak<engine::ScrollRect>* out) {
  // The size of 960 by 900 is only a start: the viewport around the list is stretched over the
  // page, less 20 units at the bottom and `top` at the head. It leaves the page's layout, so the
  // stretch is not overruled. The returned object is the list that rows are added to.
  GameObject& list = kit::ScrollList(page, {.size = {960, 900}, .spacing = 22, .out = out});
  if (GameObject* viewport = list.Parent()) {
    viewport->GetOrAdd<RectTransform>().Stretch({0, 20}, {0, top});
    viewport->GetOrAdd<engine::LayoutElement>().ignoreLayout = true;
  }
  return list;
}

void BuildPageTitle(GameObject& page, const char* title) {
  // The ribbon hangs 14 units down and is 140 high, so it ends at 154. The shop's list begins at
  // 170; the leaderboard's begins at 260, because its rank line reaches down to 225.
  GameObject& slot = Pin(page, "Title", {0.5f, 1}, {0, -14}, {700, 140}, {0.5f, 1});
  kit::Ribbon(slot, {.title = title, .width = 700});
}

void BuildShopPage(GameObject& page, ui::MenuScreenShopPanel& shop, Weak<engine::ScrollRect>* listOut) {
  BuildPageTitle(page, "Shop");
  GameObject& list = PageList(page, 170, listOut);
  // The handle is read through the pointer only after PageList has filled it, so `listOut` must
  // not be null.
  shop._packsScroller = *listOut;
  // The packs are built 940 wide for a list of 960. The builder knows nothing of the shop panel;
  // it returns the handles, which are shared out to the panel's fields here.
  ShopPackViews views = BuildShopPacks(list, 940);
  shop._freeCoinWatchAdsElement = views.freeCoins;
  shop._pinataPackElement = views.pinata;
  shop._removeAdsBundlePackElement = views.removeAdsBundle;
  shop._removeAdsPackElement = views.removeAds;
  shop._bundlePackElements = views.bundles;
  shop._coinPackElements = views.coins;
  shop._battlePassPackElements = views.passes;
}

// ---- Leaderboard --------------------------------------------------------------------------------------------------

void BuildLeaderboard(GameObject& page, ui::MenuScreenLeaderboardPanel& board, Weak<engine::ScrollRect>* listOut) {
  // Builds a fixed number of rows with placeholder names and levels, and gives the board a RowView
  // of handles for each, so the rows can be refilled without being rebuilt.
  const Theme& theme = CurrentTheme();
  BuildPageTitle(page, "Leaderboard");
  Weak<engine::Text> rank;
  kit::Label(Pin(page, "Rank", {0.5f, 1}, {0, -190}, {900, 70}), {.text = "You are #1 this week",
                                                                  .size = theme.fonts.body,
                                                                  .ink = kit::Ink::Bright,
                                                                  .box = {900, 70},
                                                                  .out = &rank});
  board.playerRankText = rank;
  GameObject& list = PageList(page, 260, listOut);
  constexpr std::array<const char*, 3> medals = {"medal_gold", "medal_silver", "medal_bronze"};
  constexpr std::array<const char*, ui::MenuScreenLeaderboardPanel::RowCount> avatars = {
      "emblem_lemon", "emblem_berry", "emblem_leaf", "emblem_star",
      "emblem_drop",  "emblem_shell", "emblem_sun",  "emblem_cherry"};
  constexpr std::array<const char*, 4> rings = {"badge_blue", "badge_orange", "badge_violet", "badge_red"};
  // The avatars are sized by RowCount and read once per row, so a larger count needs more names in
  // that list. The rings repeat every four rows: the fifth has the blue one again.
  for (size_t i = 0; i < ui::MenuScreenLeaderboardPanel::RowCount; ++i) {
    ui::MenuScreenLeaderboardPanel::RowView view;
    GameObject& slot = kit::Node(list, "Row" + std::to_string(i + 1), {940, 124});
    GameObject& rival = Stretched(slot, "Rival");
    kit::AddSprite(rival, "list_row").raycastTarget = false;
    GameObject& player = Stretched(slot, "Player");
    kit::AddSprite(player, "list_row_highlight").raycastTarget = false;
    view.rivalBackground = rival;
    view.playerBackground = player;
    // Inside the insets 940 - 48 = 892 units are left; the cells take 100 + 96 + 360 + 240, and
    // three gaps of 20 bring that to 856.
    GameObject& cells = Stretched(slot, "Cells", {24, 8}, {24, 14});
    Row(cells, 20, {0, 0.5f});
    GameObject& place = kit::Node(cells, "Place", {100, 100});
    Weak<engine::Text> rankText, name, level;
    kit::Label(place,
               {.text = std::to_string(i + 1), .size = theme.fonts.heading * 0.8f, .box = {100, 90}, .out = &rankText});
    view.rank = rankText;
    // Only the first three rows get a medal, laid over the place's number; in the others
    // view.medal stays empty, so it has to be checked before use.
    if (i < medals.size()) {
      GameObject& medal = Stretched(place, "Medal");
      kit::Picture(medal, {.sprite = medals[i], .size = {100, 100}});
      view.medal = medal;
    }
    GameObject& avatar = kit::Node(cells, "Avatar", {96, 96});
    kit::AddSprite(avatar, rings[i % rings.size()]).raycastTarget = false;
    kit::Picture(Pin(avatar, "Emblem", {0.5f, 0.5f}, {0, 0}, {60, 60}), {.sprite = avatars[i], .size = {60, 60}});
    kit::Label(cells, {.text = "Name", .size = theme.fonts.body, .box = {360, 80}, .out = &name});
    kit::Label(cells, {.text = "Level 1",
                       .size = theme.fonts.caption * 1.15f,
                       .ink = kit::Ink::Soft,
                       .box = {240, 80},
                       .out = &level});
    view.name = name;
    view.level = level;
    // push_back copies the view, so this has to come after all its handles are set; later changes
    // to the local would not reach the board.
    board.rows.push_back(view);
  }
}

// ---- Tab bar ------------------------------------------------------------------------------------------------------

void BuildTabBar(GameObject& bar, ui::NavigationScrollSnapBehaviour& pager) {
  // Lays the background, the sliding selector and three tabs into one bar. The pager must exist
  // already, since the tab component keeps hold of it to turn the pages.
  engine::Image& background = kit::AddSprite(bar, "menu_tabbar");
  background.preserveAspect = false;
  auto& tabs = bar.Add<ui::NavigationTabBar>();
  tabs.scrollSnapRect = pager;
  tabs.selectedBtnFlexibleWidth = 1.5f;
  tabs.selectedBtnPaddingTop = -36;
  tabs.selectedBtnPaddingBottom = 8;
  tabs.titlePreferedHeight = 46;

  // The selector is made before the tabs, so it lies behind their icons, and it ignores the
  // layout: otherwise the row below would count it as a fourth tab.
  GameObject& selector = GameObject::Create("Selector", &bar);
  auto& selectorRect = selector.GetOrAdd<RectTransform>();
  selectorRect.anchorMin = selectorRect.anchorMax = {0, 0.5f};
  selectorRect.pivot = {0.5f, 0.5f};
  selectorRect.sizeDelta = {300, tabBarHeight + 24};
  selectorRect.anchoredPosition = {540, 12};
  selector.Add<engine::LayoutElement>().ignoreLayout = true;
  kit::AddSprite(selector, "menu_tab_selector").raycastTarget = false;
  tabs.selector = selectorRect;

  auto& row = bar.Add<engine::HorizontalLayoutGroup>();
  row.controlChildWidth = row.controlChildHeight = true;
  row.expandChildWidth = false;
  row.expandChildHeight = true;
  row.padding = {20, 20, 0, 0};

  struct Tab {
    const char* name;
    const char* icon;
    const char* title;
  };
  // The order must be that of the pages, shop 0, home 1 and leaderboard 2, because the tabs are
  // added to tabs.buttons by position.
  for (Tab tab :
       {Tab{"tab_shop", "shop", "Shop"}, Tab{"tab_home", "home", "Home"}, Tab{"tab_leaderboard", "trophy", "Ranks"}}) {
    GameObject& button = GameObject::Create(tab.name, &bar);
    button.GetOrAdd<RectTransform>();
    auto& element = button.Add<engine::LayoutElement>();
    // The preferred width is a token 10, so the tabs' widths come almost wholly from their
    // flexible shares: equal at 1 each, until a selected tab is given 1.5.
    element.preferredSize = {10, tabBarHeight};
    element.flexibleSize = {1, -1};
    // An invisible image covers the whole tab, so that a press counts between the icon and the
    // title too.
    engine::Image& hit = button.Add<engine::Image>();
    hit.color = engine::Color::Clear();
    auto& press = button.Add<engine::Button>();
    press.targetGraphic = &hit;
    press.pressedScale = CurrentTheme().sizes.buttonPressScale;
    Column(button, 0, {0.5f, 0.5f});
    auto& item = button.Add<ui::NavigationTabBarItem>();
    item.layoutElement = element;
    item.layoutGroup = *button.Get<engine::VerticalLayoutGroup>();
    GameObject& icon = kit::Node(button, "Icon", {130, 120});
    // Both icons are built on the same spot, the selected one at 130 and the other at 104 and 80%
    // opacity; the item holds the two so it can swap them.
    GameObject& on = Stretched(icon, "On");
    kit::Picture(on, {.sprite = tab.icon, .size = {130, 130}});
    GameObject& off = Stretched(icon, "Off");
    kit::Picture(off, {.sprite = tab.icon, .size = {104, 104}});
    off.Add<engine::CanvasGroup>().alpha = 0.8f;
    item.selectedIcon = on;
    item.unselectedIcon = off;
    Weak<engine::Text> title;
    GameObject& titleSlot = kit::Node(button, "Title", {240, 46});
    kit::Label(titleSlot, {.text = tab.title,
                           .size = CurrentTheme().fonts.caption,
                           .ink = kit::Ink::Bright,
                           .box = {240, 46},
                           .out = &title});
    item.title = title;
    item.textLayoutElement = titleSlot.GetOrAdd<engine::LayoutElement>();
    tabs.buttons.push_back(button.GetOrAdd<RectTransform>());
  }
}

// ---- Pager --------------------------------------------------------------------------------------------------------

template <class Panel>
Panel& AddPage(GameObject& content, const char* name, ui::MenuScreen& menu) {
  // Adds a page with its panel component and its pager item. The panel's type is the template
  // argument; the page's number is simply the count of earlier calls, in the pager as in
  // _menuScreenPanels.
  GameObject& page = GameObject::Create(name, &content);
  page.GetOrAdd<RectTransform>();
  auto& panel = page.Add<Panel>();
  auto& item = page.Add<ui::NavigationScrollSnapItem>();
  item.ownerMenuScreenPanel = panel;
  // A page fades a little as it slides away, so the one coming in reads first.
  Weak<engine::CanvasGroup> fade(page.Add<engine::CanvasGroup>());
  // The callback outlives this function, so it captures the weak handle by value and looks the
  // group up each time; once the page is gone it does nothing. A nearness of 1 gives full opacity,
  // 0.5 gives 0.675 and 0 gives 0.35.
  item.animate = [fade](float nearness) {
    if (engine::CanvasGroup* group = fade.Get()) group->alpha = 0.35f + 0.65f * nearness;
  };
  menu._menuScreenPanels.push_back(panel);
  return panel;
}

}  // namespace

// The order matters twice. What is made later lies over what was made before, so the backdrop
// comes first; and the tab bar needs the pager, which is finished before it.
void BuildMenu(GameObject& panel, ui::MenuScreen& menu) {
  BuildBeach(panel);

  GameObject& bands = Stretched(panel, "Bands");
  bands.Add<monetisation::SafeBanner>();  // the tab bar stays above the banner while it shows
  auto& column = bands.Add<engine::VerticalLayoutGroup>();
  column.controlChildWidth = column.controlChildHeight = true;
  column.expandChildWidth = true;
  column.expandChildHeight = false;
  GameObject& header = Band(bands, "Header", headerHeight);
  GameObject& pagerObject = Band(bands, "Pager", 0);
  GameObject& tabBar = Band(bands, "TabBar", tabBarHeight);
  // The banner's room is kept by SafeBanner only while a banner shows; the slot itself takes none.
  GameObject& banner = GameObject::Create("BannerSlot", &bands);
  banner.GetOrAdd<RectTransform>().sizeDelta = {0, 0};
  banner.Add<engine::LayoutElement>().ignoreLayout = true;
  menu._activeOffsetBottomAdsBannerSlotObject = banner;

  // The pager: a clipped view over the pages side by side; a drag anywhere on it swipes.
  engine::Image& catcher = pagerObject.Add<engine::Image>();
  catcher.color = engine::Color::Clear();
  pagerObject.Add<engine::RectMask>();
  // Holds the pages side by side and is what the scroll view moves; the mask on its parent cuts
  // off the neighbours of the page in view.
  GameObject& content = GameObject::Create("Content", &pagerObject);
  auto& contentRect = content.GetOrAdd<RectTransform>();
  auto& scroll = pagerObject.Add<engine::ScrollRect>();
  scroll.content = contentRect;
  scroll.horizontal = true;
  scroll.vertical = false;
  auto& pager = pagerObject.Add<ui::NavigationScrollSnapBehaviour>();
  // These numbers describe the order of the AddPage calls below: shop, home, leaderboard. The menu
  // opens on page 1, home.
  pager.shopPageIndex = 0;
  pager.homePageIndex = 1;
  pager.startingPage = 1;
  menu._controlledNavigationScrollSnapBehaviour = pager;

  Weak<engine::ScrollRect> shopList, boardList;
  auto& shop = AddPage<ui::MenuScreenShopPanel>(content, "Shop", menu);
  BuildShopPage(shop.gameObject(), shop, &shopList);
  auto& home = AddPage<ui::MenuScreenHomePanel>(content, "Home", menu);
  BuildHome(home.gameObject(), home);
  auto& board = AddPage<ui::MenuScreenLeaderboardPanel>(content, "Leaderboard", menu);
  BuildLeaderboard(board.gameObject(), board, &boardList);
  // The two vertical lists exist only once their pages are built, so they are handed over last.
  // They lie inside the horizontal pager, which has to know them to tell a swipe from a scroll.
  pager.innerScrolls = {shopList, boardList};

  BuildHeader(header, menu);
  BuildOfferColumn(bands, menu);  // in the bands, so the low columns rise with the tab bar over a banner
  BuildTabBar(tabBar, pager);
}

}  // namespace content
