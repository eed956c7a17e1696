/*
 * Keeps one music clip per name, and logs started sounds in a ring that NotePlayed fills and
 * TakePlayed empties.
 */
#include "presentation/audio/AudioLibrary.h"

#include "core/CoreState.h"

namespace presentation {

void AudioLibrary::AddMusic(std::string name, std::shared_ptr<engine::AudioClip> clip, bool dynamic) {
  for (MusicClip& music : _music)
    if (music.name == name) {
      music.clip = std::move(clip);
      music.dynamic = dynamic;
      return;
    }
  _music.push_back({std::move(name), std::move(clip), dynamic});
}

void AudioLibrary::NotePlayed(std::string_view key) {
  if (_playedCount == PlayedCapacity) {
    // A full ring gives up its oldest key: start 0 and count 64 become 1 and 63, so the new key
    // goes to slot (1 + 63) % 64 = 0.
    _playedStart = (_playedStart + 1) % PlayedCapacity;
    --_playedCount;
  }
  _played[(_playedStart + _playedCount) % PlayedCapacity].assign(key);
  ++_playedCount;
}

std::vector<std::string> AudioLibrary::TakePlayed() {
  std::vector<std::string> out;
  out.reserve(_playedCount);
  for (size_t i = 0; i < _playedCount; ++i) out.push_back(_played[(_playedStart + i) % PlayedCapacity]);
  _playedStart = _playedCount = 0;
  return out;
}

AudioLibrary& Library() { return core::Of<AudioLibrary>(); }

}  // namespace presentation
