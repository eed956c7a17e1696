// The weekly race on screen: toy cars on little roads, a chequered flag at each finish, the stage's prize in a
// chest above them.
#include "content/liveops/RaceScreens.h"

#include <array>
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
#include "levelui/ResultModals.h"
#include "liveops/PanelLiveOpsGuide.h"
#include "liveops/race/MirrowRaceModals.h"
#include "ui/screens/MenuScreen.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::CurrentTheme;
using kit::Pin;
using kit::Stretched;

// The dialog is 120 units wider than its content, which leaves 60 on each side when the content is
// centred. Rows below are sized from raceContentWidth, and the three stage cards with their gaps
// fill exactly 780, so a change here has to be checked against those sums.
constexpr float raceDialogWidth = 900;
constexpr float raceContentWidth = 780;
// The player's car first, then one colour for each rival.
constexpr std::array<const char*, 5> carSprites = {"race_car_green", "race_car_red", "race_car_blue", "race_car_violet",
                                                   "race_car_amber"};
// Lane numbers index carSprites directly and without a bounds check, so this must not exceed the
// number of car sprites: a sixth lane needs a sixth sprite.
constexpr int lanes = 5;  // the player and the most rivals a stage has

// Makes a child of the given size with a row or column group on it, for the dialogs' inner lists.
// The group sizes its children but does not spread them over leftover room, so a list shorter than
// its box stays together in the middle.
GameObject& Layout(GameObject& parent, std::string name, Vec2 size, float spacing, bool row) {
  GameObject& object = kit::Node(parent, std::move(name), size);
  // The lambda is generic because the two groups are different types that share these fields; it
  // is instantiated once for each branch below.
  auto configure = [&](auto& group) {
    group.spacing = spacing;
    group.childAlignment = {0.5f, 0.5f};
    group.controlChildWidth = group.controlChildHeight = true;
    group.expandChildWidth = group.expandChildHeight = false;
  };
  if (row)
    configure(object.Add<engine::HorizontalLayoutGroup>());
  else
    configure(object.Add<engine::VerticalLayoutGroup>());
  return object;
}

// A picture that stretches to its rectangle (a road), nine-sliced so that its round ends keep their shape.
engine::Image& Road(GameObject& object) {
  engine::Image& image = kit::AddSprite(object, "race_lane");
  image.type = engine::ImageType::Sliced;
  image.preserveAspect = false;
  // The fallback border applies only when the sprite comes without one, so a border set by the
  // skin wins. Without any border the slices would have no fixed ends and the road's round caps
  // would stretch with its length.
  if (image.sprite.border == engine::Vec4(0)) image.sprite.border = {36, 30, 36, 30};
  image.raycastTarget = false;
  return image;
}

// The event's time left: a clock and a label that counts itself down.
kit::Part EventClock() {
  // Returns a builder that captures nothing, so the dialog can run it at any time. The text "6d
  // 23h" is only a placeholder: the MirrowRaceDuration added at the end holds the label and writes
  // the real time.
  return [](GameObject& parent) {
    GameObject& row = Layout(parent, "EventTime", {raceContentWidth, 70}, 12, true);
    kit::Picture(row, {.sprite = "clock", .size = {60, 60}});
    kit::Label(
        row, {.text = "Ends in", .size = CurrentTheme().fonts.caption * 1.2f, .ink = kit::Ink::Soft, .box = {170, 60}});
    // Label fills this handle through `out`, so the label has to be made before the handle is
    // given to the duration component.
    Weak<engine::Text> time;
    kit::Label(row, {.text = "6d 23h", .size = CurrentTheme().fonts.caption * 1.2f, .box = {200, 60}, .out = &time});
    row.Add<liveops::MirrowRaceDuration>()._durationText = time;
  };
}

// ---- The race modal ---------------------------------------------------------------------------------------------

