#pragma once
// The game's two scenes and the small views they place:
// - the boot scene: the scene manager with its covers, the attribution module, the session counters and the
//   hand-over to the game scene;
// - the game scene: the start-up initializer behind the loading panel, the failure view, the director with its
//   seven level managers, the navigator, the top bar with the lives widget, and the reminders' controller;
// - templates by key: the lives widget and the resource row, for the screens and offers that show them.
#include "engine/scene/World.h"

namespace flow {
class CameraManager;
}
namespace levelui {
class GameScreen;
}

namespace content {

inline constexpr const char* LivesElementKey = "lives_element";
inline constexpr const char* ResourceElementKey = "resource_element";

// Canvas order of the game's input blocker: over its screens, modals and flying rewards; under the start-up
// panels, the scene manager's covers, and the store's and ads' own screens, which stay usable while it is up.
inline constexpr int InteractionBlockerSortOrder = 18000;

// Canvas order of the start-up failure view: over the loading panel, under the scene manager's covers.
inline constexpr int StartUpFailureSortOrder = 19200;

// Registers the two scenes (under core::BootSceneKey and core::GameSceneKey) and the two templates, and the
// start-up screens they use. Building them needs the kit's skin.
void RegisterGameScenes(engine::World& world);

// Has the board camera frame each board clear of the HUD's top bar and its booster bar.
void KeepBoardClearOfHud(flow::CameraManager& cameras, const levelui::GameScreen& hud);

}  // namespace content
