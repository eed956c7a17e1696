#pragma once
// The look of the menu: the beach with the drinks stand, the header, the offer column, the pager with the shop,
// home and leaderboard pages, and the tab bar. Needs the kit's skin.
#include "engine/scene/GameObject.h"

namespace ui {
class MenuScreen;
}

namespace content {

// Builds the menu on panel (which fills the screen) and binds it to menu. The pages are ordered shop, home,
// leaderboard; the pager starts on home.
void BuildMenu(engine::GameObject& panel, ui::MenuScreen& menu);

}  // namespace content
