/*
 * Forwards playback calls to the runtime's AudioSystem, looked up on each call, and keeps the
 * settings here so that they also apply to later plays. Play tracks a single voice in _voice;
 * one-shots are started beside it and not tracked.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::Audio() const {
  return Runtime::HasCurrent() ? Runtime::Current().FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::SetVolume(float volume) {
  _settings.volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* audio = Audio()) audio->Change(_voice, _settings);
}

void AudioSource::SetPitch(float pitch) {
  // Zero and negative rates become 0.01.
  _settings.pitch = pitch > 0.01f ? pitch : 0.01f;
  if (AudioSystem* audio = Audio()) audio->Change(_voice, _settings);
}

void AudioSource::SetLoop(bool loop) {
  _settings.loop = loop;
  if (AudioSystem* audio = Audio()) audio->Change(_voice, _settings);
}

void AudioSource::Play() {
  AudioSystem* audio = Audio();
  if (!audio || IsDestroying() || !IsActiveAndEnabled()) return;
  audio->Stop(_voice);
  // Owned by the game object's id, unlike one-shots, which carry this component's id.
  _voice = audio->Start(_clip, _settings, gameObject().Id());
}

void AudioSource::Pause() {
  if (AudioSystem* audio = Audio()) audio->SetPaused(_voice, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* audio = Audio()) audio->SetPaused(_voice, false);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = Audio()) audio->Stop(_voice);
  _voice = {};
}

bool AudioSource::IsPlaying() const {
  AudioSystem* audio = Audio();
  return audio && audio->IsPlaying(_voice);
}

float AudioSource::Time() const {
  AudioSystem* audio = Audio();
  return audio ? audio->Time(_voice) : 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  AudioSystem* audio = Audio();
  if (!audio || IsDestroying() || !IsActiveAndEnabled()) return;
  // A copy, so the source's own volume and loop stay as set. At volume 0.5 a scale of 3 gives 1.5,
  // clamped to 1.
  VoiceSettings once = _settings;
  once.volume = std::clamp(_settings.volume * volumeScale, 0.0f, 1.0f);
  once.loop = false;
  // Owned by this component, so that it ends with it.
  audio->Start(clip, once, Id());
}

void AudioSource::OnDisable() {
  // This ends the one-shots; Stop ends the tracked voice, which has a different owner id.
  if (AudioSystem* audio = Audio()) audio->StopOwnedBy(Id());
  Stop();
}

void AudioSource::OnDestroy() {
  if (AudioSystem* audio = Audio()) audio->StopOwnedBy(Id());
  Stop();
}

}  // namespace engine
