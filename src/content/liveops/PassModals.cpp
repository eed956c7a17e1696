// The monthly pass on screen: the pass modal with its track of stage rows and the bonus chest, the start, end,
// deluxe and bought popups, and the pass button of the menu's home page. Every modal comes in the everyday theme
// and in the Halloween one ("_hlw" keys), whose points are pumpkins instead of tickets.
#include "content/liveops/PassModals.h"

#include <string>
#include <vector>

#include "content/effects/FlyLayer.h"
#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "data/definitions/Constant.h"
#include "data/definitions/Definitions.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "liveops/pass/BattlePassButton.h"
#include "liveops/pass/BattlePassModal.h"
#include "liveops/pass/BattlePassPopups.h"
#include "presentation/fly/RewardChest.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::Pin;
using kit::Stretched;

// The popups share these widths: a 900 dialog with 780 of content leaves 120 for the margins of
// both sides together. The pass modal sets its own sizes, a 950 dialog with rows of 860 to 880.
constexpr float passDialogWidth = 900;
constexpr float passContentWidth = 780;

// How a theme of the pass looks and speaks.
struct PassLook {
  // Decides two things: whether InTheme switches the skin, and which BattlePassType the template
  // keys are asked for in Register.
  bool halloween;
  // Used as a dialog title and also inside longer text, such as "Pumpkin Pass Ended" or "The
  // deluxe Pumpkin Pass is yours", so it has to read well in the middle of a sentence.
  const char* name;   // of the pass
  // A sprite name, drawn on the stage badge, the progress bar, the first step of the guide and the
  // start popup.
  const char* point;  // the picture of its points
  // The plural in lower case, because it is set into running text: "Win levels to collect
  // tickets".
  const char* pointWord;
};

// Both looks live at namespace scope because Register's template callbacks keep pointers to them.
// A look that is local to a function would dangle there.
constexpr PassLook NormalLook{false, "Mirrow Pass", "ticket", "tickets"};
constexpr PassLook HalloweenLook{true, "Pumpkin Pass", "pumpkin", "pumpkins"};

// Builds under the Halloween skin when the look asks for it, and puts the everyday skin back after.
template <class Build>
void InTheme(const PassLook& look, Build build) {
  // The theme found on entry is what comes back on exit, so calls can nest, and the destructor
  // restores it even if the build throws. A look that is not Halloween leaves the skin alone and
  // builds under whatever theme is current at that moment.
  kit::Skin& skin = kit::Skin::Current();
  struct Restore {
    kit::Skin& skin;
    const Theme& theme;
    ~Restore() { skin.SetTheme(theme); }
  } restore{skin, skin.theme()};
  // This has to come after the Restore object is made, since that object reads the theme to go
  // back to.
  if (look.halloween) skin.SetTheme(HalloweenTheme());
  build();
}

// For decoration that lies over or around something tappable: with the raycast off, a tap passes
// through the picture to the button under it.
void NoRaycast(engine::Image& image) { image.raycastTarget = false; }

// A picture in a well with the rays of a prize behind it.
kit::Part PassShowcase(std::string sprite, float height = 320) {
  // The part runs later, when a dialog calls it with its parent, so the closure owns the sprite
  // name instead of referring to the argument.
  return [sprite = std::move(sprite), height](GameObject& parent) {
    // Sizes follow from the height: at 320 the rays are 352 across, 16 past the well above and
    // below, and the picture is 280. The rays are made first so that the picture lies over them.
    GameObject& well = kit::Inset(parent, {passContentWidth, height});
    kit::Picture(Pin(well, "Rays", {0.5f, 0.5f}, {0, 0}, {height * 1.1f, height * 1.1f}),
                 {.sprite = "rays", .size = {height * 1.1f, height * 1.1f}});
    kit::Picture(Pin(well, "Picture", {0.5f, 0.5f}, {0, 0}, {height - 40, height - 40}),
                 {.sprite = sprite, .size = {height - 40, height - 40}});
  };
}

kit::Part Caption(std::string text, float height = 120) {
  // The font size is read when Caption is called, not when the part runs, so the call belongs
  // inside InTheme, where the builders make it.
  return kit::Label({.text = std::move(text), .size = CurrentTheme().fonts.body, .box = {passContentWidth, height}});
}

// A pill with the clock and a countdown.
GameObject& CountdownPill(GameObject& parent, Vec2 size, Weak<engine::Text>* out) {
  GameObject& pill = kit::Node(parent, "Countdown", size);
  NoRaycast(kit::AddSprite(pill, "pill"));
  GameObject& line = kit::RowNode(pill, "Line", {size.x - 20, size.y - 4}, 8);
  kit::Picture(line, {.sprite = "clock", .size = {size.y - 20, size.y - 20}});
  kit::Label(line, {.text = "29d 23h",
                    .size = CurrentTheme().fonts.caption * 1.15f,
                    .ink = kit::Ink::Bright,
                    .box = {size.x - size.y - 20, size.y - 10},
                    .out = out});
  return pill;
}

