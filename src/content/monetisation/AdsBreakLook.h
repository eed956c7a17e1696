#pragma once
// Registers the "Ad break" overlay shown for a moment before an interstitial.
#include "engine/scene/World.h"

namespace content {

void RegisterAdsBreak(engine::World& world);

}  // namespace content
