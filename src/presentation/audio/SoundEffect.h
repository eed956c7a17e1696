#pragma once
// The component behind one sound key: it sits on the key's object template with its container and clips.
// Once: every play starts a sound. Continuously: a play starts a routine that sounds now and then, with fewer
// than maxInstances at once, until Stop. Loop and RepeatAfterPlayed set the container's flags.
#include <functional>

#include "engine/scene/Component.h"
#include "presentation/audio/AudioContainer.h"

namespace presentation {

enum class RepeatType : uint8_t { Once = 0, Continuously = 1, Loop = 2, RepeatAfterPlayed = 3 };

class SoundEffect final : public engine::Component {
 public:
  RepeatType repeatType = RepeatType::Once;
  float minRepeatTime = 2;  // seconds
  float maxRepeatTime = 5;
  // Maps r / maxRepeatTime (r drawn in [minRepeatTime, maxRepeatTime + 1]) to a fraction of maxRepeatTime to wait;
  // empty: linear, held at 1 beyond 1.
  std::function<float(float)> repeatWeight;
  int maxInstances = 3;
  SoundEffectContainer soundEffectContainer;

  // Records the controller (not owned; it outlives the effect) and initialises the container.
  void Init(BaseAudioController* controller);
  BaseAudioController* Controller() const { return _controller; }

  // False when nothing started now (also while the repeat routine runs, and when it starts).
  bool Play() { return Play({}, nullptr, PlayKind::Plain); }
  bool Play(engine::Vec3 position) { return Play(position, nullptr, PlayKind::AtPosition); }
  bool Play(engine::GameObject& object) { return Play({}, &object, PlayKind::Attached); }
  bool Play(engine::Vec3 position, engine::GameObject* object, PlayKind kind);
  // Ends the repeat routine and stops every sound of the container.
  void Stop();
  void Mute() { soundEffectContainer.Mute(); }
  void Unmute() { soundEffectContainer.Unmute(); }
  void Pause() { soundEffectContainer.Pause(); }
  void Continue() { soundEffectContainer.Continue(); }
  bool IsRepeating() const { return _repeating; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  engine::Task<> Repeat(engine::Vec3 position, engine::Weak<engine::GameObject> object, PlayKind kind);
  float RepeatWait();
  BaseAudioController* _controller = nullptr;
  bool _repeating = false;
};

}  // namespace presentation