// A reward view scaled into a slot.
presentation::ItemRewardUI& RewardIn(GameObject& slot, float scale) {
  // The view is scaled as a whole instead of being resized, so its inner proportions hold. The
  // slot keeps its own size, which is why callers pick both: 0.74 on the track, 0.9 in the chest's
  // tooltip and 0.5 in the bubble.
  presentation::ItemRewardUI& view = BuildRewardView(slot);
  view.gameObject().transform().SetLocalScale(scale);
  return view;
}

// ---- The track ------------------------------------------------------------------------------------------------------

constexpr float rowWidth = 860, rowHeight = 270, cardWidth = 320, cardX = 228;

// The widgets of a stage row, built into it once it first comes near the viewport.
void BuildRowParts(liveops::BattlePassItemUI& item, const PassLook& look) {
  // The order of creation matters here, because later children lie over earlier ones: track, cards
  // with their rewards, veils, then the badge. The handles stored in the item stay empty until
  // this has run, so code that uses them must have the parts built first.
  const Theme& theme = CurrentTheme();
  GameObject& row = item.gameObject();

  // The track runs down the middle, under the stage badge; its segment fills once the stage is reached.
  GameObject& track = Pin(row, "Track", {0.5f, 0.5f}, {0, 0}, {34, rowHeight + 24});
  // The track is 24 taller than its row and centred, so it sticks out 12 at both ends. As the list
  // puts no spacing between rows, neighbouring segments overlap and read as one line.
  NoRaycast(kit::AddSprite(track, "progress_track"));
  // Inset by 6 at the sides but by nothing at the ends, so that the fills of neighbouring rows
  // meet as the tracks do.
  GameObject& trackFill = Stretched(track, "Fill", {6, 0}, {6, 0});
  // A theme may name its own fill sprite. One that leaves the name empty gets the green fill.
  engine::Image& fill = kit::AddSprite(
      trackFill, theme.progressFillSprite.empty() ? "progress_fill_green" : std::string(theme.progressFillSprite));
  fill.preserveAspect = false;
  fill.fillMethod = engine::FillMethod::Vertical;
  fill.fillAmount = 0;
  NoRaycast(fill);
  item.progressionFill = fill;

  // The two cards, free on the left and deluxe on the right.
  auto card = [&](const char* name, float x, bool deluxe) -> GameObject& {
    // With centres at 228 either side and a width of 320, a card spans 68 to 388 from the middle.
    // That leaves a gap of 136 for the badge of 120 and a margin of 42 to the row's edge at 430.
    GameObject& slot = Pin(row, name, {0.5f, 0.5f}, {x, 0}, {cardWidth, rowHeight - 16});
    NoRaycast(kit::AddSprite(slot, deluxe ? "list_row_highlight" : "list_row"));
    return slot;
  };
  GameObject& free = card("Free", -cardX, false);
  GameObject& deluxe = card("Deluxe", cardX, true);

  // Builds one side of the row and writes its widgets through the references, so the same code
  // serves the free and the deluxe fields of the item. The claim buttons get different names
  // because a row holds two of them.
  auto rewardSide = [&](GameObject& slot, Weak<presentation::ItemRewardUI>& view, Weak<engine::Button>& press,
                        Weak<engine::Button>& claim, std::vector<Weak<GameObject>>& claimed, const char* claimName) {
    GameObject& holder = Pin(slot, "Reward", {0.5f, 1}, {0, -14}, {160, 170}, {0.5f, 1});
    presentation::ItemRewardUI& reward = RewardIn(holder, 0.74f);
    view = reward;
    // A tap on the reward explains it; the press area covers the tile.
    GameObject& area = Stretched(holder, "Press");
    // The image is fully transparent and exists to be hit by taps, since the button has no picture
    // of its own. A pressed scale of 1 means the area does not shrink while held.
    area.Add<engine::Image>().color = engine::Color::Clear();
    press = area.Add<engine::Button>();
    press.Get()->pressedScale = 1;
    Weak<engine::Button> claimButton;
    GameObject& claimSlot = Pin(slot, "ClaimSlot", {0.5f, 0}, {0, 6}, {240, 96}, {0.5f, 0});
    // kit::Button fills the handle through out, so naming the button and storing the handle have
    // to come after this call.
    kit::Button(claimSlot, {.style = kit::ButtonStyle::Go, .label = "Claim", .size = {240, 96}, .out = &claimButton});
    kit::NameButton(claimButton, claimName);
    claim = claimButton;
    // Claimed: the reward stays in sight under a light veil, with a tick over it.
    GameObject& done = Pin(slot, "Claimed", {0.5f, 0.5f}, {0, 0}, {cardWidth, rowHeight - 16});
    // Made after the reward and the claim button, so the veil covers both, and it lets taps
    // through: a claimed reward can still be tapped for its explanation. The whole overlay starts
    // hidden.
    auto& veilImage = done.Add<engine::Image>();
    veilImage.color = engine::Color::White().WithAlpha(0.45f);
    veilImage.raycastTarget = false;
    kit::Picture(Pin(done, "Check", {0.5f, 0}, {0, 10}, {96, 96}, {0.5f, 0}), {.sprite = "check", .size = {96, 96}});
    done.SetActive(false);
    claimed.emplace_back(done);
  };
  rewardSide(free, item.normalRewardUI, item.normalPress, item.normalClaimBtn, item.claimGos, "claim");
  rewardSide(deluxe, item.deluxeRewardUI, item.deluxePress, item.deluxeClaimBtn, item.deluxeClaimGos, "claim_deluxe");

  // Locked: a veil with a padlock over both cards. The deluxe card keeps its own padlock until the pass is bought.
  auto veil = [&](GameObject& slot, const char* name, bool padlock) -> GameObject& {
    // The cover takes no taps, so the press area of a locked card still answers and the player can
    // see what the reward is.
    GameObject& cover = Pin(slot, name, {0.5f, 0.5f}, {0, 0}, {cardWidth, rowHeight - 16});
    cover.Add<engine::Image>().color = theme.dim.WithAlpha(0.35f);
    cover.Get<engine::Image>()->raycastTarget = false;
    if (padlock) kit::Picture(Pin(cover, "Lock", {1, 1}, {-40, -40}, {64, 64}), {.sprite = "lock", .size = {64, 64}});
    return cover;
  };
  // The lockGos list gathers what belongs to a stage not yet reached: this veil, the deluxe veil
  // and, further down, the badge's "Ahead" face. Anything new that marks a locked stage belongs in
  // it too.
  item.lockGos.emplace_back(veil(free, "Locked", true));
  // The deluxe side's own padlock says the pass is not bought; once it is, a locked stage shows the free side's.
  GameObject& deluxeVeil = veil(deluxe, "Locked", false);
  item.lockGos.emplace_back(deluxeVeil);
  // Pinned to the card and not to the veil, so it can stay visible when the veil goes. It is kept
  // in its own list because it depends on the purchase and not on the stage.
  GameObject& noPass = Pin(deluxe, "NoPass", {0, 1}, {40, -40}, {70, 70});
  kit::Picture(noPass, {.sprite = "lock", .size = {70, 70}});
  item.deluxeLockGos.emplace_back(noPass);

  // The stage badge on the track: the pass's point for stage 0, its number for the others.
  GameObject& badge = Pin(row, "Badge", {0.5f, 0.5f}, {0, 0}, {120, 120});
  // The ring is 156 wide behind a face of 120, so 18 of it shows all round. It has to be made
  // before the faces, or it would cover them.
  GameObject& ring = Pin(badge, "Current", {0.5f, 0.5f}, {0, 0}, {156, 156});
  NoRaycast(kit::AddSprite(ring, "touch_ring"));
  item.currentStageGos.emplace_back(ring);
  ring.SetActive(false);
  GameObject& frames = Pin(badge, "Frame", {0.5f, 0.5f}, {0, 0}, {150, 14});
  // Two halves of 75 fill the strip of 150, one pinned to its left end and one to its right. They
  // are separate images so that each can be filled by its own amount. Both start at zero, so
  // nothing shows although the strip itself is left active.
  engine::Image& left =
      kit::AddSprite(Pin(frames, "Left", {0, 0.5f}, {0, 0}, {75, 14}, {0, 0.5f}), "progress_fill_amber");
  engine::Image& right =
      kit::AddSprite(Pin(frames, "Right", {1, 0.5f}, {0, 0}, {75, 14}, {1, 0.5f}), "progress_fill_amber");
  for (engine::Image* image : {&left, &right}) {
    image->fillMethod = engine::FillMethod::Horizontal;
    image->fillAmount = 0;
    NoRaycast(*image);
  }
  item.leftCurrentStageFrame = left;
  item.rightCurrentStageFrame = right;
  item.currentStageGos.emplace_back(frames);
  // The "Reached" and "Ahead" faces fill the same square and both are active as built. They go
  // into opposite lists, passGos and lockGos, so that switching the lists shows one of them.
  GameObject& unlocked = Stretched(badge, "Reached");
  NoRaycast(kit::AddSprite(unlocked, "badge_orange"));
  item.passGos.emplace_back(unlocked);
  GameObject& locked = Stretched(badge, "Ahead");
  NoRaycast(kit::AddSprite(locked, "badge_next"));
  item.lockGos.emplace_back(locked);
  // The point and the number below share the centre of the badge and are both built for every row.
  // A row is not tied to a stage here, so the choice between them is left to the item.
  GameObject& pointIcon = Pin(badge, "Point", {0.5f, 0.5f}, {0, 0}, {84, 84});
  kit::Picture(pointIcon, {.sprite = look.point, .size = {84, 84}});
  item.icon = pointIcon;
  Weak<engine::Text> number;
  kit::Label(Stretched(badge, "Number"),
             {.text = "1", .size = theme.fonts.counter, .ink = kit::Ink::Bright, .box = {110, 80}, .out = &number});
  item.stageText = number;
}

