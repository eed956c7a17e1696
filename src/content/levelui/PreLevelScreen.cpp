// The pre-level modal: the level's ribbon, the two booster toggles, the win streak and the play button.
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/PreLevelScreens.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/PreLevelModal.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::ColumnNode;
using kit::CurrentTheme;
using kit::Pin;
using kit::RowNode;
using kit::Stretched;

// ---- Booster toggles ----------------------------------------------------------------------------------------------

struct ToggleLook {
  // Copied to the toggle's component, which is how the modal knows which booster a tile stands
  // for.
  data::PreBoosterType type;
  // Must differ between tiles, since the slot and three buttons take their names from it: "timer"
  // gives choose_timer, unchoose_timer and locked_timer.
  const char* name;  // in the buttons' names
  const char* icon;
  const char* caption;
};

// The size of a tile's face, shared by its three states so that they cover each other exactly. The
// slot, the caption and the row of tiles are derived from it.
constexpr Vec2 ToggleSize{250, 230};

// A booster's tile: its three faces (locked, not chosen, chosen) in one place, the amount or a plus on its corner,
// and what it gives under it.
void BuildToggle(GameObject& row, const ToggleLook& look, levelui::GamePrepareModal& modal) {
  const Theme& theme = CurrentTheme();
  // The slot is 270 by 300. The face's 230, the gap of 6 and the caption's 50 come to 286, so the
  // column fits with a little to spare.
  GameObject& slot = ColumnNode(row, look.name, {ToggleSize.x + 20, ToggleSize.y + 70}, 6);
  auto& toggle = slot.Add<levelui::GamePrepareBoosterButton>();
  toggle._boosterType = look.type;
  // The modal's list follows the order of the calls: the timer first, then the rocket.
  modal._boosterButtons.push_back(toggle);

  // Holds the two alternatives one over the other: Live for an unlocked booster and the locked
  // face built further down.
  GameObject& face = kit::Node(slot, "Face", ToggleSize);
  GameObject& live = GameObject::Create("Live", &face);
  live.GetOrAdd<RectTransform>().Stretch();
  toggle._buttonObject = live;

  // Three separate buttons, one per state, so the modal listens to each one's press and need not
  // work out what a single button means at the moment.
  Weak<engine::Button> off, on, locked;
  GameObject& offFace =
      kit::Button(live, {.style = kit::ButtonStyle::Neutral, .icon = look.icon, .size = ToggleSize, .out = &off});
  toggle._unactiveButtonObject = offFace;
  GameObject& onFace =
      kit::Button(live, {.style = kit::ButtonStyle::Go, .icon = look.icon, .size = ToggleSize, .out = &on});
  kit::Picture(Pin(onFace, "Check", {0, 0}, {30, 44}, {72, 72}), {.sprite = "check", .size = {72, 72}});
  toggle._activeButtonObject = onFace;
  // Starts as not chosen. Exactly one of the two faces should be active at a time, as they lie in
  // the same place.
  onFace.SetActive(false);
  kit::NameButton(off, std::string("choose_") + look.name);
  kit::NameButton(on, std::string("unchoose_") + look.name);
  // The names cross over here. The button that activates the booster is the one on the face shown
  // while it is not chosen, and the one that deactivates it is on the chosen face. Swapping them
  // would make a press ask for the state the tile is already in.
  toggle._activeBoosterButton = off;
  toggle._deactiveBoosterButton = on;

  // The amount and the plus share one corner and replace each other: an amount when the player
  // owns some, a plus when there is none to use. Both are under Live, so they disappear with it
  // when the booster is locked.
  GameObject& amount = Pin(live, "Amount", {1, 1}, {-8, -8}, {84, 84});
  // The badge lies over the button's corner and lets taps there through to it.
  kit::AddSprite(amount, "badge_red").raycastTarget = false;
  Weak<engine::Text> amountText;
  kit::Label(amount,
             {.text = "0", .size = theme.fonts.caption, .ink = kit::Ink::Bright, .box = {70, 56}, .out = &amountText});
  toggle._amountText = amountText;
  toggle._amountPanelObject = amount;
  GameObject& buy = Pin(live, "Buy", {1, 1}, {-8, -8}, {84, 84});
  kit::Picture(buy, {.sprite = "plus", .size = {84, 84}});
  toggle._buyPanelObject = buy;
  buy.SetActive(false);

  // A child of the face and not of Live, so it can be shown while Live is hidden. It is a real
  // button, so a press on a locked booster can still be answered.
  GameObject& lockedFace =
      kit::Button(face, {.style = kit::ButtonStyle::Neutral, .icon = look.icon, .size = ToggleSize, .out = &locked});
  // The group fades the icon and the button together, and also the padlock, which is added inside
  // it.
  lockedFace.Add<engine::CanvasGroup>().alpha = 0.75f;
  kit::Picture(Pin(lockedFace, "Lock", {0.5f, 0.5f}, {0, -6}, {120, 120}), {.sprite = "lock", .size = {120, 120}});
  kit::NameButton(locked, std::string("locked_") + look.name);
  toggle._lockBoosterButton = locked;
  toggle._lockButtonObject = lockedFace;
  // Hidden until the modal finds the booster locked; it must then hide Live as well, or the two
  // would overlap.
  lockedFace.SetActive(false);

  kit::Label(slot, {.text = look.caption, .size = theme.fonts.caption, .box = {ToggleSize.x + 20, 50}});
}

