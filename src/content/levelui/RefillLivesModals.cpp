// The refill-lives modal: a big heart with the lives count, the clock to the next life, a full refill for coins and
// one life for a video. Its four keys share the layout and differ in title and words.
#include "content/levelui/RefillLivesModals.h"

#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "flow/LivesResourceManager.h"
#include "levelui/RefillLivesModal.h"
#include "ui/UiText.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;
using levelui::RefillLivesBehaviorType;

namespace {

using kit::CurrentTheme;
using kit::Pin;

// Builds a refill-lives modal from a row of a table and registers one such builder for each row's
// key. A build adds the RefillLivesModal component to the root, lays out the dialog, and then
// stores in the component the buttons and texts that the kit calls handed back through their out
// pointers, so the dialog has to come before the wiring. The refill button carries two faces, a
// normal and a grey one, and RefillFace draws both so that they show the same price. The clock row
// gets a countdown component of its own, which writes into the row's text.
struct RefillLook {
  std::string_view key;
  RefillLivesBehaviorType behavior;
  const char* title;
  const char* words;
};

// The registered builders keep references to these rows, so the table must live as long as the
// templates do; static storage gives it that. A further row here becomes a further template with
// no other change.
const RefillLook refillLooks[] = {
    {data::Constant::MODAL_REFILL_LIVES, RefillLivesBehaviorType::ToOpenStatus, "More Lives",
     "Fill up your hearts now,\nor watch a video for one more."},
    {data::Constant::MODAL_REFILL_LIVES_PLAY_GAME, RefillLivesBehaviorType::ToPlayGame, "Out of Lives",
     "You need a heart to play.\nRefill now and jump right in!"},
    {data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME, RefillLivesBehaviorType::ToReplayGame, "Out of Lives",
     "You need a heart to restart.\nRefill now and try again!"},
    {data::Constant::MODAL_REFILL_LIVES_REPLAY_GAME_AFTER_LOST, RefillLivesBehaviorType::ToReplayGameAfterLost,
     "Out of Lives", "You need a heart to try again.\nRefill now and have another go!"},
};

// What the refill button says, in both its looks: a heart, "Refill", and the price in coins.
void RefillFace(GameObject& face, Weak<engine::Text>* price) {
  const Theme& theme = CurrentTheme();
  kit::Picture(face, {.sprite = "heart", .size = {88, 88}});
  kit::Label(face, {.text = "Refill", .size = theme.fonts.button, .ink = kit::Ink::Bright, .box = {190, 96}});
  // This empty node sets the price apart from the word. With the grey face's spacing of 14,
  // "Refill" and the coin end up 14 + 12 + 14 = 40 apart.
  kit::Node(face, "Gap", {12, 10});
  kit::Picture(face, {.sprite = "coin", .size = {72, 72}});
  kit::Label(face, {.text = ui::GroupedNumber(levelui::RefillLivesModal::RefillCost),
                    .size = theme.fonts.counter,
                    .ink = kit::Ink::Bright,
                    .box = {150, 90},
                    .out = price});
}

// The grey look of the button while it cannot be paid for; it still takes the press (which opens the shop).
GameObject& PoorLook(GameObject& button, Vec2 size, Weak<engine::Text>* price) {
  GameObject& poor = Pin(button, "Poor", {0.5f, 0.5f}, {0, 0}, size);
  // The grey picture covers the button, so it must not catch rays itself.
  kit::AddSprite(poor, "button_grey").raycastTarget = false;
  // For the 680 by 150 button this gives a box of 640 by 112.5, raised 9 above the centre.
  GameObject& face = kit::Pinned(poor, "Face", {0.5f, 0.5f}, {0, size.y * 0.06f}, {size.x - 40, size.y * 0.75f});
  auto& row = face.Add<engine::HorizontalLayoutGroup>();
  row.spacing = 14;
  row.childAlignment = {0.5f, 0.5f};
  row.controlChildWidth = row.controlChildHeight = true;
  row.expandChildWidth = row.expandChildHeight = false;
  RefillFace(face, price);
  return poor;
}

void BuildRefillLives(GameObject& root, const RefillLook& look) {
  root.GetOrAdd<RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<levelui::RefillLivesModal>();
  // The behaviour is the one value of the row that reaches the component; title and words go to
  // the dialog.
  modal._refillLivesBehaviorType = look.behavior;
  const Theme& theme = CurrentTheme();
  constexpr Vec2 refillSize{680, 150};

  Weak<engine::Button> close, refill, watch;
  Weak<engine::Text> lives, price, clock;
  // The second part below sets this pointer and the countdown needs it afterwards, so the code
  // relies on kit::Dialog running its parts before it returns.
  GameObject* clockRow = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = look.title, .width = 880, .close = &close},
      {[&](GameObject& parent) {
         GameObject& well = kit::Inset(parent, {760, 300});
         GameObject& heart = kit::Picture(well, {.sprite = "heart", .size = {270, 270}});
         // The count sits in the heart's round upper middle.
         kit::Label(Pin(heart, "Count", {0.5f, 0.5f}, {0, 22}, {200, 140}),
                    {.text = "0", .size = theme.fonts.huge, .ink = kit::Ink::Bright, .box = {200, 140}, .out = &lives});
       },
       [&](GameObject& parent) {
         GameObject& row = kit::Node(parent, "NextLife", {760, 120});
         auto& group = row.Add<engine::HorizontalLayoutGroup>();
         group.spacing = 20;
         group.childAlignment = {0.5f, 0.5f};
         group.controlChildWidth = group.controlChildHeight = true;
         group.expandChildWidth = group.expandChildHeight = false;
         kit::Label(row, {.text = "Next life in", .size = theme.fonts.body, .box = {300, 80}});
         // "30:00" is just the starting text; the label behind it goes to the countdown.
         kit::CounterPill(row, {.icon = "clock", .value = "30:00", .width = 300, .plus = false, .valueOut = &clock});
         clockRow = &row;
       },
       kit::Label({.text = look.words, .size = theme.fonts.body * 0.9f, .ink = kit::Ink::Soft, .box = {760, 120}}),
       kit::Button({.style = kit::ButtonStyle::Pay, .size = refillSize, .out = &refill}),
       kit::Button(
           {.style = kit::ButtonStyle::Ad, .label = "+1 Life", .icon = "video", .size = refillSize, .out = &watch})});
  // The container's backdrop dims the screen.
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);

  close->gameObject().SetName("close");
  refill->gameObject().SetName("refill");
  watch->gameObject().SetName("watch");
  modal._closeButton = close;
  modal._refillLivesButton = refill;
  // The Pay button is made without a label because its content is drawn here. Without a "Face"
  // child, the price and the normal face stay unset and the rest is still built.
  if (GameObject* face = refill->gameObject().Find("Face")) {
    RefillFace(*face, &price);
    modal._refillLivesButtonObject = *face;
  }
  modal._requiredToRefillLivesCoinsText = price;
  Weak<engine::Text> poorPrice;
  GameObject& poor = PoorLook(refill->gameObject(), refillSize, &poorPrice);
  modal._refillLivesButtonDisabledObject = poor;
  modal._requiredToRefillLivesCoinsDisabledText = poorPrice;
  // The modal starts with the payable face. The component holds both faces, so it can swap them.
  poor.SetActive(false);

  auto& countdown = clockRow->Add<flow::LivesCountdown>();
  countdown.timeText = clock;
  modal._restoreNextLivesTimeRemainElement = countdown;
  modal._restoreNextLivesObject = *clockRow;
  modal._currentLivesText = lives;
  modal._restoreOneLifeByWatchAdsButton = watch;
}

}  // namespace

void RegisterRefillLivesModals(engine::World& world) {
  // The loop variable is itself a reference, so the capture binds to the table's row and stays
  // valid after the loop ends.
  for (const RefillLook& look : refillLooks)
    world.RegisterTemplate(std::string(look.key), [&look](GameObject& root) { BuildRefillLives(root, look); });
}

}  // namespace content
