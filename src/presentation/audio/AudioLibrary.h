#pragma once
// The run's audio data beside the scene: the music clips the music controller builds its entries from, and the
// log of sound effects started, which the test driver drains into its state. One per runtime.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace presentation {

struct MusicClip {
  std::string name;
  std::shared_ptr<engine::AudioClip> clip;
  bool dynamic = true;  // played by name through PlayDynamicMusic; else a regular entry picked by the rule
};

class AudioLibrary {
 public:
  // The most sound keys kept between two drains; older ones are dropped.
  static constexpr size_t PlayedCapacity = 64;

  // A second clip under a name already given replaces it.
  void AddMusic(std::string name, std::shared_ptr<engine::AudioClip> clip, bool dynamic = true);
  const std::vector<MusicClip>& Music() const { return _music; }

  // Records that the sound of key started.
  void NotePlayed(std::string_view key);
  // The keys started since the last call, oldest first.
  std::vector<std::string> TakePlayed();

 private:
  std::vector<MusicClip> _music;
  std::array<std::string, PlayedCapacity> _played;  // a ring, reused so that a steady frame allocates nothing
  size_t _playedStart = 0;
  size_t _playedCount = 0;
};

// The current runtime's library.
AudioLibrary& Library();

}  // namespace presentation
