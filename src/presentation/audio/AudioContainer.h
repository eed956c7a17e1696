#pragma once
// Containers: a list of named clips, a rule that picks the next one, and the sources a container has started,
// so that it can mute, unmute and stop them. The music container serves the music controller (looping tracks,
// one list of regular and one of dynamic music); the sound-effect container serves one SoundEffect.
//
// Sources come from the AudioPoolManager and go back to it. Volumes are 0..1, times are seconds. Main thread only.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace presentation {

class BaseAudioController;
class SoundEffect;
class SoundEffectController;

struct AudioEntry {
  std::string audioName;  // empty: the clip's name is written into it at Init
  std::shared_ptr<engine::AudioClip> audioFile;
  float weight = 1;  // the share of the weighted rules; 0 or less is never picked while another entry can be
};
using MusicEntry = AudioEntry;
using SoundEntry = AudioEntry;

enum class SelectNextType : uint8_t {
  None = 0,  // music plays nothing; a sound effect always takes its first entry
  SequentialType = 1,
  RandomType = 2,          // uniform, never the previous pick twice running
  RandomButPickOnce = 3,   // every entry once per pass, in random order; a pass never starts with the last pick
  RandomWeightedType = 4,  // by weight, never the previous pick twice running
  // By weight times how many picks an entry has waited, so that a long-unheard entry grows more likely.
  RandomDynamicWeightForFairness = 5,
};

struct AudioContainerGlobalSettingsData {
  bool overrideTemplate = false;
  // The pool to draw sources from; without the override, or when empty, the default pool.
  std::string audioSourceTemplate = "AudioSource";
  bool overrideVolume = false;
  float minVolume = 1, maxVolume = 1;
  bool overridePitch = false;
  float minPitch = 1, maxPitch = 1;
  SelectNextType selectNextType = SelectNextType::RandomButPickOnce;
};

// One started source.
struct AudioResult {
  engine::Weak<engine::GameObject> object;
  engine::Weak<engine::AudioSource> audioSource;
  int entryIndex = -1;
  float preparedVolume = 1;         // what the source was set up with, restored by Unmute
  bool fadeOutAudioSource = false;  // marked as stopping
  void Stop() { fadeOutAudioSource = true; }
};

struct MusicResult : AudioResult {
  bool dynamic = false;
};

struct SoundResult : AudioResult {
  engine::Weak<engine::GameObject> attachedOnTransform;  // followed while it lives
  bool attached = false;
  float endTime = 0;  // scaled time at which the source goes back to the pool
};

class AudioContainer {
 public:
  virtual ~AudioContainer() = default;
  AudioContainerGlobalSettingsData audioContainerGlobalSettingsData;

  // Stores the controller (not owned; it outlives the container) and resets the selection state.
  virtual void Init(BaseAudioController* controller) = 0;
  virtual void Stop() = 0;
  virtual void Mute() = 0;
  virtual void Unmute() = 0;
  void Pause() { Mute(); }
  void Continue() { Unmute(); }

  // The next index of a list of count entries by the container's rule; -1 for an empty list (or for music under
  // None). Each pick is stored as the last one.
  int SelectNext(std::span<const AudioEntry> entries);
  int LastIndex() const { return _lastIndex; }
  // The pool name the container draws from.
  std::string_view TemplateName() const;

 protected:
  void InitNextSelection(size_t count);
  // Fills the name table with the entries' names; an entry without name or clip is skipped, a repeated name too.
  static void NameEntries(std::vector<AudioEntry>& entries, std::vector<int>& named);
  // An active pooled source with the clip and the settings' volume and pitch, parented under parent; null when
  // the pool has none.
  engine::AudioSource* TakeSource(const AudioEntry& entry, engine::GameObject& parent, bool loop);
  virtual int NoneIndex() const = 0;

  BaseAudioController* _controller = nullptr;

 private:
  int Sequential(size_t count);
  int Random(size_t count);
  int RandomButPickOnce(size_t count);
  int Weighted(std::span<const AudioEntry> entries, bool fairness);

  int _lastIndex = -1;
  std::vector<bool> _unplayed;  // the indexes not yet played in this pass
  size_t _unplayedCount = 0;
  std::vector<float> _waited;  // per entry: picks since it was last played, plus one
};

class MusicContainer final : public AudioContainer {
 public:
  std::vector<MusicEntry> musicEntries;
  std::vector<MusicEntry> dynamicMusicEntries;

  void Init(BaseAudioController* controller) override;
  // Stores the switch only; a track started while it is off starts at volume 0.
  void SetSoundStatus(bool isSoundOn) { _isSoundOn = isSoundOn; }
  bool IsSoundOn() const { return _isSoundOn; }
  // Starts an entry picked by the rule, beside whatever plays. False when nothing started.
  bool Play();
  // Starts the regular or dynamic entry of that name; an unknown name is logged and changes nothing.
  bool Play(std::string_view name);
  bool PlayDynamic(std::string_view name);
  // Stops every running track and gives its source back.
  void Stop() override;
  void Mute() override;
  void Unmute() override;

  std::span<const MusicResult> Running() const { return _running; }

 protected:
  int NoneIndex() const override { return -1; }

 private:
  bool Start(int index, bool dynamic);
  std::vector<int> _named, _dynamicNamed;  // indexes of the entries the name tables accept
  std::vector<MusicResult> _running;
  bool _isSoundOn = false;
};

enum class PlayKind : uint8_t { Plain, AtPosition, Attached };

class SoundEffectContainer final : public AudioContainer {
 public:
  std::vector<SoundEntry> soundEntries;
  bool isLoop = false;
  bool pickAutomaticallyNext = false;  // set by the effect; nothing reads it yet

  void Init(BaseAudioController* controller) override;
  void SetSoundEffect(SoundEffect* effect) { _soundEffect = effect; }
  // Starts an entry picked by the rule: at the controller's object, at a world position under the effect, or
  // attached to (following) object. False when nothing started. The source goes back to the pool after the clip's
  // length divided by its pitch, in scaled time.
  bool Play(PlayKind kind, engine::Vec3 position = {}, engine::GameObject* object = nullptr);
  // Stops every running sound now and gives its source back.
  void Stop() override;
  void Mute() override;
  void Unmute() override;
  // Gives back the sources whose time is up; now is the scaled time.
  void ReleaseFinished(float now);
  // Moves attached sounds to their objects; a sound whose object is gone stays where it is, marked as stopping,
  // until its clip ends.
  void FollowTransforms();

  std::span<const SoundResult> Running() const { return _running; }

 protected:
  int NoneIndex() const override { return 0; }

 private:
  void Release(SoundResult& result);
  std::vector<int> _named;
  SoundEffect* _soundEffect = nullptr;
  std::vector<SoundResult> _running;
};

}  // namespace presentation