void BuildStageCard(GameObject& row, int stage, liveops::MirrowRaceModal& modal) {
  // Builds one of the three cards and stores its element in the modal under the same index. The
  // shine, the prize and the tick share one centre and are made in that order, so the tick comes
  // last over the prize; the lock sits lower and to the right.
  const Theme& theme = CurrentTheme();
  GameObject& card = kit::Node(row, "Stage" + std::to_string(stage + 1), {244, 330});
  auto& group = card.Add<engine::CanvasGroup>();
  kit::Inset(Stretched(card, "Well"), {244, 330});
  kit::Label(Pin(card, "Title", {0.5f, 1}, {0, -40}, {220, 56}),
             {.text = "Stage " + std::to_string(stage + 1), .size = theme.fonts.caption * 1.1f, .box = {220, 56}});
  GameObject& shine = Pin(card, "Shine", {0.5f, 0.5f}, {0, 12}, {230, 230});
  kit::Picture(shine, {.sprite = "rays", .size = {230, 230}});
  // Stage indexes start at 0, so 2 is the third and last stage, the one with the trophy. The
  // progress modal's banner sprites follow the same order: chest, chest, trophy.
  kit::Picture(Pin(card, "Prize", {0.5f, 0.5f}, {0, 12}, {150, 150}),
               {.sprite = stage == 2 ? "trophy" : "chest", .size = {150, 150}});
  Weak<engine::Text> desc;
  kit::Label(Pin(card, "Levels", {0.5f, 0}, {0, 42}, {230, 60}),
             {.text = "5 Levels", .size = theme.fonts.caption * 1.1f, .box = {230, 60}, .out = &desc});
  GameObject& lock = Pin(card, "Lock", {0.5f, 0.5f}, {58, -36}, {76, 76});
  kit::Picture(lock, {.sprite = "lock", .size = {76, 76}});
  GameObject& tick = Pin(card, "Tick", {0.5f, 0.5f}, {0, 12}, {110, 110});
  kit::Picture(tick, {.sprite = "check", .size = {110, 110}});
  auto& element = card.Add<liveops::MirrowRaceStageElement>();
  element.canvasGroup = group;
  element._lockObject = lock;
  element._tickObject = tick;
  element._shinnyEffect = shine;
  element._stageDesc = desc;
  // The level count comes from the same stage index as the card, so the constant needs an entry
  // for each of the three stages. The "5 Levels" above is a placeholder.
  element.level = data::Constant::MIRROW_RACE_LEVEL_COUNT[size_t(stage)];
  // The card starts locked. The call comes after the lock, tick, shine and text are wired, so that
  // it finds them in place.
  element.SetLock();
  // This writes to an existing place instead of appending, so _stageElements must already have
  // room for the index.
  modal._stageElements[size_t(stage)] = element;
}

// The modal component is added before the dialog because the body builders write into it while the
// dialog is being made: the stage cards and the wait pill register themselves there. The button
// and text handles are filled in the same call, so they are copied to the modal only afterwards.
void BuildRaceModal(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::MirrowRaceModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, play;
  Weak<engine::Text> description, countdown;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Weekly Race", .width = raceDialogWidth, .close = &close},
      {[](GameObject& parent) {
         GameObject& well = kit::Inset(parent, {raceContentWidth, 250});
         kit::Picture(Pin(well, "Rays", {0.5f, 0.5f}, {0, 0}, {270, 270}), {.sprite = "rays", .size = {270, 270}});
         kit::Picture(Pin(well, "Trophy", {0.5f, 0.5f}, {0, 6}, {190, 190}), {.sprite = "trophy", .size = {190, 190}});
         kit::Picture(Pin(well, "You", {0.5f, 0.5f}, {-250, -50}, {200, 120}),
                      {.sprite = carSprites[0], .size = {200, 120}});
         kit::Picture(Pin(well, "Rival", {0.5f, 0.5f}, {250, -50}, {200, 120}),
                      {.sprite = carSprites[1], .size = {200, 120}});
       },
       kit::Label({.text = std::string(liveops::MirrowRaceTexts::StageDescription),
                   .size = theme.fonts.body,
                   .box = {raceContentWidth, 110},
                   .out = &description}),
       [&](GameObject& parent) {
         // Three cards of 244 and two gaps of 24 make 732 + 48 = 780, the full content width. A
         // wider card or gap would overflow the row.
         GameObject& row = Layout(parent, "Stages", {raceContentWidth, 330}, 24, true);
         for (int stage = 0; stage < 3; ++stage) BuildStageCard(row, stage, modal);
       },
       EventClock(),
       [&](GameObject& parent) {
         GameObject& slot = kit::Node(parent, "Action", {raceContentWidth, 150});
         // Play and the wait pill share one slot, so the dialog keeps its height whichever shows.
         // Insets of 120 on both sides leave 780 - 240 = 540, the button's own width.
         kit::Button(Stretched(slot, "Play", {120, 0}, {120, 0}), {.label = "Play", .size = {540, 150}, .out = &play});
         // Once the day's three stages are won: the time until tomorrow's race.
         GameObject& wait = Pin(slot, "Wait", {0.5f, 0.5f}, {0, 0}, {520, 120});
         kit::AddSprite(wait, "pill").raycastTarget = false;
         GameObject& line = Layout(wait, "Line", {500, 110}, 12, true);
         kit::Picture(line, {.sprite = "clock", .size = {80, 80}});
         kit::Label(line, {.text = "23h 59m",
                           .size = theme.fonts.counter,
                           .ink = kit::Ink::Bright,
                           .box = {380, 100},
                           .out = &countdown});
         // The modal gets the whole pill, clock and label together, so one switch shows or hides
         // the countdown. It starts hidden, with Play in view.
         modal._countDownObject = wait;
         wait.SetActive(false);
       }});
  kit::HideDialogDim(parts);
  // The handle is empty until the dialog has made its close button, so naming it must come after
  // the Dialog call. The same holds for every handle passed as `out`.
  kit::NameButton(close, "close");
  kit::NameButton(play, "play");
  modal._closeBtn = close;
  modal._playBtn = play;
  modal._description = description;
  modal._countDownText = countdown;
}

