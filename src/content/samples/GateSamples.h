#pragma once
// A board to look at the gates by: a 10 x 12 board with thirty trays, nine gates on all four sides over every
// track shape, a hundred cups, and an iced, a padlocked and an open-close gate. The gates run their real queues
// against a stand-in level that never hands a cup over, so the picture holds still once the cups have arrived.
#include "engine/scene/World.h"

namespace content {

inline constexpr const char* GateSamplesSceneKey = "GateSamples";

// Registers the scene and the gate templates. The runtime must hold the render and tween systems, and the block
// colour table must be loaded.
void RegisterGateSamples(engine::World& world);

}  // namespace content
