#include "ui/screens/MenuScreen.h"

#include <algorithm>

#include "core/ui/Toast.h"
#include "data/definitions/Constant.h"
#include "data/local/LocalDataManager.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "ui/UiServices.h"
#include "ui/UiText.h"
#include "ui/navigation/ScreenNavigator.h"

namespace ui {

void MenuScreen::Initialize() {
  PreloadedScreen::Initialize();
  if (engine::Button* play = _playButton.Get()) _play = play->onClick.Subscribe([this] { OnClickStartLevelButton(); });
  Refresh();
}

void MenuScreen::Deinitialize() {
  PreloadedScreen::Deinitialize();
  _play.Reset();
}

void MenuScreen::SetContextVisibility(bool visible, bool isWin) {
  PreloadedScreen::SetContextVisibility(visible, isWin);
  if (visible) Refresh();
}

void MenuScreen::OnResourceUpdated(const flow::ResourceEventData&) {
  if (isVisible) Refresh();
}

void MenuScreen::Refresh() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  if (engine::Text* text = _levelText.Get()) text->text = "Level " + std::to_string(local.RealCurrentLevel());
  if (engine::Text* text = _coinsText.Get()) text->text = GroupedNumber(local.GetResource(data::ResourceType::Coin));
  if (engine::Text* text = _livesText.Get())
    text->text =
        local.IsInUnlimitedLivesStatus() ? "Free" : std::to_string(local.GetResource(data::ResourceType::Lives));
}

void MenuScreen::OnClickStartLevelButton() {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  UiServices& services = UiServices::Current();
  services.PlaySound("sfx_click_button");
  if (local.IsInUnlimitedLivesStatus() || local.GetResource(data::ResourceType::Lives) > 0) {
    services.LoadLevelAndSwitchContext();
    return;
  }
  if (engine::Runtime::Current().world().HasTemplate(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME)) {
    Run(ScreenNavigator::Instance().LoadModal({.key = std::string(data::Constant::MODAL_REFILL_LIVES_PLAY_GAME)}));
  } else {
    core::ToastManager::Instance().Show("No lives left: one comes back every 30 minutes");
  }
}

}  // namespace ui
