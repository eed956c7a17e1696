// The warnings on the ways out of a level: a picture of what is at stake, one line on it, the choice as the main
// button, and the corner's close to play on.
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/RefillLivesModals.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "levelui/LevelWarningModals.h"

namespace content {

using engine::GameObject;
using engine::Weak;

namespace {

// Builds five warning dialogs with one function template, from a modal class and a constant that
// holds the words, picture and button. BuildWarning lays out the dialog, receives the close and
// confirm buttons through out pointers and stores them in the modal. Four of the warnings are
// registered as small lambdas that pair a class with its look. The retry prompt has a builder of
// its own because its modal also needs the title's text.
struct WarningLook {
  const char* title;
  const char* picture;
  const char* words;
  kit::ButtonStyle style;
  const char* action;
  const char* icon;
  const char* name;  // the main button's object name
};

// Builds the modal of class M under root and returns it; titleOut, when given, takes the ribbon's title.
template <class M>
M& BuildWarning(GameObject& root, const WarningLook& look, Weak<engine::Text>* titleOut = nullptr) {
  // M needs the fields _closeButton and _confirmButton, or the template does not compile. What a
  // press does is up to M; this function only connects the buttons.
  root.GetOrAdd<engine::RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<M>();
  const Theme& theme = kit::Skin::Current().theme();
  Weak<engine::Button> close, confirm;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = look.title, .width = 860, .close = &close},
      {kit::Inset({740, 280}, {kit::Picture({.sprite = look.picture, .size = {230, 230}})}),
       kit::Label({.text = look.words, .size = theme.fonts.body, .box = {740, 130}}),
       kit::Button(
           {.style = look.style, .label = look.action, .icon = look.icon, .size = {600, 150}, .out = &confirm})});
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
  // The title is taken from the first text found under the header. When there is no header or no
  // text in it, titleOut keeps its value, which is an empty reference for the retry prompt.
  if (GameObject* header = parts.panel.Find("Header"); header && titleOut)
    if (auto* title = header->GetInChildren<engine::Text>()) *titleOut = *title;
  close->gameObject().SetName("close");
  // The name comes from the look, so two buttons that both read "Give Up" can still be told apart
  // as "give_up" and "quit".
  confirm->gameObject().SetName(look.name);
  modal._closeButton = close;
  modal._confirmButton = confirm;
  return modal;
}

// The lost life is only announced here. If that rule changes, these words have to change with it.
const WarningLook giveUpLook{"Give Up?",
                             "heart_broken",
                             "Leaving now costs you a life.\nKeep going, you can do it!",
                             kit::ButtonStyle::Danger,
                             "Give Up",
                             "home",
                             "give_up"};
const WarningLook retryLook{
    "Restart?", "heart_broken", "Starting over costs you a life.\nAre you sure?", kit::ButtonStyle::Go, "Restart",
    "replay",   "retry"};
// Label, icon and style match giveUpLook. The looks that leave the level use Danger, while those
// that start it over use Go.
const WarningLook streakQuitLook{"Lose Your Streak?",
                                 "balloon",
                                 "Leaving now pops your win streak\nand costs you a life.",
                                 kit::ButtonStyle::Danger,
                                 "Give Up",
                                 "home",
                                 "quit"};
const WarningLook streakRetryLook{"Lose Your Streak?",
                                  "balloon",
                                  "Starting over pops your win streak\nand costs you a life.",
                                  kit::ButtonStyle::Go,
                                  "Restart",
                                  "replay",
                                  "retry"};
// "Level" is a starting text; the modal gets hold of the label and can replace it.
const WarningLook retryLevelLook{
    "Level", "replay_heart", "So close! Give it\nanother go?", kit::ButtonStyle::Go, "Try Again", "replay", "retry"};

void BuildRetryLevel(GameObject& root) {
  Weak<engine::Text> title;
  auto& modal = BuildWarning<levelui::WarningRetryLevelModal>(root, retryLevelLook, &title);
  modal._levelTitleText = title;
}

}  // namespace

// The lambdas capture nothing, since the looks live at namespace scope and last for the whole
// program.
void RegisterWarningModals(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_WARNING_LOSE_A_LIFE_GIVE_UP_LEVEL), [](GameObject& root) {
    BuildWarning<levelui::WarningLoseALifeGiveUpLevelModal>(root, giveUpLook);
  });
  world.RegisterTemplate(std::string(data::Constant::MODAL_WARNING_LOSE_A_LIFE_RETRY_LEVEL), [](GameObject& root) {
    BuildWarning<levelui::WarningLoseALifeRetryLevelModal>(root, retryLook);
  });
  world.RegisterTemplate(std::string(data::Constant::MODAL_WIN_STREAK_WARN_QUIT), [](GameObject& root) {
    BuildWarning<levelui::WarningLoseStreakQuitLevelModal>(root, streakQuitLook);
  });
  world.RegisterTemplate(std::string(data::Constant::MODAL_WIN_STREAK_WARN_RETRY), [](GameObject& root) {
    BuildWarning<levelui::WarningLoseStreakRetryLevelModal>(root, streakRetryLook);
  });
  // This builder already takes just the root, so it is registered without a wrapper.
  world.RegisterTemplate(std::string(data::Constant::MODAL_WARNING_RETRY_LEVEL), BuildRetryLevel);
}

}  // namespace content