// A stage row at its full size, empty until it is first near the viewport: building all thirty at once cost the
// opening frame some 7 ms.
liveops::BattlePassItemUI& BuildRow(GameObject& content, const PassLook& look) {
  // The node gets its full size at once, so the list has its right length while the row is still
  // empty.
  GameObject& row = kit::Node(content, "Stage", {rowWidth, rowHeight});
  auto& item = row.Add<liveops::BattlePassItemUI>();
  // By the time this runs, the InTheme scope that built the modal has ended, so the callback
  // enters the theme again. Without that, a Halloween row would be built in whatever skin is
  // current. The look is copied because the reference may be gone by then; the inner lambda may
  // capture by reference as it runs at once.
  item.buildParts = [look](liveops::BattlePassItemUI& made) { InTheme(look, [&] { BuildRowParts(made, look); }); };
  return item;
}

// The title row under stage 0: what each side of the track holds.
GameObject& BuildTitleRow(GameObject& content) {
  GameObject& row = kit::Node(content, "Titles", {rowWidth, 90});
  // The titles use the same cardX as the cards, so a change of that constant moves both together.
  auto title = [&](const char* name, float x, const char* text, kit::Ink ink) {
    GameObject& slot = Pin(row, name, {0.5f, 0.5f}, {x, 0}, {320, 80});
    NoRaycast(kit::AddSprite(slot, "pill"));
    kit::Label(slot, {.text = text, .size = CurrentTheme().fonts.caption * 1.2f, .ink = ink, .box = {300, 70}});
  };
  title("Free", -cardX, "FREE", kit::Ink::Bright);
  title("Deluxe", cardX, "DELUXE", kit::Ink::Bright);
  return row;
}

