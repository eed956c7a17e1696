/*
 * Picks entries by a selection rule and plays them through sources borrowed from the shared pool.
 * A play goes from SelectNext, or a name lookup for music, to TakeSource, which sets up a pooled
 * object, and ends as a record in _running. Mute, unmute and stop work on those records, whose
 * weak references may outlast their objects. Init must run before a play by name, since it builds
 * the index lists the lookup walks. Sound effects also rely on ReleaseFinished and
 * FollowTransforms being called while they run.
 */
#include "presentation/audio/AudioContainer.h"

#include <algorithm>
#include <cmath>

#include "core/Live.h"
#include "engine/core/Log.h"
#include "presentation/audio/AudioControllers.h"
#include "presentation/audio/AudioLibrary.h"
#include "presentation/audio/AudioPool.h"
#include "presentation/audio/SoundEffect.h"

namespace presentation {

namespace {

engine::Random& Rng() { return engine::Runtime::Current().random(); }

}  // namespace

// ---- selection

void AudioContainer::InitNextSelection(size_t count) {
  // -1 means no previous pick, so no entry is held back from the first draw. The waits start at 1
  // because they multiply the weights: the first fairness draw then goes by the plain weights.
  _lastIndex = -1;
  _unplayed.assign(count, true);
  _unplayedCount = count;
  _waited.assign(count, 1.0f);
}

// The view may point into the settings' own string, so it must not be kept across a change of
// audioSourceTemplate.
std::string_view AudioContainer::TemplateName() const {
  const auto& s = audioContainerGlobalSettingsData;
  if (!s.overrideTemplate || s.audioSourceTemplate.empty()) return AudioPoolManager::DefaultTemplate;
  return s.audioSourceTemplate;
}

int AudioContainer::SelectNext(std::span<const AudioEntry> entries) {
  size_t count = entries.size();
  if (count == 0) return -1;
  // Only the count is compared. A reordered list of the same length keeps its history by position,
  // while a new length also forgets the last pick.
  if (_unplayed.size() != count) InitNextSelection(count);  // the list changed since Init
  int index = -1;
  switch (audioContainerGlobalSettingsData.selectNextType) {
    case SelectNextType::SequentialType:
      index = Sequential(count);
      break;
    case SelectNextType::RandomType:
      index = Random(count);
      break;
    case SelectNextType::RandomButPickOnce:
      index = RandomButPickOnce(count);
      break;
    case SelectNextType::RandomWeightedType:
      index = Weighted(entries, false);
      break;
    case SelectNextType::RandomDynamicWeightForFairness:
      index = Weighted(entries, true);
      break;
    case SelectNextType::None:
      index = NoneIndex();
      break;
  }
  // A result of -1 leaves the previous pick in place.
  if (index >= 0) _lastIndex = index;
  return index;
}

int AudioContainer::Sequential(size_t count) {
  // With 3 entries the picks run 0, 1, 2, 0; the first 0 comes from _lastIndex being -1.
  if (_lastIndex < 0 || _lastIndex >= int(count) - 1) return 0;
  return _lastIndex + 1;
}

int AudioContainer::Random(size_t count) {
  int n = int(count);
  int index = Rng().Range(0, n);
  // A repeat moves to a neighbour instead of drawing again: with 3 entries, 0 becomes 1 and 2
  // becomes 1. A single entry has to repeat.
  if (index == _lastIndex && n > 1) index = index == n - 1 ? index - 1 : index + 1;
  return index;
}

// Starts at a random index and walks in a random direction to the first entry still unplayed. With
// 4 entries of which 1 and 3 are left, a start at 0 gives 1 going forward and 3 going backward.
int AudioContainer::RandomButPickOnce(size_t count) {
  int n = int(count);
  int index = Rng().Range(0, n);
  bool refilled = _unplayedCount == 0;
  if (refilled) {
    _unplayed.assign(count, true);
    _unplayedCount = count;
  }
  bool forward = Rng().Value() > 0.5f;
  for (int steps = 0; steps < n; ++steps) {
    // The last pick is barred only on the draw that refills the pass; it stays marked unplayed and
    // can come later in that pass.
    bool taken = !_unplayed[size_t(index)] || (refilled && n > 1 && index == _lastIndex);
    if (!taken) break;
    index = forward ? (index + 1) % n : (index + n - 1) % n;
  }
  // _unplayedCount must equal the number of true flags, because reaching 0 is what starts the next
  // pass.
  if (_unplayed[size_t(index)]) {
    _unplayed[size_t(index)] = false;
    --_unplayedCount;
  }
  return index;
}

int AudioContainer::Weighted(std::span<const AudioEntry> entries, bool fairness) {
  int n = int(entries.size());
  // A single entry is returned early, since the rule against repeats would give it weight 0 from
  // the second pick on.
  if (n == 1) return 0;
  auto weightOf = [&](int i) {
    if (i == _lastIndex) return 0.0f;
    float w = std::max(entries[size_t(i)].weight, 0.0f);
    return fairness ? w * _waited[size_t(i)] : w;
  };
  float total = 0;
  for (int i = 0; i < n; ++i) total += weightOf(i);
  int index = -1;
  if (total <= 0) {
    // No weight to draw by: uniform over the entries other than the previous pick.
    index = Rng().Range(0, n - (_lastIndex >= 0 ? 1 : 0));
    // Shifts the draw past the previous pick: with 4 entries and last pick 1, draws 0, 1, 2 become
    // 0, 2, 3.
    if (_lastIndex >= 0 && index >= _lastIndex) ++index;
  } else {
    // Walks the weights until the draw falls inside one. With weights 1, 2, 1 and last pick 0 the
    // total is 3; a draw of 2.5 passes entry 1, leaving 0.5, and lands on entry 2.
    float draw = Rng().Value() * total;
    for (int i = 0; i < n; ++i) {
      float w = weightOf(i);
      if (w <= 0) continue;
      // Set before the comparison, so that if rounding leaves the draw unspent, the last entry
      // with weight is taken rather than -1.
      index = i;
      if (draw < w) break;
      draw -= w;
    }
  }
  if (fairness) {
    // Three entries start at 1, 1, 1. Picking 0 gives 1, 2, 2 and then picking 1 gives 2, 1, 3, so
    // with equal weights entry 2 now leads entry 0 by 3 to 2.
    for (int i = 0; i < n; ++i) _waited[size_t(i)] += 1;
    _waited[size_t(index)] = 1;
  }
  return index;
}

// ---- shared set-up

void AudioContainer::NameEntries(std::vector<AudioEntry>& entries, std::vector<int>& named) {
  named.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    AudioEntry& entry = entries[i];
    if (entry.audioName.empty()) {
      if (!entry.audioFile) continue;
      entry.audioName = entry.audioFile->Name();
    }
    bool repeated =
        std::any_of(named.begin(), named.end(), [&](int j) { return entries[size_t(j)].audioName == entry.audioName; });
    if (repeated) {
      engine::LogError("The audio entry '{}' is listed twice", entry.audioName);
      continue;
    }
    named.push_back(int(i));
  }
}

