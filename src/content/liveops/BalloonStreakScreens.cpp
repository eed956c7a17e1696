// The weekend balloon streak's screens. The ladder is a sky in a well: rung 0 at the bottom with the start flag,
// a rope up the middle that fills as the streak climbs, the rung numbers on the left and the chests on the right,
// and the balloon floating over the rope.
#include "content/liveops/BalloonStreakScreens.h"

#include <string>
#include <vector>

#include "content/effects/FlyLayer.h"
#include "content/kit/Kit.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "liveops/balloon/WinStreakModals.h"
#include "ui/menu/MenuOfferButtons.h"
#include "ui/screens/MenuScreen.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::Pin;
using kit::Stretched;

// Builds the object trees of the streak's four dialogs and of its button in the menu, and connects
// their parts to the components that run them. A dialog builder adds its component to the root,
// lets kit::Dialog create the content, and then stores the references that came back through out
// pointers. The texts, fills and hidden objects made here are starting states for those components
// to change. The ladder builds a single hidden rung and gives its component a function that makes
// more. Registration only ties builders to keys, while the menu button is built straight into a
// column and stored in the given MenuScreen.
constexpr float dialogWidth = 900;
constexpr float contentWidth = 780;
constexpr float rungHeight = 150;
// The ladder's view is inset by 10 on each side, so its width is 800 - 20 = 780, exactly
// contentWidth. Its height of 980 shows about six and a half rungs of 150. Change these numbers
// together.
constexpr Vec2 ladderSize{800, 1000};

// Pictures made through this helper let rays pass, so they cannot take a press meant for a button
// or a drag meant for the ladder.
engine::Image& Sprite(GameObject& object, std::string_view sprite) {
  engine::Image& image = kit::AddSprite(object, sprite);
  image.raycastTarget = false;
  return image;
}

// A pill with a picture and a line of bright text.
void InfoPill(GameObject& parent, const char* name, const char* icon, Vec2 size, std::string text,
              Weak<engine::Text>* out) {
  // The sizes follow from the pill's own: at 330 by 96 the line is 310 wide, the icon 76 and the
  // text 214. With the spacing of 8 that makes 298, and the 12 left over are the same for other
  // sizes.
  GameObject& pill = kit::Node(parent, name, size);
  Sprite(pill, "pill");
  GameObject& line = kit::RowNode(pill, "Line", {size.x - 20, size.y - 8}, 8);
  kit::Picture(line, {.sprite = icon, .size = {size.y - 20, size.y - 20}});
  kit::Label(line, {.text = std::move(text),
                    .size = CurrentTheme().fonts.caption * 1.15f,
                    .ink = kit::Ink::Bright,
                    .box = {size.x - size.y - 20, size.y - 12},
                    .out = out});
}

// A small reward picture with its amount, for the tooltip and a rung's thanks.
presentation::ItemRewardUI& SmallReward(GameObject& parent, float scale) {
  // The slot reserves the reduced space in a row, 105 by 115 at a scale of 0.5, and the view is
  // shrunk to match through its transform.
  GameObject& slot = kit::Node(parent, "Slot", {210 * scale, 230 * scale});
  presentation::ItemRewardUI& view = BuildRewardView(slot);
  view.gameObject().transform().SetLocalScale(scale);
  return view;
}

// ---- The ladder ------------------------------------------------------------------------------------------------

// The looks of the chests by chest index: a gift, a chest, a trophy for the top.
constexpr const char* ChestLooks[] = {"gift", "chest", "trophy"};

