/*
 * Puts a debug manager on its own canvas together with a hidden access-code prompt, and turns
 * existing UI objects into gesture areas. The prompt's buttons and input field come back through
 * weak handles, which are passed to the manager once the dialog stands; the prompt is switched off
 * last.
 */
#include "content/devtools/DeveloperTools.h"

#include "content/kit/Kit.h"
#include "content/kit/TextInput.h"
#include "devtools/DebugGestureCheck.h"
#include "devtools/DebugManager.h"
#include "devtools/ScreenshotCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace content {

using engine::GameObject;
using engine::Weak;

void BuildDebugManager(GameObject& root) {
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = DebugPromptSortOrder;
  auto& manager = root.Add<devtools::DebugManager>();
  root.Add<devtools::MyTools>();  // Shift+S on a desktop keyboard
  GameObject& prompt = kit::Stretched(root, "AccessPrompt");
  // Empty until the dialog's parts are built inside kit::Dialog, which fills them through .out, so
  // they may be read or copied to the manager only after that call.
  Weak<engine::Button> close, open;
  Weak<engine::InputField> field;
  const Theme& theme = kit::CurrentTheme();
  kit::Dialog(
      prompt, {.title = "Developer", .width = 860, .close = &close},
      {kit::Inset({740, 240}, {kit::Picture({.sprite = "lock", .size = {200, 200}})}),
       kit::Label(
           {.text = "Type the access code to open the developer panel.", .size = theme.fonts.body, .box = {740, 120}}),
       kit::TextInput({.placeholder = "Access code", .size = {700, 130}, .characterLimit = 24, .out = &field}),
       kit::Button({.label = "Open", .size = {520, 150}, .out = &open})});
  if (engine::Button* b = close.Get()) b->gameObject().SetName("close");
  if (engine::Button* b = open.Get()) b->gameObject().SetName("open");
  if (engine::InputField* input = field.Get()) input->gameObject().SetName("code");
  manager._passwordPanel = prompt;
  manager._passwordField = field;
  manager._okPasswordButton = open;
  manager._closePasswordButton = close;
  prompt.SetActive(false);
}

// The area needs its Graphic before this call: the flag is set once, here, and a graphic added
// later keeps its own setting.
void AddDebugGestureArea(GameObject& area) {
  // A label catches no touch of its own: the area's graphic is made to.
  if (auto* graphic = area.Get<engine::Graphic>()) graphic->raycastTarget = true;
  area.Add<devtools::DebugGestureCheck>();
}

}  // namespace content