// The bonus chest at the top of the track: a chest of 40 coins for every 1000 bonus points.
liveops::BattlePassBonusChestUIFrame& BuildBonusChest(GameObject& content) {
  const Theme& theme = CurrentTheme();
  // The widgets go to the chest frame as handles, and the texts and the empty fill are start
  // values. The picture and the coin at the far end are handed over as transforms, fromTween and
  // targetTween, rather than as images.
  GameObject& row = kit::Node(content, "BonusChest", {rowWidth, 220});
  NoRaycast(kit::AddSprite(Stretched(row, "Card", {20, 10}, {20, 10}), "list_row_highlight"));
  auto& chest = row.Add<liveops::BattlePassBonusChestUIFrame>();
  GameObject& picture = Pin(row, "Chest", {0, 0.5f}, {140, 0}, {170, 170});
  kit::Picture(picture, {.sprite = "chest", .size = {170, 170}});
  GameObject& area = Stretched(picture, "Press");
  area.Add<engine::Image>().color = engine::Color::Clear();
  chest.chestButton = area.Add<engine::Button>();
  chest.fromTween = picture.Get<engine::RectTransform>();
  GameObject& lock = Pin(picture, "Lock", {1, 1}, {-24, -24}, {64, 64});
  kit::Picture(lock, {.sprite = "lock", .size = {64, 64}});
  chest.lockObj = lock;
  GameObject& words = Pin(row, "Words", {0.5f, 0.5f}, {30, 40}, {440, 70});
  // The two captions lie in the same place and are both active as built. The frame needs both
  // handles to show the one that fits the player's pass.
  GameObject& without = Stretched(words, "NoDeluxe");
  kit::Label(without, {.text = "Deluxe bonus chest", .size = theme.fonts.caption * 1.1f, .box = {440, 64}});
  chest.noDeluxeGO = without;
  GameObject& with = Stretched(words, "Deluxe");
  kit::Label(with, {.text = "40 coins every chest", .size = theme.fonts.caption * 1.1f, .box = {440, 64}});
  chest.hasDeluxeGO = with;
  GameObject& bar = Pin(row, "Bar", {0.5f, 0.5f}, {30, -40}, {440, 56});
  NoRaycast(kit::AddSprite(bar, "progress_track"));
  engine::Image& fill = kit::AddSprite(Stretched(bar, "Fill", {6, 6}, {6, 6}), "progress_fill_amber");
  fill.preserveAspect = false;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0;
  NoRaycast(fill);
  chest.bonusChestProgressionFill = fill;
  Weak<engine::Text> count;
  kit::Label(Stretched(bar, "Count"),
             {.text = "0/1000", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {420, 52}, .out = &count});
  chest.progressionText = count;
  GameObject& target = Pin(row, "Target", {1, 0.5f}, {-80, 0}, {90, 90});
  kit::Picture(target, {.sprite = "coin", .size = {90, 90}});
  chest.targetTween = target.Get<engine::RectTransform>();
  // The tooltip: what the chest holds so far.
  GameObject& tip = Pin(row, "Tooltip", {0, 0.5f}, {140, 150}, {260, 260});
  // The tooltip stands over the chest, at the same 140 from the left. Centred 150 above the row's
  // middle and 260 tall, it runs from 20 to 280, well past the row's own top edge at 110.
  NoRaycast(kit::AddSprite(tip, "tooltip"));
  chest.toolTipItemReward = RewardIn(tip, 0.9f);
  chest.toolTipGO = tip;
  return chest;
}

