#pragma once
// The single entry point of the game's audio: sound effects by key, the music, and the player's two switches.
// It keeps only the switches as last applied; the stored settings belong to the player's records, which it never
// writes. Its object holds the music controller and the sound-effect controller as children.
//
// Reached as AudioController::Instance(); it survives scene loads. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "presentation/audio/AudioControllers.h"

namespace presentation {

class AudioController final : public core::PersistentSingleton<AudioController> {
 public:
  // Reads the music and sound switches from the local data and applies them; once, at start-up.
  void Initialize();
  // The same with the switches given (tests, and hosts without player records).
  void Initialize(bool isMusicOn, bool isSoundEffectOn);

  // The settings modal's toggles, with the value read back from the local data. Switching music on also starts the
  // music last asked for when none is running, so the start-up music is heard even when it was asked for with music
  // off.
  void SetMusicStatus(bool isMusicOn);
  void SetSoundEffectStatus(bool isSoundEffectOn);
  bool IsMusicOn() const { return _isMusicOn; }
  bool IsSoundEffectOn() const { return _isSoundEffectOn; }

  // Fire and forget: the sound starts one frame later (after loading its template on first use).
  void PlaySoundEffect(std::string_view name);
  // The same as a task that ends once the sound has started, or at once with sound effects off. It ends with this
  // controller; a key without a template fails it.
  engine::Task<> RunPlaySoundEffectAsync(std::string name);
  // Immediate plays of a key already loaded through the road above: at a world position, or following object.
  void PlaySoundEffect(std::string_view name, engine::Vec3 position);
  void PlaySoundEffect(std::string_view name, engine::GameObject& object);

  // Starts an entry by the music container's rule, without stopping what plays.
  void PlayMusic();
  // Stops the music and plays the regular (or dynamic) entry of that name. With music off nothing starts, but
  // switching music on later starts it.
  void PlayMusic(std::string_view name);
  void PlayDynamicMusic(std::string_view name);

  // Stops the music and every sound effect.
  void Stop();
  void StopMusic();
  void SetPaused(bool isPaused) { isPaused ? Pause() : Continue(); }
  void Pause();
  void Continue();

  MusicController& Music() { return *_musicController; }
  SoundEffectController& SoundEffects() { return *_soundEffectController; }

  // The sound keys started since the last call, for the test driver's state; empty when there is no controller.
  static std::vector<std::string> TakePlayedSounds();

 protected:
  void OnCreate() override;

 private:
  void StartWantedMusic();
  MusicController* _musicController = nullptr;
  SoundEffectController* _soundEffectController = nullptr;
  bool _isMusicOn = false;
  bool _isSoundEffectOn = false;
  std::string _wantedMusic;  // the music last asked for by name, started when music is switched on
  bool _wantedDynamic = false;
};

}  // namespace presentation
