#pragma once
#include "engine/scene/World.h"

namespace content {

// The offer popups, each under its modal key.
void RegisterOfferModals(engine::World& world);

}  // namespace content