// The explanation behind the info button: three steps, popping in one by one.
liveops::PanelLiveOpsGuide& BuildPassGuide(GameObject& root, const PassLook& look) {
  const Theme& theme = CurrentTheme();
  GameObject& panel = Stretched(root, "Guide");
  // Unlike the decoration, this image keeps its raycast, so taps beside the card stop here and do
  // not reach the modal behind the guide.
  auto& dim = panel.Add<engine::Image>();
  dim.color = theme.dim.WithAlpha(0.75f);
  panel.Add<engine::CanvasGroup>();
  auto& guide = panel.Add<liveops::PanelLiveOpsGuide>();
  GameObject& card = Pin(panel, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1080});
  NoRaycast(kit::AddSprite(card, "panel"));
  kit::Ribbon(Pin(card, "Header", {0.5f, 1}, {0, 0}, {840, 140}), {.title = "How it works", .width = 840});
  struct Step {
    const char* picture;
    std::string text;
  };
  // A std::string and not a plain pointer, because the step's text is put together with + from a
  // literal.
  std::string points = look.pointWord;
  Step steps[] = {
      {look.point, "Win levels to collect " + points + ": every win brings more."},
      {"gift", "Each stage reached opens a free reward. Claim it on the track."},
      {"pass_deluxe", "The deluxe pass opens a second reward on every stage, and 8 lives."},
  };
  for (int i = 0; i < 3; ++i) {
    // Measured from the card's top, the centres are at 250, 500 and 750, so the 220 tall steps
    // have gaps of 30 and the last ends at 860. The close button begins at 890 on a card of 1080.
    // A fourth step would need a taller card.
    GameObject& item = Pin(card, "Step" + std::to_string(i + 1), {0.5f, 1}, {0, -250 - 250.0f * float(i)}, {800, 220});
    NoRaycast(kit::AddSprite(item, "list_row"));
    kit::Picture(Pin(item, "Picture", {0, 0.5f}, {110, 0}, {160, 160}),
                 {.sprite = steps[i].picture, .size = {160, 160}});
    kit::Label(Pin(item, "Text", {0, 0.5f}, {470, 0}, {560, 200}),
               {.text = steps[i].text, .size = theme.fonts.body * 0.9f, .box = {560, 200}});
    // The order in this list is the order in which the steps appear.
    guide.itemsList.emplace_back(item);
  }
  Weak<engine::Button> close;
  kit::Button(Pin(card, "CloseSlot", {0.5f, 0}, {0, 60}, {420, 130}, {0.5f, 0}),
              {.style = kit::ButtonStyle::Go, .label = "Got it", .size = {420, 130}, .out = &close});
  kit::NameButton(close, "got_it");
  guide.buttonClose = close;
  panel.SetActive(false);
  return guide;
}

