#pragma once
// The look of the navigator's layers, the root screen with its menu and in-level panels, and the level's result
// modals, built from the widget kit.
//
// The game scene calls RegisterLevelScreens once (with the templates of the other scenes) and BuildGameUi on its
// canvas; then the start-up sequence calls ui::ScreenNavigator::Initialize, which sets up the root screen.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ui {
class MenuScreen;
class ScreenNavigator;
}  // namespace ui
namespace levelui {
class GameScreen;
}

namespace content {

// The templates of the win, stage-complete and every lose modal, keyed by their modal keys.
void RegisterLevelScreens(engine::World& world);
// The modal that opens ad-locked board tiles (UnlockSpaceScreen.cpp); RegisterLevelScreens registers it too.
void RegisterUnlockSpaceModal(engine::World& world);

// The coin counter in a modal's top right corner, laid exactly over the HUD's; with plus, a buy-coins button hangs
// past its right end. Returns the counter.
engine::GameObject& ModalCoinCounter(engine::GameObject& root, engine::Weak<engine::Text>* value,
                                     engine::Weak<engine::Button>* plus);

struct GameUi {
  ui::ScreenNavigator& navigator;
  ui::MenuScreen& menu;
  levelui::GameScreen& hud;
};

// Under canvas: the screens layer with the root screen (the menu panel, shown, and the in-level panel, hidden), the
// modals layer, the hard-level warnings and the purchase wait screen; the navigator on its own object.
GameUi BuildGameUi(engine::GameObject& canvas);

}  // namespace content
