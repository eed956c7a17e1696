#pragma once
// Opens the developer panel. A gesture area raises its gesture; the first time in a run the manager then shows
// the access-code prompt, and the right code (the build's setting, compared with the trimmed input, letter case
// and all) opens the panel, adds the cheat pages once and marks the device as trusted, so that later a single
// touch of the area brings up the prompt. Once the code has been typed in a run, the gesture opens the panel at
// once. A wrong code closes the prompt without a word.
//
// A scene component; the content that builds the game scene makes it with its prompt. Main thread only.
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class InputField;
}  // namespace engine

namespace devtools {

class DebugGestureCheck;

class DebugManager final : public core::SceneSingleton<DebugManager> {
 public:
  // The accepted code, empty until it has been typed in this run; kept for the rest of the run, across scene
  // loads.
  static std::string& CorrectEnteredPassword();
  // The build's access code; empty (nothing opens the panel) when the build has none.
  static std::string AccessCode();

  // Listens to a gesture area's gesture; areas inside modals call it when they start.
  void Watch(DebugGestureCheck& gesture);

  void OnClickShowCheatButton();
  void OnClickOkPassswordButton();
  void OnClickClosePasswordButton();
  // Adds one of each cheat page's behaviour to this object, once per manager; a type that fails to be added is
  // logged and the others are still added.
  void AddDebugMethods();
  bool IsPromptShown() const;

  engine::Weak<engine::GameObject> _passwordPanel;
  engine::Weak<engine::InputField> _passwordField;
  engine::Weak<engine::Button> _okPasswordButton;
  engine::Weak<engine::Button> _closePasswordButton;
  engine::Weak<DebugGestureCheck> _showCheatGesture;  // the area that last raised its gesture
  bool _hasAddedDebugMethods = false;

 protected:
  void Start() override;

 private:
  void ShowPrompt();
  void ShowPanel();
  void HidePrompt();

  engine::SubscriptionBag _subscriptions;
  std::vector<engine::Weak<DebugGestureCheck>> _gestures;
};

}  // namespace devtools