engine::AudioSource* AudioContainer::TakeSource(const AudioEntry& entry, engine::GameObject& parent, bool loop) {
  engine::GameObject* object = AudioPoolManager::Instance().GetObject(TemplateName(), false);
  if (!object) return nullptr;
  auto* source = object->Get<engine::AudioSource>();
  if (!source) {
    // An object without a source goes straight back, as no record would exist to return it later.
    AudioPoolManager::Instance().ReturnObject(*object);
    return nullptr;
  }
  object->SetParent(&parent, false);
  // Pooled objects are reused, so the place, volume and pitch of an earlier play must all be
  // overwritten.
  object->transform().SetLocal({0, 0, 0}, engine::Quat(1, 0, 0, 0), engine::Vec3(1));
  const auto& s = audioContainerGlobalSettingsData;
  source->SetClip(entry.audioFile);
  source->SetLoop(loop);
  source->SetVolume(s.overrideVolume ? Rng().Range(s.minVolume, s.maxVolume) : 1.0f);
  source->SetPitch(s.overridePitch ? Rng().Range(s.minPitch, s.maxPitch) : 1.0f);
  return source;
}

// ---- music

void MusicContainer::Init(BaseAudioController* controller) {
  _controller = controller;
  InitNextSelection(musicEntries.size());
  NameEntries(musicEntries, _named);
  NameEntries(dynamicMusicEntries, _dynamicNamed);
}

bool MusicContainer::Play() {
  // Only marks the running tracks as stopping; their sources play on until MusicContainer::Stop.
  for (auto& result : _running) result.Stop();
  return Start(SelectNext(musicEntries), false);
}

// Bypasses SelectNext, so a play by name does not count as the rule's last pick.
bool MusicContainer::Play(std::string_view name) {
  for (int i : _named)
    if (musicEntries[size_t(i)].audioName == name) {
      for (auto& result : _running) result.Stop();
      return Start(i, false);
    }
  engine::LogError("The audio entry does not exist for the key '{}'", name);
  return false;
}

bool MusicContainer::PlayDynamic(std::string_view name) {
  for (int i : _dynamicNamed)
    if (dynamicMusicEntries[size_t(i)].audioName == name) {
      for (auto& result : _running) result.Stop();
      return Start(i, true);
    }
  engine::LogError("The dynamic audio entry does not exist for the key '{}'", name);
  return false;
}

bool MusicContainer::Start(int index, bool dynamic) {
  const auto& list = dynamic ? dynamicMusicEntries : musicEntries;
  if (index < 0 || size_t(index) >= list.size() || !_controller) return false;
  engine::AudioSource* source = TakeSource(list[size_t(index)], _controller->gameObject(), true);
  if (!source) return false;
  MusicResult result;
  result.object = source->gameObject();
  result.audioSource = *source;
  result.entryIndex = index;
  // Read before the switch can set the volume to 0, so that Unmute has the real level to restore.
  result.preparedVolume = source->Volume();
  result.dynamic = dynamic;
  source->gameObject().SetActive(true);
  source->SetVolume(_isSoundOn ? result.preparedVolume : 0.0f);
  source->Play();
  _running.push_back(result);
  return true;
}

