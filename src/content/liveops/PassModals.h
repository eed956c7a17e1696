#pragma once
#include "engine/scene/World.h"

namespace liveops {
class BattlePassButton;
}

namespace content {

// The monthly pass's modals and popups, each under its key in both themes.
void RegisterPassModals(engine::World& world);
// The pass button of the menu's home page, hidden until the pass manager shows it.
void BuildPassButton(engine::GameObject& parent, engine::Weak<liveops::BattlePassButton>* out);

}  // namespace content
