#pragma once
// The weekend balloon streak's screens: the ladder with its balloon and chests, the announcement, the end popup
// that hands out what the event still owed, the guide, and the menu's button.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace ui {
class MenuScreen;
}

namespace content {

void RegisterBalloonStreakModals(engine::World& world);
// The menu's button of the event, as a slot of an offer column.
void BuildWinStreakButton(engine::GameObject& column, ui::MenuScreen& menu);

}  // namespace content
