/*
 * Starts the sounds of one key, either directly through its container or from a routine that waits
 * and plays in turn. The _repeating flag marks that routine as running, and Play refuses further
 * requests until Stop or OnDisable clears it.
 */
#include "presentation/audio/SoundEffect.h"

#include <algorithm>

#include "core/Live.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/GameObject.h"

namespace presentation {

void SoundEffect::Init(BaseAudioController* controller) {
  _controller = controller;
  soundEffectContainer.SetSoundEffect(this);
  soundEffectContainer.Init(controller);
}

bool SoundEffect::Play(engine::Vec3 position, engine::GameObject* object, PlayKind kind) {
  if (_repeating) return false;
  // RepeatWait divides by maxRepeatTime, so it must be above 0 here; otherwise the effect plays
  // once, directly.
  if (repeatType == RepeatType::Continuously && maxRepeatTime > 0) {
    _repeating = true;
    StartRoutine(Repeat(position, engine::Weak<engine::GameObject>(object), kind));
    return false;
  }
  soundEffectContainer.isLoop = repeatType == RepeatType::Loop;
  soundEffectContainer.pickAutomaticallyNext = repeatType == RepeatType::RepeatAfterPlayed;
  return soundEffectContainer.Play(kind, position, object);
}

float SoundEffect::RepeatWait() {
  // With 2 and 5, r lies between 2 and 6. Without a repeatWeight, r = 4 gives 0.8 and a 4 s wait,
  // while r = 5.5 gives 1.1, held at 1, so 5 s.
  float r = engine::Runtime::Current().random().Range(minRepeatTime, maxRepeatTime + 1);
  float x = r / maxRepeatTime;
  float weight = repeatWeight ? repeatWeight(x) : std::clamp(x, 0.0f, 1.0f);
  return weight * maxRepeatTime;
}

engine::Task<> SoundEffect::Repeat(engine::Vec3 position, engine::Weak<engine::GameObject> object, PlayKind kind) {
  for (;;) {
    co_await engine::Delay(RepeatWait(), engine::TimeKind::Scaled, DestroyToken());
    // A skipped turn goes back to a freshly drawn wait; it isn't made up later.
    if (int(soundEffectContainer.Running().size()) >= maxInstances) continue;
    engine::GameObject* target = core::LiveOrNull(object);
    if (kind == PlayKind::Attached && !target) continue;  // the object it followed is gone
    soundEffectContainer.isLoop = false;
    soundEffectContainer.Play(kind, position, target);
  }
}

void SoundEffect::Stop() {
  if (_repeating) StopRoutines();
  _repeating = false;
  soundEffectContainer.Stop();
}

void SoundEffect::Update() { soundEffectContainer.ReleaseFinished(engine::Time().time); }

void SoundEffect::OnDisable() { _repeating = false; }

}  // namespace presentation
