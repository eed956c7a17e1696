#pragma once
// The look of the app's own modals: both settings templates (the menu's and the level's), the rate-us modal and
// the gift-code modal.
#include "engine/scene/World.h"

namespace content {

// Registers the four templates under their modal keys.
void RegisterAppModals(engine::World& world);

}  // namespace content