// ---- The start modal --------------------------------------------------------------------------------------------

void BuildStartModal(GameObject& root) {
  // Two panels of equal size lie in one slot: the head start, shown first, and the search for
  // rivals, built hidden. Switching between them leaves the dialog's size alone.
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::MirrowRaceStartedModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> collect;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Weekly Race", .width = raceDialogWidth}, {[&](GameObject& parent) {
        GameObject& slot = kit::Node(parent, "Panels", {raceContentWidth, 620});
        // The week's head start, offered once.
        GameObject& started = Stretched(slot, "Started");
        // The well, the text and the button take 280 + 130 + 150, and two gaps of 24 bring that to
        // 608 of the 620 units. The search column below is shorter, 320 + 90 + 70 + 48 = 528, and
        // is centred in the same height.
        GameObject& column = Layout(started, "Column", {raceContentWidth, 620}, 24, false);
        GameObject& well = kit::Inset(column, {raceContentWidth, 280});
        kit::Picture(Pin(well, "Rays", {0.5f, 0.5f}, {0, 0}, {300, 300}), {.sprite = "rays", .size = {300, 300}});
        GameObject& heart = Pin(well, "Heart", {0.5f, 0.5f}, {0, 10}, {200, 200});
        kit::Picture(heart, {.sprite = "infinity", .size = {200, 200}});
        GameObject& tag = Pin(well, "Bonus", {0.5f, 0}, {0, 34}, {200, 64});
        kit::AddSprite(tag, "pill").raycastTarget = false;
        kit::Label(tag, {.text = "15m", .size = theme.fonts.counter, .ink = kit::Ink::Bright, .box = {180, 60}});
        kit::Label(column, {.text = "A head start for this week's race: 15 minutes of unlimited lives!",
                            .size = theme.fonts.body,
                            .box = {raceContentWidth, 130}});
        kit::Button(column, {.label = "Collect", .size = {520, 150}, .out = &collect});
        modal._startedPanel = started;
        // The modal gets the heart's rectangle, not its picture, so the heart can be moved or
        // scaled apart from the well and the tag. The Get is dereferenced unchecked and relies on
        // the pinned object having a RectTransform.
        modal._heartTransform = *heart.Get<engine::RectTransform>();
        // The search for rivals: three cars revving on the starting line.
        GameObject& searching = Stretched(slot, "Searching");
        GameObject& look = Layout(searching, "Column", {raceContentWidth, 620}, 24, false);
        GameObject& road = kit::Inset(look, {raceContentWidth, 320});
        kit::Picture(Pin(road, "Rays", {0.5f, 0.5f}, {0, 0}, {340, 340}), {.sprite = "rays", .size = {340, 340}});
        // The cars stand at x = -240, 0 and 240; each is 200 wide, so 40 units stay free between
        // neighbours. The sprite index starts at 1 because 0 is the player's green car, and these
        // three are rivals.
        for (int i = 0; i < 3; ++i)
          kit::Picture(
              Pin(road, "Car" + std::to_string(i + 1), {0.5f, 0.5f}, {-240.0f + 240.0f * float(i), -20}, {200, 120}),
              {.sprite = carSprites[size_t(i) + 1], .size = {200, 120}});
        kit::Label(look, {.text = "Looking for rivals...", .size = theme.fonts.heading, .box = {raceContentWidth, 90}});
        kit::Label(look, {.text = "Get ready: the first to the flag wins!",
                          .size = theme.fonts.body,
                          .ink = kit::Ink::Soft,
                          .box = {raceContentWidth, 70}});
        modal._searchingPanel = searching;
        searching.SetActive(false);
      }});
  kit::HideDialogDim(parts);
  kit::NameButton(collect, "collect");
  // This dialog asks for no close button of its own, so Collect takes that part: it is the only
  // button wired to the modal.
  modal._closeBtn = collect;
}

