#pragma once
// An Animator plays authored clips on its object and the children named by their tracks. It holds named states
// (a clip and a loop flag), plays one at a time, and can queue the next one, as a skeletal player does: set an
// animation by name with a loop flag, or queue one after a delay.
//
// Time is frame time (scaled unless set) times the animator's speed. Colour, alpha and named values reach their
// components through setters bound here, since the animator knows no renderer or UI.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Animator final : public Component {
 public:
  // Adds (or replaces) a state. The first state added is the default one, played when the animator starts.
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop = false);
  void SetDefaultState(std::string_view name);
  bool HasState(std::string_view name) const;

  // Plays a state from its start with its own loop flag, dropping anything queued. Unknown names are logged.
  void Play(std::string_view state);
  void Play(std::string_view state, bool loop);
  // Plays a state from its start, blending the transforms from the pose shown now over crossFade seconds.
  void CrossFade(std::string_view state, float crossFade, bool loop);
  // Plays state after the current one: delay > 0 counts from the current state's start; delay <= 0 from its end
  // (of the current loop when it loops), so 0 follows on at once. crossFade blends into it over that many seconds.
  void Queue(std::string_view state, bool loop, float delay = 0, float crossFade = 0);
  // For controllers authored with triggers: plays the state of that name.
  void SetTrigger(std::string_view name) { Play(name); }
  void Pause() { _paused = true; }
  void Resume() { _paused = false; }
  // Back to the start of the current state, drawn at once; keeps playing or paused as it was.
  void Rewind();
  void Restart();
  // Back to the default state at its start, nothing queued.
  void Rebind();
  void Stop();

  bool IsPlaying() const { return _current >= 0 && !_paused && !_ended; }
  // The state playing (or ended, still shown), or empty.
  std::string_view CurrentState() const;
  // Seconds into the current loop.
  float StateTime() const { return _time; }
  void SetSpeed(float speed) { _speed = speed; }
  // Scaled (the default) or real time, for animations that play while the game is slowed or stopped.
  void SetTimeKind(TimeKind kind) { _timeKind = kind; }

  void BindColor(std::string path, std::function<void(Color)> setter);
  void BindAlpha(std::string path, std::function<void(float)> setter);
  void BindValue(std::string path, std::string property, std::function<void(float)> setter);

  // An event of the clip; raised when play passes its time.
  Event<std::string_view> onEvent;
  // A state reached its end: once for a state that does not loop, at every loop's end for one that does.
  Event<std::string_view> onEnd;

 protected:
  void Start() override;
  void Update() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    bool loop;
  };
  struct Binding {
    std::string path;
    TrackKind kind;
    std::string property;
    std::function<void(Color)> color;
    std::function<void(float)> value;
  };
  int FindState(std::string_view name) const;
  void Enter(int state, bool loop, float crossFade = 0);
  void Resolve();
  void Sample();
  void RaiseEvents(float from, float to, bool inclusiveStart);
  void Advance(float seconds);

  std::vector<State> _states;
  std::vector<Binding> _bindings;
  std::vector<Weak<GameObject>> _trackTargets;  // per track of the current clip
  std::vector<int> _trackBindings;              // per track of the current clip: a binding, or -1
  int _default = -1;
  int _current = -1;
  bool _loop = false;
  bool _paused = false;
  bool _ended = false;
  float _time = 0;        // within the current loop
  float _sinceStart = 0;  // since the state was entered, loops included
  float _speed = 1;
  TimeKind _timeKind = TimeKind::Scaled;
  int _queued = -1;
  bool _queuedLoop = false;
  float _queuedDelay = 0;
  float _queuedCrossFade = 0;
  float _crossFade = 0;  // length of the blend in progress, 0 for none
  float _crossFadeTime = 0;
  std::vector<Vec3> _fromPose;  // per track: the local value shown when the blend began
};

}  // namespace engine
