// The shop's cards: each pack's own picture, what it holds as icons with amounts, its price on an amber button,
// and a ribbon on the packs a player should look at first. The menu's shop page and the shop modal show the same
// list; only its width differs.
#include "content/monetisation/ShopLook.h"

#include <memory>
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/iap/IapControl.h"
#include "monetisation/shop/ShopModal.h"
#include "ui/UiText.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using data::ResourceData;
using data::ResourceType;
using kit::CurrentTheme;
using kit::Pin;

// Builds the shop's cards and binds them to the components that run them. For a typical pack,
// BuildCard makes the row, Bind adds a pack element with its price and buy button, and
// ListContents adds the icons and amounts and stores their texts on that element. BuildShopPacks
// makes the cards in display order and returns handles to them grouped by kind; BuildShop calls it
// for the modal and copies the groups into the modal's fields. The booster pack card is built
// separately, outside the list.
constexpr float buyWidth = 210;
constexpr float simpleHeight = 210;
// Two content lines need more room than a caption. A card's words box is 30 lower than the card,
// so here it has 250 for the title, 66, two lines of 64 and two gaps of 2, 198 in all.
constexpr float contentHeight = 280;

// Gives an object a row or column layout. The group sets its children's sizes but does not stretch
// them to fill spare room, so the widths worked out by the callers hold. The cast gives both
// branches of the choice one common type.
engine::LinearLayoutGroup& Line(GameObject& object, bool vertical, float spacing, Vec2 alignment) {
  engine::LinearLayoutGroup& group =
      vertical ? static_cast<engine::LinearLayoutGroup&>(object.Add<engine::VerticalLayoutGroup>())
               : object.Add<engine::HorizontalLayoutGroup>();
  group.spacing = spacing;
  group.childAlignment = alignment;
  group.controlChildWidth = group.controlChildHeight = true;
  group.expandChildWidth = group.expandChildHeight = false;
  return group;
}

// Besides picking the ribbon, any value but None also highlights the card's row.
enum class Badge { None, Popular, BestValue, Sale };

struct CardLook {
  std::string name{};
  std::string picture{};
  std::string title{};
  std::string caption{};  // empty: the card lists its contents instead
  Badge badge = Badge::None;
  float height = simpleHeight;
};

// What the later steps need from a finished row. The two references point into the object tree, so
// a Card is for use while building and not for keeping. badgeText is empty without a badge, and on
// a Sale card it is the percent label.
struct Card {
  GameObject& row;
  GameObject& words;
  Weak<engine::Button> buy;
  Weak<engine::Text> price;
  Weak<engine::Text> badgeText;
};

// A ribbon over the card's top left corner.
Weak<engine::Text> AddBadge(GameObject& row, Badge badge) {
  if (badge == Badge::None) return {};
  // Popular takes the last branch, so a new badge kind would also come out orange until it has a
  // branch of its own.
  const char* sprite = badge == Badge::BestValue ? "ribbon_red"
                       : badge == Badge::Sale    ? "ribbon_violet"
                                                 : "ribbon_orange";
  // Read for Popular and BestValue; Sale returns before this text is used.
  const char* text = badge == Badge::BestValue ? "Best Value" : "Popular";
  // Anchored at the row's top left and centred 4 above its edge. At 64 high, the ribbon rises 4 +
  // 32 = 36 over the card, which is the room BuildShopPacks leaves above the first one.
  GameObject& tag = Pin(row, "Badge", {0, 1}, {10, 4}, {250, 64}, {0, 0.5f});
  kit::AddSprite(tag, sprite).raycastTarget = false;
  Weak<engine::Text> out;
  if (badge == Badge::Sale) {
    // The discount, written at set-up, then "OFF".
    kit::Label(
        Pin(tag, "Percent", {0.5f, 0.5f}, {-45, 3}, {120, 56}),
        {.text = "", .size = CurrentTheme().fonts.caption, .ink = kit::Ink::Bright, .box = {120, 56}, .out = &out});
    kit::Label(Pin(tag, "Off", {0.5f, 0.5f}, {50, 3}, {80, 56}),
               {.text = "OFF", .size = CurrentTheme().fonts.caption, .ink = kit::Ink::Bright, .box = {80, 56}});
    return out;
  }
  kit::Label(
      Pin(tag, "Text", {0.5f, 0.5f}, {0, 3}, {220, 56}),
      {.text = text, .size = CurrentTheme().fonts.caption, .ink = kit::Ink::Bright, .box = {220, 56}, .out = &out});
  return out;
}