// ---- The progress modal -----------------------------------------------------------------------------------------

// A lane: the driver's name, the road with its car and finish flag, and the count.
liveops::MirrowRaceDriverElement& BuildLane(GameObject& parent, int lane) {
  // Builds one lane from left to right within 780 units: the name spans 17 to 167, the road 180 to
  // 680 and the count 685 to 775. `lane` must lie from 0 to 4 because it picks the car sprite, and
  // lane 0 is the player's, on the highlighted row.
  const Theme& theme = CurrentTheme();
  GameObject& row = kit::Node(parent, "Lane" + std::to_string(lane + 1), {raceContentWidth, 96});
  kit::AddSprite(Stretched(row, "Back"), lane == 0 ? "list_row_highlight" : "list_row").raycastTarget = false;
  Weak<engine::Text> name, progress;
  kit::Label(Pin(row, "Name", {0, 0.5f}, {92, 0}, {150, 60}),
             {.text = "Driver", .size = theme.fonts.caption, .box = {150, 60}, .out = &name});
  GameObject& track = Pin(row, "Road", {0, 0.5f}, {180 + 250, 0}, {500, 64});
  Road(track);
  // Start and End have no picture; they only mark where the car's centre may stand. At -190 and
  // 190 a car 120 wide just touches the ends of the 500-unit road, since 190 + 60 = 250. A wider
  // car needs markers closer to the middle.
  GameObject& start = Pin(track, "Start", {0.5f, 0.5f}, {-190, 0}, {10, 10});
  GameObject& end = Pin(track, "End", {0.5f, 0.5f}, {190, 0}, {10, 10});
  kit::Picture(Pin(track, "Line", {0.5f, 0.5f}, {214, 0}, {22, 56}), {.sprite = "race_finish_line", .size = {22, 56}});
  GameObject& finish = Pin(track, "Finish", {0.5f, 0.5f}, {218, 6}, {76, 76});
  kit::Picture(finish, {.sprite = "race_flag", .size = {76, 76}});
  GameObject& car = Pin(track, "Car", {0.5f, 0.5f}, {-190, 8}, {120, 72});
  // The picture sits on a child of the car. The element gets the outer rectangle to place along
  // the road and the inner one to animate, so a wobble of the picture does not disturb the car's
  // position.
  GameObject& body = Stretched(car, "Body");
  kit::AddSprite(body, carSprites[size_t(lane)]).raycastTarget = false;
  kit::Label(Pin(row, "Count", {1, 0.5f}, {-50, 0}, {90, 60}),
             {.text = "0/5", .size = theme.fonts.caption, .box = {90, 60}, .out = &progress});
  auto& element = row.Add<liveops::MirrowRaceDriverElement>();
  element._driverName = name;
  element._driverProgress = progress;
  element._driverRect = *car.Get<engine::RectTransform>();
  element._driverView = *body.Get<engine::RectTransform>();
  element._startPoint = *start.Get<engine::RectTransform>();
  element._endPoint = *end.Get<engine::RectTransform>();
  element._finishObject = finish;
  // The flag stays hidden until the driver element shows it; the striped line beside it is always
  // visible.
  finish.SetActive(false);
  return element;
}

