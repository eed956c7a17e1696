#pragma once
// The look of the boosters: the HUD's booster bar with its offer, hint and usage views, and the booster shops and
// booster introductions, built from the widget kit.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace levelui {
class GameScreen;
}

namespace content {

// The in-level and pre-level booster shops and the three booster introductions, keyed by their modal keys.
void RegisterBoosterScreens(engine::World& world);
// The bar's three buttons in `bar` (a slot in the HUD's bottom strip), and over the HUD `panel` the booster offer,
// the hint after an introduction and the views while a hammer or a bomb is in use.
void BuildBoosterBar(engine::GameObject& bar, engine::GameObject& panel, levelui::GameScreen& hud);

}  // namespace content
