/*
 * Draws the menu's home page from the stored level and the configured difficulties, and turns a
 * click on a play button into a modal, a level start or a toast. Initialize subscribes the play
 * buttons and draws the page once; each later showing, through SetContextVisibility, draws it
 * again, so a level won in between appears. Drawing passes from the panel to the badge holder,
 * which looks up the difficulty of each badge's level and hands it on.
 */
#include "ui/menu/MenuScreenHomePanel.h"

#include <string>

#include "core/ui/Toast.h"
#include "data/config/ConfigDataManager.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "data/remote/FirebaseManager.h"
#include "engine/Runtime.h"
#include "engine/scene/World.h"
#include "liveops/pass/BattlePassButton.h"
#include "ui/UiServices.h"
#include "ui/navigation/ScreenNavigator.h"
#include "util/LiveHandles.h"

namespace ui {

using data::LevelDifficultyType;

namespace {

using util::live::SetActive;

void SetHomeText(const engine::Weak<engine::Text>& text, int number) {
  if (engine::Text* t = text.Get()) t->text = std::to_string(number);
}

bool HasTemplate(std::string_view key) { return engine::Runtime::Current().world().HasTemplate(std::string(key)); }

}  // namespace

void MenuScreenHomeLevelButtonElement::SetUp(int elementIndex, LevelDifficultyType difficulty, int currentLevelIndex) {
  SetActive(_passedLevelVisualObject, false);
  // currentLevelIndex counts from 0, so at level 12 it is 11: badge 0 gets 11 + 1 + 0 = 12 and
  // badge 2 gets 14.
  int number = currentLevelIndex + 1 + elementIndex;
  // The current level is marked even when it is Normal. The calls below also switch the unused
  // pictures off, because the same badge is set up again on later showings and may have had
  // another look.
  bool marked = elementIndex == 0 || difficulty != LevelDifficultyType::Normal;
  SetActive(_nextLevelVisualObject, !marked);
  SetActive(_normalLevelVisualObject, marked && difficulty == LevelDifficultyType::Normal);
  SetActive(_hardLevelVisualObject, difficulty == LevelDifficultyType::Hard);
  SetActive(_superHardLevelVisualObject, difficulty == LevelDifficultyType::SuperHard);
  if (!marked) {
    SetHomeText(_nextLevelText, number);
    return;
  }
  switch (difficulty) {
    case LevelDifficultyType::Hard:
      SetHomeText(_hardLevelText, number);
      break;
    case LevelDifficultyType::SuperHard:
      SetHomeText(_superHardLevelText, number);
      break;
    case LevelDifficultyType::Normal:
      SetHomeText(_normalLevelText, number);
      break;
  }
}

void MenuScreenHomeLevelButtonElementsHolder::SetUp() {
  int level = data::LocalDataManager::Instance().RealCurrentLevel();
  const data::ConfigDataManager& config = data::ConfigDataManager::Instance();
  // An empty slot is skipped without shifting the others: the number comes from the slot, so slot
  // 3 still shows level + 3.
  for (size_t i = 0; i < _menuScreenHomeLevelButtonElements.size(); ++i)
    if (MenuScreenHomeLevelButtonElement* badge = _menuScreenHomeLevelButtonElements[i].Get())
      badge->SetUp(int(i), config.LevelDifficulty(level + int(i)), level - 1);
}

void MenuScreenHomePanel::Initialize() {
  // Clearing first keeps a second Initialize from subscribing a button twice, which would run each
  // click twice. The handlers capture a plain this, so they must not outlive the panel.
  _handlers.Clear();
  for (const auto* button : {&_startNormalLevelButton, &_startHardLevelButton, &_startSuperHardLevelButton})
    if (engine::Button* b = button->Get()) _handlers += b->onClick.Subscribe([this] { OnClickStartLevelButton(); });
  UpdateLevelButtonsElementsVisual();
  if (liveops::BattlePassButton* pass = _battlePassButton.Get()) pass->Setup();
}

void MenuScreenHomePanel::SetContextVisibility(bool isVisible) {
  if (isVisible) UpdateLevelButtonsElementsVisual();
}

void MenuScreenHomePanel::UpdateLevelButtonsElementsVisual() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The difficulty comes from GetDataCurrentLevel, while the button texts and the badges use
  // RealCurrentLevel. Where the two differ, the play button can show another difficulty than badge
  // 0.
  LevelDifficultyType difficulty = data::ConfigDataManager::Instance().LevelDifficulty(local.GetDataCurrentLevel());
  SetActive(_startNormalLevelButton, difficulty == LevelDifficultyType::Normal);
  SetActive(_startHardLevelButton, difficulty == LevelDifficultyType::Hard);
  SetActive(_startSuperHardLevelButton, difficulty == LevelDifficultyType::SuperHard);
  for (const auto& text : _levelTexts)
    if (engine::Text* t = text.Get()) t->text = "Level " + std::to_string(local.RealCurrentLevel());
  _levelButtonElementsHolder.SetUp();
}

void MenuScreenHomePanel::OnClickStartLevelButton() {
  UiServices& services = UiServices::Current();
  services.PlaySound("sfx_click_button");
  const data::FirebaseManager& remote = data::FirebaseManager::Instance();
  ScreenNavigator& navigator = ScreenNavigator::Instance();
  // Lives are not looked at on this path; the check below runs only when the modal does not open.
  if (remote.pre_booster_unlock_lv >= 1 && remote.win_streak_unlock_lv >= 1 &&
      HasTemplate(data::Constant::MODAL_GAME_PREPARE)) {
    Run(navigator.LoadModal({.key = std::string(data::Constant::MODAL_GAME_PREPARE)}));
    return;
  }
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (local.IsInUnlimitedLivesStatus() || local.GetResource(data::ResourceType::Lives) > 0) {
    services.LoadLevelAndSwitchContext();
    return;
  }
  if (HasTemplate(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME))
    Run(navigator.LoadModal({.key = std::string(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME)}));
  else
    core::ToastManager::Instance().Show("No lives left: one comes back every 30 minutes");
}

}  // namespace ui