// How the race works, item by item, over the progress modal.
void BuildRaceGuide(GameObject& root, liveops::MirrowRaceStageProgressModal& modal) {
  // The guide is a child of the modal's root, added after the dialog, so it lies over everything
  // the dialog holds. It starts inactive, and the progress modal reaches it through
  // _panelInfoGuide.
  const Theme& theme = CurrentTheme();
  GameObject& guide = Stretched(root, "Guide");
  guide.Add<engine::CanvasGroup>();
  guide.Add<engine::Image>().color = theme.dim.WithAlpha(0.6f);
  auto& panel = guide.Add<liveops::PanelLiveOpsGuide>();
  GameObject& card = Pin(guide, "Card", {0.5f, 0.5f}, {0, 0}, {860, 900});
  kit::Panel(card, {.size = {860, 900}});
  // The heading, three items and the button take 90 + 450 + 140, and four gaps of 24 bring the
  // column to 776 of its 840 units. A fourth item of the same height would not fit.
  GameObject& column = Layout(card, "Column", {780, 840}, 24, false);
  kit::Label(column, {.text = "How to Race", .size = theme.fonts.heading, .box = {780, 90}});
  struct Item {
    const char* picture;
    const char* text;
  };
  constexpr std::array<Item, 3> items = {{
      {"race_car_green", "Every level you win moves your car one step ahead."},
      {"race_flag", "Reach the flag before your rivals to win the stage."},
      {"chest", "Win three stages a day for bigger and bigger prizes!"},
  }};
  for (size_t i = 0; i < items.size(); ++i) {
    GameObject& line = Layout(column, "Item" + std::to_string(i + 1), {780, 150}, 24, true);
    kit::Picture(line, {.sprite = items[i].picture, .size = {150, 120}});
    kit::Label(line, {.text = items[i].text, .size = theme.fonts.body, .box = {580, 150}});
    // The lines are added in reading order, so the panel can bring them in one after another.
    panel.itemsList.emplace_back(line);
  }
  Weak<engine::Button> gotIt;
  kit::Button(column, {.label = "Got It", .size = {420, 140}, .out = &gotIt});
  kit::NameButton(gotIt, "got_it");
  panel.buttonClose = gotIt;
  modal._panelInfoGuide = panel;
  guide.SetActive(false);
}

