/*
 * Gives audio tests generated clips and templates, so they need no sound files. A test registers
 * its keys with AddEffect and then plays them through the controller, which builds the SoundEffect
 * from the template.
 */
#pragma once
// A runtime with an audio system, tone clips, and sound templates made of them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "engine/audio/AudioSystem.h"
#include "presentation/audio/AudioController.h"
#include "presentation/audio/AudioLibrary.h"
#include "presentation/audio/AudioPool.h"
#include "presentation/audio/SoundEffect.h"

namespace presentation::testing {

// Builds a mono 16-bit sine wave; 0.5 s is 22050 samples. The amplitude of 12000 stays well inside
// the 16-bit range.
inline std::shared_ptr<engine::AudioClip> Tone(std::string name, float seconds, float hertz = 440) {
  constexpr int Rate = 44100;
  std::vector<int16_t> samples(size_t(seconds * Rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(std::sin(6.2831853f * hertz * float(i) / Rate) * 12000);
  return engine::AudioClip::FromSamples(std::move(name), std::move(samples), 1, Rate);
}

class AudioTest : public core::testing::CoreTest {
 protected:
  explicit AudioTest(engine::AudioDevice device = engine::AudioDevice::None)
      : audio(runtime.AddSystem<engine::AudioSystem>(engine::AudioOptions{.device = device})) {}

  // A sound key whose template carries one clip of that length.
  void AddEffect(const std::string& key, float seconds = 0.5f, RepeatType repeat = RepeatType::Once) {
    auto clip = Tone(key, seconds);
    // The clip is made once and shared by each object built from the template. Registering just
    // stores the builder, so Effect gives null for the key until a play has loaded it.
    runtime.world().RegisterTemplate(key, [clip, repeat](engine::GameObject& root) {
      auto& effect = root.Add<SoundEffect>();
      effect.repeatType = repeat;
      effect.soundEffectContainer.soundEntries.push_back({clip->Name(), clip});
    });
  }
  AudioController& Controller() { return AudioController::Instance(); }
  SoundEffect* Effect(std::string_view key) { return Controller().SoundEffects().Find(key); }

  engine::AudioSystem& audio;
};

}  // namespace presentation::testing