Card BuildCard(GameObject& list, float width, const CardLook& look) {
  const Theme& theme = CurrentTheme();
  GameObject& row = kit::ListRow(list, {.size = {width, look.height}, .highlight = look.badge != Badge::None});
  row.SetName(look.name);
  constexpr float picture = 160;
  kit::Picture(row, {.sprite = look.picture, .size = {picture, picture}});
  // What is left for the words after the picture, the button, two gaps and a fixed 56. In the
  // modal's cards, 840 wide, that is 840 - 160 - 210 - 56 = 414, less the two gaps.
  float wordsWidth = width - picture - buyWidth - 2 * theme.sizes.spacing - 56;
  GameObject& words = kit::Node(row, "Words", {wordsWidth, look.height - 30});
  Line(words, true, 2, {0, 0.5f});
  // The title has to stay the first text under words: the coin packs find it again as the first
  // Text among the children.
  kit::Label(words, {.text = look.title, .size = theme.fonts.body * 1.15f, .box = {wordsWidth, 66}});
  // Without a caption the space stays free, and the caller is expected to fill it with
  // ListContents.
  if (!look.caption.empty())
    kit::Label(words,
               {.text = look.caption, .size = theme.fonts.caption, .ink = kit::Ink::Soft, .box = {wordsWidth, 90}});
  Weak<engine::Button> buy;
  Weak<engine::Text> price;
  kit::Button(
      row,
      {.style = kit::ButtonStyle::Pay, .label = "$0.99", .size = {buyWidth, 130}, .out = &buy, .labelOut = &price});
  // The handle is used without a check, which relies on kit::Button having filled it in the call
  // above.
  buy->gameObject().SetName("buy");
  Weak<engine::Text> badge = AddBadge(row, look.badge);
  return {row, words, buy, price, badge};
}

// The default answers "coin", so a new booster type shows a coin until it gets a case here.
const char* IconOf(ResourceType type) {
  switch (type) {
    case ResourceType::FreezerBooster:
      return "freezer";
    case ResourceType::HammerBooster:
      return "hammer";
    case ResourceType::BombBooster:
      return "bomb";
    case ResourceType::UnlimitedPlayTime:
      return "infinity";
    default:
      return "coin";
  }
}

// An icon with its amount beside it.
GameObject& Chip(GameObject& parent, const char* icon, float iconSize, float labelWidth, Weak<engine::Text>* out,
                 float fontSize) {
  // The 4 matches the spacing of the chip's own row, so a 56 icon with a 150 label gives a chip
  // exactly 210 wide. The icon's sprite name also serves as the node's name.
  GameObject& chip = kit::Node(parent, icon, {iconSize + labelWidth + 4, iconSize});
  Line(chip, false, 4, {0, 0.5f});
  kit::Picture(chip, {.sprite = icon, .size = {iconSize, iconSize}});
  kit::Label(chip, {.text = "", .size = fontSize, .box = {labelWidth, iconSize}, .out = out});
  return chip;
}

// The contents of a pack under its title: a coin line, then one chip per booster and one for unlimited lives,
// in the catalogue's order, bound to the element.
void ListContents(GameObject& words, float width, data::Constant::Resources contents,
                  monetisation::PackElement& element) {
  const Theme& theme = CurrentTheme();
  // A first pass finds out which chips the top line needs, so their order there is fixed, coins
  // and then time, wherever the entries stand in the catalogue.
  bool hasCoins = false, hasTime = false;
  for (const ResourceData& entry : contents) {
    hasCoins |= entry.resourceType == ResourceType::Coin;
    hasTime |= entry.resourceType == ResourceType::UnlimitedPlayTime;
  }
  // Coins and unlimited lives share the first line; the boosters get the second.
  GameObject& line = kit::Node(words, "Coins", {width, 64});
  Line(line, false, 10, {0, 0.5f});
  // A pack of boosters alone hides this line instead of leaving an empty strip under the title.
  if (!hasCoins && !hasTime) line.SetActive(false);
  // The chip writes its text handle straight into the element, so the element must already be on
  // the row; the callers run Bind first for this reason.
  if (hasCoins) Chip(line, "coin", 56, 150, &element._coinResourceText, theme.fonts.counter * 0.9f);
  if (hasTime) Chip(line, "infinity", 52, 60, &element._unlimitedPlayTimeResourceText, theme.fonts.caption);
  GameObject& chips = kit::Node(words, "Chips", {width, 64});
  Line(chips, false, 8, {0, 0.5f});
  for (const ResourceData& entry : contents) {
    // Coins and unlimited time have their place on the line above, so the second line takes
    // boosters alone.
    if (!data::IsBoosterType(entry.resourceType)) continue;
    Weak<engine::Text> amount;
    GameObject& chip = Chip(chips, IconOf(entry.resourceType), 52, 46, &amount, theme.fonts.caption);
    auto& resource = chip.Add<monetisation::ResourceElement>();
    resource.resourceAmountText = amount;
    // Added in catalogue order, so the element at index i belongs to the i-th booster entry, not
    // to the i-th entry of the contents.
    element._boosterResourceElements.emplace_back(resource);
  }
}