// Objects may have been destroyed since they started, so each reference is checked before use.
void MusicContainer::Stop() {
  for (auto it = _running.rbegin(); it != _running.rend(); ++it) {
    it->Stop();
    if (auto* source = core::LiveOrNull(it->audioSource)) source->Stop();
    if (auto* object = core::LiveOrNull(it->object)) AudioPoolManager::Instance().ReturnObject(*object);
  }
  _running.clear();
}

// The clips run on silently, so Unmute resumes at a later point of the track.
void MusicContainer::Mute() {
  for (auto& result : _running)
    if (auto* source = core::LiveOrNull(result.audioSource)) source->SetVolume(0);
}

void MusicContainer::Unmute() {
  for (auto& result : _running)
    if (auto* source = core::LiveOrNull(result.audioSource)) source->SetVolume(result.preparedVolume);
}

// ---- sound effects

void SoundEffectContainer::Init(BaseAudioController* controller) {
  _controller = controller;
  InitNextSelection(soundEntries.size());
  NameEntries(soundEntries, _named);
}

bool SoundEffectContainer::Play(PlayKind kind, engine::Vec3 position, engine::GameObject* object) {
  int index = SelectNext(soundEntries);
  if (index < 0 || size_t(index) >= soundEntries.size()) return false;
  const SoundEntry& entry = soundEntries[size_t(index)];
  engine::GameObject* parent = kind == PlayKind::Plain ? (_controller ? &_controller->gameObject() : nullptr)
                                                       : (_soundEffect ? &_soundEffect->gameObject() : nullptr);
  // A plain play without a controller falls back to the effect's own object.
  if (!parent && _soundEffect) parent = &_soundEffect->gameObject();
  if (!parent || !entry.audioFile) return false;
  engine::AudioSource* source = TakeSource(entry, *parent, isLoop);
  if (!source) return false;
  SoundResult result;
  result.object = source->gameObject();
  result.audioSource = *source;
  result.entryIndex = index;
  result.preparedVolume = source->Volume();
  // Must follow TakeSource, which resets the local position.
  if (kind == PlayKind::AtPosition) source->transform().SetPosition(position);
  if (kind == PlayKind::Attached && object) {
    result.attachedOnTransform = *object;
    result.attached = true;
    source->transform().SetPosition(object->transform().Position());
  }
  // A 2 second clip at pitch 0.5 ends after 4 seconds. The absolute value keeps the duration
  // positive for a negative pitch.
  result.endTime = engine::Time().time + entry.audioFile->Length() / std::fabs(source->Pitch());
  source->gameObject().SetActive(true);
  source->Play();
  _running.push_back(result);
  Library().NotePlayed(_soundEffect ? std::string_view(_soundEffect->gameObject().Name())
                                    : std::string_view(entry.audioName));
  return true;
}

void SoundEffectContainer::Release(SoundResult& result) {
  if (auto* object = core::LiveOrNull(result.object)) AudioPoolManager::Instance().ReturnObject(*object);
  // The emptied object reference is also the mark by which ReleaseFinished erases the record.
  result.object.Reset();
  result.audioSource.Reset();
  result.attachedOnTransform.Reset();
}

void SoundEffectContainer::Stop() {
  for (auto& result : _running) {
    result.Stop();
    Release(result);
  }
  _running.clear();
}

void SoundEffectContainer::Mute() {
  for (auto& result : _running)
    if (auto* source = core::LiveOrNull(result.audioSource)) source->SetVolume(0);
}

void SoundEffectContainer::Unmute() {
  for (auto& result : _running)
    if (auto* source = core::LiveOrNull(result.audioSource)) source->SetVolume(result.preparedVolume);
}

// Expects the clock that Play used for endTime. Sources are released first and the records erased
// afterwards, so the list does not change during the loop.
void SoundEffectContainer::ReleaseFinished(float now) {
  for (auto& result : _running)
    if (result.endTime <= now) Release(result);
  std::erase_if(_running, [](const SoundResult& r) { return !r.object; });
}

void SoundEffectContainer::FollowTransforms() {
  for (auto it = _running.rbegin(); it != _running.rend(); ++it) {
    if (!it->attached) continue;
    engine::GameObject* target = core::LiveOrNull(it->attachedOnTransform);
    auto* object = core::LiveOrNull(it->object);
    // The sound hangs under the effect's object and only copies the target's position. Clearing
    // attached makes the loss handled once; endTime still returns the source.
    if (!target) {
      it->attached = false;
      it->attachedOnTransform.Reset();
      it->Stop();
      continue;
    }
    if (object) object->transform().SetPosition(target->transform().Position());
  }
}

}  // namespace presentation
