#pragma once
// A runtime with the player data, the event hub, the UI with the game's font and pictures, tweens, navigation and
// the game's UI layers built by content: the root screen (menu and HUD), the modals layer and the navigator.
#include <gtest/gtest.h>

#include <stdexcept>

#include "content/KitFixture.h"
#include "content/screens/LevelScreens.h"
#include "data/config/ConfigDataManager.h"
#include "data/level/LevelLibrary.h"
#include "data/local/LocalDataFixture.h"
#include "engine/navigation/Navigation.h"
#include "engine/tween/TweenSystem.h"
#include "flow/GameDirector.h"
#include "levelui/GameScreen.h"
#include "levelui/LevelUiState.h"
#include "platform/Assets.h"
#include "ui/UiServices.h"
#include "ui/navigation/Modal.h"
#include "ui/navigation/ScreenNavigator.h"
#include "ui/screens/MenuScreen.h"

namespace levelui::testing {

class LevelUiTest : public data::testing::LocalDataTest {
 protected:
  explicit LevelUiTest(float density = 0.25f) {
    runtime.AddSystem<engine::TweenSystem>(400, 20);
    runtime.AddSystem<engine::Navigation>();
    engine::Font& font =
        ui.LoadFont("fredoka", (content::test::assetFolder / "fonts" / "Fredoka-SemiBold.ttf").string(),
                    (content::test::assetFolder / "fonts" / "Fredoka-Bold.ttf").string());
    content::test::LoadSprites(ui, density);
    runtime.AddSystem<content::kit::Skin>(ui, &font, content::StandardTheme());
    content::RegisterLevelScreens(runtime.world());
    canvas.Add<engine::Canvas>();
    data::ConfigDataManager::Instance().Setup(assets, library, inputs);
  }

  // The level configuration's inputs: level 1, no hard levels unless a test adds them.
  struct Inputs final : data::ConfigDataInputs {
    int32_t OurUsedLevels() const override { return 100; }
    const std::vector<int32_t>& HardLevels() const override { return hard; }
    const std::vector<int32_t>& SuperHardLevels() const override { return superHard; }
    int32_t DataCurrentLevel() const override { return current; }
    std::vector<int32_t> hard, superHard;
    int32_t current = 1;
  };
  // Builds the layers and initialises the navigator, as the start-up sequence does.
  content::GameUi& Build() {
    gameUi.emplace(content::BuildGameUi(canvas));
    gameUi->navigator.Initialize();
    Frames(2);
    return *gameUi;
  }
  // The layers Build made; asking before Build fails the test, by an exception the test reports.
  content::GameUi& Ui() {
    if (!gameUi) throw std::logic_error("the layers are not built yet");
    return *gameUi;
  }
  ui::ScreenNavigator& Navigator() { return Ui().navigator; }
  engine::WindowContainer& Modals() { return *Navigator().ModalsContainer(); }
  std::vector<std::string> OpenModals() {
    std::vector<std::string> names;
    for (const auto& w : Modals().Windows())
      if (w) names.push_back(w->gameObject().Name());
    return names;
  }
  template <class T>
  T* Top() {
    return dynamic_cast<T*>(Modals().Top());
  }
  template <class T>
  void Run(engine::Task<T> task, int frames = 120) {
    for (int i = 0; i < frames && !task.IsDone(); ++i) Frames(1);
    ASSERT_TRUE(task.IsDone());
    if (task.IsFaulted()) task.Result();
  }
  // Ends the level as the director does: the flags, then the result.
  void EndLevel(data::LevelEndType type) {
    auto& flags = flow::GameDirector::Flags();
    flags.IsGameplayStarted = true;
    flags.IsGameEnded = true;
    flags.IsGameWin = type == data::LevelEndType::Won;
    flags.LastLevelEndType = type;
    flow::EventDispatcher()->LevelResultCalculated.Raise(type);
  }
  int64_t Coins() { return Local().GetResource(data::ResourceType::Coin); }

  platform::Assets assets{content::test::assetFolder, files};
  data::LevelLibrary library{assets, data::IntegerEncryptor({7919, 13})};
  Inputs inputs;
  engine::UiSystem& ui = runtime.AddSystem<engine::UiSystem>(nullptr, 4096);
  engine::GameObject& canvas = engine::GameObject::Create("Canvas");
  std::optional<content::GameUi> gameUi;
};

}  // namespace levelui::testing
