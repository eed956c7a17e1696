/*
 * Plays one state at a time: Enter makes it current, Resolve finds its targets and setters, Sample
 * writes the pose at _time and RaiseEvents reports the clip events passed. Update feeds frame time
 * to Advance, which moves the clock, handles blends, loops and ends, and enters the queued state
 * when it is due. Event handlers may play another state or destroy the animator, so the code
 * checks for that after raising. The target and binding lists run parallel to the current clip's
 * tracks.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop) {
  int existing = FindState(name);
  if (existing >= 0) {
    _states[size_t(existing)] = {std::move(name), std::move(clip), loop};
    // Starts over, because the targets and bindings were resolved for the old clip's tracks.
    if (existing == _current) Enter(existing, loop);
    return;
  }
  _states.push_back({std::move(name), std::move(clip), loop});
  if (_default < 0) _default = 0;
}

void Animator::SetDefaultState(std::string_view name) {
  int state = FindState(name);
  if (state >= 0) _default = state;
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return int(i);
  return -1;
}

std::string_view Animator::CurrentState() const {
  return _current >= 0 ? std::string_view(_states[size_t(_current)].name) : std::string_view();
}

void Animator::Play(std::string_view state) {
  int index = FindState(state);
  // An unknown name goes on with loop false, and CrossFade logs it.
  Play(state, index >= 0 && _states[size_t(index)].loop);
}

void Animator::Play(std::string_view state, bool loop) { CrossFade(state, 0, loop); }

void Animator::CrossFade(std::string_view state, float crossFade, bool loop) {
  int index = FindState(state);
  if (index < 0) {
    LogWarning("animator on {} has no state {}", gameObject().Name(), state);
    return;
  }
  // Cleared before Enter, which raises the events at time 0: a handler may queue a state there,
  // and clearing later would lose it.
  _queued = -1;
  _paused = false;
  Enter(index, loop, crossFade);
}

void Animator::Queue(std::string_view state, bool loop, float delay, float crossFade) {
  int index = FindState(state);
  if (index < 0) {
    LogWarning("animator on {} has no state {}", gameObject().Name(), state);
    return;
  }
  // With nothing to follow, the state starts at once; delay and crossFade are ignored.
  if (_current < 0) {
    Play(state, loop);
    return;
  }
  // There is one slot, so a later call replaces the state queued before.
  _queued = index;
  _queuedLoop = loop;
  _queuedDelay = delay;
  _queuedCrossFade = crossFade;
}

void Animator::Enter(int state, bool loop, float crossFade) {
  _current = state;
  _loop = loop;
  _ended = false;
  _time = 0;
  _sinceStart = 0;
  // Comes before the pose is captured, since _fromPose is indexed by the tracks resolved here.
  Resolve();
  _crossFade = crossFade > 0 ? crossFade : 0.0f;
  _crossFadeTime = 0;
  if (_crossFade > 0) {
    const AnimationClip* clip = _states[size_t(state)].clip.get();
    // Captured before Sample below overwrites the transforms. Tracks without a target, and those
    // that go through setters, leave their entry at zero, which is not read.
    _fromPose.assign(_trackTargets.size(), Vec3(0));
    for (size_t i = 0; clip && i < _trackTargets.size(); ++i) {
      GameObject* target = _trackTargets[i].Get();
      if (!target) continue;
      Transform& t = target->transform();
      switch (clip->Tracks()[i].kind) {
        case TrackKind::Position:
          _fromPose[i] = t.LocalPosition();
          break;
        case TrackKind::Rotation:
          _fromPose[i] = ToEulerDegrees(t.LocalRotation());
          break;
        case TrackKind::Scale:
          _fromPose[i] = t.LocalScale();
          break;
        default:
          break;
      }
    }
  }
  Sample();
  // The empty range with its start included raises just the events at time 0, which Advance would
  // miss because it leaves out the start of its range.
  RaiseEvents(0, 0, true);
}

void Animator::Resolve() {
  // Every track's object and setter is found once, so that sampling a frame looks nothing up.
  const AnimationClip* clip = _current >= 0 ? _states[size_t(_current)].clip.get() : nullptr;
  _trackTargets.clear();
  _trackBindings.clear();
  if (clip) {
    for (const AnimationTrack& track : clip->Tracks()) {
      // Looked up once per Resolve, so a child added under this path later is not animated until
      // the next one.
      GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
      _trackTargets.emplace_back(target);
      int binding = -1;
      // Runs through all bindings without stopping, so the setter bound last wins for the same
      // path, kind and property.
      for (size_t b = 0; b < _bindings.size(); ++b) {
        const Binding& candidate = _bindings[b];
        if (candidate.path == track.path && candidate.kind == track.kind && candidate.property == track.property)
          binding = int(b);
      }
      _trackBindings.push_back(binding);
    }
  }
}

// Unlike Enter, this raises no events at time 0 and keeps the queued state, whose delay counts
// from zero again.
void Animator::Rewind() {
  if (_current < 0) return;
  _time = 0;
  _sinceStart = 0;
  _ended = false;
  Sample();
}

void Animator::Restart() {
  Rewind();
  _paused = false;
}

void Animator::Rebind() {
  _queued = -1;
  _paused = false;
  if (_default >= 0) Enter(_default, _states[size_t(_default)].loop);
}

// The object keeps the pose last sampled; nothing moves until a state is entered again.
void Animator::Stop() {
  _current = -1;
  _queued = -1;
  _trackTargets.clear();
  _trackBindings.clear();
}

void Animator::BindColor(std::string path, std::function<void(Color)> setter) {
  _bindings.push_back({std::move(path), TrackKind::Color, {}, std::move(setter), {}});
  // Resolves again so that a setter bound while a clip plays is used from the next sample.
  Resolve();
}

void Animator::BindAlpha(std::string path, std::function<void(float)> setter) {
  _bindings.push_back({std::move(path), TrackKind::Alpha, {}, {}, std::move(setter)});
  Resolve();
}

void Animator::BindValue(std::string path, std::string property, std::function<void(float)> setter) {
  _bindings.push_back({std::move(path), TrackKind::Float, std::move(property), {}, std::move(setter)});
  Resolve();
}

void Animator::Start() {
  // A state played before Start is kept instead of the default.
  if (_current < 0 && _default >= 0) Enter(_default, _states[size_t(_default)].loop);
}

void Animator::Update() {
  if (_current < 0 || _paused) return;
  Advance(Time().Delta(_timeKind) * _speed);
}

void Animator::Advance(float seconds) {
  // A speed of zero or below therefore holds the animation still; it does not play backwards.
  if (seconds <= 0) return;
  if (_crossFade > 0) {
    _crossFadeTime += seconds;
    // Zero makes Sample use full weight, so the blend lands exactly on the clip's pose.
    if (_crossFadeTime >= _crossFade) _crossFade = 0;
    if (_ended) Sample();  // a finished state still blends in
  }
  if (_ended) {
    // A finished state stays on its last frame until the queued one is due.
    _sinceStart += seconds;
  } else {
    const AnimationClip* clip = _states[size_t(_current)].clip.get();
    float length = clip ? clip->Length() : 0.0f;
    float from = _time;
    _time += seconds;
    _sinceStart += seconds;
    // Tells after each raise whether a handler destroyed this animator; no member may be touched
    // if it did.
    Weak<Animator> self(this);
    if (_time >= length) {
      RaiseEvents(from, length, false);
      if (!self.IsAlive()) return;
      // A clip without length ends even when looped, as fmod by zero has no valid result.
      if (_loop && length > 0) {
        // With length 1, a step of 0.3 from 0.9 reaches 1.2: events after 0.9 up to 1 are raised
        // above, time wraps to 0.2, and events from 0 to 0.2 follow onEnd.
        _time = std::fmod(_time, length);
        Sample();
        onEnd.Raise(_states[size_t(_current)].name);
        if (!self.IsAlive() || _current < 0) return;
        RaiseEvents(0, _time, true);
        if (!self.IsAlive()) return;
      } else {
        _time = length;
        _ended = true;
        Sample();
        onEnd.Raise(_states[size_t(_current)].name);
        if (!self.IsAlive() || _current < 0) return;
      }
    } else {
      Sample();
      RaiseEvents(from, _time, false);
      if (!self.IsAlive()) return;
    }
  }
  if (_queued < 0 || _current < 0) return;
  const AnimationClip* clip = _states[size_t(_current)].clip.get();
  float length = clip ? clip->Length() : 0.0f;
  // A positive delay counts from entry and may cut the state short. Otherwise the wait is length
  // plus delay: with length 2 and delay -0.5, a looping state gives way at 1.5 s, while one that
  // does not loop must first end at 2.
  bool due = _queuedDelay > 0 ? _sinceStart >= _queuedDelay : (_ended || _loop) && _sinceStart >= length + _queuedDelay;
  if (!due) return;
  int next = _queued;
  // Emptied first, because handlers run by Enter may queue the next state.
  _queued = -1;
  Enter(next, _queuedLoop, _queuedCrossFade);
}

void Animator::RaiseEvents(float from, float to, bool inclusiveStart) {
  if (_current < 0) return;
  std::shared_ptr<const AnimationClip> clip = _states[size_t(_current)].clip;  // a handler may replace the state
  if (!clip) return;
  Weak<Animator> self(this);
  int state = _current;
  for (const AnimationEvent& e : clip->Events()) {
    // Leaving out the start raises an event on the border of two steps once: one at 0.5 belongs to
    // the step from 0.4 to 0.5, not to the next.
    bool inside = inclusiveStart ? e.time >= from && e.time <= to : e.time > from && e.time <= to;
    if (!inside) continue;
    onEvent.Raise(e.name);
    if (!self.IsAlive() || _current != state) return;
  }
}

void Animator::Sample() {
  if (_current < 0) return;
  const AnimationClip* clip = _states[size_t(_current)].clip.get();
  if (!clip) return;
  const auto& tracks = clip->Tracks();
  for (size_t i = 0; i < tracks.size() && i < _trackTargets.size(); ++i) {
    const AnimationTrack& track = tracks[i];
    // Transforms pass their present value for an empty curve; colours cannot be read back, so
    // theirs fall back to 1.
    auto component = [&](const Curve& c, float current) { return c.Empty() ? current : c.Evaluate(_time); };
    if (track.kind == TrackKind::Color || track.kind == TrackKind::Alpha || track.kind == TrackKind::Float) {
      if (_trackBindings[i] < 0) continue;
      const Binding* binding = &_bindings[size_t(_trackBindings[i])];
      if (track.kind == TrackKind::Color && binding->color) {
        binding->color({component(track.x, 1), component(track.y, 1), component(track.z, 1), component(track.w, 1)});
      } else if (binding->value) {
        binding->value(track.x.Evaluate(_time));
      }
      continue;
    }
    GameObject* target = _trackTargets[i].Get();
    if (!target) continue;
    Transform& t = target->transform();
    // Only transforms blend; setters above get the clip's value at once. At 0.05 s of a 0.2 s
    // blend the weight is 0.25, so going from 0 to 8 shows 2.
    float weight = _crossFade > 0 ? Clamp01(_crossFadeTime / _crossFade) : 1.0f;
    auto pick = [&](Vec3 current) {
      Vec3 sampled(component(track.x, current.x), component(track.y, current.y), component(track.z, current.z));
      if (weight >= 1.0f) return sampled;
      // Components without a curve keep the value they have; the rest blend from the pose held at the switch.
      Vec3 from = _fromPose[i];
      return Vec3(track.x.Empty() ? current.x : Lerp(from.x, sampled.x, weight),
                  track.y.Empty() ? current.y : Lerp(from.y, sampled.y, weight),
                  track.z.Empty() ? current.z : Lerp(from.z, sampled.z, weight));
    };
    switch (track.kind) {
      case TrackKind::Position:
        t.SetLocalPosition(pick(t.LocalPosition()));
        break;
      case TrackKind::Rotation:
        // Authored angles are kept whole; only components without a curve are read back.
        t.SetLocalEulerAngles(pick(ToEulerDegrees(t.LocalRotation())));
        break;
      case TrackKind::Scale:
        t.SetLocalScale(pick(t.LocalScale()));
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