// Makes a complete rung with its number, start flag, three chests, claim button and thanks all
// present. Nothing is chosen here: the component receives the alternatives and decides what to
// show, so one builder serves for the first rung and for those made later.
liveops::WinstreakMilestoneUI& BuildRung(GameObject& holder) {
  const Theme& theme = CurrentTheme();
  GameObject& row = kit::Node(holder, "Rung", {contentWidth, rungHeight});
  auto& rung = row.Add<liveops::WinstreakMilestoneUI>();

  // The rung's number on a plate left of the rope; the plate lights up once reached.
  GameObject& plate = Pin(row, "Plate", {0, 0.5f}, {150, 0}, {240, 118});
  Sprite(plate, "list_row");
  GameObject& reached = Stretched(plate, "Reached");
  engine::Image& glow = Sprite(reached, "list_row_highlight");
  // The highlight starts fully transparent instead of inactive, so raising its alpha is enough to
  // light the plate.
  glow.color = engine::Color::White().WithAlpha(0);
  rung.unlockObj = glow;
  Weak<engine::Text> number;
  kit::Label(Stretched(plate, "Number"), {.text = "1", .size = theme.fonts.heading, .box = {220, 100}, .out = &number});
  rung.txtMilestone = number;
  // The flag shares the plate with the number, and both are built active; the component gets a
  // reference to each.
  GameObject& start = Stretched(plate, "Start");
  GameObject& startLine = kit::RowNode(start, "Line", {230, 110}, 6);
  kit::Picture(startLine, {.sprite = "flag_start", .size = {90, 90}});
  kit::Label(startLine, {.text = "Start", .size = theme.fonts.body, .box = {120, 70}});
  rung.startMilestoneLogoObject = start;

  // The chest on the right, and the claim button that slides out from behind it.
  GameObject& box = Pin(row, "Box", {1, 0.5f}, {-140, 0}, {270, 140});
  rung.boxArea = box;
  GameObject& chestArea = Pin(box, "Chest", {0, 0.5f}, {64, 0}, {128, 128});
  rung.chestArea = *chestArea.Get<engine::RectTransform>();
  // The chests lie on top of one another in the same area. They enter chestRewards in the order of
  // ChestLooks, so a chest index picks the same entry in both, and a reordering there changes
  // which picture an index shows.
  for (const char* look : ChestLooks) {
    GameObject& chest = Stretched(chestArea, look);
    auto& animator = chest.Add<liveops::RewardChestAnimator>();
    GameObject& closed = Stretched(chest, "Closed");
    Sprite(closed, look);
    GameObject& open = Stretched(chest, "Open");
    Sprite(open, "chest_open");
    animator.closeObject = closed;
    animator.openObject = open;
    rung.chestRewards.emplace_back(animator);
  }
  // A clear image gives the button a surface to catch rays, which the chest sprites do not. It is
  // added after the chests and so lies over them.
  GameObject& hover = Stretched(chestArea, "peek");
  hover.Add<engine::Image>().color = engine::Color::Clear();
  rung.chestHoverButton = hover.Add<engine::Button>();

  // The slot begins at 130 in the box, just past the chest's end at 128. Its mask cuts off
  // whatever leaves it, which hides the claim button while its holder is moved out.
  GameObject& slot = Pin(box, "ClaimSlot", {1, 0.5f}, {-70, 0}, {140, 96});
  slot.Add<engine::Image>().color = engine::Color::Clear();
  slot.Get<engine::Image>()->raycastTarget = false;
  slot.Add<engine::RectMask>();
  // With anchor and pivot both at the left edge, position 0 fills the slot exactly. The component
  // moves this holder, not the button inside it.
  GameObject& claimHolder = Pin(slot, "Slide", {0, 0.5f}, {0, 0}, {140, 96}, {0, 0.5f});
  Weak<engine::Button> claim;
  kit::Button(claimHolder, {.style = kit::ButtonStyle::Go, .label = "Claim", .size = {140, 96}, .out = &claim});
  kit::NameButton(claim, "claim");
  rung.btnClaim = claim;
  rung.btnClaimRect = *claimHolder.Get<engine::RectTransform>();

  // The thanks: the chest's rewards rise from it when claimed.
  GameObject& thanks = Pin(row, "Thanks", {1, 0.5f}, {-140, 60}, {300, 130});
  auto& group = thanks.Add<engine::CanvasGroup>();
  // The rewards pass over the chest and the claim button, so they must not block presses there.
  group.blocksRaycasts = false;
  auto& line = thanks.Add<engine::HorizontalLayoutGroup>();
  line.spacing = 4;
  line.childAlignment = {0.5f, 0.5f};
  auto& fx = thanks.Add<presentation::ItemTweenMoveFx>();
  fx.canvasGroup = group;
  fx.root = *thanks.Get<engine::RectTransform>();
  // Reward pictures are made on demand through this function, which captures nothing and so does
  // not depend on the rung's locals.
  fx.makeItem = [](GameObject& parent) -> presentation::ItemRewardUI& { return SmallReward(parent, 0.5f); };
  thanks.SetActive(false);
  rung.itemTweenEffect = fx;
  return rung;
}