// Puts the component on the card's row and gives it the two controls that BuildCard made. It works
// for types with _priceText and _buyButton, and the reference lets the caller fill in the rest.
template <class Element>
Element& Bind(const Card& card) {
  auto& element = card.row.Add<Element>();
  element._priceText = card.price;
  element._buyButton = card.buy;
  return element;
}

// This row does not go through BuildCard because it has no price: its button is an ad button with
// an icon, and its component is not a pack element.
void BuildFreeCoins(GameObject& list, float width, ShopPackViews& views) {
  const Theme& theme = CurrentTheme();
  GameObject& row = kit::ListRow(list, {.size = {width, simpleHeight}, .highlight = true});
  row.SetName("free_coins");
  kit::Picture(row, {.sprite = "coins_stack", .size = {160, 160}});
  // Wider than a price button: it holds the video's icon too.
  constexpr float watchWidth = 270;
  // The same sum as in BuildCard with the wider button: 840 - 160 - 270 - 56 = 354, less the two
  // gaps.
  float wordsWidth = width - 160 - watchWidth - 2 * theme.sizes.spacing - 56;
  GameObject& words = kit::Node(row, "Words", {wordsWidth, 180});
  Line(words, true, 2, {0, 0.5f});
  Weak<engine::Text> amount;
  kit::Label(words, {.text = "300", .size = theme.fonts.heading, .box = {wordsWidth, 80}, .out = &amount});
  kit::Label(words, {.text = "Free coins for a short video",
                     .size = theme.fonts.caption,
                     .ink = kit::Ink::Soft,
                     .box = {wordsWidth, 80}});
  Weak<engine::Button> watch;
  kit::Button(
      row, {.style = kit::ButtonStyle::Ad, .label = "Free", .icon = "video", .size = {watchWidth, 130}, .out = &watch});
  watch->gameObject().SetName("watch");
  auto& offer = row.Add<monetisation::FreeCoinWatchAdsElement>();
  offer._coinText = amount;
  offer._watchAdsButton = watch;
  views.freeCoins = offer;
}

void BuildPinataCard(GameObject& list, float width, ShopPackViews& views) {
  const Theme& theme = CurrentTheme();
  // The extra 70 makes room for the timer line. The words box is then 320 high, and title, coins,
  // chips and timer need 66 + 64 + 64 + 60 and three gaps of 2, which is 260.
  Card card = BuildCard(list, width,
                        {.name = "pinata_pack",
                         .picture = "pinata",
                         .title = "Weekly Pinata",
                         .badge = Badge::Sale,
                         .height = contentHeight + 70});
  auto& pinata = Bind<monetisation::PinataPackElement>(card);
  // The badge is a Sale one, so this is the percent label in front of "OFF".
  pinata._percentValueText = card.badgeText;
  // Card does not carry the words' width, so it is read back from the node that was created with
  // it.
  float wordsWidth = card.words.Get<RectTransform>()->sizeDelta.x;
  // Every tier holds coins, the three boosters and some unlimited lives; the tier shown is read at set-up.
  ListContents(card.words, wordsWidth, data::Constant::PINATAS_RESOURCES_DATA()[0], pinata);
  GameObject& when = kit::Node(card.words, "When", {wordsWidth, 60});
  Line(when, false, 10, {0, 0.5f});
  // The timer chip comes to 52 + 4 + (0.55w - 56) = 0.55w. With the gap of 10 and the 0.45w - 10
  // label after it, the line fills the width w exactly.
  Chip(when, "clock", 52, wordsWidth * 0.55f - 56, &pinata._timeRemainText, theme.fonts.caption);
  kit::Label(when, {.text = "",
                    .size = theme.fonts.caption,
                    .ink = kit::Ink::Soft,
                    .box = {wordsWidth * 0.45f - 10, 52},
                    .out = &pinata._availableText});
  // Built hidden. The handle in views is what lets the owner of the list show the card later.
  card.row.SetActive(false);
  views.pinata = pinata;
}

}  // namespace