// ---- Win streak ---------------------------------------------------------------------------------------------------

// The bonus of each streak step, as the director gives it at the level's start.
struct StreakStep {
  // Shown as it is, so it can be words as well as an amount, as in the first step.
  const char* seconds;
  // Whether the step gives a rocket on top of the time.
  bool rocket;
};
// The index is the number of wins in the streak. Index 0 has no reward yet, index 3 shows +15s,
// and from index 4 the rocket is added to +20s. The amounts are display text, so they have to
// follow by hand when the real bonus changes.
constexpr StreakStep StreakSteps[] = {{"Win one!", false}, {"+5s", false}, {"+10s", false},
                                      {"+15s", false},     {"+20s", true}, {"+25s", true}};

// One step's reward: the extra time, and the rocket from the fourth win on.
void BuildStepReward(GameObject& parent, const StreakStep& step, Vec2 size) {
  // The tile takes the size it is given, so the same function serves the streak box at 170 by 190
  // and the explanation at 150 by 180.
  kit::RewardTile(parent, {.icon = "time_extra", .amount = step.seconds, .size = size});
  if (step.rocket) {
    // The rocket is a square taken from the tile's width: 170 gives 76.5 and 150 gives 67.5. It is
    // added after the tile so that it lies over the tile's corner.
    GameObject& rocket = Pin(parent, "Rocket", {1, 1}, {-4, -4}, {size.x * 0.45f, size.x * 0.45f});
    kit::Picture(rocket, {.sprite = "rocket", .size = {size.x * 0.45f, size.x * 0.45f}});
  }
}

// The places in BuildStreak are measured from the middle of this box, so 390 to either side is the
// limit.
constexpr Vec2 StreakWell{780, 300};

