#pragma once
// Registers the sandbox store's dialog under its template key.
#include "engine/scene/World.h"

namespace content {

void RegisterSandboxStoreDialog(engine::World& world);

}  // namespace content
