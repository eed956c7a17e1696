#pragma once
// A component that plays a clip. Its sounds stop when it is disabled or destroyed, and when its object is.
// Without an AudioSystem in the runtime every call does nothing.
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
  const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
  // 0..1; applies at once to the sound playing.
  void SetVolume(float volume);
  float Volume() const { return _settings.volume; }
  // Rate factor (2 plays an octave up and twice as fast); above 0.
  void SetPitch(float pitch);
  float Pitch() const { return _settings.pitch; }
  void SetLoop(bool loop);
  bool Loop() const { return _settings.loop; }

  // Plays the clip from its start (stopping what this source played before).
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Playing or paused, and not yet at the clip's end.
  bool IsPlaying() const;
  // Seconds into the clip.
  float Time() const;
  // Plays clip once on top of whatever plays, at this source's volume times volumeScale and its pitch; it ends on
  // its own, or with this source.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* Audio() const;
  std::shared_ptr<AudioClip> _clip;
  VoiceSettings _settings;
  VoiceId _voice;
};

}  // namespace engine
