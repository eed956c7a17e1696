#pragma once
// The screens around start-up and scene changes, each a template by key: the scene manager with its covers and
// the app-update prompt (kept for the whole run), the start-up loading panel, and the internet-required panel.
#include <string>
#include <vector>

#include "content/Theme.h"
#include "engine/scene/World.h"

namespace content {

inline constexpr const char* SceneManagerKey = "scene_manager";
inline constexpr const char* LoadingPanelKey = "loading_panel";
inline constexpr const char* InternetRequiredKey = "internet_required";

// Canvas order of the screens: over the game's own canvases, under the navigation's input shield.
inline constexpr int LoadingPanelSortOrder = 19000;
inline constexpr int InternetRequiredSortOrder = 19500;
inline constexpr int SceneManagerSortOrder = 20000;

// Registers the three templates. Building them needs the kit's skin.
void RegisterStartUpScreens(engine::World& world);

// The pictures the start-up cover draws with the kit's skin on that theme: all a window needs for its first frame.
std::vector<std::string> StartUpCoverPictures(const Theme& theme);
// The sky with the logo, as the scene manager shows it while the game scene loads, over a whole-window canvas on
// `root`: the window's first frame, drawn before the rest of the game is put together. Needs the kit's skin
// and the cover's pictures.
void BuildStartUpCover(engine::GameObject& root);

}  // namespace content
