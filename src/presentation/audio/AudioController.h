#pragma once
// The game's music and sound effects, switched on and off by the player's settings.
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace presentation {

class AudioController final : public core::PersistentSingleton<AudioController> {
 public:
  // Reads the music and sound switches from the local data and applies them.
  void Initialize();
  // With music on, stops the current music and plays the named one; otherwise nothing, though a later switch-on
  // starts it.
  void PlayDynamicMusic(std::string_view name);
};

}  // namespace presentation
