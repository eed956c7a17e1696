#pragma once
// The weekly race's screens: the race modal, the start modal, the progress modal with its lanes, the menu's race
// button and the standings on the level-win modal.
#include "engine/scene/World.h"

namespace levelui {
class ResultWinModal;
}
namespace ui {
class MenuScreen;
}

namespace content {

// The three race modals, each under its key.
void RegisterRaceModals(engine::World& world);
// The race's button in a column of the menu; its win flights start at the middle of `screen`.
void BuildRaceButton(engine::GameObject& column, engine::GameObject& screen, ui::MenuScreen& menu);
// The race standings of the level-win modal: one chip per driver, the player's first. Hidden until filled.
void BuildRaceStandings(engine::GameObject& parent, levelui::ResultWinModal& modal);

}  // namespace content