// Builds both states of the streak in one well, the unlocked one active and the locked one hidden.
// The modal gets both objects and switches between them.
void BuildStreak(GameObject& parent, levelui::GamePrepareModal& modal) {
  const Theme& theme = CurrentTheme();
  GameObject& well = kit::Inset(parent, StreakWell);

  // Unlocked: the flame, the title with its info button, the bar with n/5, and the reward of the step reached.
  GameObject& block = Stretched(well, "Streak");
  modal._winStreakObject = block;
  // The block is laid out by hand. The flame covers -365 to -225, the bar -220 to 140 and the
  // reward 185 to 355. Little room is left between the flame and the bar, so widening one means
  // moving the other.
  kit::Picture(Pin(block, "Flame", {0.5f, 0.5f}, {-295, 0}, {140, 140}), {.sprite = "flame", .size = {140, 140}});
  kit::Label(Pin(block, "Title", {0.5f, 0.5f}, {-70, 60}, {270, 70}),
             {.text = "Win Streak", .size = theme.fonts.heading * 0.8f, .box = {270, 70}});
  Weak<engine::Button> info;
  kit::IconButton(Pin(block, "Info", {0.5f, 0.5f}, {120, 60}, {96, 96}), {.icon = "info", .size = 96, .out = &info});
  kit::NameButton(info, "info");
  modal._infoButton = info;
  Weak<kit::ProgressBarView> bar;
  Weak<engine::Text> barText;
  kit::ProgressBar(
      Pin(block, "Bar", {0.5f, 0.5f}, {-40, -45}, {360, 64}),
      {.size = {360, 64}, .value = 0, .fillSprite = "progress_fill_amber", .out = &bar, .labelOut = &barText});
  modal._winStreakText = barText;
  // Runs long after this function has ended, so it captures the weak handle by value. If the bar
  // has been destroyed by then, the call does nothing.
  modal.setProgress = [bar](float fill) {
    if (kit::ProgressBarView* view = bar.Get()) view->SetValue(fill);
  };
  // The six rewards are made in advance in the same place and all start hidden. The modal picks
  // one by its index, which is the same as in StreakSteps, so the order of the two must not drift
  // apart.
  for (const StreakStep& step : StreakSteps) {
    GameObject& reward = Pin(block, "Reward", {0.5f, 0.5f}, {270, 0}, {170, 190});
    BuildStepReward(reward, step, {170, 190});
    modal._streakPowerUps.push_back(reward);
    reward.SetActive(false);
  }

  // Locked: the padlock and the level that opens it.
  GameObject& lock = Stretched(well, "Locked");
  modal._winStreakLockObject = lock;
  kit::Picture(Pin(lock, "Lock", {0.5f, 0.5f}, {-250, 0}, {170, 170}), {.sprite = "lock", .size = {170, 170}});
  kit::Label(Pin(lock, "Title", {0.5f, 0.5f}, {70, 45}, {440, 70}),
             {.text = "Win Streak", .size = theme.fonts.heading * 0.8f, .box = {440, 70}});
  Weak<engine::Text> lockText;
  // The level in this text is a first value; the modal gets the handle and can write the real one.
  kit::Label(
      Pin(lock, "Level", {0.5f, 0.5f}, {70, -35}, {440, 60}),
      {.text = "Unlock Level 12", .size = theme.fonts.body, .ink = kit::Ink::Soft, .box = {440, 60}, .out = &lockText});
  modal._winStreakLockLevelText = lockText;
  lock.SetActive(false);
}

// The streak explained: every step's reward, and a button to go back.
void BuildStreakInfo(GameObject& root, levelui::GamePrepareModal& modal) {
  // Built once, hidden, as a layer over the pre-level dialog. The modal opens it from the info
  // button and gets two buttons that close it.
  const Theme& theme = CurrentTheme();
  GameObject& info = Stretched(root, "StreakInfo");
  modal._winStreakInfoObject = info;
  GameObject& backdrop = Stretched(info, "Backdrop");
  backdrop.Add<engine::Image>().color = theme.dim.WithAlpha(0.55f);
  // The backdrop has its own group and the content is a sibling, not a child, so the dimming can
  // fade while the panel moves or scales by itself.
  modal._infoBackdrop = backdrop.Add<engine::CanvasGroup>();
  Weak<engine::Button> backdropButton(backdrop.Add<engine::Button>());
  // A scale of 1 keeps the full-screen backdrop from shrinking under a press, which would bare the
  // screen's edges.
  backdropButton->pressedScale = 1;
  kit::NameButton(backdropButton, "info_backdrop");

  GameObject& content = Pin(info, "Content", {0.5f, 0.5f}, {0, 0}, {940, 860});
  modal._winStreakInfoContent = content;
  GameObject& panel = kit::Panel(content, {.size = {940, 0}});
  // Adds to the padding the panel already has, to make room for the ribbon at its top edge.
  panel.Get<engine::VerticalLayoutGroup>()->padding.top += 70;
  kit::Ribbon(Pin(panel, "Header", {0.5f, 1}, {0, 70}, {900, 140}), {.title = "Win Streak", .width = 900});
  kit::Label(panel, {.text = "Win levels in a row to fill the streak. At the start of each level it gives you "
                             "bonus seconds, and from the fourth win a rocket too.",
                     .size = theme.fonts.body * 0.9f,
                     .box = {840, 180}});
  GameObject& steps = RowNode(panel, "Steps", {840, 200}, 12);
  // Starts at 1 because step 0 is the call to win one and no reward. The five cells of 150 with
  // four gaps of 12 take 798 of the row's 840; a sixth would not fit.
  for (size_t i = 1; i < std::size(StreakSteps); ++i) {
    GameObject& cell = kit::Node(steps, "Step", {150, 180});
    BuildStepReward(cell, StreakSteps[i], {150, 180});
  }
  kit::Label(panel, {.text = "Losing a level resets the streak.",
                     .size = theme.fonts.caption,
                     .ink = kit::Ink::Soft,
                     .box = {840, 50}});
  Weak<engine::Button> done;
  kit::Button(panel, {.label = "Got it", .size = {420, 140}, .out = &done});
  kit::NameButton(done, "info_close");
  // A tap outside the panel and the button do the same thing, so both are in one list.
  modal._closeInfoButtons = {backdropButton, done};
  info.SetActive(false);
}