void BuildPassModal(GameObject& root, const PassLook& look) {
  kit::ModalRoot(root);
  const Theme& theme = CurrentTheme();
  auto& modal = root.Add<liveops::BattlePassModal>();
  // These handles are declared out here because the part lambdas capture them by reference and
  // fill them while kit::Dialog runs. They are empty before that call, so they are copied into the
  // modal after it.
  Weak<engine::Button> close, activate, info;
  Weak<engine::Text> duration, stageText, progressText;
  Weak<engine::ScrollRect> scroll;
  GameObject* contentHolder = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = look.name, .width = 950, .close = &close},
      {[&](GameObject& parent) {
         // The countdown and the info button.
         GameObject& top = kit::RowNode(parent, "Top", {860, 96}, 30);
         CountdownPill(top, {420, 90}, &duration);
         kit::IconButton(top, {.icon = "info", .size = 96, .out = &info});
         kit::NameButton(info, "info");
       },
       [&](GameObject& parent) {
         // The stage in progress: its number on a badge and its bar.
         GameObject& holder = kit::RowNode(parent, "Progress", {860, 130}, 16);
         GameObject& badge = kit::Node(holder, "Stage", {124, 124});
         NoRaycast(kit::AddSprite(badge, "badge_orange"));
         kit::Label(
             Stretched(badge, "Number"),
             {.text = "1", .size = theme.fonts.counter, .ink = kit::Ink::Bright, .box = {110, 90}, .out = &stageText});
         GameObject& bar = kit::Node(holder, "Bar", {500, 70});
         NoRaycast(kit::AddSprite(bar, "progress_track"));
         engine::Image& fill = kit::AddSprite(Stretched(bar, "Fill", {6, 6}, {6, 6}), "progress_fill_blue");
         fill.preserveAspect = false;
         fill.fillMethod = engine::FillMethod::Horizontal;
         fill.fillAmount = 0;
         NoRaycast(fill);
         modal.currentStageProgressFill = fill;
         kit::Label(Stretched(bar, "Count"), {.text = "0/40",
                                              .size = theme.fonts.caption * 1.1f,
                                              .ink = kit::Ink::Bright,
                                              .box = {480, 64},
                                              .out = &progressText});
         kit::Picture(Pin(bar, "Point", {0, 0.5f}, {0, 4}, {96, 96}), {.sprite = look.point, .size = {96, 96}});
         modal.progressionHolder = holder.Get<engine::RectTransform>();
         // The deluxe pass: a button to buy it, or its badge once owned.
         GameObject& slot = kit::Node(holder, "Deluxe", {220, 120});
         // The buy button and the owned badge share one slot. The badge starts hidden, so the row
         // first shows the state without the deluxe pass, and the modal gets both handles to swap
         // them.
         GameObject& buy = Stretched(slot, "Activate");
         kit::Button(buy, {.style = kit::ButtonStyle::Pay, .label = "Deluxe", .size = {220, 110}, .out = &activate});
         kit::NameButton(activate, "activate");
         modal.deluxePassButtonGO = buy;
         GameObject& owned = Stretched(slot, "Owned");
         kit::Picture(Pin(owned, "Pass", {0.5f, 0.5f}, {-40, 0}, {100, 100}),
                      {.sprite = "pass_deluxe", .size = {100, 100}});
         kit::Picture(Pin(owned, "Check", {0.5f, 0.5f}, {40, 0}, {70, 70}), {.sprite = "check", .size = {70, 70}});
         modal.deluxePassActivatedGO = owned;
         owned.SetActive(false);
       },
       [&](GameObject& parent) {
         GameObject& well = kit::Inset(parent, {880, 1060});
         // Zero spacing is what lets the track segments of neighbouring rows join. The returned
         // node is the content that rows are added to, while the scroll handle refers to the view
         // around it.
         GameObject& list = kit::ScrollList(well, {.size = {870, 1040}, .spacing = 0, .out = &scroll});
         contentHolder = &list;
       }});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  modal.closeButton = close;
  modal.deluxePassButton = activate;
  modal.infoButton = info;
  modal.durationText = duration;
  modal.currentStageText = stageText;
  modal.currentStageProgressText = progressText;
  modal.itemScrollView = scroll;
  // The pool starts with enough rows for the shipped tables and grows if a table is longer.
  GameObject& content = *contentHolder;
  // Built before the rows, so the chest comes ahead of them among the content's children.
  modal.bonusChest = BuildBonusChest(content);
  // These are empty shells named Stage0 to Stage29, and they start inactive, so a table with fewer
  // stages leaves the rest out of sight.
  for (int i = 0; i < 30; ++i) {
    liveops::BattlePassItemUI& row = BuildRow(content, look);
    row.gameObject().SetName("Stage" + std::to_string(i));
    row.gameObject().SetActive(false);
    modal.itemsPool.emplace_back(row);
  }
  // Goes through BuildRow like the pool, so an extra row also builds its parts late and in the
  // right theme. Its name takes the parent's child count with the new row included, and the chest
  // and the titles count as well, so the number is not a stage index. The row is neither hidden
  // nor added to itemsPool here.
  modal.makeRow = [look](GameObject& parent) -> liveops::BattlePassItemUI& {
    liveops::BattlePassItemUI& row = BuildRow(parent, look);
    row.gameObject().SetName("Stage" + std::to_string(parent.ChildCount()));
    return row;
  };
  modal.itemRewardTitleContent = BuildTitleRow(content);

  // The tooltip over everything in the panel.
  GameObject& tip = Stretched(parts.root, "Tooltip");
  auto& tooltip = tip.Add<liveops::BattlePassTooltip>();
  // The pivot is the middle of the bottom edge, so the bubble's position says where its foot
  // stands and the bubble extends upwards from there.
  GameObject& bubble = Pin(tip, "Bubble", {0.5f, 0.5f}, {0, 0}, {620, 250}, {0.5f, 0});
  NoRaycast(kit::AddSprite(bubble, "tooltip"));
  tooltip.mainRoot = bubble.Get<engine::RectTransform>();
  Weak<engine::Text> words;
  kit::Label(Stretched(bubble, "Text", {28, 40}, {28, 20}),
             {.text = "", .size = theme.fonts.caption * 1.05f, .box = {560, 180}, .out = &words});
  tooltip.tooltipText = words;
  // Text and rewards share the bubble. Five slots of 112 with four gaps of 4 take 576 of the 600,
  // so a sixth would not fit without smaller slots.
  GameObject& items = kit::RowNode(bubble, "Rewards", {600, 200}, 4);
  for (int i = 0; i < 5; ++i) {
    GameObject& slot = kit::Node(items, "Reward" + std::to_string(i), {112, 124});
    presentation::ItemRewardUI& view = RewardIn(slot, 0.5f);
    view.gameObject().SetActive(false);
    tooltip.tooltipRewardItems.emplace_back(view);
  }
  tip.SetActive(false);
  modal.tooltip = tooltip;
  // Built last, so that the open guide lies over the dialog and the tooltip layer as well.
  modal.panelInfoGuide = BuildPassGuide(parts.root, look);
}

