/*
 * Puts an access code between a gesture and the developer panel. Watched areas raise their
 * gesture, which leads to the prompt until a code has been accepted in this run and straight to
 * the panel after that. The OK button compares the input with AccessCode; a match is stored, opens
 * the panel and marks the watched areas. The steps that show or hide something tolerate a missing
 * prompt, field or panel.
 */
#include "devtools/DebugManager.h"

#include <exception>

#include "core/CoreState.h"
#include "core/sdk/Settings.h"
#include "data/definitions/BuildSettings.h"
#include "devtools/DebugBehavior.h"
#include "devtools/DebugGestureCheck.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPanel.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace devtools {

namespace {

struct AcceptedCode {
  std::string text;
};

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view blank = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

engine::DebugPanel* Panel() { return engine::Runtime::Current().FindSystem<engine::DebugPanel>(); }

}  // namespace

std::string& DebugManager::CorrectEnteredPassword() { return core::Of<AcceptedCode>().text; }

std::string DebugManager::AccessCode() {
  if (!core::Setting<data::BuildSettings>::IsExist()) return {};
  const data::BuildSettings* settings = core::Setting<data::BuildSettings>::Instance();
  return settings ? settings->debugAccessCode : std::string();
}

void DebugManager::Start() {
  _hasAddedDebugMethods = false;
  if (engine::Button* ok = _okPasswordButton.Get())
    _subscriptions += ok->onClick.Subscribe([this] { OnClickOkPassswordButton(); });
  if (engine::Button* close = _closePasswordButton.Get())
    _subscriptions += close->onClick.Subscribe([this] { OnClickClosePasswordButton(); });
  if (DebugGestureCheck* gesture = _showCheatGesture.Get()) Watch(*gesture);
}

void DebugManager::Watch(DebugGestureCheck& gesture) {
  // Start and the area itself can both register the same area; a second subscription would run the
  // handler twice per gesture.
  for (const auto& watched : _gestures)
    if (watched.Get() == &gesture) return;
  std::erase_if(_gestures, [](const engine::Weak<DebugGestureCheck>& g) { return !g.Get(); });
  _gestures.emplace_back(gesture);
  // The handler holds the area weakly, so a subscription that outlives its area carries no
  // dangling pointer.
  engine::Weak<DebugGestureCheck> weak(gesture);
  _subscriptions += gesture.gestureComplete.Subscribe([this, weak] {
    _showCheatGesture = weak;
    OnClickShowCheatButton();
  });
}

void DebugManager::OnClickShowCheatButton() {
  if (CorrectEnteredPassword().empty()) {
    ShowPrompt();
    return;
  }
  HidePrompt();
  ShowPanel();
}

void DebugManager::OnClickOkPassswordButton() {
  engine::InputField* field = _passwordField.Get();
  std::string_view typed = Trimmed(field ? field->Text() : std::string_view());
  std::string code = AccessCode();
  // The empty test matters: without it, a build with no code would accept an empty input.
  if (code.empty() || typed != code) {
    HidePrompt();
    if (engine::DebugPanel* panel = Panel()) panel->Hide();
    return;
  }
  CorrectEnteredPassword() = code;
  HidePrompt();
  ShowPanel();
  // Areas read the stored mark only in OnCreate, so those already alive must be told here.
  for (const auto& watched : _gestures)
    if (DebugGestureCheck* gesture = watched.Get()) gesture->CheatOk();
}

void DebugManager::OnClickClosePasswordButton() {
  HidePrompt();
  if (engine::DebugPanel* panel = Panel()) panel->Hide();
}

void DebugManager::AddDebugMethods() {
  if (_hasAddedDebugMethods) return;
  // Set before the loop, so a page that fails to be added is not retried, and the others are not
  // added twice, the next time the panel opens.
  _hasAddedDebugMethods = true;
  for (const DebugBehaviorType& type : DebugBehaviorTypes()) {
    try {
      type.add(gameObject());
    } catch (const std::exception& e) {
      engine::LogError("developer panel: {} was not added: {}", type.name, e.what());
    }
  }
}

bool DebugManager::IsPromptShown() const {
  const engine::GameObject* prompt = _passwordPanel.Get();
  return prompt && prompt->ActiveSelf();
}

void DebugManager::ShowPrompt() {
  engine::GameObject* prompt = _passwordPanel.Get();
  if (!prompt) return;
  prompt->SetActive(true);
  if (engine::InputField* field = _passwordField.Get()) {
    // Clears what was typed last time, so the prompt opens empty.
    field->SetTextWithoutNotify("");
    field->Activate();
  }
}

void DebugManager::HidePrompt() {
  if (engine::InputField* field = _passwordField.Get()) field->Deactivate();
  if (engine::GameObject* prompt = _passwordPanel.Get()) prompt->SetActive(false);
}

void DebugManager::ShowPanel() {
  // Pages are added before the panel shows, so its first opening already has them.
  AddDebugMethods();
  if (engine::DebugPanel* panel = Panel()) panel->Show();
}

}  // namespace devtools
