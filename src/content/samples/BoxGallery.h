#pragma once
// A scene in which every box can be seen: the fourteen shapes and the tutorial box, then a multi-colour box, an
// outer layer, closed shutters, ice, riveted stone, arrows, two clamped boxes and a box held up with its outline.
#include "engine/scene/World.h"

namespace content {

inline constexpr const char* BoxGallerySceneKey = "BoxGallery";

// Registers the gallery's scene and the box templates. The runtime must hold the render, physics and tween
// systems.
void RegisterBoxGallery(engine::World& world);

}  // namespace content
