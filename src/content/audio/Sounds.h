#pragma once
// The game's sounds: a template for every sound-effect key (an object with its SoundEffect and clip) and the music
// clips, read from assets/audio/<key>.ogg.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"
#include "platform/Assets.h"

namespace content {

// One sound read and decoded: its clip, or why there is none.
struct DecodedSound {
  std::string key;
  bool music = false;
  std::shared_ptr<engine::AudioClip> clip;
  std::string problem;
};

// Reads and decodes every sound-effect and music key. It touches neither a world nor the log, so it may run on
// another thread while the window is being made.
std::vector<DecodedSound> DecodeSounds(const platform::Assets& assets);

// Registers the templates and music of every decoded key; returns the keys that did not read (each logged). A key
// without its template is never heard, and the game goes on.
std::vector<std::string> RegisterSounds(engine::World& world, std::vector<DecodedSound> sounds);

}  // namespace content
