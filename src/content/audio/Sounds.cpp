/*
 * Sound loading runs in two steps: decoding turns each configured key into a record, and
 * registration consumes those records. A failed read or decode travels in its record as a null
 * clip plus the reason, so one bad file does not stop the rest. Music then goes to the shared
 * library, while each effect becomes a world template.
 */
#include "content/audio/Sounds.h"

#include <cstddef>
#include <span>

#include "engine/core/Log.h"
#include "presentation/audio/AudioConstants.h"
#include "presentation/audio/AudioLibrary.h"
#include "presentation/audio/SoundEffect.h"

namespace content {

namespace {

DecodedSound DecodeSound(const platform::Assets& assets, std::string_view key, bool music) {
  DecodedSound sound{.key = std::string(key), .music = music, .clip = nullptr, .problem = {}};
  auto bytes = assets.Read("audio/" + sound.key + ".ogg");
  if (!bytes) {
    sound.problem = bytes.Message();
    return sound;
  }
  // The span below only borrows these bytes, so the read result must outlive the decode call.
  const std::string& data = bytes.Value();
  sound.clip =
      engine::AudioClip::FromFile(sound.key, std::as_bytes(std::span(data.data(), data.size())), &sound.problem);
  return sound;
}

}  // namespace

std::vector<DecodedSound> DecodeSounds(const platform::Assets& assets) {
  using presentation::AudioConstants;
  std::vector<DecodedSound> sounds;
  sounds.reserve(std::size(AudioConstants::SoundEffects) + std::size(AudioConstants::Music));
  for (std::string_view key : AudioConstants::SoundEffects) sounds.push_back(DecodeSound(assets, key, false));
  for (std::string_view key : AudioConstants::Music) sounds.push_back(DecodeSound(assets, key, true));
  return sounds;
}

std::vector<std::string> RegisterSounds(engine::World& world, std::vector<DecodedSound> sounds) {
  std::vector<std::string> missing;
  for (DecodedSound& sound : sounds) {
    if (!sound.clip) {
      engine::LogWarning("The sound '{}' is missing: {}", sound.key, sound.problem);
      // The key is moved out only after the warning has used it.
      missing.push_back(std::move(sound.key));
      continue;
    }
    if (sound.music) {
      presentation::Library().AddMusic(sound.key, std::move(sound.clip));
      continue;
    }
    // The closure owns the clip, so every object built from this template gets the same decoded
    // clip without another read.
    world.RegisterTemplate(sound.key, [clip = std::move(sound.clip)](engine::GameObject& root) {
      auto& effect = root.Add<presentation::SoundEffect>();
      effect.soundEffectContainer.soundEntries.push_back({clip->Name(), clip});
    });
  }
  return missing;
}

}  // namespace content
