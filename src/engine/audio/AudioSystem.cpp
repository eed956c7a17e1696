/*
 * Plays clips on a pool of voices whose clock is kept here, with OpenAL sources following along
 * when a device is open. The constructor opens the device and gives each voice a source; Start
 * claims a free voice and hands back its index and generation, which the other calls check through
 * Find. Advance, run in the PostLateUpdate phase, moves the clock and releases voices that have
 * ended or lost their owner. Work on an opened device follows a Bind, which makes this system's
 * context current. Voices playing the same clip share one device buffer, kept in _buffers until
 * the clip is gone.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

AudioSystem::AudioSystem(AudioOptions options) {
  // AudioDevice::None matches neither test, so _context stays null and the system runs silently.
  if (options.device == AudioDevice::Default) OpenDefault();
  if (options.device == AudioDevice::Loopback) OpenLoopback(options.sampleRate);
  // The pool keeps this size, since a VoiceId holds an index into it. A request for 0 or fewer
  // voices still gives one.
  _voices.resize(size_t(std::max(options.voices, 1)));
  if (!Bind()) return;
  for (Voice& v : _voices) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Voices past a failed source keep source 0 and run on the clock unheard. Start takes the
    // lowest free index, so those with a source are used first.
    if (alGetError() != AL_NO_ERROR) break;
    v.source = source;
  }
  alListenerf(AL_GAIN, _masterVolume);
}

void AudioSystem::OpenDefault() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    LogWarning("no sound device could be opened; playing silently");
    return;
  }
  ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    LogWarning("the sound device gave no context; playing silently");
    alcCloseDevice(device);
    return;
  }
  _device = device;
  _context = context;
  ALCint rate = 0;
  // The device picks its own rate here, so it is read back rather than taken from the options.
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  _sampleRate = rate;
}

void AudioSystem::OpenLoopback(int sampleRate) {
  // The loopback functions are OpenAL Soft extensions, looked up at run time. A null result means
  // the library lacks one, and the check below then falls back to silence.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device || !supported || !render || !supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    LogWarning("no loopback sound device; playing silently");
    if (device) alcCloseDevice(device);
    return;
  }
  // Render counts on this format: two float channels, interleaved.
  ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    LogWarning("the loopback sound device gave no context; playing silently");
    alcCloseDevice(device);
    return;
  }
  _device = device;
  _context = context;
  _render = reinterpret_cast<void*>(render);
  _loopback = true;
  _sampleRate = sampleRate;
}

AudioSystem::~AudioSystem() {
  // Both Open methods store device and context together or not at all, so no context also means no
  // device to close.
  if (!_context) return;
  Bind();
  for (Voice& v : _voices) {
    if (!v.source) continue;
    alSourceStop(v.source);
    // OpenAL refuses to delete a buffer still attached to a source, so the sources let go first.
    alSourcei(v.source, AL_BUFFER, 0);
    alDeleteSources(1, &v.source);
  }
  for (Buffer& b : _buffers) alDeleteBuffers(1, &b.buffer);
  // The context must not be current when it is destroyed, and the device can close only after its
  // contexts are gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(_context));
  alcCloseDevice(Device(_device));
}

bool AudioSystem::Bind() const {
  if (!_context) return false;
  // Each runtime has its own context; make ours current before talking to the device.
  if (alcGetCurrentContext() != Context(_context)) alcMakeContextCurrent(Context(_context));
  return true;
}

void AudioSystem::Render(std::span<float> out) {
  // Zeros go in first so that each early return below leaves silence in out.
  std::fill(out.begin(), out.end(), 0.0f);
  if (!_loopback || !Bind() || out.size() < 2) return;
  // The count is in frames: 1024 floats ask for 512. With an odd size the last float stays 0.
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(Device(_device), out.data(), ALCsizei(out.size() / 2));
}

void AudioSystem::SetMasterVolume(float volume) {
  _masterVolume = std::clamp(volume, 0.0f, MaxMasterVolume);
  if (Bind()) alListenerf(AL_GAIN, _masterVolume);
}

// Returns the clip's buffer, uploading it on first use, or 0 when the upload fails. A new clip may
// sit at the address of a dead one, so a matching key counts only while the weak pointer is alive.
// The context must already be bound.
uint32_t AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  for (Buffer& b : _buffers)
    if (b.key == clip.get() && !b.clip.expired()) return b.buffer;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = clip->Samples();
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               ALsizei(samples.size() * sizeof(int16_t)), clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  _buffers.push_back({clip, clip.get(), buffer});
  return buffer;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  if (!id || id.index >= _voices.size()) return nullptr;
  Voice& v = _voices[id.index];
  // Release raises the generation, so old handles stop matching: after voice 3 goes from
  // generation 7 to 8, the handle {3, 7} finds nothing.
  return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const { return const_cast<AudioSystem*>(this)->Find(id); }

void AudioSystem::Apply(Voice& v) {
  if (!v.source || !Bind()) return;
  alSourcef(v.source, AL_GAIN, std::clamp(v.settings.volume, 0.0f, 1.0f));
  alSourcef(v.source, AL_PITCH, v.settings.pitch);
  alSourcei(v.source, AL_LOOPING, v.settings.loop ? AL_TRUE : AL_FALSE);
}

VoiceId AudioSystem::Start(const std::shared_ptr<AudioClip>& clip, VoiceSettings settings, ObjectId owner) {
  if (!clip || clip->FrameCount() == 0) return {};
  auto it = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.active; });
  if (it == _voices.end()) {
    LogWarning("all {} voices busy; {} not played", _voices.size(), clip->Name());
    return {};
  }
  Voice& v = *it;
  v.active = true;
  v.paused = false;
  v.clip = clip;
  // Pitch also drives the clock in Advance, where 0 or less would keep a voice from ever ending.
  // NaN fails the comparison and becomes 0.01 too.
  settings.pitch = settings.pitch > 0.01f ? settings.pitch : 0.01f;
  v.settings = settings;
  v.owner = owner;
  v.time = 0;
  if (v.source && Bind()) {
    uint32_t buffer = BufferFor(clip);
    // A source must be stopped before its buffer can be changed.
    alSourceStop(v.source);
    // Positions are relative to the listener and none is set, so the sound plays without distance
    // fading.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    Apply(v);
    // A voice started during a runtime pause stays silent until OnPause(false) plays it.
    if (buffer && !_runtimePaused) alSourcePlay(v.source);
  }
  return {uint32_t(it - _voices.begin()), v.generation};
}

void AudioSystem::Change(VoiceId id, VoiceSettings settings) {
  if (Voice* v = Find(id)) {
    settings.pitch = settings.pitch > 0.01f ? settings.pitch : 0.01f;
    v->settings = settings;
    Apply(*v);
  }
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
  Voice* v = Find(id);
  // The early return matters: alSourcePlay on a source that is already playing would start it
  // over.
  if (!v || v->paused == paused) return;
  v->paused = paused;
  if (!v->source || !Bind()) return;
  if (paused) {
    alSourcePause(v->source);
  } else if (!_runtimePaused) {
    alSourcePlay(v->source);
  }
}

void AudioSystem::Release(Voice& v) {
  if (v.source && Bind()) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  v.active = false;
  v.clip.reset();
  v.owner = {};
  // Generation 0 means no voice, so the counter wraps from 4294967295 to 1.
  if (++v.generation == 0) v.generation = 1;
}

void AudioSystem::Stop(VoiceId id) {
  if (Voice* v = Find(id)) Release(*v);
}

void AudioSystem::StopOwnedBy(ObjectId owner) {
  // Voices without an owner hold an empty id, so an empty argument would otherwise stop all of
  // them.
  if (!owner) return;
  for (Voice& v : _voices)
    if (v.active && v.owner == owner) Release(v);
}

bool AudioSystem::IsPlaying(VoiceId id) const { return Find(id) != nullptr; }

bool AudioSystem::IsPaused(VoiceId id) const {
  const Voice* v = Find(id);
  return v && v->paused;
}

float AudioSystem::Time(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->time : 0.0f;
}

size_t AudioSystem::ActiveVoiceCount() const {
  return size_t(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioSystem::Advance(float seconds) {
  for (Voice& v : _voices) {
    if (!v.active) continue;
    // Checked before the pause test, so a paused sound still ends with its owner.
    if (v.owner) {
      const Object* owner = CurrentObjectTable().Find(v.owner);
      if (!owner || owner->IsDestroying()) {
        Release(v);
        continue;
      }
    }
    if (v.paused || _runtimePaused) continue;
    // The clock is ours, not the device's, so that it runs the same with no device.
    v.time += seconds * v.settings.pitch;
    float length = v.clip->Length();
    if (v.time < length) continue;
    if (v.settings.loop && length > 0) {
      // Keeping the remainder holds the loop in step: with a length of 2 s, a time of 2.1 becomes
      // 0.1.
      v.time = std::fmod(v.time, length);
    } else {
      Release(v);
    }
  }
  // Buffers of clips nobody holds any more.
  if (!_buffers.empty() && Bind()) {
    // An expired clip's buffer is on no source, because a voice holds its clip until Release has
    // detached the buffer.
    std::erase_if(_buffers, [](Buffer& b) {
      if (!b.clip.expired()) return false;
      alDeleteBuffers(1, &b.buffer);
      return true;
    });
  }
}

void AudioSystem::OnPhase(FramePhase phase) {
  if (phase == FramePhase::PostLateUpdate) Advance(Runtime::Current().time().unscaledDeltaTime);
}

void AudioSystem::OnPause(bool paused) {
  _runtimePaused = paused;
  if (!Bind()) return;
  for (Voice& v : _voices) {
    // Voices paused on their own are left alone, so resuming the runtime does not start them.
    if (!v.active || v.paused || !v.source) continue;
    if (paused) {
      alSourcePause(v.source);
    } else {
      alSourcePlay(v.source);
    }
  }
}

}  // namespace engine
