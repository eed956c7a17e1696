#pragma once
// The menu panel of the root screen in its first form: the player's level, coins and lives, and the play button
// that starts the current level.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/LevelScreens.h"
#include "ui/screens/PreloadedScreen.h"

namespace ui {

class MenuScreen final : public PreloadedScreen, public flow::ContextPanel {
 public:
  engine::Weak<engine::Button> _playButton;
  engine::Weak<engine::Text> _levelText, _coinsText, _livesText;

  void Initialize() override;
  void Deinitialize() override;
  void SetContextVisibility(bool isVisible, bool isWin) override;
  void ShowPanel(bool isWin) override { SetContextVisibility(true, isWin); }
  void HidePanel(bool isWin) override { SetContextVisibility(false, isWin); }
  void OnResourceUpdated(const flow::ResourceEventData& resourceEventData) override;
  // Starts the level when a life is left (or lives are unlimited); otherwise opens the refill-lives modal.
  void OnClickStartLevelButton();
  void Refresh();

 private:
  engine::Subscription _play;
};

}  // namespace ui