void BuildLadder(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::WinStreakModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, info;
  Weak<engine::Text> time, streak;
  // Set by the ladder part inside the dialog and needed below as the parent of the rungs, so the
  // parts must have run by the time kit::Dialog returns.
  GameObject* viewport = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Balloon Streak", .width = dialogWidth, .close = &close},
      {[&](GameObject& parent) {
         GameObject& header = kit::RowNode(parent, "Header", {contentWidth, 110}, 20);
         InfoPill(header, "Time", "clock", {330, 96}, "2d 23h", &time);
         InfoPill(header, "Streak", "balloon", {240, 96}, "0", &streak);
         kit::IconButton(kit::Node(header, "Info", {104, 104}), {.icon = "info", .size = 104, .out = &info});
       },
       [&](GameObject& parent) {
         GameObject& well = kit::Inset(parent, ladderSize);
         // The sky behind the ladder, with a few clouds drifting past the rungs.
         GameObject& sky = Stretched(well, "Sky", {10, 10}, {10, 10});
         sky.Add<engine::Image>().color = engine::Color::Hex(0xC9F0FF);
         sky.Get<engine::Image>()->raycastTarget = false;
         // Each triple holds an offset from the sky's centre and a width; the height is half the
         // width, so 220 gives a cloud of 220 by 110.
         for (auto [x, y, w] :
              {std::tuple{-230.0f, 300.0f, 220.0f}, {250.0f, -80.0f, 180.0f}, {-180.0f, -380.0f, 160.0f}})
           kit::Picture(Pin(sky, "Cloud", {0.5f, 0.5f}, {x, y}, {w, w / 2}),
                        {.sprite = "balloon_cloud", .size = {w, w / 2}});
         // The clear image gives the scroll view something to catch drags with, and the mask cuts
         // the rungs off at the well's edge. The view comes after the sky so that the rungs draw
         // over the clouds.
         GameObject& view = Stretched(well, "Ladder", {10, 10}, {10, 10});
         view.Add<engine::Image>().color = engine::Color::Clear();
         view.Add<engine::RectMask>();
         viewport = &view;
       },
       kit::Label({.text = "Win levels in a row to lift the balloon!\nLosing pops it back to the start.",
                   .size = theme.fonts.caption * 1.1f,
                   .ink = kit::Ink::Soft,
                   .box = {contentWidth, 110}})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(info, "info");
  modal._btnClose = close;
  modal._btnInfo = info;
  modal.txtTime = time;
  modal.txtStreak = streak;

  // The ladder's content: bottom-anchored, rung 0 lowest, as tall as the table needs.
  GameObject& holder = GameObject::Create("Rungs", viewport);
  auto& rect = holder.Add<engine::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {0, 0};
  // With the anchors at both sides, a width of 0 means the full width of the view. The height
  // starts at one rung, and the modal gets the rect so that it can change it.
  rect.sizeDelta = {0, rungHeight};
  auto& column = holder.Add<engine::VerticalLayoutGroup>();
  // The column fills from the bottom, so a rung added later lands above the earlier ones. Rungs
  // must therefore be added in rising order.
  column.reverseArrangement = true;
  column.childAlignment = {0.5f, 0};
  column.controlChildWidth = column.controlChildHeight = true;
  column.expandChildWidth = column.expandChildHeight = false;
  modal.milestoneHolder = rect;
  auto& scroll = viewport->Add<engine::ScrollRect>();
  scroll.content = Weak<engine::RectTransform>(rect);
  modal.panel = scroll;

  // The rope up the middle fills as the streak climbs.
  GameObject& rope = Stretched(holder, "Rope", {contentWidth / 2 - 20, 60}, {contentWidth / 2 - 20, 40});
  Sprite(rope, "progress_track");
  GameObject& ropeFill = Stretched(rope, "Fill", {5, 5}, {5, 5});
  engine::Image& fill = Sprite(ropeFill, "progress_fill_green");
  // With a vertical fill, the climb is a single number from 0 to 1 and the rope's rect need not
  // change.
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Vertical;
  fill.fillAmount = 0;
  modal.silder = fill;

  liveops::WinstreakMilestoneUI& first = BuildRung(holder);
  // The first rung is hidden until the modal has filled it in. Further ones come from
  // makeMilestone, with the same builder and thus the same look.
  first.gameObject().SetActive(false);
  modal.milestoneUIs.emplace_back(first);
  modal.makeMilestone = [](GameObject& parent) -> liveops::WinstreakMilestoneUI& { return BuildRung(parent); };

  // Shadow and balloon are anchored to the holder's bottom, so their heights count from the foot
  // of rung 0 and hold however tall the column gets.
  GameObject& shadow = Pin(holder, "Shadow", {0.5f, 0}, {0, 26}, {190, 56});
  Sprite(shadow, "balloon_shadow");
  modal.balloonShadow = *shadow.Get<engine::RectTransform>();

  // The starting height is the modal class's own constant, which keeps the two from drifting
  // apart.
  GameObject& balloonObject = Pin(holder, "Balloon", {0.5f, 0}, {0, liveops::WinStreakModal::BalloonLift}, {200, 260});
  auto& balloon = balloonObject.Add<liveops::BalloonAnimator>();
  // The puff is a sibling of the body, not its child, so it can stay visible when the body is
  // hidden or scaled.
  GameObject& puff = Pin(balloonObject, "Puff", {0.5f, 0.5f}, {0, 60}, {260, 260});
  Sprite(puff, "balloon_puff");
  puff.SetActive(false);
  GameObject& body = Stretched(balloonObject, "Body");
  Sprite(body, "balloon_streak");
  balloon.body = *body.Get<engine::RectTransform>();
  balloon.burst = puff;
  modal.balloon = balloon;

  // A chest's rewards, shown beside it while the player peeks.
  GameObject& tip = Pin(parts.panel, "Tooltip", {0.5f, 0.5f}, {0, 0}, {500, 180});
  Sprite(tip, "tooltip");
  GameObject& tipRow = kit::RowNode(tip, "Rewards", {480, 150}, 4);
  auto& tooltip = tip.Add<liveops::WinStreakTooltip>();
  // Four slots of 115.5 and three gaps of 4 take 474 of the row's 480, so a fifth item would need
  // a smaller scale or a wider tooltip.
  for (int i = 0; i < 4; ++i) tooltip.items.emplace_back(SmallReward(tipRow, 0.55f));
  tip.SetActive(false);
  modal.tooltip = tooltip;
}

// ---- The announcement and the end --------------------------------------------------------------------------------

kit::Part Showcase(Weak<engine::GameObject>* out, std::string sprite) {
  // The part runs after this function has returned, so it owns its copy of the sprite's name. The
  // out pointer is only borrowed: its target must still be alive when kit::Dialog runs the part.
  return [out, sprite = std::move(sprite)](GameObject& parent) {
    GameObject& well = kit::Inset(parent, {contentWidth, 380});
    GameObject& sky = Stretched(well, "Sky", {10, 10}, {10, 10});
    sky.Add<engine::Image>().color = engine::Color::Hex(0xC9F0FF);
    sky.Get<engine::Image>()->raycastTarget = false;
    kit::Picture(Pin(well, "Rays", {0.5f, 0.5f}, {0, 0}, {420, 420}), {.sprite = "rays", .size = {420, 420}});
    kit::Picture(Pin(well, "CloudA", {0.5f, 0.5f}, {-250, -110}, {200, 100}),
                 {.sprite = "balloon_cloud", .size = {200, 100}});
    kit::Picture(Pin(well, "CloudB", {0.5f, 0.5f}, {260, 90}, {170, 85}),
                 {.sprite = "balloon_cloud", .size = {170, 85}});
    // Added last, so that the main picture stands in front of the rays and the clouds.
    kit::Picture(Pin(well, "Picture", {0.5f, 0.5f}, {0, 0}, {250, 325}), {.sprite = sprite, .size = {250, 325}});
    // Callers that do not need the well pass null, as BuildEnd does.
    if (out) *out = well;
  };
}

void BuildStart(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::StartWinStreakModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, start;
  Weak<engine::Text> timer;
  Weak<engine::GameObject> showcase;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Weekend Balloon!", .width = dialogWidth, .close = &close},
      {Showcase(&showcase, "balloon_streak"),
       kit::Label({.text = "Win levels in a row this weekend to lift the balloon up to its chests!",
                   .size = theme.fonts.body,
                   .box = {contentWidth, 130}}),
       [&](GameObject& parent) {
         GameObject& line = kit::RowNode(parent, "Ends", {contentWidth, 100}, 16);
         kit::Label(line, {.text = "Ends in", .size = theme.fonts.body, .ink = kit::Ink::Soft, .box = {200, 70}});
         InfoPill(line, "Time", "clock", {330, 96}, "2d 23h", &timer);
       },
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Start", .size = {520, 150}, .out = &start})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(start, "start");
  modal._btnClose = close;
  modal._btnStart = start;
  modal.timer = timer;
  // The modal gets the whole showcase well as its content, not just the balloon's picture.
  modal.content = showcase;
}

void BuildEnd(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::EndWinStreakModal>();
  // The canvas group is read from the root without a check, so kit::ModalRoot has to come first.
  modal.canvasGroup = *root.Get<engine::CanvasGroup>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, collect;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Weekend's Over!", .width = dialogWidth, .close = &close},
      {Showcase(nullptr, "chest"),
       kit::Label({.text = "Your balloon reached these rewards. Here they are!",
                   .size = theme.fonts.body,
                   .box = {contentWidth, 120}}),
       [&](GameObject& parent) {
         // One view per reward type the ladder can give.
         GameObject& row = kit::RowNode(parent, "Rewards", {contentWidth, 170}, 8);
         // At a scale of 0.7, five slots of 147 and four gaps of 8 take 767 of the 780. A sixth
         // view would not fit in this row. The views start hidden, so a type that was not won need
         // not show.
         for (int i = 0; i < 5; ++i) {
           presentation::ItemRewardUI& view = SmallReward(row, 0.7f);
           view.gameObject().SetActive(false);
           modal.rewardViews.emplace_back(view);
         }
       },
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Collect", .size = {520, 150}, .out = &collect})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  // The button reads "Collect", but its object is called "continue", like the modal's field. Code
  // that looks it up by name needs the latter.
  kit::NameButton(collect, "continue");
  modal.closeBtn = close;
  modal.continueBtn = collect;
}

// ---- The guide ---------------------------------------------------------------------------------------------------

void BuildGuide(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::WinStreakTutorialModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, ok;
  GameObject* steps = nullptr;
  kit::DialogParts parts =
      kit::Dialog(root, {.title = "How It Works", .width = dialogWidth, .close = &close},
                  {[&](GameObject& parent) {
                     // Four rows of 170 and three gaps of 16 take 728 of the 760, so a fifth step
                     // would need a taller column.
                     GameObject& column = kit::Node(parent, "Steps", {contentWidth, 760});
                     auto& group = column.Add<engine::VerticalLayoutGroup>();
                     group.spacing = 16;
                     group.childAlignment = {0.5f, 0.5f};
                     group.controlChildWidth = group.controlChildHeight = true;
                     steps = &column;
                   },
                   kit::Button({.style = kit::ButtonStyle::Go, .label = "Got It", .size = {480, 140}, .out = &ok})});
  kit::HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(ok, "ok");
  auto& guide = steps->Add<liveops::PanelLiveOpsGuide>();
  struct Step {
    const char* picture;
    const char* text;
  };
  // The order here is both the order on screen and the order in the guide's itemsList.
  for (const Step& step : {Step{"clock", "From Friday to Sunday, the balloon is out."},
                           Step{"balloon_streak", "Each level you win in a row lifts it one step up."},
                           Step{"balloon_puff", "Lose, replay or quit a level and it drops to the start."},
                           Step{"gift", "Reach a chest and claim what is inside!"}}) {
    GameObject& row = kit::ListRow(*steps, {.size = {contentWidth, 170}});
    kit::Picture(row, {.sprite = step.picture, .size = {120, 140}});
    kit::Label(row, {.text = step.text, .size = theme.fonts.body * 0.95f, .box = {590, 150}});
    guide.itemsList.emplace_back(row);
  }
  // The dialog's own buttons close the modal; the guide only pops its steps in.
  modal._btnClose = close;
  modal._btnOk = ok;
  modal.guide = guide;
}

}  // namespace

// ---- The menu's button -------------------------------------------------------------------------------------------

void BuildWinStreakButton(GameObject& column, ui::MenuScreen& menu) {
  const Theme& theme = CurrentTheme();
  // The locked and the unlocked look lie on the same object and share one icon and one button.
  // Both are built active, and the element gets them as lockObj and unlockObj to choose between.
  GameObject& object = kit::Node(column, "win_streak", {180, 196});
  Weak<engine::Button> button;
  kit::IconButton(Pin(object, "Icon", {0.5f, 1}, {0, -64}, {128, 128}),
                  {.icon = "balloon_streak", .size = 128, .out = &button});
  kit::NameButton(button, "open");
  auto& element = object.Add<ui::MenuScreenWinStreakButtonElement>();
  element._button = button;

  // Unlocked: the streak on a badge, the climb to the next chest, the time left.
  GameObject& unlocked = Stretched(object, "Unlocked");
  // The badge's centre is 30 in from the right and 22 down from the top, so with a size of 72 it
  // sticks out by 6 and 14.
  GameObject& badge = Pin(unlocked, "Streak", {1, 1}, {-30, -22}, {72, 72});
  Sprite(badge, "badge_orange");
  Weak<engine::Text> streak;
  kit::Label(Stretched(badge, "Count"),
             {.text = "0", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {68, 60}, .out = &streak});
  // Measured from the bottom, the bar covers 54 to 78 and the time pill 1 to 47. The icon ends at
  // 68, so the bar overlaps its foot by 10.
  GameObject& bar = Pin(unlocked, "Climb", {0.5f, 0}, {0, 66}, {150, 24});
  Sprite(bar, "progress_track");
  GameObject& barFill = Stretched(bar, "Fill", {3, 3}, {3, 3});
  engine::Image& fill = Sprite(barFill, "progress_fill_green");
  fill.type = engine::ImageType::Filled;
  fill.fillMethod = engine::FillMethod::Horizontal;
  fill.fillAmount = 0;
  GameObject& pill = Pin(unlocked, "Pill", {0.5f, 0}, {0, 24}, {176, 46});
  Sprite(pill, "pill");
  Weak<engine::Text> time;
  kit::Label(
      pill,
      {.text = "0m 0s", .size = theme.fonts.caption * 0.9f, .ink = kit::Ink::Bright, .box = {164, 46}, .out = &time});

  // Locked: a padlock on the balloon, and the level that opens it.
  GameObject& locked = Stretched(object, "Locked");
  kit::Picture(Pin(locked, "Padlock", {1, 1}, {-34, -90}, {64, 64}), {.sprite = "lock", .size = {64, 64}});
  GameObject& lockPill = Pin(locked, "Pill", {0.5f, 0}, {0, 40}, {176, 46});
  Sprite(lockPill, "pill");
  Weak<engine::Text> lockText;
  kit::Label(lockPill, {.text = "Level 21",
                        .size = theme.fonts.caption * 0.9f,
                        .ink = kit::Ink::Bright,
                        .box = {164, 46},
                        .out = &lockText});

  element.imgProgress = fill;
  element.unlockObj = unlocked;
  element.lockObj = locked;
  element.txtTime = time;
  element.txtLock = lockText;
  element.txtStreak = streak;
  menu._winStreakButton = element;
  // The whole button starts hidden, whatever its lock state, and stays so until other code
  // activates it. This comes last, once the element is wired and the menu holds it.
  object.SetActive(false);
}

void RegisterBalloonStreakModals(engine::World& world) {
  using data::Constant;
  // The builders capture nothing and take only the root, so they can be registered as they are and
  // run anew for each modal.
  world.RegisterTemplate(std::string(Constant::MODAL_WIN_STREAK), BuildLadder);
  world.RegisterTemplate(std::string(Constant::MODAL_WIN_STREAK_START), BuildStart);
  world.RegisterTemplate(std::string(Constant::MODAL_WIN_STREAK_END), BuildEnd);
  world.RegisterTemplate(std::string(Constant::MODAL_WIN_STREAK_TUTORIAL), BuildGuide);
}

}  // namespace content
