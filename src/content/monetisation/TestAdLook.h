#pragma once
// Registers the test-ad service's screens (the test ad, the test banner, the debugger) under their template keys.
#include "engine/scene/World.h"

namespace content {

void RegisterTestAdScreens(engine::World& world);

}  // namespace content
