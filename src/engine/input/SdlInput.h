#pragma once
// Turns SDL's window events into Input events, for the app's event loop. Positions become drawable pixels from
// the top left: SDL gives mouse positions in window points and touches in 0..1 of the window.
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class Input;

// windowSize is in points, drawableSize in pixels (they differ on high-density screens). Returns whether the
// event was input. Mouse events that SDL makes up from touches are dropped, so a finger counts once. The mouse
// is pointer 0; finger n is pointer n + 1 in the order SDL numbers them.
bool FeedSdlEvent(Input& input, const SDL_Event& event, Vec2 windowSize, Vec2 drawableSize);

}  // namespace engine