// Puts the prize, the text, the lanes and the action buttons into a dialog, then adds the info
// button and the guide, which need the finished dialog. The title, amounts and counts given here
// are placeholders for the modal to overwrite.
void BuildProgressModal(GameObject& root) {
  kit::ModalRoot(root);
  auto& modal = root.Add<liveops::MirrowRaceStageProgressModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, claim, keepGoing, play, info;
  Weak<engine::Text> description;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "STAGE 1", .width = raceDialogWidth, .close = &close},
      {[&](GameObject& parent) {
         // The prize: the stage's chest and what is in it.
         GameObject& well = kit::Inset(parent, {raceContentWidth, 220});
         Weak<engine::Image> chest;
         kit::Picture(Pin(well, "Rays", {0, 0.5f}, {130, 0}, {230, 230}), {.sprite = "rays", .size = {230, 230}});
         kit::Picture(Pin(well, "Chest", {0, 0.5f}, {130, 0}, {170, 170}),
                      {.sprite = "chest", .size = {170, 170}, .out = &chest});
         modal._chestBannerImage = chest;
         // The rewards to the chest's right, centred in the rest of the well.
         GameObject& tiles = Pin(well, "Rewards", {1, 0.5f}, {-16 - 255, 0}, {510, 190});
         auto& group = tiles.Add<engine::HorizontalLayoutGroup>();
         group.spacing = 10;
         group.childAlignment = {0.5f, 0.5f};
         group.controlChildWidth = group.controlChildHeight = true;
         group.expandChildWidth = group.expandChildHeight = false;
         for (int i = 0; i < 4; ++i) {
           Weak<engine::Text> amount;
           GameObject& tile =
               kit::RewardTile(tiles, {.icon = "coin", .amount = "100", .size = {120, 160}, .amountOut = &amount});
           modal._rewardTiles.emplace_back(tile);
           modal._rewardAmounts.push_back(amount);
           GameObject* icon = tile.Find("Icon");
           engine::Image* image = icon ? icon->GetInChildren<engine::Image>() : nullptr;
           // The icon is added even when none was found, so that _rewardTiles, _rewardAmounts and
           // _rewardIcons keep the same index for the same tile.
           modal._rewardIcons.emplace_back(image);
         }
       },
       kit::Label({.text = "Beat 5 levels before others to win amazing rewards!",
                   .size = theme.fonts.body,
                   .box = {raceContentWidth, 110},
                   .out = &description}),
       [&](GameObject& parent) {
         // Five lanes of 96 and four gaps of 10 give 520. The sum is a constant expression, which
         // is why an int is accepted between the braces; a count known only at run time would need
         // a cast to float.
         GameObject& column = Layout(parent, "Lanes", {raceContentWidth, lanes * 96 + (lanes - 1) * 10}, 10, false);
         for (int lane = 0; lane < lanes; ++lane) modal._drivers.emplace_back(BuildLane(column, lane));
       },
       [&](GameObject& parent) {
         // Claim, Continue and Play lie on the same rectangle and all three are left active here,
         // so the modal has to pick the one that shows.
         GameObject& slot = kit::Node(parent, "Action", {raceContentWidth, 150});
         kit::Button(Stretched(slot, "Claim", {120, 0}, {120, 0}),
                     {.label = "Claim", .icon = "gift", .size = {540, 150}, .out = &claim});
         kit::Button(Stretched(slot, "Continue", {120, 0}, {120, 0}),
                     {.label = "Continue", .size = {540, 150}, .out = &keepGoing});
         kit::Button(Stretched(slot, "Play", {120, 0}, {120, 0}), {.label = "Play", .size = {540, 150}, .out = &play});
       }});
  kit::HideDialogDim(parts);
  // The guide's button on the panel's other top corner.
  GameObject& infoSlot = Pin(parts.panel, "Info", {0, 1}, {30, -30}, {112, 112});
  kit::IconButton(infoSlot, {.icon = "info", .size = 112, .out = &info});
  kit::NameButton(close, "close");
  kit::NameButton(claim, "claim");
  kit::NameButton(keepGoing, "continue");
  kit::NameButton(play, "play");
  kit::NameButton(info, "info");
  modal._closeButton = close;
  modal._claimButton = claim;
  modal._continueButton = keepGoing;
  modal._playButton = play;
  modal._infoButton = info;
  modal._stageDescription = description;
  // The dialog gives out no handle for its title, so the text is looked up under the header. If
  // either is missing, _stageText stays empty.
  if (GameObject* header = parts.panel.Find("Header"))
    if (engine::Text* title = header->GetInChildren<engine::Text>()) modal._stageText = *title;
  kit::Skin& skin = kit::Skin::Current();
  // The position in the list is the stage index, so the order has to match the prizes on the stage
  // cards.
  for (const char* sprite : {"chest", "chest", "trophy"}) modal._chestBannerSprites.push_back(skin.Sprite(sprite));
  // By resource type: coins, lives, freezer, hammer, bomb, unlimited play.
  for (const char* sprite : {"coin", "heart", "freezer", "hammer", "bomb", "infinity"})
    modal._resourceSprites.push_back(skin.Sprite(sprite));
  BuildRaceGuide(root, modal);
}

}  // namespace

void RegisterRaceModals(engine::World& world) {
  using data::Constant;
  // The builders themselves are registered, not finished objects. Each reads the current theme and
  // skin when it runs, so nothing themed is fixed at this point.
  world.RegisterTemplate(std::string(Constant::MODAL_MIRROW_RACE), BuildRaceModal);
  world.RegisterTemplate(std::string(Constant::MODAL_MIRROW_RACE_STARTED), BuildStartModal);
  world.RegisterTemplate(std::string(Constant::MODAL_MIRROW_RACE_PROGRESS), BuildProgressModal);
}

