#pragma once
// The two controllers under the AudioController: the music controller owns one music container; the sound-effect
// controller keeps one SoundEffect per sound key, loaded from the object pool on first use and kept for the run.
// Sources play at the controller's own object, which stands for the listener. Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/GameObject.h"
#include "presentation/audio/AudioContainer.h"
#include "presentation/audio/SoundEffect.h"

namespace presentation {

class BaseAudioController : public engine::Component {
 public:
  virtual void Init() {}
  virtual void SetSoundStatus(bool isSoundOn) { _isSoundOn = isSoundOn; }
  virtual void Pause() {}
  virtual void Continue() {}
  bool IsSoundOn() const { return _isSoundOn; }

 protected:
  bool _isSoundOn = false;
};

class MusicController final : public BaseAudioController {
 public:
  // Plays an entry by the container's rule when Init runs.
  bool startAtEnable = true;
  MusicContainer musicContainer;

  // Initialises the container (adding the library's music clips when it has no entries) and, with startAtEnable,
  // starts an entry by its rule; the container's switch is still off, so it starts at volume 0.
  void Init() override;
  // Stores the switch in itself and the container, then unmutes (on) or mutes (off) what runs.
  void SetSoundStatus(bool isSoundOn) override;
  void Pause() override { musicContainer.Pause(); }
  void Continue() override { musicContainer.Continue(); }

  bool Play() { return musicContainer.Play(); }
  bool Play(std::string_view name) { return musicContainer.Play(name); }
  bool PlayDynamic(std::string_view name) { return musicContainer.PlayDynamic(name); }
  void Stop() { musicContainer.Stop(); }
  void Mute() { musicContainer.Mute(); }
  void Unmute() { musicContainer.Unmute(); }
};

class SoundEffectController final : public BaseAudioController {
 public:
  bool disableFollowUpdate = false;
  // Bounds of the random period of the follow update, seconds of scaled time.
  float minObjectFollowUpdate = 0.2f;
  float maxObjectFollowUpdate = 0.3f;

  // Stores the switch, then unmutes (on) or mutes (off) every known effect.
  void SetSoundStatus(bool isSoundOn) override;
  void Pause() override;
  void Continue() override;

  // One frame later, plays the effect of name, first loading its template from the object pool. Fails when the
  // key has no template or the token is cancelled; does nothing while the switch is off by then.
  engine::Task<> PlayAsync(std::string name, engine::CancellationToken token);
  // Immediate plays of a key already loaded; an unknown key is logged as an error and nothing plays.
  bool Play(std::string_view name);
  bool Play(std::string_view name, engine::Vec3 position);
  bool Play(std::string_view name, engine::GameObject& object);

  // Adds the effect under its object's name (replacing another of that name) and initialises it with this controller.
  void Register(SoundEffect& effect);
  void Unregister(SoundEffect& effect);
  SoundEffect* Find(std::string_view name) const;
  // Stops every known effect.
  void Stop();

 protected:
  void Update() override;

 private:
  bool PlayKnown(std::string_view name, PlayKind kind, engine::Vec3 position, engine::GameObject* object);
  static engine::Task<> LoadAndPlay(engine::Weak<SoundEffectController> self, std::string name,
                                    engine::CancellationToken token);
  std::vector<std::pair<std::string, engine::Weak<SoundEffect>>> _soundEffectsDictionary;
  float _nextFollow = -1;
};

}  // namespace presentation
