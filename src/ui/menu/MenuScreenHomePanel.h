#pragma once
// The home page of the menu: the path of level badges from the player's current level upwards, and the play
// button in the colour of the level that will be loaded.
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/menu/MenuScreenPanel.h"

namespace liveops {
class BattlePassButton;
}

namespace ui {

// One badge of the path: a picture for each way a level can look, of which SetUp shows one.
class MenuScreenHomeLevelButtonElement final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> _passedLevelVisualObject, _normalLevelVisualObject, _hardLevelVisualObject,
      _superHardLevelVisualObject, _nextLevelVisualObject;
  engine::Weak<engine::Text> _normalLevelText, _hardLevelText, _superHardLevelText, _nextLevelText;

  // Badge elementIndex (0: the current level) of a path whose current level index (level number - 1) is
  // currentLevelIndex. The current level shows its difficulty's badge; a later Hard or Super Hard level shows
  // its badge too, a later Normal level the plain next badge. Each shows its own level number.
  void SetUp(int elementIndex, data::LevelDifficultyType currentLevelDifficultyType, int currentLevelIndex);
};

struct MenuScreenHomeLevelButtonElementsHolder {
  // From the current level on, bottom to top of the path.
  std::vector<engine::Weak<MenuScreenHomeLevelButtonElement>> _menuScreenHomeLevelButtonElements;

  // Badge i shows real level L + i, L the player's real current level, in that level's difficulty.
  void SetUp();
};

class MenuScreenHomePanel final : public MenuScreenPanel {
 public:
  MenuScreenHomeLevelButtonElementsHolder _levelButtonElementsHolder;
  // One per difficulty; exactly one shows.
  engine::Weak<engine::Button> _startNormalLevelButton, _startHardLevelButton, _startSuperHardLevelButton;
  // The level number on each play button.
  std::vector<engine::Weak<engine::Text>> _levelTexts;
  engine::Weak<liveops::BattlePassButton> _battlePassButton;

  void Initialize() override;
  void Deinitialize() override { _handlers.Clear(); }
  void SetContextVisibility(bool isVisible) override;
  // Shows the play button of the loaded level's difficulty and sets up the badges.
  void UpdateLevelButtonsElementsVisual();
  // With the pre-level modal unlocked (the remote pre-booster and win-streak levels both at least 1) it opens;
  // otherwise the level starts when a life is left or lives are unlimited, and the refill-lives modal opens
  // when not. A modal that is not built yet is skipped as if it were locked; lives still come first.
  void OnClickStartLevelButton();

 private:
  engine::SubscriptionBag _handlers;
};

}  // namespace ui
