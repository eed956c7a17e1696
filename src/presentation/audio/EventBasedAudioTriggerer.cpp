/*
 * Turns the life-cycle moments of a component into audio plays. Each callback passes its moment to
 * Raise, which selects the matching entries, and each entry then chooses the AudioController call
 * that fits its type and settings.
 */
#include "presentation/audio/EventBasedAudioTriggerer.h"

#include <algorithm>

#include "core/Live.h"
#include "presentation/audio/AudioController.h"

namespace presentation {

void EventEntry::PlayAudio(engine::GameObject& self) const {
  AudioController& audio = AudioController::Instance();
  switch (audioType) {
    case AudioType::SFX:
      // The first case that holds wins: own object, live target, position, plain play. A target
      // that has died falls through, so with playOnPosition set the sound plays at playPosition
      // instead.
      if (attackOnThisTransform) {
        audio.PlaySoundEffect(audioName, self);
      } else if (engine::GameObject* target = core::LiveOrNull(attackToTransform)) {
        audio.PlaySoundEffect(audioName, *target);
      } else if (playOnPosition) {
        audio.PlaySoundEffect(audioName, playPosition);
      } else {
        audio.PlaySoundEffect(audioName);
      }
      break;
    case AudioType::Music:
      if (isDynamic)
        audio.PlayDynamicMusic(audioName);
      else if (audioName.empty())
        audio.PlayMusic();
      else
        audio.PlayMusic(audioName);
      break;
  }
}

void EventBasedAudioTriggerer::Raise(EventEntry::TriggerType moment) {
  // Never makes a controller: this runs while scenes and the runtime tear down too.
  if (!AudioController::Exists()) return;
  // Looking for a match first avoids copying the list at moments no entry uses.
  bool due = std::any_of(eventEntries.begin(), eventEntries.end(),
                         [&](const EventEntry& entry) { return entry.triggerType == moment; });
  if (!due) return;
  std::vector<EventEntry> entries = eventEntries;  // a play may run code that edits the list
  for (const EventEntry& entry : entries)
    if (entry.triggerType == moment) entry.PlayAudio(gameObject());
}

}  // namespace presentation