// ---- Popups ---------------------------------------------------------------------------------------------------------

void BuildPassStart(GameObject& root, const PassLook& look) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::StartBattlePassModal>();
  Weak<engine::Button> close, start;
  Weak<engine::Text> timer;
  // The leading std::string makes the + signs join text; two plain literals or pointers cannot be
  // added. The result is longer than the default caption, hence the height of 170 where it is
  // used.
  std::string caption = std::string("A new pass has begun! Win levels to collect ") + look.pointWord +
                        " and open a reward at every stage.";
  kit::DialogParts parts = kit::Dialog(
      root, {.title = look.name, .width = passDialogWidth, .close = &close},
      {PassShowcase(look.point), Caption(caption, 170),
       [&](GameObject& parent) {
         CountdownPill(kit::RowNode(parent, "Timer", {passContentWidth, 100}, 0), {440, 92}, &timer);
       },
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Let's Go", .size = {520, 150}, .out = &start})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(start, "start");
  modal.closeButton = close;
  modal.startButton = start;
  modal.timer = timer;
}

// The look gives this popup its title, for instance "Mirrow Pass Ended". The open chest is the
// same for both looks, and the rest of the difference comes from the skin that InTheme sets.
void BuildPassEnd(GameObject& root, const PassLook& look) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::EndBattlePassModal>();
  Weak<engine::Button> close, collect;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = std::string(look.name) + " Ended", .width = passDialogWidth, .close = &close},
      {PassShowcase("chest_open"),
       Caption("The month is over. Everything you reached and did not claim is yours!", 170),
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Collect", .size = {520, 150}, .out = &collect})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(collect, "collect");
  modal.closeBtn = close;
  modal.continueBtn = collect;
}

// The look is unnamed because the text does not depend on it; the parameter stays so that the
// function fits the Builder type.
void BuildDeluxe(GameObject& root, const PassLook&) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::DeluxeBattlePassModal>();
  Weak<engine::Button> close, buy;
  Weak<engine::Text> price;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Deluxe Pass", .width = passDialogWidth, .close = &close},
      {PassShowcase("pass_deluxe", 300), Caption("A second reward on every stage, a bonus chest and 8 lives!", 150),
       kit::RewardRow({{.icon = "chest", .amount = "x30", .size = {190, 200}},
                       {.icon = "heart", .amount = "8", .size = {190, 200}},
                       {.icon = "coins_stack", .amount = "Bonus", .size = {190, 200}}}),
       kit::Button(
           {.style = kit::ButtonStyle::Pay, .label = "$4.99", .size = {560, 150}, .out = &buy, .labelOut = &price})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(buy, "buy");
  modal.closeButton = close;
  // The modal gets the button's label as priceText too, so the price written above is a start
  // value that can be replaced.
  modal.buyButton = buy;
  modal.priceText = price;
}

// The same shape as the other popups: the dialog fills the local handles, which are then named and
// passed to the modal component. A new button has to go through all three steps to be reachable
// from the modal.
void BuildBought(GameObject& root, const PassLook& look) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::BoughtBattlePassModal>();
  Weak<engine::Button> close, ok;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Thank You!", .width = passDialogWidth, .close = &close},
      {PassShowcase("pass_deluxe"),
       Caption(std::string("The deluxe ") + look.name + " is yours: claim every deluxe reward and enjoy 8 lives!", 170),
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Great!", .size = {520, 150}, .out = &ok})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(ok, "ok");
  modal.closeButton = close;
  modal.okButton = ok;
}

using Builder = void (*)(GameObject&, const PassLook&);

// Registers one popup twice, once per look, under the key that the getter returns for the pass
// type. The key is copied into a string of its own. The builder runs when the template is given
// its root, and inside InTheme, so CurrentTheme() in the builders already gives the right skin.
void Register(engine::World& world, std::string_view (*key)(int32_t), Builder build) {
  for (const PassLook* look : {&NormalLook, &HalloweenLook}) {
    int32_t type = int32_t(look->halloween ? data::BattlePassType::Halloween : data::BattlePassType::Normal);
    // The look is captured by value, and as it is a pointer, that copies the address of a
    // constant. Capturing by reference would tie the callback to the loop variable, which is gone
    // after the loop.
    world.RegisterTemplate(std::string(key(type)),
                           [look, build](GameObject& root) { InTheme(*look, [&] { build(root, *look); }); });
  }
}

}  // namespace

