#pragma once
// A small board on which every box mechanic and board booster can be seen at once: trays under frosted ice, with a
// padlock and its counter, carrying a key, screw sets and the screwdriver of their colour, a timed and a
// move-count bomb with their counts, a gate key, the hammer, bomb and rocket, and their effects mid-burst. For
// looking at the art through the real renderer.
#include "engine/scene/GameObject.h"

namespace content {

// Builds the gallery under root, centred on the origin; the board is 12 by 16 units (6 by 8 cells of 2).
void BuildMechanicsGallery(engine::GameObject& root);

}  // namespace content