// Cards appear in the order they are built here, so moving a block moves its card. The caller owns
// the list object; what comes back are handles to the components on the cards, and the caller has
// to store them.
ShopPackViews BuildShopPacks(GameObject& list, float width) {
  using data::Constant;
  // Room between the cards, and above the first, for the ribbons over their corners.
  if (auto* column = list.Get<engine::VerticalLayoutGroup>()) {
    // A ribbon reaches 36 above its card, so a spacing of 44 keeps it 8 clear of the card before.
    column->spacing = 44;
    column->padding.top = 36;
  }
  ShopPackViews views;
  // One guard object for the whole list. The packs share ownership of it through the pointers
  // handed out at the end, so it lives on after this function returns.
  auto guard = std::make_shared<monetisation::PackPressGuard>();
  BuildFreeCoins(list, width, views);
  BuildPinataCard(list, width, views);
  {
    Card card = BuildCard(list, width,
                          {.name = std::string(Constant::PACK_REMOVE_ADS_BUNDLE),
                           .picture = "no_ads_bundle",
                           .title = "No Ads Bundle",
                           .badge = Badge::BestValue,
                           .height = contentHeight});
    auto& pack = Bind<monetisation::RemoveAdsBundlePackElement>(card);
    ListContents(card.words, card.words.Get<RectTransform>()->sizeDelta.x,
                 Constant::REMOVE_ADS_BUNDLE_PACK_RESOURCES_DATA(), pack);
    views.removeAdsBundle = pack;
  }
  {
    Card card = BuildCard(list, width,
                          {.name = std::string(Constant::PACK_REMOVE_ADS),
                           .picture = "no_ads",
                           .title = "No Ads",
                           .caption = "No banner and no breaks between levels"});
    // The caption says it all, so there is no ListContents call and the card keeps the lower
    // default height.
    views.removeAds = Bind<monetisation::RemoveAdsPackElement>(card);
  }
  struct BundleLook {
    int id;
    const char* title;
    Badge badge;
  };
  // The id does four jobs: it picks the pack key, the picture (2 gives "bundle_2"), the contents
  // and the _bundleId on the element. A new bundle needs all of these to exist.
  for (BundleLook look : {BundleLook{1, "Beginner Bundle", Badge::None}, BundleLook{2, "Great Bundle", Badge::Popular},
                          BundleLook{3, "Epic Bundle", Badge::BestValue}}) {
    Card card = BuildCard(list, width,
                          {.name = std::string(Constant::GetBundlePackId(look.id)),
                           .picture = "bundle_" + std::to_string(look.id),
                           .title = look.title,
                           .badge = look.badge,
                           .height = contentHeight});
    auto& bundle = Bind<monetisation::BundlePackElement>(card);
    bundle._bundleId = look.id;
    ListContents(card.words, card.words.Get<RectTransform>()->sizeDelta.x,
                 Constant::GetBundlePackResourcesData(look.id), bundle);
    views.bundles.emplace_back(bundle);
  }
  // Read at id - 1, so it needs one entry per coin pack: raising the loop's end below without
  // adding a caption would read past the array.
  const char* coinCaptions[] = {"A handful of coins", "A stack of coins", "A pile of coins",
                                "A bag of coins",     "A chest of coins", "A treasure of coins"};
  for (int id = 1; id <= 6; ++id) {
    // The title shows the amount of the first entry, with its digits grouped. An empty result
    // gives a title of 0 and not a read from an empty vector.
    std::vector<ResourceData> coins = Constant::GetCoinPackResourcesData(id);
    Badge badge = id == 3 ? Badge::Popular : id == 6 ? Badge::BestValue : Badge::None;
    Card card = BuildCard(list, width,
                          {.name = std::string(Constant::GetCoinPackId(id)),
                           .picture = "coin_pile_" + std::to_string(id),
                           .title = ui::GroupedNumber(coins.empty() ? 0 : coins[0].amount),
                           .caption = coinCaptions[id - 1],
                           .badge = badge});
    auto& pack = Bind<monetisation::CoinPackElement>(card);
    pack._coinPackId = id;
    // The amount is the title: written again from the catalogue at each set-up.
    if (engine::Text* title = card.words.GetInChildren<engine::Text>()) pack._coinResourceText = *title;
    views.coins.emplace_back(pack);
  }
  struct PassLook {
    data::BattlePassType type;
    const char* name;
    const char* caption;
  };
  for (PassLook look :
       {PassLook{data::BattlePassType::Normal, "deluxe_pass", "Every reward of this month's pass"},
        PassLook{data::BattlePassType::Halloween, "deluxe_pass_halloween", "Every spooky reward of the pass"}}) {
    Card card = BuildCard(
        list, width, {.name = look.name, .picture = "pass_deluxe", .title = "Deluxe Pass", .caption = look.caption});
    // Bound by hand, without Bind, and left out of the sharing step below, so the pass cards get
    // no press guard here.
    auto& entry = card.row.Add<monetisation::BattlePassPackElement>();
    entry._buyButton = card.buy;
    entry._priceText = card.price;
    entry._battlePassType = look.type;
    // Both pass cards start hidden, and their handles go into views so that the owner can show the
    // one it wants.
    card.row.SetActive(false);
    views.passes.emplace_back(entry);
  }
  // Copies the shared pointer into a pack. Get may return null for an empty handle, so null is
  // accepted and skipped. A newly added kind of pack has to be passed through here too, or it
  // won't share the guard with the others.
  auto share = [&guard](monetisation::PackElement* pack) {
    if (pack) pack->_pressGuard = guard;
  };
  share(views.pinata.Get());
  share(views.removeAdsBundle.Get());
  share(views.removeAds.Get());
  for (const auto& pack : views.bundles) share(pack.Get());
  for (const auto& pack : views.coins) share(pack.Get());
  return views;
}

