#include "presentation/audio/AudioController.h"

namespace presentation {

void AudioController::Initialize() {}
void AudioController::PlayDynamicMusic(std::string_view name) { (void)name; }

}  // namespace presentation
