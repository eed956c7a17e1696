#pragma once
// The audio system: plays clips on voices, mixed by the sound device. When no device opens, it goes on silently:
// every call works and playback keeps its time, so a run with sound and one without behave the same.
//
// Playback time is real (unscaled) time and stops while the runtime is paused. Add it once:
// runtime.AddSystem<AudioSystem>() for the speakers, AudioSystem({.device = AudioDevice::Loopback}) for tests.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioDevice : uint8_t {
  Default,   // the system's output; silent when it cannot be opened
  Loopback,  // no speakers: mixed on demand by Render
  None,      // silent
};

struct AudioOptions {
  AudioDevice device = AudioDevice::Default;
  int sampleRate = 44100;  // of the loopback mix
  int voices = 32;         // sounds at once; a further sound is dropped
};

// A weak handle to a playing sound: stale once it ends.
struct VoiceId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: none
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceSettings {
  float volume = 1;  // 0..1
  float pitch = 1;   // rate factor, above 0
  bool loop = false;
};

class AudioSystem final : public System {
 public:
  // The highest master gain: headroom so that several loud sounds at once never clip.
  static constexpr float MaxMasterVolume = 0.8f;

  explicit AudioSystem(AudioOptions options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True when a device (speakers or loopback) is open.
  bool HasOutput() const { return _context != nullptr; }
  bool IsLoopback() const { return _loopback; }
  int SampleRate() const { return _sampleRate; }
  // Loopback only: mixes out.size() / 2 frames of interleaved stereo into out. Fills zeros otherwise.
  void Render(std::span<float> out);

  // 0..MaxMasterVolume; higher values are capped.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return _masterVolume; }

  // Starts clip on a free voice. owner (optional) ends the sound when it is destroyed. Empty when every voice is
  // busy or the clip is null.
  VoiceId Start(const std::shared_ptr<AudioClip>& clip, VoiceSettings settings, ObjectId owner = {});
  void Change(VoiceId voice, VoiceSettings settings);
  void SetPaused(VoiceId voice, bool paused);
  void Stop(VoiceId voice);
  // Stops every sound whose owner is the object given.
  void StopOwnedBy(ObjectId owner);
  // Playing or paused, not yet at its end.
  bool IsPlaying(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;
  // Seconds into the clip.
  float Time(VoiceId voice) const;
  size_t ActiveVoiceCount() const;

  void OnPhase(FramePhase phase) override;
  void OnPause(bool paused) override;

 private:
  struct Voice {
    uint32_t generation = 1;
    bool active = false;
    bool paused = false;
    std::shared_ptr<AudioClip> clip;
    VoiceSettings settings;
    ObjectId owner;
    float time = 0;
    uint32_t source = 0;  // the device's source, 0 without a device
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    const AudioClip* key;
    uint32_t buffer;
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  bool Bind() const;
  uint32_t BufferFor(const std::shared_ptr<AudioClip>& clip);
  void Apply(Voice& voice);
  void Release(Voice& voice);
  void Advance(float seconds);
  void OpenDefault();
  void OpenLoopback(int sampleRate);

  void* _device = nullptr;   // ALCdevice
  void* _context = nullptr;  // ALCcontext
  void* _render = nullptr;   // the loopback's render function
  bool _loopback = false;
  bool _runtimePaused = false;
  int _sampleRate = 0;
  float _masterVolume = MaxMasterVolume;
  std::vector<Voice> _voices;
  std::vector<Buffer> _buffers;
};

}  // namespace engine
