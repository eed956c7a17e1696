/*
 * Sound effects are routed at each call: the hook kept in core state is looked up anew, so setting
 * or emptying it takes effect from the next sound.
 */
#include "flow/LevelScreens.h"

#include "core/CoreState.h"
#include "presentation/audio/AudioController.h"

namespace flow {
namespace {
struct SoundEffectPlayer {
  std::function<void(std::string_view)> play;
};
}  // namespace

void PlaySoundEffect(std::string_view name) {
  if (auto& player = core::Of<SoundEffectPlayer>().play) {
    player(name);
  } else if (presentation::AudioController::Exists()) {
    presentation::AudioController::Instance().PlaySoundEffect(name);
  }
}

void SetSoundEffectPlayer(std::function<void(std::string_view)> player) {
  core::Of<SoundEffectPlayer>().play = std::move(player);
}

}  // namespace flow
