#pragma once
// The board's floor, walls and locked tiles as pooled templates: "Grid" (the board with its holders and the drag
// walls' collider), "GridSlot" (a chequered floor tile with a colour-path stripe and its barrier), "GridBlockade",
// the three border pieces that make the cream rim, and "GridAdGroup" with its six tile modules.
#include "engine/scene/World.h"

namespace content {

// Registers every grid template with the world. Call once, where the game's content is registered.
void RegisterGridTemplates(engine::World& world);

}  // namespace content
