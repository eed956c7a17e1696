#pragma once
// The look of the modals around a level's start: the pre-level modal with its boosters and win streak, the
// introduction of a new board mechanic, and the no-timer offer. RegisterLevelScreens registers them.
#include "engine/scene/World.h"

namespace content {

void RegisterPreLevelModal(engine::World& world);
void RegisterNewMechanicModal(engine::World& world);
void RegisterNoTimerModal(engine::World& world);

}  // namespace content
