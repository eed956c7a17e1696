#pragma once
// The developer panel's way in: the debug manager with its access-code prompt, and the hidden gesture areas.
namespace engine {
class GameObject;
}

namespace content {

// Over the game's screens, modals and test ads, under the touch rings.
inline constexpr int DebugPromptSortOrder = 30800;

// The debug manager on `root`, on a canvas of its own, with its prompt (hidden).
void BuildDebugManager(engine::GameObject& root);
// Makes a label or picture the hidden gesture area that opens the prompt.
void AddDebugGestureArea(engine::GameObject& area);

}  // namespace content