// Five popups in two looks make ten templates. A new popup needs a builder of the Builder
// signature, a getter for its keys and a line here.
void RegisterPassModals(engine::World& world) {
  using data::Constant;
  Register(world, &Constant::GetBattlePassModal, BuildPassModal);
  Register(world, &Constant::GetBattlePassStartModal, BuildPassStart);
  Register(world, &Constant::GetBattlePassEndModal, BuildPassEnd);
  Register(world, &Constant::GetBattlePassDeluxeModal, BuildDeluxe);
  Register(world, &Constant::GetBattlePassBoughtModal, BuildBought);
}

void BuildPassButton(GameObject& parent, Weak<liveops::BattlePassButton>* out) {
  // Built without InTheme, so this button takes the skin of its surroundings. It carries the
  // pictures of both looks and starts with the ticket shown and the pumpkin hidden.
  const Theme& theme = CurrentTheme();
  GameObject& object = kit::Node(parent, "battle_pass", {200, 230});
  auto& button = object.Add<liveops::BattlePassButton>();
  GameObject& iconSlot = Pin(object, "IconSlot", {0.5f, 1}, {0, -70}, {140, 140});
  // The ticket, or the pumpkin in October; a clear face over both takes the tap.
  GameObject& ticket = Pin(iconSlot, "Ticket", {0.5f, 0.5f}, {0, 0}, {140, 140});
  kit::Picture(ticket, {.sprite = "ticket", .size = {140, 140}});
  button.icon = ticket;
  GameObject& pumpkin = Pin(iconSlot, "Pumpkin", {0.5f, 0.5f}, {0, 0}, {130, 130});
  kit::Picture(pumpkin, {.sprite = "pumpkin", .size = {130, 130}});
  button.iconHlw = pumpkin;
  pumpkin.SetActive(false);
  GameObject& face = Stretched(iconSlot, "open");
  // The transparent image gives the button something to be hit. As it lies over both pictures, the
  // tap works the same whichever of them is shown.
  face.Add<engine::Image>().color = engine::Color::Clear();
  button.button = face.Add<engine::Button>();
  button.battlePassFX_Position = iconSlot.Get<engine::RectTransform>();
  // The badge of rewards waiting to be claimed.
  GameObject& stage = Pin(iconSlot, "Badge", {1, 1}, {-10, -10}, {64, 64});
  // The badge overlaps the corner of the tap face and is made after it, so its sprite must let
  // taps through or that corner would stop opening the pass.
  NoRaycast(kit::AddSprite(stage, "badge_red"));
  Weak<engine::Text> count;
  kit::Label(Stretched(stage, "Count"),
             {.text = "1", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {60, 50}, .out = &count});
  button.stageObj = stage;
  button.stageText = count;
  stage.SetActive(false);
  // Under the icon: the bar of the stage in progress and the countdown, or the unlock level.
  GameObject& bar = Pin(object, "Bar", {0.5f, 0}, {0, 62}, {180, 30});
  NoRaycast(kit::AddSprite(bar, "progress_track"));
  engine::Image& fill = kit::AddSprite(Stretched(bar, "Fill", {4, 4}, {4, 4}), "progress_fill_green");
  fill.preserveAspect = false;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0.1f;
  NoRaycast(fill);
  button.progressionFill = fill;
  GameObject& timer = Pin(object, "Timer", {0.5f, 0}, {0, 6}, {196, 50});
  NoRaycast(kit::AddSprite(timer, "pill"));
  Weak<engine::Text> time;
  kit::Label(
      timer,
      {.text = "29d 23h", .size = theme.fonts.caption * 0.9f, .ink = kit::Ink::Bright, .box = {184, 46}, .out = &time});
  button.timerObj = timer;
  button.timerText = time;
  GameObject& lock = Stretched(object, "Locked");
  // The same place and size as the countdown pill above, so the two are meant to take turns. The
  // lock group starts hidden.
  GameObject& lockPill = Pin(lock, "Pill", {0.5f, 0}, {0, 6}, {196, 50});
  NoRaycast(kit::AddSprite(lockPill, "pill"));
  Weak<engine::Text> level;
  kit::Label(lockPill, {.text = "Level 12",
                        .size = theme.fonts.caption * 0.9f,
                        .ink = kit::Ink::Bright,
                        .box = {184, 46},
                        .out = &level});
  kit::Picture(Pin(lock, "Padlock", {0.5f, 1}, {-50, -110}, {60, 60}), {.sprite = "lock", .size = {60, 60}});
  button.lockObj = lock;
  button.lockLevelText = level;
  lock.SetActive(false);
  // The whole button starts inactive, so the menu shows nothing of it until it is switched on.
  object.SetActive(false);
  // The handle is optional: a caller that does not need the button can pass null.
  if (out) *out = button;
}

}  // namespace content