// A single pack card for use under another parent. It brings its own column to lay the row out,
// sets no press guard, and returns the element for the caller to wire.
Weak<monetisation::BoosterPackElement> BuildBoosterPackCard(GameObject& parent, float width) {
  GameObject& list = kit::Node(parent, "List", {width, contentHeight});
  Line(list, true, 0, {0.5f, 0.5f});
  // At 210 high, the words box has 180. Title and chips need 66 + 2 + 64 = 132 while the coin line
  // is hidden; a pack with coins or time would need 198 and so a taller card.
  Card card = BuildCard(list, width,
                        {.name = std::string(data::Constant::PACK_BOOSTER_1),
                         .picture = "booster_pack",
                         .title = "Booster Pack",
                         .height = contentHeight - 70});
  // Named apart from the shop's own buy button above it.
  card.buy->gameObject().SetName("buy_pack");
  auto& pack = Bind<monetisation::BoosterPackElement>(card);
  ListContents(card.words, card.words.Get<RectTransform>()->sizeDelta.x, data::Constant::BOOSTER_PACK_RESOURCES_DATA(),
               pack);
  return Weak<monetisation::BoosterPackElement>(pack);
}

namespace {

void BuildShop(GameObject& root) {
  root.GetOrAdd<RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<monetisation::ShopModal>();
  modal.closeOnBackdropTap = true;
  constexpr float panelWidth = 940;
  // The list is 850 wide inside the 940 panel, and the cards are built 10 narrower still, at 840.
  constexpr float listWidth = panelWidth - 90;
  Weak<engine::Button> close;
  Weak<engine::Text> coins;
  Weak<engine::ScrollRect> scroller;
  // Set by the second section, which makes the scrolling list. The cards are built into it after
  // Dialog returns, since it is null before that.
  GameObject* listContent = nullptr;
  kit::Dialog(root, {.title = "Shop", .width = panelWidth, .close = &close},
              {[&](GameObject& parent) {
                 kit::CounterPill(parent,
                                  {.icon = "coin", .value = "0", .width = 380, .plus = false, .valueOut = &coins});
               },
               [&](GameObject& parent) {
                 listContent = &kit::ScrollList(parent, {.size = {listWidth, 1180}, .out = &scroller});
               }});
  close->gameObject().SetName("close");
  modal._closeButton = close;
  modal._currentCoinsText = coins;
  modal._packsScroller = scroller;
  // The cards could not come earlier, but they need not be ready for the fields set above. The
  // groups are then copied one by one, so a new group in ShopPackViews needs its own line below to
  // reach the modal.
  ShopPackViews views = BuildShopPacks(*listContent, listWidth - 10);
  modal._freeCoinWatchAdsElement = views.freeCoins;
  modal._pinataPackElement = views.pinata;
  modal._removeAdsBundlePackElement = views.removeAdsBundle;
  modal._removeAdsPackElement = views.removeAds;
  modal._bundlePackElements = views.bundles;
  modal._coinPackElements = views.coins;
  modal._battlePassPackElements = views.passes;
}

}  // namespace

// Registers the shop modal alone. BuildShopPacks and BuildBoosterPackCard need no key, because
// their callers run them directly on a parent of their own.
void RegisterShopModal(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_SHOP), BuildShop);
}

}  // namespace content
