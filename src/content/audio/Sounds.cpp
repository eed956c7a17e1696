#include "content/audio/Sounds.h"

#include <cstddef>
#include <span>

#include "engine/core/Log.h"
#include "presentation/audio/AudioConstants.h"
#include "presentation/audio/AudioLibrary.h"
#include "presentation/audio/SoundEffect.h"

namespace content {

namespace {

std::shared_ptr<engine::AudioClip> LoadClip(const platform::Assets& assets, std::string_view key) {
  std::string name(key);
  auto bytes = assets.Read("audio/" + name + ".ogg");
  if (!bytes) {
    engine::LogWarning("The sound '{}' is missing: {}", key, bytes.Message());
    return nullptr;
  }
  const std::string& data = bytes.Value();
  return engine::AudioClip::FromFile(name, std::as_bytes(std::span(data.data(), data.size())));
}

}  // namespace

std::vector<std::string> RegisterSounds(engine::World& world, const platform::Assets& assets) {
  using presentation::AudioConstants;
  std::vector<std::string> missing;
  for (std::string_view key : AudioConstants::SoundEffects) {
    auto clip = LoadClip(assets, key);
    if (!clip) {
      missing.emplace_back(key);
      continue;
    }
    world.RegisterTemplate(std::string(key), [clip](engine::GameObject& root) {
      auto& effect = root.Add<presentation::SoundEffect>();
      effect.soundEffectContainer.soundEntries.push_back({clip->Name(), clip});
    });
  }
  for (std::string_view key : AudioConstants::Music) {
    if (auto clip = LoadClip(assets, key))
      presentation::Library().AddMusic(std::string(key), clip);
    else
      missing.emplace_back(key);
  }
  return missing;
}

}  // namespace content
