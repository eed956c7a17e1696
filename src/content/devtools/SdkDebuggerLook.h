#pragma once
// Registers the SDK debugger and its ad-unit panel under their modal keys.
#include "engine/scene/World.h"

namespace content {

void RegisterSdkDebugger(engine::World& world);

}  // namespace content
