#pragma once
// How the game starts. LoadingGame sits in the boot scene and swaps it for the game scene. GameInitializer sits in
// the game scene and, at its first frame, brings up every service in one awaited order behind the start-up loading
// panel, then marks set-up as done; the panel fades out and hands back to the initializer, which starts the music
// and compares the app's version with the remote newest and lowest versions.
//
// A step that fails ends the sequence: the failure is logged and reported as a fault, set-up stays not done, and
// the failure view tells the player which step failed, with a way to try again (the game scene is loaded afresh,
// and its initializer runs the whole sequence again) or to quit. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/InitializerLoadingPanel.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace platform {
class Assets;
}

namespace core {

// The scene the boot scene hands over to; the real reload after a failed level stage loads it too.
inline constexpr std::string_view GameSceneKey = "GameScene";
inline constexpr std::string_view BootSceneKey = "BootScene";

// What the host gives the start-up sequence, set before the game scene loads: the game's packed files, which must
// outlive the runtime. Reach it with core::Of<StartUpInputs>().
struct StartUpInputs {
  const platform::Assets* assets = nullptr;
};

// Whether haptic feedback is on, set from the player's vibration setting at the end of start-up.
struct Haptics {
  bool enabled = true;
};

// Starts loading the game scene when it is created, replacing the boot scene; nothing waits for the result.
class LoadingGame final : public engine::Component {
 protected:
  void OnCreate() override;

 private:
  static engine::Task<> LoadGameScene();
};

// Tells the player that start-up failed and at which step. The initializer binds the two buttons.
class StartUpFailureView final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> content;  // hidden until a failure
  engine::Weak<engine::Text> messageText;
  engine::Weak<engine::Button> retryButton, quitButton;

  // Shows the message; the buttons run the actions. Showing again replaces both.
  void Show(std::string message, std::function<void()> retry, std::function<void()> quit);
  void Hide();
  bool IsShowing() const;
  const std::string& Message() const { return _message; }

 private:
  std::string _message;
  engine::Subscription _retryClick, _quitClick;
};

class GameInitializer final : public engine::Component {
 public:
  int targetFrameRate = 60;
  engine::Weak<InitializerLoadingPanel> initializerLoadingPanel;
  engine::Weak<StartUpFailureView> failureView;
  // Templates pooled ahead of the first level, one copy each; keys the world does not know are skipped.
  std::vector<std::string> preloadedTemplates;

  // False while the sequence runs (and after it failed); true once set-up is done. Per runtime.
  static bool IsSettingThingsUp();
  // The step the running or failed sequence is at, for the failure message and the log.
  const std::string& CurrentStep() const { return _step; }
  // Whether the app's version is above `versionOnRemoteConfig` (or equal to it, with includeEqual), comparing
  // the parts both texts have, split at ".". A part that is not a 32-bit number (an empty text too) gives true,
  // so a missing or malformed remote version never prompts.
  static bool IsHigherThanVersion(std::string_view appVersion, std::string_view versionOnRemoteConfig,
                                  bool includeEqual);
  // The version check after the panel has gone: nothing at the newest version; the soft prompt at the lowest
  // until it has been closed twice; else the forced prompt.
  static void CheckVersionUpdate();
  // Waits (one second of scaled time between looks) until the attribution SDK has segmented the player, asks for
  // the advertising id and starts the audience check for a Blended player. Not tied to the initializer.
  static engine::Task<> DoCpdCheckForever();
  // Anti-aliasing samples for the device's memory: 4 from 8001 MB, none up to 3000 MB, else 2.
  static int GameSettings(int memoryMb);

  // Raised once the panel has faded out and the music and version check have run.
  engine::Event<> completed;

 protected:
  void Start() override;

 private:
  static engine::Task<> RunSequence(engine::Weak<GameInitializer> self, engine::CancellationToken token);
  void OnCompleted();
  void OnFailed(std::string_view message);
  static void Retry();

  std::string _step;
};

}  // namespace core
