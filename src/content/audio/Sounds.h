#pragma once
// The game's sounds: a template for every sound-effect key (an object with its SoundEffect and clip) and the music
// clips, read from assets/audio/<key>.ogg.
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "platform/Assets.h"

namespace content {

// Registers the templates and music of every key whose file reads; returns the keys that did not (each logged).
// A key without its template is never heard, and the game goes on.
std::vector<std::string> RegisterSounds(engine::World& world, const platform::Assets& assets);

}  // namespace content