// A hint bubble that points down at what follows it and hides when tapped.
GameObject& Hint(GameObject& parent, std::string name, std::string text, Weak<engine::Button>* out) {
  // The bubble itself is the button, so a tap anywhere on it counts. The button is handed back
  // through `out`, which the callers point straight at the modal's close-button fields. The bubble
  // starts hidden, and the modal shows it when its turn comes.
  GameObject& hint = kit::Tooltip(parent, {.text = std::move(text), .size = {700, 140}});
  hint.SetName(std::move(name));
  Weak<engine::Button> button(hint.Add<engine::Button>());
  button->pressedScale = 0.97f;
  *out = button;
  hint.SetActive(false);
  return hint;
}

// Puts the parts above together. The modal is added first because the toggles, the hints and the
// streak write their handles into it while the dialog is being built.
void BuildPreLevel(GameObject& root) {
  root.GetOrAdd<RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<levelui::GamePrepareModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, play;
  // Both are set by callbacks during the dialog's building and checked for null afterwards.
  GameObject* boosterHint = nullptr;
  GameObject* streakHint = nullptr;
  kit::DialogParts parts =
      kit::Dialog(root, {.title = "Level 1", .width = 900, .close = &close},
                  {[&](GameObject& parent) {
                     boosterHint = &Hint(parent, "hint_boosters", "Two free boosters to start you off. They're on!",
                                         &modal._preBoosterTutCloseButton);
                   },
                   kit::Label({.text = "Pick your boosters", .size = theme.fonts.body, .box = {780, 64}}),
                   [&](GameObject& parent) {
                     // The two slots of 270 with a gap of 60 take 600 of the row's 780, and the
                     // row is 10 higher than the slots' 300.
                     GameObject& row = RowNode(parent, "Boosters", {780, ToggleSize.y + 80}, 60);
                     BuildToggle(row, {data::PreBoosterType::Timer, "timer", "time_extra", "+30 seconds"}, modal);
                     BuildToggle(row, {data::PreBoosterType::Rocket, "rocket", "rocket", "Rocket"}, modal);
                   },
                   [&](GameObject& parent) {
                     // Placed between the boosters and the streak, since the hint points down at
                     // the part that follows it.
                     streakHint = &Hint(parent, "hint_streak", "Win levels in a row for bonus time!",
                                        &modal._winStreakTutCloseButton);
                   },
                   [&](GameObject& parent) { BuildStreak(parent, modal); },
                   [&](GameObject& parent) { kit::PlayButton(parent, Difficulty::Normal, "Play", &play); }});
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
  if (boosterHint) modal._preBoosterTutObject = *boosterHint;
  if (streakHint) modal._winStreakTutObject = *streakHint;
  // The title is searched for under the header so that the modal can replace "Level 1" with the
  // real level.
  if (GameObject* header = parts.panel.Find("Header"))
    if (auto* text = header->GetInChildren<engine::Text>()) modal._leveText = *text;
  kit::NameButton(close, "close");
  kit::NameButton(play, "play");
  modal._closeButton = close;
  modal._playButton = play;
  // Comes after the dialog, so the explanation is a later child of the root and lies over the
  // dialog when shown.
  BuildStreakInfo(root, modal);
}

}  // namespace

// The builder runs for each modal made from the template, so nothing is shared between two of them
// except the constant tables.
void RegisterPreLevelModal(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_GAME_PREPARE), BuildPreLevel);
}

}  // namespace content
