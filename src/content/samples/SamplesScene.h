#pragma once
// The engine's samples: one scene in which everything the engine offers can be seen and touched. A tilted board
// of trays and tumblers, an L-shaped tray that can be dragged against the walls, bubbles, and a dialog built from
// the widget kit over a HUD.
#include "engine/scene/World.h"

namespace content {

inline constexpr const char* SamplesSceneKey = "Samples";
inline constexpr const char* SampleDialogKey = "prefab_modal_sample";

// Registers the samples scene and its dialog's template. The runtime must hold the render, physics, tween, UI,
// navigation and kit skin systems.
void RegisterSamples(engine::World& world);

}  // namespace content