// Builds the slot, wires its element and leaves it hidden. From the top the icon covers 0 to 128
// of the slot's 164 units and the pill about 119 to 165, so the pill overlaps the icon's lower
// edge a little.
void BuildRaceButton(GameObject& column, GameObject& screen, ui::MenuScreen& menu) {
  const Theme& theme = CurrentTheme();
  GameObject& slot = kit::Node(column, "race", {180, 164});
  Weak<engine::Button> button;
  GameObject& icon = Pin(slot, "Icon", {0.5f, 1}, {0, -64}, {128, 128});
  kit::IconButton(icon, {.icon = "race_flag", .size = 128, .out = &button});
  kit::NameButton(button, "open");
  // The count or the countdown on a pill, over the share of the stage won.
  GameObject& pill = Pin(slot, "Pill", {0.5f, 0}, {0, 22}, {176, 46});
  kit::AddSprite(pill, "progress_track").raycastTarget = false;
  GameObject& fill = Stretched(pill, "Fill", {4, 4}, {4, 4});
  // The fill lies 4 units inside the track and starts empty; it is cut horizontally by fillAmount
  // instead of being resized, so its rectangle never changes.
  engine::Image& fillImage = kit::AddSprite(fill, "progress_fill_green");
  fillImage.raycastTarget = false;
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  Weak<engine::Text> text;
  kit::Label(
      Stretched(pill, "Count"),
      {.text = "0m 0s", .size = theme.fonts.caption * 0.9f, .ink = kit::Ink::Bright, .box = {164, 46}, .out = &text});
  // A won level's icon flies from the middle of the screen down to the flag.
  GameObject& from = Pin(screen, "RaceFlyFrom", {0.5f, 0.5f}, {0, 0}, {10, 10});
  // The flight's start belongs to the screen, because the slot moves with its column. The icon's
  // rectangle serves twice, as the flight's target and as the icon the element animates.
  auto& element = slot.Add<ui::MenuScreenMirrowRaceButton>();
  element._button = button;
  element._counDownText = text;
  element._progressFill = fillImage;
  element._tweenFxFrom = *from.Get<engine::RectTransform>();
  element._tweenFxTo = *icon.Get<engine::RectTransform>();
  element._iconTr = *icon.Get<engine::RectTransform>();
  menu._mirrowRaceButton = element;
  slot.SetActive(false);
}

// Five chips of 148 and four gaps of 8 take 772 of the 780 units. The chips enter
// _mirrowRaceDrivers in lane order, so index 0 is the player's on the highlighted back, and the
// whole strip is hidden at the end.
void BuildRaceStandings(GameObject& parent, levelui::ResultWinModal& modal) {
  const Theme& theme = CurrentTheme();
  GameObject& strip = Layout(parent, "Race", {raceContentWidth, 150}, 8, true);
  for (int lane = 0; lane < lanes; ++lane) {
    GameObject& chip = kit::Node(strip, "Driver" + std::to_string(lane + 1), {148, 150});
    kit::AddSprite(Stretched(chip, "Back"), lane == 0 ? "list_row_highlight" : "list_row").raycastTarget = false;
    kit::Picture(Pin(chip, "Car", {0.5f, 1}, {0, -36}, {100, 60}),
                 {.sprite = carSprites[size_t(lane)], .size = {100, 60}});
    Weak<engine::Text> name, progress;
    kit::Label(Pin(chip, "Name", {0.5f, 0}, {0, 62}, {136, 40}),
               {.text = "Driver", .size = theme.fonts.caption * 0.85f, .box = {136, 40}, .out = &name});
    kit::Label(
        Pin(chip, "Count", {0.5f, 0}, {0, 26}, {136, 40}),
        {.text = "0/5", .size = theme.fonts.caption * 0.9f, .ink = kit::Ink::Soft, .box = {136, 40}, .out = &progress});
    // The flag's centre is 22 units in from the chip's corner while half its size is 28, so it
    // sticks out by 6 on both sides.
    GameObject& flag = Pin(chip, "Finish", {1, 1}, {-22, -22}, {56, 56});
    kit::Picture(flag, {.sprite = "race_flag", .size = {56, 56}});
    flag.SetActive(false);
    auto& row = chip.Add<liveops::MirrowRaceDriverWinScreenElement>();
    row._driverName = name;
    row._driverProgress = progress;
    row._finishObject = flag;
    modal._mirrowRaceDrivers.emplace_back(row);
  }
  modal._mirrowRaceObject = strip;
  strip.SetActive(false);
}

}  // namespace content
